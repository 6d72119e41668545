#include "platform/video.h"

#include <gtest/gtest.h>

#include "frontend/headless/headless.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/framebuffer.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"

TEST(Video, WriteCharAttrStaysAtCursorAndClipsAtPageEnd) {
  HeadlessFrontend fe;
  pc_video_set_cursor(24, 78);
  pc_video_write_char_attr('X', 0x1E, 5);
  EXPECT_EQ(fe.char_at(24, 78), 'X');
  EXPECT_EQ(fe.attr_at(24, 79), 0x1E);
  int r, c;
  pc_video_get_cursor(r, c);
  EXPECT_EQ(r, 24);
  EXPECT_EQ(c, 78);
  pc_video_set_cursor(30, 0);  // parked off the page: writes go nowhere
  pc_video_write_char_attr('Y', 0x07, 3);
  EXPECT_EQ(fe.char_at(0, 0), ' ');
}

TEST(Video, ScrollUpDownAndClear) {
  HeadlessFrontend fe;
  for (int row = 0; row < 4; ++row) {
    pc_video_set_cursor(row, 0);
    pc_video_write_char_attr(uint8_t('0' + row), 0x07, 3);
  }
  pc_video_scroll(0, 0, 3, 1, 1, 0x1F, false);
  EXPECT_EQ(fe.text_at(0, 0, 3), "110");
  EXPECT_EQ(fe.char_at(3, 0), ' ');
  EXPECT_EQ(fe.attr_at(3, 1), 0x1F);
  EXPECT_EQ(fe.attr_at(3, 2), 0x07);  // outside the rectangle
  pc_video_scroll(0, 0, 3, 1, 2, 0x2F, true);
  EXPECT_EQ(fe.char_at(2, 0), '1');
  EXPECT_EQ(fe.attr_at(1, 0), 0x2F);
  pc_video_scroll(0, 0, 3, 2, 0, 0x4F, false);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(fe.text_at(row, 0, 3), "   ");
}

TEST(Cp437, EveryByteIsAPrintableGlyph) {
  EXPECT_EQ(cp437_to_unicode(0xB3), U'│');
  EXPECT_EQ(cp437_to_unicode(0xC9), U'╔');
  EXPECT_EQ(cp437_to_unicode(0x10), U'►');
  EXPECT_EQ(cp437_to_unicode(0xF8), U'°');
  EXPECT_EQ(cp437_to_unicode(0xFF), U'\u00A0');
  for (int b = 0; b < 256; ++b) {
    char32_t u = cp437_to_unicode(uint8_t(b));
    EXPECT_TRUE(u >= 0x20 && !(u >= 0x7F && u < 0xA0)) << "byte " << b;
  }
}

TEST(Console, ExtendedKeysArriveAsZeroThenScanCode) {
  HeadlessFrontend fe;
  fe.key('a').ext(SCAN_UP);
  EXPECT_EQ(pc_console_read_key(), 'a');
  EXPECT_EQ(pc_console_read_key(), 0);
  EXPECT_EQ(pc_console_read_key(), SCAN_UP);
  EXPECT_THROW(pc_console_read_key(), PcScriptEnd);
}

namespace {
int last_condition = 0, calls = 0;
void handler(int condition, int, int, int) {
  last_condition = condition;
  ++calls;
}
void throwing_break() { throw 42; }
}  // namespace

TEST(MouseDriver, MotionBecomesMickeysThroughTheRatio) {
  HeadlessFrontend fe(true);
  int buttons = 0;
  ASSERT_NE(pc_mouse_reset(buttons), 0);
  pc_mouse_set_handler(0x55, handler);
  pc_mouse_set_ratio(48, 48);
  calls = 0;
  pc_mouse_input_motion(-8, 4);  // one cell left, half a cell down
  int h, v;
  pc_mouse_read_motion(h, v);
  EXPECT_EQ(h, -48);
  EXPECT_EQ(v, 24);
  EXPECT_EQ(last_condition, MOUSE_MOVED);
  pc_mouse_read_motion(h, v);
  EXPECT_EQ(h, 0);
  pc_mouse_input_release(1);
  EXPECT_EQ(last_condition, MOUSE_RIGHT_RELEASED);
  pc_mouse_set_handler(0, handler);
  pc_mouse_input_release(0);
  EXPECT_EQ(calls, 2);
}

TEST(MouseDriver, AbsentDriverAnswersResetWithZero) {
  HeadlessFrontend fe(false);
  int buttons = 7;
  EXPECT_EQ(pc_mouse_reset(buttons), 0);
  EXPECT_EQ(buttons, 0);
}

TEST(BreakKey, OrdinaryKeyWithoutHandlerCallsHandlerAtNextPoll) {
  HeadlessFrontend fe;
  fe.ctrl_break();
  pc_console_wait(-1);
  EXPECT_EQ(pc_console_read_key(), 3);
  pc_break_set_handler(throwing_break);
  fe.ctrl_break();
  EXPECT_THROW(pc_console_wait(-1), int);
  pc_break_set_handler(nullptr);
}

// Presenting and polling leaves a pending break pending (no handler runs);
// pc_break_take answers it once, and a later poll does not run the handler.
TEST(BreakKey, TakenBreakRunsNoHandler) {
  struct BreakOnPoll : HeadlessFrontend {
    bool raise = false;
    void poll_input() override {
      if (raise) pc_break_raise();
      raise = false;
    }
  } fe;
  pc_break_set_handler(throwing_break);
  EXPECT_FALSE(pc_break_take());
  fe.raise = true;
  EXPECT_NO_THROW(pc_console_present_and_poll());
  EXPECT_TRUE(pc_break_take());
  EXPECT_FALSE(pc_break_take());
  EXPECT_NO_THROW(pc_console_key_waiting());
  // Without a handler the break is the key 3, nothing to take.
  pc_break_set_handler(nullptr);
  fe.raise = true;
  pc_console_present_and_poll();
  EXPECT_FALSE(pc_break_take());
  EXPECT_EQ(pc_console_read_key(), 3);
}

TEST(Clock, SleepsAreVirtual) {
  HeadlessFrontend fe;
  fe.set_time(757382400);
  pc_sleep_ms(1500);
  EXPECT_EQ(fe.slept_ms(), 1500);
  EXPECT_EQ(pc_clock_now(), 757382401);
}

TEST(Video, ModeServiceAnswersTheGraphicsModeWhileGraphicsAreOn) {
  HeadlessFrontend fe;
  EXPECT_EQ(pc_video_mode(), 3);
  PcFramebuffer& fb = pc_framebuffer();
  const int heights[3] = {200, 350, 480}, modes[3] = {6, 16, 18};
  for (int i = 0; i < 3; ++i) {
    fb.active = true;
    fb.height = heights[i];
    EXPECT_EQ(pc_video_mode(), modes[i]);
  }
  fb.active = false;
  EXPECT_EQ(pc_video_mode(), 3);
}
