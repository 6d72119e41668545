// The platform's keyboard tables and the pointer's absolute-to-relative
// mapping, which every front end reports through.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/headless/headless.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/mouse_driver.h"
#include "platform/pointer.h"
#include "platform/system.h"

namespace {
DosKey C(int c) { return {DosKey::CODE, c}; }
DosKey S(int s) { return {DosKey::SCAN, s}; }
constexpr int SHIFT = PC_MOD_SHIFT, CTRL = PC_MOD_CTRL, ALT = PC_MOD_ALT;
}  // namespace

TEST(Keys, NamedKeysGiveTheBiosCodes) {
  struct Case {
    PcKey key;
    int mods;
    DosKey want;
  } cases[] = {
      {PcKey::UP, 0, S(72)},
      {PcKey::UP, SHIFT, S(72)},
      {PcKey::UP, CTRL, S(141)},
      {PcKey::UP, ALT, S(152)},
      {PcKey::LEFT, CTRL, S(115)},
      {PcKey::RIGHT, CTRL, S(116)},
      {PcKey::LEFT, CTRL | ALT, S(115)},  // Ctrl wins
      {PcKey::HOME, 0, S(71)},
      {PcKey::END, CTRL, S(117)},
      {PcKey::PGUP, CTRL, S(132)},
      {PcKey::PGDN, 0, S(81)},
      {PcKey::INS, ALT, S(162)},
      {PcKey::DEL, 0, S(83)},
      {PcKey::F1, 0, S(59)},
      {PcKey::F10, 0, S(68)},
      {PcKey::F5, SHIFT, S(88)},
      {PcKey::F5, CTRL, S(98)},
      {PcKey::F5, ALT, S(108)},
      {PcKey::F11, 0, S(133)},
      {PcKey::F12, SHIFT, S(136)},
      {PcKey::F11, CTRL, S(137)},
      {PcKey::F12, ALT, S(140)},
      {PcKey::ENTER, 0, C(13)},
      {PcKey::ENTER, CTRL, C(10)},
      {PcKey::ESCAPE, 0, C(27)},
      {PcKey::BACKSPACE, 0, C(8)},
      {PcKey::TAB, 0, C(9)},
      {PcKey::TAB, SHIFT, S(15)},
  };
  for (const Case& c : cases) EXPECT_EQ(pc_key_named(c.key, c.mods), c.want) << int(c.key) << " mods " << c.mods;
}

TEST(Keys, CharactersWithCtrlAndAlt) {
  struct Case {
    char32_t ch;
    int mods;
    DosKey want;
  } cases[] = {
      {'a', 0, C('a')},
      {'Q', 0, C('Q')},
      {U'é', 0, C(0x82)},
      {U'░', 0, C(0xB0)},
      {U'€', 0, {}},
      {'\t', 0, {}},
      {'q', ALT, S(16)},
      {'X', ALT, S(45)},
      {'1', ALT, S(120)},
      {'0', ALT, S(129)},
      {'[', ALT, {}},
      {'a', CTRL, C(1)},
      {'Z', CTRL, C(26)},
      {'c', CTRL, {DosKey::BREAK}},
      {'C', CTRL | SHIFT, {DosKey::BREAK}},
      {'@', CTRL, S(3)},
      {'[', CTRL, C(27)},
  };
  for (const Case& c : cases) EXPECT_EQ(pc_key_char(c.ch, c.mods), c.want) << uint32_t(c.ch) << " " << c.mods;
}

TEST(Keys, DeliveryFillsTheQueueAndRaisesTheBreak) {
  HeadlessFrontend fe;
  EXPECT_TRUE(pc_key_deliver(C('x')));
  EXPECT_TRUE(pc_key_deliver(S(SCAN_DOWN)));
  EXPECT_FALSE(pc_key_deliver({}));
  EXPECT_TRUE(pc_key_deliver({DosKey::BREAK}));  // no handler: the key 3
  std::vector<int> got;
  while (pc_console_queued()) got.push_back(pc_console_read_key());
  EXPECT_EQ(got, (std::vector<int>{'x', 0, SCAN_DOWN, 3}));
  static int breaks = 0;
  pc_break_set_handler([] { ++breaks; });
  pc_key_deliver({DosKey::BREAK});
  pc_break_check();
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(pc_console_queued(), 0);
}

namespace {
struct Motion {
  std::vector<int> conditions;
};
Motion* seen = nullptr;
void record(int c, int, int, int) { seen->conditions.push_back(c); }

class Pointer : public testing::Test {
 protected:
  void SetUp() override {
    int buttons = 0;
    ASSERT_NE(pc_mouse_reset(buttons), 0);
    seen = &motion;
    pc_mouse_set_handler(0x55, record);
  }
  void TearDown() override { seen = nullptr; }
  std::pair<int, int> mickeys() {
    int h = 0, v = 0;
    pc_mouse_read_motion(h, v);
    return {h, v};
  }
  HeadlessFrontend fe{true};
  Motion motion;
  PcPointer p;
};
}  // namespace

TEST_F(Pointer, TextCellsCountEightPixelsThroughTheRatio) {
  pc_mouse_set_ratio(48, 48);  // the program's menus: 6 mickeys a pixel
  p.text_at(10, 5);            // the first report only places it
  EXPECT_EQ(mickeys(), std::make_pair(0, 0));
  EXPECT_TRUE(motion.conditions.empty());
  p.text_at(11, 3);  // one cell right, two up
  EXPECT_EQ(mickeys(), std::make_pair(48, -96));
  p.text_at(11, 3);  // no motion: no event
  EXPECT_EQ(motion.conditions, std::vector<int>{MOUSE_MOVED});
  p.forget();
  p.text_at(40, 20);  // after forgetting, placed again without motion
  EXPECT_EQ(mickeys(), std::make_pair(0, 0));
}

TEST_F(Pointer, WindowPixelsScaleToTheCell) {
  pc_mouse_set_ratio(8, 8);  // one mickey a driver pixel
  // 9 x 16 window pixels a cell: 9 pixels right are one cell, 8 down half one.
  p.text_at(90, 160, 9, 16);
  p.text_at(99, 168, 9, 16);
  EXPECT_EQ(mickeys(), std::make_pair(8, 4));
  // Sub-cell steps add up without loss: 9 single pixels are one cell.
  for (int x = 100; x <= 108; ++x) p.text_at(x, 168, 9, 16);
  EXPECT_EQ(mickeys(), std::make_pair(8, 0));
}

TEST_F(Pointer, GraphicsPixelIsOneMickey) {
  pc_mouse_set_ratio(48, 48);
  p.graphics_at(300, 200);
  p.graphics_at(305, 198);
  EXPECT_EQ(mickeys(), std::make_pair(5, -2));
  // From text to graphics units the pointer is placed again, not moved.
  p.text_at(1, 1);
  p.graphics_at(0, 0);
  EXPECT_EQ(mickeys(), std::make_pair(0, 0));
  // The driver's own position moves through the ratio: 48 mickeys, 8 pixels.
  const int x0 = pc_mouse_state().x;
  for (int i = 1; i <= 48; ++i) p.graphics_at(i, 0);
  EXPECT_EQ(pc_mouse_state().x, x0 + 8);
}

TEST_F(Pointer, ReleasesReachTheHandler) {
  p.release(0);
  p.release(1);
  p.release(2);
  p.release(3);  // no such button
  EXPECT_EQ(motion.conditions, (std::vector<int>{MOUSE_LEFT_RELEASED, MOUSE_RIGHT_RELEASED, MOUSE_MIDDLE_RELEASED}));
}

TEST(PointerBox, WindowPointToFramebufferPixel) {
  struct Case {
    int px, py;
    bool inside;
    int x, y;
  } cases[] = {
      {100, 50, true, 0, 0},        {101, 50, true, 0, 0},        {102, 51, true, 1, 0},
      {1379, 1009, true, 639, 479}, {1380, 500, false, 639, 225}, {10, 10, false, 0, 0},
  };
  // 640 x 480 shown twice as large at (100, 50).
  for (const Case& c : cases) {
    int x = -1, y = -1;
    EXPECT_EQ(pc_pointer_to_framebuffer(c.px, c.py, 100, 50, 1280, 960, 640, 480, x, y), c.inside) << c.px;
    EXPECT_EQ(x, c.x) << c.px;
    EXPECT_EQ(y, c.y) << c.px;
  }
}
