#include "astro/rise_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "astro/time_base.h"
#include "search_fixture.h"

namespace {
// Counts the progress calls of the searches it is given to; answers STOP
// from call number `stop_at` on (0: never).
struct HookGuard {
  int toggles = 0;
  int stop_at = 0;
  ProgressHook hook() {
    return {[](void* c) {
              HookGuard& g = *static_cast<HookGuard*>(c);
              ++g.toggles;
              return g.stop_at > 0 && g.toggles >= g.stop_at ? Progress::STOP : Progress::GO_ON;
            },
            this};
  }
};

// Clock hours as minutes of the day, rounded to the minute.
long minutes(double hours) { return std::lround(hours * 60); }
}  // namespace

TEST(SunRiseSet, SunriseAndSunsetAt3430N9133W) {
  struct {
    int month, day;
    long rise, set;
  } cases[] = {
      {4, 2, 5 * 60 + 52, 18 * 60 + 28},
      {6, 20, 4 * 60 + 54, 19 * 60 + 22},
      {12, 20, 7 * 60 + 9, 16 * 60 + 59},
  };
  for (auto& c : cases) {
    HookGuard hook;
    const RiseSetResult r = search_day(c.month, c.day, SUN, hook.hook());
    EXPECT_EQ(r.status, SearchStatus::DONE);
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(minutes(r.rise), c.rise) << c.month << "/" << c.day;
    EXPECT_EQ(minutes(r.set), c.set) << c.month << "/" << c.day;
    EXPECT_EQ(r.parallax, 0.0f);
    // Three passes for each event, two toggles per pass: the indicator ends
    // as it began.
    EXPECT_EQ(hook.toggles, 12) << c.month << "/" << c.day;
  }
}

TEST(MoonRiseSet, DaysWithoutARiseOrASet) {
  struct {
    int month, day;
    int16_t flags;
    double found;
  } cases[] = {
      // 1994 January 4: the moon rises after the following midnight; the set
      // search still runs and finds the set.
      {1, 4, NO_RISE, 11.345},
      // 1994 January 18: it sets after the following midnight.
      {1, 18, NO_SET, 10.666},
  };
  for (auto& c : cases) {
    HookGuard hook;
    const RiseSetResult r = search_day(c.month, c.day, MOON, hook.hook());
    EXPECT_EQ(r.status, SearchStatus::DONE);
    EXPECT_EQ(r.flags, c.flags) << c.day;
    EXPECT_NEAR(c.flags == NO_RISE ? r.set : r.rise, c.found, 0.01) << c.day;
    EXPECT_EQ(hook.toggles % 2, 0) << c.day;
  }
}

TEST(MoonRiseSet, ResultDoesNotDependOnAnEarlierSearch) {
  // The same day searched alone and after other days and bodies: the same
  // result to the bit.
  const RiseSetResult alone = search_day(1, 4, MOON);
  search_day(1, 18, MOON);
  search_day(6, 20, SUN, {}, 6, 7000);
  const RiseSetResult again = search_day(1, 4, MOON);
  // After the sun's search of the same day, which starts at the same noon.
  search_day(1, 4, SUN);
  const RiseSetResult after_sun = search_day(1, 4, MOON);
  for (const RiseSetResult& r : {again, after_sun}) {
    EXPECT_EQ(r.flags, alone.flags);
    EXPECT_EQ(r.rise, alone.rise);
    EXPECT_EQ(r.set, alone.set);
    EXPECT_EQ(r.parallax, alone.parallax);
  }
  EXPECT_EQ(alone.rise, 0.0);  // not found: no value of an earlier search
}

TEST(MoonRiseSet, ParallaxOfTheLastEvaluation) {
  const DaySearch d = day_search(4, 3);
  const RiseSetResult r = find_rise_set(MOON, d.site, d.day);
  ASSERT_EQ(r.flags, 0);
  // The parallax lies in the moon's range and is kept in single precision.
  EXPECT_GT(r.parallax, 0.01568f);
  EXPECT_LT(r.parallax, 0.01790f);
  // It is the one of the set's last estimate, not of the noon position.
  const double t0 = day_start(d.day - d.site.zone / 24) + (12 + d.site.zone) / 24;
  const double sl = std::sin(d.site.latitude), cl = std::cos(d.site.latitude);
  EXPECT_EQ(locate_body(MOON, sl, cl, t0 + (r.set - 12) / 24).parallax, r.parallax);
  EXPECT_NE(locate_body(MOON, sl, cl, t0).parallax, r.parallax);
}

// 65 56' N on the day named 40587.1: the moon's rise estimate lands where it
// does not rise and set. The set is still refined from the last position, and
// the parallax reported is that of its last evaluation, not of noon's.
TEST(MoonRiseSet, SetIsRefinedAfterARiseThatMetNoRiseOrSet) {
  HookGuard hook;
  const RiseSetSite site{ddmm_to_degrees(6596) * ASTRO_PI / 180, 0, 0};
  const double day = 40587.1;
  const RiseSetResult r = find_rise_set(MOON, site, day, hook.hook());
  ASSERT_NE(r.flags & (NEVER_RISES | NEVER_SETS), 0);
  EXPECT_EQ(r.rise, 0);
  EXPECT_EQ(r.set, 0);
  EXPECT_GT(hook.toggles, 2);  // more than the rise's one pass
  const double t0 = day_start(day - site.zone / 24) + (12 + site.zone) / 24;
  EXPECT_NE(locate_body(MOON, std::sin(site.latitude), std::cos(site.latitude), t0).parallax, r.parallax);
}

TEST(RiseSetSearch, StopEndsTheSearchAtOnce) {
  // A STOP on any call ends the search there with status STOPPED: no
  // further call of the hook.
  for (int stop_at : {1, 2, 5, 12}) {
    HookGuard hook;
    hook.stop_at = stop_at;
    const RiseSetResult r = search_day(4, 2, SUN, hook.hook());
    EXPECT_EQ(r.status, SearchStatus::STOPPED) << stop_at;
    EXPECT_EQ(hook.toggles, stop_at);
  }
  HookGuard late;
  late.stop_at = 13;  // past the last call: the search finishes
  EXPECT_EQ(search_day(4, 2, SUN, late.hook()).status, SearchStatus::DONE);
  EXPECT_EQ(late.toggles, 12);
}

TEST(RiseSetSidereal, Status) {
  const double h = HORIZON_DISPLACEMENT;
  struct {
    double delta, phi;
    int16_t status;
  } cases[] = {
      {0.7, 1.05, RISE_SET_NEVER_SETS},
      {-0.7, 1.05, RISE_SET_NEVER_RISES},
      {0.3, 0.6, RISE_SET_OK},
      {0.3, ASTRO_PI / 2, RISE_SET_DEGENERATE},
      {ASTRO_PI / 2, 0.6, RISE_SET_DEGENERATE},
      {-0.7, -1.05, RISE_SET_NEVER_SETS},
  };
  for (auto& c : cases)
    EXPECT_EQ(rise_set_sidereal(1.0, c.delta, c.phi, h).status, c.status) << c.delta << " " << c.phi;
}

TEST(RiseSetSidereal, HourAngles) {
  // On the equator with no displacement a body is up for twelve hours around
  // its transit, which happens at sidereal time alpha.
  RiseSetTimes r = rise_set_sidereal(ASTRO_PI / 2, 0.2, 0.0, 0.0);
  ASSERT_EQ(r.status, RISE_SET_OK);
  EXPECT_NEAR(r.lst_rise, 0.0, 1e-12);
  EXPECT_NEAR(r.lst_set, 12.0, 1e-12);
  // Just short of the limits the hour angle tends to 0 (grazing the horizon
  // at transit) and to pi (grazing it at the lower transit).
  const double phi = 0.6;
  RiseSetTimes graze = rise_set_sidereal(3.0, -(ASTRO_PI / 2 - phi) + 1e-9, phi, 0.0);
  ASSERT_EQ(graze.status, RISE_SET_OK);
  EXPECT_NEAR(graze.lst_rise, 3.0 * 12 / ASTRO_PI, 1e-3);
  EXPECT_NEAR(graze.lst_set, 3.0 * 12 / ASTRO_PI, 1e-3);
  RiseSetTimes low = rise_set_sidereal(3.0, (ASTRO_PI / 2 - phi) - 1e-9, phi, 0.0);
  ASSERT_EQ(low.status, RISE_SET_OK);
  EXPECT_NEAR(low.lst_rise, 3.0 * 12 / ASTRO_PI - 12 + 24, 1e-3);
  EXPECT_NEAR(low.lst_set, 3.0 * 12 / ASTRO_PI + 12, 1e-3);
  // The displacement lengthens the day: at phi 35 degrees and the sun's
  // declination at an equinox, about four minutes of sidereal time per event.
  RiseSetTimes flat = rise_set_sidereal(0.0, 0.0, 35 * ASTRO_PI / 180, 0.0);
  RiseSetTimes disp = rise_set_sidereal(0.0, 0.0, 35 * ASTRO_PI / 180, HORIZON_DISPLACEMENT);
  double longer = (disp.lst_set - flat.lst_set) * 60;
  EXPECT_GT(longer, 3.5);
  EXPECT_LT(longer, 4.5);
  EXPECT_NEAR(disp.lst_set + disp.lst_rise, 24.0, 1e-12);
}

// The sine-and-cosine form against the textbook formulas in long double:
// H = acos(-tan(phi) tan(delta + h x)) + h sin(acos(x)), x = sin(phi) /
// cos(delta). Declinations of the sun and the moon, latitudes to the polar
// circles and beyond, the horizon displacements of both bodies.
TEST(RiseSetSidereal, SineFormAgreesWithTheAngleFormulas) {
  int ok = 0, never = 0;
  for (double h : {HORIZON_DISPLACEMENT, 0.0021, 0.0}) {
    for (double delta = -0.5; delta <= 0.5; delta += 0.0625) {
      for (double phi = -1.25; phi <= 1.25; phi += 0.078125) {
        const RiseSetTimes r =
            rise_set_sidereal(2.0, Declination{std::sin(delta), std::cos(delta)}, std::sin(phi), std::cos(phi), h);
        const long double x = std::fmin(1.0L, std::fmax(-1.0L, sinl(phi) / cosl(delta)));
        const long double y = -sinl(phi) * tanl(delta + h * x) / cosl(phi);
        const std::string where = std::to_string(delta) + " " + std::to_string(phi) + " " + std::to_string(h);
        if (y < -1 || y > 1) {
          EXPECT_EQ(r.status, y < -1 ? RISE_SET_NEVER_SETS : RISE_SET_NEVER_RISES) << where;
          ++never;
          continue;
        }
        ASSERT_EQ(r.status, RISE_SET_OK) << where;
        ++ok;
        const long double hour_angle = acosl(y) + h * sinl(acosl(x));
        const long double set = fmodl((2.0L + hour_angle) * 12 / ASTRO_PI + 24, 24);
        const long double rise = fmodl((2.0L - hour_angle) * 12 / ASTRO_PI + 24, 24);
        // Within 1e-12 h, or more where the rise and set nearly meet (the
        // hour angle's sensitivity to y grows as 1 / sqrt(1 - y^2)).
        const double tolerance = 1e-12 / std::sqrt(double(1 - y * y));
        EXPECT_NEAR(r.lst_set, double(set), tolerance) << where;
        EXPECT_NEAR(r.lst_rise, double(rise), tolerance) << where;
      }
    }
  }
  // The grid reaches both sides of the limit.
  EXPECT_GT(ok, 100);
  EXPECT_GT(never, 10);
}

TEST(RiseSetSearch, NeverRisesNeverSets) {
  struct {
    int month, day;
    int16_t lat;
    int16_t flags;
  } cases[] = {
      {6, 20, 7000, NEVER_SETS},    // midnight sun at 70 N
      {12, 20, 7000, NEVER_RISES},  // polar night
      {6, 20, 9000, NEVER_SETS},    // the pole: degenerate geometry
  };
  for (auto& c : cases) {
    HookGuard hook;
    const RiseSetResult r = search_day(c.month, c.day, SUN, hook.hook(), 6, c.lat);
    EXPECT_EQ(r.flags, c.flags) << c.month << "/" << c.day << " " << c.lat;
    EXPECT_EQ(r.rise, 0);
    EXPECT_EQ(r.set, 0);
    EXPECT_EQ(hook.toggles, 0);  // ended at the noon position, before any pass
  }
}

TEST(RiseSetSearch, WithoutAHookItFinishes) {
  const RiseSetResult r = search_day(4, 2, SUN);
  EXPECT_EQ(r.status, SearchStatus::DONE);
  EXPECT_EQ(r.flags, 0);
}

// The paired search gives each body's own search, flags and parallax
// included, at places where both rise and set, where the moon misses an
// event, and beyond the polar circles; the hook is called as often.
TEST(SunMoonRiseSet, SameAsTheTwoSearches) {
  struct {
    int month, day;
    int16_t lat, lon;
  } cases[] = {{4, 2, 3430, 9133},  {6, 20, 3430, 9133},  {1, 10, 3430, 9133}, {3, 15, 3430, 9133},
               {6, 21, 7500, 2000}, {12, 21, 7500, 2000}, {9, 23, 8900, 0},    {2, 5, -6630, -11000}};
  int flagged = 0;
  for (const auto& c : cases) {
    for (int day = c.day; day < c.day + 4; ++day) {
      const DaySearch d = day_search(c.month, day, 6, c.lat, c.lon);
      HookGuard apart, paired;
      const RiseSetResult sun = find_rise_set(SUN, d.site, d.day, apart.hook());
      const RiseSetResult moon = find_rise_set(MOON, d.site, d.day, apart.hook());
      const SunMoonRiseSet both = find_sun_moon_rise_set(d.site, d.day, paired.hook());
      for (const auto& [one, two] : {std::pair{sun, both.sun}, std::pair{moon, both.moon}}) {
        EXPECT_EQ(two.status, SearchStatus::DONE);
        EXPECT_EQ(two.flags, one.flags) << c.month << "/" << day << " " << c.lat;
        EXPECT_EQ(two.rise, one.rise) << c.month << "/" << day << " " << c.lat;
        EXPECT_EQ(two.set, one.set) << c.month << "/" << day << " " << c.lat;
        EXPECT_EQ(two.parallax, one.parallax) << c.month << "/" << day << " " << c.lat;
        flagged += one.flags != 0;
      }
      EXPECT_EQ(paired.toggles, apart.toggles) << c.month << "/" << day << " " << c.lat;
    }
  }
  EXPECT_GT(flagged, 4);  // the cases reach the flags, not only plain days
}

// A stop at any call ends both searches at once: both STOPPED, no call after.
TEST(SunMoonRiseSet, StopEndsBoth) {
  const DaySearch d = day_search(4, 2);
  HookGuard all;
  find_sun_moon_rise_set(d.site, d.day, all.hook());
  for (int stop_at = 1; stop_at <= all.toggles; ++stop_at) {
    HookGuard g;
    g.stop_at = stop_at;
    const SunMoonRiseSet r = find_sun_moon_rise_set(d.site, d.day, g.hook());
    EXPECT_EQ(r.sun.status, SearchStatus::STOPPED) << stop_at;
    EXPECT_EQ(r.moon.status, SearchStatus::STOPPED) << stop_at;
    EXPECT_EQ(g.toggles, stop_at);
  }
}
