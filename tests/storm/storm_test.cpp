// The key storm: the whole program in the headless front end under a long,
// seeded random stream of keys and mouse events. Whenever the main menu is
// waiting for input, nothing may be left open on top of it and the main
// screen must be whole; at the end the program quits and the profile it
// wrote is read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/headless/headless.h"
#include "places/gazetteer.h"
#include "places/profile.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/framebuffer.h"
#include "platform/video.h"
#include "print/printer_models.h"
#include "profile_invariants.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "state/program.h"
#include "state/special_places.h"
#include "support/clock.h"
#include "support/files.h"
#include "textui/pick_list.h"
#include "textui/window.h"

namespace fs = std::filesystem;

namespace {

constexpr int EVENTS_PER_SEED = 3000;
constexpr int MENU_TOP = 7, MENU_LEFT = 18, MENU_BOTTOM = 16, MENU_RIGHT = 59;
constexpr int MENU_ITEM_COL = 19, MENU_ITEM_WIDTH = 40;
constexpr int MAIN_ATTR = 0x1E;
// Escapes sent to leave whatever dialog is open before the menu must be back.
constexpr int MAX_ESCAPES = 40;

// One character of the page.
uint8_t cell_char(int row, int col) { return pc_text_page().cells[(row * PC_COLS + col) * 2]; }
uint8_t cell_attr(int row, int col) { return pc_text_page().cells[(row * PC_COLS + col) * 2 + 1]; }

std::string row_bytes(int row, int col, int len) {
  std::string s;
  for (int c = col; c < col + len; ++c) s.push_back(char(cell_char(row, c)));
  return s;
}

std::string utf8(const std::string& cp437) {
  std::string s;
  for (unsigned char c : cp437) cp437_append_utf8(s, c);
  return s;
}

// The open pick lists.
int open_pick_lists(const Program& prog) {
  int n = 0;
  for (const PickList& p : prog.ui.pick_lists) n += p.count != 0;
  return n;
}

// The main menu is the window on top: its place and its list.
bool menu_on_top(const Program& prog) {
  if (pc_framebuffer().active || prog.ui.win_top < 0) return false;
  const TextWindow& w = prog.ui.text_windows[prog.ui.win_top];
  if (w.top != MENU_TOP || w.left != MENU_LEFT || w.bottom != MENU_BOTTOM || w.right != MENU_RIGHT) return false;
  for (const PickList& p : prog.ui.pick_lists)
    if (p.count == MAIN_MENU_ENTRY_COUNT && p.window == prog.ui.win_top) return true;
  return false;
}

// The menu entry drawn highlighted, -1 when not exactly one.
int highlighted_entry() {
  int found = -1;
  for (int i = 0; i < MAIN_MENU_ENTRY_COUNT; ++i)
    if (cell_attr(MENU_TOP + 1 + i, MENU_ITEM_COL + 5) == 0x4E) {
      if (found >= 0) return -1;
      found = i;
    }
  return found;
}

// The window stack and the lists on it hold together: the chain from the top
// window down names every open window once, and every open list has one.
const char* window_stack_fault(const Program& prog) {
  int in_use = 0;
  for (const TextWindow& w : prog.ui.text_windows) in_use += w.in_use != 0;
  if (in_use != prog.ui.win_count) return "open windows and win_count disagree";
  int seen = 0;
  for (int h = prog.ui.win_top, above = -1; h != -1; above = h, h = prog.ui.text_windows[h].below) {
    if (h < 0 || h >= MAX_WINDOWS || !prog.ui.text_windows[h].in_use) return "the window chain names a closed window";
    if (prog.ui.text_windows[h].above != above) return "the window chain's links disagree";
    if (++seen > prog.ui.win_count) return "the window chain is longer than win_count";
  }
  if (seen != prog.ui.win_count) return "the window chain misses open windows";
  for (const PickList& p : prog.ui.pick_lists)
    if (p.count != 0 && (p.window < 0 || p.window >= MAX_WINDOWS || !prog.ui.text_windows[p.window].in_use))
      return "an open pick list without its window";
  return nullptr;
}

class Storm : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override {
    // Every port is a plain file here, so no job reaches a real device.
    for (const char* port : {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"})
      setenv((std::string("LUNAFIN_") + port).c_str(), (dir_ / (std::string("port-") + port)).c_str(), 1);
  }
  void TearDown() override {
    for (const char* port : {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"})
      unsetenv((std::string("LUNAFIN_") + port).c_str());
  }
  ScratchDir scratch_{"storm"};
  const fs::path dir_ = scratch_.path();
};

// Drives the program one event at a time from checkpoints that run whenever
// it waits for input, so each next event can depend on what is open.
class StormDriver {
 public:
  StormDriver(HeadlessFrontend& fe, const Program& p, unsigned seed) : fe_(fe), prog(p), rng_(seed) {}

  void start() {
    fe_.then([this] { pump(); });
  }

  int menu_checks = 0;
  int charts = 0;
  int chart_breaks = 0;
  int chart_prints = 0;
  int events = 0;
  bool failed = false;

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(int percent) { return pick(100) < percent; }

  void pump() {
    if (failed) return;  // nothing more is queued: the run ends with the script
    if (const char* fault = window_stack_fault(prog)) {
      ADD_FAILURE() << fault << " after " << events << " events\n" << fe_.screen_text();
      fail_and_leave();
      return;
    }
    bool at_menu = menu_on_top(prog);
    if (at_menu && macro_sent_) macro_.clear();  // the dialog ended another way
    macro_sent_ = false;
    if (!macro_.empty()) {
      fe_.key(macro_.front());
      macro_.pop_front();
      macro_sent_ = true;
      ++events;
      fe_.then([this] { pump(); });
      return;
    }
    if (at_menu) {
      escapes_ = 0;
      in_chart_ = false;
      if (!check_main_screen()) {
        fail_and_leave();
        return;
      }
      if (events >= EVENTS_PER_SEED) {
        fe_.keys(chance(50) ? "h" : "\x1b");
        return;  // no further checkpoint: the program must end now
      }
      menu_event();
    } else {
      if (pc_framebuffer().active && !in_chart_) ++charts;
      in_chart_ = pc_framebuffer().active;
      if (burst_ > 0) {
        --burst_;
        dialog_event();
      } else if (++escapes_ > MAX_ESCAPES) {
        ADD_FAILURE() << "not back at the main menu after " << MAX_ESCAPES << " escapes\n" << fe_.screen_text();
        fail_and_leave();
        return;
      } else {
        fe_.key(27);
      }
    }
    ++events;
    fe_.then([this] { pump(); });
  }

  void fail_and_leave() {
    failed = true;
    fe_.shutdown();
  }

  // At the menu: choose an entry (never Quit before the end), or move about.
  void menu_event() {
    burst_ = 1 + pick(40);
    int r = pick(100);
    if (r < 3 && prog.special.count < MAX_SPECIAL_PLACES) {
      add_place();
    } else if (r < 70) {
      char c = char((chance(50) ? 'a' : 'A') + pick(7));
      fe_.key(c);
    } else if (r < 80) {
      fe_.ext(chance(50) ? SCAN_UP : SCAN_DOWN);
    } else if (r < 85) {
      fe_.mouse_move(pick(161) - 80, pick(161) - 80);
    } else if (r < 95) {
      int h = highlighted_entry();
      if (h >= 0 && h < 7) {
        if (chance(50))
          fe_.key(13);
        else
          fe_.click(0);
      } else {
        fe_.ext(SCAN_UP);
      }
    } else {
      static const char junk[] = "0123456789TPz ";
      fe_.key(junk[pick(int(sizeof junk) - 1)]);
    }
  }

  // The special places editor's way to add a place by degrees, the prompts'
  // suggested values taken; a name of letters, digits and blanks. Random
  // keys follow, as after any menu choice.
  void add_place() {
    fe_.key('e');
    std::string keys = "A";
    for (int n = 1 + pick(24); n > 0; --n) keys += chance(15) ? ' ' : char((chance(50) ? 'a' : 'A') + pick(26));
    keys += "\rn\r\r\r\r\r";
    macro_.assign(keys.begin(), keys.end());
    macro_sent_ = true;  // the editor is expected next, not the menu
  }

  // Inside a dialog or the chart: anything a person might press.
  void dialog_event() {
    static const int scans[] = {SCAN_UP,    SCAN_DOWN,  SCAN_LEFT,  SCAN_RIGHT, SCAN_HOME,      SCAN_END,
                                SCAN_PGUP,  SCAN_PGDN,  SCAN_INS,   SCAN_DEL,   SCAN_ALT_X,     SCAN_ALT_D,
                                SCAN_ALT_Q, SCAN_ALT_E, SCAN_ALT_H, SCAN_F1,    SCAN_CTRL_LEFT, SCAN_CTRL_RIGHT};
    if (pc_framebuffer().active && chance(60)) {
      // In the chart: mostly its own keys, the time cursor, 'T', 'P' and the break key.
      int c = pick(100);
      if (c < 55) {
        fe_.ext(chance(50) ? SCAN_LEFT : SCAN_RIGHT);
      } else if (c < 75) {
        fe_.key(chance(50) ? 'T' : 't');
      } else if (c < 90) {
        ++chart_prints;
        fe_.key(chance(50) ? 'P' : 'p');
      } else {
        ++chart_breaks;
        fe_.ctrl_break();
      }
      return;
    }
    int r = pick(100);
    if (r < 25) {
      fe_.key(char((chance(50) ? 'a' : 'A') + pick(26)));
    } else if (r < 35) {
      fe_.key(char('0' + pick(10)));
    } else if (r < 55) {
      fe_.ext(scans[pick(int(std::size(scans)))]);
    } else if (r < 65) {
      fe_.key(13);
    } else if (r < 70) {
      fe_.key(27);
    } else if (r < 74) {
      fe_.key(chance(50) ? 8 : ' ');
    } else if (r < 78) {
      fe_.key(chance(50) ? 'T' : 't');
    } else if (r < 81) {
      chart_prints += pc_framebuffer().active;
      fe_.key(chance(50) ? 'P' : 'p');
    } else if (r < 83) {
      chart_breaks += pc_framebuffer().active;
      fe_.ctrl_break();
    } else if (r < 93) {
      fe_.mouse_move(pick(161) - 80, pick(161) - 80);
    } else {
      fe_.click(pick(3));
    }
  }

  // The frame, the banners and the menu as the current state shows them,
  // and nothing open but the menu.
  bool check_main_screen() {
    ++menu_checks;
    std::vector<std::string> faults;
    auto fault = [&](const std::string& f) { faults.push_back(f); };
    if (prog.ui.win_count != 1) fault("open windows: " + std::to_string(prog.ui.win_count));
    if (open_pick_lists(prog) != 1) fault("open pick lists: " + std::to_string(open_pick_lists(prog)));
    const TextPage& page = pc_text_page();
    if (page.cursor_start != 0x20) fault("the cursor is shown");

    // Double frame around the whole screen.
    if (cell_char(0, 0) != 0xC9 || cell_char(0, 79) != 0xBB || cell_char(24, 0) != 0xC8 || cell_char(24, 79) != 0xBC)
      fault("frame corners");
    for (int c = 1; c < 79; ++c)
      if (cell_char(0, c) != 0xCD || cell_char(24, c) != 0xCD || cell_attr(0, c) != MAIN_ATTR ||
          cell_attr(24, c) != MAIN_ATTR)
        fault("frame top or bottom at column " + std::to_string(c));
    for (int r = 1; r < 24; ++r)
      if (cell_char(r, 0) != 0xBA || cell_char(r, 79) != 0xBA || cell_attr(r, 0) != MAIN_ATTR)
        fault("frame side at row " + std::to_string(r));

    // The banners of the current selection.
    char text[160];
    std::snprintf(text, sizeof text, " \x10 Predictions for %s on %s %d, %d \x11 ", prog.app.place_name,
                  prog.app.month_names[prog.app.month], prog.app.day, int(prog.app.prediction_year));
    check_banner(2, text, fault);
    std::snprintf(text, sizeof text, " %s, %s ", prog.app.area_name, gazetteer.state_name);
    check_banner(5, text, fault);
    char model[64];
    std::snprintf(model, sizeof model, "%s", PRINTER_MODEL_NAMES[prog.app.printer_model]);
    while (*model && model[std::strlen(model) - 1] == ' ') model[std::strlen(model) - 1] = 0;
    std::snprintf(text, sizeof text, " \x10 Printer output styled for %s \xAF %s \x11 ", model, prog.app.printer_port);
    check_banner(19, text, fault);
    std::snprintf(text, sizeof text, " Located %d\xF8%02d' N, %d\xF8%02d' W; Time Zone %d ", prog.app.latitude / 100,
                  prog.app.latitude % 100, prog.app.longitude / 100, prog.app.longitude % 100, prog.app.time_zone);
    check_banner(22, text, fault);
    if (row_bytes(22, 2, 8) != "Version:" || row_bytes(22, 70, 8) != "Release:") fault("labels");

    // The menu: frame, title, items, one highlight, shadow; blue around it.
    if (cell_char(MENU_TOP, MENU_LEFT) != 0xC9 || cell_char(MENU_BOTTOM, MENU_RIGHT) != 0xBC ||
        cell_attr(MENU_TOP, MENU_LEFT) != 0x6E)
      fault("menu frame");
    if (row_bytes(MENU_TOP, 33, 11) != "\xB9 Lunafin \xCC") fault("menu title");
    int h = highlighted_entry();
    if (h < 0) fault("not exactly one highlighted entry");
    for (int i = 0; i < MAIN_MENU_ENTRY_COUNT; ++i) {
      int row = MENU_TOP + 1 + i;
      std::string label = row_bytes(row, MENU_ITEM_COL, MENU_ITEM_WIDTH);
      std::string want = std::string(" ") + char('A' + i) + ". ";
      if (label.compare(0, 4, want) != 0 ||
          label.find(std::string(MAIN_MENU_ENTRIES[i]).substr(0, 10)) == std::string::npos)
        fault("menu entry " + std::to_string(i) + ": " + utf8(label));
      int attr = i == h ? 0x4E : 0x70;
      for (int c = MENU_ITEM_COL; c < MENU_ITEM_COL + MENU_ITEM_WIDTH; ++c)
        if (cell_attr(row, c) != attr) {
          fault("menu entry " + std::to_string(i) + " attribute at column " + std::to_string(c));
          break;
        }
    }
    for (int c = MENU_LEFT + 2; c <= MENU_RIGHT + 2; ++c)
      if (cell_attr(MENU_BOTTOM + 1, c) != 0x07) fault("menu shadow below, column " + std::to_string(c));
    for (int r = MENU_TOP + 1; r <= MENU_BOTTOM + 1; ++r)
      if (cell_attr(r, MENU_RIGHT + 1) != 0x07 || cell_attr(r, MENU_RIGHT + 2) != 0x07)
        fault("menu shadow right, row " + std::to_string(r));
    // Rows 7-17 outside the menu and its shadow, and the empty rows 1-17 of
    // the screen between the banners, are plain blue.
    for (int r = 7; r <= 17; ++r)
      for (int c = 1; c < 79; ++c) {
        bool menu = r <= MENU_BOTTOM && c >= MENU_LEFT && c <= MENU_RIGHT + 2 && (r > MENU_TOP || c <= MENU_RIGHT);
        bool shadow = r == MENU_BOTTOM + 1 && c >= MENU_LEFT + 2 && c <= MENU_RIGHT + 2;
        if (menu || shadow) continue;
        if (cell_char(r, c) != ' ' || cell_attr(r, c) != MAIN_ATTR) {
          fault("stray cell at row " + std::to_string(r) + " column " + std::to_string(c));
          r = 18;
          break;
        }
      }
    if (faults.empty()) return true;
    std::string all;
    for (const std::string& f : faults) all += "  " + f + "\n";
    ADD_FAILURE() << "main screen after " << events << " events:\n" << all << fe_.screen_text();
    return false;
  }

  // A banner: the text centred on its row in a double-top frame, and the rest
  // of its three rows blank, so a shorter banner leaves nothing of a longer one.
  template <class Fault>
  void check_banner(int row, const std::string& text, Fault& fault) {
    int n = int(text.size());
    int left = (80 - n) / 2, right = (n + 80) / 2;
    if (row_bytes(row, left, n) != text) {
      fault("banner on row " + std::to_string(row) + " shows '" + utf8(row_bytes(row, 1, 78)) + "', expected '" +
            utf8(text) + "'");
      return;
    }
    if (cell_attr(row, left) != 0x6F) fault("banner attribute on row " + std::to_string(row));
    if (cell_char(row - 1, left - 1) != 0xD5 || cell_char(row + 1, right) != 0xBE)
      fault("banner frame on row " + std::to_string(row));
    for (int r = row - 1; r <= row + 1; ++r)
      for (int c = 1; c < 79; ++c) {
        if (c >= left - 1 && c <= right) continue;
        if ((row == 22 && r >= 22) && ((c >= 2 && c < 10) || (c >= 70 && c < 78))) continue;  // labels
        if (cell_char(r, c) != ' ' || cell_attr(r, c) != MAIN_ATTR) {
          fault("banner row " + std::to_string(r) + " column " + std::to_string(c) + " not blank");
          return;
        }
      }
  }

  HeadlessFrontend& fe_;
  const Program& prog;  // the program driven, read at each checkpoint
  std::mt19937 rng_;
  std::deque<int> macro_;  // keys of a scripted step, one per wait
  bool macro_sent_ = false;
  int burst_ = 0;
  int escapes_ = 0;
  bool in_chart_ = false;
};

TEST_P(Storm, MenuStaysWholeAndProfileReadsBack) {
  const unsigned seed = GetParam();
  SCOPED_TRACE("storm seed " + std::to_string(seed));
  // A file output for the chart's print key, written in this directory.
  {
    std::ofstream out("userpro.fil", std::ios::binary);
    out << "A A A  46 F0101.DAT   LAT    LON  TimeZone \n"
        << "........NAME........ ##,## ###,## ##\n"
        << "Lake Hole            34,05  92,30  6\n";
  }
  HeadlessFrontend fe(seed % 2 == 0, int(seed % 3));
  fe.set_time(utc_seconds(2026, 1 + int(seed % 12), 1 + int(seed % 28), 12));

  Program prog;
  StormDriver driver(fe, prog, seed);
  driver.start();
  std::string console;
  int status = -1;
  try {
    status = program_main(prog, &console);
  } catch (const PcScriptEnd&) {
    ADD_FAILURE() << "the program waited for input with nothing left to give\n" << fe.screen_text();
  }
  // The seed's figures go to the test report (--gtest_output), not stdout.
  ::testing::Test::RecordProperty("seed", int(seed));
  ::testing::Test::RecordProperty("events", driver.events);
  ::testing::Test::RecordProperty("menu_checks", driver.menu_checks);
  ::testing::Test::RecordProperty("charts", driver.charts);
  ::testing::Test::RecordProperty("chart_prints", driver.chart_prints);
  ::testing::Test::RecordProperty("chart_breaks", driver.chart_breaks);
  ::testing::Test::RecordProperty("special_places_at_the_end", int(prog.special.count));
  ASSERT_FALSE(driver.failed);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(console, "");
  EXPECT_GE(driver.events, EVENTS_PER_SEED);
  EXPECT_GT(driver.menu_checks, 10);

  // The profile holds the state at the end of the run, and reads back to it.
  const AppState at_end = prog.app;
  std::vector<SpecialPlace> places(prog.special.places, prog.special.places + prog.special.count);
  std::string file = read_file("userpro.fil");
  char line[128];
  std::snprintf(line, sizeof line, "%c %c %c %3d %-12s%-7s%-5s%-9s\n", 'A' + at_end.region, 'A' + at_end.area,
                'A' + at_end.place, at_end.printer_model, at_end.printer_port, "LAT", "LON", "TimeZone");
  std::string want = std::string(line) + "........NAME........ ##,## ###,## ##\n";
  for (const SpecialPlace& p : places) {
    std::snprintf(line, sizeof line, "%-20s %2d,%02d %3d,%02d %2d\n", p.name, p.latitude / 100, p.latitude % 100,
                  p.longitude / 100, p.longitude % 100, p.time_zone);
    want += line;
  }
  EXPECT_EQ(file, want);

  read_profile(prog);
  EXPECT_EQ(profile_state_fault(prog), nullptr) << file;
  EXPECT_EQ(prog.app.region, at_end.region);
  EXPECT_EQ(prog.app.area, at_end.area);
  EXPECT_EQ(prog.app.place, at_end.place);
  EXPECT_EQ(prog.app.printer_model, at_end.printer_model);
  EXPECT_STREQ(prog.app.printer_port, at_end.printer_port);
  ASSERT_EQ(prog.special.count, int(places.size())) << file;
  for (size_t i = 0; i < places.size(); ++i) {
    // A name comes back without leading and trailing blanks.
    std::string name = places[i].name;
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    EXPECT_EQ(prog.special.places[i].name, name) << i;
    EXPECT_EQ(prog.special.places[i].latitude, places[i].latitude) << i;
    EXPECT_EQ(prog.special.places[i].longitude, places[i].longitude) << i;
    EXPECT_EQ(prog.special.places[i].time_zone, places[i].time_zone) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Storm, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u),
                         [](const ::testing::TestParamInfo<unsigned>& p) { return "seed" + std::to_string(p.param); });

}  // namespace
