// A fresh chart in the headless front end: event table, sweep, smoothing and
// the whole drawing pass, up to its key loop (the fixed waits are virtual).
#include "chart/chart.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "frontend/headless/headless.h"
#include "little_rock.h"
#include "state/program.h"

namespace {

void BM_FreshChart(benchmark::State& state) {
  Program prog;
  set_little_rock_april_3(prog);
  const int mode = int(state.range(0));
  for (auto _ : state) {
    HeadlessFrontend fe(false, mode);
    fe.key(27);
    run_chart(prog);
  }
}
BENCHMARK(BM_FreshChart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ToggleRedraw(benchmark::State& state) {
  Program prog;
  set_little_rock_april_3(prog);
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessFrontend fe(false, 2);
    fe.key('T').key(27);
    state.ResumeTiming();
    run_chart(prog);  // a fresh chart and one redraw from kept data
  }
}
BENCHMARK(BM_ToggleRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
