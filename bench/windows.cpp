// Opening and closing a shadowed window over a full screen of text: the cost
// of saving and restoring what the window and its shadow cover.
#include <benchmark/benchmark.h>

#include "frontend/headless/headless.h"
#include "platform/video.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace {

void fill_screen() {
  uint8_t* m = pc_video_memory();
  for (int i = 0; i < PC_PAGE_BYTES; i += 2) {
    m[i] = uint8_t('A' + (i / 2) % 26);
    m[i + 1] = 0x1E;
  }
  pc_video_touch();
}

void BM_ShadowedWindowOpenClose(benchmark::State& state) {
  HeadlessFrontend fe;
  Program prog;
  fill_screen();
  set_text_attr(prog, 0x1F);
  for (auto _ : state) {
    // As large as a shadowed window gets: the shadow takes the last row and
    // the last two columns.
    int h = win_open_shadowed(prog, 0, 0, 23, 77, 3);
    benchmark::DoNotOptimize(h);
    win_close_shadowed(prog, h);
  }
}
BENCHMARK(BM_ShadowedWindowOpenClose);

}  // namespace

BENCHMARK_MAIN();
