// The month page in a real browser: Debian's Chromium, headless, reads the
// fixture month; its DOM holds every day with the rating computed for it,
// screenshots at a phone's and a desktop's width show the ratings' marks,
// and printed on A4 and on Letter the month takes the first page whole with
// the day list after it, no day split. The screenshots stay in the test's
// directory (build/tests/report/month-phone.png, month-desktop.png) to be
// looked at.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "fixture.h"
#include "report/format.h"
#include "report/render.h"
#include "run.h"
#include "support/files.h"

namespace {

std::string chromium_path() {
  for (const char* p : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (access(p, X_OK) == 0) return p;
  return "";
}

struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGB, row by row
};

bool read_png(const std::string& path, Rgb& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out.width = int(image.width);
  out.height = int(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// Pixels near the colour (each channel within 12).
long count_near(const Rgb& p, int r, int g, int b) {
  long n = 0;
  for (size_t i = 0; i + 2 < p.pixels.size(); i += 3)
    n += std::abs(p.pixels[i] - r) <= 12 && std::abs(p.pixels[i + 1] - g) <= 12 && std::abs(p.pixels[i + 2] - b) <= 12;
  return n;
}

class Chromium : public ::testing::Test {
 protected:
  void SetUp() override {
    browser = chromium_path();
    if (browser.empty())
      GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it): the page is not opened in a browser";
    write_file(page(), month_html(month));
  }
  std::string page() const { return (dir.path() / "month.html").string(); }
  RunResult open(const std::vector<std::string>& extra) const {
    // Its profile, cache and settings in the scratch directory, none in the
    // user's home.
    const std::string home = (dir.path() / "home").string();
    std::vector<std::string> argv{"env",
                                  "HOME=" + home,
                                  "XDG_CACHE_HOME=" + home + "/.cache",
                                  "XDG_CONFIG_HOME=" + home + "/.config",
                                  "timeout",
                                  "300",
                                  browser,
                                  "--headless",
                                  "--no-sandbox",
                                  "--disable-gpu",
                                  "--user-data-dir=" + (dir.path() / "profile").string(),
                                  "--hide-scrollbars"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back("file://" + page());
    return run_program(argv, dir.path().string(), true);
  }
  const ReportMonth month = fixture_month();
  ScratchDir dir{"report-chromium", false};
  std::string browser;
};

TEST_F(Chromium, DomHoldsEveryDayWithItsRating) {
  const RunResult dom = open({"--dump-dom"});
  ASSERT_EQ(dom.status, 0) << dom.err;
  const std::string dumped = (dir.path() / "dom.html").string();
  write_file(dumped, dom.out);
  std::string days = "{";
  for (const ReportDay& d : month.days)
    days += (days.size() > 1 ? "," : "") + report_json_string(report_date(d)) + ":" + std::to_string(rate_day(d).value);
  const std::string expected = (dir.path() / "expected.json").string();
  write_file(expected, "{\"days\":" + days + "},\"grid\":true,\"dom\":true,\"h1\":" +
                           report_json_string(report_clean(FIXTURE_PLACE)) + "}");
  const RunResult check = run_script("check_html.py", {dumped, expected}, dir.path().string());
  EXPECT_EQ(check.status, 0) << check.out;
}

TEST_F(Chromium, ScreenshotsAtPhoneAndDesktopWidthsShowTheMarks) {
  struct {
    const char* name;
    int width, height;
  } shots[] = {{"month-phone.png", 360, 2000}, {"month-desktop.png", 1280, 1800}};
  for (const auto& s : shots) {
    const std::string out = std::string(LUNAFIN_BINARY_DIR) + "/tests/report/" + s.name;
    std::filesystem::remove(out);
    const RunResult r =
        open({"--screenshot=" + out, "--window-size=" + std::to_string(s.width) + "," + std::to_string(s.height)});
    ASSERT_EQ(r.status, 0) << r.err;
    Rgb png;
    ASSERT_TRUE(read_png(out, png)) << out;
    EXPECT_EQ(png.width, s.width) << s.name;
    EXPECT_EQ(png.height, s.height) << s.name;
    // The filled marks of rating 4 (#c25e00) and of rating 3 (#1f8a4c) are on
    // the screen: the fixture's first rows hold both.
    EXPECT_GT(count_near(png, 0xc2, 0x5e, 0x00), 200) << s.name;
    EXPECT_GT(count_near(png, 0x1f, 0x8a, 0x4c), 200) << s.name;
  }
}

// Text occurrences of a pattern.
size_t count(const std::string& text, const std::string& pattern) {
  const std::regex re(pattern);
  return size_t(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

TEST_F(Chromium, PrintsTheMonthOnOnePageOnA4AndLetter) {
  if (access("/usr/bin/gs", X_OK) != 0)
    GTEST_SKIP() << "ghostscript is not installed (scripts/setup.sh installs it): the printed pages are not read";
  const std::string html = month_html(month);
  const std::string any_paper = "@page{size:portrait;";
  ASSERT_NE(html.find(any_paper), std::string::npos);
  for (const char* paper : {"A4", "letter"}) {
    // The page with the paper named, as a printer set to it would print it.
    std::string named = html;
    named.replace(named.find(any_paper), any_paper.size(), std::string("@page{size:") + paper + " portrait;");
    write_file(page(), named);
    const std::string pdf = (dir.path() / (std::string(paper) + ".pdf")).string();
    const RunResult r = open({"--print-to-pdf=" + pdf, "--no-pdf-header-footer"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text_files = (dir.path() / (std::string(paper) + "-%d.txt")).string();
    const RunResult gs = run_program(
        {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=" + text_files, pdf},
        dir.path().string());
    ASSERT_EQ(gs.status, 0) << gs.out;
    std::vector<std::string> pages;
    for (int i = 1;; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "-%d.txt", i);
      const auto file = dir.path() / (std::string(paper) + name);
      if (!std::filesystem::exists(file)) break;
      pages.push_back(read_file(file));
    }
    ASSERT_GE(pages.size(), 2u) << paper;
    const std::string& first = pages[0];
    // Every day's cell, the best days and the moon's month on page 1.
    EXPECT_EQ(count(first, "\\d of 4,"), month.days.size() + month.best_days.size()) << paper << "\n" << first;
    EXPECT_NE(first.find("The moon this month"), std::string::npos) << paper;
    EXPECT_EQ(first.find("Day by day"), std::string::npos) << paper << ": the day list starts on a page of its own";
    EXPECT_NE(pages[1].find("Day by day"), std::string::npos) << paper;
    // Each day of the list whole on one page: its heading and its last line
    // together.
    size_t days = 0;
    for (size_t i = 1; i < pages.size(); ++i) {
      const size_t headings = count(pages[i], "day \\d+ March 2031");
      EXPECT_EQ(headings, count(pages[i], "Species")) << paper << " page " << i + 1;
      days += headings;
    }
    EXPECT_EQ(days, month.days.size()) << paper;
  }
}

}  // namespace
