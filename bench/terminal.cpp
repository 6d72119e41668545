// Terminal front end figures: bytes of a full repaint and of a one-cell change,
// the time and size of a chart frame as a picture, and the time from taking
// over a terminal to the first painted screen.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "little_rock.h"
#include "chart/chart.h"
#include "frontend/headless/headless.h"
#include "frontend/terminal/term_graphics.h"
#include "frontend/terminal/term_output.h"
#include "frontend/terminal/terminal.h"
#include "platform/framebuffer.h"
#include "platform/system.h"
#include "platform/graphics.h"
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
  const char* items[] = {"A. Graphically display the predictions", "B. Select a place", "C. Select a date",
                         "D. Printer", "E. Information", "F. Quit"};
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

// A chart-like VGA picture: frame, rules, hour ticks, bands and a curve.
void draw_chart(PcFramebuffer& fb) {
  fb.active = true;
  fb.width = 640;
  fb.height = 480;
  fb.colours = 16;
  std::memset(fb.pixels, 0, sizeof fb.pixels);
  auto px = [&](int x, int y, int c) {
    if (x >= 0 && x < 640 && y >= 0 && y < 480) fb.pixels[y * 640 + x] = uint8_t(c);
  };
  for (int x = 0; x < 640; ++x) px(x, 10, 15), px(x, 479, 15), px(x, 79, 14), px(x, 468, 15);
  for (int y = 10; y < 480; ++y) px(0, y, 15), px(639, y, 15);
  for (int x = 1; x < 639; x += 20)
    for (int y = 80; y < (x % 40 ? 84 : 89); ++y) px(x, y, 14);
  for (int x = 100; x < 300; ++x)
    for (int y = 448; y < 457; ++y) px(x, y, 14);
  for (int x = 60; x < 400; ++x)
    for (int y = 458; y < 467; ++y) px(x, y, 12);
  int prev = 446;
  for (int x = 1; x < 639; ++x) {
    int y = 446 - int(180 + 150 * std::sin(x / 40.0));
    for (int yy = std::min(prev, y); yy <= std::max(prev, y); ++yy) px(x, yy, 15);
    prev = y;
  }
  ++fb.generation;
}

void chart_frame(benchmark::State& state, GraphicsProtocol protocol) {
  PcFramebuffer& fb = pc_framebuffer();
  draw_chart(fb);
  FrameEncoder enc(protocol, ColourMode::DIRECT);
  FrameBox box = frame_box(50, 100, 8, 16, protocol);  // an 800 x 800-pixel window: 640 x 480 box
  size_t bytes = 0;
  for (auto _ : state) {
    enc.reset();  // a whole frame each time
    std::string out;
    enc.encode(fb, box, out);
    bytes = out.size();
  }
  state.counters["bytes"] = double(bytes);
}

// The chart's time cursor: a one-pixel XOR line moved by a column, then the frame.
void cursor_move(benchmark::State& state, GraphicsProtocol protocol) {
  PcFramebuffer& fb = pc_framebuffer();
  draw_chart(fb);
  FrameEncoder enc(protocol, ColourMode::DIRECT);
  FrameBox box = frame_box(50, 100, 8, 16, protocol);
  int x = 300;
  size_t bytes = 0;
  auto xor_line = [&](int col) {
    for (int y = 79; y <= 446; ++y) fb.pixels[y * 640 + col] ^= 15;
  };
  xor_line(x);
  for (auto _ : state) {
    xor_line(x);
    x = x == 300 ? 301 : 300;
    xor_line(x);
    std::string out;
    enc.encode(fb, box, out);
    bytes = out.size();
  }
  state.counters["bytes_per_frame"] = double(bytes);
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

// From taking over an 80 x 25 terminal (a pty) to the first painted main screen.
void start_to_first_paint(benchmark::State& state) {
  int master = -1, slave = -1;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
    state.SkipWithError("no pty");
    return;
  }
  TextPage page = main_screen();
  char drain[65536];
  for (auto _ : state) {
    TerminalFrontend* fe = new TerminalFrontend(slave, slave);
    pc_attach(fe);
    std::memcpy(pc_text_page().cells, page.cells, sizeof page.cells);
    pc_video_touch();
    fe->present(true);
    state.PauseTiming();
    // Answer the start-up queries as a plain terminal would, then tear down.
    ssize_t n = write(master, "\x1b[?1;2c", 7);
    (void)n;
    fe->poll_input();
    pc_attach(nullptr);
    delete fe;
    while (read(master, drain, sizeof drain) == ssize_t(sizeof drain)) {
    }
    state.ResumeTiming();
  }
  close(slave);
  close(master);
}
// The real program (lunafin beside this benchmark) in an 80 x 25 pty, from
// fork to the main screen's last item on the terminal; then Escape.
void program_start_to_main_screen(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path bin = fs::read_symlink("/proc/self/exe").parent_path() / "lunafin";
  if (!fs::exists(bin)) {
    state.SkipWithError("lunafin is not built");
    return;
  }
  fs::path dir = fs::temp_directory_path() / ("lunafin-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (auto _ : state) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int master = -1;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      execl(bin.c_str(), "lunafin", nullptr);
      _exit(127);
    }
    std::string seen;
    char buf[65536];
    bool answered = false;
    while (seen.find("Quit") == std::string::npos) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      seen.append(buf, size_t(n));
      if (!answered && seen.find("\x1b[c") != std::string::npos) {
        answered = write(master, "\x1b[?1;2c", 7) == 7;
      }
    }
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (write(master, "\x1b", 1) != 1) state.SkipWithError("write failed");
    // Drain until the program ends.
    for (;;) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("program failed");
  }
  fs::remove_all(dir);
}
// Bytes the real program sends for one Down arrow in its main menu (the
// highlight moves one item): started in a pty as above, then one key per
// iteration, reading until the terminal has been quiet for 30 ms.
void program_menu_keystroke(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path bin = fs::read_symlink("/proc/self/exe").parent_path() / "lunafin";
  if (!fs::exists(bin)) {
    state.SkipWithError("lunafin is not built");
    return;
  }
  fs::path dir = fs::temp_directory_path() / ("lunafin-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    execl(bin.c_str(), "lunafin", nullptr);
    _exit(127);
  }
  char buf[65536];
  auto drain = [&](int quiet_ms) {
    size_t total = 0;
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, quiet_ms) <= 0) break;
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      total += size_t(n);
    }
    return total;
  };
  std::string seen;
  while (seen.find("Quit") == std::string::npos) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, size_t(n));
  }
  if (write(master, "\x1b[?1;2c", 7) != 7) state.SkipWithError("write failed");
  drain(50);
  size_t worst = 0, sum = 0, count = 0;
  for (auto _ : state) {
    if (write(master, "\x1b[B", 3) != 3) state.SkipWithError("write failed");
    size_t bytes = drain(30);
    worst = std::max(worst, bytes);
    sum += bytes;
    ++count;
  }
  state.counters["max_bytes"] = double(worst);
  state.counters["mean_bytes"] = count ? double(sum) / double(count) : 0;
  if (write(master, "\x1b", 1) != 1) state.SkipWithError("write failed");
  drain(200);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  fs::remove_all(dir);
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
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_chart_frame, sixel_250x80_16x32, GraphicsProtocol::SIXEL, 250, 80, 16, 32)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_chart_frame, sixel_80x25_6x13, GraphicsProtocol::SIXEL, 80, 25, 6, 13)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_chart_frame, kitty_100x50, GraphicsProtocol::KITTY, 100, 50, 8, 16)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_chart_frame, symbols_80x25, GraphicsProtocol::SYMBOLS, 80, 25, 8, 16)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_chart_frame, symbols_250x80, GraphicsProtocol::SYMBOLS, 250, 80, 8, 16)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_cursor_move, sixel_100x50_8x16, GraphicsProtocol::SIXEL, 100, 50, 8, 16)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_cursor_move, sixel_80x25_6x13, GraphicsProtocol::SIXEL, 80, 25, 6, 13)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(real_cursor_move, symbols_80x25, GraphicsProtocol::SYMBOLS, 80, 25, 8, 16)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(start_to_first_paint)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(program_menu_keystroke)->Iterations(16);
BENCHMARK(program_start_to_main_screen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK_MAIN();
