// The rise and set search: for one day of the site and one body, the local
// clock times of rising and setting, found by moving an estimate from local
// noon to the sidereal time of the event until it settles.
#pragma once

#include <cstdint>

enum Body : int16_t { SUN = 8, MOON = 9 };

// How far below the geometric horizon a body's centre is when it rises or
// sets: 50 arc-minutes.
constexpr double HORIZON_DISPLACEMENT = 0.01454441043328608;

enum RiseSetStatus : int16_t {
  RISE_SET_OK = 0,           // the body rises and sets
  RISE_SET_NEVER_RISES = 1,  // stays below the horizon
  RISE_SET_NEVER_SETS = -1,  // stays above the horizon
  RISE_SET_DEGENERATE = 2,   // body or observer at a pole
};

// Bits of RiseSetResult::flags.
enum SearchFlags : int16_t {
  NO_RISE = 1,  // the rise search did not settle
  NO_SET = 4,   // the set search did not settle
  NEVER_RISES = 0x40,
  NEVER_SETS = 0x100,  // also the degenerate geometry
};

// What a progress hook answers: go on with the computation or stop it.
enum class Progress { GO_ON, STOP };

// Called twice per search pass (the chart blinks its "Working" indicator and
// looks for the break key); without a function the computation goes on.
struct ProgressHook {
  using Fn = Progress (*)(void* context);
  Fn fn = nullptr;
  void* context = nullptr;
  Progress operator()() const { return fn ? fn(context) : Progress::GO_ON; }
};

// How a computation that calls a progress hook ended.
enum class SearchStatus { DONE, STOPPED };

// The place the search is made for.
struct RiseSetSite {
  double latitude;   // radians, north positive
  double longitude;  // radians, east positive
  double zone;       // hours to add to the local clock to get UT
};

// One body's search of one day.
struct RiseSetResult {
  SearchStatus status = SearchStatus::DONE;  // STOPPED: the hook stopped it; nothing else holds
  int16_t flags = 0;                         // SearchFlags
  double rise = 0;                           // local clock hours, when neither NO_RISE nor a NEVER flag is set
  double set = 0;                            // local clock hours, when neither NO_SET nor a NEVER flag is set
  float parallax = 0;                        // the moon's horizontal parallax at its last evaluation (0 for the sun)
};

struct RiseSetTimes {
  double lst_rise;  // [0, 24), set only when status is RISE_SET_OK
  double lst_set;
  int16_t status;  // RiseSetStatus
};
// Sidereal times of rising and setting for right ascension alpha,
// declination delta, latitude phi and horizon displacement h (radians).
RiseSetTimes rise_set_sidereal(double alpha, double delta, double phi, double h);
// The same with the sine and cosine of the latitude.
RiseSetTimes rise_set_sidereal(double alpha, double delta, double sin_phi, double cos_phi, double h);
// The same with the sine and cosine of the declination.
struct Declination {
  double sine, cosine;
};
RiseSetTimes rise_set_sidereal(double alpha, const Declination& delta, double sin_phi, double cos_phi, double h);

// Where a body's rising and setting fall in sidereal time at instant t, for
// a latitude given by its sine and cosine; the moon's parallax with it.
struct BodyLocation {
  RiseSetTimes times;
  float parallax;  // the moon's horizontal parallax; 0 for the sun
};
BodyLocation locate_body(Body body, double sin_latitude, double cos_latitude, double t);

// The search of the day named by day number `day` (its 14:24 UT of the day
// before names the date) for a body at a site. The hook is called twice per
// pass; when it answers STOP the search ends at once with status STOPPED.
RiseSetResult find_rise_set(Body body, const RiseSetSite& site, double day, const ProgressHook& progress = {});

// The sun's and the moon's search of the same day and site, as find_rise_set
// gives them (the hook is called as often, the passes of the two in turn).
// When the hook answers STOP both end at once and both have status STOPPED.
struct SunMoonRiseSet {
  RiseSetResult sun, moon;
};
SunMoonRiseSet find_sun_moon_rise_set(const RiseSetSite& site, double day, const ProgressHook& progress = {});
