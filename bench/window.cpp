// Window front end figures, the whole program running in a window on a
// private X server: a key to the repainted window, the chart opening, the
// program's process from start to its painted main screen, and that
// process's resident memory with the chart shown.
#include "frontend/window/window.h"

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/frontend/xvfb.h"
#include "frontend/window/window_events.h"
#include "frontend/window/window_layout.h"
#include "platform/system.h"
#include "shell/program.h"

// Xlib last: its macros (None, Status, ...) would reach the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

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

// The window front end that keeps count of the time the program sleeps.
class SleepCountingWindow : public WindowFrontend {
 public:
  using WindowFrontend::WindowFrontend;
  void sleep_ms(int ms) override {
    const Clock::time_point t = Clock::now();
    WindowFrontend::sleep_ms(ms);
    slept += seconds_since(t);
  }
  double slept = 0;  // seconds
};

// C on the main menu to the chart shown and waiting for keys, then Escape
// back: the chart computed and drawn with the window's polling in between.
// The chart's pause of 500 ms after it switched to graphics (the program
// sleeps, as its DOS original did while the monitor changed modes) is left
// out of the time and shown as slept_ms.
void BM_WindowChartOpens(benchmark::State& state) {
  if (!have_display(state)) return;
  Scratch scratch;
  SleepCountingWindow fe(WindowOptions{1280, 960});
  pc_attach(&fe);
  Clock::time_point pushed;
  double slept_before = 0, slept = 0;
  bool in_chart = false, timing = false;
  fe.set_idle_hook([&] {
    if (in_chart) {
      if (timing) {
        slept = fe.slept - slept_before;
        state.SetIterationTime(seconds_since(pushed) - slept);
      }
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
    slept_before = fe.slept;
    pushed = Clock::now();
    timing = in_chart = true;
    window_push_text(fe, "c");
  });
  program_main();
  pc_attach(nullptr);
  state.counters["slept_ms"] = slept * 1000;
}
BENCHMARK(BM_WindowChartOpens)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The program itself (lunafin --window beside this benchmark) as its own
// process on the benchmark's X server, in the scratch directory. The
// benchmark watches it from outside: its window's pixels through its own
// X connection, its waits and memory through /proc, and types into its
// window with synthetic key events.
class WindowProgram {
 public:
  static fs::path binary() { return fs::read_symlink("/proc/self/exe").parent_path() / "lunafin"; }

  explicit WindowProgram(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
    const std::string bin = binary();
    pid_ = fork();
    if (pid_ == 0) {
      execl(bin.c_str(), "lunafin", "--window", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~WindowProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (x_) XCloseDisplay(x_);
  }
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;

  pid_t pid() const { return pid_; }

  // Waits (a minute at most) until the program waits for input, with no
  // time limit, on a window whose band from 2/25 to 4/25 of its height is
  // mostly (half its pixels or more) in the colour: on the main screen about
  // 80% of it is blue. A band is read faster than the whole window, which
  // matters while the program starts.
  bool wait_shown(uint32_t colour) {
    return wait(
        [&] { return poll_limit() == UNTIMED && share(colour, 2.0 / 25, 4.0 / 25) >= 0.5 && poll_limit() == UNTIMED; });
  }
  // Waits (a minute at most) until the chart is drawn and waits for keys:
  // the window neither blue nor black all over, and the program polls with
  // the time limit of the chart's clock ticks. (Its pause after switching to
  // graphics, which polls with a limit too, shows a black window.)
  bool wait_chart(uint32_t blue, int tick_ms) {
    return wait([&] {
      const long limit = poll_limit();
      return limit > 0 && limit <= tick_ms && share(blue) == 0 && share(0) < 1 && poll_limit() > 0;
    });
  }
  // One key typed into the window: pressed and released.
  bool type(KeySym sym) {
    if (!x_ || !find_window()) return false;
    XKeyEvent e{};
    e.display = x_;
    e.window = window_;
    e.root = DefaultRootWindow(x_);
    e.same_screen = True;
    e.keycode = XKeysymToKeycode(x_, sym);
    e.type = KeyPress;
    XSendEvent(x_, window_, True, KeyPressMask, reinterpret_cast<XEvent*>(&e));
    e.type = KeyRelease;
    XSendEvent(x_, window_, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
    XSync(x_, False);
    return true;
  }
  // A field of /proc/<pid>/status in kB, -1 if there is none.
  long status_kb(const char* field) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
  }
  // Closes the window as a desktop does; true if the program then ended
  // with status 0.
  bool close() {
    if (!x_ || !find_window()) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window_;
    e.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(x_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_, window_, False, NoEventMask, &e);
    XSync(x_, False);
    int ws = 0;
    const bool ended = waitpid(pid_, &ws, 0) == pid_;
    pid_ = -1;
    return ended && WIFEXITED(ws) && WEXITSTATUS(ws) == 0;
  }

 private:
  template <class Condition>
  bool wait(Condition done) {
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < until) {
      if (find_window() && done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // How the program waits in poll on its X connection alone: the time
  // limit in ms, UNTIMED for none (the window front end waiting for the
  // next event with nothing to do), NOT_POLLING when it does not.
  static constexpr long UNTIMED = -1, NOT_POLLING = -2;
  long poll_limit() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/syscall");
    std::string nr, fds, nfds, timeout;
    if (!(in >> nr >> fds >> nfds >> timeout) || nfds != "0x1") return NOT_POLLING;
    const long call = std::stol(nr);
    const unsigned long long arg = std::stoull(timeout, nullptr, 16);
#ifdef SYS_poll
    if (call == SYS_poll) return int(arg) < 0 ? UNTIMED : long(int(arg));
#endif
    if (call == SYS_ppoll && arg == 0) return UNTIMED;
    return NOT_POLLING;
  }
  bool find_window() {
    if (window_ || !x_) return window_ != 0;
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &n)) return false;
    for (unsigned i = 0; i < n && !window_; ++i) {
      char* name = nullptr;
      if (XFetchName(x_, children[i], &name) && name && std::string(name) == "Lunafin") window_ = children[i];
      if (name) XFree(name);
    }
    if (children) XFree(children);
    return window_ != 0;
  }
  // The share of the pixels in that colour (0xRRGGBB) in the window's
  // band of rows from top to bottom (fractions of its height), 1 if the
  // window cannot be read.
  double share(uint32_t colour, double top = 0, double bottom = 1) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(x_, window_, &a) || a.map_state != IsViewable || a.width <= 0) return 1;
    const int y0 = int(a.height * top), rows = std::max(1, int(a.height * bottom) - y0);
    XImage* img = XGetImage(x_, window_, 0, y0, unsigned(a.width), unsigned(rows), AllPlanes, ZPixmap);
    if (!img) return 1;
    long same = 0;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < a.width; ++x) same += (XGetPixel(img, x, y) & 0xFFFFFF) == colour;
    XDestroyImage(img);
    return double(same) / (double(a.width) * double(rows));
  }

  Display* x_;
  Window window_ = 0;
  pid_t pid_ = -1;
};

constexpr uint32_t CGA_BLUE = 0x0000AA;  // the main screen's background

bool have_program(benchmark::State& state, std::string& display) {
  std::string why;
  Xvfb* x = Xvfb::get(why);
  if (!x) {
    state.SkipWithError(why.c_str());
    return false;
  }
  if (!fs::exists(WindowProgram::binary())) {
    state.SkipWithError("lunafin is not built");
    return false;
  }
  display = x->display();
  return true;
}

// The program's process from fork to its first wait on its painted main
// screen (the window mostly CGA blue); then the window is closed.
void BM_WindowStartToMainScreen(benchmark::State& state) {
  std::string display;
  if (!have_program(state, display)) return;
  Scratch scratch;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    WindowProgram program(display);
    const bool shown = program.wait_shown(CGA_BLUE);
    state.SetIterationTime(seconds_since(start));
    if (!shown || !program.close()) {
      state.SkipWithError("the program showed no main screen or did not end as Quit does");
      break;
    }
  }
}
BENCHMARK(BM_WindowStartToMainScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The program's own resident memory (and its peak), in MB, on its main
// screen and with the chart shown (C typed, the window no longer blue and
// the program waiting for keys).
void BM_WindowResidentMemory(benchmark::State& state) {
  std::string display;
  if (!have_program(state, display)) return;
  Scratch scratch;
  long menu_rss = 0, rss = 0, peak = 0;
  for (auto _ : state) {
    WindowProgram program(display);
    bool ok = program.wait_shown(CGA_BLUE);
    menu_rss = program.status_kb("VmRSS:");
    ok = ok && program.type(XK_c) && program.wait_chart(CGA_BLUE, 100);
    rss = program.status_kb("VmRSS:");
    peak = program.status_kb("VmHWM:");
    ok = ok && program.type(XK_Escape) && program.wait_shown(CGA_BLUE) && program.close();
    if (!ok) {
      state.SkipWithError("the program did not show its chart or did not end as Quit does");
      break;
    }
  }
  state.counters["menu_rss_MB"] = double(menu_rss) / 1024;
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
