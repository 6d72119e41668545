#include "astro/event_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/rise_set.h"
#include "astro/time_base.h"
#include "search_fixture.h"
#include "tz_guard.h"

namespace {

const EventTableInput LITTLE_ROCK{3, 3, 3430, 9133, 6};  // month and day replaced per case

// Runs the table for a selected 1994 date as the chart does: the start is
// 16:00 local standard time on the day before, with the local-clock zone.
void run_table(int month, int day, EventTableInput in = LITTLE_ROCK) {
  in.month = int16_t(month - 1);
  in.day = int16_t(day);
  compute_event_table(standard_time_1994(month, day - 1, 16, local_clock_zone_seconds()), in);
}

// Sun and moon times of one date searched directly in a given zone.
EventRow searched(int month, int day, double zone, int16_t lat = 3430, int16_t lon = 9133) {
  EventRow r{};
  set_search_day(month, day, SUN, zone, lat, lon);
  find_rise_set();
  r.sunrise = (event_search.flags & NO_RISE) ? 0.0 : event_search.rise;
  r.sunset = (event_search.flags & NO_SET) ? 24.0 : event_search.set;
  set_search_day(month, day, MOON, zone, lat, lon);
  find_rise_set();
  r.moonrise = (event_search.flags & NO_RISE) ? 0.0 : event_search.rise;
  r.moonset = (event_search.flags & NO_SET) ? 24.0 : event_search.set;
  return r;
}

void expect_row(const EventRow& got, const EventRow& want, const std::string& what) {
  EXPECT_DOUBLE_EQ(got.sunrise, want.sunrise) << what;
  EXPECT_DOUBLE_EQ(got.sunset, want.sunset) << what;
  EXPECT_DOUBLE_EQ(got.moonrise, want.moonrise) << what;
  EXPECT_DOUBLE_EQ(got.moonset, want.moonset) << what;
}

std::string text(double hours) { return format_clock_time(hours); }

}  // namespace

// Rows on daylight time are searched in a zone one hour less: their clock
// times are those of the standard zone plus one hour.
TEST(EventTable, DaylightSavingFollowsTheRowsDate) {
  TzGuard tz(nullptr);  // EST5EDT
  struct { int month, day; bool daylight[4]; } cases[] = {
      {4, 3, {false, true, true, true}},
      {10, 30, {true, false, false, false}},
      {6, 21, {true, true, true, true}},
      {1, 15, {false, false, false, false}},
  };
  for (auto& c : cases) {
    run_table(c.month, c.day);
    EventRow table[4];
    for (int i = 0; i < 4; ++i) table[i] = event_table[i];
    for (int i = 0; i < 4; ++i) {
      // Row i is the date i - 1 days from the selected one.
      CalendarDate date = date_from_day_number(day_number_from_date(c.month, c.day - 1 + i, 1994));
      EventRow want = searched(date.month, int(date.day), c.daylight[i] ? 5 : 6);
      expect_row(table[i], want, std::to_string(c.month) + "/" + std::to_string(c.day) + " row " + std::to_string(i));
    }
  }
}

TEST(EventTable, TimesAndIlluminationOnApril3) {
  TzGuard tz(nullptr);
  run_table(4, 3);
  EXPECT_EQ(text(event_table[0].sunrise), " 5:52");
  EXPECT_EQ(text(event_table[0].sunset), "18:28");
  EXPECT_EQ(text(event_table[1].sunrise), " 6:51");
  EXPECT_NEAR(illumination[0], 53.6, 0.05);
  double fall = (illumination[0] - illumination[3]) / 3;
  EXPECT_NEAR(fall, 6.6, 0.1);
  for (int i = 1; i < 4; ++i) EXPECT_LT(illumination[i], illumination[i - 1]);

  run_table(6, 21);
  EXPECT_EQ(text(event_table[0].sunrise), " 5:54");
  EXPECT_EQ(text(event_table[0].sunset), "20:22");
}

TEST(EventTable, NoDaylightWithoutADaylightZone) {
  for (const char* setting : {"CST6", "EST5"}) {
    TzGuard tz(setting);
    for (int month : {4, 6, 10}) {
      run_table(month, 3);
      for (int i = 0; i < 4; ++i)
        expect_row(event_table[i], searched(month, 2 + i, 6), std::string(setting) + " " + std::to_string(month) + " row " + std::to_string(i));
    }
  }
}

TEST(EventTable, DaysWithoutAMoonriseOrAMoonset) {
  TzGuard tz("CST6");
  // January 4 has no moonrise, January 18 no moonset (row 1 of each table).
  run_table(1, 4);
  EXPECT_EQ(event_table[1].moonrise, 0.0);
  EXPECT_NEAR(event_table[1].moonset, 11.345, 0.01);
  EXPECT_GT(event_table[0].moonrise, 0.0);  // the neighbouring days have both
  EXPECT_GT(event_table[2].moonrise, 0.0);
  run_table(1, 18);
  EXPECT_EQ(event_table[1].moonset, 24.0);
  EXPECT_NEAR(event_table[1].moonrise, 10.666, 0.01);
  EXPECT_LT(event_table[0].moonset, 24.0);
}

TEST(EventTable, IlluminationAndNearnessRanges) {
  TzGuard tz(nullptr);
  float ill_min = 100, ill_max = 0, near_min = 10, near_max = -10;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 28; day += 3) {
      run_table(month, day);
      for (int i = 0; i < 4; ++i) {
        ASSERT_GE(illumination[i], 0.0f);
        ASSERT_LE(illumination[i], 100.0f);
        ill_min = std::min(ill_min, illumination[i]);
        ill_max = std::max(ill_max, illumination[i]);
        near_min = std::min(near_min, nearness[i]);
        near_max = std::max(near_max, nearness[i]);
      }
    }
  }
  EXPECT_LT(ill_min, 5);
  EXPECT_GT(ill_max, 95);
  EXPECT_GE(near_min, 0.03f);
  EXPECT_LE(near_max, 1.0f);
  EXPECT_LT(near_min, 0.15f);
  EXPECT_GT(near_max, 0.9f);
}

TEST(EventTable, IlluminationFromElongation) {
  struct { double lambda, beta, sun, expected; } cases[] = {
      {1.0, 0.0, 1.0, 0.0},           {1.0 + ASTRO_PI, 0.0, 1.0, ASTRO_PI},     {0.2, 0.0, ASTRO_TWO_PI - 0.3, 0.5},
      {ASTRO_PI / 2, 0.0, 0.0, ASTRO_PI / 2},     {0.0, 0.09, 0.0, 0.09},        {ASTRO_PI, 0.09, 0.0, ASTRO_PI - 0.09},
  };
  for (auto& c : cases) EXPECT_NEAR(moon_elongation(c.lambda, c.beta, c.sun), c.expected, 1e-12) << c.lambda;
  // The annular solar eclipse of 1994 May 10 (about 17:10 UT) and the
  // partial lunar eclipse of May 25 (about 3:30 UT): new and full moon with
  // the moon near the ecliptic.
  EXPECT_LT(illumination_percent(day_number_from_date(5, 10 + 17.2 / 24, 1994)), 1.0f);
  EXPECT_GT(illumination_percent(day_number_from_date(5, 25 + 3.5 / 24, 1994)), 99.0f);
}

// At a latitude where the sun never sets, the row holds 0.0 and 24.0 rather
// than whatever an earlier search left in the record.
TEST(EventTable, CircumpolarSunGivesWholeDay) {
  TzGuard tz("CST6");
  run_table(6, 21, EventTableInput{0, 0, 7000, 9133, 6});
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(event_table[i].sunrise, 0.0) << i;
    EXPECT_EQ(event_table[i].sunset, 24.0) << i;
  }
}

TEST(EventTable, ProgressHookTogglesInPairs) {
  static int toggles;
  toggles = 0;
  set_toggle_working_hook([] { ++toggles; });
  run_table(4, 3);
  set_toggle_working_hook(nullptr);
  EXPECT_EQ(toggles % 2, 0);
  EXPECT_GE(toggles, 4 * 2 * 8);  // eight searches, at least two passes per event
}
