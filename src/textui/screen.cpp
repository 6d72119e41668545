#include "textui/screen.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/system.h"
#include "platform/video.h"
#include "state/program.h"
#include "textui/mouse.h"

namespace {

struct FrameChars {
  uint8_t h, v, tl, tr, bl, br;
};
// Styles 1-5: single, double top and bottom, double, double sides, plain.
constexpr FrameChars FRAMES[6] = {
    {0, 0, 0, 0, 0, 0},
    {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
    {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},
    {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},
    {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},
    {'-', '|', '+', '+', '+', '+'},
};
struct SeparatorChars {
  uint8_t first, line, last;
};
constexpr SeparatorChars HSEP[6] = {
    {0, 0, 0}, {0xC3, 0xC4, 0xB4}, {0xC6, 0xCD, 0xB5}, {0xCC, 0xCD, 0xB9}, {0xC7, 0xC4, 0xB6}, {'+', '-', '+'},
};
constexpr SeparatorChars VSEP[6] = {
    {0, 0, 0}, {0xC2, 0xB3, 0xC1}, {0xD1, 0xB3, 0xCF}, {0xCB, 0xBA, 0xCA}, {0xD2, 0xBA, 0xD0}, {'+', '|', '+'},
};

FrameChars frame_chars(int style) {
  if (style >= 1 && style <= 5) return FRAMES[style];
  uint8_t c = uint8_t(style);
  return {c, c, c, c, c, c};
}
SeparatorChars separator_chars(const SeparatorChars* table, int style) {
  if (style >= 1 && style <= 5) return table[style];
  uint8_t c = uint8_t(style);
  return {c, c, c};
}

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Copies one rectangle between video memory and a packed buffer. Cells that
// would lie beyond the page (a shadow at the right or bottom edge) are left
// out, so nothing outside the text page is ever touched.
void copy_rect(int top, int left, int bottom, int right, uint8_t* buffer, bool to_screen) {
  int width = right - left + 1;
  if (width <= 0) return;
  uint8_t* mem = pc_video_memory();
  for (int row = top; row <= bottom; ++row) {
    if (row < 0 || row >= PC_ROWS) continue;
    int c0 = std::max(left, 0), c1 = std::min(right, PC_COLS - 1);
    if (c0 > c1) continue;
    uint8_t* cells = mem + row * PC_COLS * 2 + c0 * 2;
    uint8_t* packed = buffer + (row - top) * width * 2 + (c0 - left) * 2;
    // A whole row in one burst: on our PC the retrace wait is not needed.
    if (to_screen)
      std::memcpy(cells, packed, size_t(c1 - c0 + 1) * 2);
    else
      std::memcpy(packed, cells, size_t(c1 - c0 + 1) * 2);
  }
  if (to_screen) pc_video_touch();
}
}  // namespace

void put_char(int ch, int attr) { pc_video_write_char_attr(uint8_t(ch), uint8_t(attr), 1); }

void put_char_advance(int ch, int attr) {
  int row, col;
  pc_video_get_cursor(row, col);
  pc_video_write_char_attr(uint8_t(ch), uint8_t(attr), 1);
  pc_video_set_cursor(row, col + 1);
}

void put_chars(int ch, int attr, int count) { pc_video_write_char_attr(uint8_t(ch), uint8_t(attr), count); }

void set_cursor(int row, int col) { pc_video_set_cursor(row, col); }
void get_cursor(int& row, int& col) { pc_video_get_cursor(row, col); }
int get_video_mode() { return pc_video_mode(); }

void clear_screen(int attr) {
  bios_scroll(0, 0, PC_ROWS - 1, PC_COLS - 1, 0, 0, attr);
  set_cursor(0, 0);
}

void bios_scroll(int top, int left, int bottom, int right, int direction, int lines, int attr) {
  pc_video_scroll(top, left, bottom, right, lines, attr, direction == 1);
}

void put_string(const char* text, int attr) {
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      int row, col;
      get_cursor(row, col);
      set_cursor(row, 0);
    }
    put_char_advance(uint8_t(*p), attr);
  }
}

void put_string_at(Program& prog, int row, int col, const char* text) {
  set_cursor(row, col);
  put_string(text, prog.ui.text_attr);
}

int set_text_attr(Program& prog, int attr) {
  if (attr == -1) return prog.ui.text_attr;
  int16_t a = int16_t(attr);
  mono_attr(prog, a);
  prog.ui.text_attr = prog.ui.frame_attr = a;
  return a;
}

void mono_attr(Program& prog, int16_t& attr) {
  video_segment(prog);
  if (!prog.ui.direct_copy) return;
  int f = attr & 0x07, b = (attr >> 4) & 0x07;
  int keep = attr & 0x88;  // bright and blink stay
  int mapped;
  if (f == 0 && b == 0)
    mapped = 0x00;
  else if ((f == 0 && b != 0) || (f <= 6 && b == 7))
    mapped = 0x70;  // reverse video
  else
    mapped = 0x07;  // normal video
  attr = int16_t((attr & ~0xFF) | keep | mapped);
}

void set_cursor_shape(int start, int end) { pc_video_set_cursor_shape(start, end); }

void cursor_normal() {
  if (get_video_mode() == 7)
    set_cursor_shape(12, 13);
  else
    set_cursor_shape(6, 7);
}

void cursor_hide() { set_cursor_shape(PC_CURSOR_HIDDEN, 0); }

int save_cursor_pos(Program& prog) {
  int row, col;
  get_cursor(row, col);
  prog.ui.kept_cursor = ((row & 0xFF) << 8) | (col & 0xFF);
  return prog.ui.kept_cursor;
}

void restore_cursor_pos(Program& prog, int position) {
  if (position == 0) position = prog.ui.kept_cursor;
  set_cursor((position >> 8) & 0xFF, position & 0xFF);
}

void draw_box(Program& prog, int top, int left, int bottom, int right, int style) {
  FrameChars f = frame_chars(style);
  set_cursor(top, left);
  put_char_advance(f.tl, prog.ui.frame_attr);
  for (int i = 0; i < right - left - 1; ++i) put_char_advance(f.h, prog.ui.frame_attr);
  put_char_advance(f.tr, prog.ui.frame_attr);
  for (int row = top + 1; row < bottom; ++row) {
    set_cursor(row, left);
    put_char(f.v, prog.ui.frame_attr);
    set_cursor(row, right);
    put_char(f.v, prog.ui.frame_attr);
  }
  set_cursor(bottom, left);
  put_char_advance(f.bl, prog.ui.frame_attr);
  for (int i = 0; i < right - left - 1; ++i) put_char_advance(f.h, prog.ui.frame_attr);
  put_char(f.br, prog.ui.frame_attr);
}

void draw_hline(Program& prog, int row, int left, int right, int style) {
  SeparatorChars s = separator_chars(HSEP, style);
  set_cursor(row, left);
  put_char_advance(s.first, prog.ui.frame_attr);
  for (int i = 0; i < right - left - 1; ++i) put_char_advance(s.line, prog.ui.frame_attr);
  put_char(s.last, prog.ui.frame_attr);
}

void draw_vline(Program& prog, int col, int top, int bottom, int style) {
  SeparatorChars s = separator_chars(VSEP, style);
  set_cursor(top, col);
  put_char(s.first, prog.ui.frame_attr);
  for (int row = top + 1; row < bottom; ++row) {
    set_cursor(row, col);
    put_char(s.line, prog.ui.frame_attr);
  }
  set_cursor(bottom, col);
  put_char(s.last, prog.ui.frame_attr);
}

void center_text(const char* text, char* out, int width) {
  std::string s(text);
  int len = int(s.size());
  if (len < width) {
    int before = (width - len) / 2;
    s = std::string(size_t(before), ' ') + s + std::string(size_t(width - len - before), ' ');
  }
  std::memcpy(out, s.c_str(), s.size() + 1);
}

void pad_text(const char* text, char* out, int width) {
  std::string s(text);
  s.resize(size_t(trim_text(s.data(), s.data())));
  if (int(s.size()) < width) s.append(size_t(width - int(s.size())), ' ');
  std::memcpy(out, s.c_str(), s.size() + 1);
}

int trim_text(const char* text, char* out) {
  const char* begin = text;
  while (*begin && is_white(*begin)) ++begin;
  const char* end = begin + std::strlen(begin);
  while (end > begin && is_white(end[-1])) --end;
  size_t n = size_t(end - begin);
  std::memmove(out, begin, n);
  out[n] = '\0';
  return int(n);
}

void error_beep() { pc_speaker_beep(); }

unsigned video_segment(Program& prog) {
  if (prog.ui.segment == 0) {
    int mode = get_video_mode();
    prog.ui.segment = mode == 7 ? 0xB000 : 0xB800;
    prog.ui.direct_copy = mode == 7 || mode == 0 || mode == 2;
  }
  return prog.ui.segment;
}

void save_rect(int top, int left, int bottom, int right, uint8_t* buffer) {
  copy_rect(top, left, bottom, right, buffer, false);
}

void restore_rect(int top, int left, int bottom, int right, const uint8_t* buffer) {
  copy_rect(top, left, bottom, right, const_cast<uint8_t*>(buffer), true);
}

void save_screen(Program& prog) {
  prog.ui.saved_screen = std::make_unique<uint8_t[]>(PC_PAGE_BYTES);
  save_rect(0, 0, PC_ROWS - 1, PC_COLS - 1, prog.ui.saved_screen.get());
}

void restore_screen(Program& prog) {
  if (!prog.ui.saved_screen) return;
  restore_rect(0, 0, PC_ROWS - 1, PC_COLS - 1, prog.ui.saved_screen.get());
  prog.ui.saved_screen.reset();
}

// On our PC the pair holds presentation, so a restacking is shown once; it
// is used in every video mode.
void cga_video_off() { pc_video_display_off(); }
void cga_video_on() { pc_video_display_on(); }

int read_key(Program& prog, int& key, bool motion) {
  int h = 0, v = 0;
  key = 0;
  for (;;) {
    if (motion) key = mouse_motion_key(prog, h, v);
    if (prog.app.mouse_event.condition == 4) {
      key = KEY_ENTER;
      prog.ui.key_extended = false;
    } else if (prog.app.mouse_event.condition == 16) {
      key = KEY_ESCAPE;
      prog.ui.key_extended = false;
    }
    prog.app.mouse_event.condition = 0;
    if (pc_console_key_waiting()) {
      ConsoleKey k = pc_console_read_keystroke();
      key = k.code;
      prog.ui.key_extended = k.extended;
    }
    if (key != 0) return key;
    pc_console_wait(-1);
  }
}
