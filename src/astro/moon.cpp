#include "astro/moon.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

#include "astro/clones.h"
#include "astro/sun.h"
#include "astro/time_base.h"
#include "astro/turn.h"

namespace {

constexpr double RAD = ASTRO_PI / 180;

// coefficient (degrees) x sin or cos(d D + m M + mp M' + f F) x E^e
struct Term {
  double coefficient;
  int8_t d, m, mp, f;
  int8_t e;
};

constexpr Term LONGITUDE_TERMS[] = {
    {6.28875, 0, 0, 1, 0, 0},    {1.27402, 2, 0, -1, 0, 0},   {0.658309, 2, 0, 0, 0, 0},   {0.213616, 0, 0, 2, 0, 0},
    {-0.185596, 0, 1, 0, 0, 1},  {-0.114336, 0, 0, 0, 2, 0},  {0.058793, 2, 0, -2, 0, 0},  {0.057212, 2, -1, -1, 0, 1},
    {0.05332, 2, 0, 1, 0, 0},    {0.045874, 2, -1, 0, 0, 1},  {0.041024, 0, -1, 1, 0, 1},  {-0.034718, 1, 0, 0, 0, 0},
    {-0.030465, 0, 1, 1, 0, 1},  {0.015326, 2, 0, 0, -2, 0},  {-0.012528, 0, 0, 1, 2, 0},  {-0.01098, 0, 0, -1, 2, 0},
    {0.010674, 4, 0, -1, 0, 0},  {0.010034, 0, 0, 3, 0, 0},   {0.008548, 4, 0, -2, 0, 0},  {-0.00791, 2, 1, -1, 0, 1},
    {-0.006783, 2, 1, 0, 0, 1},  {0.005162, -1, 0, 1, 0, 0},  {0.005, 1, 1, 0, 0, 1},      {0.004049, 2, -1, 1, 0, 1},
    {0.003996, 2, 0, 2, 0, 0},   {0.003862, 4, 0, 0, 0, 0},   {0.003665, 2, 0, -3, 0, 0},  {0.002695, 0, -1, 2, 0, 1},
    {0.002602, -2, 0, 1, -2, 0}, {0.002396, 2, -1, -2, 0, 1}, {-0.002349, 1, 0, 1, 0, 0},  {0.002249, 2, -2, 0, 0, 2},
    {-0.002125, 0, 1, 2, 0, 1},  {-0.002079, 0, 2, 0, 0, 2},  {0.002059, 2, -2, -1, 0, 2}, {-0.001773, 2, 0, 1, -2, 0},
    {-0.001595, 2, 0, 0, 2, 0},  {0.00122, 4, -1, -1, 0, 1},  {-0.00111, 0, 0, 2, 2, 0},   {0.000892, -3, 0, 1, 0, 0},
    {-0.000811, 2, 1, 1, 0, 1},  {0.000761, 4, -1, -2, 0, 1}, {0.000717, 0, -2, 1, 0, 2},  {0.000704, -2, -2, 1, 0, 2},
    {0.000693, 2, 1, -2, 0, 1},  {0.000598, 2, -1, 0, -2, 1}, {0.00055, 4, 0, 1, 0, 0},    {0.000538, 0, 0, 4, 0, 0},
    {0.000521, 4, -1, 0, 0, 1},  {0.000486, -1, 0, 2, 0, 0},
};

constexpr Term LATITUDE_TERMS[] = {
    {5.12819, 0, 0, 0, 1, 0},     {0.280606, 0, 0, 1, 1, 0},   {0.277693, 0, 0, 1, -1, 0},  {0.173238, 2, 0, 0, -1, 0},
    {0.055413, 2, 0, -1, 1, 0},   {0.046272, 2, 0, -1, -1, 0}, {0.032573, 2, 0, 0, 1, 0},   {0.017198, 0, 0, 2, 1, 0},
    {0.009267, 2, 0, 1, -1, 0},   {0.008823, 0, 0, 2, -1, 0},  {0.008247, 2, -1, 0, -1, 1}, {0.004323, 2, 0, -2, -1, 0},
    {0.0042, 2, 0, 1, 1, 0},      {0.003372, -2, -1, 0, 1, 1}, {0.002472, 2, -1, -1, 1, 1}, {0.002222, 2, -1, 0, 1, 1},
    {0.002072, 2, -1, -1, -1, 1}, {0.001877, 0, -1, 1, 1, 1},  {0.001828, 4, 0, -1, -1, 0}, {-0.001803, 0, 1, 0, 1, 1},
    {-0.00175, 0, 0, 0, 3, 0},    {0.00157, 0, -1, 1, -1, 1},  {-0.001487, 1, 0, 0, 1, 0},  {-0.001481, 0, 1, 1, 1, 1},
    {0.001417, 0, -1, -1, 1, 1},  {0.00135, 0, -1, 0, 1, 1},   {0.00133, -1, 0, 0, 1, 0},   {0.001106, 0, 0, 3, 1, 0},
    {0.00102, 4, 0, 0, -1, 0},    {0.000833, 4, 0, -1, 1, 0},  {0.000781, 0, 0, 1, -3, 0},  {0.00067, 4, 0, -2, 1, 0},
    {0.000606, 2, 0, 0, -3, 0},   {0.000597, 2, 0, 2, -1, 0},  {0.000492, 2, -1, 1, -1, 1}, {0.00045, -2, 0, 2, -1, 0},
    {0.000439, 0, 0, 3, -1, 0},   {0.000423, 2, 0, 2, 1, 0},   {0.000422, 2, 0, -3, -1, 0}, {-0.000367, 2, 1, -1, 1, 1},
    {-0.000353, 2, 1, 0, 1, 1},   {0.000331, 4, 0, 0, 1, 0},   {0.000317, 2, -1, 1, 1, 1},  {0.000306, 2, -2, 0, -1, 2},
    {-0.000283, 0, 0, 1, 3, 0},
};

constexpr double PARALLAX_CONSTANT = 0.950724;
constexpr Term PARALLAX_TERMS[] = {
    {0.051818, 0, 0, 1, 0, 0},   {0.009531, 2, 0, -1, 0, 0},  {0.007843, 2, 0, 0, 0, 0},   {0.002824, 0, 0, 2, 0, 0},
    {0.000857, 2, 0, 1, 0, 0},   {0.000533, 2, -1, 0, 0, 1},  {0.000401, 2, -1, -1, 0, 1}, {0.00032, 0, -1, 1, 0, 1},
    {-0.000271, 1, 0, 0, 0, 0},  {-0.000264, 0, 1, 1, 0, 1},  {-0.000198, 0, 0, -1, 2, 0}, {0.000173, 0, 0, 3, 0, 0},
    {0.000167, 4, 0, -1, 0, 0},  {-0.000111, 0, 1, 0, 0, 1},  {0.000103, 4, 0, -2, 0, 0},  {-0.000084, -2, 0, 2, 0, 0},
    {-0.000083, 2, 1, 0, 0, 1},  {0.000079, 2, 0, 2, 0, 0},   {0.000072, 4, 0, 0, 0, 0},   {0.000064, 2, -1, 1, 0, 1},
    {-0.000063, 2, 1, -1, 0, 1}, {0.000041, 1, 1, 0, 0, 1},   {0.000035, 0, -1, 2, 0, 1},  {-0.000033, -2, 0, 3, 0, 0},
    {-0.00003, 1, 0, 1, 0, 0},   {-0.000029, -2, 0, 0, 2, 0}, {-0.000029, 0, 1, 2, 0, 1},  {0.000026, 2, -2, 0, 0, 2},
    {-0.000023, -2, 0, 1, 2, 0}, {0.000019, 4, -1, -1, 0, 1},
};

static_assert(std::size(LONGITUDE_TERMS) == 50);
static_assert(std::size(LATITUDE_TERMS) == 45);
static_assert(std::size(PARALLAX_TERMS) == 30);

// cos and sin of k x for k from -4 to 4, from one cos and sin of x by angle
// addition.
struct Multiples {
  Turn k[9];
  explicit Multiples(double x) {
    k[4] = {1, 0};
    k[5] = turn(x);
    for (int i = 6; i < 9; ++i) k[i] = k[i - 1] * k[5];
    for (int i = 1; i <= 4; ++i) k[4 - i] = conj(k[4 + i]);
  }
  const Turn& operator[](int i) const { return k[i + 4]; }
};

struct Arguments {
  Multiples d, m, mp, f;
  double e, e2;  // E, E^2
};

// cos and sin of d D + m M + mp M' + f F as the product of the multiples, in
// the order D, M, M', F. A zero multiple is the turn (1, 0), which a product
// leaves exactly as it is, so it is left out. The term is a template argument:
// each series is straight-line code, and the products that terms (and the
// three series, all inlined into one function) share are computed once by
// the compiler.
template <Term T>
[[gnu::always_inline]] inline Turn term_angle(const Arguments& a) {
  constexpr bool D = T.d != 0, M = T.m != 0, MP = T.mp != 0, F = T.f != 0;
  static_assert(D || M || MP || F);
  Turn r = D ? a.d[T.d] : M ? a.m[T.m] : MP ? a.mp[T.mp] : a.f[T.f];
  if constexpr (D && M) r = r * a.m[T.m];
  if constexpr ((D || M) && MP) r = r * a.mp[T.mp];
  if constexpr ((D || M || MP) && F) r = r * a.f[T.f];
  return r;
}

// coefficient x (sine or cosine) x E^e of one term.
template <Term T, bool SINE>
[[gnu::always_inline]] inline double term_value(const Arguments& a) {
  const Turn r = term_angle<T>(a);
  const double v = T.coefficient * (SINE ? r.s : r.c);
  if constexpr (T.e == 1) return v * a.e;
  if constexpr (T.e == 2) return v * a.e2;
  return v;
}

// The terms summed in table order.
template <const auto& TERMS, bool SINE, std::size_t... I>
[[gnu::always_inline]] inline double series(const Arguments& a, std::index_sequence<I...>) {
  double sum = 0;
  ((sum += term_value<TERMS[I], SINE>(a)), ...);
  return sum;
}

template <const auto& TERMS, bool SINE>
[[gnu::always_inline]] inline double series(const Arguments& a) {
  return series<TERMS, SINE>(a, std::make_index_sequence<std::size(TERMS)>());
}

}  // namespace

ASTRO_HOT MoonPosition moon_position(double day) {
  double t = day / 36525;
  double t2 = t * t;
  double lp = 270.434164 + frac360(day / 27.32158213) - (0.001133 - 0.0000019 * t) * t2;
  double m = 358.475833 + frac360(day / 365.2596407) - (0.00015 + 0.0000033 * t) * t2;
  double mp = 296.104608 + frac360(day / 27.55455094) + (0.009192 + 0.0000144 * t) * t2;
  double d = 350.737486 + frac360(day / 29.53058868) - (0.001436 - 0.0000019 * t) * t2;
  double f = 11.250889 + frac360(day / 27.21222039) - (0.003211 + 0.0000003 * t) * t2;
  double n = 259.183275 - frac360(day / 6798.363307) + (0.002078 + 0.000022 * t) * t2;

  // Long-period corrections.
  const double nr = n * RAD;
  const Turn node = turn(nr);
  double sa = turn((51.2 + 20.2 * t) * RAD).s;
  double sn = node.s;
  double sb = 0.003964 * turn((346.56 + (132.87 - 0.0091731 * t) * t) * RAD).s;
  double c = (n + 275.05 - 2.3 * t) * RAD;
  const Turn tc = turn(c);
  double sc = tc.s;
  lp += 0.000233 * sa + sb + 0.001964 * sn;
  m -= 0.001778 * sa;
  mp += 0.000817 * sa + sb + 0.002541 * sn;
  f += sb - 0.024691 * sn - 0.004328 * sc;
  d += 0.002011 * sa + sb + 0.001964 * sn;

  double e = 1 - (0.002495 + 0.00000752 * t) * t;
  const Arguments a{Multiples(d * RAD), Multiples(m * RAD), Multiples(mp * RAD), Multiples(f * RAD), e, e * e};

  MoonPosition r;
  r.longitude = lp * RAD + series<LONGITUDE_TERMS, true>(a) * RAD;
  reduce_to_range(r.longitude, ASTRO_TWO_PI);
  r.latitude = series<LATITUDE_TERMS, true>(a) * RAD * (1 - 0.0004664 * node.c - 0.0000754 * tc.c);
  r.parallax = (PARALLAX_CONSTANT + series<PARALLAX_TERMS, false>(a)) * RAD;
  return r;
}
