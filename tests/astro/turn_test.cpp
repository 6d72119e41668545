#include "astro/turn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {
// Units in the last place of the maths library's value between the two.
double ulps(double ours, double libm) {
  const double unit = std::nextafter(std::fabs(libm), INFINITY) - std::fabs(libm);
  return std::fabs(ours - libm) / unit;
}
}  // namespace

TEST(Turn, WithinTwoUnitsOfTheMathsLibrary) {
  // From the quarter points themselves to the largest arguments the table
  // reduction takes; the series' arguments lie within about +-40 radians.
  const double pi = 3.141592653589793;
  struct {
    double span;
    int samples;
  } cases[] = {{1e-6, 20000}, {1.0, 200000}, {40.0, 400000}, {3.9e4, 200000}};
  std::mt19937_64 random(1994);
  for (const auto& c : cases) {
    std::uniform_real_distribution<double> pick(-c.span, c.span);
    double worst_sin = 0, worst_cos = 0;
    for (int i = 0; i < c.samples; ++i) {
      const double x = pick(random);
      const Turn t = turn(x);
      worst_sin = std::max(worst_sin, ulps(t.s, std::sin(x)));
      worst_cos = std::max(worst_cos, ulps(t.c, std::cos(x)));
    }
    EXPECT_LE(worst_sin, 2.0) << c.span;
    EXPECT_LE(worst_cos, 2.0) << c.span;
  }
  // Every step point of the table and both its neighbours, in all quadrants.
  for (int k = -512; k <= 512; ++k) {
    for (double x : {k * pi / 64, std::nextafter(k * pi / 64, -INFINITY), std::nextafter(k * pi / 64, INFINITY)}) {
      const Turn t = turn(x);
      EXPECT_LE(ulps(t.s, std::sin(x)), 2.0) << x;
      EXPECT_LE(ulps(t.c, std::cos(x)), 2.0) << x;
    }
  }
  const Turn zero = turn(0.0);
  EXPECT_EQ(zero.c, 1.0);
  EXPECT_EQ(zero.s, 0.0);
}

TEST(Turn, FarAndNonFiniteArgumentsGoToTheMathsLibrary) {
  for (double x : {4.0e4, -4.0e4, 1.0e6, -3.3e15, 1e300}) {
    const Turn t = turn(x);
    EXPECT_EQ(t.s, std::sin(x)) << x;
    EXPECT_EQ(t.c, std::cos(x)) << x;
  }
  for (double x : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    const Turn t = turn(x);
    EXPECT_TRUE(std::isnan(t.s) && std::isnan(t.c)) << x;
  }
}
