// Risings and settings of the sun and the moon for any site on the globe and
// any interval of Universal Time: every crossing of the body's horizon in
// the interval, in time order, and whether the body stays up or down all
// through it when there is none. Instants are day numbers of Universal Time
// (Julian Day - 2415020); angles in radians.
//
// The horizons are the rise/set table's:
//   sun   the centre 50' below the horizon (34' of refraction and 16' of
//         semidiameter)
//   moon  the upper limb 50' below the horizon as seen from the ground: the
//         centre's topocentric altitude plus the semidiameter at -50'
// Positions are the apparent places of apparent.h (dynamical time through
// Delta T, apparent sidereal time), seen from the sea-level point of the
// reference ellipsoid under the site (flattening 1/298.257), no refraction
// model beyond the 50'.
//
// Thread-safe and pure: no state, no environment, nothing thrown.
#pragma once

#include "astro/apparent.h"

enum class HorizonCrossing { RISE, SET };

struct HorizonEvent {
  double instant;  // day number, UT
  HorizonCrossing kind;
};

enum class HorizonState {
  CROSSINGS,     // at least one rising or setting in the interval
  UP_ALL_DAY,    // above its horizon throughout
  DOWN_ALL_DAY,  // below (or on) its horizon throughout
};

// A 26-hour interval holds at most four crossings of one body (its
// altitude has at most two extremes per rotation relative to it); the room
// is kept generous.
constexpr int MAX_HORIZON_EVENTS = 8;

struct HorizonDay {
  HorizonState state;
  bool up_at_start;  // the body above its horizon at start
  int count;
  HorizonEvent events[MAX_HORIZON_EVENTS];  // time order
};

// Every rising and setting of the body within [start, end). Intervals
// longer than 26 hours are cut there; an empty or invalid one (end not
// after start, not a number) has no events and the state at start (down
// when start itself is not a number). Latitudes beyond +-90 degrees are
// taken as the pole; any longitude. Each instant is refined to within
// about 0.1 second of the crossing of the positions above.
HorizonDay horizon_day(Luminary body, const Observer& site, double start, double end);

// The sine of the body's topocentric altitude less the sine of its horizon
// altitude at instant t: positive while it is up. Its sign changes are the
// risings and settings horizon_day finds.
double horizon_clearance(Luminary body, const Observer& site, double t);

// An upper bound of |d2/dt2 horizon_clearance| per day squared at the
// site's latitude, from the earth's rotation and the body's fastest motion
// in declination and right ascension, with a margin.
double horizon_curvature_bound(Luminary body, double latitude);
