// Text: the bitmap and stroked fonts, their sizes, extents and the nine
// justifications, and a snapshot of every font for the eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "frontend/headless/headless.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/system.h"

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

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    pc_attach(&fe);
    registerfarbgidriver(EGAVGA_driver_far);
    registerfarbgifont(triplex_font_far);
    registerfarbgifont(sansserif_font_far);
    registerfarbgifont(small_font_far);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
  }
  void TearDown() override {
    closegraph();
    pc_attach(nullptr);
  }
  HeadlessFrontend fe{true, 2};
};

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

}  // namespace
