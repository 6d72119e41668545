#include "textui/window.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "state/program.h"
#include "textui/screen.h"

namespace {
constexpr int SHADOW_ATTR = 0x07;

bool valid(Program& prog, int h) { return h >= 0 && h < MAX_WINDOWS && prog.ui.text_windows[h].in_use; }

size_t saved_bytes(const TextWindow& w) { return size_t(w.bottom - w.top + 1) * size_t(w.right - w.left + 1) * 2; }

// Exchanges what the screen shows in the window's rectangle with its saved
// cells: swapping a shown window hides it and keeps its contents, swapping
// it again shows it once more.
void swap(Program& prog, int h, uint8_t* scratch) {
  TextWindow& w = prog.ui.text_windows[h];
  save_rect(w.top, w.left, w.bottom, w.right, scratch);
  restore_rect(w.top, w.left, w.bottom, w.right, w.saved.get());
  std::memcpy(w.saved.get(), scratch, saved_bytes(w));
}

void release(Program& prog, int h) {
  TextWindow& w = prog.ui.text_windows[h];
  w.saved.reset();
  w = TextWindow{};
  prog.ui.window_shadows[h] = WindowShadow{};
}

// The two strips of the shadow: one row down, two columns right.
struct Strip {
  int top, left, bottom, right;
  std::vector<uint8_t> WindowShadow::*buffer;
};
void shadow_strips(const TextWindow& w, Strip out[2]) {
  out[0] = {w.top + 1, w.right + 1, w.bottom + 1, w.right + 2, &WindowShadow::right_strip};
  out[1] = {w.bottom + 1, w.left + 2, w.bottom + 1, w.right, &WindowShadow::bottom_strip};
}
size_t strip_bytes(const Strip& s) {
  if (s.bottom < s.top || s.right < s.left) return 0;
  return size_t(s.bottom - s.top + 1) * size_t(s.right - s.left + 1) * 2;
}
}  // namespace

void win_reset(Program& prog) {
  for (int h = 0; h < MAX_WINDOWS; ++h) release(prog, h);
  prog.ui.win_top = -1;
  prog.ui.win_count = 0;
}

int win_open(Program& prog, int top, int left, int bottom, int right, int style) {
  mono_attr(prog, prog.ui.text_attr);
  mono_attr(prog, prog.ui.frame_attr);
  if (prog.ui.win_count >= MAX_WINDOWS) return -1;
  // A rectangle without cells cannot be a window, nor one reaching off the
  // page: its saved cells and every restacking copy are sized by the page.
  if (bottom < top || right < left) return -1;
  if (top < 0 || left < 0 || bottom >= PC_ROWS || right >= PC_COLS) return -1;
  if (prog.ui.win_count == 0)
    for (int i = 0; i < MAX_WINDOWS; ++i) release(prog, i);
  int h = 0;
  while (h < MAX_WINDOWS && prog.ui.text_windows[h].in_use) ++h;
  if (h == MAX_WINDOWS) return -1;

  TextWindow& w = prog.ui.text_windows[h];
  w.top = int16_t(top);
  w.bottom = int16_t(bottom);
  w.left = int16_t(left);
  w.right = int16_t(right);
  w.cur_row = w.cur_col = 0;
  w.frame_style = int16_t(style);
  w.border = style != 0 ? 1 : 0;
  w.scroll_top = 0;
  w.scroll_bottom = int16_t(bottom - top - 2 * w.border);
  w.text_attr = prog.ui.text_attr;
  w.frame_attr = prog.ui.frame_attr;
  w.below = prog.ui.win_top;
  w.above = -1;
  w.saved.reset(new (std::nothrow) uint8_t[saved_bytes(w)]());
  if (!w.saved) {
    w = TextWindow{};
    return -1;
  }
  w.in_use = 1;
  if (prog.ui.win_top >= 0) prog.ui.text_windows[prog.ui.win_top].above = int16_t(h);
  prog.ui.win_top = int16_t(h);
  ++prog.ui.win_count;

  cga_video_off();
  save_rect(top, left, bottom, right, w.saved.get());
  cga_video_on();
  bios_scroll(top, left, bottom, right, 0, 0, w.text_attr);
  if (style != 0) {
    int16_t keep = prog.ui.frame_attr;
    prog.ui.frame_attr = w.frame_attr;
    draw_box(prog, top, left, bottom, right, style);
    prog.ui.frame_attr = keep;
  }
  win_goto(prog, h, 0, 0);
  return h;
}

int win_open_shadowed(Program& prog, int top, int left, int bottom, int right, int style) {
  int h = win_open(prog, top, left, bottom, right, style);
  if (h < 0) return -1;
  WindowShadow& s = prog.ui.window_shadows[h];
  Strip strips[2];
  shadow_strips(prog.ui.text_windows[h], strips);
  size_t work = std::max(strip_bytes(strips[0]), strip_bytes(strips[1]));
  s.work.assign(work, 0);
  for (const Strip& st : strips) {
    size_t n = strip_bytes(st);
    if (n == 0) continue;
    std::vector<uint8_t>& saved = s.*st.buffer;
    saved.assign(n, 0);
    save_rect(st.top, st.left, st.bottom, st.right, saved.data());
    std::copy(saved.begin(), saved.end(), s.work.begin());
    for (size_t i = 1; i < n; i += 2) s.work[i] = SHADOW_ATTR;
    restore_rect(st.top, st.left, st.bottom, st.right, s.work.data());
  }
  return h;
}

int win_close(Program& prog, int h) {
  if (prog.ui.win_count == 0 || !valid(prog, h)) return -1;
  cga_video_off();
  std::unique_ptr<uint8_t[]> scratch(new uint8_t[SCRATCH_BYTES]);
  for (int d = prog.ui.win_top; d != h; d = prog.ui.text_windows[d].below) swap(prog, d, scratch.get());
  TextWindow& w = prog.ui.text_windows[h];
  restore_rect(w.top, w.left, w.bottom, w.right, w.saved.get());

  int above = w.above, below = w.below;
  if (h == prog.ui.win_top) {
    prog.ui.win_top = int16_t(below);
    if (below >= 0) prog.ui.text_windows[below].above = -1;
  } else {
    if (below >= 0) prog.ui.text_windows[below].above = int16_t(above);
    prog.ui.text_windows[above].below = int16_t(below);
  }
  --prog.ui.win_count;
  release(prog, h);

  for (int d = above; d != -1; d = prog.ui.text_windows[d].above) swap(prog, d, scratch.get());
  cga_video_on();
  if (prog.ui.win_count > 0)
    win_goto(prog, prog.ui.win_top, prog.ui.text_windows[prog.ui.win_top].cur_row,
             prog.ui.text_windows[prog.ui.win_top].cur_col);
  else
    set_cursor(0, 0);
  return 0;
}

int win_close_shadowed(Program& prog, int h) {
  if (prog.ui.win_count == 0 || !valid(prog, h)) return -1;
  WindowShadow& s = prog.ui.window_shadows[h];
  Strip strips[2];
  shadow_strips(prog.ui.text_windows[h], strips);
  for (const Strip& st : strips) {
    const std::vector<uint8_t>& saved = s.*st.buffer;
    if (!saved.empty() && saved.size() == strip_bytes(st))
      restore_rect(st.top, st.left, st.bottom, st.right, saved.data());
  }
  s = WindowShadow{};
  return win_close(prog, h);
}

int win_activate(Program& prog, int h) {
  if (prog.ui.win_count == 0 || !valid(prog, h)) return -1;
  if (prog.ui.win_count == 1 || h == prog.ui.win_top) return 1;
  cga_video_off();
  std::unique_ptr<uint8_t[]> scratch(new uint8_t[SCRATCH_BYTES]);
  for (int d = prog.ui.win_top; d != h; d = prog.ui.text_windows[d].below) swap(prog, d, scratch.get());
  swap(prog, h, scratch.get());

  TextWindow& w = prog.ui.text_windows[h];
  int above = w.above, below = w.below;
  if (below >= 0) prog.ui.text_windows[below].above = int16_t(above);
  prog.ui.text_windows[above].below = int16_t(below);

  for (int d = above; d != -1; d = prog.ui.text_windows[d].above) swap(prog, d, scratch.get());
  swap(prog, h, scratch.get());
  cga_video_on();

  w.below = prog.ui.win_top;
  w.above = -1;
  prog.ui.text_windows[prog.ui.win_top].above = int16_t(h);
  prog.ui.win_top = int16_t(h);
  win_goto(prog, h, w.cur_row, w.cur_col);
  return 1;
}

void win_goto(Program& prog, int h, int row, int col) {
  if (win_activate(prog, h) < 0) return;
  TextWindow& w = prog.ui.text_windows[h];
  int r = w.top + w.border + row;
  if (r >= w.bottom) r = w.bottom - w.border;
  int c = w.left + w.border + col;
  if (c >= w.right) c = w.right - w.border;
  set_cursor(r, c);
  w.cur_row = int16_t(r - w.top - w.border);
  w.cur_col = int16_t(c - w.left - w.border);
}

int win_write(Program& prog, int h, const char* text) {
  // Any open window can be written, whatever its handle is beside the top
  // window's; free slots and handles out of the table are refused.
  if (!valid(prog, h)) return -1;
  TextWindow& w = prog.ui.text_windows[h];
  int16_t keep = prog.ui.text_attr;
  prog.ui.text_attr = w.text_attr;
  win_goto(prog, h, w.cur_row, w.cur_col);
  int last_col = win_last_col(prog, h);
  for (const char* p = text; *p; ++p) {
    char c = *p;
    switch (c) {
      case '\t': w.cur_col = int16_t(w.cur_col <= last_col - 8 ? w.cur_col + 8 : 0); break;
      case '\n':
        w.cur_col = 0;
        if (w.cur_row == w.scroll_bottom)
          win_scroll(prog, h, 0, 1);
        else
          ++w.cur_row;
        break;
      case '\f': win_clear(prog, h); break;
      case '\r': w.cur_col = 0; break;
      default:
        put_char_advance(uint8_t(c), prog.ui.text_attr);
        if (w.cur_col >= last_col) {
          w.cur_col = 0;
          if (w.cur_row == w.scroll_bottom)
            win_scroll(prog, h, 0, 1);
          else
            ++w.cur_row;
        } else {
          ++w.cur_col;
          continue;  // the hardware cursor has advanced with the cell
        }
    }
    win_goto(prog, h, w.cur_row, w.cur_col);
  }
  win_goto(prog, h, w.cur_row, w.cur_col);
  prog.ui.text_attr = keep;
  return 0;
}

void win_scroll(Program& prog, int h, int direction, int lines) {
  if (win_activate(prog, h) < 0) return;
  const TextWindow& w = prog.ui.text_windows[h];
  bios_scroll(w.top + w.border + w.scroll_top, w.left + w.border, w.top + w.border + w.scroll_bottom,
              w.right - w.border, direction, lines, w.text_attr);
}

void win_clear(Program& prog, int h) {
  if (win_activate(prog, h) < 0) return;
  win_scroll(prog, h, 0, 0);
  win_goto(prog, h, prog.ui.text_windows[h].scroll_top, 0);
}

namespace {
void frame_label(Program& prog, int h, const char* text, int alignment, bool title) {
  if (win_activate(prog, h) < 0) return;
  const TextWindow& w = prog.ui.text_windows[h];
  if (w.border == 0) return;
  int len = int(std::strlen(text));
  int col;
  if (alignment == 2)
    col = w.right - 2 - len;
  else if (alignment == 1)
    col = w.left + 2;
  else
    col = w.left + (win_last_col(prog, h) + 3 - len) / 2;
  set_cursor(title ? w.top : w.bottom, col);
  put_string(text, w.frame_attr);
  set_cursor(30, 0);  // off the visible screen
}
}  // namespace

void win_title(Program& prog, int h, const char* text, int alignment) { frame_label(prog, h, text, alignment, true); }
void win_footer(Program& prog, int h, const char* text, int alignment) { frame_label(prog, h, text, alignment, false); }

int win_last_row(Program& prog, int h) {
  if (!valid(prog, h)) return -1;
  const TextWindow& w = prog.ui.text_windows[h];
  return w.bottom - w.top - 2 * w.border;
}

int win_last_col(Program& prog, int h) {
  if (!valid(prog, h)) return -1;
  const TextWindow& w = prog.ui.text_windows[h];
  return w.right - w.left - 2 * w.border;
}

void win_separator(Program& prog, int h, int row) {
  if (win_activate(prog, h) < 0) return;
  const TextWindow& w = prog.ui.text_windows[h];
  int16_t keep = prog.ui.frame_attr;
  prog.ui.frame_attr = w.frame_attr;
  draw_hline(prog, w.top + row + w.border, w.left, w.right, w.frame_style);
  prog.ui.frame_attr = keep;
}

void win_set_colors(Program& prog, int text, int frame) {
  prog.ui.text_attr = int16_t(text);
  prog.ui.frame_attr = int16_t(frame);
  mono_attr(prog, prog.ui.text_attr);
  mono_attr(prog, prog.ui.frame_attr);
}

int win_reframe(Program& prog, int h, int style) {
  if (win_activate(prog, h) < 0) return -1;
  TextWindow& w = prog.ui.text_windows[h];
  if (w.border == 0) return -1;
  w.frame_style = int16_t(style);
  int16_t keep = prog.ui.frame_attr;
  prog.ui.frame_attr = w.frame_attr;
  draw_box(prog, w.top, w.left, w.bottom, w.right, style);
  prog.ui.frame_attr = keep;
  return 1;
}
