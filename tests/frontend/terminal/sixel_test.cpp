// Sixel pictures read back by a real decoder (libsixel's): every pixel of
// the box in the colour of the framebuffer pixel it shows, also for the
// parts a redraw sends.
#include <gtest/gtest.h>
#include <sixel.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "frontend/headless/headless.h"
#include "frontend/terminal/term_graphics.h"
#include "frontend/terminal/term_sixel.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/graphics_texts.h"
#include "platform/system.h"

namespace {
struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;
};

Picture decode(const std::string& dcs) {
  Picture p;
  unsigned char *pixels = nullptr, *palette = nullptr;
  int ncolors = 0;
  std::string copy = dcs;
  SIXELSTATUS st = sixel_decode_raw(reinterpret_cast<unsigned char*>(copy.data()), int(copy.size()), &pixels, &p.w,
                                    &p.h, &palette, &ncolors, nullptr);
  if (SIXEL_FAILED(st)) return Picture{};
  p.rgb.resize(size_t(p.w) * p.h);
  for (size_t i = 0; i < p.rgb.size(); ++i) {
    const unsigned char* c = palette + 3 * pixels[i];
    p.rgb[i] = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
  }
  std::free(pixels);
  std::free(palette);
  return p;
}

// Runs of every colour, of lengths that vary by row: long runs for the
// repeat form, single pixels and short runs for the plain one.
void pattern(PcFramebuffer& fb, int height, int colours) {
  fb.active = true;
  fb.width = 640;
  fb.height = height;
  fb.colours = colours;
  std::memset(fb.pixels, 0, sizeof fb.pixels);
  uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    int x = 0;
    while (x < 640) {
      seed = seed * 1103515245u + 12345u;
      int len = 1 + int((seed >> 16) % (y % 3 == 0 ? 90 : 5));
      uint8_t c = uint8_t((seed >> 8) % uint32_t(colours));
      for (int k = 0; k < len && x < 640; ++k) fb.pixels[y * 640 + x++] = c;
    }
  }
  ++fb.generation;
}

uint32_t shown(const PcFramebuffer& fb, int x, int y) {
  int p = fb.pixels[y * fb.width + x];
  return fb.colours == 2 ? (p ? 0xFFFFFF : 0) : pc_palette_rgb(p);
}

bool near(uint32_t got, uint32_t want) {
  // Sixel colours are whole per cents: 0xAA comes back as 0xAB.
  for (int shift : {16, 8, 0})
    if (std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)) > 2) return false;
  return true;
}

// Compares a decoded picture with the framebuffer scaled to out_w x out_h,
// from output pixel (x0, y0) on. Scaled up, each pixel shows the one it
// falls on; scaled down, one of those it stands for.
void expect_shows(const Picture& p, const PcFramebuffer& fb, int out_w, int out_h, int x0, int y0) {
  const bool down = out_w < fb.width || out_h < fb.height;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      uint32_t got = p.rgb[size_t(y) * p.w + x];
      if (down) {
        int X = x0 + x, Y = y0 + y;
        int xa = X * fb.width / out_w, xb = std::max(xa + 1, (X + 1) * fb.width / out_w);
        int ya = Y * fb.height / out_h, yb = std::max(ya + 1, (Y + 1) * fb.height / out_h);
        bool found = false;
        for (int sy = ya; sy < yb && !found; ++sy)
          for (int sx = xa; sx < xb && !found; ++sx) found = near(got, shown(fb, sx, sy));
        ASSERT_TRUE(found) << std::hex << got << std::dec << " at pixel " << X << "," << Y;
        continue;
      }
      uint32_t want = shown(fb, int(int64_t(x0 + x) * fb.width / out_w), int(int64_t(y0 + y) * fb.height / out_h));
      ASSERT_TRUE(near(got, want)) << std::hex << got << " for " << want << std::dec << " at pixel " << x0 + x << ","
                                   << y0 + y;
    }
}
}  // namespace

TEST(Sixel, EveryPixelComesBackInItsColour) {
  struct Case {
    int height, colours, out_w, out_h, x0, y0, x1, y1;
  } cases[] = {
      {480, 16, 800, 600, 0, 0, 800, 600},     // scaled up
      {480, 16, 1000, 737, 0, 0, 1000, 737},   // odd size, a last band of five rows
      {480, 16, 320, 240, 0, 0, 320, 240},     // scaled down
      {350, 16, 640, 350, 0, 0, 640, 350},     // one to one
      {200, 2, 640, 480, 0, 0, 640, 480},      // two colours: the foreground white
      {480, 16, 800, 600, 160, 96, 480, 300},  // a part of the box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " lines to " << c.out_w << "x" << c.out_h);
    PcFramebuffer& fb = pc_framebuffer();
    pattern(fb, c.height, c.colours);
    std::string out;
    sixel_encode(fb, c.out_w, c.out_h, c.x0, c.y0, c.x1, c.y1, out);
    Picture p = decode(out);
    ASSERT_EQ(p.w, c.x1 - c.x0);
    ASSERT_EQ(p.h, c.y1 - c.y0);
    expect_shows(p, fb, c.out_w, c.out_h, c.x0, c.y0);
  }
}

TEST(Sixel, ScaledDownThinLinesAndTextStrokesStay) {
  // A VGA chart in an 80 x 25 xterm: 640 x 480 shown at 0.6.
  PcFramebuffer& fb = pc_framebuffer();
  fb.active = true, fb.width = 640, fb.height = 480, fb.colours = 16;
  std::memset(fb.pixels, 0, sizeof fb.pixels);
  for (int y = 448; y < 458; ++y)
    for (int x = 0; x < 640; ++x) fb.pixels[y * 640 + x] = uint8_t(x % 5 ? 14 : 0);  // black strokes on a band
  for (int x = 0; x < 640; ++x) fb.pixels[201 * 640 + x] = 11;                       // a leader line
  for (int y = 0; y < 480; ++y) fb.pixels[y * 640 + 333] = 15;                       // a cursor line
  const int ow = 384, oh = 288;
  std::string out;
  sixel_encode(fb, ow, oh, 0, 0, ow, oh, out);
  Picture p = decode(out);
  ASSERT_EQ(p.w, ow);
  auto at = [&](int x, int y) { return p.rgb[size_t(y) * ow + x]; };
  // The output pixel that stands for framebuffer pixel v: the last whose
  // share starts at v or before.
  auto standing_for = [](int v, int scaled, int from) {
    int k = 0;
    while ((k + 1) * from / scaled <= v) ++k;
    return k;
  };
  int col = standing_for(333, ow, 640), row = standing_for(201, oh, 480);
  for (int y = 0; y < oh; y += 3) EXPECT_TRUE(near(at(col, y), 0xFFFFFF)) << y;
  for (int x = 0; x < ow; x += 3) {
    if (x != col) {
      EXPECT_TRUE(near(at(x, row), 0x55FFFF)) << x;
    }
  }
  int black = 0;
  for (int x = 0; x < ow; ++x) black += at(x, 452 * oh / 480) == 0;
  EXPECT_GE(black, 128 - 2);  // each of the 128 strokes
  expect_shows(p, fb, ow, oh, 0, 0);
}

TEST(Sixel, TheChangedPartsPastedOnTheLastPictureGiveTheNewOne) {
  // Cells that do not divide 640 x 480, scaled up; and an 80 x 25 xterm's
  // 6 x 13 cells, scaled down.
  for (auto [rows, cols, cell_w, cell_h] : {std::array{38, 100, 9, 17}, std::array{25, 80, 6, 13}}) {
    SCOPED_TRACE(testing::Message() << cols << "x" << rows);
    PcFramebuffer& fb = pc_framebuffer();
    pattern(fb, 480, 16);
    FrameEncoder enc(GraphicsProtocol::SIXEL, ColourMode::DIRECT);
    FrameBox box = frame_box(rows, cols, cell_w, cell_h, GraphicsProtocol::SIXEL);
    const int pw = box.cols * box.cell_w, ph = box.rows * box.cell_h;
    std::string out;
    enc.encode(fb, {}, box, out);
    Picture screen = decode(out.substr(out.find("\x1bP")));
    ASSERT_EQ(screen.w, pw);
    ASSERT_EQ(screen.h, ph);
    // A cursor line moved by a column, a cleared box and a pixel.
    for (int y = 79; y <= 446; ++y) fb.pixels[y * 640 + 300] ^= 15, fb.pixels[y * 640 + 301] ^= 15;
    for (int y = 18; y <= 25; ++y)
      for (int x = 573; x <= 637; ++x) fb.pixels[y * 640 + x] = 0;
    fb.pixels[400 * 640 + 10] ^= 9;
    out.clear();
    enc.encode(fb, {}, box, out);
    std::regex part("\x1b\\[(\\d+);(\\d+)H(\x1bP[^\x1b]*\x1b\\\\)");
    int parts = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), part); it != std::sregex_iterator(); ++it, ++parts) {
      int row = std::stoi((*it)[1]) - 1 - box.row, col = std::stoi((*it)[2]) - 1 - box.col;
      Picture p = decode((*it)[3]);
      ASSERT_GT(p.w, 0);
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
          screen.rgb[size_t(row * box.cell_h + y) * pw + col * box.cell_w + x] = p.rgb[size_t(y) * p.w + x];
    }
    EXPECT_GE(parts, 3);
    expect_shows(screen, fb, pw, ph, 0, 0);
    // The same as the whole new picture sent afresh, for far fewer bytes.
    FrameEncoder fresh(GraphicsProtocol::SIXEL, ColourMode::DIRECT);
    std::string whole;
    fresh.encode(fb, {}, box, whole);
    EXPECT_TRUE(decode(whole.substr(whole.find("\x1bP"))).rgb == screen.rgb);
    EXPECT_LT(out.size() * 5, whole.size());
  }
}

// A picture scaled far down carries the screen's texts as characters: the
// picture goes without their ink, the characters over it, and written again
// wherever a part of the picture covers them.
TEST(SixelTexts, SmallPicturesCarryTheirTextsAsCharacters) {
  HeadlessFrontend fe(false, 2);
  pc_attach(&fe);
  registerfarbgidriver(EGAVGA_driver_far);
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  setfillstyle(SOLID_FILL, LIGHTRED);
  bar(0, 458, 639, 467);
  setcolor(BLACK);
  outtextxy(300, 459, "7:10");
  setcolor(WHITE);
  outtextxy(300, 200, "Trout");
  PcFramebuffer& fb = pc_framebuffer();

  EXPECT_FALSE(sixel_texts_as_characters(frame_box(35, 100, 6, 13, GraphicsProtocol::SIXEL), 640, 480));  // 0.94
  const FrameBox box = frame_box(25, 80, 6, 13, GraphicsProtocol::SIXEL);  // xterm's 6 x 13 font: 0.6
  ASSERT_TRUE(sixel_texts_as_characters(box, 640, 480));
  const int pw = box.cols * box.cell_w, ph = box.rows * box.cell_h;
  FrameEncoder enc(GraphicsProtocol::SIXEL, ColourMode::DIRECT);
  std::string out;
  enc.encode(fb, box, out);
  ASSERT_NE(out.find("Trout"), std::string::npos);
  ASSERT_NE(out.find("7:10"), std::string::npos);
  EXPECT_NE(out.find("\x1b[38;2;0;0;0;48;2;255;85;85m7:10"), std::string::npos);  // black on the band's red
  EXPECT_LT(out.find("\x1bP"), out.find("Trout"));                                // the characters after the picture
  Picture p = decode(out.substr(out.find("\x1bP")));
  ASSERT_EQ(p.w, pw);
  for (int y = 200 * ph / 480; y < 208 * ph / 480; ++y)
    for (int x = 280 * pw / 640; x < 320 * pw / 640; ++x)
      ASSERT_TRUE(near(p.rgb[size_t(y) * pw + x], 0)) << "no ink of Trout at " << x << "," << y;
  for (int y = 459 * ph / 480 + 1; y < 466 * ph / 480; ++y)
    for (int x = 300 * pw / 640; x < 316 * pw / 640; ++x)
      ASSERT_TRUE(near(p.rgb[size_t(y) * pw + x], 0xFF5555)) << "the band without 7:10 at " << x << "," << y;

  // A cursor line through Trout's first cell: that part of the picture
  // again, and the "T" over it; the rest of Trout and the band's text stay.
  setwritemode(XOR_PUT);
  line(300, 100, 300, 300);
  out.clear();
  enc.encode(fb, box, out);
  EXPECT_NE(out.find("\x1bP"), std::string::npos);
  EXPECT_NE(out.find("mT\x1b[0m"), std::string::npos) << testing::PrintToString(out.substr(out.rfind("\x1b\\")));
  EXPECT_EQ(out.find("rout"), std::string::npos);
  EXPECT_EQ(out.find("7:10"), std::string::npos);
  // Cleared by a bar, Trout goes: its cells get the picture back.
  setwritemode(COPY_PUT);
  setfillstyle(EMPTY_FILL, 0);
  bar(260, 198, 340, 210);
  out.clear();
  enc.encode(fb, box, out);
  EXPECT_NE(out.find("\x1bP"), std::string::npos);
  EXPECT_EQ(out.find("Trout"), std::string::npos);
  closegraph();
  pc_attach(nullptr);
}

namespace {
// The chart's frame and its time cursor as the chart draws them: a white
// rectangle, a white XOR line from the rule to the baseline, noted.
void frame_and_cursor(int x) {
  setcolor(WHITE);
  setwritemode(COPY_PUT);
  rectangle(0, 10, 639, 479);
  setwritemode(XOR_PUT);
  line(x, 446, x, 79);
  graph_cursor_toggle(x, 79, 446, WHITE);
  setwritemode(COPY_PUT);
}

// The white runs of a picture's row: [first, last] pixel columns.
std::vector<std::pair<int, int>> white_runs(const Picture& p, int y) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < p.w; ++x) {
    if (!near(p.rgb[size_t(y) * p.w + x], 0xFFFFFF)) continue;
    if (!runs.empty() && runs.back().second == x - 1)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  return runs;
}
}  // namespace

// The time cursor starts on column 638, next to the frame's 639: in a sixel
// picture of any size it is a line of two pixels or more with black between
// it and the frame, and elsewhere at its place; the framebuffer keeps its
// one-pixel line.
TEST(SixelCursor, TheTimeCursorStandsApartFromTheFrameAtEverySize) {
  HeadlessFrontend fe(false, 2);
  pc_attach(&fe);
  registerfarbgidriver(EGAVGA_driver_far);
  int driver = VGA, mode = VGAHI;
  for (int x : {638, 320, 1}) {
    for (int cols : {40, 50, 80, 100, 160}) {  // 320 to 1280 pixels wide
      SCOPED_TRACE(testing::Message() << "cursor " << x << ", " << cols * 8 << " pixels");
      initgraph(&driver, &mode, "");
      frame_and_cursor(x);
      PcFramebuffer& fb = pc_framebuffer();
      std::vector<uint8_t> before(fb.pixels, fb.pixels + 640 * 480);
      const FrameBox box{0, 0, cols * 3 / 4 * 8 / 16, cols, 8, 16, 0};
      FrameEncoder enc(GraphicsProtocol::SIXEL, ColourMode::DIRECT);
      enc.cleared(box);
      std::string out;
      enc.encode(fb, box, out);
      EXPECT_TRUE(std::equal(before.begin(), before.end(), fb.pixels));
      ASSERT_NE(out.find("\x1bP"), std::string::npos);
      Picture p = decode(out.substr(out.find("\x1bP"), out.find("\x1b\\") + 2 - out.find("\x1bP")));
      ASSERT_EQ(p.w, cols * 8);
      const std::vector<std::pair<int, int>> runs = white_runs(p, p.h / 2);
      // The frame's two sides and the cursor between them.
      ASSERT_EQ(runs.size(), 3u) << testing::PrintToString(runs);
      EXPECT_EQ(runs[0].first, 0);
      EXPECT_EQ(runs[2].second, p.w - 1);
      EXPECT_GE(runs[1].second - runs[1].first + 1, 2);
      // Near its column: within the band and gap, four framebuffer columns
      // per shown pixel's worth.
      const int per = std::max(1, (640 + p.w - 1) / p.w);
      const int middle = (runs[1].first + runs[1].second + 1) * 640 / (2 * p.w);
      EXPECT_LE(std::abs(middle - x), 4 * per) << middle;
      closegraph();
    }
  }
  pc_attach(nullptr);
}
