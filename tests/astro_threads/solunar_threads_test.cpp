// Transits, twilight and lunar events computed on two threads at once equal
// those one thread computes alone: the functions keep no state between
// calls (ThreadSanitizer, in build-tsan/, would report a shared write).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "astro/phases.h"
#include "astro/transit.h"
#include "astro/twilight.h"

namespace {

struct Day {
  MoonTransits transits;
  TwilightDay twilight;
  MoonPhaseName name;
  LunarEvents lunar;
};

// Sixty days at a site of each hemisphere, one in polar night and midnight
// sun, the other at mid-latitude; a different stretch per thread.
std::vector<Day> compute(double first) {
  const Observer sites[] = {{78.22 * 0.017453292519943295, 15.65 * 0.017453292519943295},
                            {-33.92 * 0.017453292519943295, 18.42 * 0.017453292519943295}};
  std::vector<Day> v(60, Day{});
  for (int k = 0; k < 60; ++k) {
    const Observer& s = sites[k % 2];
    const double start = first + k * 3.0;
    v[k].transits = moon_transits(s, start, start + 1);
    v[k].twilight = twilight_day(s, start, start + 1);
    v[k].name = moon_phase_name(start, start + 1);
    if (k % 10 == 0) v[k].lunar = lunar_events(start, start + 31);
  }
  return v;
}

bool same(const Twilight& a, const Twilight& b) {
  if (a.state != b.state || a.dawn_count != b.dawn_count || a.dusk_count != b.dusk_count) return false;
  for (int i = 0; i < a.dawn_count; ++i)
    if (a.dawn[i] != b.dawn[i]) return false;
  for (int i = 0; i < a.dusk_count; ++i)
    if (a.dusk[i] != b.dusk[i]) return false;
  return true;
}

// Field by field: the records have padding that a byte compare would read.
bool same(const Day& a, const Day& b) {
  const MoonTransits &x = a.transits, &y = b.transits;
  if (x.upper_count != y.upper_count || x.lower_count != y.lower_count || a.name != b.name) return false;
  for (int i = 0; i < x.upper_count; ++i)
    if (x.upper[i].instant != y.upper[i].instant || x.upper[i].altitude != y.upper[i].altitude) return false;
  for (int i = 0; i < x.lower_count; ++i)
    if (x.lower[i] != y.lower[i]) return false;
  if (!same(a.twilight.civil, b.twilight.civil) || !same(a.twilight.nautical, b.twilight.nautical) ||
      !same(a.twilight.astronomical, b.twilight.astronomical))
    return false;
  const LunarEvents &l = a.lunar, &m = b.lunar;
  if (l.phase_count != m.phase_count || l.perigee_count != m.perigee_count || l.apogee_count != m.apogee_count)
    return false;
  for (int i = 0; i < l.phase_count; ++i)
    if (l.phases[i].phase != m.phases[i].phase || l.phases[i].instant != m.phases[i].instant) return false;
  for (int i = 0; i < l.perigee_count; ++i)
    if (l.perigee[i] != m.perigee[i]) return false;
  for (int i = 0; i < l.apogee_count; ++i)
    if (l.apogee[i] != m.apogee[i]) return false;
  return true;
}

}  // namespace

TEST(SolunarThreads, TwoThreadsGetTheSingleThreadedResults) {
  const std::vector<Day> alone_a = compute(46387.5), alone_b = compute(18000.5);
  std::vector<Day> a, b;
  std::thread ta([&] { a = compute(46387.5); });
  std::thread tb([&] { b = compute(18000.5); });
  ta.join();
  tb.join();
  ASSERT_EQ(a.size(), alone_a.size());
  ASSERT_EQ(b.size(), alone_b.size());
  for (size_t k = 0; k < a.size(); ++k) {
    EXPECT_TRUE(same(a[k], alone_a[k])) << k;
    EXPECT_TRUE(same(b[k], alone_b[k])) << k;
  }
}
