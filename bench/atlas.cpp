// Finding a place among every set (first call in a fresh process and warm),
// the substring search, the nearest place to a position, and a zone's clock.
#include "atlas/atlas.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "zones/time_zone.h"

extern char** environ;

namespace {

const char* self_path = nullptr;
constexpr const char* kFirstCall = "--atlas-first-call";

// In a fresh process: the time of the first lookup, lazy set-up and the
// first touch of the table's pages included.
int first_call(const char* query) {
  auto start = std::chrono::steady_clock::now();
  PlaceMatch m = find_place(query);
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
  std::printf("%lld %zu\n", (long long)ns, m.candidates.size());
  return m.chosen >= 0 ? 0 : 1;
}

void BM_FindPlaceFirstCall(benchmark::State& state, const char* query) {
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) state.SkipWithError("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {const_cast<char*>(self_path), const_cast<char*>(kFirstCall), const_cast<char*>(query), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, self_path, &actions, nullptr, argv, environ) != 0) state.SkipWithError("spawn");
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char buf[64] = {};
    ssize_t got = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("first call failed");
      break;
    }
    state.SetIterationTime(std::strtod(buf, nullptr) * 1e-9);
  }
}
BENCHMARK_CAPTURE(BM_FindPlaceFirstCall, springfield_il, "Springfield, IL")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_FindPlaceFirstCall, paris_france, "Paris, France")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

void BM_FindPlace(benchmark::State& state, const char* query) {
  find_place(query);
  for (auto _ : state) benchmark::DoNotOptimize(find_place(query));
}
BENCHMARK_CAPTURE(BM_FindPlace, springfield_il, "Springfield, IL")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindPlace, springfield_every_state, "Springfield")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindPlace, paris_france, "Paris, France")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindPlace, missing, "Xyzzyville")->Unit(benchmark::kMicrosecond);

void BM_SearchPlaces(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(search_places("springfield"));
}
BENCHMARK(BM_SearchPlaces)->Unit(benchmark::kMillisecond);

void BM_NearestPlace(benchmark::State& state, double lat, double lon) {
  for (auto _ : state) benchmark::DoNotOptimize(nearest_place(lat, lon));
}
BENCHMARK_CAPTURE(BM_NearestPlace, little_rock, 34.75, -92.29)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NearestPlace, paris, 48.85, 2.35)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NearestPlace, mid_pacific, 0.0, -140.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NearestPlace, north_pole, 90.0, 0.0)->Unit(benchmark::kMicrosecond);

void BM_LocalClock(benchmark::State& state) {
  TimeZone z = load_time_zone("Europe/London").zone;
  int64_t t = 1800000000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zone_clock(z, t));
    t += 86400;
    if (t > 4102444800) t = 1800000000;
  }
}
BENCHMARK(BM_LocalClock);

void BM_LoadZoneAgain(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(load_time_zone("Asia/Kathmandu"));
}
BENCHMARK(BM_LoadZoneAgain);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kFirstCall) == 0) return first_call(argv[2]);
  self_path = "/proc/self/exe";
  static char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) path[n] = '\0', self_path = path;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
