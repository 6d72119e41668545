// Cost of one name search over the whole gazetteer: the sound code of every
// name whose first letter matches, the narrowing and the cut to one screen.
#include "places/search.h"

#include <benchmark/benchmark.h>

#include <list>

static void BM_SearchCandidates(benchmark::State& state, const char* typed) {
  std::list<SearchMatch> matches;
  for (auto _ : state) {
    int narrowed = search_candidates(typed, matches);
    benchmark::DoNotOptimize(narrowed);
    benchmark::ClobberMemory();
  }
}
// "S" keeps 249 candidates before the cut; "Mo" narrows 248 to 72; "Smith"
// narrows 25 to 23; "Little Rock" finds 4.
BENCHMARK_CAPTURE(BM_SearchCandidates, S, "S")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCandidates, Mo, "Mo")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCandidates, Smith, "Smith")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCandidates, LittleRock, "Little Rock")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
