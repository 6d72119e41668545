// The engine's geometry end to end: the turned, scaled chart job, and laser
// output decoded back into an image and compared with the screen.
#include <random>
#include <vector>

#include "print_fixture.h"

namespace {

const int ESC = 27;

struct EgaPrintTest : PrintTest {
  EgaPrintTest() : PrintTest(1) {}
};

TEST_F(EgaPrintTest, Turned640x350At800WideFor60x72Dpi) {
  // dw = nearest(800 * 72 / 100) - 1 = 575, dh = nearest(600 * 60 / 100) - 1
  // = 359: 576 printer rows in 72 bands of 8, 360 dots a line (<CL> 68 01).
  // The top right pixel is the first dot of printer row 0, the bottom left
  // the last dot of the last row; nothing else is ink.
  ASSERT_EQ(getmaxy(), 349);
  putpixel(639, 0, WHITE);
  putpixel(0, 349, WHITE);
  set_print_options(0, -1, -1, 1, 1, 1);
  std::string out = job(46, 0, 0, 639, 349, 800, 0, 0, 0);
  ASSERT_EQ(out.size(), 3u + 72 * (4 + 360 + 2) + 2 + 1 + 2);
  EXPECT_EQ(hex(out.substr(0, 3)), hex(bytes({ESC, 'A', 8})));
  int ink_bytes = 0;
  for (int band = 0; band < 72; ++band) {
    std::string b = out.substr(3 + size_t(band) * 366, 366);
    ASSERT_EQ(hex(b.substr(0, 4)), hex(bytes({ESC, 'K', 0x68, 0x01}))) << "band " << band;
    ASSERT_EQ(hex(b.substr(364)), hex(bytes({0x0D, 0x0A})));
    for (int k = 0; k < 360; ++k) {
      unsigned char v = static_cast<unsigned char>(b[4 + size_t(k)]);
      if (!v) continue;
      ++ink_bytes;
      if (band == 0)
        EXPECT_EQ(k * 256 + v, 0 * 256 + 0x80);
      else
        EXPECT_EQ(band * 100000 + k * 256 + v, 71 * 100000 + 359 * 256 + 0x01);
    }
  }
  EXPECT_EQ(ink_bytes, 2);
  EXPECT_EQ(hex(out.substr(out.size() - 5)), hex(bytes({ESC, '2', 0x0C, ESC, '@'})));
}

// Decodes the raster rows of a LaserJet job ("ESC *b <n> W" + n bytes each)
// into rows of bits, checking the framing around them.
std::vector<std::vector<bool>> decode_laser(const std::string& out, const std::string& position = "") {
  std::vector<std::vector<bool>> rows;
  const std::string head = "\x1b*t150R" + position + "\x1b*r1A", tail = std::string("\x1b*rB\x0c\x1b") + "E";
  EXPECT_EQ(out.substr(0, head.size()), head);
  EXPECT_GE(out.size(), head.size() + tail.size());
  if (out.size() < head.size() + tail.size()) return rows;
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  size_t p = head.size(), end = out.size() - tail.size();
  while (p < end) {
    if (out.compare(p, 3, "\x1b*b") != 0) {
      ADD_FAILURE() << "no raster row at byte " << p;
      break;
    }
    p += 3;
    size_t n = 0;
    while (p < end && out[p] >= '0' && out[p] <= '9') n = n * 10 + size_t(out[p++] - '0');
    if (p >= end || out[p] != 'W') {
      ADD_FAILURE() << "bad row header at byte " << p;
      break;
    }
    ++p;
    std::vector<bool> bits;
    for (size_t i = 0; i < n && p + i < end; ++i)
      for (int b = 7; b >= 0; --b) bits.push_back((static_cast<unsigned char>(out[p + i]) >> b) & 1);
    p += n;
    rows.push_back(std::move(bits));
  }
  return rows;
}

TEST_F(PrintTest, LaserOutputDecodesToTheScreenTurned) {
  // One dot per pixel, turned: printer row r is screen column x2 - r read
  // from y1 down, so dot k of row r is pixel (x2 - r, y1 + k).
  const int x1 = 5, y1 = 7, x2 = 41, y2 = 29;
  std::mt19937 rng(7);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x) putpixel(x, y, int(rng() % 16));
  set_print_options(0, 0, 0, 0, 1, 1);
  std::vector<std::vector<bool>> rows = decode_laser(job(56, x1, y1, x2, y2, 0, 0, 0, 0));
  ASSERT_EQ(rows.size(), size_t(x2 - x1 + 1));
  for (size_t r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), 24u);  // 23 dots, (22 + 8) / 8 = 3 bytes
    for (int k = 0; k < 24; ++k) {
      bool want = k <= y2 - y1 && getpixel(x2 - int(r), y1 + k) >= 8;
      ASSERT_EQ(rows[r][size_t(k)], want) << "row " << r << " dot " << k;
    }
  }
}

TEST_F(PrintTest, LaserOutputDecodesToTheWholeScreenScaled) {
  // The chart's job at 150 dpi: 8 x 6 inches of the 640 x 480 screen turned,
  // 1200 rows of 900 dots. The screen is 20 x 15 blocks of 32 pixels, each
  // ink or paper; every dot well inside a block must show that block.
  const int B = 32;
  std::mt19937 rng(11);
  bool ink[20][15];
  for (int bx = 0; bx < 20; ++bx)
    for (int by = 0; by < 15; ++by) {
      ink[bx][by] = rng() % 2;
      setfillstyle(SOLID_FILL, ink[bx][by] ? 8 + int(rng() % 8) : int(rng() % 8));
      bar(bx * B, by * B, bx * B + B - 1, by * B + B - 1);
    }
  set_print_options(0, 0, 0, 0, 1, 1);
  std::vector<std::vector<bool>> rows = decode_laser(job(56, 0, 0, 639, 479, 800, 0, 100, 100), "\x1b*p300x\x1b*p300Y");
  ASSERT_EQ(rows.size(), 1200u);
  auto near_edge = [](double pixel) {
    double in_block = pixel - B * std::floor((pixel + 0.5) / B) + 0.5;  // 0..32 from the block's edge
    return in_block < 1.0 || in_block > B - 1.0;
  };
  int checked = 0;
  for (int r = 0; r < 1200; ++r) {
    ASSERT_EQ(rows[size_t(r)].size(), 904u);  // (899 + 8) / 8 = 113 bytes
    double sx = (1199 - r) * 640.0 / 1200.0;  // screen x of the row (turned: x2 first)
    for (int k = 0; k < 904; ++k) {
      if (k >= 900) {
        ASSERT_FALSE(rows[size_t(r)][size_t(k)]) << "padding of row " << r;
        continue;
      }
      double sy = k * 480.0 / 900.0;
      if (near_edge(sx) || near_edge(sy)) continue;
      int bx = int(std::lround(sx)) / B, by = int(std::lround(sy)) / B;
      ASSERT_EQ(rows[size_t(r)][size_t(k)], ink[bx][by]) << "row " << r << " dot " << k;
      ++checked;
    }
  }
  EXPECT_GT(checked, 900000);
}

TEST_F(PrintTest, TurnedBandStaysInsideTheRectangle) {
  // One pixel enlarged to 3 printer rows (0.04 inch at 72 dpi) of one dot:
  // rows 0..2 show it and the band's other five rows are blank, although
  // row 0 rounds to screen x 1 and row 3 to screen x 0.
  set_print_options(0, 0, 0, 0, 0, 0);
  struct {
    int inside, outside, byte;
  } cases[] = {{WHITE, BLACK, 0xE0}, {BLACK, WHITE, 0x00}};
  for (auto& c : cases) {
    putpixel(0, 0, c.inside);
    putpixel(1, 0, c.outside);
    std::string out = job(46, 0, 0, 0, 0, 4, 2, 0, 0);
    EXPECT_EQ(hex(out), hex(bytes({ESC, 'A', 8, ESC, 'K', 1, 0, c.byte, 0x0D, 0x0A, ESC, '2'})));
  }
}

TEST_F(PrintTest, OptionValuesKeepClearOrSetTheirBits) {
  // 2 x 1 pixels, left one ink: upright one line of two dots (80 00);
  // turned two rows of one dot, the right column first (00, 80 as row 1).
  putpixel(0, 0, WHITE);
  set_print_options(1, 0, 0, 0, 1, 1);
  set_print_options(-2, -1, -1, -1, -2, -1);  // -2 first keeps upright; form feed off
  std::string out = job(46, 0, 0, 1, 0, 0, 0, 0, 0);
  EXPECT_EQ(hex(out), hex(bytes({ESC, 'A', 8, ESC, 'K', 2, 0, 0x80, 0x00, 0x0D, 0x0A, ESC, '2', ESC, '@'})));
  set_print_options(0, -1, -1, -1, 5, -1);  // turned, form feed back on
  out = job(46, 0, 0, 1, 0, 0, 0, 0, 0);
  EXPECT_EQ(hex(out), hex(bytes({ESC, 'A', 8, ESC, 'K', 1, 0, 0x40, 0x0D, 0x0A, ESC, '2', 0x0C, ESC, '@'})));
}

}  // namespace
