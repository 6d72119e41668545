// The window front end on its own: where the picture goes, what SDL's keys
// mean, and the whole program run in a window under a private X server,
// its pictures compared with the headless front end's renderings.
#include "frontend/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "frontend/headless/headless.h"
#include "frontend/window/window_events.h"
#include "frontend/window/window_input.h"
#include "frontend/window/window_layout.h"
#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/graphics_texts.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"
#include "platform/text_render.h"
#include "platform/video.h"
#include "screenshots/tour.h"
#include "shell/banners.h"
#include "shell/program.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/tz_guard.h"
#include "window_settle.h"
#include "x_client.h"
#include "xvfb.h"

namespace fs = std::filesystem;

TEST(WindowLayout, WholeMultiplesWhereTheyFillTheWindowElseTheLargestBox) {
  struct Case {
    bool graphics;
    int w, h;
    WindowBox want;
    int multiple;  // of 720 x 400 or 640 x 480; 0: sharp-scaled
  } cases[] = {
      {false, 720, 400, {0, 0, 720, 400}, 1},      {false, 1440, 960, {0, 80, 1440, 800}, 2},
      {false, 2000, 900, {280, 50, 1440, 800}, 2},  // 1440 of the 1620 the height allows
      {false, 1036, 691, {0, 58, 1036, 575}, 0},    // 720 would leave a third unused
      {false, 360, 400, {0, 100, 360, 200}, 0},    {true, 640, 480, {0, 0, 640, 480}, 1},
      {true, 1440, 960, {80, 0, 1280, 960}, 2},    {true, 1440, 800, {187, 0, 1066, 800}, 0},
      {true, 720, 400, {93, 0, 533, 400}, 0},      {true, 3840, 2160, {640, 120, 2560, 1920}, 4},
  };
  for (const Case& c : cases) {
    WindowBox b = c.graphics ? window_graphics_box(c.w, c.h) : window_text_box(c.w, c.h);
    EXPECT_EQ(b, c.want) << (c.graphics ? "graphics " : "text ") << c.w << "x" << c.h;
    EXPECT_EQ(window_box_multiple(b, c.graphics ? 640 : 720, c.graphics ? 480 : 400), c.multiple)
        << (c.graphics ? "graphics " : "text ") << c.w << "x" << c.h;
  }
  // The EGA's 350 lines at 4:3 are no whole multiple.
  EXPECT_EQ(window_box_multiple({80, 0, 1280, 960}, 640, 350), 0);
  struct Start {
    int desktop_w, desktop_h, w, h;
  } starts[] = {
      {1920, 1080, 1440, 960},  // both pictures at twice their size
      {3840, 2160, 2880, 1920},
      {1366, 768, 1036, 691},  // once would leave a third of it unused
      {800, 600, 720, 480},    // never below both pictures once
  };
  for (const Start& s : starts) {
    int w, h;
    window_initial_size(s.desktop_w, s.desktop_h, w, h);
    EXPECT_EQ(w, s.w) << s.desktop_w << "x" << s.desktop_h;
    EXPECT_EQ(h, s.h) << s.desktop_w << "x" << s.desktop_h;
  }
}

TEST(WindowLayout, SharpScalingIsNearestNeighbourAtWholeMultiplesAndBlendsOnlyTheSeams) {
  // Eight pixels of distinct greys, one row, and a 3 x 2 picture.
  std::vector<uint32_t> row;
  for (int i = 0; i < 8; ++i) row.push_back(uint32_t(i * 0x20) * 0x010101u);
  const std::vector<uint32_t> small = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
  // Three times: every pixel a block of 3 x 3 of its own colour.
  std::vector<uint32_t> three(9 * 6);
  window_sharp_scale(small.data(), 3, 2, three.data(), 9, 6, 9);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(three[size_t(y * 9 + x)], small[size_t(y / 3 * 3 + x / 3)]) << x << "," << y;
  // 2.625 times, and 1.5 times: each source pixel shows pure, in order, and
  // between two of them at most one pixel is a blend of just those two.
  for (int out_w : {21, 12}) {
    SCOPED_TRACE(out_w);
    std::vector<uint32_t> out(static_cast<size_t>(out_w));
    window_sharp_scale(row.data(), 8, 1, out.data(), out_w, 1, out_w);
    std::vector<int> pure(8, 0);
    int last = -1, blends_since = 0;
    for (uint32_t p : out) {
      int grey = int(p & 0xFF);
      if (grey % 0x20 == 0 && p == uint32_t(grey) * 0x010101u) {
        int i = grey / 0x20;
        EXPECT_GE(i, last) << "in order";
        if (i != last) {
          EXPECT_LE(blends_since, 1);
          if (last >= 0) {
            EXPECT_EQ(i, last + 1) << "no pixel left out";
          }
          blends_since = 0;
        }
        last = i;
        ++pure[size_t(i)];
      } else {
        ++blends_since;
        EXPECT_GT(grey, last * 0x20) << "a blend of the two it lies between";
        EXPECT_LT(grey, (last + 1) * 0x20);
      }
    }
    for (int i = 0; i < 8; ++i) EXPECT_GE(pure[size_t(i)], 1) << i;
  }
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
      {SDL_SCANCODE_KP_8, SDLK_KP_8, 0, dos(DosKey::SCAN, 72)},  // keypad arrows without Num Lock
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, {}},              // with it, the digit as text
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
  Program prog;  // the program a run runs, which the window's caption reads
  // Runs the program to its end on fe; the script must leave it.
  int run(WindowFrontend& fe, WindowScript& script) {
    pc_attach(&fe);
    int status = -1;
    prog = Program{};  // a fresh program for each run
    try {
      status = program_main(prog);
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

// The picture src (sw x sh) sharp-scaled into box b of a w x h window, with
// black around it.
static std::vector<uint32_t> sharp_expected(int w, int h, WindowBox b, const std::vector<uint32_t>& src, int sw,
                                            int sh) {
  std::vector<uint32_t> out(size_t(w) * h, 0);
  window_sharp_scale(src.data(), sw, sh, out.data() + size_t(b.y) * w + b.x, b.w, b.h, w);
  return out;
}

static int differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

TEST_F(WindowRun, PicturesMatchTheHeadlessRenderings) {
  // The first size on Xvfb's 1600 x 1200 desktop, where both pictures are
  // twice their size (the text page with bars above and below, the chart
  // left and right); and a size that is no whole multiple of either.
  struct Case {
    int w, h;  // 0: the first size
    WindowBox text, chart;
    bool sharp;
  } cases[] = {
      {0, 0, {0, 80, 1440, 800}, {80, 0, 1280, 960}, false},
      {1000, 700, {0, 72, 1000, 555}, {33, 0, 933, 700}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    WindowFrontend fe(WindowOptions{c.w, c.h, april_3()});
    fe.set_graphics_caption([this] { return chart_caption(prog.app); });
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
            ASSERT_EQ(w, c.w ? c.w : 1440);
            ASSERT_EQ(h, c.h ? c.h : 960);
            WindowBox b = fe.box();
            auto bad = [&](const std::vector<uint32_t>& src, int sw, int sh) {
              return c.sharp ? differences(px, sharp_expected(w, h, b, src, sw, sh))
                             : mismatches(px, w, h, b, src, sw, sh);
            };
            if (name == "chart.png") {
              const PcFramebuffer& f = pc_framebuffer();
              ASSERT_TRUE(f.active);
              EXPECT_EQ(b, c.chart);
              // The time cursor as the window shows it at this width.
              std::vector<uint8_t> shown = framebuffer_copy();
              EXPECT_GE(graph_cursor_present(shown.data(), f.width, f.height, f.colours, b.w), 0);
              std::vector<uint32_t> want(shown.size());
              for (size_t i = 0; i < shown.size(); ++i) want[i] = pc_palette_rgb(shown[i] & 15);
              EXPECT_EQ(bad(want, f.width, f.height), 0) << name;
              EXPECT_EQ(fe.title(), "Lunafin - Little Rock, April 3, 1994");
            } else {
              EXPECT_EQ(b, c.text);
              // The cursor and blinking characters may be in either phase.
              int best = -1;
              for (int phase = 0; phase < 4; ++phase) {
                TextLook look;
                look.blink_on = phase & 1;
                look.cursor_on = phase & 2;
                int n = bad(HeadlessFrontend::vga_text_rgb(page_with_pointer(), look), PC_TEXT_W, PC_TEXT_H);
                if (best < 0 || n < best) best = n;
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
// The process is blocked in poll on one descriptor (its X connection) with
// no time limit, or the front end's longest one (250 ms, after which it
// looks whether the display was lost): the window front end waits for the
// next event with nothing to do.
bool waiting_for_events(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string nr, fds, nfds, timeout;
  if (!(in >> nr >> fds >> nfds >> timeout) || nfds != "0x1") return false;
  const long call = std::stol(nr);
#ifdef SYS_poll
  if (call == SYS_poll) {
    const long long ms = std::stoll(timeout, nullptr, 16);
    return timeout == "0xffffffff" || timeout == "0xffffffffffffffff" || (ms >= 200 && ms <= 250);
  }
#endif
  return call == SYS_ppoll && timeout == "0x0";
}

// Waits (a minute at most) until the program in its own process shows its
// main screen on the display and waits for input: its window is there, a
// band of it (2/25 to 4/25 of its height, about 80% blue on the main
// screen) is mostly CGA blue, and the program waits for events. The window,
// or 0.
unsigned long wait_main_screen(pid_t pid, const std::string& display) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  unsigned long w = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (!w) w = x_find_window(display, "Lunafin");
    if (w && waiting_for_events(pid) && x_colour_share(display, w, 0x0000AA, 2.0 / 25, 4.0 / 25) >= 0.5 &&
        waiting_for_events(pid))
      return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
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
    EXPECT_NE(wait_main_screen(pid, std::getenv("DISPLAY")), 0u) << "no main screen";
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

namespace {
// lunafin --window started in the current directory with the given
// environment changes (a null value unsets), its standard error in a file.
pid_t start_window_run(const std::vector<std::pair<std::string, const char*>>& env, const fs::path& err) {
  const std::string binary = std::string(LUNAFIN_BINARY_DIR) + "/lunafin";
  pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [name, value] : env) value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    // A sanitizer build's leak checker would add its summary of suppressions.
    const char* lsan = std::getenv("LSAN_OPTIONS");
    setenv("LSAN_OPTIONS",
           (std::string(lsan ? lsan : "") + (lsan && *lsan ? ":" : "") + "print_suppressions=0").c_str(), 1);
    FILE* f = std::fopen(err.c_str(), "w");
    if (f) dup2(fileno(f), STDERR_FILENO);
    execl(binary.c_str(), "lunafin", "--window", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Waits up to timeout_s for the child to end: its wait status, or -1 (then
// it is killed).
int wait_child(pid_t pid, int timeout_s) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  int ws = 0;
  while (waitpid(pid, &ws, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &ws, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ws;
}

std::vector<std::string> lines_of(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST_F(WindowRun, LosingTheDisplayEndsAsQuitDoes) {
  enum How { SERVER_STOPPED, CLIENT_KILLED, WINDOW_DESTROYED };
  struct Case {
    How how;
    const char* reason;
  } cases[] = {
      {SERVER_STOPPED, "the connection to the X server was closed"},
      {CLIENT_KILLED, "the connection to the X server was closed"},  // as xkill does
      {WINDOW_DESTROYED, "the window was destroyed by another program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason + std::string(c.how == CLIENT_KILLED ? " (killed)" : ""));
    fs::remove(dir_ / "userpro.fil");
    XvfbProcess x;  // its own server, which the case may take away
    ASSERT_TRUE(x.running()) << x.why();
    pid_t pid = start_window_run({{"DISPLAY", x.display().c_str()}}, dir_ / "err.txt");
    ASSERT_GT(pid, 0);
    // The window is up and the program waits in the menu.
    const unsigned long w = wait_main_screen(pid, x.display());
    ASSERT_NE(w, 0u) << "no window with the main screen";
    switch (c.how) {
      case SERVER_STOPPED: x.stop(); break;
      case CLIENT_KILLED: EXPECT_TRUE(x_kill_client(x.display(), w)); break;
      case WINDOW_DESTROYED: EXPECT_TRUE(x_destroy_window(x.display(), w)); break;
    }
    int ws = wait_child(pid, 60);
    ASSERT_NE(ws, -1) << "still running a minute later";
    ASSERT_TRUE(WIFEXITED(ws)) << "killed by signal " << WTERMSIG(ws);
    EXPECT_EQ(WEXITSTATUS(ws), 0);
    EXPECT_TRUE(fs::exists(dir_ / "userpro.fil"));
    std::vector<std::string> err = lines_of(dir_ / "err.txt");
    ASSERT_EQ(err.size(), 1u);
    EXPECT_NE(err[0].find(c.reason), std::string::npos) << err[0];
  }
}

TEST_F(WindowRun, WithoutARealVideoDriverExitsWithStatus2) {
  // An X display that does not answer: SDL would fall back to a driver that
  // shows nothing. Or such a driver asked for by name.
  struct Case {
    const char* display;
    const char* driver;
    const char* says;
  } cases[] = {
      {":999", nullptr, "cannot open a window on DISPLAY :999"},
      {":999", "offscreen", "'offscreen' shows no window"},
      {":999", "dummy", "'dummy' shows no window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.display) + " " + (c.driver ? c.driver : "(SDL's choice)"));
    fs::remove(dir_ / "userpro.fil");
    pid_t pid = start_window_run({{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", c.driver}},
                                 dir_ / "err.txt");
    ASSERT_GT(pid, 0);
    int ws = wait_child(pid, 30);
    ASSERT_NE(ws, -1) << "still running half a minute later";
    ASSERT_TRUE(WIFEXITED(ws));
    EXPECT_EQ(WEXITSTATUS(ws), 2);
    std::vector<std::string> err = lines_of(dir_ / "err.txt");
    ASSERT_EQ(err.size(), 1u);
    EXPECT_EQ(err[0].rfind("lunafin: ", 0), 0u) << err[0];
    EXPECT_NE(err[0].find(c.says), std::string::npos) << err[0];
    EXPECT_FALSE(fs::exists(dir_ / "userpro.fil"));
  }
}
