// The moon's phases and its nearest and farthest points: the elongation,
// the instants of the four principal phases, the phase name of a day, and
// perigee and apogee. Instants are day numbers of Universal Time.
#pragma once

#include "astro/apparent.h"

// The moon's apparent geocentric ecliptic longitude less the sun's, radians
// in [0, 2pi): 0 at new moon, pi/2 at first quarter, pi at full moon,
// 3pi/2 at last quarter.
double moon_elongation(double instant);

// Fraction of the moon's disc that is lit, 0 to 1, from the elongation
// (the phase angle taken as pi less the geocentric angle between the moon
// and the sun).
double moon_illuminated_fraction(double instant);

enum class PrincipalPhase { NEW_MOON, FIRST_QUARTER, FULL_MOON, LAST_QUARTER };

// The first instant at or after after at which the elongation reaches the
// phase's value (0, 90, 180 or 270 degrees); converged to about 0.1 s.
double next_principal_phase(PrincipalPhase phase, double after);

enum class MoonPhaseName {
  NEW,
  WAXING_CRESCENT,
  FIRST_QUARTER,
  WAXING_GIBBOUS,
  FULL,
  WANING_GIBBOUS,
  LAST_QUARTER,
  WANING_CRESCENT,
};

// "New", "Waxing Crescent", "First Quarter", "Waxing Gibbous", "Full",
// "Waning Gibbous", "Last Quarter", "Waning Crescent".
const char* moon_phase_label(MoonPhaseName name);

// The phase name of a day, [start, end) of at most six days: the
// principal phase whose instant falls in it (New, First Quarter, Full, Last
// Quarter); any other day takes the name of the quarter the elongation stays
// in all day: 0-90 degrees Waxing Crescent, 90-180 Waxing Gibbous, 180-270
// Waning Gibbous, 270-360 Waning Crescent. A lunation thus has exactly four
// days named by a principal phase and the named quarters between them.
MoonPhaseName moon_phase_name(double start, double end);

enum class Apsis { PERIGEE, APOGEE };

// The moon's distance from the earth's centre in kilometres, from the
// series' horizontal parallax and an equatorial radius of 6378.14 km.
double moon_distance_km(double instant);

// The first perigee (least distance) or apogee (greatest distance) at or
// after after: samples of the distance six hours apart, then a golden-section search
// to about a second around the sample that stands out.
double next_apsis(Apsis apsis, double after);

struct PhaseInstant {
  PrincipalPhase phase;
  double instant;
};

// The principal phases, perigees and apogees within [start, end), each in
// time order. Room for an interval of up to 62 days; longer ones are cut.
struct LunarEvents {
  int phase_count;
  PhaseInstant phases[9];
  int perigee_count;
  double perigee[3];
  int apogee_count;
  double apogee[3];
};
LunarEvents lunar_events(double start, double end);
