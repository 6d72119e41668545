// The root of an angle that grows at about a known rate: secant steps from
// an estimate, each taking the rate the last step measured while it stays
// within half of the known one.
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
