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

// The nutation and obliquity over a search's day: computed at noon and every
// 6 hours to 12 hours either side, and between those points by the cubic
// through the four nearest. The fastest of the nutation's terms (0.2 arc
// seconds, twice the moon's elongation, 13.7 days) makes the interpolation's
// error below 1e-11 radians; the event hours move by less than 1e-10 h.
struct NutationGrid {
  static constexpr double STEP = 0.25;  // days
  double t0;
  NutationAt at[5];  // at t0 + (k - 2) STEP

  NutationGrid() : t0(NAN), at{} {}  // no day yet
  explicit NutationGrid(double noon) : t0(noon) {
    for (int k = 0; k < 5; ++k) at[k] = nutation_at(k == 2 ? noon : noon + (k - 2) * STEP);
  }

  NutationAt operator()(double t) const {
    const double x = (t - t0) / STEP + 2;
    if (!(x >= 0 && x <= 4)) return nutation_at(t);
    const int j = x < 2 ? 0 : 1;  // the four points j..j+3 around t
    const double u = x - j;
    // Lagrange's weights of the points 0, 1, 2, 3 at u.
    const double a = u - 1, b = u - 2, c = u - 3;
    const double w0 = -(a * b * c) / 6, w1 = u * b * c / 2, w2 = -(u * a * c) / 2, w3 = u * a * b / 6;
    const NutationAt* p = at + j;
    auto mix = [&](auto field) { return w0 * field(p[0]) + w1 * field(p[1]) + w2 * field(p[2]) + w3 * field(p[3]); };
    return {t,
            {mix([](const NutationAt& n) { return n.nutation.obliquity; }),
             mix([](const NutationAt& n) { return n.nutation.longitude; })},
            {mix([](const NutationAt& n) { return n.obliquity.sine; }),
             mix([](const NutationAt& n) { return n.obliquity.cosine; })}};
  }
};

// The sun's and the moon's search of one day start at the same noon and
// share its grid.
const NutationGrid& nutation_grid(double t0) {
  thread_local NutationGrid last;
  if (!(last.t0 == t0)) last = NutationGrid(t0);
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
  const NutationGrid& grid;
  const ProgressHook& progress;

  // The body at instant t. `settling`: t is within 15 seconds of the last
  // evaluation, whose nutation and obliquity are taken again. They change by
  // less than 2e-10 radians in that time, and the position of such a pass
  // only decides whether the search has settled, whether the body rises and
  // sets, and where the next event's search starts, which its own passes
  // correct.
  void locate(double t, bool settling) {
    if (!settling) nutation = grid(t);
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

// One body's search, a pass at a time: the rise's refinement from the noon
// position, then the set's from the rise's last position (also after one
// where the body does not rise and set: the moon's parallax is that of the
// last evaluation). Each refinement moves its estimate from noon until it
// settles, meets a position where the body does not rise and set, or has made
// five passes.
// The instant of the day's local noon at a site and its local sidereal time.
struct Noon {
  double t0, s0;
};
Noon noon_of(const RiseSetSite& site, double day) {
  const double t0 = day_start(day - site.zone / 24) + (12 + site.zone) / 24;
  return {t0, local_sidereal(t0, site.longitude)};
}

class RiseSetSearch {
 public:
  RiseSetSearch(Body body, const RiseSetSite& site, const Noon& noon, const ProgressHook& progress)
      : s_{body,    std::sin(site.latitude), std::cos(site.latitude), noon.s0, noon.t0, {}, {}, nutation_grid(noon.t0),
           progress} {
    s_.nutation = s_.grid.at[2];
    s_.location = locate(body, s_.sin_latitude, s_.cos_latitude, s_.t0, s_.nutation);
    if (s_.location.times.status != RISE_SET_OK) finish(never_flag(s_.location.times.status));
  }
  bool done() const { return stage_ == Stage::DONE; }
  const RiseSetResult& result() const { return result_; }

  // One pass of the current event's refinement; the hook is called before
  // and after the evaluation.
  void step() {
    if (s_.progress() == Progress::STOP) return stop();
    const RiseSetTimes& r = s_.location.times;
    offset_ = ((stage_ == Stage::RISE ? r.lst_rise : r.lst_set) - s_.s0) * SIDEREAL_TO_CLOCK;
    if (offset_ > 12)
      offset_ -= SIDEREAL_DAY_HOURS;
    else if (offset_ < -12)
      offset_ += SIDEREAL_DAY_HOURS;
    const bool settled = std::fabs(offset_ - previous_) < 1.0 / 240;
    s_.locate(s_.t0 + offset_ / 24, settled);
    if (s_.progress() == Progress::STOP) return stop();
    if (s_.location.times.status != RISE_SET_OK) return end(End::NEVER);
    if (settled) return end(End::SETTLED);
    previous_ = offset_;
    if (++pass_ == 6) end(End::UNSETTLED);
  }

 private:
  enum class Stage { RISE, SET, DONE };
  enum class End { SETTLED, UNSETTLED, NEVER };

  void end(End how) {
    if (how == End::NEVER)
      flags_ = never_flag(s_.location.times.status);
    else if (how == End::UNSETTLED)
      flags_ = int16_t(flags_ | (stage_ == Stage::RISE ? NO_RISE : NO_SET));
    else
      (stage_ == Stage::RISE ? result_.rise : result_.set) = 12 + offset_;
    if (stage_ == Stage::SET) {
      if (flags_ & (NEVER_RISES | NEVER_SETS)) result_.rise = result_.set = 0;
      return finish(flags_);
    }
    stage_ = Stage::SET;
    pass_ = 1;
    previous_ = 1000.0;
  }
  void finish(int16_t flags) {
    result_.flags = flags;
    result_.parallax = s_.location.parallax;
    stage_ = Stage::DONE;
  }
  void stop() {
    result_ = RiseSetResult{SearchStatus::STOPPED};
    stage_ = Stage::DONE;
  }

  Search s_;
  Stage stage_ = Stage::RISE;
  int pass_ = 1;
  double previous_ = 1000.0, offset_ = 0;
  int16_t flags_ = 0;
  RiseSetResult result_;
};

}  // namespace

RiseSetResult find_rise_set(Body body, const RiseSetSite& site, double day, const ProgressHook& progress) {
  RiseSetSearch search(body, site, noon_of(site, day), progress);
  while (!search.done()) search.step();
  return search.result();
}

SunMoonRiseSet find_sun_moon_rise_set(const RiseSetSite& site, double day, const ProgressHook& progress) {
  // The two searches are independent: a pass of each in turn, so that the
  // processor overlaps one body's evaluation with the other's. A stop in
  // either ends both.
  const Noon noon = noon_of(site, day);
  RiseSetSearch sun(SUN, site, noon, progress), moon(MOON, site, noon, progress);
  auto stopped = [](const RiseSetSearch& s) { return s.done() && s.result().status == SearchStatus::STOPPED; };
  while (!sun.done() || !moon.done()) {
    if (!sun.done()) sun.step();
    if (stopped(sun)) break;
    if (!moon.done()) moon.step();
    if (stopped(moon)) break;
  }
  if (stopped(sun) || stopped(moon))
    return {RiseSetResult{SearchStatus::STOPPED}, RiseSetResult{SearchStatus::STOPPED}};
  return {sun.result(), moon.result()};
}
