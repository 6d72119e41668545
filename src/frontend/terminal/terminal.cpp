#include "frontend/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/system.h"
#include "platform/video.h"

namespace {
constexpr int ESC_TIMEOUT_MS = 40;      // a lone Escape is one not followed within this
constexpr int ANSWER_TIMEOUT_MS = 300;  // how long to wait for answers to our queries
constexpr int FRAME_INTERVAL_MS = 50;   // at most one picture per interval while polling

// State the signal handlers reach: only flags, a wake-up pipe and a reset
// sequence prepared in advance for a crash.
volatile sig_atomic_t g_shutdown = 0;
volatile sig_atomic_t g_resized = 0;
int g_wake[2] = {-1, -1};
int g_out_fd = -1;
int g_in_fd = -1;
char g_reset[512];
size_t g_reset_len = 0;
termios g_saved;
volatile sig_atomic_t g_active = 0;
TerminalFrontend* g_instance = nullptr;

const int CRASH_SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
const int QUIT_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};

void wake() {
  if (g_wake[1] >= 0) {
    char b = 1;
    ssize_t r = write(g_wake[1], &b, 1);
    (void)r;
  }
}

void on_quit(int) {
  int e = errno;
  g_shutdown = 1;
  wake();
  errno = e;
}

void on_resize(int) {
  int e = errno;
  g_resized = 1;
  wake();
  errno = e;
}

void on_crash(int sig) {
  if (g_active) {
    g_active = 0;
    ssize_t r = write(g_out_fd, g_reset, g_reset_len);
    (void)r;
    tcsetattr(g_in_fd, TCSANOW, &g_saved);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void restore_at_exit() {
  if (g_instance) g_instance->restore();
}

int64_t monotonic_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

const char MOUSE_ON[] = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
const char MOUSE_OFF[] = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";
// Kitty graphics query (a 1x1 RGB image, query only) and primary device
// attributes; every terminal answers the latter, so its answer ends the wait.
const char QUERIES[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[14t\x1b[16t\x1b[c";
}  // namespace

// Mouse ----------------------------------------------------------------------

void TermMouse::apply(const TermEvent& ev) {
  if (ev.kind != TermEvent::MOUSE) return;
  pointer_.text_at(ev.b, ev.c);  // a terminal reports cells
  if (ev.d == MOUSE_PRESS) pressed_ = ev.a;
  if (ev.d == MOUSE_RELEASE) {
    int button = ev.a != 3 ? ev.a : pressed_;
    pressed_ = -1;
    // Terminal buttons count left, middle, right; the driver left, right, middle.
    static const int DRIVER_BUTTON[3] = {0, 2, 1};
    if (button >= 0 && button < 3) pointer_.release(DRIVER_BUTTON[button]);
  }
}

// Set-up and teardown ---------------------------------------------------------

TerminalFrontend::TerminalFrontend(int in_fd, int out_fd)
    : in_fd_(in_fd), out_fd_(out_fd), painter_(ColourMode::ANSI16) {
  if (g_instance) throw std::runtime_error("the terminal is already in use");
  if (!isatty(in_fd) || !isatty(out_fd)) throw std::runtime_error("not a terminal");
  if (tcgetattr(in_fd, &saved_) != 0) throw std::runtime_error(std::strerror(errno));

  caps_ = term_caps_load(out_fd);
  for (const auto& k : caps_.keys) decoder_.add_key(k.first, k.second);
  const char* no_color = std::getenv("NO_COLOR");
  bool mono = (no_color && *no_color) || caps_.colours < 8;
  ColourMode mode = mono                       ? ColourMode::MONO
                    : caps_.direct_colour      ? ColourMode::DIRECT
                    : caps_.colours >= 256     ? ColourMode::INDEXED
                                               : ColourMode::ANSI16;
  painter_ = TermPainter(mode);
  painter_.set_cursor_shapes(caps_.cursor_shapes);
  pc_video_reset(mono);

  if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error(std::strerror(errno));

  // The crash reset: everything the set-up below turns on, turned off again.
  std::string reset = std::string(MOUSE_OFF) + "\x1b[0m" + "\x1b[?7h" + caps_.reset_cursor_shape +
                      caps_.show_cursor + caps_.exit_ca;
  if (reset.size() > sizeof g_reset) reset.resize(sizeof g_reset);
  std::memcpy(g_reset, reset.data(), reset.size());
  g_reset_len = reset.size();
  g_saved = saved_;
  g_in_fd = in_fd;
  g_out_fd = out_fd;
  g_shutdown = 0;
  g_resized = 0;
  g_instance = this;

  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_quit;
  for (int s : QUIT_SIGNALS) sigaction(s, &sa, nullptr);
  sa.sa_handler = on_resize;
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = on_crash;
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int s : CRASH_SIGNALS) sigaction(s, &sa, nullptr);
  sa.sa_handler = SIG_IGN;
  sa.sa_flags = 0;
  sigaction(SIGPIPE, &sa, nullptr);
  static bool at_exit_registered = false;
  if (!at_exit_registered) std::atexit(restore_at_exit);
  at_exit_registered = true;

  // Raw input: every byte as typed, Ctrl+C included (no ISIG), no flow control.
  termios raw = saved_;
  raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~tcflag_t(OPOST);
  raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag = (raw.c_cflag & ~tcflag_t(CSIZE | PARENB)) | CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(in_fd, TCSANOW, &raw);
  g_active = 1;

  std::string init = caps_.enter_ca + caps_.hide_cursor + "\x1b[?7l";
  if (caps_.mouse) init += MOUSE_ON;
  // The Linux console knows no image protocol and may show a query as text.
  const char* term = std::getenv("TERM");
  if (term && std::strcmp(term, "linux") == 0)
    answers_done_ = true;
  else
    init += QUERIES;
  write_out(init);
  const char* tp = std::getenv("TERM_PROGRAM");
  iterm_ = tp && (std::strcmp(tp, "iTerm.app") == 0 || std::strcmp(tp, "WezTerm") == 0);

  check_resize();
  if (too_small_) {
    write_out("\x1b[8;25;80t");  // ask the window to grow
    int64_t until = monotonic_ms() + 200;
    while (too_small_ && monotonic_ms() < until) {
      pollfd p{g_wake[0], POLLIN, 0};
      poll(&p, 1, int(until - monotonic_ms()));
      char buf[64];
      while (read(g_wake[0], buf, sizeof buf) > 0) {
      }
      check_resize();
    }
  }
}

TerminalFrontend::~TerminalFrontend() {
  restore();
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = SIG_DFL;
  for (int s : QUIT_SIGNALS) sigaction(s, &sa, nullptr);
  for (int s : CRASH_SIGNALS) sigaction(s, &sa, nullptr);
  sigaction(SIGWINCH, &sa, nullptr);
  for (int& fd : g_wake) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  g_instance = nullptr;
}

void TerminalFrontend::restore() {
  if (restored_) return;
  restored_ = true;
  // Answers still on their way would land in the shell: collect them first.
  if (!answers_done_ && !tty_dead_) await_answers(100);
  std::string s(MOUSE_OFF);
  if (protocol_ == GraphicsProtocol::KITTY && frame_valid_) s += "\x1b_Ga=d,d=A,q=2\x1b\\";
  s += "\x1b[0m\x1b[?7h";
  s += caps_.reset_cursor_shape;
  s += caps_.show_cursor;
  s += caps_.exit_ca;
  write_out(s);
  g_active = 0;
  tcsetattr(in_fd_, TCSADRAIN, &saved_);
  tcflush(in_fd_, TCIFLUSH);
}

// Output ----------------------------------------------------------------------

void TerminalFrontend::write_out(const std::string& s) {
  size_t done = 0;
  while (!tty_dead_ && done < s.size()) {
    ssize_t n = write(out_fd_, s.data() + done, s.size() - done);
    if (n > 0) {
      done += size_t(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{out_fd_, POLLOUT, 0};
      poll(&p, 1, 100);
    } else {
      tty_dead_ = true;  // the terminal went away
    }
  }
}

void TerminalFrontend::check_resize() {
  g_resized = 0;
  winsize ws{};
  if (ioctl(out_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
    ws.ws_row = PC_ROWS;  // unknown: assume the PC's size
    ws.ws_col = PC_COLS;
  }
  if (ws.ws_row != rows_ || ws.ws_col != cols_) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
    repaint_ = true;
    frame_valid_ = false;
    notice_shown_ = false;
  }
  if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
    px_w_ = ws.ws_xpixel;
    px_h_ = ws.ws_ypixel;
    cell_w_ = px_w_ / cols_;
    cell_h_ = px_h_ / rows_;
  }
  too_small_ = rows_ < PC_ROWS || cols_ < PC_COLS;
}

void TerminalFrontend::show_notice() {
  std::string s = "\x1b[0m\x1b[H\x1b[2J";
  const char* lines[] = {"Lunafin needs a terminal", "of 80 x 25 characters.", "Please make it larger."};
  int row = 0;
  for (const char* l : lines) {
    if (row >= rows_) break;
    std::string t(l);
    if (int(t.size()) > cols_) t.resize(size_t(cols_));
    s += "\x1b[" + std::to_string(row + 1) + "H" + t;
    ++row;
  }
  write_out(s);
  painter_.invalidate();
  painter_.forget_state();
  notice_shown_ = true;
}

void TerminalFrontend::present(bool waiting) {
  if (g_resized) check_resize();
  if (tty_dead_) return;
  if (too_small_) {
    if (!notice_shown_) show_notice();
    return;
  }
  if (graphics_) {
    present_graphics(waiting);
    return;
  }
  const TextPage& page = pc_text_page();
  if (page.display_off > 0) return;
  if (!repaint_ && page.generation == shown_generation_) return;
  if (repaint_) painter_.invalidate();
  std::string out;
  out.reserve(4096);
  painter_.paint(page, out);
  write_out(out);
  shown_generation_ = page.generation;
  repaint_ = false;
}

void TerminalFrontend::bell() { write_out(caps_.bell_seq); }

// Input -----------------------------------------------------------------------

void TerminalFrontend::check_shutdown() {
  if (g_shutdown) {
    g_shutdown = 0;
    throw PcShutdownRequest{};
  }
}

bool TerminalFrontend::deliver(const std::vector<TermEvent>& events) {
  bool reached = false;
  for (const TermEvent& e : events) {
    switch (e.kind) {
      case TermEvent::KEY: pc_console_push_key(e.a); reached = true; break;
      case TermEvent::EXT: pc_console_push_extended(e.a); reached = true; break;
      case TermEvent::BREAK: pc_break_raise(); reached = true; break;
      case TermEvent::MOUSE:
        if (caps_.mouse) mouse_.apply(e);
        reached = true;
        break;
      case TermEvent::DEVICE_ATTRS:
        sixel_ = e.a != 0;
        answers_done_ = true;
        break;
      case TermEvent::KITTY_GRAPHICS: kitty_ = e.a != 0; break;
      case TermEvent::WINDOW_PIXELS:
        if (e.a > 0 && e.b > 0 && cols_ > 0 && rows_ > 0) {
          px_w_ = e.a;
          px_h_ = e.b;
          if (cell_w_ == 0) cell_w_ = px_w_ / cols_, cell_h_ = px_h_ / rows_;
        }
        break;
      case TermEvent::CELL_PIXELS:
        if (e.a > 0 && e.b > 0) cell_w_ = e.a, cell_h_ = e.b;
        break;
    }
  }
  return reached;
}

bool TerminalFrontend::read_input(int timeout_ms) {
  if (tty_dead_) {
    g_shutdown = 1;
    return false;
  }
  pollfd p[2] = {{in_fd_, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
  int r = poll(p, 2, timeout_ms);
  if (r < 0 && errno != EINTR) {
    tty_dead_ = true;
    g_shutdown = 1;
    return false;
  }
  if (p[1].revents & POLLIN) {
    char buf[64];
    while (read(g_wake[0], buf, sizeof buf) > 0) {
    }
  }
  std::vector<TermEvent> events;
  if (r > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buf[4096];
    ssize_t n = read(in_fd_, buf, sizeof buf);
    if (n > 0) {
      decoder_.feed(buf, size_t(n), events);
      esc_since_ms_ = decoder_.pending() ? monotonic_ms() : -1;  // the timeout runs from the last byte
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      tty_dead_ = true;  // hung up: end as Quit does
      g_shutdown = 1;
    }
  }
  if (decoder_.pending() && esc_since_ms_ >= 0 && monotonic_ms() - esc_since_ms_ >= ESC_TIMEOUT_MS) {
    decoder_.flush(events);
    esc_since_ms_ = -1;
  }
  return deliver(events);
}

void TerminalFrontend::poll_input() {
  check_shutdown();
  for (int i = 0; i < 64 && read_input(0); ++i) {
  }
  if (decoder_.pending()) read_input(0);
  check_shutdown();
}

void TerminalFrontend::wait_input(int timeout_ms) {
  int64_t deadline = timeout_ms < 0 ? -1 : monotonic_ms() + timeout_ms;
  for (;;) {
    check_shutdown();
    if (g_resized) present(true);
    int wait = -1;
    int64_t now = monotonic_ms();
    if (deadline >= 0) wait = int(std::max<int64_t>(0, deadline - now));
    if (decoder_.pending() && esc_since_ms_ >= 0) {
      int esc_left = int(std::max<int64_t>(0, esc_since_ms_ + ESC_TIMEOUT_MS - now));
      wait = wait < 0 ? esc_left : std::min(wait, esc_left);
    }
    if (read_input(wait)) break;
    if (deadline >= 0 && monotonic_ms() >= deadline && !decoder_.pending()) break;
  }
  check_shutdown();
}

void TerminalFrontend::await_answers(int timeout_ms) {
  int64_t until = monotonic_ms() + timeout_ms;
  while (!answers_done_ && !tty_dead_) {
    int64_t left = until - monotonic_ms();
    if (left <= 0) break;
    read_input(int(left));
  }
}

void TerminalFrontend::sleep_ms(int ms) {
  int64_t until = monotonic_ms() + ms;
  for (;;) {
    int64_t left = until - monotonic_ms();
    if (left <= 0 || g_shutdown) return;
    pollfd p{g_wake[0], POLLIN, 0};
    poll(&p, 1, int(left));
    if (g_resized) present(false);
  }
}

int64_t TerminalFrontend::now() { return int64_t(::time(nullptr)); }

// Graphics --------------------------------------------------------------------

int TerminalFrontend::best_graphics_mode() {
  // Every mode is shown at 4:3 in the largest box the window holds; VGA
  // unless that box is known to have fewer pixel rows than VGA's 480.
  if (px_w_ <= 0 || px_h_ <= 0) return 2;
  int box_h = std::min(px_h_, px_w_ * 3 / 4);
  return box_h >= 480 ? 2 : box_h >= 350 ? 1 : 0;
}

void TerminalFrontend::graphics_changed(bool active) {
  if (active == graphics_) return;
  graphics_ = active;
  frame_valid_ = false;
  if (active) {
    if (!answers_done_) await_answers(ANSWER_TIMEOUT_MS);
    protocol_ = kitty_  ? GraphicsProtocol::KITTY
                : sixel_ ? GraphicsProtocol::SIXEL
                : iterm_ ? GraphicsProtocol::ITERM2
                         : GraphicsProtocol::SYMBOLS;
    if (!encoder_ || encoder_->protocol() != protocol_)
      encoder_ = std::make_unique<FrameEncoder>(protocol_, painter_.mode());
    // The screen around the picture is black, as the monitor's would be.
    std::string s = painter_.mode() == ColourMode::MONO ? "\x1b[0m\x1b[H\x1b[2J" : "\x1b[0;40m\x1b[H\x1b[2J";
    s += caps_.hide_cursor;
    write_out(s);
    painter_.forget_state();
  } else {
    std::string s;
    if (protocol_ == GraphicsProtocol::KITTY) s += "\x1b_Ga=d,d=A,q=2\x1b\\";
    s += "\x1b[0m\x1b[H\x1b[2J";
    write_out(s);
    painter_.forget_state();
    repaint_ = true;  // the text page is shown again in full
  }
}

void TerminalFrontend::present_graphics(bool waiting) {
  const PcFramebuffer& fb = pc_framebuffer();
  if (!fb.active || fb.width <= 0 || fb.height <= 0) return;
  if (frame_valid_ && fb.generation == frame_generation_) return;
  int64_t now = monotonic_ms();
  if (!waiting) {
    // Only polling: skip frames that keys already queued will replace, and
    // frames closer together than the interval.
    if (pc_console_queued() > 0 || now - last_frame_ms_ < FRAME_INTERVAL_MS) return;
  }
  if (!frame_valid_) {
    write_out(painter_.mode() == ColourMode::MONO ? "\x1b[0m\x1b[H\x1b[2J" : "\x1b[0;40m\x1b[H\x1b[2J");
    encoder_->reset();  // the screen was cleared: send the whole picture
  }
  std::string out;
  FrameBox box = frame_box(rows_, cols_, cell_w_, cell_h_, protocol_);
  encoder_->encode(fb, box, out);
  write_out(out);
  frame_valid_ = true;
  frame_generation_ = fb.generation;
  last_frame_ms_ = now;
}
