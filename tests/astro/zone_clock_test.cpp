// A zone's own clock given as periods: the local clock it shows, the
// instants of civil times across its switches, and the event table searched
// on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "astro/calendar.h"
#include "astro/event_table.h"
#include "astro/time_base.h"
#include "search_fixture.h"

namespace {

ClockPeriod period(int64_t from, int32_t offset, bool dst, const char* abbreviation) {
  ClockPeriod p;
  p.from = from;
  p.offset_seconds = offset;
  p.is_dst = dst;
  std::snprintf(p.abbreviation, sizeof p.abbreviation, "%s", abbreviation);
  return p;
}

ClockZone clock_of(std::initializer_list<ClockPeriod> periods) {
  ClockZone z;
  for (const ClockPeriod& p : periods) z.periods[z.period_count++] = p;
  return z;
}

constexpr int64_t HOUR = 3600;

// Civil seconds of a date and time (month 1-12).
int64_t civil(int year, int month, int day, int hour, int minute) {
  return seconds_since_1970(month - 1, day, year) + hour * HOUR + minute * 60;
}

// The EU rule switches at 01:00 UTC on the last Sundays of March and
// October: 2027-03-28 and 2027-10-31. Paris is on +1:00 (CET) and +2:00
// (CEST) around them.
const int64_t SPRING = civil(2027, 3, 28, 1, 0), AUTUMN = civil(2027, 10, 31, 1, 0);
const ClockZone PARIS_SPRING =
    clock_of({period(SPRING - 5 * 86400, HOUR, false, "CET"), period(SPRING, 2 * HOUR, true, "CEST")});
const ClockZone PARIS_AUTUMN =
    clock_of({period(AUTUMN - 5 * 86400, 2 * HOUR, true, "CEST"), period(AUTUMN, HOUR, false, "CET")});

TEST(ClockPeriods, CivilTimesAcrossBothSwitches) {
  struct Case {
    const ClockZone* zone;
    int hour, minute;  // on the switch day
    int64_t expected;  // the instant
  } cases[] = {
      {&PARIS_SPRING, 0, 0, SPRING - 2 * HOUR},  // midnight, still CET
      {&PARIS_SPRING, 1, 59, SPRING - 60},
      {&PARIS_SPRING, 2, 30, SPRING},  // skipped: the instant of the jump
      {&PARIS_SPRING, 3, 0, SPRING},
      {&PARIS_SPRING, 12, 0, SPRING + 9 * HOUR},
      {&PARIS_AUTUMN, 1, 30, AUTUMN - 90 * 60},
      {&PARIS_AUTUMN, 2, 30, AUTUMN - 30 * 60},  // shown twice: the first
      {&PARIS_AUTUMN, 3, 0, AUTUMN + HOUR},
  };
  for (const Case& c : cases) {
    const int month = c.zone == &PARIS_SPRING ? 3 : 10, day = c.zone == &PARIS_SPRING ? 28 : 31;
    EXPECT_EQ(clock_civil_instant(*c.zone, civil(2027, month, day, c.hour, c.minute)), c.expected)
        << month << "-" << day << " " << c.hour << ":" << c.minute;
  }
}

TEST(ClockPeriods, LocalClockReadsThePeriodInForce) {
  const LocalClock before = local_clock(SPRING - 1, PARIS_SPRING), after = local_clock(SPRING, PARIS_SPRING);
  EXPECT_EQ(before.hour * 10000 + before.minute * 100 + before.second, 15959);
  EXPECT_FALSE(before.daylight);
  EXPECT_EQ(after.hour * 100 + after.minute, 300);
  EXPECT_TRUE(after.daylight);
  EXPECT_STREQ(clock_period(PARIS_SPRING, SPRING)->abbreviation, "CEST");
  EXPECT_STREQ(clock_period(PARIS_SPRING, SPRING - 1)->abbreviation, "CET");
  // Before its first period a clock keeps the first one.
  EXPECT_EQ(clock_period(PARIS_SPRING, 0), &PARIS_SPRING.periods[0]);
  // A setting without periods has none and keeps the US rule.
  EXPECT_EQ(clock_period(ClockZone{}, SPRING), nullptr);
}

const EventTableInput LITTLE_ROCK{3, 3, 3430, 9133, 6, 1994};

// A clock of one period at -6:00 is Central standard time: its table is the
// one searched on the zone hours (CST6, no daylight time), to the float.
TEST(ZoneEventTable, OneCentralPeriodGivesTheZoneHoursTable) {
  const ClockZone cst = parse_clock_zone("CST6");
  const ClockZone periods = clock_of({period(-3'000'000'000LL, -6 * int32_t(HOUR), false, "CST")});
  for (int month : {1, 4, 7, 10, 12})
    for (int day : {3, 18}) {
      EventTableInput a = LITTLE_ROCK, b = LITTLE_ROCK;
      a.month = b.month = int16_t(month - 1);
      a.day = b.day = int16_t(day);
      a.clock = cst;
      b.clock = periods;
      EXPECT_EQ(event_window_start(a), event_window_start(b)) << month << "-" << day;
      const EventTable ta = compute_event_table(a), tb = compute_event_table(b);
      for (int i = 0; i < 4; ++i) {
        const double* ra = &ta.rows[i].sunrise;
        const double* rb = &tb.rows[i].sunrise;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(ra[k], rb[k], 1e-9) << month << "-" << day << " row " << i;
        EXPECT_NEAR(ta.illumination[i], tb.illumination[i], 1e-4);
        EXPECT_EQ(ta.nearness[i], tb.nearness[i]);
        EXPECT_EQ(tb.daylight[i], 0);
      }
    }
}

// Each row is its own local date whatever the offset: +5:45 is searched
// on 5.75 hours (not 5 or 6), and a zone 11 hours east on the date of its
// own clock (the day the zone hours search would name a day late).
TEST(ZoneEventTable, FractionalAndFarEastOffsets) {
  struct Case {
    int16_t lat, lon;  // DDMM, west
    int32_t offset;    // east
    int month, day;
  } cases[] = {
      {2742, -8519, 20700, 1, 15},    // Kathmandu, +5:45
      {-3352, -15112, 39600, 1, 15},  // Sydney, +11:00
      {-4117, -17447, 45900, 6, 21},  // +12:45 (Chatham's offset, at Wellington)
  };
  for (const Case& c : cases) {
    EventTableInput in{int16_t(c.month - 1), int16_t(c.day), c.lat, c.lon, 0, 2027};
    in.clock = clock_of({period(-3'000'000'000LL, c.offset, false, "X")});
    const EventTable t = compute_event_table(in);
    const double hours_west = -c.offset / 3600.0;
    // The fixture names its date by 14:24 UT of the day before: a day ahead
    // for zones more than 9.6 hours east, so the date before is asked for.
    const int named = c.offset > 9.6 * 3600 ? c.day - 1 : c.day;
    const EventRow want = searched(c.month, named, hours_west, c.lat, c.lon, 2027);
    EXPECT_NEAR(t.rows[1].sunrise, want.sunrise, 1e-9) << c.offset;
    EXPECT_NEAR(t.rows[1].sunset, want.sunset, 1e-9) << c.offset;
    EXPECT_NEAR(t.rows[1].moonrise, want.moonrise, 1e-9) << c.offset;
    EXPECT_NEAR(t.rows[1].moonset, want.moonset, 1e-9) << c.offset;
    EXPECT_EQ(event_window_start(in), civil(2027, c.month, c.day - 1, 16, 0) - c.offset);
  }
}

}  // namespace
