#include "frontend/terminal/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <variant>

#include "platform/console.h"
#include "platform/environment.h"
#include "platform/framebuffer.h"
#include "platform/graphics_texts.h"
#include "platform/system.h"
#include "platform/video.h"

namespace {
constexpr int ANSWER_TIMEOUT_MS = 300;  // how long the chart waits for answers to our queries
constexpr int QUERY_WINDOW_MS = 5000;   // answers later than this after start-up count for nothing
constexpr int FRAME_INTERVAL_MS = 50;   // at most one picture per interval while polling
// While the program only polls (drawing, computing), a picture is shown only
// once it has been busy this long since it last waited or slept: a chart
// that draws in a millisecond goes out as one frame, slow work still shows.
constexpr int BUSY_FRAME_MS = 250;
// What a real terminal reports: a character cell of at most 64 x 128 pixels,
// a text area of at most 16384 pixels each way. Anything beyond is ignored.
constexpr int MAX_CELL_W = 64, MAX_CELL_H = 128;
constexpr int MAX_WINDOW_PX = 16384;

bool plausible_cell(int w, int h) { return w >= 1 && h >= 1 && w <= MAX_CELL_W && h <= MAX_CELL_H; }

bool env_is(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, value) == 0;
}

// A terminal multiplexer (tmux, GNU screen) takes an APC string as the
// window's title, so the kitty graphics query would show there; it cannot
// place kitty pictures either.
bool in_multiplexer() {
  const char* term = std::getenv("TERM");
  bool term_says = term && (std::strncmp(term, "tmux", 4) == 0 || std::strncmp(term, "screen", 6) == 0);
  return term_says || pc_env_set("TMUX") || pc_env_set("STY");
}

const char MOUSE_ON[] = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
const char MOUSE_OFF[] = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";
// Kitty graphics query (a 1x1 RGB image, query only), window and cell size in
// pixels, and primary device attributes; every terminal answers the last, so
// its answer ends the wait.
const char KITTY_QUERY[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
const char SIZE_AND_ATTRS_QUERIES[] = "\x1b[14t\x1b[16t\x1b[c";
// Origin mode (DECRQM) and the scroll margins (DECRQSS) as the user's
// terminal has them, asked before they are reset so that they can be given
// back at the end. Many terminals (tmux, GNU screen, most emulators besides
// xterm) answer neither; their modes then end at the defaults.
const char MARGINS_QUERIES[] = "\x1b[?6$p\x1bP$qr\x1b\\";
// Origin mode off and the whole screen as the scroll region: with them left
// on, every cursor move would land inside the user's region.
const char MARGINS_RESET[] = "\x1b[?6l\x1b[r";
// How many colours the terminal itself has, whatever its description says
// (xterm has 256 and direct colour under TERM=xterm): XTGETTCAP for "colors"
// and "RGB", the colour of palette entry 255 (OSC 4), and the SGR in use
// (DECRQSS) after setting a direct colour, which is then reset.
const char COLOURS_QUERY[] = "\x1bP+q636f6c6f7273;524742\x1b\\\x1b]4;255;?\x07\x1b[38;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m";
}  // namespace

// Mouse ----------------------------------------------------------------------

void TermMouse::show_graphics(const FrameBox& box, int fb_width, int fb_height) {
  if (graphics_ && box.row == box_.row && box.col == box_.col && box.rows == box_.rows && box.cols == box_.cols &&
      fb_width == fb_w_ && fb_height == fb_h_)
    return;
  graphics_ = true;
  box_ = box;
  fb_w_ = fb_width;
  fb_h_ = fb_height;
  pointer_.forget();  // other units: the next report only places the pointer
}

void TermMouse::show_text() {
  graphics_ = false;
  pointer_.forget();
}

void TermMouse::apply(const term_event::Mouse& ev) {
  if (graphics_) {
    // A terminal reports cells: the middle of one, in half cells.
    int x = 0, y = 0;
    pc_pointer_to_framebuffer(2 * ev.column + 1, 2 * ev.row + 1, 2 * box_.col, 2 * box_.row, 2 * box_.cols,
                              2 * box_.rows, fb_w_, fb_h_, x, y);
    pointer_.graphics_at(x, y);
  } else {
    pointer_.text_at(ev.column, ev.row);  // a terminal reports cells
  }
  if (ev.action == term_event::MouseAction::PRESS) pressed_ = ev.button;
  if (ev.action == term_event::MouseAction::RELEASE) {
    int button = ev.button != 3 ? ev.button : pressed_;
    pressed_ = -1;
    // Terminal buttons count left, middle, right; the driver left, right, middle.
    static const int DRIVER_BUTTON[3] = {0, 2, 1};
    if (button >= 0 && button < 3) pointer_.release(DRIVER_BUTTON[button]);
  }
}

// Set-up and teardown ---------------------------------------------------------

TerminalFrontend::TerminalFrontend(int in_fd, int out_fd)
    : session_(in_fd, out_fd), painter_(ColourMode::ANSI16), esc_delay_ms_(escape_delay_ms(std::getenv("ESCDELAY"))) {
  caps_ = term_caps_load(out_fd);
  for (const auto& k : caps_.keys) decoder_.add_key(k.first, k.second);
  const char* no_color = std::getenv("NO_COLOR");
  bool mono = (no_color && *no_color) || caps_.colours < 8;
  ColourMode mode = mono                   ? ColourMode::MONO
                    : caps_.direct_colour  ? ColourMode::DIRECT
                    : caps_.colours >= 256 ? ColourMode::INDEXED
                                           : ColourMode::ANSI16;
  painter_ = TermPainter(mode);
  painter_.set_cursor_shapes(caps_.cursor_shapes);
  painter_.set_screen(PC_ROWS, PC_COLS, caps_.bce);
  pc_video_reset(mono);

  // The reset: everything the set-up below turns on, turned off again.
  session_.set_reset(reset_sequence());
  std::string init;
  // The Linux console knows no image protocol and may show a query as text.
  const bool ask = !env_is("TERM", "linux");
  if (ask) init += MARGINS_QUERIES;
  init += caps_.enter_ca + MARGINS_RESET + caps_.hide_cursor + "\x1b[?7l";
  if (caps_.mouse) init += MOUSE_ON;
  if (ask) {
    kitty_asked_ = !in_multiplexer();
    if (kitty_asked_) init += KITTY_QUERY;
    // Asked only where the answer could give more colours than the
    // description; before the device attributes, whose answer ends the wait.
    if (mode == ColourMode::ANSI16 || mode == ColourMode::INDEXED) init += COLOURS_QUERY;
    init += SIZE_AND_ATTRS_QUERIES;
    querying_ = true;
    query_until_ms_ = tty_monotonic_ms() + QUERY_WINDOW_MS;
  }
  write_out(init);
  // A multiplexer passes no inline image on, whatever TERM_PROGRAM it inherited.
  iterm_ = !in_multiplexer() && (env_is("TERM_PROGRAM", "iTerm.app") || env_is("TERM_PROGRAM", "WezTerm"));

  check_resize();
  if (too_small_) {
    write_out("\x1b[8;25;80t");  // ask the window to grow
    int64_t until = tty_monotonic_ms() + 200;
    while (too_small_ && tty_monotonic_ms() < until) {
      pollfd p{session_.wake_fd(), POLLIN, 0};
      poll(&p, 1, int(until - tty_monotonic_ms()));
      session_.drain_wake();
      check_resize();
    }
  }
}

TerminalFrontend::~TerminalFrontend() { restore(); }

void TerminalFrontend::restore() {
  if (session_.restored()) return;
  // Answers still on their way would land in the shell: collect them first.
  if (querying() && !session_.dead()) await_answers(100);
  std::string s;
  if (protocol_ == GraphicsProtocol::KITTY && frame_valid_) s += "\x1b_Ga=d,d=A,q=2\x1b\\";
  session_.restore(s + reset_sequence());
}

std::string TerminalFrontend::reset_sequence() const {
  std::string s(MOUSE_OFF);
  s += "\x1b[0m\x1b[?7h";
  // The user's margins and origin mode as the terminal reported them, still
  // on the alternate screen: setting them homes the cursor, and leaving the
  // alternate screen puts the cursor back where the user had it.
  if (user_margins_.first > 0)
    s += "\x1b[" + std::to_string(user_margins_.first) + ';' + std::to_string(user_margins_.second) + 'r';
  if (user_origin_mode_) s += "\x1b[?6h";
  s += caps_.reset_cursor_shape;
  s += caps_.show_cursor;
  s += caps_.exit_ca;
  return s;
}

bool TerminalFrontend::querying() const { return querying_ && tty_monotonic_ms() < query_until_ms_; }

void TerminalFrontend::take_window_pixels(int w, int h) {
  if (w < 1 || h < 1 || w > MAX_WINDOW_PX || h > MAX_WINDOW_PX || cols_ <= 0 || rows_ <= 0) return;
  if (!plausible_cell(w / cols_, h / rows_)) return;
  px_w_ = w;
  px_h_ = h;
  if (cell_w_ == 0) cell_w_ = px_w_ / cols_, cell_h_ = px_h_ / rows_;
}

// Output ----------------------------------------------------------------------

void TerminalFrontend::take_colours(int colours, bool rgb) {
  // Only ever more colours than the description gave, never fewer.
  const ColourMode now = painter_.mode();
  ColourMode want = rgb || colours >= (1 << 24) ? ColourMode::DIRECT : colours >= 256 ? ColourMode::INDEXED : now;
  if (now == ColourMode::MONO || now == ColourMode::DIRECT || want == now ||
      (now == ColourMode::INDEXED && want != ColourMode::DIRECT))
    return;
  painter_ = TermPainter(want);
  painter_.set_cursor_shapes(caps_.cursor_shapes);
  painter_.set_screen(rows_, cols_, caps_.bce);
  // Everything again in the new colours, at once: the program may be waiting
  // for a key meanwhile. An answer that comes while the chart opens waits
  // for it: its picture is made in the new colours, the text page after it.
  repaint_ = true;
  if (!graphics_) present(true);
}

void TerminalFrontend::check_resize() {
  session_.take_resized();
  winsize ws{};
  if (ioctl(session_.out_fd(), TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
    ws.ws_row = PC_ROWS;  // unknown: assume the PC's size
    ws.ws_col = PC_COLS;
  }
  if (ws.ws_row != rows_ || ws.ws_col != cols_) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
    painter_.set_screen(rows_, cols_, caps_.bce);
    repaint_ = true;
    frame_valid_ = false;
    notice_shown_ = false;
  }
  if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0 && ws.ws_xpixel <= MAX_WINDOW_PX && ws.ws_ypixel <= MAX_WINDOW_PX &&
      plausible_cell(ws.ws_xpixel / cols_, ws.ws_ypixel / rows_)) {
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
  if (session_.resize_pending()) check_resize();
  if (session_.dead()) return;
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
  // Thrown once: the program then shuts down in order, through these calls.
  if (pc_shutdown_requested() && !shutdown_delivered_) {
    shutdown_delivered_ = true;
    throw PcShutdownRequest{};
  }
}

bool TerminalFrontend::deliver(const std::vector<TermEvent>& events) {
  bool reached = false;
  // Answers nobody waits for (sent by another program, or typed) are ignored.
  struct Delivery {
    TerminalFrontend& fe;
    bool& reached;
    void operator()(const term_event::Key& k) const { pc_console_push_key(k.code), reached = true; }
    void operator()(const term_event::Ext& k) const { pc_console_push_extended(k.scan), reached = true; }
    void operator()(const term_event::Break&) const { pc_break_raise(), reached = true; }
    void operator()(const term_event::Mouse& m) const {
      if (fe.caps_.mouse) fe.mouse_.apply(m);
      reached = true;
    }
    void operator()(const term_event::DeviceAttrs& a) const {
      if (!fe.querying()) return;
      fe.sixel_ = a.sixel;
      fe.querying_ = false;
    }
    void operator()(const term_event::KittyGraphics& g) const {
      if (fe.querying() && fe.kitty_asked_) fe.kitty_ = g.ok;
    }
    void operator()(const term_event::WindowPixels& w) const {
      if (fe.querying()) fe.take_window_pixels(w.width, w.height);
    }
    void operator()(const term_event::CellPixels& c) const {
      if (fe.querying() && plausible_cell(c.width, c.height)) fe.cell_w_ = c.width, fe.cell_h_ = c.height;
    }
    void operator()(const term_event::Colours& c) const {
      if (fe.querying()) fe.take_colours(c.count, c.direct);
    }
    void operator()(const term_event::OriginMode& o) const {
      if (fe.querying() && (o.state == 1 || o.state == 2)) {
        fe.user_origin_mode_ = o.state == 1;
        fe.session_.set_reset(fe.reset_sequence());
      }
    }
    void operator()(const term_event::ScrollRegion& r) const {
      // The whole screen is the default the reset leaves anyway; a fixed one
      // would be wrong after a resize.
      if (fe.querying() && !(r.top == 1 && r.bottom >= fe.rows_)) {
        fe.user_margins_ = {r.top, r.bottom};
        fe.session_.set_reset(fe.reset_sequence());
      }
    }
  };
  for (const TermEvent& e : events) std::visit(Delivery{*this, reached}, e);
  return reached;
}

bool TerminalFrontend::read_input(int timeout_ms) {
  if (session_.dead()) {
    pc_shutdown_request();
    return false;
  }
  pollfd p[2] = {{session_.in_fd(), POLLIN, 0}, {session_.wake_fd(), POLLIN, 0}};
  int r = poll(p, 2, timeout_ms);
  if (r < 0 && errno != EINTR) {
    session_.mark_dead();
    pc_shutdown_request();
    return false;
  }
  if (p[1].revents & POLLIN) session_.drain_wake();
  std::vector<TermEvent> events;
  if (r > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buf[4096];
    ssize_t n = read(session_.in_fd(), buf, sizeof buf);
    if (n > 0) {
      decoder_.feed(buf, size_t(n), events);
      esc_since_ms_ = decoder_.pending() ? tty_monotonic_ms() : -1;  // the timeout runs from the last byte
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      session_.mark_dead();  // hung up: end as Quit does
      pc_shutdown_request();
    }
  }
  if (decoder_.pending() && esc_since_ms_ >= 0 && tty_monotonic_ms() - esc_since_ms_ >= esc_delay_ms_) {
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
  int64_t deadline = timeout_ms < 0 ? -1 : tty_monotonic_ms() + timeout_ms;
  for (;;) {
    check_shutdown();
    if (session_.resize_pending()) present(true);
    int wait = -1;
    int64_t now = tty_monotonic_ms();
    if (deadline >= 0) wait = int(std::max<int64_t>(0, deadline - now));
    if (decoder_.pending() && esc_since_ms_ >= 0) {
      int esc_left = int(std::max<int64_t>(0, esc_since_ms_ + esc_delay_ms_ - now));
      wait = wait < 0 ? esc_left : std::min(wait, esc_left);
    }
    if (read_input(wait)) break;
    if (deadline >= 0 && tty_monotonic_ms() >= deadline && !decoder_.pending()) break;
  }
  idle_ms_ = tty_monotonic_ms();
  check_shutdown();
}

void TerminalFrontend::await_answers(int timeout_ms) {
  int64_t until = tty_monotonic_ms() + timeout_ms;
  while (querying() && !session_.dead()) {
    int64_t left = until - tty_monotonic_ms();
    if (left <= 0) break;
    read_input(int(left));
  }
}

void TerminalFrontend::sleep_ms(int ms) {
  present(true);  // a sleep shows what was drawn, as a wait does
  int64_t until = tty_monotonic_ms() + ms;
  for (;;) {
    int64_t left = until - tty_monotonic_ms();
    if (left <= 0 || pc_shutdown_requested()) break;
    pollfd p{session_.wake_fd(), POLLIN, 0};
    if (poll(&p, 1, int(left)) > 0) session_.drain_wake();
    if (session_.resize_pending()) present(false);
  }
  idle_ms_ = tty_monotonic_ms();
}

void TerminalFrontend::wait_output(int fd, int timeout_ms) {
  if (pc_shutdown_requested()) return;
  pollfd p[3] = {{fd, POLLOUT, 0}, {session_.in_fd(), POLLIN, 0}, {session_.wake_fd(), POLLIN, 0}};
  poll(p, 3, timeout_ms);
}

int64_t TerminalFrontend::now() { return int64_t(::time(nullptr)); }

// Graphics --------------------------------------------------------------------

int TerminalFrontend::best_graphics_mode() {
  // VGA, scaled to whatever box the window has: its colours and 480 lines
  // read better scaled down than the 200- or 350-line modes at their size.
  // Those only when the user asks for them.
  return display_mode_ >= 0 ? display_mode_ : 2;
}

void TerminalFrontend::graphics_changed(bool active) {
  if (active == graphics_) return;
  graphics_ = active;
  frame_valid_ = false;
  if (active) {
    if (querying()) await_answers(ANSWER_TIMEOUT_MS);
    querying_ = false;  // what did not come by now counts for nothing
    protocol_ = kitty_   ? GraphicsProtocol::KITTY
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
    const FrameBox box = frame_box(rows_, cols_, cell_w_, cell_h_, protocol_);
    encoder_->cleared(box);
    frame_valid_ = true;  // the cleared screen shows the black framebuffer initgraph starts with
    frame_generation_ = 0;
    mouse_.show_graphics(box, pc_framebuffer().width, pc_framebuffer().height);
  } else {
    std::string s;
    if (protocol_ == GraphicsProtocol::KITTY) s += "\x1b_Ga=d,d=A,q=2\x1b\\";
    s += "\x1b[0m\x1b[H\x1b[2J";
    write_out(s);
    painter_.forget_state();
    repaint_ = true;  // the text page is shown again in full
    mouse_.show_text();
  }
}

void TerminalFrontend::present_graphics(bool waiting) {
  const PcFramebuffer& fb = pc_framebuffer();
  if (!fb.active || fb.width <= 0 || fb.height <= 0) return;
  if (frame_valid_ && fb.generation == frame_generation_ && graph_texts_generation() == texts_generation_) return;
  int64_t now = tty_monotonic_ms();
  if (!waiting) {
    // Only polling: skip frames that keys already queued will replace,
    // frames closer together than the interval, and all frames of work
    // that has not yet taken long.
    if (pc_console_queued() > 0 || now - last_frame_ms_ < FRAME_INTERVAL_MS || now - idle_ms_ < BUSY_FRAME_MS) return;
  }
  FrameBox box = frame_box(rows_, cols_, cell_w_, cell_h_, protocol_);
  if (!frame_valid_) {
    write_out(painter_.mode() == ColourMode::MONO ? "\x1b[0m\x1b[H\x1b[2J" : "\x1b[0;40m\x1b[H\x1b[2J");
    encoder_->cleared(box);  // the screen was cleared: send all that is not black
  }
  mouse_.show_graphics(box, fb.width, fb.height);  // the window may have been resized
  std::string out;
  encoder_->encode(fb, box, out);
  write_out(out);
  frame_valid_ = true;
  frame_generation_ = fb.generation;
  texts_generation_ = graph_texts_generation();
  if (!out.empty()) last_frame_ms_ = now;
}
