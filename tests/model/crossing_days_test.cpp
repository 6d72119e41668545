// Rows from every crossing of their local days (places beyond 60 degrees):
// the curve's rule on constructed days, and the model of such a place on
// the zone-hours clock against an independent ephemeris.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "astro/day_events.h"
#include "model/activity.h"
#include "model/day_model.h"

namespace {

// CST6, no daylight: step 1 reads 1994-01-09 16:00; midnights at steps 81,
// 321 and 561.
constexpr int64_t ROW0_MIDNIGHT = 757382400 + 6 * 3600 + 8 * 86400;
const ActivityWindow WINDOW{ROW0_MIDNIGHT + 16 * 3600, parse_clock_zone("CST6")};

// An instant a little before a step's, so that the step is the first at or
// after it.
double at_step(int step) { return double(WINDOW.step_instant(step)) - 100; }

struct Event {
  int step;
  HorizonCrossing kind;
};

// A body over the four days: up or down at the first midnight, then the
// events; each day's state follows from them.
void put_body(std::array<RowDay, 4>& days, BodyDay RowDay::*body, bool up, const std::vector<Event>& events) {
  for (RowDay& d : days) {
    BodyDay& b = d.*body;
    b = BodyDay{};
    b.up_at_start = up;
    for (const Event& e : events) {
      const double t = at_step(e.step);
      if (t < double(d.start) || t >= double(d.end)) continue;
      b.events[b.count++] = {t, 0.0, e.kind};
      up = e.kind == HorizonCrossing::RISE;
    }
    b.state = b.count > 0     ? HorizonState::CROSSINGS
              : b.up_at_start ? HorizonState::UP_ALL_DAY
                              : HorizonState::DOWN_ALL_DAY;
  }
}

struct Days {
  EventTable table{};
  std::array<RowDay, 4> days{};
  Days() {
    for (int i = 0; i < 4; ++i) {
      days[size_t(i)].start = ROW0_MIDNIGHT + int64_t(i) * 86400;
      days[size_t(i)].end = days[size_t(i)].start + 86400;
      table.illumination[i] = 30.0f;  // a phase term of 0.4
      table.nearness[i] = 0.5f;
    }
  }
  ActivitySweep sweep() const {
    ActivitySweep s;
    sweep_activity(table, days, WINDOW, s);
    return s;
  }
};

// A day with the sun up throughout is daylight at every step and counts
// the longest day length counted (not 24 hours); down throughout, night
// and 0 hours; a body up or down all through
// the window adds no bump at all: every step holds the day's baseline.
TEST(CrossingDays, AllDayStatesAreDaylightOrNightWithoutBumps) {
  struct Case {
    bool sun_up, moon_up;
    double day_length;
  } cases[] = {{true, false, LONGEST_DAY_COUNTED_HOURS},
               {false, false, 0.0},
               {true, true, LONGEST_DAY_COUNTED_HOURS},
               {false, true, 0.0}};
  for (const Case& c : cases) {
    Days d;
    put_body(d.days, &RowDay::sun, c.sun_up, {});
    put_body(d.days, &RowDay::moon, c.moon_up, {});
    const ActivitySweep s = d.sweep();
    EXPECT_TRUE(s.sun_windows.empty());
    for (int i = 1; i <= LAST_SWEPT_STEP; ++i) {
      ASSERT_EQ(s.sun_up[i], c.sun_up) << i;
      ASSERT_EQ(s.moon_up[i], c.moon_up && i != LAST_SWEPT_STEP) << i;
      ASSERT_FLOAT_EQ(s.raw[i], day_factor(d.table, s.day[i], c.day_length)) << c.sun_up << c.moon_up << " step " << i;
      ASSERT_LT(s.raw[i], day_factor(d.table, s.day[i], 24.0)) << "a day without night counts all 24 hours";
    }
  }
}

// A second rising in a day opens a window of its own and adds the bump of a
// rising, as the first does; sun windows follow the crossings too, also
// where a setting comes before the day's rising.
TEST(CrossingDays, EveryRisingAndSettingAddsItsBump) {
  Days d;
  put_body(d.days, &RowDay::sun, false, {});
  // Day 1 holds steps 81-320: the moon rises at 100, sets at 200, rises
  // again at 300 and sets at 450 on day 2.
  put_body(d.days, &RowDay::moon, false,
           {{100, HorizonCrossing::RISE},
            {200, HorizonCrossing::SET},
            {300, HorizonCrossing::RISE},
            {450, HorizonCrossing::SET}});
  const ActivitySweep s = d.sweep();
  ASSERT_EQ(s.moon_windows.size(), 2u);
  EXPECT_EQ(s.moon_windows[0], (MoonWindow{100, 200, 1, 1}));
  EXPECT_EQ(s.moon_windows[1], (MoonWindow{300, 450, 1, 2}));
  const float rising = float((0.5 / 2.0 + 0.25) * 6.0), setting = float((0.5 / 2.0 + 0.5) * 5.0);
  for (int rise : {100, 300})
    for (int k = rise - 8; k <= rise + 7; ++k)
      EXPECT_FLOAT_EQ(s.raw[k] - day_factor(d.table, s.day[k], 0.0), rising) << "step " << k;
  for (int set : {200, 450})
    for (int k = set - 8; k <= set + 7; ++k)
      EXPECT_FLOAT_EQ(s.raw[k] - day_factor(d.table, s.day[k], 0.0), setting) << "step " << k;

  // The sun sets at 100 and rises at 150 on day 1, then sets at 400.
  Days sun;
  put_body(sun.days, &RowDay::moon, false, {});
  put_body(sun.days, &RowDay::sun, true,
           {{100, HorizonCrossing::SET}, {150, HorizonCrossing::RISE}, {400, HorizonCrossing::SET}});
  const ActivitySweep t = sun.sweep();
  ASSERT_EQ(t.sun_windows.size(), 2u);
  EXPECT_EQ(t.sun_windows[0], (SunWindow{1, 100, 1}));
  EXPECT_EQ(t.sun_windows[1], (SunWindow{150, 400, 2}));
  // No sunrise bump where the window opened with the sun already up; the
  // rising at 150 has its 5.0 over 145-155, each setting its 2.0.
  const double up0 = sun.days[0].sun.hours_up(double(sun.days[0].start), double(sun.days[0].end));
  EXPECT_DOUBLE_EQ(up0, 24.0);
  for (int k = 1; k <= 5; ++k) EXPECT_FLOAT_EQ(t.raw[k], day_factor(sun.table, 0, LONGEST_DAY_COUNTED_HOURS)) << k;
  const RowDay& d1 = sun.days[1];
  const float base1 =
      day_factor(sun.table, 1, std::min(d1.sun.hours_up(double(d1.start), double(d1.end)), LONGEST_DAY_COUNTED_HOURS));
  for (int k = 145; k <= 155; ++k) EXPECT_FLOAT_EQ(t.raw[k] - base1, 5.0f) << k;
  for (int k = 95; k <= 105; ++k) EXPECT_FLOAT_EQ(t.raw[k] - base1, 2.0f) << k;
}

TEST(CrossingDays, OnlyLatitudesBeyondSixtyDegreesUseThem) {
  struct Case {
    int16_t ddmm;
    bool beyond;
  } cases[] = {{6000, false}, {-6000, false}, {3430, false}, {6001, true}, {-6001, true}, {9000, true}, {-9000, true}};
  for (const Case& c : cases) EXPECT_EQ(uses_day_events(c.ddmm), c.beyond) << c.ddmm;
}

// Tromsø (69 39' N, 18 57' E) on the zone-hours clock: zone 1 hour east,
// with TZ's US daylight time (June 2026 on it: UTC+2, as Oslo's summer
// clock). The model's scale runs on TZ's zone, the events' hours on the
// place's. PyEphem (python3-ephem 4.1, Debian's /usr/bin/python3), computed
// once for 69.65 N 18.95 E, elevation 0, pressure 0, horizon -0:50, the
// moon's upper limb, from 2026-06-11 00:00 to 2026-06-12 00:00 UTC+2: rise
// 00:20:21, set 18:53:38, rise 23:32:45; the sun AlwaysUpError; on
// 2026-12-21 (UTC+1) the sun NeverUpError.
TEST(CrossingDays, ModelOnTheZoneHoursClockAgreesWithAnIndependentEphemeris) {
  PredictionInput in{5, 11, 6939, -1857, -1, 2026, parse_clock_zone("CST6CDT")};
  const DayModel m = compute_day_model(in);
  ASSERT_TRUE(m.crossing_rows);
  const BodyDay& moon = m.days[1].moon;
  ASSERT_EQ(moon.count, 3);
  const double expected[3] = {0 + 20 / 60.0 + 21 / 3600.0, 18 + 53 / 60.0 + 38 / 3600.0, 23 + 32 / 60.0 + 45 / 3600.0};
  const HorizonCrossing kinds[3] = {HorizonCrossing::RISE, HorizonCrossing::SET, HorizonCrossing::RISE};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(moon.events[k].kind, kinds[k]) << k;
    EXPECT_NEAR(moon.events[k].hours, expected[k], 30 / 3600.0) << k;
  }
  EXPECT_EQ(m.days[1].sun.state, HorizonState::UP_ALL_DAY);
  // The table's fields: the first of each kind, and the sun's 0.0 and 24.0.
  EXPECT_EQ(m.table.rows[1].moonrise, moon.events[0].hours);
  EXPECT_EQ(m.table.rows[1].moonset, moon.events[1].hours);
  EXPECT_EQ(m.table.rows[1].sunrise, 0.0);
  EXPECT_EQ(m.table.rows[1].sunset, 24.0);
  // Every step of the day reads the sun up.
  for (int i = 1; i <= LAST_SWEPT_STEP; ++i)
    if (m.sweep.day[i] == 1) {
      ASSERT_TRUE(m.sweep.sun_up[i]) << i;
    }

  in.month = 11;
  in.day = 21;
  const DayModel dec = compute_day_model(in);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(dec.days[size_t(r)].sun.state, HorizonState::DOWN_ALL_DAY) << r;
  for (int i = 1; i <= LAST_SWEPT_STEP; ++i) ASSERT_FALSE(dec.sweep.sun_up[i]) << i;
}

// Inside 60 degrees the model's rows stay the table's own, and its days
// hold the same hours.
TEST(CrossingDays, InsideSixtyDegreesTheRowsAreTheTablesOwn) {
  const PredictionInput in{3, 3, 3430, 9133, 6, 1994, parse_clock_zone("CST6CDT")};
  const DayModel m = compute_day_model(in);
  const EventTable t = compute_event_table(in);
  EXPECT_FALSE(m.crossing_rows);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m.table.rows[i].sunrise, t.rows[i].sunrise);
    EXPECT_EQ(m.table.rows[i].moonset, t.rows[i].moonset);
    EXPECT_EQ(m.table.nearness[i], t.nearness[i]);
    const DayEvent* rise = m.days[size_t(i)].sun.first(HorizonCrossing::RISE);
    ASSERT_NE(rise, nullptr);
    EXPECT_EQ(rise->hours, t.rows[i].sunrise);
    // The instant is where the window's clock shows those hours.
    const LocalClock c = local_clock(int64_t(rise->instant), in.clock);
    EXPECT_NEAR(c.hour + c.minute / 60.0 + c.second / 3600.0, t.rows[i].sunrise, 1 / 3600.0) << i;
  }
}

}  // namespace
