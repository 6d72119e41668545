// A 300 dpi print job of the whole 640 x 480 screen, 8 by 6 inches, turned as
// the chart prints it, into a file in a scratch directory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "frontend/headless/headless.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "print/printer_descriptions.h"
#include "print/printer_engine.h"

static void BM_PrintWholeScreen300Dpi(benchmark::State& state) {
  HeadlessFrontend fe(true, 2);
  pc_attach(&fe);
  registerfarbgidriver(EGAVGA_driver_far);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  for (int c = 0; c < 16; ++c) {
    setfillstyle(SOLID_FILL, c);
    bar(c * 40, c * 30, c * 40 + 39, 479);
  }
  setcolor(WHITE);
  for (int x = 0; x < 640; x += 7) line(x, 0, 639 - x, 479);
  char tmpl[] = "/tmp/lf_bench_print_XXXXXX";
  if (!mkdtemp(tmpl)) {
    state.SkipWithError("no scratch directory");
    return;
  }
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(tmpl);
  const uint8_t ink[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
  for (auto _ : state) {
    select_printer_description(printer_description_id(100), "F0101.DAT");
    set_screen_mode(18);
    set_print_options(0, -1, -1, 1, 1, 1);
    set_colour_map(ink);
    benchmark::DoNotOptimize(print_screen_area(0, 0, 639, 479, 800, 600, 100, 100));
  }
  state.counters["bytes"] = double(std::filesystem::file_size("F0101.DAT"));
  std::filesystem::current_path(old);
  std::filesystem::remove_all(tmpl);
  closegraph();
  pc_attach(nullptr);
}
BENCHMARK(BM_PrintWholeScreen300Dpi)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
