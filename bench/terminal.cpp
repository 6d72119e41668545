// Terminal front end figures: bytes of a full repaint and of a one-cell change,
// the time and size of the real chart's frame as a picture, and the real
// program's start in a pty to its first painted screen.
#include "frontend/terminal/terminal.h"

#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "chart/chart.h"
#include "frontend/headless/headless.h"
#include "frontend/terminal/term_graphics.h"
#include "frontend/terminal/term_output.h"
#include "little_rock.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "platform/video.h"
#include "state/app_state.h"

namespace {
// The main screen as the program paints it: yellow on blue, a double frame,
// a menu window and a few lines of text.
TextPage main_screen() {
  TextPage p{};
  auto put = [&](int r, int c, uint8_t ch, uint8_t a) {
    p.cells[(r * PC_COLS + c) * 2] = ch;
    p.cells[(r * PC_COLS + c) * 2 + 1] = a;
  };
  for (int r = 0; r < PC_ROWS; ++r)
    for (int c = 0; c < PC_COLS; ++c) put(r, c, ' ', 0x1E);
  for (int c = 1; c < 79; ++c) put(0, c, 0xCD, 0x1E), put(24, c, 0xCD, 0x1E);
  for (int r = 1; r < 24; ++r) put(r, 0, 0xBA, 0x1E), put(r, 79, 0xBA, 0x1E);
  put(0, 0, 0xC9, 0x1E), put(0, 79, 0xBB, 0x1E), put(24, 0, 0xC8, 0x1E), put(24, 79, 0xBC, 0x1E);
  const char* title = "Lunafin Fish and Game Activity Predictions for May 14, 1994";
  for (int i = 0; title[i]; ++i) put(2, 10 + i, uint8_t(title[i]), 0x1F);
  for (int r = 6; r < 18; ++r)
    for (int c = 15; c < 65; ++c) put(r, c, r == 6 || r == 17 ? 0xC4 : ' ', r == 8 ? 0x4E : 0x70);
  const char* items[] = {"A. Graphically display the predictions",
                         "B. Select a place",
                         "C. Select a date",
                         "D. Printer",
                         "E. Information",
                         "F. Quit"};
  for (int k = 0; k < 6; ++k)
    for (int i = 0; items[k][i]; ++i) put(8 + k, 18 + i, uint8_t(items[k][i]), k == 0 ? 0x4E : 0x70);
  p.cursor_start = PC_CURSOR_HIDDEN;
  p.video_mode = 3;
  return p;
}

void full_repaint(benchmark::State& state, ColourMode mode) {
  TextPage page = main_screen();
  size_t bytes = 0;
  for (auto _ : state) {
    TermPainter painter(mode);
    std::string out;
    painter.paint(page, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(bytes);
}

void one_cell(benchmark::State& state, ColourMode mode) {
  TextPage page = main_screen();
  TermPainter painter(mode);
  std::string out;
  painter.paint(page, out);
  size_t bytes = 0;
  int k = 0;
  for (auto _ : state) {
    // The highlight moves one item down: worst case for one cell, a new
    // glyph in a new attribute far from the last write.
    int off = ((8 + k % 6) * PC_COLS + 18) * 2;
    page.cells[off + 1] = page.cells[off + 1] == 0x4E ? 0x70 : 0x4E;
    ++k;
    out.clear();
    painter.paint(page, out);
    bytes = std::max(bytes, out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["max_bytes"] = double(bytes);
}

// The real chart (Little Rock, 3 April, VGA) as the program draws it: the
// body runs at the chart's key loop, with the chart on the screen.
void with_real_chart(const std::function<void()>& body) {
  Program prog;
  set_little_rock_april_3(prog);
  HeadlessFrontend fe(false, 2);
  pc_attach(&fe);
  fe.then(body).key(27);
  run_chart(prog);
  pc_attach(nullptr);
}

// An 800 x 800-pixel terminal (100 x 50 cells of 8 x 16 pixels): the
// 640 x 480 chart fills a 640 x 480 box.
FrameBox window_box(GraphicsProtocol protocol) { return frame_box(50, 100, 8, 16, protocol); }

// A whole frame of the real chart, encoded afresh each time.
void chart_frame(benchmark::State& state, GraphicsProtocol protocol) {
  with_real_chart([&] {
    FrameEncoder enc(protocol, ColourMode::DIRECT);
    const FrameBox box = window_box(protocol);
    size_t bytes = 0;
    for (auto _ : state) {
      enc.reset();  // a whole frame each time
      std::string out;
      enc.encode(pc_framebuffer(), box, out);
      bytes = out.size();
    }
    state.counters["bytes"] = double(bytes);
  });
}

// The real chart's time cursor alone: its one-pixel XOR line moved by a
// column (drawn as the chart draws it), then the frame.
void cursor_move(benchmark::State& state, GraphicsProtocol protocol) {
  with_real_chart([&] {
    FrameEncoder enc(protocol, ColourMode::DIRECT);
    const FrameBox box = window_box(protocol);
    int x = 300;
    setwritemode(XOR_PUT);
    setcolor(WHITE);
    line(x, 446, x, 79);
    std::string out;
    enc.encode(pc_framebuffer(), box, out);
    size_t bytes = 0;
    for (auto _ : state) {
      line(x, 446, x, 79);
      x = x == 300 ? 301 : 300;
      line(x, 446, x, 79);
      out.clear();
      enc.encode(pc_framebuffer(), box, out);
      bytes = out.size();
    }
    state.counters["bytes_per_frame"] = double(bytes);
  });
}

// A whole frame of the real chart: the terminal's size in cells and the
// cell's size in pixels. CPU time of every thread.
void real_chart_frame(benchmark::State& state, GraphicsProtocol protocol, int cols, int rows, int cell_w, int cell_h) {
  with_real_chart([&] {
    FrameEncoder enc(protocol, ColourMode::DIRECT);
    FrameBox box = frame_box(rows, cols, cell_w, cell_h, protocol);
    size_t bytes = 0;
    for (auto _ : state) {
      enc.reset();
      std::string out;
      enc.encode(pc_framebuffer(), box, out);
      bytes = out.size();
    }
    state.counters["bytes"] = double(bytes);
  });
}

// The time cursor of the real chart moved by one column, as the chart does
// it (the line in XOR, the clock box cleared, the new clock), and the frame.
void real_cursor_move(benchmark::State& state, GraphicsProtocol protocol, int cols, int rows, int cell_w, int cell_h) {
  with_real_chart([&] {
    FrameEncoder enc(protocol, ColourMode::DIRECT);
    FrameBox box = frame_box(rows, cols, cell_w, cell_h, protocol);
    int x = 300;
    setwritemode(XOR_PUT);
    setcolor(WHITE);
    setfillstyle(EMPTY_FILL, 0);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    line(x, 446, x, 79);
    std::string out;
    enc.encode(pc_framebuffer(), box, out);
    size_t worst = 0;
    for (auto _ : state) {
      line(x, 446, x, 79);
      x = x == 300 ? 301 : 300;
      line(x, 446, x, 79);
      bar(573, 18, 637, 25);
      outtextxy(605, 18, x == 300 ? "12:30" : "12:36");
      out.clear();
      enc.encode(pc_framebuffer(), box, out);
      worst = std::max(worst, out.size());
    }
    state.counters["max_bytes"] = double(worst);
  });
}

// The real program (lunafin beside this benchmark) started in an 80 x 25
// pty in a scratch directory, with a terminal that answers its device
// attributes query as a plain VT220-like one does.
struct PtyProgram {
  pid_t pid = -1;
  int master = -1;
  std::string seen;  // everything it wrote so far
  bool answered = false;

  static std::filesystem::path binary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lunafin";
  }
  explicit PtyProgram(const std::filesystem::path& dir) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    const std::string bin = binary();
    pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      execl(bin.c_str(), "lunafin", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  // Reads one piece of output (blocking); false at the end of the output.
  bool read_some() {
    char buf[65536];
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, size_t(n));
    if (!answered && seen.find("\x1b[c") != std::string::npos) answered = write(master, "\x1b[?1;2c", 7) == 7;
    return true;
  }
  // Reads until the output holds the text; false if the output ended first.
  bool read_until(const std::string& text) {
    while (seen.find(text) == std::string::npos)
      if (!read_some()) return false;
    return true;
  }
  // Escape leaves the main menu; drains until the program has ended.
  // True if it ended with status 0.
  bool quit() {
    if (write(master, "\x1b", 1) != 1) return false;
    char buf[65536];
    while (read(master, buf, sizeof buf) > 0) {
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

struct ScratchDir {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("lunafin-bench-" + std::to_string(getpid()));
  ScratchDir() { std::filesystem::create_directories(path); }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// The real program's process, from fork to the wanted text of its first
// screen on the terminal; then Escape.
void program_start_to(benchmark::State& state, const std::string& text) {
  if (!std::filesystem::exists(PtyProgram::binary())) {
    state.SkipWithError("lunafin is not built");
    return;
  }
  ScratchDir dir;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    PtyProgram program(dir.path);
    const bool reached = program.read_until(text);
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (!reached || !program.quit()) {
      state.SkipWithError("program failed");
      break;
    }
  }
}

// From fork to the first cell of the first painted frame (the main screen's
// top left corner, which a full repaint writes first).
void start_to_first_paint(benchmark::State& state) { program_start_to(state, "\xe2\x95\x94"); }

// From fork to the main screen's last item on the terminal.
void program_start_to_main_screen(benchmark::State& state) { program_start_to(state, "Quit"); }

// Bytes the real program sends for one Down arrow in its main menu (the
// highlight moves one item), and the time from the key to the last of them:
// the output is read until the terminal has been quiet for 30 ms, a wait
// left out of the time.
void program_menu_keystroke(benchmark::State& state) {
  if (!std::filesystem::exists(PtyProgram::binary())) {
    state.SkipWithError("lunafin is not built");
    return;
  }
  ScratchDir dir;
  PtyProgram program(dir.path);
  const int master = program.master;
  char buf[65536];
  using Clock = std::chrono::steady_clock;
  Clock::time_point last;
  auto drain = [&](int quiet_ms) {
    size_t total = 0;
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, quiet_ms) <= 0) break;
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      last = Clock::now();
      total += size_t(n);
    }
    return total;
  };
  if (!program.read_until("Quit")) state.SkipWithError("program failed");
  drain(50);
  size_t worst = 0, sum = 0, count = 0;
  for (auto _ : state) {
    const Clock::time_point sent = Clock::now();
    if (write(master, "\x1b[B", 3) != 3) state.SkipWithError("write failed");
    last = sent;
    size_t bytes = drain(30);
    state.SetIterationTime(std::chrono::duration<double>(last - sent).count());
    worst = std::max(worst, bytes);
    sum += bytes;
    ++count;
  }
  state.counters["max_bytes"] = double(worst);
  state.counters["mean_bytes"] = count ? double(sum) / double(count) : 0;
  if (!program.quit()) state.SkipWithError("program failed");
}
}  // namespace

BENCHMARK_CAPTURE(full_repaint, ansi16, ColourMode::ANSI16);
BENCHMARK_CAPTURE(full_repaint, indexed256, ColourMode::INDEXED);
BENCHMARK_CAPTURE(full_repaint, direct, ColourMode::DIRECT);
BENCHMARK_CAPTURE(one_cell, indexed256, ColourMode::INDEXED);
BENCHMARK_CAPTURE(one_cell, direct, ColourMode::DIRECT);
BENCHMARK_CAPTURE(chart_frame, sixel, GraphicsProtocol::SIXEL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chart_frame, kitty, GraphicsProtocol::KITTY)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chart_frame, symbols, GraphicsProtocol::SYMBOLS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cursor_move, sixel, GraphicsProtocol::SIXEL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cursor_move, kitty, GraphicsProtocol::KITTY)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(real_chart_frame, sixel_100x50_8x16, GraphicsProtocol::SIXEL, 100, 50, 8, 16)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_chart_frame, sixel_250x80_16x32, GraphicsProtocol::SIXEL, 250, 80, 16, 32)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_chart_frame, sixel_80x25_6x13, GraphicsProtocol::SIXEL, 80, 25, 6, 13)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_chart_frame, kitty_100x50, GraphicsProtocol::KITTY, 100, 50, 8, 16)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_chart_frame, symbols_80x25, GraphicsProtocol::SYMBOLS, 80, 25, 8, 16)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_chart_frame, symbols_250x80, GraphicsProtocol::SYMBOLS, 250, 80, 8, 16)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_cursor_move, sixel_100x50_8x16, GraphicsProtocol::SIXEL, 100, 50, 8, 16)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_cursor_move, sixel_80x25_6x13, GraphicsProtocol::SIXEL, 80, 25, 6, 13)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_cursor_move, symbols_80x25, GraphicsProtocol::SYMBOLS, 80, 25, 8, 16)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(start_to_first_paint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(program_menu_keystroke)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(16);
BENCHMARK(program_start_to_main_screen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK_MAIN();
