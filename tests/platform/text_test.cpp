// Text: the bitmap and stroked fonts, their sizes, extents and the nine
// justifications, and a snapshot of every font for the eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/headless/headless.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/graphics_texts.h"
#include "platform/system.h"
#include "support/graphics.h"

namespace {

struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  bool empty() const { return left > right; }
};

// The smallest box holding every nonzero pixel.
Box ink() {
  Box b;
  const PcFramebuffer& fb = pc_framebuffer();
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x)
      if (fb.pixels[y * fb.width + x]) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
      }
  return b;
}

using Text = GraphicsTest;

TEST_F(Text, SnapshotOfAllFonts) {
  int y = 2;
  outtextxy(2, y, "DEFAULT 8x8: Hg {1994} \xB3 \xC9\xCD\xBB \x01\x03\xDB");
  y += 12;
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
  outtextxy(2, y, "Size 2 Hg");
  y += 20;
  const int fonts[] = {TRIPLEX_FONT, SANS_SERIF_FONT, SMALL_FONT};
  for (int f : fonts) {
    for (int size : {1, 4, 7}) {
      settextstyle(f, HORIZ_DIR, size);
      setcolor(size == 4 ? YELLOW : WHITE);
      outtextxy(2, y, "Lunafin Hgjpq {AZaz09} |");
      y += textheight("H") + 2;
    }
  }
  settextstyle(SANS_SERIF_FONT, VERT_DIR, 2);
  outtextxy(600, 10, "Upward");
  std::string png = std::string(LUNAFIN_BINARY_DIR) + "/graphics_fonts.png";
  EXPECT_TRUE(fe.write_png(png));

  // The 256 bitmap glyphs in code page 437 order, 32 to a row, doubled.
  cleardevice();
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
  setcolor(WHITE);
  for (int b = 0; b < 256; ++b) {
    char s[2] = {char(b), 0};
    outtextxy(4 + (b % 32) * 19, 4 + (b / 32) * 20, s);
  }
  EXPECT_TRUE(fe.write_png(std::string(LUNAFIN_BINARY_DIR) + "/graphics_cp437.png"));
}

TEST_F(Text, BitmapFontDrawsTheGlyphMagnifiedByTheSize) {
  EXPECT_EQ(textheight("H"), 8);
  EXPECT_EQ(textwidth("Hg"), 16);
  EXPECT_EQ(textwidth(""), 0);
  setcolor(LIGHTGREEN);
  outtextxy(10, 20, "H");
  // The VGA "H": two stems in columns 0-1 and 5-6, the bar in row 3, row 7 empty.
  Box b = ink();
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.right, 16);
  EXPECT_EQ(b.top, 20);
  EXPECT_EQ(b.bottom, 26);
  for (int x = 10; x <= 16; ++x) EXPECT_EQ(getpixel(x, 23), unsigned(LIGHTGREEN)) << x;
  EXPECT_EQ(getpixel(12, 20), 0u);
  cleardevice();

  settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
  EXPECT_EQ(textheight("H"), 24);
  EXPECT_EQ(textwidth("Hg"), 48);
  outtextxy(10, 20, "H");
  b = ink();
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.right, 10 + 7 * 3 - 1);
  EXPECT_EQ(b.bottom, 20 + 7 * 3 - 1);
  EXPECT_EQ(getpixel(12, 22), unsigned(LIGHTGREEN));  // one magnified pixel is 3 x 3
  EXPECT_EQ(getpixel(16, 22), 0u);
  cleardevice();

  // A byte draws its code page 437 glyph: 0xB3 is the full-height vertical rule.
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  outtextxy(0, 0, "\xB3");
  b = ink();
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.bottom, 7);
  EXPECT_EQ(b.right - b.left, 1);
}

TEST_F(Text, StrokedFontsScaleBySizeFactorAndUserSize) {
  for (int font : {TRIPLEX_FONT, SANS_SERIF_FONT, SMALL_FONT}) {
    settextstyle(font, HORIZ_DIR, 4);
    ASSERT_EQ(graphresult(), grOk);
    int h4 = textheight("H"), w4 = textwidth("Lunafin");
    EXPECT_GT(h4, 0);
    EXPECT_GT(w4, 0);
    // Sizes 1-10 multiply the nominal size by 3/5, 2/3, 3/4, 1, 4/3, 5/3, 2, 5/2, 3, 4.
    const int factor[11][2] = {{0, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};
    for (int size = 1; size <= 10; ++size) {
      settextstyle(font, HORIZ_DIR, size);
      EXPECT_EQ(textheight("H"), h4 * factor[size][0] / factor[size][1]) << font << " " << size;
      EXPECT_NEAR(textwidth("Lunafin"), double(w4) * factor[size][0] / factor[size][1], 1.0) << font << " " << size;
    }
    settextstyle(font, HORIZ_DIR, 40);  // sizes above 10 are 10
    EXPECT_EQ(textheight("H"), h4 * 4);
    settextstyle(font, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(2, 1, 1, 4);
    EXPECT_EQ(textheight("H"), h4 / 4);
    EXPECT_NEAR(textwidth("Lunafin"), 2.0 * w4, 1.0);
    setusercharsize(1, 1, 1, 1);
  }
  // Longer text is wider, and the height does not depend on the text.
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 1);
  EXPECT_GT(textwidth("Largemouth Bass"), textwidth("Largemouth"));
  EXPECT_EQ(textheight("g"), textheight("H"));
}

// The chart's text must fit its layout: in 640 x 200 the header line above
// the frame at y 8 and in the 8-pixel status line, the brand between y 16
// and the status line, the day labels between the status line and the rule.
TEST_F(Text, StrokedSizesFitTheChartLayout) {
  struct Case {
    int font, size, mx, dx, my, dy, max_height;
  } cases[] = {
      {SMALL_FONT, USER_CHAR_SIZE, 1, 1, 3, 4, 8},    // class 0 header style
      {SMALL_FONT, USER_CHAR_SIZE, 2, 1, 3, 4, 8},    // class 0 day labels (25 to the rule at 33)
      {SMALL_FONT, USER_CHAR_SIZE, 3, 2, 3, 4, 8},    // class 0 moon notes
      {TRIPLEX_FONT, USER_CHAR_SIZE, 1, 1, 1, 4, 9},  // class 0 brand (9 to 18)
      {TRIPLEX_FONT, 3, 1, 1, 1, 1, 25},              // class 1 brand (16 to 41)
      {TRIPLEX_FONT, 4, 1, 1, 1, 1, 33},              // class 2 brand (16 to 49)
      {SANS_SERIF_FONT, 1, 1, 1, 1, 1, 23},           // day labels (48 to 71, 56 to 79)
  };
  for (const Case& c : cases) {
    settextstyle(c.font, HORIZ_DIR, c.size);
    setusercharsize(c.mx, c.dx, c.my, c.dy);
    EXPECT_LE(textheight("H"), c.max_height) << c.font << " " << c.size;
    EXPECT_GE(textheight("H"), c.max_height * 2 / 3) << c.font << " " << c.size;
  }
}

TEST_F(Text, AllNineJustificationsPlaceTheTextBoxAroundThePoint) {
  struct Style {
    int font, size;
  } styles[] = {{DEFAULT_FONT, 1}, {DEFAULT_FONT, 2}, {TRIPLEX_FONT, 4}, {SANS_SERIF_FONT, 1}, {SMALL_FONT, 5}};
  const char* text = "Hg{y}|";
  for (const Style& st : styles) {
    settextstyle(st.font, HORIZ_DIR, st.size);
    int w = textwidth(text), h = textheight(text);
    for (int hj : {LEFT_TEXT, CENTER_TEXT, RIGHT_TEXT}) {
      for (int vj : {BOTTOM_TEXT, CENTER_TEXT, TOP_TEXT}) {
        cleardevice();
        settextjustify(hj, vj);
        outtextxy(320, 240, text);
        int left = hj == LEFT_TEXT ? 320 : hj == CENTER_TEXT ? 320 - w / 2 : 320 - w;
        int top = vj == TOP_TEXT ? 240 : vj == CENTER_TEXT ? 240 - h / 2 : 240 - h;
        Box b = ink();
        SCOPED_TRACE(testing::Message() << "font " << st.font << " size " << st.size << " just " << hj << "," << vj);
        ASSERT_FALSE(b.empty());
        // Everything inside the box, and the ink fills most of it.
        EXPECT_GE(b.left, left);
        EXPECT_LE(b.right, left + w - 1);
        EXPECT_GE(b.top, top);
        EXPECT_LE(b.bottom, top + h - 1);
        EXPECT_GE(b.right - b.left + 1, w * 8 / 10);
        EXPECT_GE(b.bottom - b.top + 1, h * 8 / 10);
      }
    }
  }
  // Full blocks (0xDB) fill their cells: the ink is exactly the box.
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
  for (int hj : {LEFT_TEXT, CENTER_TEXT, RIGHT_TEXT}) {
    for (int vj : {BOTTOM_TEXT, CENTER_TEXT, TOP_TEXT}) {
      cleardevice();
      settextjustify(hj, vj);
      outtextxy(100, 100, "\xDB\xDB\xDB");
      Box b = ink();
      int left[] = {100, 100 - 24, 100 - 48}, top[] = {100 - 16, 100 - 8, 100};
      EXPECT_EQ(b.left, left[hj]) << hj << "," << vj;
      EXPECT_EQ(b.right, left[hj] + 47) << hj << "," << vj;
      EXPECT_EQ(b.top, top[vj]) << hj << "," << vj;
      EXPECT_EQ(b.bottom, top[vj] + 15) << hj << "," << vj;
    }
  }
}

TEST_F(Text, VerticalTextRunsUpwardInASwappedBox) {
  settextstyle(SANS_SERIF_FONT, VERT_DIR, 2);
  int w = textwidth("Up"), h = textheight("Up");
  outtextxy(100, 100, "Up");
  Box b = ink();
  EXPECT_GE(b.left, 100);
  EXPECT_LE(b.right, 100 + h - 1);
  EXPECT_GE(b.top, 100);
  EXPECT_LE(b.bottom, 100 + w - 1);
  EXPECT_GT(b.bottom - b.top, b.right - b.left);  // taller than wide
}

TEST_F(Text, XorTextTwiceRestoresAndTextIsClipped) {
  setfillstyle(SOLID_FILL, BLUE);
  bar(0, 0, 200, 60);
  PcFramebuffer before = pc_framebuffer();
  setwritemode(XOR_PUT);
  for (int font : {DEFAULT_FONT, TRIPLEX_FONT, SANS_SERIF_FONT, SMALL_FONT}) {
    settextstyle(font, HORIZ_DIR, 2);
    outtextxy(-7, 5, "Xor me: AEIOU");
    outtextxy(-7, 5, "Xor me: AEIOU");
  }
  EXPECT_EQ(0, std::memcmp(before.pixels, pc_framebuffer().pixels, sizeof before.pixels));

  // Once over black, XOR inverts every pixel of the text exactly once: the
  // same pixels as a copy, although the strokes meet and overlap.
  for (int font : {TRIPLEX_FONT, SMALL_FONT}) {
    settextstyle(font, HORIZ_DIR, 3);
    cleardevice();
    setwritemode(COPY_PUT);
    outtextxy(300, 300, "WAVE 48");
    PcFramebuffer copied = pc_framebuffer();
    cleardevice();
    setwritemode(XOR_PUT);
    outtextxy(300, 300, "WAVE 48");
    EXPECT_EQ(0, std::memcmp(copied.pixels, pc_framebuffer().pixels, sizeof copied.pixels)) << font;
  }

  // Text over the edges draws the visible part only.
  setwritemode(COPY_PUT);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  cleardevice();
  settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
  outtextxy(644, 484, "HH");
  Box b = ink();
  EXPECT_EQ(b.right, 639);
  EXPECT_EQ(b.bottom, 479);
  uint64_t g = pc_framebuffer().generation;
  outtextxy(-100, 200, "HH");  // wholly off the left edge
  EXPECT_EQ(pc_framebuffer().generation, g);
}

TEST_F(Text, StrokedFontsDrawTheBoxRuleAsABar) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 6);
  EXPECT_EQ(textwidth("\xB3"), textwidth("|"));
  outtextxy(50, 50, "\xB3");
  PcFramebuffer rule = pc_framebuffer();
  cleardevice();
  outtextxy(50, 50, "|");
  EXPECT_FALSE(ink().empty());
  EXPECT_EQ(0, std::memcmp(rule.pixels, pc_framebuffer().pixels, sizeof rule.pixels));
}

TEST_F(Text, OuttextAdvancesOnlyWhenLeftJustified) {
  moveto(10, 10);
  outtext("abc");
  EXPECT_EQ(getx(), 10 + 24);
  settextjustify(CENTER_TEXT, TOP_TEXT);
  outtext("abc");
  EXPECT_EQ(getx(), 34);
}

TEST(TextStyle, FontsMustBeRegisteredAndErrorsLeaveTheStyle) {
  HeadlessFrontend fe;
  pc_attach(&fe);
  graph_forget_registrations();
  registerfarbgidriver(EGAVGA_driver_far);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), grOk);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  EXPECT_EQ(graphresult(), grFontNotFound);
  EXPECT_EQ(textheight("H"), 8);  // still the default font
  settextstyle(9, HORIZ_DIR, 1);
  EXPECT_EQ(graphresult(), grInvalidFontNum);
  EXPECT_STREQ(grapherrormsg(grFontNotFound), "Font file not found");
  registerfarbgifont(triplex_font_far);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_GT(textheight("H"), 8);
  settextstyle(GOTHIC_FONT, HORIZ_DIR, 4);  // not linked
  EXPECT_EQ(graphresult(), grFontNotFound);
  closegraph();
  pc_attach(nullptr);
}

}  // namespace

// The list of texts on the screen a text terminal reads: what is drawn is
// noted with its box, and leaves the list when its pixels go.
TEST_F(Text, TheScreenKeepsAListOfItsTexts) {
  auto names = [] {
    std::string s;
    for (const GraphText& t : graph_texts()) s += t.text + ";";
    return s;
  };
  settextjustify(CENTER_TEXT, TOP_TEXT);
  setcolor(LIGHTGREEN);
  outtextxy(320, 49, "Status one");
  ASSERT_EQ(graph_texts().size(), 1u);
  const GraphText t = graph_texts()[0];
  EXPECT_EQ(t.left, 320 - textwidth("Status one") / 2);
  EXPECT_EQ(t.top, 49);
  EXPECT_EQ(t.width, textwidth("Status one"));
  EXPECT_EQ(t.height, 8);
  EXPECT_EQ(t.colour, LIGHTGREEN);
  EXPECT_EQ(t.horiz, CENTER_TEXT);
  Box b = ink();
  EXPECT_GE(b.left, t.left);
  EXPECT_LT(b.right, t.left + t.width);

  settextjustify(LEFT_TEXT, TOP_TEXT);
  outtextxy(10, 100, "Trout");
  outtextxy(10, 120, "Catfish");
  EXPECT_EQ(names(), "Status one;Trout;Catfish;");
  // A bar over the status line clears it; one that cuts a corner does not.
  bar(1, 49, 638, 56);
  bar(8, 100, 14, 130);
  EXPECT_EQ(names(), "Trout;Catfish;");
  // Drawn again in the same box, a text replaces the one it covers...
  outtextxy(10, 100, "Walleye");
  EXPECT_EQ(names(), "Catfish;Walleye;");
  // ...and drawn twice in XOR, it is gone.
  setwritemode(XOR_PUT);
  setcolor(WHITE);
  outtextxy(605, 18, "12:30");
  EXPECT_EQ(names(), "Catfish;Walleye;12:30;");
  outtextxy(605, 18, "12:30");
  EXPECT_EQ(names(), "Catfish;Walleye;");
  outtextxy(605, 18, "12:30");  // a third time (the same string again): it is back
  EXPECT_EQ(names(), "Catfish;Walleye;12:30;");
  cleardevice();
  EXPECT_EQ(names(), "");
  outtextxy(1, 1, "x");
  closegraph();
  EXPECT_EQ(names(), "");
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");  // TearDown closes it
}

namespace {
std::vector<uint8_t> screen_pixels() {
  const PcFramebuffer& fb = pc_framebuffer();
  return std::vector<uint8_t>(fb.pixels, fb.pixels + fb.width * fb.height);
}
}  // namespace

// The same string at the same point again reuses its pixels; any change of
// style in between must draw it anew, exactly as a first drawing would.
TEST_F(Text, RepeatedStringFollowsEveryStyleChange) {
  struct Change {
    const char* what;
    void (*apply)();
  } changes[] = {
      {"size", [] { settextstyle(SMALL_FONT, HORIZ_DIR, 5); }},
      {"font", [] { settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4); }},
      {"direction", [] { settextstyle(SMALL_FONT, VERT_DIR, 4); }},
      {"justification", [] { settextjustify(LEFT_TEXT, TOP_TEXT); }},
      {"user size",
       [] {
         settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
         setusercharsize(3, 1, 3, 4);
       }},
  };
  auto base = [] {
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
  };
  for (const Change& c : changes) {
    base();
    cleardevice();
    outtextxy(320, 240, "Working");
    const std::vector<uint8_t> before = screen_pixels();
    cleardevice();
    c.apply();
    outtextxy(320, 240, "Working");
    const std::vector<uint8_t> after_change = screen_pixels();
    outtextxy(10, 10, "other");  // a first drawing of the changed style
    cleardevice();
    outtextxy(320, 240, "Working");
    EXPECT_TRUE(after_change == screen_pixels()) << c.what;
    EXPECT_FALSE(after_change == before) << c.what;
  }
}
