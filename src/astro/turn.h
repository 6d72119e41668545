// A unit vector (cos x, sin x): the sine and cosine of a sum of angles as a
// product, so that a series over multiples and sums of a few arguments needs
// one sine and cosine per argument.
#pragma once

#include <cmath>

struct Turn {
  double c, s;
};
inline Turn turn(double x) { return {std::cos(x), std::sin(x)}; }
inline Turn conj(const Turn& a) { return {a.c, -a.s}; }
inline Turn operator*(const Turn& a, const Turn& b) { return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s}; }
