// The subcommands' figures against the chart's own, in one process: the
// JSON of a table against the event table and curve the chart drew, the PNG
// of `chart` against the headless framebuffer of the same chart, and the
// best-period rule on chosen curves around midnight and a daylight switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/day_events.h"
#include "astro/event_table.h"
#include "chart/chart.h"
#include "chart/format.h"
#include "chart/layout.h"
#include "chart/session.h"
#include "cli/cli.h"
#include "cli/formats.h"
#include "cli/prediction.h"
#include "frontend/headless/headless.h"
#include "platform/framebuffer.h"
#include "platform/system.h"
#include "run_program.h"
#include "state/dates.h"
#include "state/program.h"
#include "support/files.h"
#include "support/picture.h"
#include "support/tz_guard.h"

namespace {

// What a headless chart of the place and date drew, and the figures it kept.
struct ChartRun {
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  float curve[ACTIVITY_STEPS];  // the heights drawn, in pixels
  int class_drawn = 0;
  EventRow rows[4];
  float illumination[4], nearness[4];
  int order[SPECIES_COUNT];
};

ChartRun draw_chart(const char* name, int16_t lat, int16_t lon, int16_t zone, int month, int day, int mode,
                    bool no_species = false, int year = DEFAULT_PREDICTION_YEAR) {
  Program prog(year);
  prog.app.place_name = name;
  prog.app.latitude = lat;
  prog.app.longitude = lon;
  prog.app.time_zone = zone;
  prog.app.month = int16_t(month - 1);
  prog.app.day = int16_t(day);
  ChartRun run;
  HeadlessFrontend fe(false, mode);
  if (no_species) fe.key('T');
  fe.then([&] {
      const PcFramebuffer& fb = pc_framebuffer();
      run.width = fb.width;
      run.height = fb.height;
      run.pixels.assign(fb.pixels, fb.pixels + fb.width * fb.height);
      const ChartSession& session = *running_chart();
      const DayModel& m = *session.model;
      const ActivityCurve drawn = scaled_curve(m.smoothed, chart_curve_scale(session.layout()));
      run.class_drawn = session.state.display_class;
      std::copy(drawn.begin(), drawn.end(), run.curve);
      std::copy(std::begin(m.table.rows), std::end(m.table.rows), run.rows);
      std::copy(std::begin(m.table.illumination), std::end(m.table.illumination), run.illumination);
      std::copy(std::begin(m.table.nearness), std::end(m.table.nearness), run.nearness);
      std::copy(std::begin(m.species_order), std::end(m.species_order), run.order);
    }).key(27);
  pc_attach(&fe);
  run_chart(prog);
  pc_attach(nullptr);
  return run;
}

class Pipeline : public ::testing::Test {
 protected:
  TzGuard tz_{"CST6CDT"};
  ScratchDir entered_{"cli-pipeline"};  // the current directory meanwhile
  const std::string dir_path_ = entered_.path().string();
  std::string file(const std::string& name) const { return dir_path_ + "/" + name; }
};

// The JSON's numbers as Python reads them back, one a line in repr form; an
// event that is null reads as NaN.
std::vector<double> json_numbers(const std::string& path) {
  Outcome py = run_python(
      "import json, sys\n"
      "d = json.load(open(sys.argv[1]))\n"
      "for r in d['rows']:\n"
      "    for k in ('sunrise', 'sunset', 'moonrise', 'moonset'): print(repr(r[k]['hours']) if r[k] else 'nan')\n"
      "    print(repr(r['illumination'])); print(repr(r['nearness']))\n"
      "for c in d['curve']: print(repr(c['level_uncut']))\n",
      path);
  std::vector<double> v;
  std::istringstream in(py.out);
  for (std::string line; std::getline(in, line);) v.push_back(std::strtod(line.c_str(), nullptr));
  return v;
}

TEST_F(Pipeline, TableJsonHoldsExactlyWhatTheChartDrew) {
  struct Case {
    std::vector<std::string> place;
    const char* name;
    int16_t lat, lon, zone;
    int month, day;
  } cases[] = {
      {{"--place", "Little Rock"}, "Little Rock", 3445, 9217, 6, 4, 3},    // daylight saving starts on row 1
      {{"--place", "Little Rock"}, "Little Rock", 3445, 9217, 6, 10, 30},  // and ends on row 1
      {{"--place", "Jonesboro"}, "Jonesboro", 3551, 9042, 6, 4, 1},        // no moonrise on the date
      {{"--at", "47.61,-122.33", "--zone", "8"}, "47.6167N 122.3333W", 4737, 12220, 8, 12, 21},  // outside the state
  };
  for (const Case& c : cases) {
    const ChartRun chart_run = draw_chart(c.name, c.lat, c.lon, c.zone, c.month, c.day, 2);
    std::vector<std::string> args{"table", "--date", iso_date(1994, c.month, c.day), "--format", "json", "--curve",
                                  "-o",    "t.json"};
    args.insert(args.begin() + 1, c.place.begin(), c.place.end());
    ASSERT_EQ(cli_main(args, CliDate{1994, 1, 1}), 0) << c.name;
    const std::vector<double> v = json_numbers(file("t.json"));
    ASSERT_EQ(v.size(), 4u * 6u + ACTIVITY_STEPS) << c.name;
    ASSERT_EQ(chart_run.class_drawn, 2);
    for (int i = 0; i < 4; ++i) {
      const EventRow& e = chart_run.rows[i];
      EXPECT_EQ(v[6 * i + 0], e.sunrise) << c.name << " row " << i;
      EXPECT_EQ(v[6 * i + 1], e.sunset);
      // No moonrise (0.0) or moonset (24.0) that day is null, and only then.
      EXPECT_EQ(std::isnan(v[6 * i + 2]), e.moonrise == 0.0) << c.name << " row " << i;
      EXPECT_EQ(std::isnan(v[6 * i + 3]), e.moonset == 24.0) << c.name << " row " << i;
      if (e.moonrise != 0.0) {
        EXPECT_EQ(v[6 * i + 2], e.moonrise);
      }
      if (e.moonset != 24.0) {
        EXPECT_EQ(v[6 * i + 3], e.moonset);
      }
      EXPECT_EQ(float(v[6 * i + 4]), chart_run.illumination[i]);
      EXPECT_EQ(float(v[6 * i + 5]), chart_run.nearness[i]);
    }
    // The level is the drawn height against the 640 x 480 chart's scale, from
    // the baseline to the 100 mark.
    const ChartLayout& vga = CHART_LAYOUTS[2];
    for (int k = 0; k < ACTIVITY_STEPS; ++k)
      ASSERT_EQ(v[24 + k], double(chart_run.curve[k]) * 100.0 / double(vga.baseline - vga.tick_top))
          << c.name << " step " << k;
    const DayPrediction p = predict_day(
        CliPlace{CliPlace::COORDINATES, "", "", "", c.lat, c.lon, c.zone, 0, 0, 0, {}, ""}, 1994, c.month, c.day);
    for (int k = 0; k < SPECIES_COUNT; ++k) EXPECT_EQ(p.model.species_order[k], chart_run.order[k]);
  }
  // The cases are what they say.
  const CliPlace lr{CliPlace::GAZETTEER, "Little Rock", "Pulaski H-M", "", 3445, 9217, 6, 0, 0, 0, {}, ""};
  const DayPrediction apr3 = predict_day(lr, 1994, 4, 3), oct30 = predict_day(lr, 1994, 10, 30);
  EXPECT_FALSE(apr3.model.table.daylight[0]);
  EXPECT_TRUE(apr3.model.table.daylight[1] && apr3.model.table.daylight[3]);
  EXPECT_TRUE(oct30.model.table.daylight[0]);
  EXPECT_FALSE(oct30.model.table.daylight[1] || oct30.model.table.daylight[3]);
  const CliPlace jb{CliPlace::GAZETTEER, "Jonesboro", "", "", 3551, 9042, 6, 0, 0, 0, {}, ""};
  EXPECT_EQ(predict_day(jb, 1994, 4, 1).model.table.rows[1].moonrise, 0.0);
}

// A subcommand without a date or year answers for the day it is given as
// today: table and ics alike, and the chart's picture is that day's chart.
TEST_F(Pipeline, WithoutADateTheSubcommandsAnswerForToday) {
  EnvVar year("LUNAFIN_YEAR", nullptr);
  for (const CliDate today : {CliDate{2026, 12, 31}, CliDate{2031, 7, 4}}) {
    const std::string iso = iso_date(today.year, today.month, today.day);
    ASSERT_EQ(cli_main({"table", "--place", "Little Rock", "-o", "t.txt"}, today), 0) << iso;
    const std::string text = read_file(file("t.txt"));
    EXPECT_NE(text.find(std::string(CALENDAR_MONTH_NAMES[today.month - 1]) + " " + std::to_string(today.day) + ", " +
                        std::to_string(today.year) + "\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Best periods of " + iso), std::string::npos) << text;
    ASSERT_EQ(cli_main({"ics", "--place", "Little Rock", "--days", "1", "--min", "0", "-o", "t.ics"}, today), 0) << iso;
    const std::string ics = read_file(file("t.ics"));
    std::string compact = iso;
    compact.erase(std::remove(compact.begin(), compact.end(), '-'), compact.end());
    EXPECT_NE(ics.find("UID:" + compact + "T"), std::string::npos) << ics;
  }
}

TEST_F(Pipeline, ChartPngIsTheHeadlessFramebufferOfTheSameChart) {
  struct Case {
    const char* display;
    int mode;
    bool no_species;
    int year;
  } cases[] = {{"vga", 2, false, 1994}, {"ega", 1, true, 1994}, {"cga", 0, false, 1994}, {"vga", 2, false, 2027}};
  for (const Case& c : cases) {
    const ChartRun shown = draw_chart("Little Rock", 3445, 9217, 6, 4, 3, c.mode, c.no_species, c.year);
    std::vector<std::string> args{"chart", "--place", "Little Rock", "--date",  iso_date(c.year, 4, 3),
                                  "--png", "c.png",   "--display",   c.display, "--raw"};
    if (c.no_species) args.push_back("--no-species");
    ASSERT_EQ(cli_main(args, CliDate{1994, 1, 1}), 0) << c.display;
    Picture png;
    int palette = 0;
    ASSERT_TRUE(read_palette_png(file("c.png"), png, &palette)) << c.display;
    EXPECT_EQ(palette, 16);
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, c.mode == 0 ? 200 : c.mode == 1 ? 350 : 480);
    EXPECT_EQ(png.width, shown.width);
    EXPECT_EQ(png.height, shown.height);
    EXPECT_TRUE(png.pixels == shown.pixels) << c.display;
  }
  // The species panel's leaders are light cyan: there with it, gone without.
  const ChartRun with = draw_chart("Little Rock", 3445, 9217, 6, 4, 3, 2, false);
  const ChartRun without = draw_chart("Little Rock", 3445, 9217, 6, 4, 3, 2, true);
  EXPECT_GT(std::count(with.pixels.begin(), with.pixels.end(), 11), 100);
  EXPECT_EQ(std::count(without.pixels.begin(), without.pixels.end(), 11), 0);
}

// The rule on a chosen curve over the real columns of 3 April 1994, the day
// daylight saving starts (23 hours: 2:00 standard time is 3:00).
class BestPeriodRule : public Pipeline {
 protected:
  void SetUp() override {
    Pipeline::SetUp();
    p_ = predict_day(place_, 1994, 4, 3);
    std::fill(std::begin(p_.model.smoothed), std::end(p_.model.smoothed), 0.0);
    for (int i = 1; i <= LAST_SWEPT_STEP; ++i) {
      const LocalClock& c = p_.model.sweep.clocks[i];
      if (c.mday == 3 && first_ == 0) first_ = i;
      if (c.mday == 3) last_ = i;
    }
  }
  // Smoothed scores whose level is the given one or the least above it: the
  // least 640 x 480 height that reaches it, as a score.
  void set_level(int from, int to, double level) {
    float px = float(level * 3.66);
    while (double(px) * 100.0 / LEVEL_PIXELS < level) px = std::nextafter(px, 1e9f);
    const double score = double(px) / (1.5 * LEVEL_PIXELS);
    ASSERT_GE(activity_level(score), level);
    for (int i = from; i <= to; ++i) p_.model.smoothed[i] = score;
  }
  CliPlace place_{CliPlace::GAZETTEER, "Little Rock", "Pulaski H-M", "", 3445, 9217, 6, 0, 0, 0, {}, ""};
  DayPrediction p_;
  int first_ = 0, last_ = 0;
};

TEST_F(BestPeriodRule, DateColumnsRunFromMidnightToMidnightOnTheClock) {
  EXPECT_EQ(std::string(column_clock_text(p_.model.sweep.clocks[first_]).text), "0:00");
  EXPECT_EQ(std::string(column_clock_text(p_.model.sweep.clocks[last_]).text), "23:54");
  EXPECT_EQ(last_ - first_ + 1, 23 * 10);  // the hour from 2:00 to 3:00 is not on the clock
}

TEST_F(BestPeriodRule, RunsAcrossMidnightAreCutAndSaySo) {
  set_level(first_ - 5, first_ + 9, 70);  // 23:30 the day before to 0:54
  set_level(first_ + 4, first_ + 4, 90);  // the peak at 0:24
  set_level(last_ - 2, last_ + 3, 60);    // 23:42 to 0:18 the next day
  const auto periods = best_periods(p_, place_, 50);
  ASSERT_EQ(periods.size(), 2u);
  EXPECT_EQ(periods[0].start, "0:00");
  EXPECT_EQ(periods[0].peak, "0:24");
  EXPECT_EQ(periods[0].end, "1:00");
  EXPECT_TRUE(periods[0].cut_at_start);
  EXPECT_FALSE(periods[0].cut_at_end);
  EXPECT_NEAR(periods[0].peak_level, 90, 1e-4);
  EXPECT_EQ(periods[1].start, "23:42");
  EXPECT_EQ(periods[1].end, "24:00");
  EXPECT_FALSE(periods[1].cut_at_start);
  EXPECT_TRUE(periods[1].cut_at_end);
  // UTC: 0:00 CST is 6:00 UTC; 24:00 CDT is 5:00 UTC of the next day.
  EXPECT_EQ(periods[0].start_utc, 765352800);  // 1994-04-03 06:00:00 UTC
  EXPECT_EQ(periods[1].end_utc, 765435600);    // 1994-04-04 05:00:00 UTC
}

TEST_F(BestPeriodRule, ARunThatStopsAtMidnightIsNotCut) {
  set_level(first_, first_ + 2, 55);  // from 0:00, the day before below
  set_level(last_ - 1, last_, 55);    // to 23:54, the next day below
  const auto periods = best_periods(p_, place_, 50);
  ASSERT_EQ(periods.size(), 2u);
  EXPECT_FALSE(periods[0].cut_at_start || periods[0].cut_at_end || periods[1].cut_at_start || periods[1].cut_at_end);
  EXPECT_EQ(periods[1].end, "24:00");
}

TEST_F(BestPeriodRule, LevelAtTheMinimumCountsAndTheDaylightJumpStaysInOneRun) {
  const int jump = first_ + 20;  // 2:00 standard time reads 3:00
  ASSERT_EQ(std::string(column_clock_text(p_.model.sweep.clocks[jump]).text), "3:00");
  set_level(jump - 3, jump + 2, 50);
  set_level(jump - 10, jump - 4, 49.99);
  const auto periods = best_periods(p_, place_, 50);
  ASSERT_EQ(periods.size(), 1u);
  EXPECT_EQ(periods[0].start, "1:42");
  EXPECT_EQ(periods[0].end, "3:18");
  EXPECT_EQ(periods[0].end_utc - periods[0].start_utc, 6 * 360);
  EXPECT_TRUE(best_periods(p_, place_, 50.01).empty());
}

// At the latitudes where the rows still come from the table's own search
// the sun rises and sets every day of the year and the moon never stays up
// or down a whole day, so the search's "does not rise" and "does not set"
// keep their meaning.
TEST_F(Pipeline, AtTheLatitudeLimitsEveryDayHasItsRisesAndSets) {
  for (const double lat : {DAY_EVENTS_LATITUDE, -DAY_EVENTS_LATITUDE}) {
    const CliPlace place{CliPlace::COORDINATES, "", "", "", int16_t(lat * 100), -1000, -1, 0, 0, 0, {}, ""};
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= days_in_month(month - 1, 1994); ++day) {
        const EventRow r = predict_day(place, 1994, month, day).model.table.rows[1];
        ASSERT_TRUE(r.sunrise != 0.0 && r.sunset != 24.0) << lat << " " << month << "-" << day;
        ASSERT_FALSE(r.moonrise == 0.0 && r.moonset == 24.0) << lat << " " << month << "-" << day;
      }
  }
}

// The chart's clock runs on the zone of TZ, the place on its own: a place's
// periods, their local times and their UTC instants are the same whichever
// zone TZ names, as long as it has daylight saving time.
TEST_F(Pipeline, BestPeriodsInUtcDoNotDependOnTheZoneOfTz) {
  const CliPlace lr{CliPlace::GAZETTEER, "Little Rock", "Pulaski H-M", "", 3445, 9217, 6, 0, 0, 0, {}, ""};
  auto periods = [&](const char* tz) {
    setenv("TZ", tz, 1);
    std::vector<std::string> out;
    for (const BestPeriod& b : best_periods(predict_day(lr, 1994, 4, 3), lr, 50))
      out.push_back(b.start + "-" + b.end + " " + std::to_string(b.start_utc) + "-" + std::to_string(b.end_utc));
    return out;
  };
  const auto central = periods("CST6CDT");
  ASSERT_FALSE(central.empty());
  EXPECT_EQ(central.front().substr(0, 9), "6:30-8:18");
  EXPECT_EQ(periods("EST5EDT"), central);
  EXPECT_EQ(periods("PST8PDT"), central);
}

}  // namespace
