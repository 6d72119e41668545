// The window front end on its own: where the picture goes, what SDL's keys
// mean, and the whole program run in a window under a private X server,
// its pictures compared with the headless front end's renderings.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <optional>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "frontend/headless/headless.h"
#include "frontend/window/window.h"
#include "frontend/window/window_events.h"
#include "frontend/window/window_input.h"
#include "frontend/window/window_layout.h"
#include "shell/banners.h"
#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"
#include "platform/text_render.h"
#include "platform/video.h"
#include "screenshots/tour.h"
#include "shell/program.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/tz_guard.h"
#include "window_settle.h"
#include "xvfb.h"

namespace fs = std::filesystem;

TEST(WindowLayout, WholeMultiplesCentredElseTheLargestBoxOfTheShape) {
  struct Case {
    bool graphics;
    int w, h;
    WindowBox want;
  } cases[] = {
      {false, 720, 400, {0, 0, 720, 400}},       {false, 1440, 960, {0, 80, 1440, 800}},
      {false, 2000, 900, {280, 50, 1440, 800}},  {false, 360, 400, {0, 100, 360, 200}},
      {true, 640, 480, {0, 0, 640, 480}},        {true, 1440, 960, {80, 0, 1280, 960}},
      {true, 720, 400, {93, 0, 533, 400}},       {true, 3840, 2160, {640, 120, 2560, 1920}},
  };
  for (const Case& c : cases) {
    WindowBox b = c.graphics ? window_graphics_box(c.w, c.h) : window_text_box(c.w, c.h);
    EXPECT_EQ(b, c.want) << (c.graphics ? "graphics " : "text ") << c.w << "x" << c.h;
  }
  int w, h;
  window_initial_size(1920, 1080, w, h);
  EXPECT_EQ(w, 1440);
  EXPECT_EQ(h, 800);
  window_initial_size(800, 600, w, h);  // never below one page
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 400);
}

TEST(WindowKeys, ScancodesAndModifiers) {
  auto key = [](SDL_Scancode sc, SDL_Keycode sym, Uint16 mod) {
    SDL_Keysym k{};
    k.scancode = sc;
    k.sym = sym;
    k.mod = mod;
    return window_key(k);
  };
  auto dos = [](DosKey::Kind kind, int code) { return WindowKey{WindowKey::DOS, {kind, code}}; };
  struct Case {
    SDL_Scancode sc;
    SDL_Keycode sym;
    Uint16 mod;
    WindowKey want;
  } cases[] = {
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_RCTRL, dos(DosKey::SCAN, 115)},
      {SDL_SCANCODE_F5, SDLK_F5, 0, dos(DosKey::SCAN, 63)},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, 0, dos(DosKey::SCAN, 72)},   // keypad arrows without Num Lock
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, {}},               // with it, the digit as text
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, dos(DosKey::CODE, 13)},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, {WindowKey::FULLSCREEN}},
      {SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, dos(DosKey::SCAN, 16)},
      {SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, {}},  // AltGr types a character
      {SDL_SCANCODE_Q, SDLK_q, 0, {}},          // plain letters come as text
      {SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, dos(DosKey::BREAK, 0)},
      {SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, dos(DosKey::BREAK, 0)},
      {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, dos(DosKey::CODE, 1)},
  };
  for (const Case& c : cases) {
    WindowKey got = key(c.sc, c.sym, c.mod);
    EXPECT_EQ(got.kind, c.want.kind) << SDL_GetScancodeName(c.sc) << " mod " << c.mod;
    EXPECT_EQ(got.key, c.want.key) << SDL_GetScancodeName(c.sc) << " mod " << c.mod;
  }
}

namespace {
// The program in a window, in a scratch directory with the clock on
// 3 April 2026 18:00 and TZ=CST6CDT.
class WindowRun : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!Xvfb::get(why)) GTEST_SKIP() << why;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    tz_.emplace("CST6CDT");
    tzset();
    scratch_.emplace("window");
    dir_ = scratch_->path();
  }
  void TearDown() override {
    if (!scratch_) return;
    scratch_.reset();
    tz_.reset();
    tzset();
    unsetenv("NO_COLOR");
  }
  static int64_t april_3() { return utc_seconds(2026, 4, 3, 18); }
  // Runs the program to its end on fe; the script must leave it.
  int run(WindowFrontend& fe, WindowScript& script) {
    pc_attach(&fe);
    int status = -1;
    try {
      status = program_main();
    } catch (const PcScriptEnd&) {
      ADD_FAILURE() << "the program asked for more input than scripted";
    }
    pc_attach(nullptr);
    EXPECT_EQ(script.pending(), 0u);
    return status;
  }
  std::string profile_line() {
    std::ifstream in(dir_ / "userpro.fil");
    std::string line;
    std::getline(in, line);
    return line;
  }
  std::optional<TzGuard> tz_;
  std::optional<ScratchDir> scratch_;
  fs::path dir_;
};

// Pixels of the window that differ from src (sw x sh) drawn nearest-neighbour
// into box b, with black around it.
int mismatches(const std::vector<uint32_t>& win, int w, int h, WindowBox b, const std::vector<uint32_t>& src, int sw,
               int sh) {
  if (win.size() != size_t(w) * h || src.size() != size_t(sw) * sh) return -1;
  int bad = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool inside = x >= b.x && y >= b.y && x < b.x + b.w && y < b.y + b.h;
      uint32_t want = inside ? src[size_t((y - b.y) * sh / b.h) * sw + (x - b.x) * sw / b.w] : 0;
      bad += win[size_t(y) * w + x] != want;
    }
  return bad;
}

// The page as the window should show it: the mouse's text pointer (the
// program's masks) on the driver's cell.
TextPage page_with_pointer() {
  TextPage p = pc_text_page();
  const PcMouseState& m = pc_mouse_state();
  if (m.present && m.reset_done && m.text_cursor_set) {
    int cell = ((m.y / 8) * PC_COLS + m.x / 8) * 2;
    int word = ((p.cells[cell + 1] << 8 | p.cells[cell]) & m.screen_mask) ^ m.cursor_mask;
    p.cells[cell] = uint8_t(word);
    p.cells[cell + 1] = uint8_t(word >> 8);
  }
  return p;
}

// The framebuffer's columns (outside the clock box at the top right) where
// two frames differ.
std::set<int> changed_columns(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int from_y) {
  std::set<int> cols;
  for (size_t i = size_t(from_y) * w; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) cols.insert(int(i % w));
  return cols;
}

std::vector<uint8_t> framebuffer_copy() {
  const PcFramebuffer& fb = pc_framebuffer();
  return {fb.pixels, fb.pixels + size_t(fb.width) * fb.height};
}
}  // namespace

TEST_F(WindowRun, PicturesMatchTheHeadlessRenderings) {
  // Large enough for both at twice their size: the text page with bars
  // above and below, the chart with bars left and right.
  WindowFrontend fe(WindowOptions{1440, 960, april_3()});
  fe.set_graphics_caption(chart_caption);
  WindowScript script(fe);
  int shots = 0;
  for (const TourStep& step : little_rock_tour()) {
    switch (step.kind) {
      case TourStep::TYPE: script.text(step.text); break;
      case TourStep::PRESS: script.key(step.key); break;
      case TourStep::SHOT: {
        const std::string name = step.text;
        script.then([&, name] {
          int w = 0, h = 0;
          std::vector<uint32_t> px = fe.screenshot(w, h);
          ASSERT_EQ(w, 1440);
          ASSERT_EQ(h, 960);
          WindowBox b = fe.box();
          if (name == "chart.png") {
            const PcFramebuffer& f = pc_framebuffer();
            ASSERT_TRUE(f.active);
            EXPECT_EQ(b, (WindowBox{80, 0, 1280, 960}));
            EXPECT_EQ(mismatches(px, w, h, b, HeadlessFrontend::framebuffer_rgb(), f.width, f.height), 0) << name;
            EXPECT_EQ(fe.title(), "Lunafin - Little Rock, April 3, 1994");
          } else {
            EXPECT_EQ(b, (WindowBox{0, 80, 1440, 800}));
            // The cursor and blinking characters may be in either phase.
            int best = -1;
            for (int phase = 0; phase < 4; ++phase) {
              TextLook look;
              look.blink_on = phase & 1;
              look.cursor_on = phase & 2;
              int bad = mismatches(px, w, h, b, HeadlessFrontend::vga_text_rgb(page_with_pointer(), look), PC_TEXT_W,
                                   PC_TEXT_H);
              if (best < 0 || bad < best) best = bad;
            }
            EXPECT_EQ(best, 0) << name;
            EXPECT_EQ(fe.title(), "Lunafin");
          }
          ++shots;
        });
        break;
      }
    }
  }
  EXPECT_EQ(run(fe, script), 0);
  EXPECT_EQ(shots, 3);
}

TEST_F(WindowRun, WholeRunWithKeysAndMouseThenQuitWritesTheProfile) {
  WindowFrontend fe(WindowOptions{720, 400, april_3()});
  WindowScript script(fe);
  std::string place_row;
  std::vector<uint8_t> before;
  auto row2 = [] {
    std::string s;
    for (int c = 0; c < PC_COLS; ++c) s += char(pc_text_page().cells[(2 * PC_COLS + c) * 2]);
    return s;
  };
  script.then([&] { place_row = row2(); });
  // The place picker: the next place of the list.
  script.text("a").key(PcKey::DOWN).key(PcKey::ENTER).then([&] {
    EXPECT_NE(row2(), place_row) << "another place is chosen";
    EXPECT_NE(row2().find("Predictions for "), std::string::npos) << row2();
  });
  // The chart, and its time cursor by keys: one column, ten.
  script.text("c").then([&] {
    ASSERT_TRUE(pc_framebuffer().active);
    EXPECT_EQ(fe.title(), "Lunafin - 640 x 480 graphics");
    before = framebuffer_copy();
  });
  script.key(PcKey::LEFT).then([&] {
    std::vector<uint8_t> now = framebuffer_copy();
    std::set<int> cols = changed_columns(before, now, 640, 60);
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(*cols.rbegin() - *cols.begin(), 1);
    before = now;
  });
  script.key(PcKey::LEFT, PC_MOD_CTRL).then([&] {
    std::vector<uint8_t> now = framebuffer_copy();
    std::set<int> cols = changed_columns(before, now, 640, 60);
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(*cols.rbegin() - *cols.begin(), 10);
    before = now;
  });
  // The pointer: placed, then 25 framebuffer pixels left: the cursor follows
  // by 25 columns.
  script.input([&] { window_push_pointer_pixel(fe, 400, 300); });
  script.input([&] { window_push_pointer_pixel(fe, 375, 300); }).then([&] {
    std::vector<uint8_t> now = framebuffer_copy();
    std::set<int> cols = changed_columns(before, now, 640, 60);
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(*cols.rbegin() - *cols.begin(), 25);
    before = now;
  });
  // T hides the species ranking and shows it again.
  script.text("t").then([&] { EXPECT_NE(framebuffer_copy(), before); });
  script.text("t");
  script.key(PcKey::ESCAPE).then([&] {
    EXPECT_FALSE(pc_framebuffer().active);
    EXPECT_EQ(fe.title(), "Lunafin");
  });
  script.text("h");  // Quit
  EXPECT_EQ(run(fe, script), 0);
  EXPECT_EQ(profile_line().substr(0, 5), "A A B");
}

TEST_F(WindowRun, ClosingTheWindowEndsAsQuitDoes) {
  WindowFrontend fe(WindowOptions{720, 400, april_3()});
  WindowScript script(fe);
  script.text("a").key(PcKey::DOWN).key(PcKey::DOWN).close();  // closed with the picker open
  EXPECT_EQ(run(fe, script), 0);
  EXPECT_TRUE(fs::exists(dir_ / "userpro.fil"));
  EXPECT_EQ(profile_line().substr(0, 5), "A A A");  // the picker's choice was not taken
}

TEST_F(WindowRun, BlinkingAloneRepaintsAndAStillPageDoesNot) {
  WindowFrontend fe(WindowOptions{720, 400});
  pc_attach(&fe);
  pc_video_set_cursor_shape(PC_CURSOR_HIDDEN, 0);
  fe.present(true);
  window_settle(fe);
  int f0 = fe.frames();
  fe.wait_input(600);
  EXPECT_EQ(fe.frames(), f0) << "a still page is shown once";
  pc_video_set_cursor(4, 4);
  pc_video_write_char_attr('B', 0x8E, 1);  // blinking yellow
  fe.present(true);
  int w, h;
  std::vector<uint32_t> a = fe.screenshot(w, h);
  f0 = fe.frames();
  fe.wait_input(600);
  EXPECT_GE(fe.frames() - f0, 2);  // at least one hide and one show
  EXPECT_LE(fe.frames() - f0, 8);  // and not every refresh
  pc_attach(nullptr);
}

TEST_F(WindowRun, NoColorShowsGreysOnlyAndAltEnterTogglesFullScreen) {
  setenv("NO_COLOR", "1", 1);
  WindowFrontend fe(WindowOptions{720, 400, april_3()});
  EXPECT_EQ(pc_video_mode(), 7);
  WindowScript script(fe);
  script.then([&] {
    int w, h;
    std::vector<uint32_t> px = fe.screenshot(w, h);
    std::set<uint32_t> colours(px.begin(), px.end());
    for (uint32_t c : colours) EXPECT_TRUE(c == 0 || c == 0xAAAAAA || c == 0xFFFFFF) << std::hex << c;
    EXPECT_GT(colours.size(), 1u);
  });
  script.key(PcKey::ENTER, PC_MOD_ALT).then([&] {
    EXPECT_TRUE(fe.fullscreen());
    EXPECT_EQ(pc_console_queued(), 0) << "Alt+Enter is the window's, not the program's";
  });
  script.key(PcKey::ENTER, PC_MOD_ALT).then([&] { EXPECT_FALSE(fe.fullscreen()); });
  script.key(PcKey::ESCAPE);
  EXPECT_EQ(run(fe, script), 0);
}

namespace {
// The process's state letter in /proc (R running, S sleeping, ...).
char process_state(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}
}  // namespace

TEST_F(WindowRun, TheProgramInAWindowEndsAsQuitWhenToldToTerminate) {
  const std::string binary = std::string(LUNAFIN_BINARY_DIR) + "/lunafin";
  // Terminated, and hung up (the terminal it was started from closed).
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    fs::remove(dir_ / "userpro.fil");
    pid_t pid = fork();
    if (pid == 0) {
      signal(SIGHUP, SIG_DFL);  // as a desktop starts it, even if this test runs under nohup
      execl(binary.c_str(), "lunafin", "--window", static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Waiting for input: asleep for a while on end.
    int asleep = 0;
    for (int t = 0; t < 200 && asleep < 6; ++t) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      asleep = process_state(pid) == 'S' ? asleep + 1 : 0;
    }
    kill(pid, sig);
    int ws = 0;
    ASSERT_EQ(waitpid(pid, &ws, 0), pid);
    ASSERT_TRUE(WIFEXITED(ws)) << "killed by signal " << WTERMSIG(ws);
    EXPECT_EQ(WEXITSTATUS(ws), 0);
    EXPECT_TRUE(fs::exists(dir_ / "userpro.fil"));
  }
}

TEST_F(WindowRun, BeepWithoutASoundDeviceIsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    WindowFrontend fe(WindowOptions{720, 400});
    pc_attach(&fe);
    EXPECT_NO_THROW(pc_speaker_beep());
    EXPECT_NO_THROW(pc_speaker_beep());
    EXPECT_EQ(fe.beeps(), 2);
    pc_attach(nullptr);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}
