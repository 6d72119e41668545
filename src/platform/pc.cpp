// The PC we play: text page and video BIOS, DOS console queue, mouse driver,
// speaker, sleeps, clock and break key, all handed to one front end.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <utility>

#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/frontend.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"
#include "platform/video.h"

// The emulated PC: its text page, video memory, keyboard buffer, mouse
// driver and break key are one machine, and there is one of it, so its state
// lives here as the hardware's would. What the program keeps is its own
// (state/program.h).
namespace {
TextPage page;
PcFramebuffer framebuffer;
std::deque<uint8_t> key_queue;
PcMouseState mouse;
PcFrontend* frontend = nullptr;
PcBreakHandler break_handler = nullptr;
bool break_pending = false;

void touch() { ++page.generation; }
}  // namespace

TextPage& pc_text_page() { return page; }
PcFramebuffer& pc_framebuffer() { return framebuffer; }

uint32_t pc_palette_rgb(int index) {
  static const uint32_t rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return rgb[index & 15];
}

void pc_video_reset(bool monochrome) {
  for (int i = 0; i < PC_PAGE_BYTES; i += 2) {
    page.cells[i] = ' ';
    page.cells[i + 1] = 0x07;
  }
  page.cursor_row = page.cursor_col = 0;
  page.video_mode = monochrome ? 7 : 3;
  page.cursor_start = monochrome ? 12 : 6;
  page.cursor_end = monochrome ? 13 : 7;
  page.display_off = 0;
  touch();
}

void pc_video_set_cursor_shape(int start, int end) {
  page.cursor_start = start;
  page.cursor_end = end;
  touch();
}

void pc_video_set_cursor(int row, int col) {
  page.cursor_row = row;
  page.cursor_col = col;
  touch();
}

void pc_video_get_cursor(int& row, int& col) {
  row = page.cursor_row;
  col = page.cursor_col;
}

void pc_video_scroll(int top, int left, int bottom, int right, int lines, int attr, bool down) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, PC_ROWS - 1);
  right = std::min(right, PC_COLS - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  if (lines <= 0 || lines > height) lines = height;  // 0 clears the whole rectangle
  int width = (right - left + 1) * 2;
  auto row_ptr = [](int r, int c) { return page.cells + r * PC_COLS * 2 + c * 2; };
  if (!down) {
    for (int r = top; r + lines <= bottom; ++r) std::memmove(row_ptr(r, left), row_ptr(r + lines, left), width);
    for (int r = bottom - lines + 1; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) row_ptr(r, c)[0] = ' ', row_ptr(r, c)[1] = uint8_t(attr);
  } else {
    for (int r = bottom; r - lines >= top; --r) std::memmove(row_ptr(r, left), row_ptr(r - lines, left), width);
    for (int r = top; r < top + lines; ++r)
      for (int c = left; c <= right; ++c) row_ptr(r, c)[0] = ' ', row_ptr(r, c)[1] = uint8_t(attr);
  }
  touch();
}

void pc_video_write_char_attr(uint8_t ch, uint8_t attr, int count) {
  if (page.cursor_row < 0 || page.cursor_col < 0 || page.cursor_row >= PC_ROWS || page.cursor_col >= PC_COLS) return;
  int cell = page.cursor_row * PC_COLS + page.cursor_col;
  for (int i = 0; i < count && cell < PC_ROWS * PC_COLS; ++i, ++cell) {
    page.cells[cell * 2] = ch;
    page.cells[cell * 2 + 1] = attr;
  }
  touch();
}

// While graphics are on, service 0Fh answers the graphics mode the adapter
// runs: 6 (640 x 200), 10h (640 x 350) or 12h (640 x 480).
int pc_video_mode() {
  if (framebuffer.active) return framebuffer.height <= 200 ? 6 : framebuffer.height <= 350 ? 16 : 18;
  return page.video_mode;
}
uint8_t* pc_video_memory() { return page.cells; }
void pc_video_touch() { touch(); }
void pc_video_display_off() { ++page.display_off; }
void pc_video_display_on() {
  if (page.display_off > 0) --page.display_off;
  touch();
}

// Console -----------------------------------------------------------------

void pc_console_present_and_poll() {
  if (frontend) {
    frontend->present(false);
    frontend->poll_input();
  }
}

bool pc_console_key_waiting() {
  pc_console_present_and_poll();
  pc_break_check();
  return !key_queue.empty();
}

int pc_console_read_key() {
  while (key_queue.empty()) {
    pc_break_check();
    if (!frontend) return 0;
    frontend->present(true);
    frontend->wait_input(-1);
  }
  int code = key_queue.front();
  key_queue.pop_front();
  return code;
}

void pc_console_wait(int timeout_ms) {
  pc_break_check();
  if (!key_queue.empty() || !frontend) return;
  frontend->present(true);
  frontend->wait_input(timeout_ms);
  pc_break_check();
}

void pc_console_push_key(int code) { key_queue.push_back(uint8_t(code)); }
void pc_console_push_extended(int scan) {
  key_queue.push_back(0);
  key_queue.push_back(uint8_t(scan));
}
int pc_console_queued() { return int(key_queue.size()); }
void pc_console_clear() { key_queue.clear(); }

// Mouse driver ------------------------------------------------------------

PcMouseState& pc_mouse_state() { return mouse; }

void pc_mouse_power_on(bool present) {
  mouse = PcMouseState{};
  mouse.present = present;
  mouse.max_x = 639;
  mouse.max_y = 199;
  mouse.ratio_h = 8;
  mouse.ratio_v = 16;
}

int pc_mouse_reset(int& buttons) {
  if (!mouse.present) {
    buttons = 0;
    return 0;
  }
  pc_mouse_power_on(true);
  mouse.reset_done = true;
  mouse.x = 320;
  mouse.y = 100;
  buttons = 3;
  return -1;  // the driver answers 0FFFFh when installed
}

void pc_mouse_set_x_range(int min, int max) {
  mouse.min_x = std::min(min, max);
  mouse.max_x = std::max(min, max);
  mouse.x = std::clamp(mouse.x, mouse.min_x, mouse.max_x);
}

void pc_mouse_set_y_range(int min, int max) {
  mouse.min_y = std::min(min, max);
  mouse.max_y = std::max(min, max);
  mouse.y = std::clamp(mouse.y, mouse.min_y, mouse.max_y);
}

// Only a software cursor (type 0) is kept; the program never asks the driver
// to show it, but a front end that draws a pointer draws this one.
void pc_mouse_set_text_cursor(int type, int screen_mask, int cursor_mask) {
  mouse.text_cursor_set = type == 0;
  mouse.screen_mask = screen_mask & 0xFFFF;
  mouse.cursor_mask = cursor_mask & 0xFFFF;
}

void pc_mouse_read_motion(int& h, int& v) {
  h = mouse.mickeys_h;
  v = mouse.mickeys_v;
  mouse.mickeys_h = mouse.mickeys_v = 0;
}

void pc_mouse_set_handler(int mask, PcMouseHandler handler) {
  mouse.mask = mask;
  mouse.handler = std::move(handler);
}

void pc_mouse_set_ratio(int h, int v) {
  mouse.ratio_h = h > 0 ? h : 1;
  mouse.ratio_v = v > 0 ? v : 1;
}

namespace {
int to_mickeys(int pixels, int ratio, int& frac) {
  int total = pixels * ratio + frac;
  int m = total / 8;
  frac = total - m * 8;
  return m;
}
}  // namespace

void pc_mouse_input_motion(int dx, int dy) {
  if (!mouse.present || (dx == 0 && dy == 0)) return;
  mouse.mickeys_h += to_mickeys(dx, mouse.ratio_h, mouse.frac_h);
  mouse.mickeys_v += to_mickeys(dy, mouse.ratio_v, mouse.frac_v);
  mouse.x = std::clamp(mouse.x + dx, mouse.min_x, mouse.max_x);
  mouse.y = std::clamp(mouse.y + dy, mouse.min_y, mouse.max_y);
  if (mouse.handler && (mouse.mask & MOUSE_MOVED)) mouse.handler(MOUSE_MOVED, mouse.buttons, mouse.x, mouse.y);
}

namespace {
int to_pixels(int mickeys, int ratio, int& frac) {
  int total = mickeys * 8 + frac;
  int p = total / ratio;
  frac = total - p * ratio;
  return p;
}
}  // namespace

void pc_mouse_input_mickeys(int dh, int dv) {
  if (!mouse.present || (dh == 0 && dv == 0)) return;
  mouse.mickeys_h += dh;
  mouse.mickeys_v += dv;
  mouse.x = std::clamp(mouse.x + to_pixels(dh, mouse.ratio_h, mouse.pfrac_h), mouse.min_x, mouse.max_x);
  mouse.y = std::clamp(mouse.y + to_pixels(dv, mouse.ratio_v, mouse.pfrac_v), mouse.min_y, mouse.max_y);
  if (mouse.handler && (mouse.mask & MOUSE_MOVED)) mouse.handler(MOUSE_MOVED, mouse.buttons, mouse.x, mouse.y);
}

void pc_mouse_input_release(int button) {
  if (!mouse.present || button < 0 || button > 2) return;
  static const int conditions[3] = {MOUSE_LEFT_RELEASED, MOUSE_RIGHT_RELEASED, MOUSE_MIDDLE_RELEASED};
  int condition = conditions[button];
  if (mouse.handler && (mouse.mask & condition)) mouse.handler(condition, mouse.buttons, mouse.x, mouse.y);
}

// System ------------------------------------------------------------------

void pc_attach(PcFrontend* fe) {
  frontend = fe;
  key_queue.clear();
  break_handler = nullptr;
  break_pending = false;
  framebuffer.active = false;
  pc_mouse_power_on(fe && fe->has_mouse());
}

PcFrontend* pc_frontend() { return frontend; }

namespace {
volatile sig_atomic_t shutdown_requested = 0;
}

void pc_shutdown_request() { shutdown_requested = 1; }
bool pc_shutdown_requested() { return shutdown_requested != 0; }
void pc_shutdown_reset() { shutdown_requested = 0; }

void pc_speaker_beep() {
  if (frontend) frontend->bell();
}

void pc_sleep_ms(int ms) {
  pc_break_check();
  if (frontend) {
    frontend->present(false);
    frontend->sleep_ms(ms);
    frontend->poll_input();
  }
  pc_break_check();
}

int64_t pc_clock_now() { return frontend ? frontend->now() : 0; }

namespace {
int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void poll_output(int fd, int timeout_ms) {
  pollfd p{fd, POLLOUT, 0};
  poll(&p, 1, timeout_ms);
}
}  // namespace

void PcFrontend::wait_output(int fd, int timeout_ms) { poll_output(fd, timeout_ms); }

int64_t PcFrontend::ticks_ms() { return steady_ms(); }

int64_t pc_monotonic_ms() { return frontend ? frontend->ticks_ms() : steady_ms(); }

void pc_wait_output(int fd, int timeout_ms) {
  if (!frontend) return poll_output(fd, timeout_ms);
  frontend->present(false);
  frontend->wait_output(fd, timeout_ms);
}

void pc_break_set_handler(PcBreakHandler handler) {
  break_handler = handler;
  break_pending = false;
}

void pc_break_raise() {
  if (break_handler)
    break_pending = true;
  else
    pc_console_push_key(3);
}

bool pc_break_take() {
  const bool pending = break_pending && break_handler;
  break_pending = false;
  return pending;
}

void pc_break_check() {
  if (break_pending && break_handler) {
    break_pending = false;
    PcBreakHandler h = break_handler;
    h();
  }
}
