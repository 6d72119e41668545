// The chart's print key: printing to a file, the parallel port messages with
// retry and give-up, and the ink of the two-colour screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/print_flow.h"
#include "chart/session.h"
#include "frontend/headless/headless.h"
#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/graphics_texts.h"
#include "print/printer_models.h"
#include "state/program.h"
#include "support/files.h"
#include "support/page_decoder.h"
#include "support/stalled_fifo.h"
#include "support/tz_guard.h"

namespace {

// A file's bytes as the printer engine wrote them.
std::vector<unsigned char> read_bytes(const char* path) {
  const std::string text = read_file(path);
  return {text.begin(), text.end()};
}
size_t nonzero(const std::vector<unsigned char>& bytes) {
  size_t n = 0;
  for (unsigned char b : bytes) n += b != 0;
  return n;
}

class ChartPrint : public ::testing::Test {
 protected:
  TzGuard tz_{"CST6CDT"};
  Program prog;  // fresh for each test
  void SetUp() override {
    prog.app.place_name = "Little Rock";
    prog.app.latitude = 3445;
    prog.app.longitude = 9217;
    prog.app.time_zone = 6;
    prog.app.month = 3;
    prog.app.day = 3;
    prog.app.printer_model = DEFAULT_PRINTER_MODEL;
    std::strcpy(prog.app.printer_port, "F0403.DAT");
  }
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

// The chart's status line as its framebuffer rows.
std::vector<uint8_t> status_line() {
  const ChartLayout& l = CHART_LAYOUTS[running_chart()->state.display_class];
  const PcFramebuffer& fb = pc_framebuffer();
  return std::vector<uint8_t>(fb.pixels + l.status_top * fb.width, fb.pixels + (l.status_bottom + 1) * fb.width);
}
// The status line as it looks with this text.
std::vector<uint8_t> status_line_with(const char* text) {
  const std::vector<uint8_t> now = status_line();
  chart_status(text);
  std::vector<uint8_t> with = status_line();
  PcFramebuffer& fb = pc_framebuffer();
  std::copy(now.begin(), now.end(),
            fb.pixels + CHART_LAYOUTS[running_chart()->state.display_class].status_top * fb.width);
  return with;
}

TEST_F(ChartPrint, FileOutputSaysWhereItWentAndTheChartGoesOn) {
  for (int mode : {0, 2}) {
    // The same calls on a cleared screen: what a page without ink gives.
    std::vector<unsigned char> blank;
    {
      HeadlessFrontend fe(true, mode);
      int driver = DETECT, m = 0;
      registerfarbgidriver(EGAVGA_driver_far);
      registerfarbgidriver(CGA_driver_far);
      initgraph(&driver, &m, "");
      print_chart(prog.app, chart_display_class(getmaxy()), {chart_status, chart_ready_status});
      closegraph();
      blank = read_bytes("F0403.DAT");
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
          EXPECT_TRUE(status_line() == status_line_with("Printed to F0403.DAT")) << "mode " << mode;
          first = read_bytes("F0403.DAT");
          EXPECT_EQ(first.size(), blank.size());
          EXPECT_GT(nonzero(first), nonzero(blank) + 500) << "the chart prints as ink, mode " << mode;
          EXPECT_EQ(running_chart()->state.cursor_column, 637);
        })
        .key('P')
        .then([&] {
          const std::vector<unsigned char> second = read_bytes("F0403.DAT");
          EXPECT_TRUE(second == first) << "a complete second job of the unchanged chart, mode " << mode;
        })
        .ext(SCAN_LEFT)
        .then([&] {
          EXPECT_EQ(running_chart()->state.cursor_column, 636);
          // The closing text again (on the 200-line screen the status line
          // also holds the cursor's clock, drawn back after printing).
          const std::vector<GraphText>& texts = graph_texts();
          auto shown = [&](const char* t) {
            return std::any_of(texts.begin(), texts.end(), [t](const GraphText& g) { return g.text == t; });
          };
          EXPECT_TRUE(shown(CHART_READY_TEXT)) << "mode " << mode;
          EXPECT_FALSE(shown("Printed to F0403.DAT")) << "mode " << mode;
          EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                  [](const GraphText& g) {
                                    return g.top == 18 && g.left + g.width / 2 == getmaxx() - 34 &&
                                           g.text.find(':') != std::string::npos;
                                  }))
              << "the cursor's clock, mode " << mode;
        })
        .key(27);
    run_chart(prog);
    EXPECT_EQ(fe.pending(), 0u);
  }
}

TEST_F(ChartPrint, ThePrintedPageIsTheChart) {
  // The chart printed by Epson band printers of 9 and 24 pins and a laser,
  // decoded as those printers put it on paper: turned, 8 inches down and 6
  // across, every dot as one of the screen pixels around the place it stands
  // for (the status line, rewritten while printing, aside).
  struct Model {
    int model;
    bool pcl, twenty_four_pin;
  } models[] = {{40, false, false}, {41, false, false}, {42, false, false}, {43, false, false},
                {46, false, false}, {45, false, true},  {56, true, false}};
  HeadlessFrontend fe(true, 2);
  std::vector<uint8_t> ink_at;  // the chart's ink, screen row by row
  const int w = 640, h = 480;
  fe.then([&] {
    ASSERT_EQ(getmaxx(), w - 1);
    uint8_t ink[16];
    chart_print_ink(running_chart()->state.display_class, ink);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ink_at.push_back(ink[getpixel(x, y)]);
  });
  for (const Model& m : models) {
    fe.then([&] { prog.app.printer_model = int16_t(m.model); }).key('p').then([&] {
      SCOPED_TRACE("model " + std::to_string(m.model));
      const std::string job = read_file("F0403.DAT");
      const PrintedPages page = m.pcl ? decode_pcl(job) : decode_escp(job, m.twenty_four_pin);
      ASSERT_EQ(page.error, "");
      ASSERT_FALSE(page.bands.empty());
      const int rows = 8 * page.pin_dpi, dots = 6 * page.dot_dpi;
      const int top = page.bands[0].top, left = page.bands[0].left;
      const ChartLayout& l = CHART_LAYOUTS[running_chart()->state.display_class];
      int wrong = 0, inked = 0;
      for (int r = 0; r < rows; ++r)
        for (int k = 0; k < dots; ++k) {
          const int sx = w - 1 - r * w / rows, sy = k * h / dots;
          if (sy >= l.status_top - 1 && sy <= l.status_bottom + 1) continue;
          const int got = page.ink(0, top + r, left + k) != 0;
          inked += got;
          bool seen = false;
          for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
              const int x = std::clamp(sx + dx, 0, w - 1), y = std::clamp(sy + dy, 0, h - 1);
              seen |= ink_at[size_t(y * w + x)] == got;
            }
          wrong += !seen;
        }
      EXPECT_EQ(wrong, 0);
      EXPECT_GT(inked, rows * dots / 100);
      // Nothing beyond the printout.
      EXPECT_LE(int(page.pages[0].size()), top + rows + 24);
    });
  }
  fe.key(27);
  run_chart(prog);
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(ChartPrint, PortNotReadyBlinksThenRetriesOrLeaves) {
  setenv("LUNAFIN_LPT1", "/nonexistent/lunafin-lp", 1);  // cannot be opened: off
  std::strcpy(prog.app.printer_port, "LPT1");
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
  run_chart(prog);
  EXPECT_FALSE(pc_framebuffer().active);
  EXPECT_EQ(fe.pending(), 1u);
  unsetenv("LUNAFIN_LPT1");
}

TEST_F(ChartPrint, StalledPrinterIsShownAndGivenUp) {
  const char* const stall = "Printer is not on line.   Esc: stop printing";
  struct {
    const char* what;
    int idle_ms;
    bool escape;
    const char* outcome;
  } cases[] = {
      {"Escape", 1500, true, "Printing abandoned."},
      {"nothing taken for 30 seconds", 31000, false, "Printing abandoned: the printer took nothing for 30 seconds."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    StalledFifo fifo;
    EnvVar lpt1("LUNAFIN_LPT1", "lp.fifo");
    std::strcpy(prog.app.printer_port, "LPT1");
    HeadlessFrontend fe(true, 2);
    std::vector<uint8_t> ready, during, after;
    int64_t start = 0;
    fe.then([&] {
      ready = status_line();
      start = fe.waited_ms();
    });
    fe.key('P').idle(c.escape ? c.idle_ms : 1500).then([&] { during = status_line(); });
    if (c.escape)
      fe.key(27);
    else
      fe.idle(c.idle_ms - 1500);
    fe.then([&] {
        after = status_line();
        EXPECT_EQ(fe.waited_ms() - start, c.idle_ms);
        EXPECT_TRUE(during == status_line_with(stall));
        EXPECT_TRUE(after == status_line_with(c.outcome));
      })
        .ext(SCAN_LEFT)  // the outcome stays until a key, which the chart then takes
        .then([&] {
          EXPECT_TRUE(status_line() == ready);
          EXPECT_EQ(running_chart()->state.cursor_column, 637);
        })
        .key(27);
    run_chart(prog);
    EXPECT_EQ(fe.pending(), 0u);
  }
}

TEST_F(ChartPrint, BreakKeyWhilePrinterStallsLeavesTheChart) {
  StalledFifo fifo;
  EnvVar lpt1("LUNAFIN_LPT1", "lp.fifo");
  std::strcpy(prog.app.printer_port, "LPT1");
  HeadlessFrontend fe(true, 2);
  fe.key('P').idle(500).ctrl_break();
  EXPECT_THROW(run_chart(prog), ChartBreak);
  EXPECT_FALSE(pc_framebuffer().active);
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(fe.waited_ms(), 500);
}

TEST_F(ChartPrint, PrinterThatResumesGetsTheWholeChart) {
  // The stall text shown meanwhile is not on paper: the same bytes as a file.
  std::vector<unsigned char> want;
  {
    HeadlessFrontend fe(true, 2);
    fe.key('P').then([&] { want = read_bytes("F0403.DAT"); }).key(27);
    run_chart(prog);
  }
  ASSERT_FALSE(want.empty());
  StalledFifo fifo;
  EnvVar lpt1("LUNAFIN_LPT1", "lp.fifo");
  std::strcpy(prog.app.printer_port, "LPT1");
  HeadlessFrontend fe(true, 2);
  std::string filler, got;
  bool told = false;
  fe.key('P')
      .idle(2000)
      .then([&] { filler = fifo.drain(); })
      .then([&] { got = fifo.drain(); })
      .then([&] { told = status_line() == status_line_with("Printed to LPT1"); })
      .key(27);
  run_chart(prog);
  EXPECT_TRUE(told) << "the port it went to";
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_TRUE(std::vector<unsigned char>(got.begin(), got.end()) == want);
}

TEST_F(ChartPrint, OutputThatFailsOrCannotBeOpenedSaysSo) {
  const int64_t blink_sequence = 5 * (200 + 500) + 2000;
  {
    // A link planted under the dated name: told as an output that cannot
    // be opened, with the chance to try again; the link's target is untouched.
    { std::ofstream("victim.txt") << "precious"; }
    symlink("victim.txt", "F0403.DAT");
    HeadlessFrontend fe(true, 2);
    int64_t slept = 0;
    std::vector<uint8_t> shown;
    fe.then([&] { slept = fe.slept_ms(); })
        .key('P')
        .then([&] {
          EXPECT_EQ(fe.slept_ms() - slept, blink_sequence);
          std::remove("F0403.DAT");
        })
        .key('P')  // the link is gone: printed
        .key(27);
    run_chart(prog);
    EXPECT_EQ(fe.pending(), 0u);
    EXPECT_EQ(read_bytes("victim.txt").size(), 8u);
    EXPECT_GT(read_bytes("F0403.DAT").size(), 1000u);
    std::remove("victim.txt");
  }
  {
    // A full output: the job fails part-way and says so.
    setenv("LUNAFIN_COM1", "/dev/full", 1);
    std::strcpy(prog.app.printer_port, "COM1");
    HeadlessFrontend fe(true, 2);
    fe.key('P')
        .then([&] {
          EXPECT_TRUE(status_line() == status_line_with("Printing failed: the output did not take the whole job."));
        })
        .key(27)  // taken by the chart: leaves
        .then([] { ADD_FAILURE() << "the chart is still running"; });
    run_chart(prog);
    EXPECT_EQ(fe.pending(), 1u);
    unsetenv("LUNAFIN_COM1");
  }
}

}  // namespace
