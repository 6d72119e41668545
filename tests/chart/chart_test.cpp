// The chart in the headless front end: reviewed pictures per display class,
// the keys and the time cursor, the toggle's redraw from kept data, the break
// key and the text style error.
//
// LUNAFIN_UPDATE_GOLDENS=1 rewrites the pictures under tests/chart/golden/
// instead of comparing; look at every one before committing it.
#include "chart/chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "astro/event_table.h"
#include "chart/format.h"
#include "chart/session.h"
#include "frontend/headless/headless.h"
#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "state/program.h"
#include "support/picture.h"
#include "support/tz_guard.h"
#include "textui/mouse.h"

namespace {

Picture screen() { return framebuffer_picture(); }

// Pixels of a colour inside a rectangle (inclusive).
int count_colour(int colour, int left, int top, int right, int bottom) {
  const PcFramebuffer& fb = pc_framebuffer();
  int n = 0;
  for (int y = top; y <= bottom && y < fb.height; ++y)
    for (int x = left; x <= right && x < fb.width; ++x) n += fb.pixels[y * fb.width + x] == colour;
  return n;
}
int lit_pixels(int left, int top, int right, int bottom) {
  const PcFramebuffer& fb = pc_framebuffer();
  int n = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) n += fb.pixels[y * fb.width + x] != 0;
  return n;
}
// The cursor's clock box.
int clock_box_pixels() { return lit_pixels(box_left(639), BOX_TOP, box_right(639), BOX_BOTTOM); }

class ChartTest : public ::testing::Test {
 protected:
  TzGuard tz_{"CST6CDT"};
  Program prog;  // fresh for each test
  void SetUp() override {
    prog.app.place_name = "Little Rock";
    prog.app.latitude = 3445;
    prog.app.longitude = 9217;
    prog.app.time_zone = 6;
    prog.app.month = 3;  // April 3
    prog.app.day = 3;
  }
  // A mouse driver with one mickey per pixel, reporting to app.mouse_event.
  void start_mouse() {
    int buttons = 0;
    mouse_reset(prog, buttons);
    mouse_set_handler(prog, 0x55);
    mouse_set_ratio(8, 8);
  }
};

struct GoldenCase {
  int month, day, mode;
  const char* name;
};
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class ChartGolden : public ChartTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(ChartGolden, MatchesReviewedPicture) {
  const GoldenCase& c = GetParam();
  prog.app.month = int16_t(c.month);
  prog.app.day = int16_t(c.day);
  const std::string path = std::string(LUNAFIN_SOURCE_DIR) + "/tests/chart/golden/" + c.name + ".png";
  const bool update = std::getenv("LUNAFIN_UPDATE_GOLDENS") && *std::getenv("LUNAFIN_UPDATE_GOLDENS") == '1';
  const std::string actual = std::string(LUNAFIN_BINARY_DIR) + "/" + c.name + ".actual.png";
  HeadlessFrontend fe(true, c.mode);
  Picture shown;
  fe.then([&] {
      shown = screen();
      EXPECT_TRUE(fe.write_png(update ? path : actual));
    }).key(27);
  run_chart(prog);
  ASSERT_EQ(shown.height, c.mode == 0 ? 200 : c.mode == 1 ? 350 : 480);
  if (update) return;
  Picture golden;
  ASSERT_TRUE(read_palette_png(path, golden)) << path;
  ASSERT_EQ(golden.width, shown.width);
  ASSERT_EQ(golden.height, shown.height);
  int differing = 0;
  for (size_t k = 0; k < shown.pixels.size(); ++k) differing += shown.pixels[k] != golden.pixels[k];
  EXPECT_EQ(differing, 0) << "pixels differ from " << path << "; this run's picture: " << actual;
}

INSTANTIATE_TEST_SUITE_P(LittleRock, ChartGolden,
                         ::testing::Values(GoldenCase{3, 3, 0, "apr03_cga"}, GoldenCase{3, 3, 1, "apr03_ega"},
                                           GoldenCase{3, 3, 2, "apr03_vga"}, GoldenCase{9, 30, 0, "oct30_cga"},
                                           GoldenCase{9, 30, 1, "oct30_ega"}, GoldenCase{9, 30, 2, "oct30_vga"}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ChartTest, ToggleRedrawsFromKeptDataWithoutRecomputing) {
  HeadlessFrontend fe(true, 2);
  Picture first;
  std::vector<double> kept;
  fe.then([&] {
      EXPECT_EQ(running_chart()->state.passes, 1);
      first = screen();
      kept.assign(running_chart()->model->smoothed.begin(), running_chart()->model->smoothed.end());
      EXPECT_GT(count_colour(LIGHTCYAN, 0, 0, 639, 479), 0);
      EXPECT_GT(count_colour(LIGHTGREEN, 500, 90, 639, 250), 0);
      // A recomputation would overwrite this; day 0's sun is up at the first
      // column either way, so the picture does not change.
      running_chart()->model->table.rows[0].sunrise = 1.0;
    })
      .key('T')
      .then([&] {
        EXPECT_EQ(running_chart()->state.passes, 2);
        EXPECT_EQ(running_chart()->state.species_toggle, 1);
        EXPECT_EQ(running_chart()->state.cursor_column, 638);
        EXPECT_EQ(running_chart()->model->table.rows[0].sunrise, 1.0);
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), running_chart()->model->smoothed.begin()));
        EXPECT_EQ(count_colour(LIGHTCYAN, 0, 0, 639, 479), 0);      // no leaders
        EXPECT_EQ(count_colour(LIGHTGREEN, 500, 90, 639, 250), 0);  // no names
        EXPECT_GT(count_colour(WHITE, 1, 100, 637, 445), 0);        // the curve is there
      })
      .key('t')
      .then([&] {
        EXPECT_EQ(running_chart()->state.passes, 3);
        EXPECT_EQ(running_chart()->state.species_toggle, 0);
        EXPECT_TRUE(screen() == first);
      })
      .key(27);
  const ChartState end = run_chart(prog);
  EXPECT_FALSE(pc_framebuffer().active);
  EXPECT_EQ(end.passes, 3);
  EXPECT_EQ(running_chart(), nullptr);
}

// The moon notes line of a redraw, drawn from kept notes taken from figures
// set beforehand, against the expected text drawn in the same place and style.
TEST_F(ChartTest, MoonNotesNameStrictExtremesOnly) {
  struct Case {
    float illum[4], near[4];
    const char* line;
  } cases[] = {
      // Day 1 the brightest and farthest; day 2 the darkest, its nearness tied.
      {{50, 98.7f, 60, 70},
       {0.5f, 0.2f, 0.9f, 0.9f},
       "Moon is FULL and farthest and 98% illuminated   \xB3   Moon is NEW and 60% illuminated"},
      // Nearness alone; an illumination tied with a neighbour gives no note.
      {{40, 40, 45, 50},
       {0.5f, 0.9f, 0.2f, 0.3f},
       "Moon is nearest and 40% illuminated   \xB3   Moon is farthest and 45% illuminated"},
  };
  constexpr int TOP = 470, BOTTOM = 477;  // the notes row of the 480-line class
  auto strip = [] {
    const PcFramebuffer& fb = pc_framebuffer();
    std::vector<uint8_t> s;
    for (int y = TOP; y <= BOTTOM; ++y) s.insert(s.end(), fb.pixels + y * fb.width + 1, fb.pixels + y * fb.width + 639);
    return s;
  };
  HeadlessFrontend fe(true, 2);
  for (const Case& c : cases) {
    fe.then([&c] {
        DayModel& m = *running_chart()->model;
        for (int d = 0; d < 4; ++d) {
          m.table.illumination[d] = c.illum[d];
          m.table.nearness[d] = c.near[d];
        }
        for (int d = 1; d <= 2; ++d) m.notes[d - 1] = moon_note(m.table, d);
      })
        .key('T')
        .then([&] {
          const std::vector<uint8_t> shown = strip();
          setfillstyle(EMPTY_FILL, 0);
          bar(1, TOP, 638, BOTTOM);
          setwritemode(COPY_PUT);
          setcolor(LIGHTMAGENTA);
          outtextxy(639 / 2, TOP, c.line);
          EXPECT_TRUE(shown == strip()) << c.line;
        });
  }
  fe.key(27);
  run_chart(prog);
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(ChartTest, CursorStaysWithinThePlotForKeysButNotForTheMouse) {
  HeadlessFrontend fe(true, 1);
  start_mouse();
  auto at = [&](int column, bool clock_shown) {
    fe.then([&, column, clock_shown] {
      EXPECT_EQ(running_chart()->state.cursor_column, column);
      EXPECT_EQ(running_chart()->state.cursor_slot, column - 1);
      if (clock_shown)
        EXPECT_GT(clock_box_pixels(), 0) << "column " << column;
      else
        EXPECT_EQ(clock_box_pixels(), 0) << "column " << column;
    });
  };
  auto repeat = [&](int scan, int times) {
    for (int k = 0; k < times; ++k) fe.ext(scan);
  };
  at(638, false);
  fe.ext(SCAN_RIGHT);
  at(638, false);
  fe.ext(SCAN_LEFT);
  at(637, true);
  fe.ext(SCAN_CTRL_RIGHT);
  at(637, true);
  repeat(SCAN_LEFT, 9);
  at(628, true);
  fe.ext(SCAN_CTRL_RIGHT);
  at(628, true);
  fe.ext(SCAN_LEFT).ext(SCAN_CTRL_RIGHT);
  at(637, true);
  repeat(SCAN_CTRL_LEFT, 63);
  at(7, true);
  fe.ext(SCAN_CTRL_LEFT);
  at(7, true);
  repeat(SCAN_LEFT, 6);
  at(1, true);
  fe.ext(SCAN_LEFT);
  at(1, true);
  // Ctrl+Left moves ten columns only from column 12 on.
  repeat(SCAN_RIGHT, 10);
  at(11, true);
  fe.ext(SCAN_CTRL_LEFT);
  at(11, true);
  fe.ext(SCAN_RIGHT).ext(SCAN_CTRL_LEFT);
  at(2, true);
  fe.ext(SCAN_LEFT);
  at(1, true);
  fe.mouse_move(-20, 0);
  at(-19, false);
  fe.mouse_move(700, 0);
  at(681, false);
  fe.mouse_move(-50, 3);
  at(631, true);
  fe.click(0);
  run_chart(prog);
  EXPECT_FALSE(pc_framebuffer().active);
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(ChartTest, LeavesOnOtherKeysAndButtons) {
  for (int way = 0; way < 4; ++way) {
    HeadlessFrontend fe(true, 0);
    start_mouse();
    switch (way) {
      case 0: fe.ext(SCAN_UP); break;
      case 1: fe.key('x'); break;
      case 2: fe.key(13); break;
      case 3: fe.click(1); break;
    }
    fe.then([] { ADD_FAILURE() << "the chart is still running"; });
    run_chart(prog);
    EXPECT_FALSE(pc_framebuffer().active) << way;
    EXPECT_EQ(fe.pending(), 1u) << way;
  }
}

TEST_F(ChartTest, BreakKeyClosesGraphicsAndUnwinds) {
  for (const char* before : {"", "T"}) {
    HeadlessFrontend fe(true, 2);
    fe.keys(before).ctrl_break();
    EXPECT_THROW(run_chart(prog), ChartBreak);
    EXPECT_FALSE(pc_framebuffer().active);
    EXPECT_EQ(running_chart(), nullptr);
    // The handler is gone again: a break now is noticed by nobody.
    pc_break_raise();
    EXPECT_NO_THROW(pc_break_check());
  }
}

// A break key that arrives while the astronomy or the smoothing runs: the
// computation stops at its next progress call and the chart ends as for a
// break at any other point, polling no more after it.
TEST_F(ChartTest, BreakWhileComputingStopsTheComputation) {
  struct BreakAtPoll : HeadlessFrontend {
    int polls = 0, break_at;
    explicit BreakAtPoll(int at) : HeadlessFrontend(true, 2), break_at(at) {}
    void poll_input() override {
      if (++polls == break_at) pc_break_raise();
    }
  };
  // The poll count of a whole fresh chart, to place breaks within it.
  int whole = 0;
  {
    BreakAtPoll fe(0);
    fe.key('x');
    run_chart(prog);
    whole = fe.polls;
  }
  ASSERT_GT(whole, 100);
  for (int at : {3, 40, whole / 2, whole - 660}) {
    BreakAtPoll fe(at);
    EXPECT_THROW(run_chart(prog), ChartBreak) << at;
    EXPECT_EQ(fe.polls, at) << at;
    EXPECT_FALSE(pc_framebuffer().active) << at;
    EXPECT_EQ(running_chart(), nullptr) << at;
  }
}

TEST_F(ChartTest, TextStyleErrorClosesGraphicsWithTheMessage) {
  HeadlessFrontend fe(true, 2);
  int driver = DETECT, mode = 0;
  registerfarbgidriver(EGAVGA_driver_far);
  initgraph(&driver, &mode, "");
  ASSERT_TRUE(pc_framebuffer().active);
  try {
    set_chart_text_style(GOTHIC_FONT, HORIZ_DIR, 1);  // not linked
    ADD_FAILURE() << "no error";
  } catch (const ChartFatal& e) {
    EXPECT_EQ(e.message, std::string(" Graphics System Error: ") + grapherrormsg(grFontNotFound) + "\n");
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_FALSE(pc_framebuffer().active);
}

// The chart of a date of any year in range: the title's year, the window
// start (16:00 CST the day before) and the weekdays of the day labels, over
// leap days, both ends of the range and the end of 32-bit time.
TEST_F(ChartTest, DatesOfOtherYears) {
  struct {
    int year, month, day;
    const char* label1;
    const char* label2;
  } cases[] = {
      {2000, 2, 28, "am Mon Feb 28 pm", "am Tue Feb 29 pm"},  // 2000 is a leap year
      {1900, 2, 28, "am Wed Feb 28 pm", "am Thu Mar 01 pm"},  // 1900 and 2100 are not
      {2100, 2, 28, "am Sun Feb 28 pm", "am Mon Mar 01 pm"},
      {2000, 3, 1, "am Wed Mar 01 pm", "am Thu Mar 02 pm"},
      {2038, 1, 19, "am Tue Jan 19 pm", "am Wed Jan 20 pm"},  // the window crosses 2^31 seconds
      {2100, 12, 31, "am Fri Dec 31 pm", "am Sat Jan 01 pm"},
      {1900, 1, 1, "am Mon Jan 01 pm", "am Tue Jan 02 pm"},    // the window starts in 1899
      {1901, 12, 13, "am Fri Dec 13 pm", "am Sat Dec 14 pm"},  // the window crosses -2^31 seconds
      {2027, 4, 3, "am Sat Apr 03 pm", "am Sun Apr 04 pm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    prog.app.prediction_year = int16_t(c.year);
    prog.app.month = int16_t(c.month - 1);
    prog.app.day = int16_t(c.day);
    HeadlessFrontend fe(true, 2);
    int year_drawn = 0;
    float moon_lit = -1;
    fe.then([&] {
        year_drawn = running_chart()->input.year;
        moon_lit = running_chart()->model->table.illumination[1];
      }).key(27);
    const ChartState st = run_chart(prog);
    EXPECT_EQ(year_drawn, c.year);
    EXPECT_STREQ(st.day_labels[1], c.label1);
    EXPECT_STREQ(st.day_labels[2], c.label2);
    struct tm tm {};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day - 1;
    tm.tm_hour = 16 + 6;
    EXPECT_EQ(st.window_start, int64_t(timegm(&tm)));
    EXPECT_GE(moon_lit, 0);
    EXPECT_LE(moon_lit, 100);
  }
  EXPECT_EQ(chart_title("Little Rock", 2027), "Chart of Little Rock Predictions { 2027 }");
}

TEST(ChartDates, WindowStartAndDisplayClass) {
  // 16:00 local standard time of the day before the date.
  EventTableInput in{0, 1, 3445, 9217, 6, 1994};
  in.clock = parse_clock_zone("CST6CDT");
  EXPECT_EQ(event_window_start(in), 757382400 + 6 * 3600 - 8 * 3600);
  in.month = 3;
  in.day = 3;
  EXPECT_EQ(event_window_start(in), 757382400 + 6 * 3600 + 91 * 86400 + 16 * 3600);
  in.clock = parse_clock_zone("EST5");
  EXPECT_EQ(event_window_start(in), 757382400 + 5 * 3600 + 91 * 86400 + 16 * 3600);
  EXPECT_EQ(chart_display_class(199), 0);
  EXPECT_EQ(chart_display_class(200), 0);
  EXPECT_EQ(chart_display_class(349), 1);
  EXPECT_EQ(chart_display_class(350), 1);
  EXPECT_EQ(chart_display_class(479), 2);
}

}  // namespace

// Where the curve would rise above the scale's 100 level it runs along that
// top edge: the rule, the day labels and the status line above it keep
// their pixels, in every display class.
TEST_F(ChartTest, TheCurveStaysInItsPlotAndRunsAlongTheTopWhereCut) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    HeadlessFrontend fe(false, mode);
    int cut = 0;
    fe.then([&] {
      const ChartSession& c = *running_chart();
      const ChartLayout& l = c.layout();
      const ActivityCurve heights = scaled_curve(c.model->smoothed, chart_curve_scale(l));
      const PcFramebuffer& fb = pc_framebuffer();
      for (int i = 1; i < c.state.maxx - 1; ++i) {
        const int y = int(float(l.baseline) - heights[i]);
        if (y >= l.tick_top) continue;
        ++cut;
        EXPECT_EQ(fb.pixels[l.tick_top * fb.width + i], getmaxcolor()) << "column " << i;  // along the top edge
        // Above it nothing of the curve: the rule keeps its colour, and the
        // header between the status line and the rule has no white.
        EXPECT_NE(fb.pixels[l.rule_y * fb.width + i], getmaxcolor() == 1 ? 0 : WHITE) << "column " << i;
        if (getmaxcolor() != 1) {
          EXPECT_EQ(count_colour(WHITE, i, l.status_bottom, i, l.rule_y), 0) << "column " << i;
        }
      }
    });
    fe.key(27);
    run_chart(prog);
    EXPECT_GT(cut, 0);  // 3 April rises above the scale near the end
  }
}
