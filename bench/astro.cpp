// Cost of one fresh chart's astronomy: the four-day event table for one place
// and date (eight rise/set searches and four illumination evaluations).
#include <benchmark/benchmark.h>

#include "astro/event_table.h"

static void BM_ComputeEventTable(benchmark::State& state) {
  EventTableInput in{3, 3, 3430, 9133, 6, 1994};  // April 3 at 34 30' N 91 33' W
  in.clock = parse_clock_zone("CST6CDT");
  for (auto _ : state) {
    EventTable t = compute_event_table(in);
    benchmark::DoNotOptimize(t);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputeEventTable)->Unit(benchmark::kMicrosecond);

static void BM_ComputeEventTableAcrossDates(benchmark::State& state) {
  // Different dates each time.
  int day = 0;
  const ClockZone clock = parse_clock_zone("CST6CDT");
  for (auto _ : state) {
    EventTableInput in{int16_t(day % 12), int16_t(1 + day % 28), 3545, 9307, 6, 1994};
    in.clock = clock;
    EventTable t = compute_event_table(in);
    benchmark::DoNotOptimize(t);
    ++day;
  }
}
BENCHMARK(BM_ComputeEventTableAcrossDates)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
