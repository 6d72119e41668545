#include "astro/rise_set.h"

#include <cmath>

#include "astro/clones.h"
#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/time_base.h"
#include "astro/turn.h"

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
  return rise_set_sidereal(alpha, Declination{std::sin(delta), std::cos(delta)}, sin_phi, cos_phi, h);
}

ASTRO_HOT RiseSetTimes rise_set_sidereal(double alpha, const Declination& delta, double sin_phi, double cos_phi,
                                         double h) {
  RiseSetTimes r{0, 0, RISE_SET_DEGENERATE};
  const double sin_delta = delta.sine, cos_delta = delta.cosine;
  if (std::fabs(cos_delta * cos_phi) < 1e-10) return r;
  double x = sin_phi / cos_delta;
  if (x > 1) x = 1;
  if (x < -1) x = -1;
  // psi = acos(x) enters only through its sine.
  const double sin_psi = std::sqrt((1 - x) * (1 + x));
  // tan(delta + h x) by angle addition.
  const Turn shift = turn(h * x);
  const double tan_shifted = (sin_delta * shift.c + cos_delta * shift.s) / (cos_delta * shift.c - sin_delta * shift.s);
  double y = -sin_phi * tan_shifted / cos_phi;
  if (y < -1) {
    r.status = RISE_SET_NEVER_SETS;
    return r;
  }
  if (y > 1) {
    r.status = RISE_SET_NEVER_RISES;
    return r;
  }
  r.status = RISE_SET_OK;
  double hour_angle = std::acos(y) + h * sin_psi;
  r.lst_rise = (alpha - hour_angle) * HOURS_PER_RADIAN + 24;
  r.lst_set = (alpha + hour_angle) * HOURS_PER_RADIAN;
  reduce_to_range(r.lst_rise, 24);
  reduce_to_range(r.lst_set, 24);
  return r;
}

namespace {

// Nutation and the true obliquity of one instant.
struct NutationAt {
  double t;
  Nutation nutation;
  Obliquity obliquity;
};
NutationAt nutation_at(double t) {
  const Nutation n = nutation(t);
  return {t, n, true_obliquity(t, n)};
}

// The body at instant t, with the nutation and obliquity `at` (of t or of an
// instant close to it).
BodyLocation locate(Body body, double sin_latitude, double cos_latitude, double t, const NutationAt& at) {
  const Nutation& n = at.nutation;
  const Obliquity& eps = at.obliquity;
  EquatorialDirection eq;
  double h;
  float parallax = 0;
  if (body == SUN) {
    SunPosition sun = sun_position(t);
    double lambda = sun.longitude + n.longitude - ABERRATION;
    eq = ecliptic_to_equatorial_direction(eps, 0, lambda);
    h = HORIZON_DISPLACEMENT;
  } else {
    MoonPosition moon = moon_position(t);
    double lambda = moon.longitude + n.longitude;
    eq = ecliptic_to_equatorial_direction(eps, moon.latitude, lambda);
    h = 0.27249 * turn(moon.parallax).s - moon.parallax + HORIZON_DISPLACEMENT;
    parallax = float(moon.parallax);
  }
  return {rise_set_sidereal(eq.right_ascension, Declination{eq.sin_declination, eq.cos_declination}, sin_latitude,
                            cos_latitude, h),
          parallax};
}

// The sun's and the moon's search of one day start at the same noon: the
// second takes the first's nutation of that instant.
const NutationAt& noon_nutation(double t0) {
  thread_local NutationAt last{NAN, {}, {}};
  if (!(last.t == t0)) last = nutation_at(t0);
  return last;
}

}  // namespace

BodyLocation locate_body(Body body, double sin_latitude, double cos_latitude, double t) {
  return locate(body, sin_latitude, cos_latitude, t, nutation_at(t));
}

namespace {

// The state of one body's search between its evaluations.
struct Search {
  Body body;
  double sin_latitude, cos_latitude;
  double s0, t0;          // sidereal time and instant of local noon
  BodyLocation location;  // of the last evaluation
  NutationAt nutation;    // of the last evaluation but one that computed its own
  const ProgressHook& progress;

  // The body at instant t. `settling`: t is within 15 seconds of the last
  // evaluation, whose nutation and obliquity are taken again. They change by
  // less than 2e-10 radians in that time, and the position of such a pass
  // only decides whether the search has settled, whether the body rises and
  // sets, and where the next event's search starts, which its own passes
  // correct.
  void locate(double t, bool settling) {
    if (!settling) nutation = nutation_at(t);
    const BodyLocation next = ::locate(body, sin_latitude, cos_latitude, t, nutation);
    // An evaluation where the body does not rise and set keeps the sidereal
    // times of the one before: the set's refinement goes on from them after
    // a rise that met such a position.
    location.parallax = next.parallax;
    location.times.status = next.times.status;
    if (next.times.status == RISE_SET_OK) location.times = next.times;
  }
};

int16_t never_flag(int16_t status) { return status == RISE_SET_NEVER_RISES ? NEVER_RISES : NEVER_SETS; }

enum class RiseSetEvent { RISE, SET };

// How one event's refinement ended: settled at `offset` clock hours from
// noon, did not settle in five passes, met a position where the body does
// not rise and set, or was stopped.
struct Refined {
  enum { SETTLED, UNSETTLED, NEVER, STOPPED } end;
  double offset;
};

// Moves the estimate of one event from noon until it settles.
Refined refine_event(Search& s, RiseSetEvent which) {
  double previous = 1000.0, offset = 0;
  for (int pass = 1; pass < 6; ++pass) {
    if (s.progress() == Progress::STOP) return {Refined::STOPPED, offset};
    const RiseSetTimes& r = s.location.times;
    offset = ((which == RiseSetEvent::RISE ? r.lst_rise : r.lst_set) - s.s0) * SIDEREAL_TO_CLOCK;
    if (offset > 12)
      offset -= SIDEREAL_DAY_HOURS;
    else if (offset < -12)
      offset += SIDEREAL_DAY_HOURS;
    const bool settled = std::fabs(offset - previous) < 1.0 / 240;
    s.locate(s.t0 + offset / 24, settled);
    if (s.progress() == Progress::STOP) return {Refined::STOPPED, offset};
    if (s.location.times.status != RISE_SET_OK) return {Refined::NEVER, offset};
    if (settled) return {Refined::SETTLED, offset};
    previous = offset;
  }
  return {Refined::UNSETTLED, offset};
}

}  // namespace

RiseSetResult find_rise_set(Body body, const RiseSetSite& site, double day, const ProgressHook& progress) {
  RiseSetResult result;
  const double t0 = day_start(day - site.zone / 24) + (12 + site.zone) / 24;
  Search s{body,
           std::sin(site.latitude),
           std::cos(site.latitude),
           local_sidereal(t0, site.longitude),
           t0,
           {},
           noon_nutation(t0),
           progress};
  s.location = locate(body, s.sin_latitude, s.cos_latitude, t0, s.nutation);
  auto finish = [&](int16_t flags) {
    result.flags = flags;
    result.parallax = s.location.parallax;
    return result;
  };
  if (s.location.times.status != RISE_SET_OK) return finish(never_flag(s.location.times.status));

  int16_t flags = 0;
  const Refined rise = refine_event(s, RiseSetEvent::RISE);
  if (rise.end == Refined::STOPPED) return RiseSetResult{SearchStatus::STOPPED};
  if (rise.end == Refined::NEVER)
    flags = never_flag(s.location.times.status);
  else if (rise.end == Refined::UNSETTLED)
    flags = NO_RISE;
  else
    result.rise = 12 + rise.offset;

  // The set is refined from the last position also after one where the body
  // does not rise and set: the moon's parallax is that of the last evaluation.
  const Refined set = refine_event(s, RiseSetEvent::SET);
  if (set.end == Refined::STOPPED) return RiseSetResult{SearchStatus::STOPPED};
  if (set.end == Refined::NEVER)
    flags = never_flag(s.location.times.status);
  else if (set.end == Refined::UNSETTLED)
    flags = int16_t(flags | NO_SET);
  else
    result.set = 12 + set.offset;
  if (flags & (NEVER_RISES | NEVER_SETS)) result.rise = result.set = 0;
  return finish(flags);
}
