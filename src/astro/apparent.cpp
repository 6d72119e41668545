#include "astro/apparent.h"

#include <cmath>

#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/time_base.h"

namespace {

constexpr double ARCSEC = ASTRO_PI / (180.0 * 3600.0);
constexpr double ABERRATION = 20.4 * ARCSEC;
constexpr double SUN_PARALLAX_1AU = 8.794 * ARCSEC;

}  // namespace

double delta_t_seconds(double d) {
  // Decimal year; day number 0 is 1899-12-31 12:00.
  const double y = 1900.0 + (d - 0.5) / 365.2425;
  if (y < 1860) {
    const double u = (y - 1820) / 100;
    return -20 + 32 * u * u;
  }
  if (y < 1900) {
    const double t = y - 1860;
    return 7.62 + t * (0.5737 + t * (-0.251754 + t * (0.01680668 + t * (-0.0004473624 + t / 233174))));
  }
  if (y < 1920) {
    const double t = y - 1900;
    return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
  }
  if (y < 1941) {
    const double t = y - 1920;
    return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
  }
  if (y < 1961) {
    const double t = y - 1950;
    return 29.07 + t * (0.407 + t * (-1 / 233.0 + t / 2547.0));
  }
  if (y < 1986) {
    const double t = y - 1975;
    return 45.45 + t * (1.067 + t * (-1 / 260.0 - t / 718.0));
  }
  if (y < 2005) {
    const double t = y - 2000;
    return 63.86 + t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
  }
  if (y < 2050) {
    const double t = y - 2000;
    return 62.92 + t * (0.32217 + t * 0.005589);
  }
  const double u = (y - 1820) / 100;
  if (y < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - y);
  return -20 + 32 * u * u;
}

double dynamical_day(double d) { return d + delta_t_seconds(d) / 86400.0; }

namespace {

ApparentPlace sun_place(double td, const Nutation& n, const Obliquity& o) {
  const SunPosition s = sun_position(td);
  double lambda = s.longitude + n.longitude - ABERRATION;
  reduce_to_range(lambda, ASTRO_TWO_PI);
  const Equatorial e = ecliptic_to_equatorial(o, 0.0, lambda);
  return {e.right_ascension, e.declination, lambda, SUN_PARALLAX_1AU / s.distance};
}

ApparentPlace moon_place(double td, const Nutation& n, const Obliquity& o) {
  const MoonPosition m = moon_position(td);
  double lambda = m.longitude + n.longitude;
  reduce_to_range(lambda, ASTRO_TWO_PI);
  const Equatorial e = ecliptic_to_equatorial(o, m.latitude, lambda);
  return {e.right_ascension, e.declination, lambda, m.parallax};
}

double sidereal(double d, const Nutation& n, const Obliquity& o) {
  double s = local_sidereal(d, 0.0) * (ASTRO_PI / 12.0) + n.longitude * o.cosine;
  reduce_to_range(s, ASTRO_TWO_PI);
  return s;
}

}  // namespace

ApparentPlace sun_apparent(double d) {
  const double td = dynamical_day(d);
  const Nutation n = nutation(td);
  return sun_place(td, n, true_obliquity(td, n));
}

ApparentPlace moon_apparent(double d) {
  const double td = dynamical_day(d);
  const Nutation n = nutation(td);
  return moon_place(td, n, true_obliquity(td, n));
}

ApparentPlace apparent_place(Luminary body, double d) {
  return body == Luminary::SUN ? sun_apparent(d) : moon_apparent(d);
}

double apparent_sidereal(double d) {
  const double td = dynamical_day(d);
  const Nutation n = nutation(td);
  return sidereal(d, n, true_obliquity(td, n));
}

LocalPlace local_place(Luminary body, const Observer& site, double d) {
  const double td = dynamical_day(d);
  const Nutation n = nutation(td);
  const Obliquity o = true_obliquity(td, n);
  const ApparentPlace p = body == Luminary::SUN ? sun_place(td, n, o) : moon_place(td, n, o);
  return {p, wrap_angle(sidereal(d, n, o) + site.longitude - p.right_ascension)};
}

double wrap_angle(double a) {
  a = std::remainder(a, ASTRO_TWO_PI);
  return a <= -ASTRO_PI ? a + ASTRO_TWO_PI : a;
}

double hour_angle(const ApparentPlace& p, const Observer& site, double d) {
  return wrap_angle(apparent_sidereal(d) + site.longitude - p.right_ascension);
}

double geocentric_altitude(const LocalPlace& p, const Observer& site) {
  const double s = std::sin(site.latitude) * std::sin(p.place.declination) +
                   std::cos(site.latitude) * std::cos(p.place.declination) * std::cos(p.hour_angle);
  return std::asin(std::fmax(-1.0, std::fmin(1.0, s)));
}

double geocentric_altitude(const ApparentPlace& p, const Observer& site, double d) {
  return geocentric_altitude(LocalPlace{p, hour_angle(p, site, d)}, site);
}
