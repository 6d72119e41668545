#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/time_base.h"

namespace {
constexpr double DEG = ASTRO_PI / 180;
constexpr double ARCSEC = DEG / 3600;
}  // namespace

TEST(Kepler, TrueAndEccentricAnomalies) {
  struct {
    double m, e, nu, ecc;
  } cases[] = {
      {0.0, 0.016751, 0.0, 0.0},
      {7.0, 0.016751, 0.7392, 0.7280},
      {-1.0, 0.016751, -1.0285, -1.0142},
  };
  for (auto& c : cases) {
    KeplerSolution k = solve_kepler(c.m, c.e);
    EXPECT_NEAR(k.true_anomaly, c.nu, 0.00005) << c.m;
    EXPECT_NEAR(k.eccentric_anomaly, c.ecc, 0.00005) << c.m;
    // Kepler's equation holds for the reduced mean anomaly (7.0 - 2pi, -1.0).
    double reduced = c.m - ASTRO_TWO_PI * int(c.m / ASTRO_TWO_PI);
    EXPECT_NEAR(k.eccentric_anomaly - c.e * std::sin(k.eccentric_anomaly), reduced, 1e-6) << c.m;
  }
  EXPECT_EQ(solve_kepler(0.0, 0.5).true_anomaly, 0.0);
}

// The true anomaly from tan(E/2) taken from the cosine and sine of E, on
// both sides of E = pi where the two half-angle forms take over, and for a
// large eccentricity where the factor magnifies any error.
TEST(Kepler, TrueAnomalyAgreesWithTheHalfAngleTangent) {
  for (double e : {0.016751, 0.3, 0.9}) {
    for (double m = -6.2; m < 6.3; m += 0.05) {
      const KeplerSolution k = solve_kepler(m, e);
      const double nu = 2 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(k.eccentric_anomaly / 2));
      // atan's branch: both sides of an odd multiple of pi name one angle.
      const double diff = std::remainder(k.true_anomaly - nu, ASTRO_TWO_PI);
      EXPECT_NEAR(diff, 0, 1e-13 * (1 + 10 * e)) << m << " " << e;
    }
  }
  // E = pi exactly on the far side: the anomaly is pi, not a NaN.
  EXPECT_NEAR(std::fabs(solve_kepler(ASTRO_PI, 0.5).true_anomaly), ASTRO_PI, 1e-12);
}

TEST(Sun, LongitudeAndDistanceOn1994April3And1992October13) {
  struct {
    double d, longitude_deg, longitude_tol, distance, distance_tol;
  } cases[] = {
      {34425.5, 13.009, 0.0005, 0.99978, 0.000005},       // 1994 April 3
      {33888.5, 199.90601, 0.000005, 0.99760, 0.000005},  // 1992 October 13
  };
  for (auto& c : cases) {
    SunPosition s = sun_position(c.d);
    EXPECT_NEAR(s.longitude / DEG, c.longitude_deg, c.longitude_tol) << c.d;
    EXPECT_NEAR(s.distance, c.distance, c.distance_tol) << c.d;
  }
  // Longitude stays in [0, 2pi) through a decade.
  for (double d = 32873.5; d < 36525.5; d += 1.7) {
    double l = sun_position(d).longitude;
    EXPECT_TRUE(l >= 0 && l < ASTRO_TWO_PI) << d;
  }
}

TEST(Nutation, On1994April3AndAgainstAnIndependentSeries) {
  Nutation n = nutation(34425.5);
  EXPECT_NEAR(n.longitude / ARCSEC, 14.3, 0.05);
  EXPECT_NEAR(n.obliquity / ARCSEC, -4.7, 0.05);
  // The four-term series of the node and the mean longitudes (J2000 epoch)
  // agrees to within half an arc-second.
  for (double d = 32873.5; d < 36525.5; d += 97.3) {
    double t = (d - 36525.0) / 36525;
    double omega = (125.04452 - 1934.136261 * t) * DEG;
    double l = (280.4665 + 36000.7698 * t) * DEG;
    double lp = (218.3165 + 481267.8813 * t) * DEG;
    double dpsi =
        -17.20 * std::sin(omega) - 1.32 * std::sin(2 * l) - 0.23 * std::sin(2 * lp) + 0.21 * std::sin(2 * omega);
    double deps =
        9.20 * std::cos(omega) + 0.57 * std::cos(2 * l) + 0.10 * std::cos(2 * lp) - 0.09 * std::cos(2 * omega);
    Nutation m = nutation(d);
    EXPECT_NEAR(m.longitude / ARCSEC, dpsi, 0.5) << d;
    EXPECT_NEAR(m.obliquity / ARCSEC, deps, 0.5) << d;
  }
}

TEST(Obliquity, MeanObliquity) {
  EXPECT_NEAR(mean_obliquity(0) / DEG, 23.45229444, 1e-12);
  // The IAU value at J2000 is 23 26' 21.448".
  EXPECT_NEAR(mean_obliquity(36525) / DEG, 23 + 26 / 60.0 + 21.448 / 3600, 0.1 / 3600);
}

TEST(EclipticToEquatorial, AgreesWithTheDirectFormulas) {
  const double d = 34425.5;
  // The reference formulas need the true obliquity, mean plus nutation; using the mean alone would
  // miss the 1e-12 tolerance by several arc-seconds.
  double eps = mean_obliquity(d) + nutation(d).obliquity;
  for (double beta = -1.2; beta <= 1.2; beta += 0.3) {
    for (double lambda = 0.05; lambda < ASTRO_TWO_PI; lambda += 0.4) {
      Equatorial e = ecliptic_to_equatorial(d, beta, lambda);
      double ra = std::atan2(std::sin(lambda) * std::cos(eps) - std::tan(beta) * std::sin(eps), std::cos(lambda));
      // atan2 returns -pi to pi, while the converter promises [0, 2pi). The comparison below is a
      // plain difference, so equal angles on opposite sides of the wrap would count as a mismatch.
      if (ra < 0) ra += ASTRO_TWO_PI;
      double dec = std::asin(std::sin(beta) * std::cos(eps) + std::cos(beta) * std::sin(eps) * std::sin(lambda));
      EXPECT_NEAR(e.right_ascension, ra, 1e-12) << beta << " " << lambda;
      EXPECT_NEAR(e.declination, dec, 1e-12) << beta << " " << lambda;
      EXPECT_TRUE(e.right_ascension >= 0 && e.right_ascension < ASTRO_TWO_PI);
    }
  }
  // On the ecliptic pole the latitude's cosine is replaced, not divided by.
  for (double beta : {ASTRO_PI / 2, -ASTRO_PI / 2}) {
    Equatorial e = ecliptic_to_equatorial(d, beta, 1.0);
    EXPECT_TRUE(std::isfinite(e.right_ascension) && std::isfinite(e.declination));
    // An ecliptic pole lies 90 degrees minus the obliquity from the equator, about 66.56 here;
    // fabs covers both the north and south cases.
    EXPECT_NEAR(std::fabs(e.declination), ASTRO_PI / 2 - eps, 1e-9);
  }
  Equatorial equinox = ecliptic_to_equatorial(d, 0, 0);
  EXPECT_NEAR(equinox.right_ascension, 0, 1e-12);
  EXPECT_NEAR(equinox.declination, 0, 1e-12);
}

// The direction form gives the same right ascension to the bit and the
// declination's sine and cosine, the cosine also where the declination
// nears a pole and 1 - sin^2 would have lost its digits.
TEST(EclipticToEquatorial, DirectionFormGivesTheDeclinationsSineAndCosine) {
  const double d = 34425.5;
  const Obliquity o = true_obliquity(d, nutation(d));
  const double eps = std::atan2(o.sine, o.cosine);
  for (double beta : {-1.5, -0.9, -0.2, 0.0, 0.1, 0.7, 1.3, ASTRO_PI / 2 - eps + 1e-7}) {
    for (double lambda = 0.05; lambda < ASTRO_TWO_PI; lambda += 0.35) {
      const Equatorial e = ecliptic_to_equatorial(o, beta, lambda);
      const EquatorialDirection dir = ecliptic_to_equatorial_direction(o, beta, lambda);
      EXPECT_EQ(dir.right_ascension, e.right_ascension) << beta << " " << lambda;
      EXPECT_NEAR(dir.sin_declination, std::sin(e.declination), 1e-15) << beta << " " << lambda;
      EXPECT_GE(dir.cos_declination, 0);
      // Near the pole the angle form is the less exact: asin magnifies the
      // sine's rounding by 1 / cos.
      const double c = std::cos(e.declination);
      EXPECT_NEAR(dir.cos_declination, c, 1e-15 + 2.5e-16 / c) << beta << " " << lambda;
      EXPECT_NEAR(dir.sin_declination * dir.sin_declination + dir.cos_declination * dir.cos_declination, 1, 1e-15);
    }
  }
  // At the north pole of the equator (beta = 90 - eps, lambda = 90 degrees).
  const EquatorialDirection pole = ecliptic_to_equatorial_direction(o, ASTRO_PI / 2 - eps, ASTRO_PI / 2);
  EXPECT_LT(pole.cos_declination, 1e-15);
  EXPECT_NEAR(pole.sin_declination, 1, 1e-15);
}

TEST(Moon, PositionsOn1992April12And1994April3) {
  struct {
    double d, longitude, latitude, parallax;
  } cases[] = {
      {33704.5, 133.161589, -3.229316, 0.991970},  // 1992 April 12
      {34425.5, 281.490616, 3.781979, 0.961369},   // 1994 April 3
  };
  for (auto& c : cases) {
    MoonPosition m = moon_position(c.d);
    EXPECT_NEAR(m.longitude / DEG, c.longitude, 1e-6) << c.d;
    EXPECT_NEAR(m.latitude / DEG, c.latitude, 1e-6) << c.d;
    EXPECT_NEAR(m.parallax / DEG, c.parallax, 1e-6) << c.d;
  }
}

TEST(Moon, RangesThroughTheNineties) {
  // Zero works as a start for both latitude extremes because the moon crosses the ecliptic; 10
  // degrees lies far above any lunar parallax.
  double min_beta = 0, max_beta = 0, min_p = 10, max_p = 0;
  for (double d = 32873.5; d < 36525.5; d += 0.173) {  // 1990 to 1999
    MoonPosition m = moon_position(d);
    // ASSERT ends the test at the first bad sample, since the loop takes over 21000 of them.
    ASSERT_TRUE(m.longitude >= 0 && m.longitude < ASTRO_TWO_PI) << d;
    min_beta = std::min(min_beta, m.latitude / DEG);
    max_beta = std::max(max_beta, m.latitude / DEG);
    min_p = std::min(min_p, m.parallax / DEG);
    max_p = std::max(max_p, m.parallax / DEG);
  }
  EXPECT_GE(min_beta, -5.31);
  EXPECT_LE(max_beta, 5.31);
  EXPECT_GT(max_beta, 5.2);  // the series does reach the inclination
  // The parallax stays within 0.8985 and 1.0255 degrees.
  EXPECT_GE(min_p, 0.8985);
  EXPECT_LE(max_p, 1.0255);
  // Days before the epoch make the mean angles run backwards, where a remainder that keeps its
  // sign would leave the longitude negative.
  for (double d : {-40000.3, -1.0, 0.0, 1e5 + 0.7}) {
    double l = moon_position(d).longitude;
    EXPECT_TRUE(l >= 0 && l < ASTRO_TWO_PI) << d;
  }
}
