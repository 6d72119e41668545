#include "astro/time_base.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "astro/calendar.h"

namespace {

// Seconds since 1970 of a 1994 date at a standard-time hour, built as the
// chart builds its start instant: 1994-01-01 00:00 UT plus the local-clock
// zone plus the days and hours.
int64_t standard_time_1994(int month, int day, int hour, int32_t zone_seconds) {
  static const int DAYS_BEFORE[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  return 757382400 + zone_seconds + (DAYS_BEFORE[month - 1] + day - 1) * 86400 + hour * 3600;
}

}  // namespace

TEST(DayNumber, KnownJulianDays) {
  struct {
    int month;
    double day;
    int year;
    double expected;
  } cases[] = {
      {1, 0.5, 1900, 0.0},
      {1, 1.5, 2000, 36525.0},
      {10, 15.0, 1582, -115859.5},
      {1, 1.0, 1994, 34333.5},
      {4, 3.0, 1994, 34425.5},
      // Julian calendar before the reform, and a date before year 1 (1 BC = -1):
      // JD 2299159.5 (1582 October 4) and JD 1721057.5 (1 BC January 1).
      {10, 4.0, 1582, 2299159.5 - 2415020},
      {1, 1.0, -1, 1721057.5 - 2415020},
  };
  for (auto& c : cases)
    EXPECT_DOUBLE_EQ(day_number_from_date(c.month, c.day, c.year), c.expected)
        << c.month << "/" << c.day << "/" << c.year;
}

TEST(DayNumber, RoundTrips) {
  struct {
    int month;
    double day;
    int year;
  } cases[] = {
      {2, 29.0, 1996}, {4, 3.25, 1994},  {1, 1.0, 1994},  {12, 31.75, 1994},
      {3, 1.0, 1900},  {10, 15.0, 1582}, {10, 4.5, 1582}, {7, 4.0, -44},
  };
  for (auto& c : cases) {
    CalendarDate back = date_from_day_number(day_number_from_date(c.month, c.day, c.year));
    EXPECT_EQ(back.month, c.month) << c.month << "/" << c.day << "/" << c.year;
    EXPECT_NEAR(back.day, c.day, 1e-9) << c.month << "/" << c.day << "/" << c.year;
    EXPECT_EQ(back.year, c.year) << c.month << "/" << c.day << "/" << c.year;
  }
  // Every day of 1994 comes back as itself.
  for (double d = 34333.5; d < 34333.5 + 365; d += 1) {
    CalendarDate back = date_from_day_number(d);
    EXPECT_EQ(back.year, 1994);
    EXPECT_DOUBLE_EQ(day_number_from_date(back.month, back.day, back.year), d);
  }
}

TEST(TimeBase, RangeAndDayStart) {
  struct {
    double value, period, expected;
  } cases[] = {
      {24.0, 24, 0.0}, {-1.0, 24, 23.0}, {49.5, 24, 1.5}, {0.0, 24, 0.0}, {-ASTRO_TWO_PI, ASTRO_TWO_PI, 0.0},
  };
  for (auto& c : cases) {
    double v = c.value;
    reduce_to_range(v, c.period);
    EXPECT_DOUBLE_EQ(v, c.expected) << c.value;
  }
  EXPECT_DOUBLE_EQ(day_start(34425.5), 34425.5);
  EXPECT_DOUBLE_EQ(day_start(34425.4), 34424.5);
  EXPECT_DOUBLE_EQ(day_start(34425.9), 34425.5);
  EXPECT_NEAR(hours_into_day(34425.75), 6.0, 1e-9);
}

TEST(TimeBase, SiderealTime) {
  EXPECT_NEAR(greenwich_sidereal(34425.5, 0), 12.7396, 0.00005);
  // The sidereal day is 1.002737908 of a clock day.
  EXPECT_NEAR(greenwich_sidereal(34425.5, 6), 12.7396 + 6 * 1.002737908, 0.00005);
  // Local sidereal time: east longitude in hours added, reduced to [0, 24).
  double lst = local_sidereal(34425.5, -91.55 * ASTRO_PI / 180);
  EXPECT_NEAR(lst, 12.7396 - 91.55 / 15 + 24 * (12.7396 < 91.55 / 15), 0.00005);
  EXPECT_NEAR(local_sidereal(34425.75, 0), greenwich_sidereal(34425.5, 6), 1e-9);
  // Independent check: the IAU 1982 mean sidereal time at 0h UT, linear term.
  double d0 = 2449445.5 - 2451545.0;  // 1994 April 3 from J2000
  double gmst = 6.697374558 + 0.06570982441908 * d0;
  reduce_to_range(gmst, 24);
  EXPECT_NEAR(greenwich_sidereal(34425.5, 0), gmst, 2.0 / 3600);
}

TEST(TimeBase, DdmmToDegrees) {
  struct {
    int16_t v;
    double degrees;
  } cases[] = {
      {3430, 34.5}, {9100, 91.0}, {8941, 89.683333}, {9133, 91.55}, {-3430, -34.5}, {0, 0.0},
  };
  for (auto& c : cases) EXPECT_NEAR(ddmm_to_degrees(c.v), c.degrees, 1e-6) << c.v;
}

TEST(LocalClock, DaylightFlagAt1600StandardTime) {
  const ClockZone est{};  // EST5EDT
  ASSERT_EQ(est.zone_seconds, 5 * 3600);
  struct {
    int month, day;
    bool daylight;
  } cases[] = {
      {1, 15, false}, {4, 2, false}, {4, 3, true}, {6, 21, true}, {10, 29, true}, {10, 30, false}, {12, 20, false},
  };
  for (auto& c : cases) {
    LocalClock lc = local_clock(standard_time_1994(c.month, c.day, 16, 5 * 3600), est);
    EXPECT_EQ(lc.daylight, c.daylight) << c.month << "/" << c.day;
    EXPECT_EQ(lc.hour, c.daylight ? 17 : 16) << c.month << "/" << c.day;
    EXPECT_EQ(lc.month, c.month - 1);
    EXPECT_EQ(lc.mday, c.day);
  }
}

TEST(LocalClock, SwitchesAtTwoStandardTime) {
  const ClockZone cst = parse_clock_zone("CST6CDT");
  const int32_t zone = 6 * 3600;
  ASSERT_EQ(cst.zone_seconds, zone);
  EXPECT_FALSE(local_clock(standard_time_1994(4, 3, 2, zone) - 1, cst).daylight);
  LocalClock on = local_clock(standard_time_1994(4, 3, 2, zone), cst);
  EXPECT_TRUE(on.daylight);
  EXPECT_EQ(on.hour, 3);
  EXPECT_TRUE(local_clock(standard_time_1994(10, 30, 2, zone) - 1, cst).daylight);
  EXPECT_FALSE(local_clock(standard_time_1994(10, 30, 2, zone), cst).daylight);
  // 23:30 standard time on daylight time is 00:30 of the next day.
  LocalClock late = local_clock(standard_time_1994(6, 30, 23, zone) + 1800, cst);
  EXPECT_EQ(late.month, 6);
  EXPECT_EQ(late.mday, 1);
  EXPECT_EQ(late.hour, 0);
  EXPECT_EQ(late.minute, 30);
}

TEST(LocalClock, BrokenDownRecord) {
  const ClockZone est = parse_clock_zone("EST5");
  LocalClock c = local_clock(standard_time_1994(4, 3, 16, 5 * 3600) + 7 * 60 + 9, est);
  EXPECT_EQ(c.year, 1994);
  EXPECT_EQ(c.yday, 92);
  EXPECT_EQ(c.month, 3);
  EXPECT_EQ(c.mday, 3);
  EXPECT_EQ(c.hour, 16);
  EXPECT_EQ(c.minute, 7);
  EXPECT_EQ(c.second, 9);
  EXPECT_EQ(c.weekday, 0);  // a Sunday
  EXPECT_FALSE(c.daylight);
  LocalClock epoch = local_clock(0, est);  // 1969-12-31 19:00 EST, a Wednesday
  EXPECT_EQ(epoch.year, 1969);
  EXPECT_EQ(epoch.yday, 364);
  EXPECT_EQ(epoch.hour, 19);
  EXPECT_EQ(epoch.weekday, 3);
}

TEST(LocalClock, TzForms) {
  struct {
    const char* tz;
    int32_t zone;
    bool daylight;
  } cases[] = {
      {"CST6CDT", 6 * 3600, true},
      {"MST7", 7 * 3600, false},
      {"PST+8PDT", 8 * 3600, true},
      {"XYZ-3", -3 * 3600, false},
      {"HST10", 10 * 3600, false},
      {"EST05EDT", 5 * 3600, true},
      // Not of the form: the default EST5EDT.
      {"", 5 * 3600, true},
      {"CST", 5 * 3600, true},
      {"C6CDT", 5 * 3600, true},
      {"CST6CD", 5 * 3600, true},
      {"CST6CDT,M3", 5 * 3600, true},
      {"CST123", 5 * 3600, true},
      {"America/Chicago", 5 * 3600, true},
      {"CST6 ", 5 * 3600, true},
  };
  for (auto& c : cases) {
    const ClockZone zone = parse_clock_zone(c.tz);
    EXPECT_EQ(zone.zone_seconds, c.zone) << c.tz;
    EXPECT_EQ(zone.daylight, c.daylight) << c.tz;
    LocalClock summer = local_clock(standard_time_1994(7, 1, 16, c.zone), zone);
    EXPECT_EQ(summer.daylight, c.daylight) << c.tz;
    EXPECT_EQ(summer.hour, c.daylight ? 17 : 16) << c.tz;
  }
}

// The switch days of every rule period of the United States, each switch at
// 2:00 standard time (start 0/0: from the year's start; end 0/0: past its end).
TEST(LocalClock, DaylightRuleOfEachPeriod) {
  const ClockZone cst = parse_clock_zone("CST6CDT");
  const int32_t zone = 6 * 3600;
  struct {
    int year, start_month, start_day, end_month, end_day;
  } periods[] = {
      {1918, 3, 31, 10, 27}, {1919, 3, 30, 10, 26},  // federal daylight time
      {1942, 2, 9, 0, 0},    {1945, 0, 0, 9, 30},    // War Time
      {1967, 4, 30, 10, 29}, {1973, 4, 29, 10, 28}, {1974, 1, 6, 10, 27}, {1975, 2, 23, 10, 26},
      {1976, 4, 25, 10, 31}, {1986, 4, 27, 10, 26}, {1987, 4, 5, 10, 25}, {1994, 4, 3, 10, 30},
      {2006, 4, 2, 10, 29},  {2007, 3, 11, 11, 4},  {2027, 3, 14, 11, 7}, {2100, 3, 14, 11, 7},
  };
  auto at = [&](int y, int m, int d, int h) { return date_midnight(m - 1, d, y, zone) + h * 3600; };
  for (auto& p : periods) {
    const std::string where = std::to_string(p.year);
    if (p.start_month) {
      EXPECT_FALSE(local_clock(at(p.year, p.start_month, p.start_day, 2) - 1, cst).daylight) << where;
      const LocalClock on = local_clock(at(p.year, p.start_month, p.start_day, 2), cst);
      EXPECT_TRUE(on.daylight) << where;
      EXPECT_EQ(on.hour, 3) << where;
    }
    if (p.end_month) {
      EXPECT_TRUE(local_clock(at(p.year, p.end_month, p.end_day, 2) - 1, cst).daylight) << where;
      EXPECT_FALSE(local_clock(at(p.year, p.end_month, p.end_day, 2), cst).daylight) << where;
      // A week either side: inside before the end, outside after it.
      EXPECT_TRUE(local_clock(at(p.year, p.end_month, p.end_day - 7, 16), cst).daylight) << where;
    }
    if (p.start_day > 7) {
      EXPECT_FALSE(local_clock(at(p.year, p.start_month, p.start_day - 7, 16), cst).daylight) << where;
    }
  }
  // War Time runs through the New Years of 1943 to 1945 and through the
  // renaming to "Peace Time" on 14 August 1945.
  for (auto [y, m, d, h] : {std::array{1942, 12, 31, 23},
                            {1943, 1, 1, 0},
                            {1944, 2, 29, 12},
                            {1944, 12, 31, 23},
                            {1945, 1, 1, 1},
                            {1945, 8, 15, 12}})
    EXPECT_TRUE(local_clock(at(y, m, d, h), cst).daylight) << y << "-" << m << "-" << d;
  // No daylight time in the years between the periods, nor before 1918.
  for (int y : {1900, 1917, 1920, 1941, 1946, 1966})
    for (int m : {4, 7, 9}) EXPECT_FALSE(local_clock(at(y, m, 15, 16), cst).daylight) << y << "/" << m;
  // The first Sunday of April 2027 is on daylight time by the 2007 rule, the
  // week after the first Sunday of November not.
  EXPECT_TRUE(local_clock(at(2027, 4, 4, 16), cst).daylight);
  EXPECT_FALSE(local_clock(at(2027, 11, 14, 16), cst).daylight);
}

// Every year of the Uniform Time Act's rules: daylight time starts and ends
// on a Sunday at 2:00 standard time, once each; the day of the year counts
// from January 1.
TEST(LocalClock, SwitchesOnSundaysInEveryYear) {
  const ClockZone cst = parse_clock_zone("CST6CDT");
  const int32_t zone = 6 * 3600;
  for (int year = 1967; year <= 2106; ++year) {
    const int64_t first = days_since_1970(0, 1, year);
    int starts = 0, ends = 0;
    bool before = false;
    for (int month = 0; month < 12; ++month) {
      for (int day = 1; day <= days_in_month(month, year); ++day) {
        const int64_t noon = date_midnight(month, day, year, zone) + 12 * 3600;
        const LocalClock c = local_clock(noon, cst);
        ASSERT_EQ(c.yday, days_since_1970(month, day, year) - first) << year << "/" << month << "/" << day;
        if (c.daylight == before) continue;
        before = c.daylight;
        const std::string where = std::to_string(year) + "/" + std::to_string(month + 1) + "/" + std::to_string(day);
        EXPECT_EQ(c.weekday, 0) << where;
        const int64_t two = date_midnight(month, day, year, zone) + 2 * 3600;
        EXPECT_NE(local_clock(two - 1, cst).daylight, local_clock(two, cst).daylight) << where;
        ++(c.daylight ? starts : ends);
      }
    }
    EXPECT_EQ(starts, 1) << year;
    EXPECT_EQ(ends, 1) << year;
  }
}

// Instants past 2038 need 64 bits: 2040-07-01 16:00 CST is on daylight time.
TEST(LocalClock, InstantsBeyond32Bits) {
  const ClockZone cst = parse_clock_zone("CST6CDT");
  const int64_t t = date_midnight(6, 1, 2040, 6 * 3600) + 16 * 3600;
  ASSERT_GT(t, int64_t(INT32_MAX));
  LocalClock c = local_clock(t, cst);
  EXPECT_EQ(c.year, 2040);
  EXPECT_EQ(c.month, 6);
  EXPECT_EQ(c.mday, 1);
  EXPECT_EQ(c.hour, 17);
  EXPECT_TRUE(c.daylight);
  EXPECT_EQ(c.weekday, 0);  // a Sunday
}

TEST(Calendar, MonthsWeekdaysAndMidnights) {
  struct {
    int year;
    bool leap;
    int february;
    int first_weekday_january, first_weekday_march;
    int64_t january_1;  // 00:00 UT, seconds since 1970
  } cases[] = {
      {1994, false, 28, 6, 2, 757382400},   {1990, false, 28, 1, 4, 631152000}, {1996, true, 29, 1, 5, 820454400},
      {1900, false, 28, 1, 4, -2208988800}, {2000, true, 29, 6, 3, 946684800},  {1969, false, 28, 3, 6, -31536000},
      {2100, false, 28, 5, 1, 4102444800},
  };
  for (auto& c : cases) {
    EXPECT_EQ(is_leap_year(c.year), c.leap) << c.year;
    EXPECT_EQ(days_in_month(1, c.year), c.february) << c.year;
    EXPECT_EQ(first_weekday(0, c.year), c.first_weekday_january) << c.year;
    EXPECT_EQ(first_weekday(2, c.year), c.first_weekday_march) << c.year;
    EXPECT_EQ(seconds_since_1970(0, 1, c.year), c.january_1) << c.year;
    EXPECT_EQ(date_midnight(0, 1, c.year, 6 * 3600), c.january_1 + 6 * 3600) << c.year;
    EXPECT_EQ(day_of_year(2, 1, c.year), c.leap ? 60 : 59) << c.year;
    int days = 0;
    for (int m = 0; m < 12; ++m) days += days_in_month(m, c.year);
    EXPECT_EQ(days, c.leap ? 366 : 365) << c.year;
    EXPECT_EQ(seconds_since_1970(0, 1, c.year + 1) - c.january_1, int64_t(days) * 86400) << c.year;
  }
  // A day past the month's end runs on into the next month, as the chart's
  // window start relies on for the day after the 31st.
  EXPECT_EQ(seconds_since_1970(3, 31, 1994), seconds_since_1970(4, 1, 1994));
  const CivilDate d = civil_from_days(days_since_1970(1, 29, 1996));
  EXPECT_EQ(d.year, 1996);
  EXPECT_EQ(d.month, 1);
  EXPECT_EQ(d.day, 29);
}
