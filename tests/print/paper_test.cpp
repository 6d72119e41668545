// Every model whose job is in ESC/P or PCL raster commands, played on a
// decoded printer: each band or raster row must land below the one before,
// so that the page shows the picture, not bands printed over one another.
#include <cmath>
#include <random>
#include <vector>

#include "print_fixture.h"
#include "support/page_decoder.h"

namespace {

std::string slot(int model, int s) {
  const uint8_t* p = PRINTER_DESCRIPTIONS[model].templates;
  for (int k = 0; k < s; ++k) {
    while (*p != TEMPLATE_END) ++p;
    ++p;
  }
  std::string t;
  while (*p != TEMPLATE_END) t.push_back(char(*p++));
  return t;
}

enum class Language { escp, pcl, other };

// The command language, told by the graphics command that starts each line.
Language language(int model) {
  const std::string start = slot(model, TPL_LINE_START);
  const int mode = start.size() > 2 ? int(static_cast<unsigned char>(start[2])) : -1;
  const bool star_mode = (mode >= 0 && mode <= 7) || mode == 32 || mode == 33 || (mode >= 38 && mode <= 40);
  if (start.rfind("\x1b*b", 0) == 0 && (start.back() == 'W' || start.ends_with("<S>"))) return Language::pcl;
  if (start.size() > 1 && start[0] == 27 && (start[1] == 'K' || start[1] == 'L' || start[1] == 'Y' || start[1] == 'Z'))
    return Language::escp;
  if (start.rfind("\x1b*", 0) == 0 && star_mode) return Language::escp;
  return Language::other;
}

// 24-pin printers: 24 rows a pass, or resolutions of the 1/60 and 1/180 inch grids.
bool twenty_four_pin(int model) {
  const PrinterParams& p = PRINTER_DESCRIPTIONS[model].params;
  return p.rows_per_pass == 24 || (p.v_dpi % 60 == 0 && p.v_dpi % 72 != 0);
}

PrintedPages decode(int model, const std::string& job) {
  return language(model) == Language::pcl ? decode_pcl(job) : decode_escp(job, twenty_four_pin(model));
}

// Each band starts on the row after the last row of the band before, on the
// same page: no band is printed over another, and none leaves a gap.
void expect_bands_follow_each_other(const PrintedPages& page) {
  ASSERT_FALSE(page.bands.empty());
  for (size_t b = 1; b < page.bands.size(); ++b) {
    const LandedBand& was = page.bands[b - 1];
    const LandedBand& now = page.bands[b];
    ASSERT_EQ(now.page, was.page) << "band " << b << " on a new page";
    ASSERT_EQ(now.left, was.left) << "band " << b;
    ASSERT_EQ(now.top, was.top + was.rows) << "band " << b << " lands at row " << now.top << ", the band before at "
                                           << was.top << " with " << was.rows << " rows";
  }
}

// What a pixel of a colour puts on the page: its colour index on the colour
// plane printers, else ink (1) for the colours 8 to 15 of the test's map.
int printed(int model, int colour) {
  if (PRINTER_DESCRIPTIONS[model].params.kind == PRINTER_KIND_COLOUR_PLANES) return colour;
  return colour >= 8 ? 1 : 0;
}

// ESC/P models whose graphics command does not fit their own raster format,
// so their jobs are not the page either way; they are left as they are.
struct Unfit {
  int model;
  const char* why;
};
const Unfit UNFIT[] = {
    {19, "24 rows a pass sent with ESC * 0, which takes one byte a column"},
    {36, "ESC 3 14 between bands of 8 pins, and ESC L at 120 dpi for a 72 dpi format"},
    {44, "colour passes (ESC r) over one band, which the decoder does not follow"},
    {107, "ESC * 32 (24 pins) on a format of 8 rows a pass"},
    {110, "ESC Q without the margin that ESC/P reads after it"},
};
// The chart job's position reaches this model as digits where ESC $ takes
// two bytes, so its first band lands far right; left as it is.
constexpr int DIGITS_FOR_BYTES = 52;

bool unfit(int model) {
  for (const Unfit& u : UNFIT)
    if (u.model == model) return true;
  return false;
}

class PaperTest : public PrintTest {
 protected:
  std::vector<int> models(Language want) const {
    std::vector<int> list;
    for (int m = 0; m < PRINTER_MODEL_COUNT; ++m)
      if (language(m) == want && !unfit(m)) list.push_back(m);
    return list;
  }
};

TEST(PageDecoder, BandsLandWhereTheHeadAndPaperAre) {
  // Two bands of two columns each; what comes between them decides where
  // the second lands (top pin row, first dot).
  const std::string band = bytes({27, 'K', 2, 0, 0x80, 0x01});
  const std::string band24 = bytes({27, '*', 39, 2, 0, 0x80, 0, 0, 0, 0, 0x01});
  struct Case {
    const char* what;
    std::string job;
    bool twenty_four_pin;
    int top, left;
  } cases[] = {
      {"nothing: beside the first", band + band, false, 0, 2},
      {"CR LF at 1/6 inch", band + "\r\n" + band, false, 12, 0},
      {"ESC A 8, CR LF", bytes({27, 'A', 8}) + band + "\r\n" + band, false, 8, 0},
      {"CR ESC J 24 (9 pins)", band + bytes({13, 27, 'J', 24}) + band, false, 8, 0},
      {"CR ESC J 24 (24 pins, 8-dot mode 1/60)", band + bytes({13, 27, 'J', 24}) + band, true, 8, 0},
      {"ESC 3 24, LF (24 pins)", bytes({27, '3', 24}) + band24 + "\n" + band24, true, 24, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintedPages page = decode_escp(c.job, c.twenty_four_pin);
    ASSERT_EQ(page.error, "");
    ASSERT_EQ(page.bands.size(), 2u);
    EXPECT_EQ(page.bands[1].top, c.top);
    EXPECT_EQ(page.bands[1].left, c.left);
    const int rows = c.job.find('*') != std::string::npos ? 24 : 8;
    EXPECT_EQ(page.ink(0, 0, 0), 1);                          // top pin of the first column
    EXPECT_EQ(page.ink(0, rows - 1, 1), 1);                   // bottom pin of the second
    EXPECT_EQ(page.ink(0, c.top + rows - 1, c.left + 1), 1);  // and of the second band
  }
  // PCL: rows go down one raster row each, from the cursor when ESC *r1A.
  PrintedPages laser = decode_pcl("\x1b*t100R\x1b*p300x\x1b*r1A\x1b*b1W\x80\x1b*b1W\x01\x1b*rB");
  ASSERT_EQ(laser.error, "");
  ASSERT_EQ(laser.bands.size(), 2u);
  EXPECT_EQ(laser.bands[1].top, 1);
  EXPECT_EQ(laser.ink(0, 0, 100), 1);
  EXPECT_EQ(laser.ink(0, 1, 107), 1);
  EXPECT_NE(decode_escp(bytes({27, 'q'}), false).error, "");
}

TEST_F(PaperTest, TheModelsLeftAsTheyAreAreNotAPage) {
  // So that the list stays true: each of them still fails to decode.
  set_print_options(1, 0, 0, 0, 1, 1);
  putpixel(1, 1, WHITE);
  for (const Unfit& u : UNFIT) {
    ASSERT_EQ(language(u.model), Language::escp) << u.model;
    EXPECT_NE(decode(u.model, job(u.model, 0, 0, 9, 29, 0, 0, 0, 0)).error, "") << u.model << ": " << u.why;
  }
  set_print_options(0, -1, -1, 1, 1, 1);
  const PrintedPages page = decode(DIGITS_FOR_BYTES, job(DIGITS_FOR_BYTES, 0, 0, 639, 479, 800, 0, 100, 100));
  ASSERT_GT(page.bands.size(), 1u);
  EXPECT_GT(page.bands[0].left, page.bands[1].left + 1000);
}

TEST_F(PaperTest, OneDotPerPixelShowsThePictureUpright) {
  // A random 61 x 45 picture at one dot per pixel: page row r, dot k is
  // pixel (x1 + k, y1 + r), ink for colours 8 to 15.
  const int x1 = 3, y1 = 4, x2 = 63, y2 = 48;
  std::mt19937 rng(5);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) putpixel(x, y, int(rng() % 16));
  for (Language lang : {Language::escp, Language::pcl}) {
    for (int m : models(lang))
      [&] {
        SCOPED_TRACE("model " + std::to_string(m));
        set_print_options(1, 0, 0, 0, 1, 1);
        const PrintedPages page = decode(m, job(m, x1, y1, x2, y2, 0, 0, 0, 0));
        ASSERT_EQ(page.error, "");
        expect_bands_follow_each_other(page);
        ASSERT_EQ(page.pages.size(), 1u);
        const int top = page.bands[0].top, left = page.bands[0].left;
        for (int r = -top; r < int(page.pages[0].size()) - top; ++r)
          for (int k = -left; k < 100; ++k) {
            const bool inside = r >= 0 && k >= 0 && r <= y2 - y1 && k <= x2 - x1;
            const int want = inside ? printed(m, getpixel(x1 + k, y1 + r)) : 0;
            ASSERT_EQ(page.ink(0, top + r, left + k), want) << "row " << r << " dot " << k;
          }
      }();
  }
}

TEST_F(PaperTest, TheChartJobShowsTheScreenTurned) {
  // The chart's own job (turned, 8 inches down the paper, 1 inch in from the
  // top and the left) of a screen of 20 x 15 blocks, each ink or paper: every
  // dot well inside a block shows that block, counting from the first band.
  const int B = 32;
  std::mt19937 rng(3);
  int colour[20][15];
  for (int bx = 0; bx < 20; ++bx)
    for (int by = 0; by < 15; ++by) {
      colour[bx][by] = rng() % 2 ? 8 + int(rng() % 8) : int(rng() % 8);
      setfillstyle(SOLID_FILL, colour[bx][by]);
      bar(bx * B, by * B, bx * B + B - 1, by * B + B - 1);
    }
  auto near_edge = [](double pixel) {
    double in_block = pixel - B * std::floor((pixel + 0.5) / B) + 0.5;
    return in_block < 1.0 || in_block > B - 1.0;
  };
  for (Language lang : {Language::escp, Language::pcl}) {
    for (int m : models(lang))
      [&] {
        if (m == DIGITS_FOR_BYTES) return;
        SCOPED_TRACE("model " + std::to_string(m));
        const PrinterParams& p = PRINTER_DESCRIPTIONS[m].params;
        set_print_options(0, -1, -1, 1, 1, 1);
        const PrintedPages page = decode(m, job(m, 0, 0, getmaxx(), getmaxy(), 800, 0, 100, 100));
        ASSERT_EQ(page.error, "");
        expect_bands_follow_each_other(page);
        // Rows down the paper are screen x from the right; dots are screen y.
        const int rows = int(std::lround(8.0 * p.v_dpi)), dots = int(std::lround(6.0 * p.h_dpi));
        const int top = page.bands[0].top, left = page.bands[0].left;
        ASSERT_GE(page.bands.back().top + page.bands.back().rows - top, rows);
        int checked = 0;
        for (int r = 0; r < rows; ++r) {
          double sx = (rows - 1 - r) * 640.0 / rows;
          if (near_edge(sx)) continue;
          for (int k = 0; k < dots; ++k) {
            double sy = k * 480.0 / dots;
            if (near_edge(sy)) continue;
            const int want = printed(m, colour[int(std::lround(sx)) / B][int(std::lround(sy)) / B]);
            ASSERT_EQ(page.ink(0, top + r, left + k), want) << "row " << r << " dot " << k;
            ++checked;
          }
        }
        EXPECT_GT(checked, rows * dots / 2);
      }();
  }
}

}  // namespace
