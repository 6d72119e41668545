#include "textui/screen.h"

#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/video.h"
#include "state/app_state.h"
#include "textui_fixture.h"

namespace {

using ScreenTest = TextUiTest;

struct MotionCase {
  int dx, dy;
  int key;  // 'x' when the motion made no arrow and the typed x came through
  bool extended;
};

TEST_F(ScreenTest, MouseMotionBecomesArrowsPastThirtyMickeysHorizontalFirst) {
  const MotionCase cases[] = {
      {-31, 0, KEY_LEFT, true}, {-30, 0, 'x', false},    {31, 0, KEY_RIGHT, true},  {30, 30, 'x', false},
      {0, -31, KEY_UP, true},   {0, 31, KEY_DOWN, true}, {-40, 40, KEY_LEFT, true}, {40, -40, KEY_RIGHT, true},
  };
  for (const MotionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    fe.mouse_move(c.dx, c.dy).keys("x");
    int key = -1;
    EXPECT_EQ(read_key(prog, key, true), c.key);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(prog.ui.key_extended, c.extended);
    pc_console_clear();
    while (fe.pending()) {  // drop the x a mouse arrow left unread
      key = 0;
      read_key(prog, key, true);
    }
  }
}

TEST_F(ScreenTest, MotionAccumulatesWithinOneReadAndRestartsAfterAKey) {
  fe.mouse_move(-20, 0).mouse_move(-20, 0).mouse_move(-20, 0).keys("y");
  int key = 0;
  EXPECT_EQ(read_key(prog, key, true), KEY_LEFT);  // 40 mickeys over two events
  // The third event's 20 mickeys start afresh and make no arrow.
  EXPECT_EQ(read_key(prog, key, true), 'y');
}

TEST_F(ScreenTest, ButtonsAreEnterAndEscapeAfterAMouseArrowAndWithMotionOff) {
  fe.mouse_move(-31, 0).click(0).click(1).click(2).mouse_move(-100, 0).keys("q");
  int key = 0;
  EXPECT_EQ(read_key(prog, key, true), KEY_LEFT);
  EXPECT_TRUE(prog.ui.key_extended);
  EXPECT_EQ(read_key(prog, key, true), KEY_ENTER);
  EXPECT_FALSE(prog.ui.key_extended);
  EXPECT_EQ(read_key(prog, key, false), KEY_ESCAPE);
  // The middle button does nothing; with motion off neither does motion.
  EXPECT_EQ(read_key(prog, key, false), 'q');
  EXPECT_FALSE(prog.ui.key_extended);
}

TEST_F(ScreenTest, ExtendedKeysArriveAsTheirSecondCode) {
  fe.ext(SCAN_DOWN).key(0xE9);
  int key = 0;
  EXPECT_EQ(read_key(prog, key, false), KEY_DOWN);
  EXPECT_TRUE(prog.ui.key_extended);
  EXPECT_EQ(read_key(prog, key, false), 0xE9);
  EXPECT_FALSE(prog.ui.key_extended);
  EXPECT_THROW(read_key(prog, key, false), PcScriptEnd);
}

TEST_F(ScreenTest, BoxStylesAndSeparators) {
  set_text_attr(prog, 0x1E);
  draw_box(prog, 2, 3, 5, 10, 219);
  for (int c = 3; c <= 10; ++c) {
    EXPECT_EQ(fe.char_at(2, c), 219);
    EXPECT_EQ(fe.char_at(5, c), 219);
    EXPECT_EQ(fe.attr_at(5, c), 0x1E);
  }
  for (int r = 3; r <= 4; ++r) {
    EXPECT_EQ(fe.char_at(r, 3), 219);
    EXPECT_EQ(fe.char_at(r, 10), 219);
    EXPECT_EQ(fe.char_at(r, 4), ' ');  // the interior is not touched
    EXPECT_EQ(fe.attr_at(r, 4), 0x07);
  }
  draw_box(prog, 10, 0, 12, 3, 3);
  EXPECT_EQ(raw(10, 0, 4), "\xC9\xCD\xCD\xBB");
  EXPECT_EQ(raw(11, 0, 4), "\xBA  \xBA");
  EXPECT_EQ(raw(12, 0, 4), "\xC8\xCD\xCD\xBC");
  draw_box(prog, 14, 0, 15, 2, 5);
  EXPECT_EQ(raw(14, 0, 3), "+-+");
  draw_hline(prog, 11, 0, 3, 3);
  EXPECT_EQ(raw(11, 0, 4), "\xCC\xCD\xCD\xB9");
  draw_vline(prog, 20, 16, 19, 2);
  EXPECT_EQ(fe.char_at(16, 20), 0xD1);
  EXPECT_EQ(fe.char_at(18, 20), 0xB3);
  EXPECT_EQ(fe.char_at(19, 20), 0xCF);
}

TEST_F(ScreenTest, TextFields) {
  char out[64];
  center_text("May", out, 22);
  EXPECT_EQ(std::string(out), std::string(9, ' ') + "May" + std::string(10, ' '));
  center_text("a longer text", out, 4);
  EXPECT_STREQ(out, "a longer text");

  char blanks[] = "   ";
  EXPECT_EQ(trim_text(blanks, blanks), 0);
  EXPECT_STREQ(blanks, "");
  char mixed[] = "\t\v ab c \r\n\f";
  EXPECT_EQ(trim_text(mixed, mixed), 4);
  EXPECT_STREQ(mixed, "ab c");

  pad_text("  x  ", out, 5);
  EXPECT_STREQ(out, "x    ");
  std::string long_name(250, 'n');  // beyond the 200 characters a field held
  std::string padded(260, '\0');
  pad_text((" " + long_name).c_str(), padded.data(), 20);
  EXPECT_EQ(std::string(padded.c_str()), long_name);
}

TEST_F(ScreenTest, MonochromeAttributesOnlyInModeSeven) {
  struct Case {
    int in, mode7;
  };
  const Case cases[] = {{0x4E, 0x0F}, {0x70, 0x70}, {0x1E, 0x0F}, {0x71, 0x70}, {0x10, 0x70},
                        {0x00, 0x00}, {0x77, 0x07}, {0xF0, 0xF0}, {0x8F, 0x8F}, {0x07, 0x07}};
  EXPECT_EQ(video_segment(prog), 0xB800u);
  for (const Case& c : cases) {
    int16_t a = int16_t(c.in);
    mono_attr(prog, a);
    EXPECT_EQ(a, c.in) << std::hex << c.in;
  }
  pc_video_reset(true);
  prog.ui = TextUi{};  // the interface of a fresh program, which reads the new mode
  EXPECT_EQ(get_video_mode(), 7);
  for (const Case& c : cases) {
    int16_t a = int16_t(c.in);
    mono_attr(prog, a);
    EXPECT_EQ(a, c.mode7) << std::hex << c.in;
  }
  EXPECT_EQ(video_segment(prog), 0xB000u);
  EXPECT_EQ(set_text_attr(prog, 0x4E), 0x0F);
  EXPECT_EQ(prog.ui.text_attr, 0x0F);
  EXPECT_EQ(prog.ui.frame_attr, 0x0F);
  EXPECT_EQ(set_text_attr(prog, -1), 0x0F);
  cursor_normal();
  EXPECT_EQ(pc_text_page().cursor_start, 12);
  EXPECT_EQ(pc_text_page().cursor_end, 13);
}

TEST_F(ScreenTest, CursorShapeAndKeptPosition) {
  cursor_hide();
  EXPECT_EQ(pc_text_page().cursor_start, PC_CURSOR_HIDDEN);
  cursor_normal();
  EXPECT_EQ(pc_text_page().cursor_start, 6);
  EXPECT_EQ(pc_text_page().cursor_end, 7);
  set_cursor(7, 33);
  EXPECT_EQ(save_cursor_pos(prog), 7 * 256 + 33);
  set_cursor(1, 1);
  restore_cursor_pos(prog, 0);
  int r, c;
  get_cursor(r, c);
  EXPECT_EQ(r, 7);
  EXPECT_EQ(c, 33);
  restore_cursor_pos(prog, 0x0203);
  get_cursor(r, c);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(c, 3);
}

TEST_F(ScreenTest, CellOutputAndRectangles) {
  set_cursor(4, 78);
  put_string("xyz", 0x1F);  // no wrap: the cursor walks off the row's end
  EXPECT_EQ(fe.char_at(4, 78), 'x');
  EXPECT_EQ(fe.char_at(4, 79), 'y');
  EXPECT_EQ(fe.char_at(5, 0), ' ');
  set_cursor(6, 0);
  put_chars('*', 0x2A, 5);
  int r, c;
  get_cursor(r, c);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(raw(6, 0, 6), "***** ");

  set_cursor(6, 1);
  put_char('#', 0x13);
  uint8_t buffer[3 * 4 * 2];
  save_rect(5, 0, 7, 3, buffer);
  EXPECT_EQ(buffer[4 * 2 + 2], '#');  // row 6, column 1: one packed row of 4 cells in
  EXPECT_EQ(buffer[4 * 2 + 3], 0x13);
  bios_scroll(0, 0, 24, 79, 0, 0, 0x07);
  restore_rect(10, 10, 12, 13, buffer);
  EXPECT_EQ(raw(11, 10, 4), "*#**");
  EXPECT_EQ(fe.attr_at(11, 11), 0x13);

  save_screen(prog);
  clear_screen(0x1E);
  EXPECT_EQ(fe.attr_at(11, 11), 0x1E);
  restore_screen(prog);
  EXPECT_EQ(fe.char_at(11, 11), '#');
  EXPECT_EQ(fe.attr_at(11, 11), 0x13);
}

TEST_F(ScreenTest, ErrorBeepRingsTheBell) {
  error_beep();
  EXPECT_EQ(fe.bells(), 1);
}

}  // namespace
