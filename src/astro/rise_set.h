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
  RISE_SET_OK = 0,            // the body rises and sets
  RISE_SET_NEVER_RISES = 1,   // stays below the horizon
  RISE_SET_NEVER_SETS = -1,   // stays above the horizon
  RISE_SET_DEGENERATE = 2,    // body or observer at a pole
};

// Bits of EventSearch::flags.
enum SearchFlags : int16_t {
  NO_RISE = 1,         // the rise search did not settle
  NO_SET = 4,          // the set search did not settle
  NEVER_RISES = 0x40,
  NEVER_SETS = 0x100,  // also the degenerate geometry
};

// Called twice per search pass (the chart blinks its "Working" indicator);
// does nothing without a function.
struct ProgressHook {
  void (*fn)(void* context) = nullptr;
  void* context = nullptr;
  void operator()() const {
    if (fn) fn(context);
  }
};

// The search's working record; the caller owns it and it persists between
// the searches of one event table.
struct EventSearch {
  double day;        // day number naming the day to search
  double latitude;   // radians, north positive
  double longitude;  // radians, east positive
  double zone;       // hours to add to the local clock to get UT
  int16_t body;      // Body to follow
  double lst_rise;   // sidereal hours of rising and setting at the last position
  double lst_set;
  int16_t status;    // RiseSetStatus of the last position
  int16_t flags;     // SearchFlags of the last find_rise_set
  int16_t pass;      // pass counter of the last refine_event; 6: did not settle
  double offset;     // last estimate, clock hours from local noon
  double rise;       // local clock hours of the last found events
  double set;
  float last_parallax;  // the moon's horizontal parallax at its last evaluation
  double sin_latitude;  // of latitude, set by find_rise_set
  double cos_latitude;
  ProgressHook progress;
};

struct RiseSetTimes {
  double lst_rise;  // [0, 24), set only when status is RISE_SET_OK
  double lst_set;
  int16_t status;   // RiseSetStatus
};
// Sidereal times of rising and setting for right ascension alpha,
// declination delta, latitude phi and horizon displacement h (radians).
RiseSetTimes rise_set_sidereal(double alpha, double delta, double phi, double h);
// The same with the sine and cosine of the latitude.
RiseSetTimes rise_set_sidereal(double alpha, double delta, double sin_phi, double cos_phi, double h);

// Sets lst_rise, lst_set and status of the search for its body at instant t.
void locate_body(EventSearch& s, double t);

enum class RiseSetEvent { RISE, SET };
// Moves the estimate of one event from noon (sidereal time s0, instant t0)
// until it settles; sets offset and pass.
void refine_event(EventSearch& s, RiseSetEvent which, double s0, double t0);

// Searches the day of the search record; sets flags, rise and set.
void find_rise_set(EventSearch& s);
