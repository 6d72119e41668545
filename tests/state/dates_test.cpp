#include "state/dates.h"

#include <gtest/gtest.h>

#include "support/tz_guard.h"

TEST(Dates, FormatClockTime) {
  struct {
    double hours;
    const char* text;
  } cases[] = {
      {0.0, " 0:00"},
      {6.5, " 6:30"},
      {12.99, "12:59"},
      {12.9917, "13:00"},
      {23.995, " 0:00"},
      {24.0, "24:00"},
      {5.86923, " 5:52"},
      {18.46555, "18:28"},
      {9.9917, "10:00"},
      {9.99, " 9:59"},
      {10.0 + 29.4 / 60, "10:29"},
      {10.0 + 29.6 / 60, "10:30"},
  };
  for (auto& c : cases) EXPECT_STREQ(format_clock_time(c.hours).text, c.text) << c.hours;
}

TEST(Dates, ClockZoneFromEnvironment) {
  // The environment's setting, and EST5EDT without one.
  {
    TzGuard tz("MST7");
    EXPECT_EQ(clock_zone_from_environment().zone_seconds, 7 * 3600);
    EXPECT_FALSE(clock_zone_from_environment().daylight);
  }
  TzGuard tz(nullptr);
  EXPECT_EQ(clock_zone_from_environment().zone_seconds, 5 * 3600);
  EXPECT_TRUE(clock_zone_from_environment().daylight);
}
