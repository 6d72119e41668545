#include "astro/sun.h"

#include <cmath>
#include <cstdint>

#include "astro/clones.h"
#include "astro/time_base.h"
#include "astro/turn.h"

namespace {
constexpr double RAD = ASTRO_PI / 180;
}

ASTRO_HOT KeplerSolution solve_kepler(double m, double e) {
  m = m - ASTRO_TWO_PI * int32_t(m / ASTRO_TWO_PI);
  double ecc = m;
  Turn te{};
  for (;;) {
    te = turn(ecc);
    double q = ecc - e * te.s - m;
    if (std::fabs(q) < 0.000001) break;
    ecc = ecc - q / (1 - e * te.c);
  }
  // tan(E/2) from the cosine and sine of E: sin E / (1 + cos E), or
  // (1 - cos E) / sin E where 1 + cos E would lose digits.
  const double half_tan = te.c > -0.5 ? te.s / (1 + te.c) : (1 - te.c) / te.s;
  double nu = 2 * std::atan(std::sqrt((1 + e) / (1 - e)) * half_tan);
  return {nu, ecc, te.c};
}

ASTRO_HOT SunPosition sun_position(double d) {
  double t = d / 36525;
  double t2 = t * t;
  double l = 279.69668 + 0.0003025 * t2 + frac360(100.0021359 * t);
  double m = 358.47583 - (0.00015 + 0.0000033 * t) * t2 + frac360(99.99736042 * t);
  double e = 0.016751 - 0.0000418 * t - 0.000000126 * t2;
  KeplerSolution k = solve_kepler(m * RAD, e);
  double a = (153.23 + frac360(62.55209472 * t)) * RAD;
  double b = (216.57 + frac360(125.1041894 * t)) * RAD;
  double c = (312.69 + frac360(91.56766028 * t)) * RAD;
  double dd = (350.74 - 0.00144 * t2 + frac360(1236.853095 * t)) * RAD;
  double g = (231.19 + 20.2 * t) * RAD;
  double h = (353.4 + frac360(183.1353208 * t)) * RAD;
  const Turn ta = turn(a), tb = turn(b), tc = turn(c), td = turn(dd);
  const double sg = turn(g).s, sh = turn(h).s;
  double p = 0.00134 * ta.c + 0.00154 * tb.c + 0.002 * tc.c + 0.00179 * td.s + 0.00178 * sg;
  double q = 0.00000543 * ta.s + 0.00001575 * tb.s + 0.00001627 * tc.s + 0.00003076 * td.c + 0.00000927 * sh;
  double lon = k.true_anomaly + (l - m + p) * RAD;
  reduce_to_range(lon, ASTRO_TWO_PI);
  double r = 1.0000002 * (1 - e * k.cos_eccentric_anomaly) + q;
  return {lon, r};
}

ASTRO_HOT Nutation nutation(double d) {
  double t = d / 36525;
  double t2 = t * t;
  double l1 = (279.697 + 0.000303 * t2 + frac360(100.0021358 * t)) * RAD;
  double l2 = 2 * l1;
  double d1 = (270.434 - 0.001133 * t2 + frac360(1336.855231 * t)) * RAD;
  double d2 = 2 * d1;
  double m1 = (358.476 - 0.00015 * t2 + frac360(99.99736056 * t)) * RAD;
  double m2 = (296.105 + 0.009192 * t2 + frac360(1325.552359 * t)) * RAD;
  double n1 = (259.183 + 0.002078 * t2 - frac360(5.372616667 * t)) * RAD;
  // cos and sin of each argument once; the sums of arguments by angle
  // addition.
  const Turn n = turn(n1), l = turn(l2), dd = turn(d2), ma = turn(m1), mb = turn(m2);
  const Turn n_2 = n * n, l_ma = l * ma, dd_n = dd * conj(n), dd_mb = dd * mb, l_ma_ = l * conj(ma),
             l_dd_mb = l * conj(dd) * mb, l_n = l * conj(n), dd_mb_ = dd * conj(mb);
  double dpsi = (-17.2327 - 0.01737 * t) * n.s;
  dpsi += (-1.2729 - 0.00013 * t) * l.s;
  dpsi += 0.2088 * n_2.s;
  dpsi += -0.2037 * dd.s;
  dpsi += (0.1261 - 0.00031 * t) * ma.s;
  dpsi += 0.0675 * mb.s;
  dpsi += -(0.0497 - 0.00012 * t) * l_ma.s;
  dpsi += -0.0342 * dd_n.s;
  dpsi += -0.0261 * dd_mb.s;
  dpsi += 0.0214 * l_ma_.s;
  dpsi += -0.0149 * l_dd_mb.s;
  dpsi += 0.0124 * l_n.s;
  dpsi += 0.0114 * dd_mb_.s;
  double deps = (9.21 + 0.00091 * t) * n.c;
  deps += (0.5522 - 0.00029 * t) * l.c;
  deps += -0.0904 * n_2.c;
  deps += 0.0884 * dd.c;
  deps += 0.0216 * l_ma.c;
  deps += 0.0183 * dd_n.c;
  deps += 0.0113 * dd_mb.c;
  deps += -0.0093 * l_ma_.c;
  deps += -0.0066 * l_n.c;
  return {deps / 3600 * RAD, dpsi / 3600 * RAD};
}

double mean_obliquity(double d) {
  double t = d / 36525;
  return (23.45229444 - (46.845 + (0.0059 - 0.00181 * t) * t) * t / 3600) * RAD;
}

Obliquity true_obliquity(double d, const Nutation& n) {
  const double eps = mean_obliquity(d) + n.obliquity;
  const Turn e = turn(eps);
  return {e.s, e.c};
}

Equatorial ecliptic_to_equatorial(double d, double beta, double lambda) {
  return ecliptic_to_equatorial(true_obliquity(d, nutation(d)), beta, lambda);
}

namespace {

// The right ascension, the sine of the declination and, when asked for, its
// cosine: cos^2 of the declination is the sum of the squares of the
// direction's x and y on the equator, which keeps its precision near the
// poles too.
template <bool COSINE>
EquatorialDirection to_equatorial(const Obliquity& obliquity, double beta, double lambda) {
  const double sin_eps = obliquity.sine, cos_eps = obliquity.cosine;
  const Turn b = turn(beta), l = turn(lambda);
  double sb = b.s;
  double cb = b.c;
  if (std::fabs(cb) < 1e-20) cb = 1e-20;
  double tb = sb / cb;
  EquatorialDirection r{};
  r.sin_declination = sb * cos_eps + cb * sin_eps * l.s;
  if constexpr (COSINE) {
    const double x = cb * l.c, y = cb * l.s * cos_eps - sb * sin_eps;
    r.cos_declination = std::sqrt(x * x + y * y);
  }
  // cos(lambda) of exactly zero would divide by zero: take +-pi/2 there, which
  // the quadrant step then leaves in place.
  double cl = l.c;
  double num = l.s * cos_eps - tb * sin_eps;
  double alpha = cl != 0 ? std::atan(num / cl) : (num >= 0 ? ASTRO_PI / 2 : -ASTRO_PI / 2);
  if (cl < 0) alpha = alpha + ASTRO_PI;
  reduce_to_range(alpha, ASTRO_TWO_PI);
  r.right_ascension = alpha;
  return r;
}

}  // namespace

Equatorial ecliptic_to_equatorial(const Obliquity& obliquity, double beta, double lambda) {
  const EquatorialDirection d = to_equatorial<false>(obliquity, beta, lambda);
  return {d.right_ascension, std::asin(d.sin_declination)};
}

ASTRO_HOT EquatorialDirection ecliptic_to_equatorial_direction(const Obliquity& obliquity, double beta, double lambda) {
  return to_equatorial<true>(obliquity, beta, lambda);
}
