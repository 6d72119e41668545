// The moon's geocentric ecliptic position (mean equinox of date) and its
// equatorial horizontal parallax, from a low-precision lunar theory of six
// mean arguments, long-period corrections and three trigonometric series.
#pragma once

struct MoonPosition {
  double longitude;  // radians, [0, 2pi)
  double latitude;   // radians
  double parallax;   // horizontal parallax, radians
};

MoonPosition moon_position(double d);
