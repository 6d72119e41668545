// The sun's geometric ecliptic position, nutation, the obliquity of the
// ecliptic and the ecliptic-to-equatorial conversion. Angles in radians,
// instants as day numbers.
#pragma once

#include <cstdint>

// Revolutions to degrees, keeping the fraction: 360 x (x - trunc(x)), with
// trunc a 32-bit conversion toward zero (negative x gives a negative result).
inline double frac360(double revolutions) { return 360 * (revolutions - int32_t(revolutions)); }

struct KeplerSolution {
  double true_anomaly;
  double eccentric_anomaly;
  double cos_eccentric_anomaly;  // of the last pass, for the distance
};
KeplerSolution solve_kepler(double mean_anomaly, double eccentricity);

struct SunPosition {
  double longitude;  // geometric ecliptic longitude, [0, 2pi)
  double distance;   // astronomical units
};
SunPosition sun_position(double d);

struct Nutation {
  double obliquity;  // nutation in obliquity
  double longitude;  // nutation in longitude
};
Nutation nutation(double d);

// Mean obliquity of the ecliptic.
double mean_obliquity(double d);

// Sine and cosine of the true obliquity (mean obliquity plus the nutation in
// obliquity) at one instant.
struct Obliquity {
  double sine;
  double cosine;
};
Obliquity true_obliquity(double d, const Nutation& n);

struct Equatorial {
  double right_ascension;  // [0, 2pi)
  double declination;
};
Equatorial ecliptic_to_equatorial(const Obliquity& obliquity, double latitude, double longitude);

// The same direction with the declination as its sine and cosine, for the
// computations that need no angle (the right ascension as above).
struct EquatorialDirection {
  double right_ascension;  // [0, 2pi)
  double sin_declination;
  double cos_declination;  // >= 0
};
EquatorialDirection ecliptic_to_equatorial_direction(const Obliquity& obliquity, double latitude, double longitude);
// The same with the true obliquity of instant d.
Equatorial ecliptic_to_equatorial(double d, double latitude, double longitude);
