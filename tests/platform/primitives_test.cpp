// Modes, errors and the pixel, line, rectangle and bar primitives, checked
// pixel by pixel on the framebuffer.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "frontend/headless/headless.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "support/graphics.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Every pixel that is not 0.
Pixels lit() {
  Pixels out;
  const PcFramebuffer& fb = pc_framebuffer();
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x)
      if (fb.pixels[y * fb.width + x]) out.insert({x, y});
  return out;
}

using Graphics = GraphicsTest;

struct CgaGraphics : GraphicsTest {
  CgaGraphics() : GraphicsTest(0) {}
};

TEST(GraphicsStart, DetectFollowsTheFrontEndAndErrorsAreReported) {
  registerfarbgidriver(EGAVGA_driver_far);
  registerfarbgidriver(CGA_driver_far);
  struct Case {
    int best, driver, mode, maxy, maxcolour;
  } cases[] = {{-1, VGA, VGAHI, 479, 15}, {0, CGA, CGAHI, 199, 1}, {1, EGA, EGAHI, 349, 15}, {2, VGA, VGAHI, 479, 15}};
  for (const Case& c : cases) {
    HeadlessFrontend fe(true, c.best);
    pc_attach(&fe);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
    EXPECT_TRUE(pc_framebuffer().active);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), c.maxy);
    EXPECT_EQ(getmaxcolor(), c.maxcolour);
    EXPECT_EQ(getcolor(), c.maxcolour);
    closegraph();
    EXPECT_FALSE(pc_framebuffer().active);
    pc_attach(nullptr);
  }
  // Drawing before initgraph does nothing and says so.
  line(0, 0, 10, 10);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  EXPECT_EQ(getpixel(0, 0), 0u);

  // Without a front end DETECT picks VGA.
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(getmaxy(), 479);
  closegraph();

  // A driver that is not registered (or not linked) is a missing driver file.
  graph_forget_registrations();
  driver = DETECT;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, grFileNotFound);
  EXPECT_EQ(graphresult(), grFileNotFound);
  EXPECT_EQ(graphresult(), grOk);  // reading the error clears it
  EXPECT_FALSE(pc_framebuffer().active);
  EXPECT_STREQ(grapherrormsg(grFileNotFound), "Device driver file not found");
  EXPECT_STREQ(grapherrormsg(grOk), "No error");

  EXPECT_LT(registerfarbgidriver(small_font_far), 0);  // a font is not a driver
  EXPECT_LT(registerbgifont(CGA_driver), 0);
  EXPECT_LT(registerfarbgifont(nullptr), 0);
  EXPECT_EQ(registerbgidriver(EGAVGA_driver), EGA);
  EXPECT_EQ(registerfarbgifont(triplex_font_far), TRIPLEX_FONT);
  EXPECT_EQ(registerfarbgifont(sansserif_font_far), SANS_SERIF_FONT);
  EXPECT_EQ(registerfarbgifont(small_font_far), SMALL_FONT);
  graphresult();
  driver = CGA, mode = CGAHI;  // CGA driver forgotten above
  initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, grFileNotFound);
  driver = VGA, mode = 7;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, grInvalidMode);
  driver = HERCMONO, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, grFileNotFound);
  driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(getmaxy(), 349);
  closegraph();
}

TEST_F(Graphics, InitgraphClearsAndResetsAndDrawingBumpsTheGeneration) {
  setcolor(RED);
  setwritemode(XOR_PUT);
  setlinestyle(DOTTED_LINE, 0, THICK_WIDTH);
  putpixel(5, 5, 3);
  moveto(100, 100);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_TRUE(lit().empty());
  EXPECT_EQ(getcolor(), WHITE);
  EXPECT_EQ(getx(), 0);
  EXPECT_EQ(gety(), 0);
  // Defaults: solid, one pixel wide, copying.
  line(0, 0, 3, 0);
  line(0, 0, 3, 0);
  EXPECT_EQ(lit(), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));

  uint64_t g = pc_framebuffer().generation;
  putpixel(10, 10, 4);
  EXPECT_GT(pc_framebuffer().generation, g);
  g = pc_framebuffer().generation;
  putpixel(-1, 10, 4);  // clipped: nothing changes
  EXPECT_EQ(pc_framebuffer().generation, g);
  EXPECT_EQ(getpixel(10, 10), 4u);
  EXPECT_EQ(getpixel(-1, 0), 0u);
  EXPECT_EQ(getpixel(640, 0), 0u);
  cleardevice();
  EXPECT_GT(pc_framebuffer().generation, g);
  EXPECT_TRUE(lit().empty());
}

TEST_F(Graphics, LinesHitTheExactPixels) {
  // Each pixel is the nearest to the ideal line along the main direction.
  line(0, 0, 6, 2);
  EXPECT_EQ(lit(), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}));
  cleardevice();
  line(10, 16, 8, 10);  // steep, drawn backwards
  EXPECT_EQ(lit(), (Pixels{{10, 16}, {10, 15}, {9, 14}, {9, 13}, {9, 12}, {8, 11}, {8, 10}}));
  cleardevice();
  moveto(20, 20);
  lineto(23, 23);
  lineto(23, 21);
  EXPECT_EQ(getx(), 23);
  EXPECT_EQ(gety(), 21);
  EXPECT_EQ(lit(), (Pixels{{20, 20}, {21, 21}, {22, 22}, {23, 23}, {23, 22}, {23, 21}}));
}

TEST_F(Graphics, LineStylesAndThickLines) {
  setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);  // 1100 1100 ...
  line(0, 0, 7, 0);
  EXPECT_EQ(lit(), (Pixels{{0, 0}, {1, 0}, {4, 0}, {5, 0}}));
  cleardevice();
  setlinestyle(USERBIT_LINE, 0x8001, NORM_WIDTH);
  line(0, 0, 16, 0);  // the pattern repeats every 16 pixels
  EXPECT_EQ(lit(), (Pixels{{0, 0}, {15, 0}, {16, 0}}));
  cleardevice();

  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  line(5, 10, 5, 12);  // vertical: three columns
  Pixels want;
  for (int y = 10; y <= 12; ++y)
    for (int x = 4; x <= 6; ++x) want.insert({x, y});
  EXPECT_EQ(lit(), want);
  cleardevice();
  line(0, 5, 3, 6);  // mostly horizontal: three rows, clipped at the left edge
  EXPECT_EQ(lit(),
            (Pixels{{0, 4}, {0, 5}, {0, 6}, {1, 4}, {1, 5}, {1, 6}, {2, 5}, {2, 6}, {2, 7}, {3, 5}, {3, 6}, {3, 7}}));
  cleardevice();
  line(0, 0, 0, 2);  // at the corner the outer column is clipped away
  EXPECT_EQ(lit(), (Pixels{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}));
}

TEST_F(Graphics, XorTwiceRestoresAndXorsTheColourIndex) {
  bar(0, 0, 30, 30);  // white background block
  setfillstyle(SOLID_FILL, BLUE);
  bar(10, 10, 12, 12);
  PcFramebuffer before = pc_framebuffer();
  setwritemode(XOR_PUT);
  setcolor(YELLOW);
  line(0, 11, 40, 11);
  EXPECT_EQ(getpixel(5, 11), unsigned(WHITE ^ YELLOW));
  EXPECT_EQ(getpixel(11, 11), unsigned(BLUE ^ YELLOW));
  EXPECT_EQ(getpixel(35, 11), unsigned(YELLOW));
  line(0, 11, 40, 11);
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  rectangle(2, 2, 25, 20);
  rectangle(2, 2, 25, 20);
  putpixel(11, 11, LIGHTRED);
  putpixel(11, 11, LIGHTRED);
  EXPECT_EQ(0, std::memcmp(before.pixels, pc_framebuffer().pixels, sizeof before.pixels));
  // A single XOR rectangle inverts its corners once, like the rest.
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  rectangle(40, 40, 42, 42);
  EXPECT_EQ(lit().count({40, 40}), 1u);
  EXPECT_EQ(getpixel(40, 40), unsigned(YELLOW));
  EXPECT_EQ(getpixel(42, 42), unsigned(YELLOW));
  EXPECT_EQ(getpixel(41, 41), 0u);
}

TEST_F(Graphics, RectangleOutlinesInTheLineStyle) {
  setcolor(GREEN);
  rectangle(3, 2, 6, 4);
  EXPECT_EQ(lit(), (Pixels{{3, 2}, {4, 2}, {5, 2}, {6, 2}, {3, 3}, {6, 3}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}));
  EXPECT_EQ(getpixel(3, 2), unsigned(GREEN));
  cleardevice();
  rectangle(0, 0, 639, 479);  // the whole screen's edge
  EXPECT_EQ(lit().size(), size_t(2 * 640 + 2 * 478));
}

TEST_F(Graphics, BarsFillWithThePatternAndClipAtTheEdges) {
  setfillstyle(SOLID_FILL, LIGHTCYAN);
  bar(-5, -5, 2, 1);
  Pixels want;
  for (int y = 0; y <= 1; ++y)
    for (int x = 0; x <= 2; ++x) want.insert({x, y});
  EXPECT_EQ(lit(), want);
  EXPECT_EQ(getpixel(2, 1), unsigned(LIGHTCYAN));
  bar(637, 478, 700, 500);  // right and bottom edges
  EXPECT_EQ(getpixel(639, 479), unsigned(LIGHTCYAN));
  EXPECT_EQ(lit().size(), want.size() + 6);
  uint64_t g = pc_framebuffer().generation;
  bar(640, 10, 900, 20);  // wholly off the screen
  bar(10, -30, 20, -1);
  EXPECT_EQ(pc_framebuffer().generation, g);

  // EMPTY_FILL clears to colour 0, whatever the write mode and colour.
  setwritemode(XOR_PUT);
  setfillstyle(EMPTY_FILL, WHITE);
  bar(2, 1, 0, 0);  // corners in any order
  bar(700, 500, 637, 478);
  EXPECT_TRUE(lit().empty());

  // A pattern: set bits in the fill colour, clear bits in 0, aligned to the screen.
  setfillstyle(LINE_FILL, RED);
  bar(0, 0, 7, 3);
  EXPECT_EQ(getpixel(0, 0), unsigned(RED));
  EXPECT_EQ(getpixel(7, 1), unsigned(RED));
  EXPECT_EQ(getpixel(0, 2), 0u);
  EXPECT_EQ(getpixel(5, 3), 0u);
}

TEST_F(Graphics, OffScreenLinesAreClipped) {
  line(-100, 5, 700, 5);
  EXPECT_EQ(lit().size(), 640u);
  cleardevice();
  uint64_t g = pc_framebuffer().generation;
  line(-50, -50, -10, 600);
  line(650, 0, 660, 479);
  EXPECT_EQ(pc_framebuffer().generation, g);
  EXPECT_TRUE(lit().empty());
}

TEST_F(CgaGraphics, TwoColoursEveryNonzeroColourDrawsOne) {
  EXPECT_EQ(pc_framebuffer().colours, 2);
  setcolor(YELLOW);
  line(0, 0, 2, 0);
  putpixel(5, 5, LIGHTRED);
  setfillstyle(SOLID_FILL, BLUE);
  bar(10, 10, 11, 11);
  EXPECT_EQ(getpixel(1, 0), 1u);
  EXPECT_EQ(getpixel(5, 5), 1u);
  EXPECT_EQ(getpixel(11, 11), 1u);
  setwritemode(XOR_PUT);
  line(0, 0, 2, 0);
  EXPECT_EQ(getpixel(1, 0), 0u);
  putpixel(0, 199, 0);  // drawing black in XOR changes nothing
  EXPECT_EQ(getpixel(0, 199), 0u);
}

}  // namespace
