#include "astro/twilight.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "astro/secant.h"
#include "astro/time_base.h"
#include "astro/transit.h"

double twilight_depression(TwilightKind kind) {
  switch (kind) {
    case TwilightKind::CIVIL: return 6.0 * ASTRO_PI / 180.0;
    case TwilightKind::NAUTICAL: return 12.0 * ASTRO_PI / 180.0;
    case TwilightKind::ASTRONOMICAL: break;
  }
  return 18.0 * ASTRO_PI / 180.0;
}

double sun_altitude(const Observer& site, double instant) {
  const LocalPlace s = local_place(Luminary::SUN, site, instant);
  const double h = geocentric_altitude(s, site);
  return h - s.place.parallax * std::cos(h);
}

namespace {

// A root of altitude(t) - level between a and b, where the signs differ
// (fa, fb the values there): Illinois false position to 0.05 second.
double crossing(const Observer& site, double level, double a, double fa, double b, double fb) {
  return illinois_root([&](double t) { return sun_altitude(site, t) - level; }, a, fa, b, fb, 6e-7, 1e-10).estimate;
}

void add(int& count, double* slots, double t) {
  if (count < 2) slots[count++] = t;
}

}  // namespace

TwilightDay twilight_day(const Observer& site, double start, double end) {
  if (end > start + MAX_LOCAL_DAY) end = start + MAX_LOCAL_DAY;
  // The interval cut at the sun's transits: the altitude rises from a lower
  // transit to an upper one and falls after it.
  double cuts[10];
  int n = 0;
  cuts[n++] = start;
  const double gap = least_transit_interval(Luminary::SUN);
  for (Meridian m : {Meridian::UPPER, Meridian::LOWER}) {
    for (double t = start; n < 9;) {
      t = next_transit(Luminary::SUN, m, site, t);
      if (t >= end) break;
      if (t > start) cuts[n++] = t;
      if (t + gap >= end) break;
      t += 0.5;
    }
  }
  for (int i = 2; i < n; ++i)  // insertion sort: at most four transits
    for (int j = i; j > 1 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
  cuts[n++] = end;
  double altitude[10];
  for (int i = 0; i < n; ++i) altitude[i] = sun_altitude(site, cuts[i]);

  TwilightDay out{};
  for (auto [kind, tw] : {std::pair{TwilightKind::CIVIL, &out.civil}, std::pair{TwilightKind::NAUTICAL, &out.nautical},
                          std::pair{TwilightKind::ASTRONOMICAL, &out.astronomical}}) {
    const double level = -twilight_depression(kind);
    for (int i = 0; i + 1 < n; ++i) {
      const double fa = altitude[i] - level, fb = altitude[i + 1] - level;
      if ((fa > 0) == (fb > 0)) continue;
      const double t = crossing(site, level, cuts[i], fa, cuts[i + 1], fb);
      if (fb > fa)
        add(tw->dawn_count, tw->dawn, t);
      else
        add(tw->dusk_count, tw->dusk, t);
    }
    if (tw->dawn_count + tw->dusk_count > 0)
      tw->state = TwilightState::CROSSINGS;
    else
      tw->state = altitude[0] > level ? TwilightState::ALL_DAY : TwilightState::NEVER;
  }
  return out;
}
