// The text page drawn as a VGA draws it.
#include "platform/text_render.h"

#include <gtest/gtest.h>

#include <vector>

#include "frontend/headless/headless.h"
#include "platform/video.h"

namespace {
struct Rendered {
  std::vector<uint8_t> px = std::vector<uint8_t>(size_t(PC_TEXT_W) * PC_TEXT_H);
  uint8_t at(int row, int col, int x, int y) const {
    return px[size_t(row * PC_TEXT_CELL_H + y) * PC_TEXT_W + col * PC_TEXT_CELL_W + x];
  }
  // The cell's pixels that show ink.
  int ink(int row, int col, int colour) const {
    int n = 0;
    for (int y = 0; y < PC_TEXT_CELL_H; ++y)
      for (int x = 0; x < PC_TEXT_CELL_W; ++x) n += at(row, col, x, y) == colour;
    return n;
  }
};

Rendered render(const TextLook& look = {}) {
  Rendered r;
  pc_text_render(pc_text_page(), look, r.px.data());
  return r;
}

void put(int row, int col, uint8_t ch, uint8_t attr) {
  pc_video_set_cursor(row, col);
  pc_video_write_char_attr(ch, attr, 1);
}
}  // namespace

TEST(TextRender, GlyphsColoursAndTheNinthColumn) {
  HeadlessFrontend fe;
  pc_video_set_cursor_shape(PC_CURSOR_HIDDEN, 0);
  put(0, 0, 0xC4, 0x1E);  // horizontal line: reaches into the ninth column
  put(0, 1, 0xB3, 0x1E);  // vertical line of the other range: it does not
  put(0, 2, 'A', 0x4F);
  Rendered r = render();
  int line_y = -1;
  for (int y = 0; y < 16; ++y)
    if (PC_FONT_8X16[0xC4][y]) line_y = y;
  ASSERT_GE(line_y, 0);
  EXPECT_EQ(r.at(0, 0, 7, line_y), 14);
  EXPECT_EQ(r.at(0, 0, 8, line_y), 14);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(r.at(0, 1, 8, y), 1) << y;
  // Every ink pixel of 'A' is its font bit, in bright white on red.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(r.at(0, 2, x, y), (PC_FONT_8X16['A'][y] & (0x80 >> x)) ? 15 : 4) << x << "," << y;
  EXPECT_GT(r.ink(0, 2, 15), 10);
  EXPECT_EQ(r.at(1, 0, 0, 0), 0);  // the blank page: grey blanks on black
}

TEST(TextRender, BlinkHidesTheCharacterAndPaperStaysDark) {
  HeadlessFrontend fe;
  put(3, 3, 'X', 0x9E);  // blinking yellow on blue
  TextLook off;
  off.blink_on = false;
  off.cursor_on = false;
  EXPECT_GT(render().ink(3, 3, 14), 10);
  EXPECT_EQ(render(off).ink(3, 3, 14), 0);
  EXPECT_EQ(render(off).ink(3, 3, 1), PC_TEXT_CELL_W * PC_TEXT_CELL_H);
  EXPECT_TRUE(pc_text_blinks(pc_text_page()));
}

TEST(TextRender, CursorShapes) {
  struct Case {
    bool mono;
    int start, end;
    int first, last;  // -1: no cursor
  } cases[] = {
      {false, 6, 7, 12, 15},
      {false, 3, 7, 6, 15},
      {true, 12, 13, 13, 15},
      {true, 5, 13, 5, 15},
      {false, PC_CURSOR_HIDDEN, 0, -1, -1},
      {false, 7, 6, -1, -1},
  };
  for (const Case& c : cases) {
    HeadlessFrontend fe;
    pc_video_reset(c.mono);
    pc_video_set_cursor_shape(c.start, c.end);
    pc_video_set_cursor(2, 5);
    Rendered on = render();
    TextLook off;
    off.cursor_on = false;
    Rendered blinked = render(off);
    for (int y = 0; y < 16; ++y) {
      bool want = y >= c.first && y <= c.last && c.first >= 0;
      for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(on.at(2, 5, x, y), want ? 7 : 0) << c.start << "-" << c.end << " line " << y;
        EXPECT_EQ(blinked.at(2, 5, x, y), 0);
      }
    }
  }
}

TEST(TextRender, MonochromeAttributes) {
  HeadlessFrontend fe;
  pc_video_reset(true);
  pc_video_set_cursor_shape(PC_CURSOR_HIDDEN, 0);
  put(0, 0, ' ', 0x70);  // reverse: a grey cell
  put(0, 1, ' ', 0x01);  // underline
  put(0, 2, 'W', 0x0F);  // bright
  put(0, 3, 'W', 0x00);  // invisible
  put(0, 4, 'W', 0x14);  // any colour is normal video
  Rendered r = render();
  EXPECT_EQ(r.ink(0, 0, 7), 9 * 16);
  EXPECT_EQ(r.ink(0, 1, 7), 8);  // one line of eight (the ninth column stays dark)
  EXPECT_EQ(r.at(0, 1, 0, 14), 7);
  EXPECT_GT(r.ink(0, 2, 15), 10);
  EXPECT_EQ(r.ink(0, 3, 0), 9 * 16);
  EXPECT_GT(r.ink(0, 4, 7), 10);
  EXPECT_EQ(r.ink(0, 4, 12), 0);
}

TEST(TextRender, MousePointerMasksTheCellUnderIt) {
  HeadlessFrontend fe;
  pc_video_set_cursor_shape(PC_CURSOR_HIDDEN, 0);
  put(12, 40, 'a', 0x17);
  TextLook look;
  look.pointer_col = 40;
  look.pointer_row = 12;
  look.screen_mask = 0x0000;
  look.cursor_mask = 0x3EE8;  // the program's: character E8h, yellow on cyan
  Rendered r = render(look);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(r.at(12, 40, x, y), (PC_FONT_8X16[0xE8][y] & (0x80 >> x)) ? 14 : 3);
}
