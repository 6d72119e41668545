// The subcommands as whole processes (start, profile, computation, output,
// exit), and one day's prediction in process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/prediction.h"
#include "state/program.h"

extern char** environ;

namespace {

std::string program() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, n > 0 ? size_t(n) : 0);
  return path.substr(0, path.rfind('/') + 1) + "lunafin";
}

// Runs the program with output to /dev/null; false unless it exits 0.
bool run(const std::string& binary, const std::vector<std::string>& args) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int ws = 0;
  const bool ok = posix_spawn(&pid, binary.c_str(), &fa, nullptr, argv.data(), environ) == 0 &&
                  waitpid(pid, &ws, 0) == pid && WIFEXITED(ws) && WEXITSTATUS(ws) == 0;
  posix_spawn_file_actions_destroy(&fa);
  return ok;
}

void process(benchmark::State& state, const std::vector<std::string>& args) {
  setenv("TZ", "CST6CDT", 1);
  const std::string binary = program();
  for (auto _ : state)
    if (!run(binary, args)) state.SkipWithError("lunafin failed");
}

// The floor: starting the program (its shared libraries) and exiting.
void BM_VersionProcess(benchmark::State& state) { process(state, {"--version"}); }
BENCHMARK(BM_VersionProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableProcess(benchmark::State& state) {
  process(state, {"table", "--place", "Little Rock", "--date", "1994-04-03"});
}
BENCHMARK(BM_TableProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// A world city and a US place found among every set, each on its zone's
// clock read from the tz database; against BM_TableProcess (Little Rock).
void BM_TableWorldPlaceProcess(benchmark::State& state) {
  process(state, {"table", "--place", "Paris, France", "--date", "2027-03-28"});
}
BENCHMARK(BM_TableWorldPlaceProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableUsPlaceProcess(benchmark::State& state) {
  process(state, {"table", "--place", "Springfield, IL", "--date", "2027-03-28"});
}
BENCHMARK(BM_TableUsPlaceProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// A point whose zone is that of the nearest known place.
void BM_TableNearestZoneProcess(benchmark::State& state) {
  process(state, {"table", "--at", "48.85,2.35", "--date", "2027-03-28"});
}
BENCHMARK(BM_TableNearestZoneProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableJsonCurveProcess(benchmark::State& state) {
  process(state, {"table", "--place", "Little Rock", "--date", "1994-04-03", "--format", "json", "--curve"});
}
BENCHMARK(BM_TableJsonCurveProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// Calendar events for the most days a file takes, from 1 January 1994.
void BM_IcsYearProcess(benchmark::State& state) {
  process(state, {"ics", "--place", "Little Rock", "--from", "1994-01-01", "--days", std::to_string(state.range(0)),
                  "-o", "/dev/null"});
}
BENCHMARK(BM_IcsYearProcess)->Arg(366)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChartPngProcess(benchmark::State& state) {
  process(state, {"chart", "--place", "Little Rock", "--date", "1994-04-03", "--png", "/tmp/lunafin-bench.png"});
  unlink("/tmp/lunafin-bench.png");
}
BENCHMARK(BM_ChartPngProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The month page for one place: every day's model, transits, twilight and
// the HTML, in one process.
void BM_MonthHtmlProcess(benchmark::State& state) {
  process(state, {"month", "--place", "Little Rock", "--month", "2027-04", "--format", "html", "-o", "/dev/null"});
}
BENCHMARK(BM_MonthHtmlProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// A year of months for one place: twelve month pages, one process each.
void BM_MonthYearProcesses(benchmark::State& state) {
  setenv("TZ", "CST6CDT", 1);
  const std::string binary = program();
  for (auto _ : state)
    for (int m = 1; m <= 12; ++m) {
      const std::string month = "2027-" + std::string(m < 10 ? "0" : "") + std::to_string(m);
      if (!run(binary, {"month", "--place", "Little Rock", "--month", month, "--format", "html", "-o", "/dev/null"}))
        state.SkipWithError("lunafin failed");
    }
}
BENCHMARK(BM_MonthYearProcesses)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PredictDay(benchmark::State& state) {
  setenv("TZ", "CST6CDT", 1);
  const CliPlace place{CliPlace::GAZETTEER, "Little Rock", "Pulaski H-M", "", 3445, 9217, 6, 0, 0, 0, {}, ""};
  for (auto _ : state) {
    DayPrediction p = predict_day(place, 1994, 4, 3);
    benchmark::DoNotOptimize(best_periods(p, place, 50));
  }
}
BENCHMARK(BM_PredictDay)->Unit(benchmark::kMicrosecond);

// Many answers in process, output thrown away: places x days answers on
// four threads. Growth linear in the answers shows as the same items/s at
// every size.
void batch(benchmark::State& state, CliCommand command) {
  setenv("TZ", "CST6CDT", 1);
  const Program prog(1994);
  const std::vector<CliPlace> all = cli_all_places(prog);
  BatchRun run;
  run.command = command;
  run.places.assign(all.begin(), all.begin() + state.range(0));
  run.first = CliDate{1994, 1, 1};
  run.days = int(state.range(1));
  run.format = TableFormat::CSV;
  run.jobs = 4;
  size_t bytes = 0;
  for (auto _ : state)
    cli_run_batch(run, [&](const std::string& text) {
      bytes += text.size();
      return true;
    });
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0) * state.range(1));
  state.SetBytesProcessed(int64_t(bytes));
}

void BM_BatchTableCsv(benchmark::State& state) { batch(state, CliCommand::TABLE); }
BENCHMARK(BM_BatchTableCsv)
    ->Args({16, 16})
    ->Args({64, 64})
    ->Args({256, 128})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_BatchIcs(benchmark::State& state) { batch(state, CliCommand::ICS); }
BENCHMARK(BM_BatchIcs)->Args({16, 16})->Args({64, 64})->Args({256, 128})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
