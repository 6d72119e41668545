// The whole program in the headless front end: keys in, screen cells and
// attributes out, the profile in a temporary current directory.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "chart/session.h"
#include "frontend/headless/headless.h"
#include "places/profile.h"
#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"
#include "shell/program.h"
#include "state/program.h"
#include "state/run_place.h"
#include "support/clock.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

void write_file(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

const char* const HEADER_LINE = "........NAME........ ##,## ###,## ##\n";
const char* const DEFAULT_SETTINGS = "A A A  46 LPT1        LAT    LON  TimeZone \n";

// Code-page-437 characters in a UTF-8 text.
int glyphs(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// Where the main menu's items lie: entry i on row MENU_FIRST_ROW + i.
constexpr int MENU_FIRST_ROW = 8;
constexpr int MENU_ITEM_COL = 19;
constexpr int MENU_ITEM_WIDTH = 40;

// The entries drawn in the highlight attribute.
std::vector<int> highlighted_entries(const HeadlessFrontend& fe) {
  std::vector<int> rows;
  for (int i = 0; i < 8; ++i)
    if (fe.attr_at(MENU_FIRST_ROW + i, MENU_ITEM_COL + 5) == 0x4E) rows.push_back(i);
  return rows;
}

class Scenario : public ::testing::Test {
 protected:
  void SetUp() override {
    fe_.set_time(utc_seconds(2026, 5, 14, 12));  // 14 May at noon, the same day in every usual time zone
    // The user's own screen before the program starts.
    pc_video_set_cursor(3, 0);
    for (char c : std::string("user$ ")) {
      int row, col;
      pc_video_get_cursor(row, col);
      pc_video_write_char_attr(uint8_t(c), 0x07, 1);
      pc_video_set_cursor(row, col + 1);
    }
    std::memcpy(user_screen_, pc_text_page().cells, PC_PAGE_BYTES);
  }
  // The user's screen, cursor position and normal cursor shape are back.
  void expect_user_screen_restored() {
    const TextPage& p = pc_text_page();
    EXPECT_EQ(std::memcmp(p.cells, user_screen_, PC_PAGE_BYTES), 0) << fe_.screen_text();
    EXPECT_EQ(p.cursor_row, 3);
    EXPECT_EQ(p.cursor_col, 6);
    EXPECT_EQ(p.cursor_start, 6);
    EXPECT_EQ(p.cursor_end, 7);
  }

  // The text (UTF-8) on the screen from (row, col).
  void expect_text(int row, int col, const std::string& utf8) {
    EXPECT_EQ(fe_.text_at(row, col, glyphs(utf8)), utf8) << "row " << row << " column " << col;
  }

  // A banner whose text (n code-page-437 characters, given as UTF-8) is
  // centred on the row in a style-2 frame.
  void expect_banner(int row, const std::string& utf8, int n) {
    ASSERT_EQ(glyphs(utf8), n);
    EXPECT_EQ(fe_.text_at(row, (80 - n) / 2, n), utf8) << "row " << row;
    EXPECT_EQ(fe_.attr_at(row, (80 - n) / 2), 0x6F) << "row " << row;
    EXPECT_EQ(fe_.char_at(row - 1, (80 - n) / 2 - 1), 0xD5) << "row " << row;
    EXPECT_EQ(fe_.char_at(row + 1, (n + 80) / 2), 0xBE) << "row " << row;
    EXPECT_EQ(fe_.attr_at(row + 1, (n + 80) / 2), 0x1E) << "row " << row;
  }

  HeadlessFrontend fe_;
  ScratchDir scratch_{"scenario"};
  const fs::path dir_ = scratch_.path();
  uint8_t user_screen_[PC_PAGE_BYTES];
  std::string console_;
  Program prog;  // the program of the last run, as it ended
  // Runs a fresh program for the year to its end on the attached front end.
  int run_program(int year = DEFAULT_PREDICTION_YEAR, const RunPlace* place = nullptr) {
    prog = Program(year);
    return program_main(prog, &console_, place);
  }
};

TEST_F(Scenario, MainScreenMenuAndBanners) {
  bool seen = false;
  fe_.then([&] {
    seen = true;
    // Blue main screen with a double frame.
    EXPECT_EQ(fe_.char_at(0, 0), 0xC9);
    EXPECT_EQ(fe_.char_at(0, 79), 0xBB);
    EXPECT_EQ(fe_.char_at(24, 0), 0xC8);
    EXPECT_EQ(fe_.char_at(24, 79), 0xBC);
    EXPECT_EQ(fe_.char_at(12, 0), 0xBA);
    EXPECT_EQ(fe_.char_at(12, 79), 0xBA);
    EXPECT_EQ(fe_.attr_at(24, 40), 0x1E);
    EXPECT_EQ(fe_.char_at(12, 5), ' ');
    EXPECT_EQ(fe_.attr_at(12, 5), 0x1E);

    // The menu: double frame in 0x6E, its title, eight lettered entries.
    EXPECT_EQ(fe_.char_at(7, 18), 0xC9);
    EXPECT_EQ(fe_.char_at(16, 59), 0xBC);
    EXPECT_EQ(fe_.attr_at(7, 18), 0x6E);
    EXPECT_EQ(fe_.attr_at(12, 59), 0x6E);
    EXPECT_EQ(fe_.text_at(7, 33, 11), "╣ Lunafin ╠");
    const char* const labels[8] = {
        " A. Pick a location for predictions",     " B. Set the date for the predictions",
        " C. Graphically display the predictions", " D. Search DataBase for a Specific name",
        " E. Add or Remove a Special selection",   " F. Assign a printer and output port",
        " G. Read information about this program", " H. ♦ Quit/Exit/End/Abort/Stop/Escape ♦"};
    for (int i = 0; i < 8; ++i) {
      std::string label = labels[i];
      label.append(size_t(MENU_ITEM_WIDTH - glyphs(label)), ' ');
      EXPECT_EQ(fe_.text_at(MENU_FIRST_ROW + i, MENU_ITEM_COL, MENU_ITEM_WIDTH), label);
      int attr = i == 2 ? 0x4E : 0x70;  // the chart entry is highlighted first
      EXPECT_EQ(fe_.attr_at(MENU_FIRST_ROW + i, MENU_ITEM_COL), attr) << i;
      EXPECT_EQ(fe_.attr_at(MENU_FIRST_ROW + i, MENU_ITEM_COL + MENU_ITEM_WIDTH - 1), attr) << i;
    }
    // Its shadow: one row down, two columns right, attribute 0x07.
    EXPECT_EQ(fe_.attr_at(17, 20), 0x07);
    EXPECT_EQ(fe_.attr_at(17, 19), 0x1E);
    EXPECT_EQ(fe_.attr_at(8, 60), 0x07);
    EXPECT_EQ(fe_.attr_at(8, 61), 0x07);
    EXPECT_EQ(fe_.attr_at(7, 60), 0x1E);

    // Banners of a run without a profile.
    expect_banner(2, " ► Predictions for Almyra on May 14, 1994 ◄ ", 44);
    expect_banner(5, " Arkansas A-H, Arkansas ", 24);
    expect_banner(19, " ► Printer output styled for Epson MX-80 » LPT1 ◄ ", 50);
    expect_banner(22, " Located 34°24' N, 91°25' W; Time Zone 6 ", 41);
    EXPECT_EQ(fe_.text_at(22, 2, 8), "Version:");
    EXPECT_EQ(fe_.attr_at(22, 2), 0x1E);
    EXPECT_EQ(fe_.text_at(23, 2, 8), "Arkansas");
    EXPECT_EQ(fe_.attr_at(23, 2), 0x1F);
    EXPECT_EQ(fe_.text_at(22, 70, 8), "Release:");
    EXPECT_EQ(fe_.attr_at(22, 70), 0x1E);
    EXPECT_EQ(fe_.text_at(23, 72, 3), "'H'");
    EXPECT_EQ(fe_.attr_at(23, 72), 0x1F);

    // The mouse driver as start-up left it.
    EXPECT_EQ(pc_mouse_state().mask, 0x55);
    EXPECT_EQ(pc_mouse_state().ratio_h, 48);
    EXPECT_EQ(pc_mouse_state().ratio_v, 48);
  });
  fe_.keys("h");
  EXPECT_EQ(run_program(), 0);
  EXPECT_TRUE(seen);
  EXPECT_EQ(console_, "");
  expect_user_screen_restored();
  EXPECT_EQ(pc_mouse_state().mask, 0);
  EXPECT_EQ(pc_mouse_state().ratio_h, 8);
  EXPECT_EQ(pc_mouse_state().ratio_v, 16);
  EXPECT_EQ(read_file(dir_ / "userpro.fil"), std::string(DEFAULT_SETTINGS) + HEADER_LINE);
}

TEST_F(Scenario, SpecialPlaceBannersLeadingDotAndTwoDigitMinutes) {
  // Region 0 has 20 areas, so area letter U is the 'Special' Places pseudo-area.
  write_file(dir_ / "userpro.fil", std::string("A U B  46 LPT1        LAT    LON  TimeZone \n") + HEADER_LINE +
                                       "Lake Hole            34,05  92,30  6\n"
                                       ".Dot Pond            33,05  94,02  6\n");
  fe_.then([&] {
    expect_banner(2, " ► Predictions for Dot Pond on May 14, 1994 ◄ ", 46);
    expect_banner(5, " 'Special' Places, Arkansas ", 28);
    expect_banner(22, " Located 33°05' N, 94°02' W; Time Zone 6 ", 41);
    EXPECT_STREQ(prog.app.place_name, "Dot Pond");  // the stored name lost its full stop too
  });
  fe_.keys("h");
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(read_file(dir_ / "userpro.fil"), std::string("A U B  46 LPT1        LAT    LON  TimeZone \n") +
                                                 HEADER_LINE +
                                                 "Lake Hole            34,05  92,30  6\n"
                                                 "Dot Pond             33,05  94,02  6\n");
}

TEST_F(Scenario, ChoicesShowInTheBannersAndComeBackInTheNextRun) {
  auto expect_choices = [&] {
    expect_banner(2, " ► Predictions for Bayou Meto on May 14, 1994 ◄ ", 48);
    expect_banner(22, " Located 34°13' N, 91°31' W; Time Zone 6 ", 41);
    expect_banner(19, " ► Printer output styled for AMT Office Printer » COM1 ◄ ", 57);
  };
  // Place C of the first area of the first region; model A and output E (COM1).
  fe_.keys("ac").keys("fae").then(expect_choices).keys("h");
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(read_file(dir_ / "userpro.fil"),
            std::string("A A C   0 COM1        LAT    LON  TimeZone \n") + HEADER_LINE);

  HeadlessFrontend again;
  again.set_time(utc_seconds(2026, 5, 14, 12));
  again.then(expect_choices).key(27);
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(again.pending(), 0u);
}

TEST_F(Scenario, EscapeAndQuitEndTheSameWayOnlyQuitSetsTheRunState) {
  struct Case {
    const char* name;
    std::function<void(HeadlessFrontend&)> script;
    int run_state;
  };
  const Case cases[] = {
      {"Escape", [](HeadlessFrontend& fe) { fe.key(27); }, RUN_RUNNING},
      {"letter h", [](HeadlessFrontend& fe) { fe.keys("H"); }, RUN_QUIT},
      {"arrows to entry 7 and Enter", [](HeadlessFrontend& fe) { fe.ext(SCAN_UP).ext(SCAN_UP).ext(SCAN_UP).key(13); },
       RUN_QUIT},
      {"right mouse button", [](HeadlessFrontend& fe) { fe.click(1); }, RUN_RUNNING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "userpro.fil");
    HeadlessFrontend fe;
    fe.set_time(utc_seconds(2026, 5, 14, 12));
    std::memcpy(pc_text_page().cells, user_screen_, PC_PAGE_BYTES);
    pc_video_set_cursor(3, 6);
    c.script(fe);
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(prog.run_state, c.run_state);
    EXPECT_EQ(fe.pending(), 0u);
    expect_user_screen_restored();
    EXPECT_EQ(read_file(dir_ / "userpro.fil"), std::string(DEFAULT_SETTINGS) + HEADER_LINE);
  }
}

TEST_F(Scenario, HighlightAfterEachEntry) {
  struct Step {
    const char* entry;                             // the letter that chooses it
    std::function<void(HeadlessFrontend&)> leave;  // keys that leave its operation unchanged
    int highlighted;
  };
  auto escape = [](HeadlessFrontend& fe) { fe.key(27); };
  const Step steps[] = {
      {"a", escape, 1},
      {"b", [](HeadlessFrontend& fe) { fe.key(27).key(27); }, 2},  // day field, then the month list
      {"c", escape, 0},
      {"d", escape, 2},
      {"e", escape, 0},
      {"f", escape, 2},
      {"g", [](HeadlessFrontend& fe) { fe.key(' '); }, 6},
      {"g", [](HeadlessFrontend& fe) { fe.click(0); }, 6},
  };
  fe_.then([&] { EXPECT_EQ(highlighted_entries(fe_), std::vector<int>{2}); });
  for (const Step& step : steps) {
    fe_.keys(step.entry);
    step.leave(fe_);
    fe_.then(
        [&] { EXPECT_EQ(highlighted_entries(fe_), std::vector<int>{step.highlighted}) << "after " << step.entry; });
  }
  fe_.keys("h");
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(fe_.pending(), 0u);
}

TEST_F(Scenario, ChartIsChosenAtOnceAndTheTextScreenComesBack) {
  uint8_t menu_screen[PC_PAGE_BYTES];
  int64_t slept_in_chart = 0;
  bool in_chart = false;
  fe_.then([&] { std::memcpy(menu_screen, pc_text_page().cells, PC_PAGE_BYTES); });
  fe_.keys("c").then([&] {
    in_chart = pc_framebuffer().active;
    EXPECT_NE(running_chart(), nullptr);
    slept_in_chart = fe_.slept_ms();
  });
  fe_.key(27).then([&] {
    EXPECT_FALSE(pc_framebuffer().active);
    EXPECT_EQ(running_chart(), nullptr);
    EXPECT_GE(fe_.slept_ms() - slept_in_chart, 500);
    // The text screen as it was, but for the highlight, which moved to entry 0.
    const uint8_t* now = pc_text_page().cells;
    for (int row = 0; row < PC_ROWS; ++row)
      for (int col = 0; col < PC_COLS; ++col) {
        int at = (row * PC_COLS + col) * 2;
        EXPECT_EQ(now[at], menu_screen[at]) << row << "," << col;
        if (row != MENU_FIRST_ROW && row != MENU_FIRST_ROW + 2) {
          EXPECT_EQ(now[at + 1], menu_screen[at + 1]) << row << "," << col;
        }
      }
    EXPECT_EQ(highlighted_entries(fe_), std::vector<int>{0});
  });
  fe_.keys("h");
  EXPECT_EQ(run_program(), 0);
  EXPECT_TRUE(in_chart);
}

TEST_F(Scenario, BreakKeyDuringTheChartReturnsToTheMenu) {
  int64_t slept_in_chart = 0;
  fe_.keys("c").then([&] { slept_in_chart = fe_.slept_ms(); }).ctrl_break().then([&] {
    // The break handler threw out of the chart: its session is gone, the
    // menu's chart entry has caught the break.
    EXPECT_FALSE(pc_framebuffer().active);
    EXPECT_EQ(running_chart(), nullptr);
    EXPECT_GE(fe_.slept_ms() - slept_in_chart, 500);
    EXPECT_EQ(fe_.char_at(7, 18), 0xC9);
    EXPECT_EQ(highlighted_entries(fe_), std::vector<int>{0});
  });
  // Back in the menu the break key is an ordinary key again.
  fe_.ctrl_break().then([&] { EXPECT_EQ(highlighted_entries(fe_), std::vector<int>{0}); }).keys("h");
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(prog.run_state, RUN_QUIT);
}

TEST_F(Scenario, WithoutAMouseDriverTheKeyboardAlone) {
  HeadlessFrontend fe(false);
  fe.set_time(utc_seconds(2026, 5, 14, 12));
  fe.then([&] {
      EXPECT_EQ(prog.app.mouse_present, 0);
      EXPECT_EQ(pc_mouse_state().handler, nullptr);
    })
      .click(1)  // no driver: this is not Escape
      .keys("h");
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(prog.run_state, RUN_QUIT);
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(Scenario, BreakKeyOutsideTheChartIsAnOrdinaryKey) {
  fe_.ctrl_break().then([&] { EXPECT_EQ(highlighted_entries(fe_), std::vector<int>{2}); }).keys("h");
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(prog.run_state, RUN_QUIT);
}

TEST_F(Scenario, InformationWindowAndTheHighlightAfterIt) {
  fe_.keys("g").then([&] {
    EXPECT_EQ(fe_.char_at(1, 1), 0xDA);
    EXPECT_EQ(fe_.char_at(23, 78), 0xD9);
    EXPECT_EQ(fe_.attr_at(1, 1), 0x1F);
    expect_text(2, 2, "                   Welcome to Lunafin ");
    EXPECT_EQ(fe_.attr_at(2, 2), 0x1F);
    expect_text(3, 2, " This program finds and graphically displays astronomic data needed to ");
    expect_text(8, 2, " better. The predictions account for MOONRISE, SUNRISE, MOONSET, ");
    expect_text(14, 2, "                           Good Luck Fishin' ! ");
    // Footer centred in the bottom frame line: 1 + (75 + 3 - 42) / 2 = 19.
    expect_text(23, 19, "<<< Strike a key when ready to proceed >>>");
    EXPECT_EQ(fe_.char_at(23, 18), 0xC4);
  });
  // The right mouse button leaves it like a key; the highlight stays on it.
  fe_.click(1).then([&] {
    expect_text(MENU_FIRST_ROW, MENU_ITEM_COL, " A. Pick a location for predictions");
    EXPECT_EQ(highlighted_entries(fe_), std::vector<int>{6});
  });
  fe_.keys("g").key(' ').then([&] { EXPECT_EQ(highlighted_entries(fe_), std::vector<int>{6}); }).keys("h");
  EXPECT_EQ(run_program(), 0);
}

TEST_F(Scenario, StartedOnTheTwentyNinthOfFebruary) {
  fe_.set_time(utc_seconds(2028, 2, 29, 12));
  fe_.then([&] {
    EXPECT_EQ(prog.app.month, 1);
    EXPECT_EQ(prog.app.day, 29);
    EXPECT_EQ(prog.app.days_in_month[1], 28);  // 1994 is not a leap year
    EXPECT_EQ(prog.app.first_weekday, 2);      // 1 February 1994 was a Tuesday
    expect_banner(2, " ► Predictions for Almyra on February 29, 1994 ◄ ", 49);
  });
  // The date picker chooses February at once and clamps the day; Enter keeps it.
  fe_.keys("b").then([&] { EXPECT_EQ(fe_.text_at(12, 41, 2), "28"); }).key(13).then([&] {
    EXPECT_EQ(prog.app.day, 28);
    expect_banner(2, " ► Predictions for Almyra on February 28, 1994 ◄ ", 49);
  });
  fe_.keys("b").keys("7\r").then([&] {
    expect_banner(2, " ► Predictions for Almyra on February 7, 1994 ◄ ", 48);
    expect_banner(19, " ► Printer output styled for Epson MX-80 » LPT1 ◄ ", 50);
  });
  fe_.keys("h");
  EXPECT_EQ(run_program(), 0);
}

// A run for another year, started on 29 February: a leap year keeps the day
// and its calendar has the 29th; a common year's picker clamps it to 28.
TEST_F(Scenario, TwentyNinthOfFebruaryInOtherYears) {
  struct {
    int year;
    int first_weekday;  // of 1 February
    const char* field;
  } cases[] = {{2000, 2, "29"}, {1900, 4, "28"}, {2100, 1, "28"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    HeadlessFrontend fe;
    fe.set_time(utc_seconds(2028, 2, 29, 12));
    const bool leap = c.year == 2000;
    const std::string year = std::to_string(c.year);
    fe.then([&] {
      EXPECT_EQ(prog.app.prediction_year, c.year);
      EXPECT_EQ(prog.app.day, 29);
      EXPECT_EQ(prog.app.days_in_month[1], leap ? 29 : 28);
      EXPECT_EQ(prog.app.first_weekday, c.first_weekday);
      EXPECT_EQ(fe.text_at(2, 15, 49), " ► Predictions for Almyra on February 29, " + year + " ◄ ");
    });
    // The calendar's last cell of February, and the day field.
    const int cell = c.first_weekday + (leap ? 29 : 28) - 1;
    fe.keys("b")
        .then([&] {
          EXPECT_EQ(fe.text_at(14 + cell / 7, 50 + 3 * (cell % 7), 2), leap ? "29" : "28");
          EXPECT_EQ(fe.text_at(14 + (cell + 1) / 7, 50 + 3 * ((cell + 1) % 7), 2), "  ");
          EXPECT_EQ(fe.text_at(12, 41, 2), c.field);
        })
        .key(13)
        .then([&] {
          EXPECT_EQ(fe.text_at(2, 15, 49),
                    " ► Predictions for Almyra on February " + std::string(c.field) + ", " + year + " ◄ ");
        });
    fe.keys("h");
    EXPECT_EQ(run_program(c.year), 0);
    EXPECT_EQ(fe.pending(), 0u);
    EXPECT_EQ(read_file(dir_ / "userpro.fil"), std::string(DEFAULT_SETTINGS) + HEADER_LINE);  // no year in it
  }
}

// The year's weekdays reach the chart: April 3, 2027 is a Saturday.
TEST_F(Scenario, ChosenDateOfAnotherYearInTheTitleAndTheChart) {
  // Esc in the day field offers the months; D is April.
  fe_.keys("b").key(27).keys("d").keys("3\r").then(
      [&] { expect_banner(2, " ► Predictions for Almyra on April 3, 2027 ◄ ", 45); });
  fe_.keys("c").then([&] {
    ASSERT_NE(running_chart(), nullptr);
    EXPECT_EQ(running_chart()->input.year, 2027);
    EXPECT_STREQ(running_chart()->state.day_labels[1], "am Sat Apr 03 pm");
    EXPECT_STREQ(running_chart()->state.day_labels[2], "am Sun Apr 04 pm");
  });
  fe_.key(27).keys("h");
  EXPECT_EQ(run_program(2027), 0);
  EXPECT_EQ(fe_.pending(), 0u);
}

// A place given on the command line is shown in place of the profile's and
// charted on its own clock, asked for the date chosen; Quit leaves the
// profile's place as it was. Another place chosen in the menus ends it: the
// banners, the chart and the profile then have that place, as always.
TEST_F(Scenario, ARunPlaceIsShownAndChartedAndTheProfileKeepsItsOwnPlace) {
  const std::string profile = std::string("A U A  46 LPT1        LAT    LON  TimeZone \n") + HEADER_LINE +
                              "Little Rock          34,45  92,17  6\n";
  std::vector<std::vector<int>> asked;  // year, month (0-11) and day of each clock asked for
  RunPlace place;
  place.name = "Sydney";
  place.area_text = "New South Wales, Australia";
  place.zone_name = "Australia/Sydney";
  place.latitude = -3352;
  place.longitude = -15113;
  place.time_zone = -10;
  place.clock = [&asked](int year, int month, int day) {
    asked.push_back({year, month, day});
    ClockZone clock;
    clock.period_count = 1;
    clock.periods[0] = ClockPeriod{0, 36000, false, "TEST"};
    return clock;
  };
  auto banner_of = [&](int row, const std::string& text) { expect_banner(row, text, glyphs(text)); };

  write_file(dir_ / "userpro.fil", profile);
  fe_.then([&] {
    banner_of(2, " ► Predictions for Sydney on May 14, 1994 ◄ ");
    banner_of(5, " New South Wales, Australia ");
    banner_of(22, " Located 33°52' S, 151°13' E; Time Zone Australia/Sydney ");
  });
  fe_.keys("b").key(27).keys("d").keys("3\r").then(
      [&] { banner_of(2, " ► Predictions for Sydney on April 3, 1994 ◄ "); });
  fe_.keys("c").then([&] {
    ASSERT_NE(running_chart(), nullptr);
    const PredictionInput& in = running_chart()->input;
    EXPECT_EQ(in.latitude, -3352);
    EXPECT_EQ(in.longitude, -15113);
    EXPECT_EQ(in.month, 3);
    EXPECT_EQ(in.day, 3);
    ASSERT_EQ(in.clock.period_count, 1);
    EXPECT_STREQ(in.clock.periods[0].abbreviation, "TEST");
    EXPECT_STREQ(running_chart()->place_name, "Sydney");
  });
  fe_.key(27).keys("h");
  EXPECT_EQ(run_program(DEFAULT_PREDICTION_YEAR, &place), 0);
  EXPECT_EQ(fe_.pending(), 0u);
  EXPECT_EQ(asked, (std::vector<std::vector<int>>{{1994, 3, 3}}));
  EXPECT_EQ(read_file(dir_ / "userpro.fil"), profile);

  // Place C of the first area of the first region, chosen in the menus
  // (the picker opens on the profile's place, the first area's first).
  write_file(dir_ / "userpro.fil", std::string(DEFAULT_SETTINGS) + HEADER_LINE);
  asked.clear();
  HeadlessFrontend again;
  again.set_time(utc_seconds(2026, 5, 14, 12));
  again.keys("ac").then([&] {
    expect_banner(2, " ► Predictions for Bayou Meto on May 14, 1994 ◄ ", 48);
    expect_banner(22, " Located 34°13' N, 91°31' W; Time Zone 6 ", 41);
    EXPECT_EQ(prog.app.run_place, nullptr);
  });
  again.keys("c").then([&] {
    ASSERT_NE(running_chart(), nullptr);
    EXPECT_EQ(running_chart()->input.latitude, 3413);
    EXPECT_EQ(running_chart()->input.clock.period_count, 0);  // TZ's clock, as for every gazetteer place
  });
  again.key(27).keys("h");
  EXPECT_EQ(run_program(DEFAULT_PREDICTION_YEAR, &place), 0);
  EXPECT_EQ(again.pending(), 0u);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(read_file(dir_ / "userpro.fil"),
            std::string("A A C  46 LPT1        LAT    LON  TimeZone \n") + HEADER_LINE);
}

TEST_F(Scenario, TerminalClosedInTheMenuADialogOrTheChartEndsAsQuitDoes) {
  const struct {
    const char* where;
    const char* keys;
    bool graphics;  // graphics mode is on when the terminal goes away
  } cases[] = {{"in the menu", "", false},
               {"in the information window", "g", false},
               {"in the chart", "c", true},
               {"while the printer takes nothing", "cP", true}};
  // LPT1 (the default output) is a FIFO whose reader, this test, never reads.
  ASSERT_EQ(mkfifo("lp.fifo", 0600), 0);
  const int reader = open("lp.fifo", O_RDWR | O_NONBLOCK);
  const std::string block(4096, 'f');
  while (write(reader, block.data(), block.size()) > 0) {
  }
  setenv("LUNAFIN_LPT1", "lp.fifo", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    fs::remove(dir_ / "userpro.fil");
    HeadlessFrontend fe;
    fe.set_time(utc_seconds(2026, 5, 14, 12));
    std::memcpy(pc_text_page().cells, user_screen_, PC_PAGE_BYTES);
    pc_video_set_cursor(3, 6);
    bool graphics = !c.graphics;
    fe.keys(c.keys).then([&] { graphics = pc_framebuffer().active; }).shutdown();
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(graphics, c.graphics);
    EXPECT_EQ(prog.run_state, RUN_QUIT);
    EXPECT_FALSE(pc_framebuffer().active);
    expect_user_screen_restored();
    EXPECT_EQ(read_file(dir_ / "userpro.fil"), std::string(DEFAULT_SETTINGS) + HEADER_LINE);
  }
  unsetenv("LUNAFIN_LPT1");
  close(reader);
}

TEST_F(Scenario, AnUnexpectedErrorStillWritesTheProfileAndRestoresTheScreen) {
  // Choices made, then the run fails (memory ran out): the screen comes back,
  // the choices are saved, and the error goes on to the caller to report.
  fe_.keys("ac").keys("fae").then([] { throw std::bad_alloc(); });
  EXPECT_THROW(run_program(), std::bad_alloc);
  expect_user_screen_restored();
  EXPECT_EQ(read_file(dir_ / "userpro.fil"),
            std::string("A A C   0 COM1        LAT    LON  TimeZone \n") + HEADER_LINE);
}

// The profile cannot be written: the menu is drawn but not run, the user's
// screen comes back, the message is printed and the old contents stay.
class ProfileCannotBeWritten : public Scenario {
 protected:
  void run_and_expect_refusal() {
    EXPECT_NE(run_program(), 0);
    EXPECT_EQ(prog.run_state, RUN_CANNOT_CREATE_PROFILE);
    EXPECT_EQ(console_, "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n");
    expect_user_screen_restored();
  }
  const std::string old_profile_ = std::string("B C D  12 COM2        LAT    LON  TimeZone \n") + HEADER_LINE +
                                   "Lake Hole            34,05  92,30  6\n";
};

TEST_F(ProfileCannotBeWritten, NameTakenByADirectory) {
  fs::create_directory(dir_ / "userpro.fil");
  write_file(dir_ / "userpro.fil" / "keep", old_profile_);
  fe_.keys("h");  // never read: the menu is not run
  run_and_expect_refusal();
  EXPECT_EQ(fe_.pending(), 1u);
  EXPECT_TRUE(fs::is_directory(dir_ / "userpro.fil"));
  EXPECT_EQ(read_file(dir_ / "userpro.fil" / "keep"), old_profile_);
}

// Sets or clears the immutable flag of a file; false when the file system or
// the user cannot.
bool set_immutable(const fs::path& p, bool on) {
  int fd = open(p.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return ok;
}

TEST_F(ProfileCannotBeWritten, ImmutableFileStaysByteForByte) {
  // Permission bits do not stop root, an immutable file does.
  const fs::path profile = dir_ / "userpro.fil";
  write_file(profile, old_profile_);
  if (!set_immutable(profile, true)) GTEST_SKIP() << "this file system or user cannot make a file immutable";
  struct Unlock {
    fs::path p;
    ~Unlock() { set_immutable(p, false); }
  } unlock{profile};
  run_and_expect_refusal();
  EXPECT_EQ(read_file(profile), old_profile_);
}

TEST_F(Scenario, ProfileWriteFailingAtQuitKeepsTheOldFileAndSaysSo) {
  const fs::path profile = dir_ / "userpro.fil";
  const std::string old_profile = std::string("A A C   0 COM1        LAT    LON  TimeZone \n") + HEADER_LINE;
  write_file(profile, old_profile);
  // The start-up check passes; the file becomes unwritable while the menu runs.
  bool locked = false;
  fe_.then([&] {
    if (geteuid() != 0) {
      fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
      locked = true;
    } else {
      locked = set_immutable(profile, true);
    }
  });
  fe_.keys("h");
  int status = run_program();
  set_immutable(profile, false);
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::replace);
  if (!locked) GTEST_SKIP() << "this file system or user cannot make a file immutable";
  EXPECT_NE(status, 0);
  EXPECT_EQ(prog.run_state, RUN_QUIT);
  EXPECT_EQ(console_, "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n");
  expect_user_screen_restored();
  EXPECT_EQ(read_file(profile), old_profile);
}

TEST_F(ProfileCannotBeWritten, ReadOnlyFileOrDirectory) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  for (bool read_only_dir : {false, true}) {
    SCOPED_TRACE(read_only_dir ? "read-only directory" : "read-only file");
    write_file(dir_ / "userpro.fil", old_profile_);
    fs::permissions(dir_ / "userpro.fil", fs::perms::owner_read, fs::perm_options::replace);
    if (read_only_dir) {
      fs::permissions(dir_ / "userpro.fil", fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
      fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    }
    HeadlessFrontend fe;
    std::memcpy(pc_text_page().cells, user_screen_, PC_PAGE_BYTES);
    pc_video_set_cursor(3, 6);
    console_.clear();
    EXPECT_NE(run_program(), 0);
    EXPECT_EQ(prog.run_state, RUN_CANNOT_CREATE_PROFILE);
    EXPECT_EQ(console_, "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n");
    expect_user_screen_restored();
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_EQ(read_file(dir_ / "userpro.fil"), old_profile_);
    fs::permissions(dir_ / "userpro.fil", fs::perms::owner_all, fs::perm_options::replace);
    fs::remove(dir_ / "userpro.fil");
  }
}
// A run that may not save the profile says so before the menu and after the
// screen is restored, keeps the file and ends with status 1.
const char* const UNREADABLE_NOTICE = " userpro.fil cannot be read: it is kept, and changes will not be saved. ";
const char* const UNREADABLE_MESSAGE = "userpro.fil could not be read: it is kept, and changes were not saved.\n";
const char* const IN_USE_NOTICE = " Another Lunafin is using userpro.fil: changes will not be saved. ";
const char* const IN_USE_MESSAGE = "Another Lunafin was using userpro.fil: changes were not saved.\n";

bool row_shows(const HeadlessFrontend& fe, int row, const std::string& text) {
  return fe.row_text(row).find(text) != std::string::npos;
}

// The program run in a child process: what the script noted, the console
// message and the exit status. With `as_nobody`, a child of the superuser
// becomes the user nobody first (the superuser reads every file); status 77
// when it cannot.
struct ChildRun {
  int status = -1;
  std::string note, console;
};

ChildRun run_program_in_child(const std::function<void(HeadlessFrontend&, std::string&)>& script, bool as_nobody) {
  int out[2];
  if (pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    if (as_nobody && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(77);
    HeadlessFrontend fe;
    fe.set_time(utc_seconds(2026, 5, 14, 12));
    std::string note, console;
    script(fe, note);
    int status = 99;
    try {
      status = program_main(&console);
    } catch (...) {
    }
    std::string report = note + '\0' + console;
    if (write(out[1], report.data(), report.size()) != ssize_t(report.size())) status = 98;
    _exit(status);
  }
  close(out[1]);
  std::string report;
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) report.append(buf, size_t(n));
  close(out[0]);
  ChildRun run;
  int wstatus = 0;
  if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  size_t nul = report.find('\0');
  if (nul != std::string::npos) {
    run.note = report.substr(0, nul);
    run.console = report.substr(nul + 1);
  }
  return run;
}

TEST_F(Scenario, UnreadableProfileIsKeptAndTheRunSaysSo) {
  const fs::path profile = dir_ / "userpro.fil";
  const std::string old_profile = std::string("B C D  12 COM2        LAT    LON  TimeZone \n") + HEADER_LINE +
                                  "Lake Hole            34,05  92,30  6\n";
  // Write-only, and no permission at all: neither can be read, so neither
  // run may save; the file keeps its contents and its mode.
  for (fs::perms mode : {fs::perms::owner_write, fs::perms::none}) {
    SCOPED_TRACE(mode == fs::perms::none ? "mode 000" : "mode 0200");
    write_file(profile, old_profile);
    fs::permissions(profile, mode, fs::perm_options::replace);
    if (geteuid() == 0) {
      ASSERT_EQ(chown(dir_.c_str(), 65534, 65534), 0);
      ASSERT_EQ(chown(profile.c_str(), 65534, 65534), 0);
    }
    ChildRun run = run_program_in_child(
        [](HeadlessFrontend& fe, std::string& note) {
          fe.then([&] {
              // The run works on the defaults, the notice over the menu.
              if (row_shows(fe, 12, UNREADABLE_NOTICE)) note += "notice ";
              if (row_shows(fe, 19, "Epson MX-80 » LPT1")) note += "defaults ";
            })
              .key(13)
              .then([&] {
                if (!row_shows(fe, 12, UNREADABLE_NOTICE) && highlighted_entries(fe) == std::vector<int>{2})
                  note += "menu";
              })
              .keys("fae")  // a printer chosen: still not saved
              .keys("h");
        },
        true);
    if (run.status == 77) GTEST_SKIP() << "cannot become the user nobody";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.note, "notice defaults menu");
    EXPECT_EQ(run.console, UNREADABLE_MESSAGE);
    EXPECT_EQ(fs::status(profile).permissions(), mode);
    fs::permissions(profile, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    EXPECT_EQ(read_file(profile), old_profile);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  }
}

TEST_F(Scenario, SecondProgramOnOneProfileIsToldItsChoicesAreNotSaved) {
  // The first program picks a place and waits in its menu until told to quit.
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    close(ready[0]);
    close(go[1]);
    HeadlessFrontend fe;
    fe.set_time(utc_seconds(2026, 5, 14, 12));
    char c = 0;
    fe.keys("ac")
        .then([&] {
          if (write(ready[1], "r", 1) != 1 || read(go[0], &c, 1) != 1) _exit(97);
        })
        .keys("h");
    std::string console;
    int status = 99;
    try {
      status = program_main(&console);
    } catch (...) {
    }
    _exit(status);
  }
  close(ready[1]);
  close(go[0]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1) << "the first program did not reach its menu";

  // The second chooses a printer and quits while the first still runs.
  bool noticed = false;
  fe_.then([&] { noticed = row_shows(fe_, 12, IN_USE_NOTICE); }).key(13).keys("fae").keys("h");
  EXPECT_EQ(run_program(), 1);
  EXPECT_TRUE(noticed);
  EXPECT_EQ(console_, IN_USE_MESSAGE);
  expect_user_screen_restored();
  EXPECT_FALSE(fs::exists(dir_ / "userpro.fil"));

  // The first quits and saves its place.
  ASSERT_EQ(write(go[1], "g", 1), 1);
  int wstatus = 0;
  ASSERT_EQ(waitpid(first, &wstatus, 0), first);
  EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) << wstatus;
  close(ready[0]);
  close(go[1]);
  EXPECT_EQ(read_file(dir_ / "userpro.fil"),
            std::string("A A C  46 LPT1        LAT    LON  TimeZone \n") + HEADER_LINE);

  // With the first gone, the next run saves as usual.
  HeadlessFrontend fe;
  fe.set_time(utc_seconds(2026, 5, 14, 12));
  fe.keys("fae").keys("h");
  console_.clear();
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(console_, "");
  EXPECT_EQ(read_file(dir_ / "userpro.fil"),
            std::string("A A C   0 COM1        LAT    LON  TimeZone \n") + HEADER_LINE);
}

TEST_F(Scenario, ProfileChangedByAnotherProgramDuringTheRunIsKept) {
  const fs::path profile = dir_ / "userpro.fil";
  write_file(profile, std::string(DEFAULT_SETTINGS) + HEADER_LINE);
  const std::string edited = std::string("A A C  46 COM2        LAT    LON  TimeZone \n") + HEADER_LINE +
                             "Edited In              34,05  92,30  6\n";
  fe_.then([&] { write_file(profile, edited); }).keys("fae").keys("h");  // an editor saves meanwhile
  EXPECT_EQ(run_program(), 1);
  EXPECT_EQ(console_, "userpro.fil changed during the run: it is kept, and changes were not saved.\n");
  expect_user_screen_restored();
  EXPECT_EQ(read_file(profile), edited);
}

TEST_F(Scenario, LinkedProfileIsSavedThroughTheLink) {
  // Written by an older run without the labels: a save shows in the bytes.
  const std::string old_profile = std::string("B C D  12 COM2\n") + HEADER_LINE;
  const std::string saved = std::string("B C D  12 COM2        LAT    LON  TimeZone \n") + HEADER_LINE;
  const std::string fresh = std::string(DEFAULT_SETTINGS) + HEADER_LINE;
  struct Case {
    const char* name;
    const char* link;    // userpro.fil -> link
    const char* second;  // a second link, when the first points at one
    const char* target;  // the file at the end, from the test's directory
    bool exists;
  };
  const Case cases[] = {
      {"relative link into a directory", "store/real.fil", nullptr, "store/real.fil", true},
      {"absolute link", "@store/real.fil", nullptr, "store/real.fil", true},
      {"link to a link", "store/hop", "../store/deep/real.fil", "store/deep/real.fil", true},
      {"dangling link", "store/new.fil", nullptr, "store/new.fil", false},
      {"dangling link to a link", "store/hop", "deep/new.fil", "store/deep/new.fil", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "store");
    fs::remove(dir_ / "userpro.fil");
    fs::create_directories(dir_ / "store" / "deep");
    std::string link = c.link[0] == '@' ? (dir_ / (c.link + 1)).string() : c.link;
    fs::create_symlink(link, dir_ / "userpro.fil");
    if (c.second) fs::create_symlink(c.second, dir_ / "store" / "hop");
    if (c.exists) {
      write_file(dir_ / c.target, old_profile);
      fs::permissions(dir_ / c.target, fs::perms(0640), fs::perm_options::replace);
    }
    HeadlessFrontend fe;
    fe.set_time(utc_seconds(2026, 5, 14, 12));
    fe.keys("h");
    console_.clear();
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(console_, "");
    EXPECT_TRUE(fs::is_symlink(dir_ / "userpro.fil"));
    EXPECT_EQ(fs::read_symlink(dir_ / "userpro.fil"), link);
    if (c.second) {
      EXPECT_TRUE(fs::is_symlink(dir_ / "store" / "hop"));
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / c.target)));
    EXPECT_EQ(read_file(dir_ / c.target), c.exists ? saved : fresh);
    if (c.exists) {
      EXPECT_EQ(fs::status(dir_ / c.target).permissions(), fs::perms(0640));
    }
    // No temporary left anywhere.
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) files += !e.is_directory();
    EXPECT_EQ(files, c.second ? 3 : 2);
  }
}

TEST_F(Scenario, TemporariesOfAKilledPrintAreRemovedByTheRunThatHoldsTheProfile) {
  const std::string partial = "\x1b@\x1bJ";  // a job to a dated file cut short
  const fs::path stale = dir_ / ".F1224.DAT.Ab3dE9";
  write_file(stale, partial);
  // Not a job's temporary, or not only ours: kept.
  const char* const kept_files[] = {"F1224.DAT", ".F1224.DAT.Ab3dE", ".F1224.DAT.Ab_dE9", ".F1324.DAT.Ab3dE9",
                                    ".F1224.DAT.HARD01"};
  for (const char* keep : kept_files) write_file(dir_ / keep, partial);
  fs::create_hard_link(dir_ / ".F1224.DAT.HARD01", dir_ / "hard-link-to-it");
  fs::create_symlink("F1224.DAT", dir_ / ".F1224.DAT.LINK01");
  {
    // Another run on this directory's profile may be printing now.
    Program other_run;
    ProfileSession other(other_run, (dir_ / "userpro.fil").c_str());
    fe_.key(13).keys("h");
    EXPECT_EQ(run_program(), 1);
    EXPECT_EQ(read_file(stale), partial);
  }
  fe_.keys("h");
  EXPECT_EQ(run_program(), 0);
  EXPECT_FALSE(fs::exists(stale));
  for (const char* keep : kept_files) EXPECT_EQ(read_file(dir_ / keep), partial) << keep;
  EXPECT_TRUE(fs::is_symlink(dir_ / ".F1224.DAT.LINK01"));
}

TEST_F(Scenario, StaleTemporariesOfAKilledSaveAreRemovedAtStart) {
  const fs::path profile = dir_ / "userpro.fil";
  write_file(profile, std::string(DEFAULT_SETTINGS) + HEADER_LINE);
  const std::string partial = "A A A  46 LP";  // what a save killed part-way leaves
  for (const char* stale : {"userpro.fil.saving-Ab3dE9", "userpro.fil.saving-000000"})
    write_file(dir_ / stale, partial);
  // Not ours, or not only ours: kept.
  const char* const kept_files[] = {"userpro.fil.backup",         "userpro.fil.saving-Ab3dE",
                                    "userpro.fil.saving-Ab3dE9x", "userpro.fil.saving-Ab_dE9",
                                    "other.fil.saving-Ab3dE9",    "userpro.fil.saving-HARD01"};
  for (const char* keep : kept_files) write_file(dir_ / keep, partial);
  fs::create_hard_link(dir_ / "userpro.fil.saving-HARD01", dir_ / "hard-link-to-it");
  fs::create_symlink("userpro.fil.backup", dir_ / "userpro.fil.saving-LINK01");
  fs::create_directory(dir_ / "userpro.fil.saving-DIR001");
  bool other_owner = false;
  if (geteuid() == 0) {
    write_file(dir_ / "userpro.fil.saving-OTHER1", partial);
    other_owner = chown((dir_ / "userpro.fil.saving-OTHER1").c_str(), 65534, 65534) == 0;
  }
  fe_.keys("h");
  EXPECT_EQ(run_program(), 0);
  EXPECT_FALSE(fs::exists(dir_ / "userpro.fil.saving-Ab3dE9"));
  EXPECT_FALSE(fs::exists(dir_ / "userpro.fil.saving-000000"));
  for (const char* keep : kept_files) EXPECT_EQ(read_file(dir_ / keep), partial) << keep;
  EXPECT_TRUE(fs::is_symlink(dir_ / "userpro.fil.saving-LINK01"));
  EXPECT_TRUE(fs::is_directory(dir_ / "userpro.fil.saving-DIR001"));
  if (other_owner) {
    EXPECT_TRUE(fs::exists(dir_ / "userpro.fil.saving-OTHER1"));
  }
}
}  // namespace
