// What every front end must do for the PC: present only changes and never
// while the display is held off, deliver named keys as DOS codes and the
// pointer as mouse driver events, sleep, ring, switch graphics on and off,
// and end the run when its user asks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

#include "harness.h"
#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"
#include "platform/video.h"

std::unique_ptr<FrontendHarness> make_headless_harness();
std::unique_ptr<FrontendHarness> make_terminal_harness();
std::unique_ptr<FrontendHarness> make_window_harness(std::string& skip);

namespace {
class Conformance : public testing::TestWithParam<HarnessMaker> {
 protected:
  void SetUp() override {
    std::string skip;
    h = GetParam().make(skip);
    if (!h) GTEST_SKIP() << skip;
    pc_console_clear();
  }
  void TearDown() override {
    pc_break_set_handler(nullptr);
    PcFramebuffer& fb = pc_framebuffer();
    fb.active = false;
    h.reset();
  }
  std::vector<int> queued() {
    std::vector<int> v;
    while (pc_console_queued() > 0) v.push_back(pc_console_read_key());
    return v;
  }
  std::unique_ptr<FrontendHarness> h;
};

int64_t wall_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void fill_framebuffer(int colour) {
  PcFramebuffer& fb = pc_framebuffer();
  fb.active = true;
  fb.width = 640;
  fb.height = 480;
  fb.colours = 16;
  std::memset(fb.pixels, 0, sizeof fb.pixels);
  for (int x = 0; x < 640; ++x) fb.pixels[240 * 640 + x] = uint8_t(colour);
  ++fb.generation;
}
}  // namespace

TEST_P(Conformance, PresentsOnlyChangesAndNothingWhileTheDisplayIsOff) {
  PcFrontend& fe = h->fe();
  fe.present(true);
  h->shown();
  fe.present(true);
  EXPECT_FALSE(h->shown()) << "nothing changed";
  pc_video_set_cursor(3, 4);
  pc_video_write_char_attr('Z', 0x1E, 2);
  fe.present(true);
  EXPECT_TRUE(h->shown());
  pc_video_display_off();
  pc_video_set_cursor(5, 5);
  pc_video_write_char_attr('Q', 0x4F, 1);
  fe.present(true);
  fe.present(false);
  EXPECT_FALSE(h->shown()) << "held while the display is off";
  pc_video_display_on();
  fe.present(true);
  EXPECT_TRUE(h->shown());
}

TEST_P(Conformance, NamedKeysArriveAsDosCodes) {
  struct Case {
    PcKey key;
    int mods;
    std::vector<int> want;
  } cases[] = {
      {PcKey::UP, 0, {0, 72}},
      {PcKey::DOWN, 0, {0, 80}},
      {PcKey::LEFT, 0, {0, 75}},
      {PcKey::RIGHT, 0, {0, 77}},
      {PcKey::LEFT, PC_MOD_CTRL, {0, 115}},
      {PcKey::RIGHT, PC_MOD_CTRL, {0, 116}},
      {PcKey::HOME, 0, {0, 71}},
      {PcKey::END, 0, {0, 79}},
      {PcKey::PGUP, 0, {0, 73}},
      {PcKey::PGDN, 0, {0, 81}},
      {PcKey::INS, 0, {0, 82}},
      {PcKey::DEL, 0, {0, 83}},
      {PcKey::F1, 0, {0, 59}},
      {PcKey::F5, PC_MOD_SHIFT, {0, 88}},
      {PcKey::F10, 0, {0, 68}},
      {PcKey::F12, 0, {0, 134}},
      {PcKey::ENTER, 0, {13}},
      {PcKey::ESCAPE, 0, {27}},
      {PcKey::BACKSPACE, 0, {8}},
      {PcKey::TAB, 0, {9}},
  };
  for (const Case& c : cases) {
    h->press(c.key, c.mods);
    h->deliver();
    EXPECT_EQ(queued(), c.want) << GetParam().name << " key " << int(c.key) << " mods " << c.mods;
  }
}

TEST_P(Conformance, TypedCharactersAltAndTheBreakKey) {
  struct Case {
    char32_t ch;
    int mods;
    std::vector<int> want;
  } cases[] = {
      {'d', 0, {'d'}},
      {'R', 0, {'R'}},
      {'7', 0, {'7'}},
      {U'é', 0, {0x82}},
      {'q', PC_MOD_ALT, {0, 16}},
      {'x', PC_MOD_ALT, {0, 45}},
      {'c', PC_MOD_CTRL, {3}},  // no break handler: Ctrl+C is the key 3
  };
  for (const Case& c : cases) {
    h->type(c.ch, c.mods);
    h->deliver();
    EXPECT_EQ(queued(), c.want) << GetParam().name << " char " << uint32_t(c.ch) << " mods " << c.mods;
  }
  static int breaks;
  breaks = 0;
  pc_break_set_handler([] { ++breaks; });
  h->type('c', PC_MOD_CTRL);
  h->deliver();
  pc_break_check();
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(queued(), std::vector<int>{});
}

namespace {
std::vector<int> conditions;
void record(int c, int, int, int) { conditions.push_back(c); }
}  // namespace

TEST_P(Conformance, PointerMovesInMickeysAndButtonsRelease) {
  ASSERT_TRUE(h->fe().has_mouse());
  int buttons = 0;
  ASSERT_NE(pc_mouse_reset(buttons), 0);
  conditions.clear();
  pc_mouse_set_handler(0x55, record);
  pc_mouse_set_ratio(48, 48);  // the program's menus
  h->pointer_at(10, 5);
  h->deliver();
  int dh = 0, dv = 0;
  pc_mouse_read_motion(dh, dv);  // from wherever the pointer was before
  conditions.clear();
  h->pointer_at(12, 4);
  h->deliver();
  pc_mouse_read_motion(dh, dv);
  EXPECT_EQ(dh, 96);  // two cells of 8 pixels at 48 mickeys per 8 pixels
  EXPECT_EQ(dv, -48);
  h->click(0);
  h->deliver();
  h->click(1);
  h->deliver();
  EXPECT_EQ(conditions, (std::vector<int>{MOUSE_MOVED, MOUSE_LEFT_RELEASED, MOUSE_RIGHT_RELEASED}));
  // Where the pointer is now is the next report's origin: no jump.
  h->pointer_at(12, 4);
  h->deliver();
  pc_mouse_read_motion(dh, dv);
  EXPECT_EQ(dh, 0);
  EXPECT_EQ(dv, 0);
  pc_mouse_set_handler(0, nullptr);
}

TEST_P(Conformance, SleepsAndTheClock) {
  PcFrontend& fe = h->fe();
  if (h->real_time()) {
    int64_t t0 = wall_ms();
    fe.sleep_ms(40);
    EXPECT_GE(wall_ms() - t0, 40);
    // A wait with nothing typed returns when its time is up, empty.
    t0 = wall_ms();
    fe.wait_input(40);
    EXPECT_GE(wall_ms() - t0, 40);
    EXPECT_EQ(pc_console_queued(), 0);
    EXPECT_LE(std::abs(fe.now() - int64_t(std::time(nullptr))), 1);
    // A key typed while the program sleeps is there afterwards.
    h->type('k', 0);
    fe.sleep_ms(60);
    fe.poll_input();
    EXPECT_EQ(queued(), std::vector<int>{'k'});
  } else {
    int64_t before = h->slept_ms(), clock = fe.now();
    fe.sleep_ms(2500);
    EXPECT_EQ(h->slept_ms() - before, 2500);
    EXPECT_EQ(fe.now() - clock, 2);
  }
}

TEST_P(Conformance, BellRings) {
  int before = h->bells();
  pc_speaker_beep();
  pc_speaker_beep();
  EXPECT_EQ(h->bells() - before, 2);
}

TEST_P(Conformance, GraphicsOnAndOff) {
  PcFrontend& fe = h->fe();
  int mode = fe.best_graphics_mode();
  EXPECT_TRUE(mode >= 0 && mode <= 2) << mode;
  fe.present(true);
  h->shown();
  fill_framebuffer(14);
  fe.graphics_changed(true);
  fe.present(true);
  EXPECT_TRUE(h->shown()) << "the picture";
  fe.present(true);
  EXPECT_FALSE(h->shown()) << "the same picture again";
  pc_video_set_cursor(1, 1);
  pc_video_write_char_attr('T', 0x07, 1);
  fe.present(true);
  EXPECT_FALSE(h->shown()) << "the text page is not shown in graphics mode";
  fill_framebuffer(12);
  fe.present(true);
  EXPECT_TRUE(h->shown()) << "a changed picture";
  pc_framebuffer().active = false;
  fe.graphics_changed(false);
  fe.present(true);
  EXPECT_TRUE(h->shown()) << "the text page again";
}

TEST_P(Conformance, ShutdownRequestEndsTheWait) {
  h->request_shutdown();
  EXPECT_THROW(
      {
        for (int i = 0; i < 50; ++i) h->fe().wait_input(100);
      },
      PcShutdownRequest);
}

std::vector<HarnessMaker> harness_makers() {
  std::vector<HarnessMaker> v = {
      {"headless", [](std::string&) { return make_headless_harness(); }},
      {"terminal", [](std::string&) { return make_terminal_harness(); }},
      {"window", make_window_harness},
  };
  return v;
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, Conformance, testing::ValuesIn(harness_makers()),
                         [](const testing::TestParamInfo<HarnessMaker>& p) { return p.param.name; });
