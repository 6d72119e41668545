// Cost of one fresh chart's astronomy: the four-day event table for one place
// and date (eight rise/set searches and four illumination evaluations).
#include <benchmark/benchmark.h>

#include "astro/event_table.h"
#include "astro/time_base.h"

static void BM_ComputeEventTable(benchmark::State& state) {
  const EventTableInput in{3, 3, 3430, 9133, 6};  // April 3 at 34 30' N 91 33' W
  // 16:00 local standard time of April 2, 1994.
  const int32_t start = 757382400 + local_clock_zone_seconds() + 91 * 86400 + 16 * 3600;
  for (auto _ : state) {
    compute_event_table(start, in);
    benchmark::DoNotOptimize(event_table[0].sunrise);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputeEventTable)->Unit(benchmark::kMicrosecond);

static void BM_ComputeEventTableAcrossDates(benchmark::State& state) {
  // Different dates each time, so no cache keeps a result across calls.
  int day = 0;
  for (auto _ : state) {
    const EventTableInput in{int16_t(day % 12), int16_t(1 + day % 28), 3545, 9307, 6};
    compute_event_table(757382400 + local_clock_zone_seconds() + (day % 360) * 86400 + 16 * 3600, in);
    benchmark::DoNotOptimize(event_table[3].moonset);
    ++day;
  }
}
BENCHMARK(BM_ComputeEventTableAcrossDates)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
