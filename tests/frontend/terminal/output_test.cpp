// The cell painter, checked by replaying its output on a small model of a
// terminal screen: what the model shows must be the page, whatever changed.
#include <gtest/gtest.h>

#include <random>

#include "frontend/terminal/term_output.h"
#include "platform/cp437.h"
#include "platform/framebuffer.h"

namespace {
struct Pen {
  std::string fg = "default", bg = "default";
  bool bold = false, underline = false, blink = false, reverse = false;
  bool operator==(const Pen&) const = default;
};

// A terminal screen that understands exactly the sequences a painter may send
// and fails the test on anything else (a stray control byte included).
struct ScreenModel {
  std::string glyph[PC_ROWS][PC_COLS];
  Pen pen[PC_ROWS][PC_COLS];
  Pen cur;
  int row = 0, col = 0;
  bool cursor_visible = true;

  static std::vector<int> params(const std::string& p) {
    std::vector<int> v;
    int n = 0;
    for (char ch : p) {
      if (ch == ';')
        v.push_back(n), n = 0;
      else
        n = n * 10 + (ch - '0');
    }
    v.push_back(n);
    return v;
  }
  void sgr(const std::vector<int>& v) {
    for (size_t i = 0; i < v.size(); ++i) {
      int p = v[i];
      if (p == 0)
        cur = Pen{};
      else if (p == 1)
        cur.bold = true;
      else if (p == 4)
        cur.underline = true;
      else if (p == 5)
        cur.blink = true;
      else if (p == 7)
        cur.reverse = true;
      else if (p == 25)
        cur.blink = false;
      else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97))
        cur.fg = "a" + std::to_string(p % 10 + (p >= 90 ? 8 : 0));
      else if (p >= 40 && p <= 47)
        cur.bg = "a" + std::to_string(p % 10);
      else if ((p == 38 || p == 48) && i + 1 < v.size() && v[i + 1] == 5) {
        (p == 38 ? cur.fg : cur.bg) = "i" + std::to_string(v[i + 2]);
        i += 2;
      } else if ((p == 38 || p == 48) && i + 1 < v.size() && v[i + 1] == 2) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", v[i + 2], v[i + 3], v[i + 4]);
        (p == 38 ? cur.fg : cur.bg) = buf;
        i += 4;
      } else {
        ADD_FAILURE() << "unexpected SGR parameter " << p;
      }
    }
  }
  void apply(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
      unsigned char b = uint8_t(s[i]);
      if (b == 0x1b) {
        ASSERT_LT(i + 1, s.size());
        ASSERT_EQ(s[i + 1], '[') << "only CSI sequences may appear";
        size_t j = i + 2;
        bool priv = j < s.size() && s[j] == '?';
        if (priv) ++j;
        size_t p0 = j;
        while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
        std::string p = s.substr(p0, j - p0);
        ASSERT_LT(j, s.size());
        char f = s[j];
        if (f == ' ') f = s[++j];  // DECSCUSR "n SP q"
        std::vector<int> v = params(p);
        if (priv) {
          ASSERT_EQ(p, "25");
          cursor_visible = f == 'h';
        } else if (f == 'H') {
          row = p.empty() ? 0 : v[0] - 1;
          col = v.size() > 1 ? v[1] - 1 : 0;
        } else if (f == 'A' || f == 'B' || f == 'C' || f == 'D') {
          int n = p.empty() ? 1 : v[0];
          (f == 'A' || f == 'B' ? row : col) += f == 'A' || f == 'D' ? -n : n;
        } else if (f == 'm') {
          sgr(v);
        } else if (f == 'J') {
          EXPECT_EQ(p, "2");
          for (auto& r : glyph)
            for (auto& g : r) g = " ";
          for (auto& r : pen)
            for (auto& c : r) c = cur;
        } else if (f != 'q') {
          ADD_FAILURE() << "unexpected final " << f;
        }
        i = j + 1;
        continue;
      }
      ASSERT_GE(b, 0x20) << "control byte at " << i;
      ASSERT_NE(b, 0x7F);
      size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      std::string g = s.substr(i, len);
      if (len == 2) {
        ASSERT_FALSE(uint8_t(g[0]) == 0xC2 && uint8_t(g[1]) < 0xA0) << "C1 control";
      }
      ASSERT_TRUE(row >= 0 && row < PC_ROWS && col >= 0 && col < PC_COLS) << row << "," << col;
      glyph[row][col] = g;
      pen[row][col] = cur;
      if (col < PC_COLS - 1) ++col;  // auto-margins off
      i += len;
    }
  }
};

std::string expected_colour(ColourMode m, int cga) {
  if (m == ColourMode::ANSI16) return "a" + std::to_string(cga_to_ansi(cga));
  if (m == ColourMode::INDEXED) return "i" + std::to_string(cga_to_indexed(cga));
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%06X", unsigned(pc_palette_rgb(cga)));
  return buf;
}

void expect_shows(const ScreenModel& s, const TextPage& page, ColourMode mode) {
  for (int r = 0; r < PC_ROWS; ++r)
    for (int c = 0; c < PC_COLS; ++c) {
      uint8_t ch = page.cells[(r * PC_COLS + c) * 2], a = page.cells[(r * PC_COLS + c) * 2 + 1];
      std::string g;
      cp437_append_utf8(g, ch);
      const Pen& p = s.pen[r][c];
      ASSERT_EQ(s.glyph[r][c], g) << "cell " << r << "," << c;
      ASSERT_EQ(p.fg, expected_colour(mode, a & 15)) << "cell " << r << "," << c;
      ASSERT_EQ(p.bg, expected_colour(mode, (a >> 4) & 7)) << "cell " << r << "," << c;
      ASSERT_EQ(p.blink, (a & 0x80) != 0) << "cell " << r << "," << c;
    }
}

TextPage blank_page(uint8_t attr) {
  TextPage p{};
  for (int i = 0; i < PC_PAGE_BYTES; i += 2) p.cells[i] = ' ', p.cells[i + 1] = attr;
  p.cursor_start = PC_CURSOR_HIDDEN;
  p.video_mode = 3;
  return p;
}
}  // namespace

TEST(TermPainter, EveryByteShowsAsItsGlyphAndChangesArriveInEveryColourMode) {
  for (ColourMode mode : {ColourMode::ANSI16, ColourMode::INDEXED, ColourMode::DIRECT}) {
    SCOPED_TRACE(int(mode));
    TextPage page = blank_page(0x1E);
    for (int i = 0; i < 2000; ++i) page.cells[i * 2] = uint8_t(i), page.cells[i * 2 + 1] = uint8_t(i * 7 + i / 256);
    TermPainter painter(mode);
    ScreenModel screen;
    std::string out;
    painter.paint(page, out);
    screen.apply(out);
    expect_shows(screen, page, mode);

    std::mt19937 rng(int(mode) + 1);
    for (int round = 0; round < 50; ++round) {
      int n = int(rng() % 40);
      for (int k = 0; k < n; ++k) {
        int cell = int(rng() % 2000);
        page.cells[cell * 2] = uint8_t(rng());
        if (rng() % 2) page.cells[cell * 2 + 1] = uint8_t(rng());
      }
      out.clear();
      painter.paint(page, out);
      screen.apply(out);
      expect_shows(screen, page, mode);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(TermPainter, SendsOnlyWhatChanged) {
  TextPage page = blank_page(0x1E);
  TermPainter painter(ColourMode::DIRECT);
  std::string out;
  painter.paint(page, out);
  EXPECT_LT(out.size(), 12000u);
  out.clear();
  painter.paint(page, out);
  EXPECT_EQ(out, "");  // nothing changed, nothing sent

  page.cells[(10 * PC_COLS + 40) * 2] = 0xCD;  // one glyph, same attribute
  painter.paint(page, out);
  EXPECT_EQ(out, "\x1b[11;41H\xe2\x95\x90");

  // Two cells further on the same row: the gap is rewritten, cheaper than a move.
  out.clear();
  page.cells[(10 * PC_COLS + 43) * 2] = 'x';
  painter.paint(page, out);
  EXPECT_EQ(out, "  x");
  // Far away on another row: one cursor move.
  out.clear();
  page.cells[(20 * PC_COLS + 2) * 2] = 'y';
  painter.paint(page, out);
  EXPECT_EQ(out, "\x1b[21;3Hy");
}

TEST(TermPainter, CursorShapeAndVisibility) {
  TextPage page = blank_page(0x07);
  TermPainter painter(ColourMode::ANSI16);
  std::string out;
  painter.paint(page, out);
  EXPECT_NE(out.find("\x1b[?25l"), std::string::npos);  // start line 20h hides it
  out.clear();
  page.cursor_start = 6, page.cursor_end = 7, page.cursor_row = 3, page.cursor_col = 5;
  painter.paint(page, out);
  EXPECT_EQ(out, "\x1b[4;6H\x1b[3 q\x1b[?25h");  // underline, shown where the BIOS cursor is
  out.clear();
  page.cursor_row = 30;  // parked off the page: not shown
  painter.paint(page, out);
  EXPECT_EQ(out, "\x1b[?25l");
  EXPECT_EQ(cursor_style(0, 7, 3), 1);    // full block
  EXPECT_EQ(cursor_style(12, 13, 7), 3);  // monochrome underline
}

TEST(ColourMapping, CgaColoursInEachPalette) {
  // Nearest entries of the standard 256-colour cube and grey ramp, worked by hand:
  // AAh is nearest 175 (cube 3), 55h nearest 95 (cube 1), greys 85 and 170 fall on the ramp.
  struct Case {
    int cga, indexed, ansi;
  } cases[] = {
      {0, 16, 0},  {1, 19, 4},  {2, 34, 2},   {3, 37, 6},   {4, 124, 1},  {5, 127, 5},   {6, 130, 3},   {7, 248, 7},
      {8, 240, 8}, {9, 63, 12}, {10, 83, 10}, {11, 87, 14}, {12, 203, 9}, {13, 207, 13}, {14, 227, 11}, {15, 231, 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cga_to_indexed(c.cga), c.indexed) << c.cga;
    EXPECT_EQ(cga_to_ansi(c.cga), c.ansi) << c.cga;
  }
  EXPECT_EQ(sgr_change(ColourMode::DIRECT, -1, 0x1E), "0;38;2;255;255;85;48;2;0;0;170");
  EXPECT_EQ(sgr_change(ColourMode::ANSI16, 0x1E, 0x9E), "5");
  EXPECT_EQ(sgr_change(ColourMode::ANSI16, 0x9E, 0x1F), "97;25");
  EXPECT_EQ(sgr_change(ColourMode::ANSI16, -1, 0x4E), "0;93;41");
}

TEST(ColourMapping, MonochromeUsesNoColours) {
  EXPECT_EQ(sgr_change(ColourMode::MONO, -1, 0x07), "0");
  EXPECT_EQ(sgr_change(ColourMode::MONO, -1, 0x70), "0;7");  // reverse
  EXPECT_EQ(sgr_change(ColourMode::MONO, 0x07, 0x0F), "1");  // bright
  EXPECT_EQ(sgr_change(ColourMode::MONO, 0x0F, 0x07), "0");
  EXPECT_EQ(sgr_change(ColourMode::MONO, -1, 0x01), "0;4");  // underline
  EXPECT_EQ(sgr_change(ColourMode::MONO, -1, 0x87), "0;5");  // blink
  // Black on black shows nothing, even with a character in the cell.
  TextPage page = blank_page(0x07);
  page.cells[0] = 'A';
  page.cells[1] = 0x00;
  page.cells[2] = 'B';
  TermPainter painter(ColourMode::MONO);
  std::string out;
  painter.paint(page, out);
  EXPECT_EQ(out.find('A'), std::string::npos);
  EXPECT_NE(out.find('B'), std::string::npos);
  EXPECT_EQ(out.find("38;"), std::string::npos);
  EXPECT_EQ(out.find("48;"), std::string::npos);
}

// Beside and under the page a larger terminal shows black: the erase does it
// where it fills with the colour set (bce), blanks in black elsewhere.
TEST(TermPainter, ALargerTerminalIsClearedInBlack) {
  const TextPage page = blank_page(0x1E);
  for (bool bce : {true, false}) {
    SCOPED_TRACE(bce);
    TermPainter painter(ColourMode::INDEXED);
    painter.set_screen(30, 100, bce);
    std::string out;
    painter.paint(page, out);
    const size_t clear = out.find("\x1b[2J");
    ASSERT_NE(clear, std::string::npos);
    EXPECT_EQ(out.rfind("\x1b[0;48;5;16m", clear), 0u);  // black set before the erase
    const std::string beside = "\x1b[1;81H" + std::string(20, ' '), under = "\x1b[30;1H" + std::string(100, ' ');
    EXPECT_EQ(out.find(beside) != std::string::npos, !bce);
    EXPECT_EQ(out.find(under) != std::string::npos, !bce);
    EXPECT_EQ(out.find("\x1b[26;1H" + std::string(101, ' ')), std::string::npos);
  }
}
