// Root searches of the astronomy. secant_root: the root of an angle that
// grows at about a known rate, secant steps from an estimate, each taking
// the rate the last step measured while it stays within half of the known
// one. illinois_root: a root bracketed by a change of sign.
#pragma once
#include <cmath>

// f(t) is an offset in (-pi, pi] that crosses zero near t, growing at about
// `rate` radians a day; returns the instant within 1e-6 day (about 0.1 s),
// or the last estimate after 12 steps. A measured difference of `min_df`
// or less, or of a radian or more (the pair straddles the wrap), keeps the
// rate as it was.
template <class F>
double secant_root(F f, double t, double rate, double min_df) {
  double ft = f(t);
  for (int pass = 0; pass < 12; ++pass) {
    const double step = -ft / rate;
    const double t1 = t + step;
    const double f1 = f(t1);
    if (std::fabs(step) < 1e-6) return t1;
    const double df = f1 - ft;
    if (std::fabs(df) > min_df && std::fabs(df) < 1.0) {
      const double r = df / step;
      if (r > 0.5 * rate && r < 1.5 * rate) rate = r;
    }
    t = t1;
    ft = f1;
  }
  return t;
}

// What a bracketed root search ends with: the last estimate (`a` when no
// step was taken), whether it met the root (|f| below the zero the caller
// gave, or exactly 0), and the bracket left.
struct BracketedRoot {
  double estimate;
  bool exact;
  double a, b;
};

// A root of f between a and b, where fa = f(a) and fb = f(b) differ in sign:
// Illinois false position (the end kept twice in a row has its value
// halved) until the bracket is `width` or less, at most 60 steps.
template <class F>
BracketedRoot illinois_root(F f, double a, double fa, double b, double fb, double width, double zero) {
  int side = 0;
  double c = a;
  for (int i = 0; i < 60 && b - a > width; ++i) {
    c = (a * fb - b * fa) / (fb - fa);
    if (!(c > a && c < b)) c = 0.5 * (a + b);
    const double fc = f(c);
    if (fc == 0.0 || std::fabs(fc) < zero) return {c, true, a, b};
    if ((fc > 0) == (fb > 0)) {
      b = c;
      fb = fc;
      if (side == -1) fa *= 0.5;
      side = -1;
    } else {
      a = c;
      fa = fc;
      if (side == 1) fb *= 0.5;
      side = 1;
    }
  }
  return {c, false, a, b};
}
