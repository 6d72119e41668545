// Cost of the graphics primitives at the chart's scale: a sweep of column
// lines in XOR, full-screen bars, and a line of text in each kind of font.
#include "platform/graphics.h"

#include <benchmark/benchmark.h>

#include "platform/framebuffer.h"

namespace {
void start_graphics() {
  registerfarbgidriver(EGAVGA_driver_far);
  registerfarbgifont(triplex_font_far);
  registerfarbgifont(small_font_far);
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
}
}  // namespace

static void BM_ColumnSweepXor(benchmark::State& state) {
  start_graphics();
  setwritemode(XOR_PUT);
  for (auto _ : state) {
    for (int i = 1; i < 639; ++i) {
      setcolor(YELLOW);
      line(i, 448, i, 457);
      setcolor(LIGHTRED);
      line(i, 458, i, 467);
    }
    benchmark::DoNotOptimize(pc_framebuffer().pixels[448 * 640 + 320]);
  }
  closegraph();
}
BENCHMARK(BM_ColumnSweepXor)->Unit(benchmark::kMicrosecond);

static void BM_FullScreenBar(benchmark::State& state) {
  start_graphics();
  setfillstyle(SOLID_FILL, BLUE);
  for (auto _ : state) {
    bar(0, 0, 639, 479);
    setfillstyle(EMPTY_FILL, 0);
    bar(0, 0, 639, 479);
    setfillstyle(SOLID_FILL, BLUE);
    benchmark::DoNotOptimize(pc_framebuffer().pixels[1000]);
  }
  closegraph();
}
BENCHMARK(BM_FullScreenBar)->Unit(benchmark::kMicrosecond);

static void BM_OuttextxyFont(benchmark::State& state) {
  start_graphics();
  settextstyle(int(state.range(0)), HORIZ_DIR, int(state.range(1)));
  settextjustify(CENTER_TEXT, TOP_TEXT);
  // Two rows in turn, so that every call rasterises the string (the same
  // string in the same place again reuses its pixels).
  int row = 0;
  for (auto _ : state) {
    outtextxy(320, 100 + row, "Chart of Little Rock Predictions { 1994 }");
    row ^= 1;
    benchmark::DoNotOptimize(pc_framebuffer().generation);
  }
  closegraph();
}
BENCHMARK(BM_OuttextxyFont)
    ->Args({DEFAULT_FONT, 1})
    ->Args({SMALL_FONT, 4})
    ->Args({TRIPLEX_FONT, 4})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
