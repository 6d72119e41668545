// Meridian transits of the sun and the moon: the instants at which the
// body's apparent hour angle for a site is zero (upper transit, the moon
// "overhead") or pi (lower transit, "underfoot"), and the moon's altitude at
// its upper transit. Instants are day numbers of Universal Time.
#pragma once

#include "astro/apparent.h"

enum class Meridian { UPPER, LOWER };

// The longest interval the day functions take, in days: 26 hours.
constexpr double MAX_LOCAL_DAY = 26.0 / 24.0;

// The first transit of the body across the given meridian at or after
// instant after; converged to about 0.1 second.
double next_transit(Luminary body, Meridian meridian, const Observer& site, double after);

// A lower bound of the time between successive transits of the body
// across one meridian, in days.
double least_transit_interval(Luminary body);

// Topocentric altitude of the moon's centre at an upper transit instant,
// radians: from the ellipsoid's sea-level point under the site, measured
// from its geodetic horizon, without refraction (a geometric altitude; near
// the horizon refraction would raise it by up to about 35').
double moon_transit_altitude(const Observer& site, double instant);

struct MoonUpperTransit {
  double instant;
  double altitude;  // as moon_transit_altitude
};

// The moon's transits within [start, end), a local day: a lunar day is at
// least about 24 h 30 min, so a day of up to 25 hours (a daylight-saving
// change) holds at most two of each kind. Intervals longer than
// MAX_LOCAL_DAY are cut there.
struct MoonTransits {
  int upper_count;
  MoonUpperTransit upper[2];
  int lower_count;
  double lower[2];
};
MoonTransits moon_transits(const Observer& site, double start, double end);
