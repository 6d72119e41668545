// Apparent places of the sun and the moon for an instant of Universal Time,
// the hour angle and altitude that follow from them for a site, and the
// difference between dynamical and Universal Time that the position series
// need. Instants are day numbers (Julian Day - 2415020) of Universal Time;
// angles in radians.
#pragma once

// A place on the ground: geodetic latitude north positive, longitude east
// positive, both in radians; the sea-level surface of the reference
// ellipsoid.
struct Observer {
  double latitude;
  double longitude;
};

// Dynamical minus Universal Time in seconds: the polynomial expressions of
// Espenak and Meeus (2006) from 1860 to 2150, fitted to the record up to
// 2005 and extrapolated after it (about 64 s in 2000, 93 s in 2050, 203 s in
// 2100); outside those years their long-term parabola -20 + 32 u^2, u the
// centuries from 1820.
double delta_t_seconds(double d);

// The day number of dynamical time at which the series are evaluated.
double dynamical_day(double d);

// An apparent geocentric position: equatorial coordinates referred to the
// true equator and equinox of date, the apparent ecliptic longitude, and the
// distance as a horizontal parallax.
struct ApparentPlace {
  double right_ascension;  // [0, 2pi)
  double declination;
  double ecliptic_longitude;  // [0, 2pi)
  double parallax;            // equatorial horizontal parallax
};

// The sun: geometric longitude plus nutation less 20.4" of aberration; its
// parallax is 8.794" divided by the distance in astronomical units.
ApparentPlace sun_apparent(double d);
// The moon: the series' longitude plus nutation, its latitude and parallax.
ApparentPlace moon_apparent(double d);

enum class Luminary { SUN, MOON };
ApparentPlace apparent_place(Luminary body, double d);

// Greenwich apparent sidereal time in radians, [0, 2pi): the mean sidereal
// time plus the equation of the equinoxes (nutation in longitude times the
// cosine of the obliquity).
double apparent_sidereal(double d);

// Hour angle of an apparent place for a site at instant d, in (-pi, pi]:
// zero on the upper meridian, pi on the lower one.
double hour_angle(const ApparentPlace& p, const Observer& site, double d);

// Geocentric altitude of an apparent place for a site at instant d
// (spherical astronomy, no parallax, no refraction).
double geocentric_altitude(const ApparentPlace& p, const Observer& site, double d);

// A body's apparent place and its hour angle for a site at one instant,
// computed with one evaluation of the nutation.
struct LocalPlace {
  ApparentPlace place;
  double hour_angle;  // (-pi, pi]
};
LocalPlace local_place(Luminary body, const Observer& site, double d);

// Geocentric altitude from a local place, as geocentric_altitude.
double geocentric_altitude(const LocalPlace& p, const Observer& site);

// The angle brought into (-pi, pi].
double wrap_angle(double a);
