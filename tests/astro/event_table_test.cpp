#include "astro/event_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "astro/rise_set.h"
#include "astro/time_base.h"
#include "search_fixture.h"
#include "support/tz_guard.h"

namespace {

const EventTableInput LITTLE_ROCK{3, 3, 3430, 9133, 6, 1994};  // month and day replaced per case

const ClockZone EST5EDT{};

// The table for a selected 1994 date (month 1-12) on a local clock.
EventTable run_table(int month, int day, const ClockZone& clock = EST5EDT, EventTableInput in = LITTLE_ROCK) {
  in.month = int16_t(month - 1);
  in.day = int16_t(day);
  in.clock = clock;
  return compute_event_table(in);
}

void expect_row(const EventRow& got, const EventRow& want, const std::string& what) {
  EXPECT_DOUBLE_EQ(got.sunrise, want.sunrise) << what;
  EXPECT_DOUBLE_EQ(got.sunset, want.sunset) << what;
  EXPECT_DOUBLE_EQ(got.moonrise, want.moonrise) << what;
  EXPECT_DOUBLE_EQ(got.moonset, want.moonset) << what;
}

// Clock hours as the chart prints them, "%2d:%02d" to the nearest minute.
std::string text(double hours) {
  const long m = std::lround(hours * 60);
  char s[16];
  std::snprintf(s, sizeof s, "%2ld:%02ld", m / 60 % 24, m % 60);
  return s;
}

}  // namespace

// Rows on daylight time are searched in a zone one hour less: their clock
// times are those of the standard zone plus one hour. On a switch day the
// events before 2:00 standard time are on the other clock: April 3's
// moonrise comes at 1:19 CST (2:19 on the row's daylight clock), October
// 30's at 1:56 CST, which the clock shows as 2:56 CDT.
TEST(EventTable, DaylightSavingFollowsTheRowsDate) {
  struct {
    int month, day;
    bool daylight[4];
    double moonrise_shift[4];
  } cases[] = {
      {4, 3, {false, true, true, true}, {0, -1, 0, 0}},
      {10, 30, {true, false, false, false}, {0, 1, 0, 0}},
      {6, 21, {true, true, true, true}, {}},
      {1, 15, {false, false, false, false}, {}},
  };
  for (auto& c : cases) {
    const EventTable t = run_table(c.month, c.day);
    const EventRow* table = t.rows;
    for (int i = 0; i < 4; ++i) {
      // Row i is the date i - 1 days from the selected one.
      CalendarDate date = date_from_day_number(day_number_from_date(c.month, c.day - 1 + i, 1994));
      EventRow want = searched(date.month, int(date.day), c.daylight[i] ? 5 : 6);
      want.moonrise += c.moonrise_shift[i];
      expect_row(table[i], want, std::to_string(c.month) + "/" + std::to_string(c.day) + " row " + std::to_string(i));
      EXPECT_EQ(t.daylight[i], c.daylight[i] ? 1 : 0) << c.month << "/" << c.day << " row " << i;
    }
  }
}

// On a switch day each event's clock time is that of the clock in force at
// its instant (the switch at 2:00 standard time), while the row keeps the
// daylight flag of its 16:00. Little Rock (3445 9217, zone 6), the events of
// the first hours of switch days across the rules: War Time's start (a
// Monday) and end, 1994, the 2007 rule, 2027 and 2030. Each expected text is the
// event's UT instant from PyEphem (sun centre and moon upper limb 50' below
// the horizon, no refraction) read on that clock; the searches agree with it
// within a minute; on the row's own clock these texts were an hour off.
TEST(EventTable, EarlyEventsOfASwitchDayAreOnTheClockOfTheirInstant) {
  enum Kind { MOONRISE, MOONSET };
  struct {
    int year, month, day;  // the switch day, row 1 of its table
    Kind kind;
    const char* shown;  // nullptr: none that day
    const char* ut;     // the ephemeris's instant, for the reader
    bool daylight;      // the row's flag
  } cases[] = {
      {1942, 2, 9, MOONRISE, " 1:28", "07:28:07", true},     // 1:28 CST, before War Time
      {1945, 9, 30, MOONRISE, " 1:33", "06:32:43", false},   // 0:33 CST, still War Time
      {1994, 4, 3, MOONRISE, " 1:22", "07:22:19", true},     // 1:22 CST
      {1994, 10, 30, MOONRISE, " 2:59", "07:59:13", false},  // 1:59 CST, daylight until 2:00
      {2007, 3, 11, MOONRISE, " 0:49", "06:48:38", true},    // second Sunday of March
      {2007, 11, 4, MOONRISE, " 2:39", "07:39:07", false},   // first Sunday of November
      {2027, 3, 14, MOONSET, " 0:11", "06:10:45", true},
      {2027, 11, 7, MOONSET, " 1:17", "06:17:18", false},
      // 23:36 CST of the day before, the next one 06:29:45 UT on the 11th:
      // the 10th has none, though its daylight search finds the 9th's at 0:36.
      {2030, 3, 10, MOONSET, nullptr, "05:36:28", true},
  };
  const EventTableInput little_rock{0, 1, 3445, 9217, 6, 1994};
  for (auto& c : cases) {
    EventTableInput in = little_rock;
    in.year = c.year;
    in.month = int16_t(c.month - 1);
    in.day = int16_t(c.day);
    in.clock = parse_clock_zone("CST6CDT");
    const EventTable t = compute_event_table(in);
    const EventRow& row = t.rows[1];
    const std::string what = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) +
                             " (ephemeris " + c.ut + " UT)";
    const double hours = c.kind == MOONRISE ? row.moonrise : row.moonset;
    if (c.shown)
      EXPECT_EQ(text(hours), c.shown) << what;
    else
      EXPECT_EQ(hours, c.kind == MOONRISE ? 0.0 : 24.0) << what;
    EXPECT_EQ(t.daylight[1], c.daylight ? 1 : 0) << what;
    // The row's other events stay on its own clock, the zone it was searched in.
    const EventRow plain = searched(c.month, c.day, c.daylight ? 5 : 6, 3445, 9217, c.year);
    EXPECT_EQ(row.sunrise, plain.sunrise) << what;
    EXPECT_EQ(row.sunset, plain.sunset) << what;
    EXPECT_EQ(c.kind == MOONRISE ? row.moonset : row.moonrise, c.kind == MOONRISE ? plain.moonset : plain.moonrise)
        << what;
  }
}

// Sunrise 5:52 and sunset 18:28 at 3430 9133 on April 2, the first day of
// the April 3 table, 6:51 the next morning on daylight time.
TEST(EventTable, TimesAndIlluminationAt3430N9133W) {
  const EventTable april = run_table(4, 3);
  EXPECT_EQ(text(april.rows[0].sunrise), " 5:52");
  EXPECT_EQ(text(april.rows[0].sunset), "18:28");
  EXPECT_EQ(text(april.rows[1].sunrise), " 6:51");
  EXPECT_NEAR(april.illumination[0], 53.6, 0.05);
  double fall = (april.illumination[0] - april.illumination[3]) / 3;
  EXPECT_NEAR(fall, 6.6, 0.1);
  for (int i = 1; i < 4; ++i) EXPECT_LT(april.illumination[i], april.illumination[i - 1]);

  const EventTable june = run_table(6, 21);
  EXPECT_EQ(text(june.rows[0].sunrise), " 5:54");
  EXPECT_EQ(text(june.rows[0].sunset), "20:22");
}

// The year is part of the input: the same date in another year gives another
// table.
TEST(EventTable, YearIsPartOfTheInput) {
  EventTableInput in = LITTLE_ROCK;
  in.year = 1995;
  const EventTable later = run_table(4, 3, EST5EDT, in);
  const EventTable now = run_table(4, 3);
  EXPECT_NE(later.illumination[0], now.illumination[0]);
  EXPECT_NE(later.rows[1].moonrise, now.rows[1].moonrise);
  // The sun repeats within minutes a year later, but April 2 1995 is the
  // first Sunday of April: that row is on daylight time already.
  EXPECT_NEAR(later.rows[0].sunrise - 1.0, now.rows[0].sunrise, 3.0 / 60);
  EXPECT_EQ(event_window_start(in) - event_window_start(LITTLE_ROCK), int64_t(365) * 86400);
}

TEST(EventTable, NoDaylightWithoutADaylightZone) {
  for (const char* setting : {"CST6", "EST5"}) {
    for (int month : {4, 6, 10}) {
      const EventTable t = run_table(month, 3, parse_clock_zone(setting));
      for (int i = 0; i < 4; ++i)
        expect_row(t.rows[i], searched(month, 2 + i, 6),
                   std::string(setting) + " " + std::to_string(month) + " row " + std::to_string(i));
    }
  }
}

TEST(EventTable, DaysWithoutAMoonriseOrAMoonset) {
  const ClockZone cst = parse_clock_zone("CST6");
  // January 4 has no moonrise, January 18 no moonset (row 1 of each table).
  const EventTable jan4 = run_table(1, 4, cst);
  EXPECT_EQ(jan4.rows[1].moonrise, 0.0);
  EXPECT_NEAR(jan4.rows[1].moonset, 11.345, 0.01);
  EXPECT_GT(jan4.rows[0].moonrise, 0.0);  // the neighbouring days have both
  EXPECT_GT(jan4.rows[2].moonrise, 0.0);
  const EventTable jan18 = run_table(1, 18, cst);
  EXPECT_EQ(jan18.rows[1].moonset, 24.0);
  EXPECT_NEAR(jan18.rows[1].moonrise, 10.666, 0.01);
  EXPECT_LT(jan18.rows[0].moonset, 24.0);
}

TEST(EventTable, IlluminationAndNearnessRanges) {
  float ill_min = 100, ill_max = 0, near_min = 10, near_max = -10;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 28; day += 3) {
      const EventTable t = run_table(month, day);
      const float* illumination = t.illumination;
      const float* nearness = t.nearness;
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
  struct {
    double lambda, beta, sun, expected;
  } cases[] = {
      {1.0, 0.0, 1.0, 0.0},
      {1.0 + ASTRO_PI, 0.0, 1.0, ASTRO_PI},
      {0.2, 0.0, ASTRO_TWO_PI - 0.3, 0.5},
      {ASTRO_PI / 2, 0.0, 0.0, ASTRO_PI / 2},
      {0.0, 0.09, 0.0, 0.09},
      {ASTRO_PI, 0.09, 0.0, ASTRO_PI - 0.09},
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
  const EventTable t = run_table(6, 21, parse_clock_zone("CST6"), EventTableInput{0, 0, 7000, 9133, 6, 1994});
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t.rows[i].sunrise, 0.0) << i;
    EXPECT_EQ(t.rows[i].sunset, 24.0) << i;
  }
}

TEST(EventTable, ProgressHookTogglesInPairsAndStops) {
  struct Counter {
    int toggles = 0, stop_at = 0;
  };
  const ProgressHook::Fn count = [](void* c) {
    Counter& n = *static_cast<Counter*>(c);
    ++n.toggles;
    return n.stop_at > 0 && n.toggles >= n.stop_at ? Progress::STOP : Progress::GO_ON;
  };
  EventTableInput in = LITTLE_ROCK;
  Counter all;
  const std::optional<EventTable> done = compute_event_table(in, {count, &all});
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(all.toggles % 2, 0);
  EXPECT_GE(all.toggles, 4 * 2 * 8);  // eight searches, at least two passes per event
  const EventTable plain = compute_event_table(in);
  EXPECT_EQ(std::memcmp(&*done, &plain, sizeof plain), 0);  // the hook changes nothing
  // A stop in the first, a middle or the last search: no table, and no call
  // of the hook after the stop.
  for (int stop_at : {1, all.toggles / 2, all.toggles}) {
    Counter n;
    n.stop_at = stop_at;
    EXPECT_FALSE(compute_event_table(in, {count, &n}).has_value()) << stop_at;
    EXPECT_EQ(n.toggles, stop_at);
  }
}
