// The gazetteer walk that every name search makes, and the profile's read and
// its atomic replacement at shutdown.
#include "places/gazetteer.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "places/profile.h"
#include "state/program.h"

namespace {

void BM_WalkAllPlaces(benchmark::State& state) {
  for (auto _ : state) {
    size_t sum = 0;
    for (int r = 0; r < gazetteer.region_count; ++r)
      for (int a = 0; a < gazetteer.regions[r].area_count; ++a) {
        const Area& area = gazetteer.regions[r].areas[a];
        for (int p = 0; p < area.place_count; ++p)
          sum += std::strlen(area.places[p].name) + size_t(area.places[p].latitude);
      }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_WalkAllPlaces);

std::string full_profile() {
  std::string text = "D W U 123 F0704.DAT   LAT    LON  TimeZone \n........NAME........ ##,## ###,## ##\n";
  for (int i = 0; i < MAX_SPECIAL_PLACES; ++i) text += "Lake Hole            34,05  92,30  6\n";
  return text;
}

void BM_ReadProfile(benchmark::State& state) {
  std::string text = full_profile();
  Program prog;
  for (auto _ : state) {
    FILE* f = fmemopen(text.data(), text.size(), "r");
    read_profile_from(prog, f);
    std::fclose(f);
    benchmark::DoNotOptimize(prog.special.count);
  }
}
BENCHMARK(BM_ReadProfile);

// Dominated by the two syncs that make the replacement survive a crash.
void BM_SaveProfile(benchmark::State& state) {
  char dir[] = "/tmp/lunafin-bench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary directory");
    return;
  }
  std::string path = std::string(dir) + "/userpro.fil";
  std::string text = full_profile();
  Program prog;
  FILE* f = fmemopen(text.data(), text.size(), "r");
  read_profile_from(prog, f);
  std::fclose(f);
  for (auto _ : state)
    if (!save_profile(prog, path.c_str())) state.SkipWithError("save failed");
  unlink(path.c_str());
  rmdir(dir);
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
