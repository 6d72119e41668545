#include "textui/pick_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "state/program.h"
#include "textui/mouse.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace {
constexpr int MIN_LABEL_WIDTH = 20;

bool valid(Program& prog, int h) { return h >= 0 && h < MAX_PICK_LISTS && prog.ui.pick_lists[h].count > 0; }

void release(PickList& p) {
  for (auto& label : p.label) label.reset();
  p = PickList{};
}

bool selectable(const PickList& p, int i) { return p.hotkey[i] != PICK_UNSELECTABLE; }

bool any_selectable(const PickList& p) {
  for (int i = 0; i < p.count; ++i)
    if (selectable(p, i)) return true;
  return false;
}

void draw_label(Program& prog, const PickList& p, int index, int attr) {
  win_goto(prog, p.window, index, 0);
  put_string(p.label[index].get(), attr);
}
}  // namespace

void pick_reset(Program& prog) {
  for (PickList& p : prog.ui.pick_lists) release(p);
}

void pick_colors(Program& prog, int item, int frame, int highlight) {
  prog.ui.pick_item_attr = int16_t(item);
  prog.ui.pick_frame_attr = int16_t(frame);
  prog.ui.pick_highlight_attr = int16_t(highlight);
}

int pick_create(Program& prog, int row, int col, const char* title, int n, const char* const* texts, int style) {
  int h = 0;
  while (h < MAX_PICK_LISTS && prog.ui.pick_lists[h].count != 0) ++h;
  if (h == MAX_PICK_LISTS || n < 1 || n > MAX_PICK_ITEMS) return -1;
  PickList& p = prog.ui.pick_lists[h];

  int longest = 0;
  for (int i = 0; i < n; ++i) longest = std::max(longest, int(std::strlen(texts[i])));
  int w = std::max(MIN_LABEL_WIDTH, longest + 5);
  p.width = int16_t(w);

  for (int i = 0; i < n; ++i) {
    const char* text = texts[i];
    p.label[i].reset(new char[size_t(w) + 1]);
    char* label = p.label[i].get();
    if (style != 0 && text[0] == '-') {
      p.separator[i] = 1;
      p.hotkey[i] = PICK_UNSELECTABLE;
      std::memset(label, ' ', size_t(w));
      label[w] = '\0';
      continue;
    }
    p.separator[i] = 0;
    bool unselectable = text[0] == '#';
    if (unselectable) ++text;
    p.hotkey[i] = int16_t(unselectable ? PICK_UNSELECTABLE : 'A' + i);
    label[0] = ' ';
    label[1] = char('A' + i);
    label[2] = '.';
    label[3] = ' ';
    pad_text(text, label + 4, w - 4);
  }

  win_set_colors(prog, prog.ui.pick_item_attr, prog.ui.pick_frame_attr);
  int win = style != 0 ? win_open_shadowed(prog, row, col, row + n + 1, col + w + 1, style)
                       : win_open_shadowed(prog, row, col, row + n - 1, col + w - 1, style);
  if (win < 0) {
    release(p);
    return -1;
  }
  p.window = int16_t(win);
  if (style != 0 && title && title[0]) win_title(prog, win, title, 0);
  p.count = int16_t(n);
  for (int i = 0; i < n; ++i) {
    if (p.separator[i])
      win_separator(prog, win, i);
    else
      draw_label(prog, p, i, prog.ui.pick_item_attr);
  }
  p.selected = p.previous = 0;
  return h;
}

void pick_draw_item(Program& prog, int h, int index) {
  if (!valid(prog, h) || index < 0 || index >= prog.ui.pick_lists[h].count) return;
  const PickList& p = prog.ui.pick_lists[h];
  if (p.separator[index])
    win_separator(prog, p.window, index);
  else
    draw_label(prog, p, index, prog.ui.pick_item_attr);
}

void pick_move(Program& prog, int h, int index, int forward) {
  if (!valid(prog, h)) return;
  PickList& p = prog.ui.pick_lists[h];
  pick_draw_item(prog, h, p.previous);
  // Without a selectable item there is nothing to highlight.
  if (!any_selectable(p)) return;
  if (index < 0 || index >= p.count) index = forward ? 0 : p.count - 1;
  while (!selectable(p, index)) {
    if (forward)
      index = index + 1 == p.count ? 0 : index + 1;
    else
      index = index == 0 ? p.count - 1 : index - 1;
  }
  p.selected = p.previous = int16_t(index);
  draw_label(prog, p, index, prog.ui.pick_highlight_attr);
}

int pick_select(Program& prog, int h, int start) {
  if (!valid(prog, h)) return PICK_ESCAPE;
  PickList& p = prog.ui.pick_lists[h];
  // A list in which nothing can be chosen answers as Escape does, at once.
  if (!any_selectable(p)) return PICK_ESCAPE;
  bool choose = start >= PICK_CHOOSE;
  bool arrows = start < 0;
  int index = choose ? start - PICK_CHOOSE : arrows ? -start - 1 : start;

  cursor_hide();
  pick_move(prog, h, index, 1);
  prog.app.mouse_event.condition = 0;
  for (;;) {
    int key;
    bool extended = false;
    if (choose) {
      key = 'A' + index;
    } else {
      read_key(prog, key, true);
      extended = prog.ui.key_extended;
    }
    if (key == KEY_ESCAPE && !choose) {
      pick_draw_item(prog, h, p.selected);
      p.selected = -1;
      break;
    }
    if (extended) {
      if (key == KEY_UP)
        pick_move(prog, h, p.selected == 0 ? p.count - 1 : p.selected - 1, 0);
      else if (key == KEY_DOWN)
        pick_move(prog, h, p.selected == p.count - 1 ? 0 : p.selected + 1, 1);
      else if (arrows && key == KEY_RIGHT)
        return PICK_RIGHT;
      else if (arrows && key == KEY_LEFT)
        return PICK_LEFT;
      continue;
    }
    if (key == KEY_ENTER) break;
    int letter = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    int found = -1;
    // Only selectable items answer: the code 1 that unselectable items carry
    // is a key too (Ctrl+A) and must not choose them.
    for (int i = 0; i < p.count && found < 0; ++i)
      if (selectable(p, i) && p.hotkey[i] == letter) found = i;
    if (found >= 0) {
      p.selected = int16_t(found);
      break;
    }
    index = index + 1 > 25 ? 0 : index + 1;
  }
  if (p.selected != -1) pick_move(prog, h, p.selected, 1);
  cursor_normal();
  return p.selected;
}

void pick_close(Program& prog, int h) {
  if (!valid(prog, h)) return;
  win_close_shadowed(prog, prog.ui.pick_lists[h].window);
  release(prog.ui.pick_lists[h]);
}

void pick_mouse_area(int row, int col, int n, const char* const* texts) {
  int longest = 0;
  for (int i = 0; i < n; ++i) longest = std::max(longest, int(std::strlen(texts[i])));
  int w = longest + 2;
  mouse_set_x_range((col + 1) * 8, (col + w) * 8);
  mouse_set_y_range((row + 1) * 8, (row + n) * 8);
}

void draw_nav_arrows(int16_t column, int16_t row, int16_t kind) {
  bool left_open = kind == NAV_BOTH_OPEN || kind == NAV_LEFT_OPEN;
  bool right_open = kind == NAV_RIGHT_OPEN || kind == NAV_BOTH_OPEN;
  set_cursor(row, column);
  put_char(27, left_open ? NAV_OPEN_ATTR : NAV_CLOSED_ATTR);
  set_cursor(row, column + 7);
  put_char(26, right_open ? NAV_OPEN_ATTR : NAV_CLOSED_ATTR);
}
