#include "places/text_field.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "textui/screen.h"
#include "textui/window.h"

const int16_t FIELD_EXIT_KEYS[FIELD_EXIT_KEY_COUNT] = {
    SCAN_HOME, SCAN_UP, SCAN_PGUP, SCAN_END, SCAN_DOWN, SCAN_PGDN, SCAN_ALT_Q, SCAN_ALT_E, SCAN_ALT_H,
};

namespace {
constexpr int MAX_FIELD_WIDTH = 78;  // the widest field an 80-column window interior can hold

bool is_exit_key(int scan) {
  return std::find(std::begin(FIELD_EXIT_KEYS), std::end(FIELD_EXIT_KEYS), scan) != std::end(FIELD_EXIT_KEYS);
}

// The field's working state while it is edited.
struct Field {
  int w, row, col, width;
  char text[MAX_FIELD_WIDTH + 1];
  int length;  // L
  int cursor;  // c
};

void place_cursor(Program& prog, const Field& f) { win_goto(prog, f.w, f.row, f.col + f.cursor); }

// All cells back to '.', the text written from the field's start.
void redraw(Program& prog, const Field& f) {
  win_goto(prog, f.w, f.row, f.col);
  put_chars(FIELD_FILL, FIELD_ATTR, f.width);
  for (int i = 0; i < f.length; ++i) put_char_advance(f.text[i], FIELD_ATTR);
}

void set_text(Program& prog, Field& f, const char* text) {
  f.length = std::min(int(std::strlen(text)), f.width);
  std::memcpy(f.text, text, size_t(f.length));
  f.cursor = 0;
  redraw(prog, f);
  place_cursor(prog, f);
}

// Reads one keystroke from the keyboard alone: the character code, or the
// scan code with `extended` set.
int read_console_key(bool& extended) {
  ConsoleKey k = pc_console_read_keystroke();
  extended = k.extended;
  return k.code;
}

// The block cursor of insert mode: scan lines 3-7, or 5-13 on a monochrome
// adapter.
void block_cursor() {
  if (get_video_mode() == 7)
    set_cursor_shape(5, 13);
  else
    set_cursor_shape(3, 7);
}

void type_char(Program& prog, Field& f, int ch, bool insert) {
  if (f.cursor == f.length && f.length == f.width) {
    error_beep();
    return;
  }
  if (insert && f.cursor < f.length) {
    int keep = std::min(f.length, f.width - 1);  // a full field drops its last character
    std::memmove(f.text + f.cursor + 1, f.text + f.cursor, size_t(keep - f.cursor));
    f.text[f.cursor] = char(ch);
    f.length = keep + 1;
    ++f.cursor;
    redraw(prog, f);
    place_cursor(prog, f);
    return;
  }
  place_cursor(prog, f);
  put_char_advance(ch, FIELD_ATTR);
  f.text[f.cursor] = char(ch);
  if (f.cursor == f.length) ++f.length;
  ++f.cursor;
}
}  // namespace

int edit_text_field(Program& prog, int w, int row, int col, int width, char* result, const char* initial) {
  Field f{};
  f.w = w;
  f.row = row;
  f.col = col;
  f.width = std::clamp(width, 0, MAX_FIELD_WIDTH);
  set_text(prog, f, initial);

  bool insert = false;
  bool first_key = true;
  int ended = -1;
  while (ended < 0) {
    bool extended = false;
    int key = read_console_key(extended);
    if (extended) {
      switch (key) {
        case SCAN_ALT_X: set_text(prog, f, ""); break;
        case SCAN_ALT_D: set_text(prog, f, initial); break;
        case SCAN_INS:
          insert = !insert;
          if (insert)
            block_cursor();
          else
            cursor_normal();
          break;
        case SCAN_LEFT:
          if (f.cursor > 0) {
            --f.cursor;
            place_cursor(prog, f);
          }
          break;
        case SCAN_RIGHT:
          if (f.cursor < f.length) {
            place_cursor(prog, f);
            put_char_advance(f.text[f.cursor], FIELD_ATTR);
            ++f.cursor;
          }
          break;
        case SCAN_DEL:
          if (f.cursor < f.length) {
            std::memmove(f.text + f.cursor, f.text + f.cursor + 1, size_t(f.length - f.cursor - 1));
            --f.length;
            place_cursor(prog, f);
            for (int i = f.cursor; i < f.length; ++i) put_char_advance(f.text[i], FIELD_ATTR);
            put_char(FIELD_FILL, FIELD_ATTR);
            place_cursor(prog, f);
          }
          break;
        default:
          if (is_exit_key(key)) ended = key;
          break;
      }
    } else if (key == KEY_ESCAPE) {
      ended = KEY_ESCAPE;
    } else if (key == KEY_ENTER) {
      ended = 0;
    } else if (key == KEY_BACKSPACE || (key >= 32 && key <= 126)) {
      if (first_key) set_text(prog, f, "");
      if (key == KEY_BACKSPACE) {
        if (f.length > 0 && f.cursor == f.length) {
          --f.length;
          --f.cursor;
          place_cursor(prog, f);
          put_char(FIELD_FILL, FIELD_ATTR);
        } else {
          error_beep();
        }
      } else {
        type_char(prog, f, key, insert);
      }
    } else {
      error_beep();
    }
    first_key = false;
  }
  // The block cursor of insert mode does not outlive the field.
  if (insert) cursor_normal();
  std::memcpy(result, f.text, size_t(f.length));
  result[f.length] = '\0';
  return ended;
}

int16_t show_notice(Program& prog, const char* message) {
  // A message wider than the screen still gets a box on the screen.
  int n = std::min(int(std::strlen(message)), 76);
  int h = win_open(prog, 11, (76 - n) / 2, 13, (n + 80) / 2, 1);
  if (h >= 0) win_write(prog, h, message);
  int key = 0;
  read_key(prog, key, false);
  if (h >= 0) win_close(prog, h);
  return int16_t(key);
}
