// Cost of the day's model: one place and date (the event table, the sweep
// over 640 steps, the smoothing and the ranking), and a batch of many places
// and dates on a number of threads.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/day_model.h"

namespace {

PredictionInput little_rock_april_3() { return {3, 3, 3430, 9133, 6, 1994, parse_clock_zone("CST6CDT")}; }

void BM_ComputeDayModel(benchmark::State& state) {
  const PredictionInput in = little_rock_april_3();
  for (auto _ : state) {
    DayModel m = compute_day_model(in);
    benchmark::DoNotOptimize(m);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputeDayModel)->Unit(benchmark::kMicrosecond);

// 96 models: 8 places on 12 dates of a year; the argument is the thread count.
void BM_ComputeDayModels(benchmark::State& state) {
  const int16_t places[][3] = {{3430, 9133, 6}, {3545, 9307, 6},  {4042, 7400, 5}, {4736, 12220, 8},
                               {3005, 9005, 6}, {3351, 11804, 8}, {4153, 8737, 6}, {2946, 9522, 6}};
  std::vector<PredictionInput> inputs;
  for (const auto& p : places)
    for (int16_t month = 0; month < 12; ++month)
      inputs.push_back({month, 15, p[0], p[1], p[2], 1994, parse_clock_zone("CST6CDT")});
  for (auto _ : state) {
    std::vector<DayModel> models = compute_day_models(inputs, int(state.range(0)));
    benchmark::DoNotOptimize(models.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(inputs.size()));
}
BENCHMARK(BM_ComputeDayModels)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
