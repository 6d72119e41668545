// A unit vector (cos x, sin x): the sine and cosine of a sum of angles as a
// product, so that a series over multiples and sums of a few arguments needs
// one sine and cosine per argument.
#pragma once

#include <cmath>
#include <cstdint>

struct Turn {
  double c, s;
};

namespace turn_detail {

constexpr double inverse_factorial(int n) {
  double f = 1;
  for (int i = 2; i <= n; ++i) f *= i;  // exact up to 22!
  return 1 / f;
}

// The circle in STEPS steps of pi/64; sin and cos of every step point.
constexpr int STEPS = 128;
// Each value as the double nearest to it plus the double nearest to the rest.
struct StepPoint {
  Turn near, rest;
};
struct StepTable {
  StepPoint at[STEPS];
};

// sin(i pi/64) for i = 0..32 by the Taylor series in long double (at least
// 64 bits of precision), split into two doubles; the other points by the
// symmetries of the quadrants, which are exact.
constexpr StepTable make_step_table() {
  constexpr long double PI = 3.14159265358979323846264338327950288L;
  long double quarter[33] = {};
  for (int i = 0; i <= 32; ++i) {
    const long double x = PI * i / 64;
    long double term = x, sum = x;
    for (int n = 1; n < 20; ++n) {
      term = -term * x * x / ((2 * n) * (2 * n + 1));
      sum += term;
    }
    quarter[i] = sum;
  }
  quarter[0] = 0;
  quarter[32] = 1;
  StepTable t{};
  for (int j = 0; j < STEPS; ++j) {
    const int q = j / 32, i = j % 32;
    const double s = double(quarter[i]), c = double(quarter[32 - i]);
    const double sr = double(quarter[i] - s), cr = double(quarter[32 - i] - c);
    switch (q) {
      case 0: t.at[j] = {{c, s}, {cr, sr}}; break;
      case 1: t.at[j] = {{-s, c}, {-sr, cr}}; break;
      case 2: t.at[j] = {{-c, -s}, {-cr, -sr}}; break;
      default: t.at[j] = {{s, -c}, {sr, -cr}}; break;
    }
  }
  return t;
}
inline constexpr StepTable STEP_TABLE = make_step_table();

// pi/64 in three parts, the first two of 33 significant bits, so that k times
// either is exact for |k| < 2^20.
constexpr double STEP_1 = 0x1.921fb544p-5;
constexpr double STEP_2 = 0x1.0b4611a6p-39;
constexpr double STEP_3 = 0x1.3198a2e037073p-74;
constexpr double STEPS_PER_RADIAN = 0x1.45f306dc9c883p+4;  // 64/pi
// Beyond this the step count no longer fits the exact products.
constexpr double LIMIT = 4.0e4;

}  // namespace turn_detail

// cos x and sin x within about one unit in the last place of the maths
// library's values: x = j pi/64 + r with |r| <= pi/128, the table's point j
// turned by r, whose sine and cosine take a few terms of their series (the
// first omitted term is below 2^-58 of the result).
// Far arguments (and infinities, NaN) go to the maths library.
inline Turn turn(double x) {
  using namespace turn_detail;
  if (!(std::fabs(x) < LIMIT)) return {std::cos(x), std::sin(x)};
  // Nearest integer by the round-to-nearest of an addition at 1.5 x 2^52.
  constexpr double ROUNDER = 0x1.8p52;
  const double kd = (x * STEPS_PER_RADIAN + ROUNDER) - ROUNDER;
  const double r = ((x - kd * STEP_1) - kd * STEP_2) - kd * STEP_3;
  const StepPoint& point = STEP_TABLE.at[uint32_t(int32_t(kd)) % STEPS];
  const Turn& p = point.near;
  const double z = r * r;
  constexpr double S3 = inverse_factorial(3), S5 = inverse_factorial(5), S7 = inverse_factorial(7);
  constexpr double C2 = inverse_factorial(2), C4 = inverse_factorial(4), C6 = inverse_factorial(6);
  const double sin_r = r - r * z * (S3 - z * (S5 - z * S7));
  const double one_less_cos_r = z * (C2 - z * (C4 - z * C6));
  // The table's values plus small corrections (and the table's rests), so
  // that the corrections' rounding errors hardly reach the result.
  return {p.c + (point.rest.c - (p.s * sin_r + p.c * one_less_cos_r)),
          p.s + (point.rest.s + (p.c * sin_r - p.s * one_less_cos_r))};
}

inline Turn conj(const Turn& a) { return {a.c, -a.s}; }
inline Turn operator*(const Turn& a, const Turn& b) { return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s}; }
