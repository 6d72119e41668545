#include "astro/rise_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/time_base.h"
#include "search_fixture.h"

namespace {
// Counts the progress calls of the searches it is given to.
struct HookGuard {
  int toggles = 0;
  ProgressHook hook() { return {[](void* c) { ++static_cast<HookGuard*>(c)->toggles; }, this}; }
};
}  // namespace

TEST(SunRiseSet, SunriseAndSunsetAt3430N9133W) {
  struct { int month, day; const char* rise; const char* set; } cases[] = {
      {4, 2, " 5:52", "18:28"}, {6, 20, " 4:54", "19:22"}, {12, 20, " 7:09", "16:59"},
  };
  for (auto& c : cases) {
    HookGuard hook;
    EventSearch s = search_record(c.month, c.day, SUN);
    s.progress = hook.hook();
    find_rise_set(s);
    EXPECT_EQ(s.flags, 0);
    EXPECT_STREQ(format_clock_time(s.rise).text, c.rise) << c.month << "/" << c.day;
    EXPECT_STREQ(format_clock_time(s.set).text, c.set) << c.month << "/" << c.day;
    // Three passes for each event, two toggles per pass: the indicator ends
    // as it began.
    EXPECT_EQ(hook.toggles, 12) << c.month << "/" << c.day;
  }
}

TEST(MoonRiseSet, DaysWithoutARiseOrASet) {
  HookGuard hook;
  // 1994 January 4: the moon rises after the following midnight. rise keeps
  // its earlier value; the set search still runs and finds the set.
  EventSearch s = search_record(1, 4, MOON);
  s.progress = hook.hook();
  s.rise = -7.0;
  find_rise_set(s);
  EXPECT_EQ(s.flags, NO_RISE);
  EXPECT_LT(s.pass, 6);  // the set search settled
  EXPECT_EQ(s.rise, -7.0);
  EXPECT_NEAR(s.set, 11.345, 0.01);
  EXPECT_EQ(hook.toggles % 2, 0);

  // 1994 January 18: it sets after the following midnight.
  s = search_record(1, 18, MOON);
  s.progress = hook.hook();
  s.set = -9.0;
  find_rise_set(s);
  EXPECT_EQ(s.flags, NO_SET);
  EXPECT_EQ(s.pass, 6);
  EXPECT_EQ(s.set, -9.0);
  EXPECT_NEAR(s.rise, 10.666, 0.01);
  EXPECT_EQ(hook.toggles % 2, 0);
}

TEST(MoonRiseSet, ParallaxOfTheLastEvaluation) {
  EventSearch s = search_record(4, 3, MOON);
  find_rise_set(s);
  ASSERT_EQ(s.flags, 0);
  // The parallax lies in the moon's range and is kept in single precision.
  EXPECT_GT(s.last_parallax, 0.01568f);
  EXPECT_LT(s.last_parallax, 0.01790f);
  double t = day_start(s.day - s.zone / 24) + (12 + s.zone) / 24 +
             s.offset / 24;
  locate_body(s, t);
  float p = s.last_parallax;
  locate_body(s, t + 0.5);
  EXPECT_NE(s.last_parallax, p);
}

TEST(RiseSetSidereal, Status) {
  const double h = HORIZON_DISPLACEMENT;
  struct { double delta, phi; int16_t status; } cases[] = {
      {0.7, 1.05, RISE_SET_NEVER_SETS}, {-0.7, 1.05, RISE_SET_NEVER_RISES}, {0.3, 0.6, RISE_SET_OK},
      {0.3, ASTRO_PI / 2, RISE_SET_DEGENERATE}, {ASTRO_PI / 2, 0.6, RISE_SET_DEGENERATE}, {-0.7, -1.05, RISE_SET_NEVER_SETS},
  };
  for (auto& c : cases) EXPECT_EQ(rise_set_sidereal(1.0, c.delta, c.phi, h).status, c.status) << c.delta << " " << c.phi;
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

TEST(RiseSetSearch, NeverRisesNeverSets) {
  struct { int month, day; int16_t lat; int16_t flags; } cases[] = {
      {6, 20, 7000, NEVER_SETS},   // midnight sun at 70 N
      {12, 20, 7000, NEVER_RISES}, // polar night
      {6, 20, 9000, NEVER_SETS},   // the pole: degenerate geometry
  };
  for (auto& c : cases) {
    HookGuard hook;
    EventSearch s = search_record(c.month, c.day, SUN, 6, c.lat);
    s.progress = hook.hook();
    s.rise = -1;
    s.set = -2;
    find_rise_set(s);
    EXPECT_EQ(s.flags, c.flags) << c.month << "/" << c.day << " " << c.lat;
    EXPECT_EQ(s.rise, -1);
    EXPECT_EQ(s.set, -2);
    EXPECT_EQ(hook.toggles, 0);  // ended at the noon position, before any pass
  }
}

TEST(RiseSetSearch, WithoutAHookNothingHappens) {
  EventSearch s = search_record(4, 2, SUN);
  find_rise_set(s);
  EXPECT_EQ(s.flags, 0);
}
