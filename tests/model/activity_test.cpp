// The activity curve's sweep, bumps, day factors and smoothing on
// constructed event tables, and the species ranking.
#include "model/activity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "astro/calendar.h"
#include "astro/event_table.h"
#include "astro/rise_set.h"
#include "model/species.h"

namespace {

// A row in which neither body is ever up; its day length is 10 hours.
constexpr EventRow NEVER_UP{30.0, 30.0 + 10.0, 30.0, 31.0};

// A sweep's windows, midnights and moon steps in a form a test compares.
struct Recorder {
  struct Window {
    int s, e, a, b;
    bool operator==(const Window&) const = default;
  };
  std::vector<Window> moon, sun;
  std::vector<int> midnights, moon_columns;
  explicit Recorder(const ActivitySweep& sweep) {
    for (int i = 1; i <= LAST_SWEPT_STEP; ++i) {
      if (sweep.clocks[i].hour == 0 && sweep.clocks[i].minute == 0) midnights.push_back(i);
      if (sweep.moon_up[i]) moon_columns.push_back(i);
    }
    for (const MoonWindow& w : sweep.moon_windows) moon.push_back({w.rise_step, w.set_step, w.rise_day, w.set_day});
    for (const SunWindow& w : sweep.sun_windows) sun.push_back({w.rise_step, w.set_step, w.day, 0});
  }
};

class CurveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int d = 0; d < 4; ++d) {
      table.rows[d] = NEVER_UP;
      table.illumination[d] = 50.0f;
      table.nearness[d] = 0.0f;
    }
  }
  void sweep() {
    swept = sweep_activity(table, window);
    curve = swept.raw;
  }
  ActivitySweep swept;
  EventTable table{};
  // CST6 has no daylight: column 1 reads 16:00, midnights at 81, 321, 561.
  // January 10, 1994 at 00:00 CST, less a day, plus 16 hours.
  const ActivityWindow window{757382400 + 6 * 3600 + 9 * 86400 - 86400 + 16 * 3600, parse_clock_zone("CST6")};
  ActivityCurve curve{};
  // Expects curve values over inclusive column ranges.
  void expect_ranges(std::initializer_list<std::tuple<int, int, float>> ranges) {
    for (auto [from, to, v] : ranges)
      for (int k = from; k <= to; ++k) EXPECT_FLOAT_EQ(curve[k], v) << "column " << k;
  }
};

TEST(DayFactor, PhaseAndSeasonTerms) {
  struct Case {
    float illum;
    double length;
    float expected;
  } cases[] = {
      {50, 10, 0.0f},  {50, 8, 0.0f},  {0, 10, 1.0f},   {100, 10, 1.0f},
      {100, 14, 3.0f}, {75, 12, 1.5f}, {25, 9.5, 0.5f}, {50, 11, 0.5f},
  };
  EventTable table{};
  for (const Case& c : cases) {
    table.illumination[2] = c.illum;
    table.rows[2] = {6.0, 6.0 + c.length, 0, 0};
    EXPECT_FLOAT_EQ(day_factor(table, 2), c.expected) << c.illum << "% " << c.length << " h";
  }
}

TEST(UpTests, MoonWrapsSunDoesNot) {
  EXPECT_TRUE(moon_is_up(5.0, 3.0, 9.0));
  EXPECT_TRUE(moon_is_up(9.0, 3.0, 9.0));  // the set itself still counts as up
  EXPECT_FALSE(moon_is_up(9.1, 3.0, 9.0));
  // Rise after set: up before the set and after the rise.
  EXPECT_TRUE(moon_is_up(2.0, 20.0, 9.0));
  EXPECT_FALSE(moon_is_up(9.0, 20.0, 9.0));   // exactly at the set
  EXPECT_FALSE(moon_is_up(20.0, 20.0, 9.0));  // exactly at the rise
  EXPECT_TRUE(moon_is_up(20.1, 20.0, 9.0));
  EXPECT_TRUE(sun_is_up(6.0, 6.0, 18.0));
  EXPECT_FALSE(sun_is_up(19.0, 20.0, 9.0));  // no wrap-around for the sun
  EXPECT_FALSE(sun_is_up(2.0, 20.0, 9.0));
}

TEST_F(CurveTest, BaselineChangesAfterEachMidnightColumn) {
  const float want[4] = {0.0f, 1.0f, 2.0f, 3.0f};
  for (int d = 0; d < 4; ++d) {
    table.illumination[d] = 50.0f;
    table.rows[d].sunset = table.rows[d].sunrise + 10.0 + 2.0 * want[d];
  }
  sweep();
  const Recorder rec(swept);
  EXPECT_EQ(rec.midnights, (std::vector<int>{81, 321, 561}));
  // The row a step reads moves on at each midnight step itself.
  for (auto [step, day] : {std::pair{1, 0}, {80, 0}, {81, 1}, {320, 1}, {321, 2}, {561, 3}, {638, 3}})
    EXPECT_EQ(swept.day[step], day) << step;
  expect_ranges({{0, 81, 0.0f}, {82, 321, 1.0f}, {322, 561, 2.0f}, {562, 638, 3.0f}, {639, 639, 0.0f}});
}

TEST_F(CurveTest, MoonWindowAcrossMidnight) {
  table.rows[0].moonrise = 20.0;  // rises at column 41, does not set on day 0
  table.rows[0].moonset = 24.0;
  table.rows[1].moonrise = 0.0;  // no rise on day 1, sets at 3:00 (column 111)
  table.rows[1].moonset = 3.0;
  table.nearness[0] = 0.5f;
  table.nearness[1] = 0.6f;
  sweep();
  const Recorder rec(swept);
  ASSERT_EQ(rec.moon.size(), 1u);
  EXPECT_EQ(rec.moon[0], (Recorder::Window{41, 112, 0, 1}));
  EXPECT_EQ(rec.moon_columns.front(), 41);
  EXPECT_EQ(rec.moon_columns.back(), 111);
  EXPECT_EQ(rec.moon_columns.size(), 71u);
  // Rise (0.5/2 + 0.25) x 6 = 3 on 33-48, overhead at 76: (1 - 0.25) x 6 = 4.5
  // on 68-83, set (0.3 + 0.5) x 5 = 4 on 104-119; no underfoot without an
  // earlier set.
  expect_ranges({{0, 32, 0.0f},
                 {33, 48, 3.0f},
                 {49, 67, 0.0f},
                 {68, 83, 4.5f},
                 {84, 103, 0.0f},
                 {104, 119, 4.0f},
                 {120, 639, 0.0f}});
}

TEST_F(CurveTest, MoonUpAtFirstColumnAndStillUpAtTheLast) {
  table.rows[0].moonrise = 10.0;  // already up at 16:00, sets 18:00: window 1-22
  table.rows[0].moonset = 18.0;
  table.rows[2].moonrise = 20.0;  // rises at column 521 ...
  table.rows[2].moonset = 24.0;
  table.rows[3].moonrise = 0.0;  // ... and is up through the end
  table.rows[3].moonset = 24.0;
  sweep();
  const Recorder rec(swept);
  ASSERT_EQ(rec.moon.size(), 2u);
  EXPECT_EQ(rec.moon[0], (Recorder::Window{1, 22, 0, 0}));
  EXPECT_EQ(rec.moon[1], (Recorder::Window{521, 638, 2, 3}));
  EXPECT_EQ(rec.moon_columns.back(), 637);  // column 638 never counts as up
  // Nearness 0: rise 1.5, set 2.5, overhead 6, underfoot 5.
  // First window: rise on 1-8 (cut from -7..8, never column 0), overhead at 11
  // on 3-18, set at 22 on 14-29.
  // Second: rise on 513-528, overhead at 579 on 571-586, set at 638 on
  // 630-639 (cut), underfoot at (521 + 22) / 2 = 271 on 263-278.
  expect_ranges({{0, 0, 0.0f},
                 {1, 2, 1.5f},
                 {3, 8, 7.5f},
                 {9, 13, 6.0f},
                 {14, 18, 8.5f},
                 {19, 29, 2.5f},
                 {30, 262, 0.0f},
                 {263, 278, 5.0f},
                 {279, 512, 0.0f},
                 {513, 528, 1.5f},
                 {529, 570, 0.0f},
                 {571, 586, 6.0f},
                 {587, 629, 0.0f},
                 {630, 639, 2.5f}});
}

TEST_F(CurveTest, SunBumpsAndEdges) {
  // Ten-hour days keep the baseline at 0.
  table.rows[0] = {6.15, 16.15, 30.0, 31.0};  // up at 16:00 and 16:06, down at column 3
  table.rows[1] = {8.0, 18.0, 30.0, 31.0};    // 161 to 261, closed at 262
  table.rows[3] = {7.0, 17.0, 30.0, 31.0};    // rises at 631, still up after 638
  sweep();
  const Recorder rec(swept);
  ASSERT_EQ(rec.sun.size(), 2u);
  EXPECT_EQ(rec.sun[0], (Recorder::Window{1, 3, 0, 0}));
  EXPECT_EQ(rec.sun[1], (Recorder::Window{161, 262, 1, 0}));
  // No sunrise bump for the window that began at column 1; its sunset bump
  // reaches column 0. The open window at the end gets its sunrise bump only.
  expect_ranges({{0, 8, 2.0f},
                 {9, 155, 0.0f},
                 {156, 166, 5.0f},
                 {167, 256, 0.0f},
                 {257, 267, 2.0f},
                 {268, 625, 0.0f},
                 {626, 636, 5.0f},
                 {637, 639, 0.0f}});
}

TEST_F(CurveTest, SunUpAtBothEndsGetsOnlyItsSunriseBump) {
  for (int d = 0; d < 4; ++d) table.rows[d] = {0.0, 24.0, 30.0, 31.0};
  sweep();
  // day length 24: season term 7 on every day.
  expect_ranges({{0, 0, 5.0f}, {1, 6, 12.0f}, {7, 638, 7.0f}, {639, 639, 0.0f}});
}

// The sweep is a value of its table and window: another sweep in between
// changes nothing of it.
TEST_F(CurveTest, SweepDependsOnlyOnItsInputs) {
  table.rows[0].moonrise = 10.0;
  table.rows[0].moonset = 18.0;
  table.rows[1] = {6.0, 18.0, 2.0, 9.0};
  table.illumination[1] = 0.0f;
  sweep();
  const ActivitySweep first = swept;
  ASSERT_GT(curve[200], 0.0f);
  ASSERT_FALSE(first.moon_windows.empty());
  EventTable other = table;
  for (EventRow& r : other.rows) r = {7.0, 19.0, 1.0, 23.0};
  const ActivitySweep between = sweep_activity(other, window);
  ASSERT_NE(between.moon_windows, first.moon_windows);
  sweep();
  EXPECT_EQ(swept.raw, first.raw);
  EXPECT_EQ(swept.moon_windows, first.moon_windows);
  EXPECT_EQ(swept.sun_windows, first.sun_windows);
  EXPECT_EQ(swept.moon_up, first.moon_up);
  EXPECT_EQ(swept.sun_up, first.sun_up);
  EXPECT_EQ(swept.day, first.day);
}

int toggles = 0;
int stop_at = 0;  // the call that answers STOP; 0: none
const ProgressHook COUNT_TOGGLES{[](void*) {
                                   ++toggles;
                                   return stop_at > 0 && toggles >= stop_at ? Progress::STOP : Progress::GO_ON;
                                 },
                                 nullptr};

TEST_F(CurveTest, SmoothingKeepsLevelsZeroesEndsAndTogglesSixTimes) {
  for (float& v : curve) v = 15.0f;
  toggles = 0;
  const ActivityCurve raw = curve;
  curve = scaled_curve(*smooth_activity(raw, COUNT_TOGGLES), 2.5);
  EXPECT_EQ(toggles, 6);
  // A STOP on any of the six calls: nothing, and no call after it.
  for (stop_at = 1; stop_at <= 6; ++stop_at) {
    toggles = 0;
    EXPECT_FALSE(smooth_activity(raw, COUNT_TOGGLES).has_value()) << stop_at;
    EXPECT_EQ(toggles, stop_at);
  }
  stop_at = 0;
  for (int k : {0, 1, 638, 639}) EXPECT_EQ(curve[k], 0.0f) << k;
  for (int k : {2, 3, 636, 637}) {
    EXPECT_GT(curve[k], 0.0f) << k;
    EXPECT_LT(curve[k], 2.5f) << k;
  }
  // The zeros at the ends reach two columns further in per pass.
  EXPECT_LT(curve[9], 2.5f);
  EXPECT_LT(curve[630], 2.5f);
  for (int k = 10; k <= 629; ++k) EXPECT_FLOAT_EQ(curve[k], 2.5f) << k;
}

TEST_F(CurveTest, SmoothingSpreadsAnImpulseSymmetricallyAndKeepsItsMass) {
  curve[320] = 15.0f;
  curve = scaled_curve(smooth_activity(curve), 1.0);
  double sum = 0;
  for (float v : curve) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-6);
  EXPECT_EQ(curve[309], 0.0f);
  EXPECT_EQ(curve[331], 0.0f);
  EXPECT_GT(curve[310], 0.0f);
  EXPECT_GT(curve[330], 0.0f);
  for (int d = 1; d <= 10; ++d) {
    EXPECT_FLOAT_EQ(curve[320 - d], curve[320 + d]);
    EXPECT_LT(curve[320 + d], curve[320 + d - 1]);
  }
}

TEST(Species, SlopeCodes) {
  EXPECT_EQ(slope_from_code(0), 0);
  EXPECT_EQ(slope_from_code(90), 90);
  EXPECT_EQ(slope_from_code(128), 128);
  EXPECT_EQ(slope_from_code(129), -1);
  EXPECT_EQ(slope_from_code(133), -5);
}

TEST(Species, Levels) {
  enum { CATFISH, CRAPPIE, LARGEMOUTH, STRIPED, SUNFISH, TROUT, WALLEYE, WHITE };
  struct Case {
    int species;
    int16_t day;
    int level;
  } cases[] = {
      {CATFISH, 100, 29},  // 25 + (3 x 6) / 4
      {STRIPED, 2, 79},    // 80 + (2 x -2) / 4
      {TROUT, 44, 70},     // 50 + 80 / 4
      {TROUT, 45, 90},     // the knot on the day itself is not yet the one used
      {TROUT, 181, 0},     // 90 + (136 x -3) / 4 = -12, clamped
      {TROUT, 365, 51},    // 75 + (33 x -3) / 4, truncated toward zero
      {WALLEYE, 151, 1},   // 5 + (18 x -1) / 4 = 5 - 4
      {WALLEYE, 152, 2},   // the repeated knots at 151
      {WHITE, 97, 100},    // 20 + (46 x 7) / 4 = 100, not clamped from above
  };
  for (const Case& c : cases)
    EXPECT_EQ(species_level(c.species, c.day), c.level) << SPECIES_SEASONS[c.species].name << " " << c.day;
}

TEST(Species, RankingKeepsTableOrderOnTies) {
  int order[SPECIES_COUNT], levels[SPECIES_COUNT];
  // Day 2: Striped 79, Trout 50, Walleye 31, White Bass 20, Crappie 10,
  // Largemouth 10, Catfish 2, Sunfish 2.
  rank_species(2, order, levels);
  EXPECT_EQ(std::vector<int>(order, order + 8), (std::vector<int>{3, 5, 6, 7, 1, 2, 0, 4}));
  EXPECT_EQ(std::vector<int>(levels, levels + 8), (std::vector<int>{79, 50, 31, 20, 10, 10, 2, 2}));
  // Past the last knot every species takes its last knot's level.
  rank_species(366, order, levels);
  EXPECT_EQ(std::vector<int>(order, order + 8), (std::vector<int>{3, 5, 6, 1, 2, 0, 4, 7}));
  EXPECT_EQ(std::vector<int>(levels, levels + 8), (std::vector<int>{90, 50, 25, 10, 5, 2, 2, 2}));
}

TEST(Species, RankingDayOfTheLastColumn) {
  const ClockZone cst = parse_clock_zone("CST6");
  // Window for December 29: ends December 31 at 07:42, day 364 + 2.
  EXPECT_EQ(species_ranking_day({757382400 + 6 * 3600 + (334 + 29 - 1) * 86400 - 86400 + 16 * 3600, cst}), 366);
  // January 10: ends January 12, day 11 + 2.
  EXPECT_EQ(species_ranking_day({757382400 + 6 * 3600 + 9 * 86400 - 86400 + 16 * 3600, cst}), 13);
}

// The chart of 14 March 2027 switches to daylight time at 2:00 standard time
// that day, ten hours after the window's start at 16:00 CST: column 101 reads
// 3:00, the one before it 1:54. Its ranking day is that of the leap year's
// calendar when the window ends after February.
TEST(YearOfTheWindow, DaylightSwitchAndRankingDay) {
  const ClockZone cst = parse_clock_zone("CST6CDT");
  EventTable table{};
  for (EventRow& r : table.rows) r = NEVER_UP;
  const ActivityWindow window{date_midnight(2, 14, 2027, 6 * 3600) - 86400 + 16 * 3600, cst};
  const ActivitySweep clocks = sweep_activity(table, window);
  EXPECT_FALSE(clocks.clocks[1].daylight);
  EXPECT_EQ(clocks.clocks[1].hour, 16);
  EXPECT_EQ(clocks.clocks[100].hour * 100 + clocks.clocks[100].minute, 154);
  EXPECT_FALSE(clocks.clocks[100].daylight);
  EXPECT_EQ(clocks.clocks[101].hour * 100 + clocks.clocks[101].minute, 300);
  EXPECT_TRUE(clocks.clocks[101].daylight);
  EXPECT_EQ(clocks.clocks[101].mday, 14);
  // 29 December: the window ends on 31 December, day 365 of 2000 and 364 of 2001.
  EXPECT_EQ(species_ranking_day({date_midnight(11, 29, 2000, 6 * 3600) - 86400 + 16 * 3600, cst}), 367);
  EXPECT_EQ(species_ranking_day({date_midnight(11, 29, 2001, 6 * 3600) - 86400 + 16 * 3600, cst}), 366);
}

}  // namespace

// On a switch day the moon's band starts or ends at the column of the
// event's instant, as the cursor's clock reads it. Little Rock (3445 9217,
// zone 6) on CST6CDT, so the window's instants are UT; the events' UT
// instants are PyEphem's (the moon's upper limb 50' below the horizon, no
// refraction). On the row's own clock the edges were an hour away.
TEST(SwitchDaySweep, MoonBandEdgeIsAtTheEventsInstant) {
  struct {
    int year, month, day;      // the switch day, day 1 of the chart
    bool rise;                 // the band's start, else its end
    int hour, minute, second;  // UT of the event
  } cases[] = {
      {1994, 4, 3, true, 7, 22, 19},    // 1:22 CST, before the spring switch
      {2027, 3, 14, false, 6, 10, 45},  // 0:11 CST
      {2027, 11, 7, false, 6, 17, 18},  // 1:17 CDT, before the autumn switch
  };
  for (auto& c : cases) {
    EventTableInput in{int16_t(c.month - 1), int16_t(c.day), 3445, 9217, 6, 1994};
    in.year = c.year;
    in.clock = parse_clock_zone("CST6CDT");
    const EventTable table = compute_event_table(in);
    const ActivityWindow window{event_window_start(in), in.clock};
    const Recorder rec(sweep_activity(table, window));
    const int64_t ut = seconds_since_1970(c.month - 1, c.day, c.year) + c.hour * 3600 + c.minute * 60 + c.second;
    int column = -1;
    for (const auto& w : rec.moon) {
      if (c.rise && w.a == 1) column = w.s;
      if (!c.rise && w.b == 1) column = w.e;
    }
    ASSERT_GT(column, 0) << c.year << "-" << c.month << "-" << c.day;
    // The edge is the first column whose clock is past the event: its
    // instant lies within the six minutes after it (a minute of slack for
    // the search against the ephemeris).
    EXPECT_NEAR(double(window.step_instant(column) - ut), 180.0, 240.0)
        << c.year << "-" << c.month << "-" << c.day << " column " << column;
  }
}

namespace {

// A zone's clock may jump over a midnight (Chile's spring: 00:00 to 01:00)
// or show one twice (Cuba's autumn: 01:00 back to 00:00). Each date of the
// window still starts exactly one row: the row follows the clock's date.
TEST(ZoneClockSweep, EveryDateStartsOneRowWhateverTheClockDoesAtMidnight) {
  EventTable table{};
  for (EventRow& r : table.rows) r = NEVER_UP;
  const int64_t civil_1600 = 1'799'971'200 + 16 * 3600;  // 2027-01-15 16:00 as civil seconds
  struct Case {
    const char* what;
    int32_t before, after;  // offsets east
    int64_t switch_at;      // seconds after the window's start
  } cases[] = {
      // 16:00 on -4:00; eight hours later the clock reads 00:00 and jumps to 01:00.
      {"gap at midnight", -4 * 3600, -3 * 3600, 8 * 3600},
      // 16:00 on -4:00 daylight time; nine hours later 01:00 becomes 00:00 on -5:00.
      {"midnight twice", -4 * 3600, -5 * 3600, 9 * 3600},
  };
  for (const Case& c : cases) {
    const int64_t start = civil_1600 - c.before;  // 16:00 on the first clock
    ClockZone zone;
    zone.period_count = 2;
    zone.periods[0].from = start - 86400;
    zone.periods[0].offset_seconds = c.before;
    zone.periods[1].from = start + c.switch_at;
    zone.periods[1].offset_seconds = c.after;
    const ActivitySweep s = sweep_activity(table, ActivityWindow{start, zone});
    int changes = 0;
    for (int i = 2; i <= LAST_SWEPT_STEP; ++i) {
      const bool new_date = s.clocks[i].mday != s.clocks[i - 1].mday;
      EXPECT_EQ(s.day[i] - s.day[i - 1], new_date ? 1 : 0) << c.what << " step " << i;
      changes += new_date;
    }
    EXPECT_EQ(changes, 3) << c.what;
    EXPECT_EQ(s.day[LAST_SWEPT_STEP], 3) << c.what;
  }
}

}  // namespace
