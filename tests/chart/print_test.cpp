// The chart's print key: printing to a file, the parallel port messages with
// retry and give-up, and the ink of the two-colour screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "chart/chart.h"
#include "chart/print_flow.h"
#include "frontend/headless/headless.h"
#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "print/printer_models.h"
#include "state/app_state.h"
#include "support/files.h"
#include "support/tz_guard.h"

namespace {

std::vector<unsigned char> read_file(const char* path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
size_t nonzero(const std::vector<unsigned char>& bytes) {
  size_t n = 0;
  for (unsigned char b : bytes) n += b != 0;
  return n;
}

class ChartPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    app_state_reset();
    app.place_name = "Little Rock";
    app.latitude = 3445;
    app.longitude = 9217;
    app.time_zone = 6;
    app.month = 3;
    app.day = 3;
    app.printer_model = DEFAULT_PRINTER_MODEL;
    std::strcpy(app.printer_port, "F0403.DAT");
  }
  TzGuard tz_{"CST6CDT"};
  // File outputs go to the current directory: a fresh one for each test.
  ScratchDir dir_{"chart-print"};
};

TEST(ChartPrintInk, BrightColoursAndTheTwoColourScreen) {
  uint8_t ink[16];
  for (int cls = 0; cls < 3; ++cls) {
    chart_print_ink(cls, ink);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(ink[c] != 0, c >= 8 || (cls == 0 && c == 1)) << cls << " " << c;
  }
}

TEST_F(ChartPrint, FileOutputPrintsWithoutMessagesAndTheChartGoesOn) {
  for (int mode : {0, 2}) {
    // The same calls on a cleared screen: what a page without ink gives.
    std::vector<unsigned char> blank;
    {
      HeadlessFrontend fe(true, mode);
      int driver = DETECT, m = 0;
      registerfarbgidriver(EGAVGA_driver_far);
      registerfarbgidriver(CGA_driver_far);
      initgraph(&driver, &m, "");
      print_chart(chart_display_class(getmaxy()));
      closegraph();
      blank = read_file("F0403.DAT");
      ASSERT_FALSE(blank.empty());
    }
    HeadlessFrontend fe(true, mode);
    std::vector<unsigned char> first;
    int64_t slept = 0;
    fe.then([&] { slept = fe.slept_ms(); })
        .ext(SCAN_LEFT)
        .key('p')
        .then([&] {
          EXPECT_EQ(fe.slept_ms(), slept) << "no printer message for a file";
          first = read_file("F0403.DAT");
          EXPECT_EQ(first.size(), blank.size());
          EXPECT_GT(nonzero(first), nonzero(blank) + 500) << "the chart prints as ink, mode " << mode;
          EXPECT_EQ(chart.cursor_column, 637);
        })
        .key('P')
        .then([&] {
          const std::vector<unsigned char> second = read_file("F0403.DAT");
          EXPECT_TRUE(second == first) << "a complete second job of the unchanged chart, mode " << mode;
        })
        .ext(SCAN_LEFT)
        .then([&] { EXPECT_EQ(chart.cursor_column, 636); })
        .key(27);
    run_chart();
    EXPECT_EQ(fe.pending(), 0u);
  }
}

TEST_F(ChartPrint, PortNotReadyBlinksThenRetriesOrLeaves) {
  setenv("LUNAFIN_LPT1", "/nonexistent/lunafin-lp", 1);  // cannot be opened: off
  std::strcpy(app.printer_port, "LPT1");
  HeadlessFrontend fe(true, 1);
  int64_t slept = 0;
  const int64_t sequence = 5 * (200 + 500) + 2000;
  fe.then([&] { slept = fe.slept_ms(); })
      .key('P')
      .then([&] {
        EXPECT_EQ(fe.slept_ms() - slept, sequence);
        EXPECT_TRUE(pc_framebuffer().active);
        slept = fe.slept_ms();
      })
      .key('p')  // tests again
      .then([&] { EXPECT_EQ(fe.slept_ms() - slept, sequence); })
      .key(27)  // gives up: the chart is left
      .then([] { ADD_FAILURE() << "the chart is still running"; });
  run_chart();
  EXPECT_FALSE(pc_framebuffer().active);
  EXPECT_EQ(fe.pending(), 1u);
  unsetenv("LUNAFIN_LPT1");
}

}  // namespace
