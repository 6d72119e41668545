#include "textui/window.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/video.h"
#include "support/screen.h"
#include "textui/screen.h"
#include "textui_fixture.h"

namespace {

using Page = PageCopy;

class WindowTest : public TextUiTest {
 protected:
  static void fill_pattern() { fill_page_pattern(); }
  static Page page() { return page_copy(); }
  static int cell(int r, int c) { return (r * PC_COLS + c) * 2; }
  static bool inside(const TextWindow& w, int r, int c) {
    return r >= w.top && r <= w.bottom && c >= w.left && c <= w.right;
  }
  void expect_cursor(int row, int col) {
    int r, c;
    get_cursor(r, c);
    EXPECT_EQ(r, row);
    EXPECT_EQ(c, col);
  }
};

TEST_F(WindowTest, TextWrapsAtTheLastColumnAndScrollsInTheWindowAttribute) {
  set_text_attr(prog, 0x1F);
  int h = win_open(prog, 2, 10, 6, 20, 1);  // interior rows 3-5, columns 11-19
  ASSERT_GE(h, 0);
  set_text_attr(prog, 0x2A);  // later changes of text_attr do not reach the window
  EXPECT_EQ(win_last_row(prog, h), 2);
  EXPECT_EQ(win_last_col(prog, h), 8);
  EXPECT_EQ(win_write(prog, h, "abcdefghiJ"), 0);
  EXPECT_EQ(raw(3, 11, 9), "abcdefghi");
  EXPECT_EQ(fe.char_at(4, 11), 'J');
  EXPECT_EQ(fe.attr_at(4, 11), 0x1F);
  expect_cursor(4, 12);
  EXPECT_EQ(prog.ui.text_attr, 0x2A);  // restored after writing

  win_write(prog, h, "\n\nZ");  // the second line feed is on the last row: scroll
  EXPECT_EQ(raw(3, 11, 9), "J        ");
  EXPECT_EQ(raw(5, 11, 9), "Z        ");
  EXPECT_EQ(fe.attr_at(5, 19), 0x1F);
  EXPECT_EQ(fe.char_at(6, 11), 0xC4);  // the frame is not scrolled
  EXPECT_EQ(fe.char_at(4, 10), 0xB3);

  win_write(prog, h, "\r12345678XY");  // a wrap from the last row scrolls as well
  EXPECT_EQ(raw(4, 11, 9), "12345678X");
  EXPECT_EQ(raw(5, 11, 9), "Y        ");
  EXPECT_EQ(raw(3, 11, 1), " ");

  win_write(prog, h, "\fQ");  // form feed clears and goes to the first row
  EXPECT_EQ(raw(3, 11, 9), "Q        ");
  EXPECT_EQ(raw(5, 11, 9), "         ");
}

TEST_F(WindowTest, TabsAdvanceEightOrReturnToColumnZero) {
  int h = win_open(prog, 0, 0, 10, 77, 1);
  ASSERT_EQ(win_last_col(prog, h), 75);
  win_goto(prog, h, 3, 10);
  win_write(prog, h, "\t");
  EXPECT_EQ(prog.ui.text_windows[h].cur_col, 18);
  EXPECT_EQ(prog.ui.text_windows[h].cur_row, 3);
  expect_cursor(4, 19);
  win_goto(prog, h, 3, 67);
  win_write(prog, h, "\t");
  EXPECT_EQ(prog.ui.text_windows[h].cur_col, 75);
  win_goto(prog, h, 3, 70);
  win_write(prog, h, "\t");
  EXPECT_EQ(prog.ui.text_windows[h].cur_col, 0);
  EXPECT_EQ(prog.ui.text_windows[h].cur_row, 3);
}

TEST_F(WindowTest, GotoClampsToTheLastInteriorCell) {
  int h = win_open(prog, 10, 10, 13, 30, 1);  // two interior rows
  win_goto(prog, h, 5, 99);
  expect_cursor(12, 29);
  EXPECT_EQ(prog.ui.text_windows[h].cur_row, 1);
  EXPECT_EQ(prog.ui.text_windows[h].cur_col, 18);
  int u = win_open(prog, 0, 0, 3, 5, 0);  // unframed: the interior is the rectangle
  win_goto(prog, u, 9, 9);
  expect_cursor(3, 5);
}

TEST_F(WindowTest, FrameLabelsAndSeparator) {
  win_set_colors(prog, 0x1F, 0x6E);
  int h = win_open(prog, 5, 12, 9, 44, 1);
  win_footer(prog, h, " Out of Range, Rekey ", 0);
  EXPECT_EQ(raw(9, 18, 21), " Out of Range, Rekey ");
  EXPECT_EQ(fe.char_at(9, 17), 0xC4);
  EXPECT_EQ(fe.char_at(9, 39), 0xC4);
  EXPECT_EQ(fe.attr_at(9, 18), 0x6E);
  expect_cursor(30, 0);
  win_title(prog, h, "L", 1);
  EXPECT_EQ(fe.char_at(5, 14), 'L');
  win_title(prog, h, "RR", 2);
  EXPECT_EQ(raw(5, 40, 5), "RR\xC4\xC4\xBF");  // right - 2 - length
  win_separator(prog, h, 1);
  EXPECT_EQ(raw(7, 12, 3), "\xC3\xC4\xC4");
  EXPECT_EQ(fe.char_at(7, 44), 0xB4);
  EXPECT_EQ(fe.attr_at(7, 44), 0x6E);
  EXPECT_EQ(win_reframe(prog, h, 3), 1);  // wipes the labels
  EXPECT_EQ(raw(9, 17, 3), "\xCD\xCD\xCD");
  EXPECT_EQ(fe.char_at(5, 12), 0xC9);
  int u = win_open(prog, 15, 0, 16, 5, 0);
  EXPECT_EQ(win_reframe(prog, u, 1), -1);
  win_title(prog, u, "nothing", 0);
  EXPECT_EQ(raw(15, 0, 6), "      ");
}

TEST_F(WindowTest, ClosingTheMiddleWindowKeepsTheTopOneDrawn) {
  fill_pattern();
  Page before = page();
  set_text_attr(prog, 0x1F);
  int a = win_open(prog, 2, 2, 10, 30, 1);
  win_write(prog, a, "window A");
  Page with_a = page();
  set_text_attr(prog, 0x2E);
  int b = win_open(prog, 5, 20, 15, 50, 2);
  win_write(prog, b, "window B");
  set_text_attr(prog, 0x4F);
  int c = win_open(prog, 8, 40, 20, 70, 3);
  win_write(prog, c, "window C");
  Page with_c = page();
  const TextWindow& wc = prog.ui.text_windows[c];

  EXPECT_EQ(win_close(prog, b), 0);
  Page now = page();
  for (int r = 0; r < PC_ROWS; ++r)
    for (int col = 0; col < PC_COLS; ++col) {
      const Page& want = inside(wc, r, col) ? with_c : with_a;
      ASSERT_EQ(now[cell(r, col)], want[cell(r, col)]) << r << "," << col;
      ASSERT_EQ(now[cell(r, col) + 1], want[cell(r, col) + 1]) << r << "," << col;
    }
  EXPECT_EQ(prog.ui.win_top, c);
  EXPECT_EQ(prog.ui.win_count, 2);
  EXPECT_EQ(prog.ui.text_windows[c].below, a);
  EXPECT_EQ(prog.ui.text_windows[a].above, c);
  EXPECT_EQ(prog.ui.text_windows[b].in_use, 0);
  expect_cursor(8 + 1, 40 + 1 + 8);  // back at C's own cursor

  EXPECT_EQ(win_close(prog, c), 0);
  EXPECT_EQ(page(), with_a);
  EXPECT_EQ(win_close(prog, a), 0);
  EXPECT_EQ(page(), before);
  expect_cursor(0, 0);
  EXPECT_EQ(win_close(prog, a), -1);
}

TEST_F(WindowTest, WritingIntoALowerWindowBringsItToTheFront) {
  fill_pattern();
  set_text_attr(prog, 0x1F);
  int a = win_open(prog, 2, 2, 10, 30, 1);
  win_write(prog, a, "AAAA");
  Page with_a = page();
  set_text_attr(prog, 0x2E);
  int b = win_open(prog, 5, 20, 15, 50, 1);
  win_write(prog, b, "BBBB");
  Page with_b = page();

  win_write(prog, a, "a");
  const TextWindow& wa = prog.ui.text_windows[a];
  const TextWindow& wb = prog.ui.text_windows[b];
  Page now = page();
  for (int r = 0; r < PC_ROWS; ++r)
    for (int col = 0; col < PC_COLS; ++col) {
      if (r == 3 && col == 7) continue;  // the new character
      const Page& want = inside(wa, r, col) ? with_a : with_b;
      ASSERT_EQ(now[cell(r, col)], want[cell(r, col)]) << r << "," << col;
      ASSERT_EQ(now[cell(r, col) + 1], want[cell(r, col) + 1]) << r << "," << col;
    }
  EXPECT_EQ(fe.char_at(3, 7), 'a');
  EXPECT_TRUE(inside(wb, 6, 25));
  EXPECT_EQ(fe.attr_at(6, 25), 0x1F);  // B is now partly covered by A
  EXPECT_EQ(prog.ui.win_top, a);
  EXPECT_EQ(wa.below, b);
  EXPECT_EQ(wb.above, a);
  EXPECT_EQ(wb.below, -1);
  // B, now below the top window's handle, can still be written to.
  EXPECT_EQ(win_write(prog, b, "b"), 0);
  EXPECT_EQ(prog.ui.win_top, b);
  EXPECT_EQ(fe.char_at(6, 25), 'b');
}

TEST_F(WindowTest, RestackingAndClosingInAnyOrderGivesBackTheScreen) {
  fill_pattern();
  Page before = page();
  int h[4];
  for (int i = 0; i < 4; ++i) {
    set_text_attr(prog, 0x10 * (i + 1) + 0x0F);
    h[i] = win_open(prog, 2 + 3 * i, 5 + 9 * i, 12 + 3 * i, 35 + 9 * i, i % 5);
    win_write(prog, h[i], "some text\nin each");
  }
  EXPECT_EQ(win_activate(prog, h[0]), 1);
  EXPECT_EQ(win_activate(prog, h[2]), 1);
  EXPECT_EQ(win_activate(prog, h[2]), 1);
  win_clear(prog, h[1]);
  EXPECT_EQ(pc_text_page().display_off, 0);
  // The chain from the top: 1, 2, 0, 3.
  EXPECT_EQ(prog.ui.win_top, h[1]);
  int order[4], n = 0;
  for (int d = prog.ui.win_top; d != -1 && n < 4; d = prog.ui.text_windows[d].below) order[n++] = d;
  ASSERT_EQ(n, 4);
  EXPECT_EQ(order[1], h[2]);
  EXPECT_EQ(order[2], h[0]);
  EXPECT_EQ(order[3], h[3]);
  EXPECT_EQ(win_close(prog, h[2]), 0);
  EXPECT_EQ(win_close(prog, h[3]), 0);
  EXPECT_EQ(win_close(prog, h[1]), 0);
  EXPECT_EQ(win_close(prog, h[0]), 0);
  EXPECT_EQ(page(), before);
  EXPECT_EQ(pc_text_page().display_off, 0);
}

TEST_F(WindowTest, ShadowIsGreyedAndRestoredByteForByte) {
  fill_pattern();
  Page before = page();
  int h = win_open_shadowed(prog, 5, 5, 10, 20, 1);
  ASSERT_GE(h, 0);
  for (int r = 6; r <= 11; ++r)
    for (int c = 21; c <= 22; ++c) {
      EXPECT_EQ(fe.char_at(r, c), before[cell(r, c)]);
      EXPECT_EQ(fe.attr_at(r, c), 0x07);
    }
  for (int c = 7; c <= 20; ++c) EXPECT_EQ(fe.attr_at(11, c), 0x07);
  EXPECT_EQ(fe.attr_at(11, 6), before[cell(11, 6) + 1]);
  EXPECT_EQ(fe.attr_at(5, 21), before[cell(5, 21) + 1]);
  EXPECT_EQ(win_close_shadowed(prog, h), 0);
  EXPECT_EQ(page(), before);

  // At the screen's right and bottom edges the shadow is cut off.
  int e = win_open_shadowed(prog, 15, 60, 24, 79, 1);
  ASSERT_GE(e, 0);
  EXPECT_EQ(win_close_shadowed(prog, e), 0);
  EXPECT_EQ(page(), before);
}

TEST_F(WindowTest, FailuresLeaveStackAndScreenUnchanged) {
  EXPECT_EQ(win_close(prog, 0), -1);
  EXPECT_EQ(win_activate(prog, 0), -1);
  EXPECT_EQ(win_write(prog, 0, "x"), -1);
  fill_pattern();
  int h[MAX_WINDOWS];
  for (int i = 0; i < MAX_WINDOWS; ++i) {
    h[i] = win_open(prog, i % 20, i, i % 20 + 4, i + 10, 1);
    ASSERT_EQ(h[i], i);
  }
  Page full = page();
  EXPECT_EQ(win_open(prog, 0, 0, 5, 5, 1), -1);
  EXPECT_EQ(win_open_shadowed(prog, 0, 0, 5, 5, 1), -1);
  EXPECT_EQ(prog.ui.win_count, MAX_WINDOWS);
  EXPECT_EQ(page(), full);
  EXPECT_EQ(win_write(prog, -1, "x"), -1);
  EXPECT_EQ(win_write(prog, MAX_WINDOWS, "x"), -1);
  EXPECT_EQ(win_close(prog, 7), 0);
  EXPECT_EQ(win_write(prog, 7, "x"), -1);  // a freed slot
  EXPECT_EQ(win_close(prog, 7), -1);
  EXPECT_EQ(win_open(prog, 3, 3, 6, 9, 1), 7);  // the lowest free slot again
  EXPECT_EQ(win_open(prog, 5, 5, 4, 9, 1), -1);
}

// A window holds at most the whole page: anything reaching past row 24 or
// column 79, or before row or column 0, is refused and leaves the stack as it
// was. The whole page itself is a window, and restacking it under another
// copies all 4000 bytes back.
TEST_F(WindowTest, RectanglesOffThePageAreRefused) {
  struct Rect {
    int top, left, bottom, right;
  };
  const Rect off_page[] = {{0, 0, 24, 80},  {0, 0, 25, 79},   {-1, 0, 24, 79},
                           {0, -1, 24, 79}, {20, 70, 30, 90}, {0, 0, 100, 200}};
  fill_pattern();
  Page before = page();
  for (const Rect& r : off_page) {
    EXPECT_EQ(win_open(prog, r.top, r.left, r.bottom, r.right, 1), -1)
        << r.top << ' ' << r.left << ' ' << r.bottom << ' ' << r.right;
    EXPECT_EQ(prog.ui.win_count, 0);
  }
  EXPECT_EQ(page(), before);

  int whole = win_open(prog, 0, 0, PC_ROWS - 1, PC_COLS - 1, 1);
  ASSERT_GE(whole, 0);
  Page framed = page();
  int small = win_open(prog, 5, 5, 10, 20, 1);
  ASSERT_GE(small, 0);
  EXPECT_EQ(win_activate(prog, whole), 1);
  EXPECT_EQ(page(), framed);
  EXPECT_EQ(win_close(prog, whole), 0);
  EXPECT_EQ(win_close(prog, small), 0);
  EXPECT_EQ(page(), before);
}

}  // namespace
