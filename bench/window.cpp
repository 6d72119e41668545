// Window front end figures, the whole program running in a window on a
// private X server: a key to the repainted window, start to the first
// painted main screen, and the resident memory with the chart shown.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/frontend/xvfb.h"
#include "frontend/window/window.h"
#include "frontend/window/window_layout.h"
#include "frontend/window/window_events.h"
#include "platform/system.h"
#include "shell/program.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
// The program's files go to a scratch directory.
struct Scratch {
  fs::path dir, old;
  Scratch() {
    char tmpl[] = "/tmp/lunafin-bench-window-XXXXXX";
    if (mkdtemp(tmpl)) dir = tmpl;
    old = fs::current_path();
    if (!dir.empty()) fs::current_path(dir);
  }
  ~Scratch() {
    std::error_code ec;
    fs::current_path(old, ec);
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

bool have_display(benchmark::State& state) {
  std::string why;
  if (Xvfb::get(why)) return true;
  state.SkipWithError(why.c_str());
  return false;
}

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Down and Up in turn on the main menu: the highlight moves, the window is
// repainted. Timed from the key's event to the program's next wait, which
// comes after the frame went out; each key waits for a free display refresh
// first, so no frame is held back.
void BM_WindowKeyToRepaint(benchmark::State& state) {
  if (!have_display(state)) return;
  Scratch scratch;
  // The page once, or twice its size.
  const int k = int(state.range(0));
  WindowFrontend fe(WindowOptions{720 * k, 400 * k});
  pc_attach(&fe);
  Clock::time_point pushed;
  bool timing = false, down = true;
  int frames_before = 0;
  int64_t missed = 0;
  fe.set_idle_hook([&] {
    if (timing) {
      state.SetIterationTime(seconds_since(pushed));
      missed += fe.frames() == frames_before;
      timing = false;
    }
    if (!state.KeepRunning()) {
      window_push_key(fe, PcKey::ESCAPE);  // leaves the program
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    frames_before = fe.frames();
    pushed = Clock::now();
    timing = true;
    window_push_key(fe, down ? PcKey::DOWN : PcKey::UP);
    down = !down;
  });
  program_main();
  pc_attach(nullptr);
  state.counters["keys_without_frame"] = double(missed);
}
BENCHMARK(BM_WindowKeyToRepaint)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The sharp scaler alone: the 640 x 480 chart into the 1066 x 800 box of a
// 1440 x 800 window, and the text page into the 1036 x 575 box of a
// 1036 x 691 window (no whole multiple fills either).
void BM_WindowSharpScale(benchmark::State& state) {
  const int sw = state.range(0) ? 640 : 720, sh = state.range(0) ? 480 : 400;
  const int dw = state.range(0) ? 1066 : 1036, dh = state.range(0) ? 800 : 575;
  std::vector<uint32_t> src(size_t(sw) * sh), dst(size_t(dw) * dh);
  for (size_t i = 0; i < src.size(); ++i) src[i] = (i * 2654435761u) & 0xFFFFFF;
  for (auto _ : state) {
    window_sharp_scale(src.data(), sw, sh, dst.data(), dw, dh, dw);
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_WindowSharpScale)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// C on the main menu to the chart shown and waiting for keys, then Escape
// back: the chart computed and drawn with the window's polling in between.
void BM_WindowChartOpens(benchmark::State& state) {
  if (!have_display(state)) return;
  Scratch scratch;
  WindowFrontend fe(WindowOptions{1280, 960});
  pc_attach(&fe);
  Clock::time_point pushed;
  bool in_chart = false, timing = false;
  fe.set_idle_hook([&] {
    if (in_chart) {
      if (timing) state.SetIterationTime(seconds_since(pushed));
      timing = false;
      in_chart = false;
      window_push_key(fe, PcKey::ESCAPE);
      return;
    }
    if (!state.KeepRunning()) {
      window_push_key(fe, PcKey::ESCAPE);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pushed = Clock::now();
    timing = in_chart = true;
    window_push_text(fe, "c");
  });
  program_main();
  pc_attach(nullptr);
}
BENCHMARK(BM_WindowChartOpens)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// From opening the window to the program's first wait on its painted main
// screen; Escape then quits.
void BM_WindowStartToMainScreen(benchmark::State& state) {
  if (!have_display(state)) return;
  Scratch scratch;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    WindowFrontend fe(WindowOptions{720, 400});
    pc_attach(&fe);
    bool first = true;
    fe.set_idle_hook([&] {
      if (first) state.SetIterationTime(seconds_since(start));
      first = false;
      window_push_key(fe, PcKey::ESCAPE);
    });
    program_main();
    pc_attach(nullptr);
  }
}
BENCHMARK(BM_WindowStartToMainScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Resident memory (and its peak) of the process with the chart shown in the
// window, in MB.
long status_kb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return -1;
}

void BM_WindowResidentMemory(benchmark::State& state) {
  if (!have_display(state)) return;
  Scratch scratch;
  long rss = 0, peak = 0;
  for (auto _ : state) {
    WindowFrontend fe(WindowOptions{1280, 960});
    pc_attach(&fe);
    WindowScript script(fe);
    script.text("c").then([&] {
      rss = status_kb("VmRSS:");
      peak = status_kb("VmHWM:");
    });
    script.key(PcKey::ESCAPE).key(PcKey::ESCAPE);
    program_main();
    pc_attach(nullptr);
  }
  state.counters["rss_MB"] = double(rss) / 1024;
  state.counters["peak_MB"] = double(peak) / 1024;
}
BENCHMARK(BM_WindowResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("TZ", "CST6CDT", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
