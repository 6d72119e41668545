// Dawn and dusk: the instants at which the sun's centre crosses a given
// depth below the horizon (6 degrees civil, 12 nautical, 18 astronomical),
// as a geometric topocentric altitude without refraction. Instants are day
// numbers of Universal Time.
#pragma once

#include "astro/apparent.h"
#include "astro/transit.h"

enum class TwilightKind { CIVIL, NAUTICAL, ASTRONOMICAL };

// The sun's depression below the horizon that ends or starts a twilight,
// radians.
double twilight_depression(TwilightKind kind);

enum class TwilightState {
  CROSSINGS,  // the sun's centre crosses the depth at least once in the interval
  NEVER,      // it stays below the depth throughout: the day never gets this light
  ALL_DAY,    // it stays above the depth throughout: it never gets darker than this
};

// One twilight of an interval. dawn holds the upward crossings and dusk the
// downward ones, in time order. A local day normally has one of each; at
// high latitudes one may fall outside the day, and where the crossing time
// drifts fast two of a kind can fall in one day.
struct Twilight {
  TwilightState state;
  int dawn_count;
  double dawn[2];
  int dusk_count;
  double dusk[2];
};

// The three twilights of a local day, [start, end), of at most
// MAX_LOCAL_DAY (longer intervals are cut there). The sun's altitude is
// taken as rising from each lower transit to the next upper one and falling
// after it. Its true extremes lie off the transits by the declination's
// drift, seconds at mid-latitudes and a few minutes near a pole, so a day on
// which the sun grazes a depth by no more than a few arc-seconds may lose a
// pair of crossings minutes apart.
struct TwilightDay {
  Twilight civil;
  Twilight nautical;
  Twilight astronomical;
};
TwilightDay twilight_day(const Observer& site, double start, double end);

// The sun's topocentric geometric altitude of its centre (parallax applied,
// no refraction), radians.
double sun_altitude(const Observer& site, double instant);
