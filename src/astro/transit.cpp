#include "astro/transit.h"

#include <cmath>
#include <initializer_list>

#include "astro/secant.h"
#include "astro/time_base.h"

namespace {

// Mean motion of the hour angle in radians per day: the earth's rotation
// less the body's mean motion in right ascension.
double mean_hour_angle_rate(Luminary body) {
  return ASTRO_TWO_PI * (body == Luminary::SUN ? 1.0 : 1.0027379093 - 1.0 / 27.321582);
}

// Hour angle less the meridian's, in (-pi, pi].
double meridian_offset(Luminary body, Meridian meridian, const Observer& site, double t) {
  const double target = meridian == Meridian::UPPER ? 0.0 : ASTRO_PI;
  return wrap_angle(local_place(body, site, t).hour_angle - target);
}

// Secant iteration from an estimate to the transit near it.
double converge(Luminary body, Meridian meridian, const Observer& site, double t) {
  return secant_root([&](double u) { return meridian_offset(body, meridian, site, u); }, t, mean_hour_angle_rate(body),
                     1e-9);
}

}  // namespace

double next_transit(Luminary body, Meridian meridian, const Observer& site, double after) {
  const double rate = mean_hour_angle_rate(body);
  const double period = ASTRO_TWO_PI / rate;
  double ahead = -meridian_offset(body, meridian, site, after);
  if (ahead < 0) ahead += ASTRO_TWO_PI;
  double t = converge(body, meridian, site, after + ahead / rate);
  // An estimate just past the transit converges back before the start.
  for (int i = 0; i < 3 && t < after; ++i) t = converge(body, meridian, site, t + period);
  return t;
}

double moon_transit_altitude(const Observer& site, double instant) {
  const ApparentPlace m = moon_apparent(instant);
  // The site's geocentric position in the meridian plane, in equatorial
  // earth radii (IAU 1976 flattening 1/298.257).
  const double b_over_a = 0.99664719;
  const double u = std::atan(b_over_a * std::tan(site.latitude));
  const double rho_cos = std::cos(u);
  const double rho_sin = b_over_a * std::sin(u);
  // The moon at the transit instant lies in the same plane (hour angle 0).
  const double r = 1.0 / std::sin(m.parallax);
  const double x = r * std::cos(m.declination) - rho_cos;
  const double y = r * std::sin(m.declination) - rho_sin;
  const double topocentric_declination = std::atan2(y, x);
  return ASTRO_PI / 2 - std::fabs(site.latitude - topocentric_declination);
}

double least_transit_interval(Luminary body) {
  // The sun's right ascension gains at least 0.9 degrees a day and the
  // moon's at least 10, so successive transits are more than 23.99 and
  // 24.6 hours apart.
  return body == Luminary::SUN ? 23.9 / 24 : 24.0 / 24;
}

MoonTransits moon_transits(const Observer& site, double start, double end) {
  MoonTransits out{};
  if (end > start + MAX_LOCAL_DAY) end = start + MAX_LOCAL_DAY;
  const double gap = least_transit_interval(Luminary::MOON);
  for (double t = start; out.upper_count < 2;) {
    t = next_transit(Luminary::MOON, Meridian::UPPER, site, t);
    if (t >= end) break;
    out.upper[out.upper_count++] = {t, moon_transit_altitude(site, t)};
    if (t + gap >= end) break;
    t += 0.5;
  }
  for (double t = start; out.lower_count < 2;) {
    t = next_transit(Luminary::MOON, Meridian::LOWER, site, t);
    if (t >= end) break;
    out.lower[out.lower_count++] = t;
    if (t + gap >= end) break;
    t += 0.5;
  }
  return out;
}
