// The chart on a terminal without pictures: where the texts go, what the
// cells show, and what a redraw sends.
#include <gtest/gtest.h>

#include <cstring>

#include "frontend/headless/headless.h"
#include "frontend/terminal/term_symbols.h"
#include "platform/cp437.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/graphics_texts.h"
#include "platform/system.h"

namespace {
GraphText text(const std::string& s, int left, int top, int horiz = LEFT_TEXT, int width = -1) {
  return GraphText{s,     left,     top,  width < 0 ? int(s.size()) * 8 : width, 8, DEFAULT_FONT, HORIZ_DIR, 1,
                   WHITE, COPY_PUT, horiz};
}

std::string row_text(const std::vector<SymbolCell>& g, int cols, int row, int col, int len) {
  std::string s;
  for (int k = 0; k < len; ++k) utf8_append(s, g[size_t(row) * cols + col + k].ch);
  return s;
}
}  // namespace

TEST(PlaceTexts, EachTextAtItsCellByItsJustification) {
  // 80 x 25 cells on 640 x 480: 8 pixels a column, 19.2 a row.
  std::vector<GraphText> t = {
      text("Best", 80, 70),                     // left edge at column 10; middle row 74 -> row 3
      text("Chart", 300, 0, CENTER_TEXT, 40),   // centred on x 320 -> columns 38-42
      text("Bass", 520, 200, RIGHT_TEXT, 120),  // right edge at 640 -> columns 76-79
      text(std::string(90, 'x'), 0, 460),       // wider than the grid: cut to 80
  };
  std::vector<TextPlace> at = place_texts(t, 640, 480, 25, 80);
  EXPECT_EQ(at[0].row, 3);
  EXPECT_EQ(at[0].col, 10);
  EXPECT_EQ(at[1].row, 0);
  EXPECT_EQ(at[1].col, 38);
  EXPECT_EQ(at[2].row, 10);
  EXPECT_EQ(at[2].col, 76);
  EXPECT_EQ(at[3].row, 24);
  EXPECT_EQ(at[3].len, 80);
  EXPECT_EQ(at[3].col, 0);
}

// Texts placed between the screen's first and last pixel columns, where a
// frame's sides stand, keep off the grid's first and last columns; a text
// placed on an edge column may stand on it.
TEST(PlaceTexts, TextsInsideTheFrameKeepOffItsSides) {
  struct Case {
    GraphText t;
    int rows, cols, col;
  };
  const Case cases[] = {
      {text("100.0", 3, 80), 25, 80, 1},                      // the scale's labels at x 3
      {text("4", -3, 94, CENTER_TEXT, 8), 25, 80, 1},         // an hour digit centred on x 1
      {text("Largemouth Bass", 516, 104), 25, 80, 64},        // ends at x 636: its last letter off column 79
      {text("Largemouth Bass", 516, 104), 60, 200, 161},      // where it fits, at its place
      {text("Bass", 520, 200, RIGHT_TEXT, 120), 25, 80, 76},  // placed by x 640: the edge itself
      {text("Set", 0, 300), 25, 80, 0},                       // placed on x 0
  };
  for (const Case& c : cases) {
    std::vector<TextPlace> at = place_texts({c.t}, 640, 480, c.rows, c.cols);
    EXPECT_EQ(at[0].col, c.col) << c.t.text << " at " << c.cols;
  }
}

TEST(PlaceTexts, CrowdedTextsKeepTheirOrderAndABlankBetween) {
  struct Case {
    const char* what;
    std::vector<GraphText> texts;
    std::vector<std::pair<int, int>> want;  // row, column of each
  } cases[] = {
      {"a ranked list 12 pixels apart takes one row each, in its order",
       {text("Striped Bass", 516, 104), text("Trout", 516, 116), text("Walleye", 516, 128), text("Crappie", 516, 140)},
       {{5, 65}, {6, 65}, {7, 65}, {8, 65}}},
      {"side by side on a row: the later one steps aside when two cells free it",
       {text("Rise", 100, 449), text("2:22", 128, 449)},
       {{23, 13}, {23, 18}}},
      {"no room beside it: below",
       {text("Moon is 58% illuminated", 200, 300), text("Working", 240, 300)},
       {{15, 25}, {16, 30}}},
      {"texts apart across share their row", {text("MOON", 40, 439), text("MOON", 566, 439)}, {{23, 5}, {23, 71}}},
      {"out of rows at the bottom: the lines above make room, in order",
       {text("22:35", 300, 449), text("7:10", 300, 459), text("Moon is 58% illuminated", 228, 470)},
       {{22, 38}, {23, 38}, {24, 29}}},
  };
  for (const Case& c : cases) {
    std::vector<TextPlace> at = place_texts(c.texts, 640, 480, 25, 80);
    ASSERT_EQ(at.size(), c.want.size());
    for (size_t i = 0; i < at.size(); ++i) {
      EXPECT_EQ(at[i].row, c.want[i].first) << c.what << ": " << c.texts[i].text;
      EXPECT_EQ(at[i].col, c.want[i].second) << c.what << ": " << c.texts[i].text;
    }
  }
}

class Symbols : public ::testing::Test {
 protected:
  void SetUp() override {
    pc_attach(&fe);
    registerfarbgidriver(EGAVGA_driver_far);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
  }
  void TearDown() override {
    closegraph();
    pc_attach(nullptr);
  }
  HeadlessFrontend fe{true, 2};
};

TEST_F(Symbols, TextsAsCharactersOnTheirPaperAndLinesAsSymbols) {
  setcolor(YELLOW);
  line(0, 300, 639, 300);
  setfillstyle(SOLID_FILL, LIGHTRED);
  bar(200, 440, 400, 467);
  setcolor(BLACK);
  outtextxy(300, 459, "7:10");  // black on the sun band
  outtextxy(100, 200, "gone");  // black on black: nothing to see
  setcolor(WHITE);
  outtextxy(100, 100, "Trout");
  SymbolRenderer r;
  std::vector<SymbolCell> g;
  const int rows = 60, cols = 200;  // 3.2 x 8 pixels a cell
  r.render(pc_framebuffer(), graph_texts(), rows, cols, g);
  std::vector<TextPlace> at = place_texts(graph_texts(), 640, 480, rows, cols);
  ASSERT_EQ(graph_texts().size(), 3u);
  EXPECT_EQ(row_text(g, cols, at[0].row, at[0].col, 4), "7:10");
  EXPECT_EQ(g[size_t(at[0].row) * cols + at[0].col].fg, BLACK);
  EXPECT_EQ(g[size_t(at[0].row) * cols + at[0].col].bg, LIGHTRED);
  EXPECT_EQ(row_text(g, cols, at[2].row, at[2].col, 5), "Trout");
  EXPECT_EQ(g[size_t(at[2].row) * cols + at[2].col].fg, WHITE);
  // The rest of Trout's box (40 pixels: 12.5 cells) shows nothing of its ink.
  for (int c = 100 * cols / 640; c < 140 * cols / 640; ++c)
    if (c < at[2].col || c >= at[2].col + 5) {
      EXPECT_EQ(g[size_t(at[2].row) * cols + c].ch, U' ') << c;
    }
  // Nor does the black text, which only a black-on-black would show.
  EXPECT_EQ(row_text(g, cols, 25, 30, 15), std::string(15, ' '));
  // The line: every cell of its row has a symbol in its colour.
  for (int c = 0; c < cols; ++c) {
    const SymbolCell& cell = g[size_t(300 * rows / 480) * cols + c];
    ASSERT_NE(cell.ch, U' ') << c;
    ASSERT_EQ(cell.fg, YELLOW) << c;
  }
  // The band away from its text: solid paper of its colour.
  const SymbolCell& band = g[size_t(444 * rows / 480) * cols + 220 * cols / 640];
  EXPECT_EQ(band.ch, U' ');
  EXPECT_EQ(band.bg, LIGHTRED);
}

TEST(SymbolPainter, ARepaintSendsOnlyTheCellsThatChanged) {
  std::vector<SymbolCell> g(size_t(10) * 20, SymbolCell{U' ', 0, 0});
  g[5] = {U'▀', YELLOW, BLACK};
  SymbolPainter p(ColourMode::ANSI16);
  p.cleared(10, 20);
  std::string out;
  p.paint(g, 10, 20, 2, 3, out);
  EXPECT_EQ(out, "\x1b[3;9H\x1b[93;40m▀\x1b[0m");  // only the one non-blank cell
  out.clear();
  p.paint(g, 10, 20, 2, 3, out);
  EXPECT_EQ(out, "");
  g[5 * 20 + 7] = {U'T', WHITE, LIGHTRED};
  g[5 * 20 + 8] = {U'r', WHITE, LIGHTRED};
  out.clear();
  p.paint(g, 10, 20, 2, 3, out);
  EXPECT_EQ(out, "\x1b[8;11H\x1b[97;101mTr\x1b[0m");
}

// The time cursor as a column of cells in reverse video, inside the frame
// even on the column next to it; a text it crosses keeps its letters.
TEST_F(Symbols, TheTimeCursorIsAColumnOfReversedCellsInsideTheFrame) {
  struct Case {
    int x, rows, cols;
  };
  for (const Case& k : {Case{638, 25, 80}, Case{638, 60, 200}, Case{1, 25, 80}, Case{320, 25, 80}}) {
    SCOPED_TRACE(testing::Message() << "cursor " << k.x << " at " << k.cols << " x " << k.rows);
    cleardevice();
    setcolor(WHITE);
    rectangle(0, 10, 639, 479);
    outtextxy(k.x - 4, 200, "Bass");
    setwritemode(XOR_PUT);
    line(k.x, 446, k.x, 79);
    graph_cursor_toggle(k.x, 79, 446, WHITE);
    setwritemode(COPY_PUT);
    SymbolRenderer r;
    std::vector<SymbolCell> g;
    r.render(pc_framebuffer(), graph_texts(), k.rows, k.cols, g);
    std::vector<int> reversed;
    for (int c = 0; c < k.cols; ++c)
      if (g[size_t(k.rows / 2) * k.cols + c].bg == WHITE) reversed.push_back(c);
    ASSERT_EQ(reversed.size(), 1u);
    const int col = reversed[0];
    EXPECT_GT(col, 0);
    EXPECT_LT(col, k.cols - 1);
    EXPECT_LE(std::abs(col - k.x * k.cols / 640), 1);
    for (int row = 79 * k.rows / 480 + 1; row < 446 * k.rows / 480; ++row) {
      EXPECT_EQ(g[size_t(row) * k.cols + col].bg, WHITE) << row;
      EXPECT_EQ(g[size_t(row) * k.cols + col].fg, BLACK) << row;
    }
    // The text's letters all stand, one of them reversed under the cursor.
    std::vector<TextPlace> at = place_texts(graph_texts(), 640, 480, k.rows, k.cols);
    EXPECT_EQ(row_text(g, k.cols, at[0].row, at[0].col, 4), "Bass");
    // The frame's columns keep their frame.
    EXPECT_NE(g[size_t(k.rows / 2) * k.cols + k.cols - 1].ch, U' ');
    EXPECT_NE(g[size_t(k.rows / 2) * k.cols].ch, U' ');
    // Noted again (the XOR erase), the cursor is gone.
    setwritemode(XOR_PUT);
    line(k.x, 446, k.x, 79);
    graph_cursor_toggle(k.x, 79, 446, WHITE);
    setwritemode(COPY_PUT);
    r.render(pc_framebuffer(), graph_texts(), k.rows, k.cols, g);
    for (int c = 0; c < k.cols; ++c) ASSERT_NE(g[size_t(k.rows / 2) * k.cols + c].bg, WHITE) << c;
  }
}

// A line of the picture that crosses a text shows through it: the letters
// it passes are black on the line's colour, the others keep their colours.
// A line running along the text's row, in the cells on both sides of it,
// changes nothing.
TEST_F(Symbols, LinesCrossingATextShowThroughItsLetters) {
  setcolor(LIGHTGREEN);
  outtextxy(200, 200, "Catfish");  // columns 25-31 at 80 x 25, row 10
  setcolor(WHITE);
  line(208, 150, 208, 250);  // through the "a"
  setcolor(YELLOW);
  outtextxy(200, 300, "Sunfish");
  setcolor(LIGHTCYAN);
  line(0, 303, 639, 303);  // along "Sunfish"'s row
  SymbolRenderer r;
  std::vector<SymbolCell> g;
  r.render(pc_framebuffer(), graph_texts(), 25, 80, g);
  std::vector<TextPlace> at = place_texts(graph_texts(), 640, 480, 25, 80);
  ASSERT_EQ(row_text(g, 80, at[0].row, at[0].col, 7), "Catfish");
  for (int k = 0; k < 7; ++k) {
    const SymbolCell& cell = g[size_t(at[0].row) * 80 + at[0].col + k];
    EXPECT_EQ(cell.bg, k == 1 ? WHITE : BLACK) << k;
    EXPECT_EQ(cell.fg, k == 1 ? BLACK : LIGHTGREEN) << k;
  }
  ASSERT_EQ(row_text(g, 80, at[1].row, at[1].col, 7), "Sunfish");
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(g[size_t(at[1].row) * 80 + at[1].col + k].fg, YELLOW) << k;
    EXPECT_EQ(g[size_t(at[1].row) * 80 + at[1].col + k].bg, BLACK) << k;
  }
}
