#include "astro/rise_set.h"

#include <cmath>

#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/time_base.h"

namespace {

constexpr double ABERRATION = 0.00009890199094634533;  // 20.4 arc-seconds
constexpr double SIDEREAL_TO_CLOCK = 0.9972695677;
constexpr double SIDEREAL_DAY_HOURS = 23.9344696248;
constexpr double HOURS_PER_RADIAN = 180 / ASTRO_PI / 15;
}  // namespace

RiseSetTimes rise_set_sidereal(double alpha, double delta, double phi, double h) {
  return rise_set_sidereal(alpha, delta, std::sin(phi), std::cos(phi), h);
}

RiseSetTimes rise_set_sidereal(double alpha, double delta, double sin_phi, double cos_phi, double h) {
  RiseSetTimes r{0, 0, RISE_SET_DEGENERATE};
  double cos_delta = std::cos(delta);
  if (std::fabs(cos_delta * cos_phi) < 1e-10) return r;
  double x = sin_phi / cos_delta;
  if (x > 1) x = 1;
  if (x < -1) x = -1;
  double psi = std::acos(x);
  double y = -sin_phi * std::tan(delta + h * x) / cos_phi;
  if (y < -1) {
    r.status = RISE_SET_NEVER_SETS;
    return r;
  }
  if (y > 1) {
    r.status = RISE_SET_NEVER_RISES;
    return r;
  }
  r.status = RISE_SET_OK;
  double hour_angle = std::acos(y) + h * std::sin(psi);
  r.lst_rise = (alpha - hour_angle) * HOURS_PER_RADIAN + 24;
  r.lst_set = (alpha + hour_angle) * HOURS_PER_RADIAN;
  reduce_to_range(r.lst_rise, 24);
  reduce_to_range(r.lst_set, 24);
  return r;
}

void locate_body(EventSearch& s, double t) {
  Equatorial eq;
  double h;
  const Nutation n = nutation(t);
  const Obliquity eps = true_obliquity(t, n);
  if (s.body == SUN) {
    SunPosition sun = sun_position(t);
    double lambda = sun.longitude + n.longitude - ABERRATION;
    eq = ecliptic_to_equatorial(eps, 0, lambda);
    h = HORIZON_DISPLACEMENT;
  } else {
    MoonPosition moon = moon_position(t);
    double lambda = moon.longitude + n.longitude;
    eq = ecliptic_to_equatorial(eps, moon.latitude, lambda);
    h = 0.27249 * std::sin(moon.parallax) - moon.parallax + HORIZON_DISPLACEMENT;
    s.last_parallax = float(moon.parallax);
  }
  RiseSetTimes r = rise_set_sidereal(eq.right_ascension, eq.declination, s.sin_latitude, s.cos_latitude, h);
  s.status = r.status;
  if (r.status == RISE_SET_OK) {
    s.lst_rise = r.lst_rise;
    s.lst_set = r.lst_set;
  }
}

void refine_event(EventSearch& s, RiseSetEvent which, double s0, double t0) {
  double previous = 1000.0;
  s.pass = 1;
  while (s.pass < 6) {
    s.progress();
    s.offset = ((which == RiseSetEvent::RISE ? s.lst_rise : s.lst_set) - s0) * SIDEREAL_TO_CLOCK;
    if (s.offset > 12)
      s.offset -= SIDEREAL_DAY_HOURS;
    else if (s.offset < -12)
      s.offset += SIDEREAL_DAY_HOURS;
    locate_body(s, t0 + s.offset / 24);
    s.progress();
    if (s.status != RISE_SET_OK) {
      s.flags = s.status == RISE_SET_NEVER_RISES ? NEVER_RISES : NEVER_SETS;
      return;
    }
    if (std::fabs(s.offset - previous) < 1.0 / 240) return;
    previous = s.offset;
    s.pass = int16_t(s.pass + 1);
  }
}

void find_rise_set(EventSearch& s) {
  s.flags = 0;
  s.sin_latitude = std::sin(s.latitude);
  s.cos_latitude = std::cos(s.latitude);
  double t0 = day_start(s.day - s.zone / 24) + (12 + s.zone) / 24;
  double s0 = local_sidereal(t0, s.longitude);
  locate_body(s, t0);
  if (s.status != RISE_SET_OK) {
    s.flags = s.status == RISE_SET_NEVER_RISES ? NEVER_RISES : NEVER_SETS;
    return;
  }
  refine_event(s, RiseSetEvent::RISE, s0, t0);
  if (s.pass == 6)
    s.flags = int16_t(s.flags | NO_RISE);
  else
    s.rise = 12 + s.offset;
  refine_event(s, RiseSetEvent::SET, s0, t0);
  if (s.pass == 6) {
    s.flags = int16_t(s.flags | NO_SET);
    return;
  }
  s.set = 12 + s.offset;
}
