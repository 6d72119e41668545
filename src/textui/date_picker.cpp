#include "textui/date_picker.h"

#include <cstdio>
#include <cstring>

#include "astro/calendar.h"
#include "state/program.h"
#include "textui/pick_list.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace {
constexpr int ENTRY_FILL = ' ';
constexpr int DAY_ATTR = 0x70;      // a day of the calendar
constexpr int CURRENT_ATTR = 0x4E;  // the current day: yellow on red
constexpr int DIGITS_MAX = 9;       // digits that count towards the value
const char* const OUT_OF_RANGE = " Out of Range, Rekey ";
const char* const MONTH_TITLE = "\xB6 Month ? \xC7";
const char* const WEEKDAY_HEADER = " Su Mo Tu We Th Fr Sa ";
const char* const DAY_PROMPT = "Enter the beginning day: ";

// The day field of the date picker: interior row 1 (clamped to the window's
// one row), column 28.
constexpr int DAY_FIELD_ROW = 1, DAY_FIELD_COL = 28;

int month_length(Program& prog) { return prog.app.days_in_month[prog.dialogs.calendar.month]; }

void redraw_calendar(Program& prog) {
  CalendarCursor& cal = prog.dialogs.calendar;
  cal.first_weekday =
      int16_t(first_weekday(cal.month >= 0 && cal.month < 12 ? cal.month : 0, prog.app.prediction_year));
  draw_calendar(prog);
}
}  // namespace

int read_number(Program& prog, int w, int row, int col, int width, int32_t& out, int initial, bool calendar) {
  char text[16];
  win_goto(prog, w, row, col);
  put_chars(ENTRY_FILL, ENTRY_ATTR, width);
  std::snprintf(text, sizeof text, "%d", initial);
  put_string(text, ENTRY_ATTR);
  win_goto(prog, w, row, col);

  int n = 0;
  int64_t value = 0;
  int direction = 0;
  if (calendar) calendar_move(prog, 0);
  for (;;) {
    int key;
    read_key(prog, key, true);
    if (key == KEY_ESCAPE) return KEY_ESCAPE;
    if (key == KEY_ENTER) {
      if (n > 0)
        out = int32_t(value);
      else
        out = direction != 0 ? prog.dialogs.calendar.day : initial;
      return 0;
    }
    if (key == KEY_BACKSPACE) {
      if (n > 0) {
        --n;
        value /= 10;
        int r, c;
        get_cursor(r, c);
        set_cursor(r, c - 1);
        put_char(ENTRY_FILL, ENTRY_ATTR);
      }
      continue;
    }
    if (key >= '0' && key <= '9') {
      if (n == 0) put_chars(ENTRY_FILL, ENTRY_ATTR, width);
      if (n >= width) {
        error_beep();
        continue;
      }
      ++n;
      // Digits beyond what a value can hold keep it at its largest.
      value = n > DIGITS_MAX ? value : value * 10 + (key - '0');
      put_char_advance(key, ENTRY_ATTR);
      continue;
    }
    if (!calendar) continue;
    switch (key) {
      case KEY_UP: direction = 1; break;
      case KEY_RIGHT: direction = 2; break;
      case KEY_DOWN: direction = 3; break;
      case KEY_LEFT: direction = 4; break;
      default: direction = 0; continue;
    }
    calendar_move(prog, direction);
  }
}

int32_t number_entry(Program& prog, int w, int row, int col, int width, int16_t& out, int min, int max, int initial,
                     bool calendar) {
  if (min == max) {
    out = int16_t(initial);
    return initial;
  }
  bool message_shown = false;
  for (;;) {
    int32_t v = 0;
    int r = read_number(prog, w, row, col, width, v, initial, calendar);
    if (message_shown) {
      win_reframe(prog, w, 1);
      message_shown = false;
    }
    if (r == KEY_ESCAPE) return NUMBER_ENTRY_CANCEL;
    int lo = calendar ? 1 : min, hi = calendar ? month_length(prog) : max;
    if (v >= lo && v <= hi) {
      out = int16_t(v);
      return v;
    }
    win_footer(prog, w, OUT_OF_RANGE, 0);
    message_shown = true;
    // The calendar puts the day it shows into the field of the next attempt,
    // so an empty Enter there takes that day rather than the opening one.
    if (calendar) initial = prog.dialogs.calendar.day;
  }
}

DayCellText draw_day_cell(Program& prog, int attr) {
  DayCellText text{};
  std::snprintf(text.data(), text.size(), "%2d", prog.dialogs.calendar.day % 100);
  int c = prog.dialogs.calendar.first_weekday + prog.dialogs.calendar.day - 1;
  set_cursor(14 + c / 7, 50 + 3 * (c % 7));
  put_string(text.data(), attr);
  return text;
}

void draw_calendar(Program& prog) {
  char name[32];
  center_text(prog.app.month_names[prog.dialogs.calendar.month], name, 22);
  put_string_at(prog, 12, 49, name);
  put_string_at(prog, 13, 49, WEEKDAY_HEADER);
  int length = month_length(prog);
  for (int i = 0; i < 6; ++i) {
    int row = 14 + i;
    put_string_at(prog, row, 49, " ");
    for (int j = 0; j < 7; ++j) {
      int c = 7 * i + j;
      char cell[8] = "   ";
      if (c >= prog.dialogs.calendar.first_weekday && c < prog.dialogs.calendar.first_weekday + length)
        std::snprintf(cell, sizeof cell, "%2d ", c - prog.dialogs.calendar.first_weekday + 1);
      put_string_at(prog, row, 50 + 3 * j, cell);
    }
    put_string_at(prog, row, 70, " ");
  }
}

void calendar_move(Program& prog, int direction) {
  draw_day_cell(prog, DAY_ATTR);
  int d = prog.dialogs.calendar.day, m = prog.dialogs.calendar.month;
  const int16_t* dim = prog.app.days_in_month;
  bool redraw = false;
  switch (direction) {
    case 1:  // up
      if (d > 7)
        d -= 7;
      else if (m == 0)
        d = 1;
      else {
        --m;
        d = d + dim[m] - 7;
        redraw = true;
      }
      break;
    case 2:  // right
      if (d < dim[m])
        ++d;
      else if (m == 11)
        d = 31;
      else {
        ++m;
        d = 1;
        redraw = true;
      }
      break;
    case 3:  // down
      if (d < dim[m] - 6)
        d += 7;
      else if (m == 11)
        d = 31;
      else {
        d = d + 7 - dim[m];
        ++m;
        redraw = true;
      }
      break;
    case 4:  // left
      if (d > 1)
        --d;
      else if (m == 0)
        d = 1;
      else {
        --m;
        d = dim[m];
        redraw = true;
      }
      break;
    default: break;
  }
  prog.dialogs.calendar.day = int16_t(d);
  prog.dialogs.calendar.month = int16_t(m);
  if (redraw) redraw_calendar(prog);
  const DayCellText text = draw_day_cell(prog, CURRENT_ATTR);
  win_goto(prog, prog.ui.day_window, DAY_FIELD_ROW, DAY_FIELD_COL);
  put_string(text.data(), ENTRY_ATTR);
  win_goto(prog, prog.ui.day_window, DAY_FIELD_ROW, DAY_FIELD_COL);
}

std::optional<CalendarCursor> pick_date(Program& prog) {
  int list = pick_create(prog, 5, 8, MONTH_TITLE, 12, prog.app.month_names, 4);
  if (list < 0) return std::nullopt;
  CalendarCursor& cal = prog.dialogs.calendar;
  cal = CalendarCursor{prog.app.month, prog.app.day, prog.app.first_weekday};
  // A date from outside (the clock, the profile) is brought into the year.
  if (cal.month < 0 || cal.month > 11) cal.month = 0;
  if (cal.day < 1) cal.day = 1;
  int16_t month = cal.month, day = cal.day;
  bool first = true;
  for (;;) {
    int chosen = pick_select(prog, list, first ? cal.month + PICK_CHOOSE : cal.month);
    first = false;
    if (chosen == PICK_ESCAPE) {
      cal.month = month;
      cal.day = day;
      break;
    }
    cal.month = int16_t(chosen);
    int calendar = win_open_shadowed(prog, 11, 48, 20, 71, 1);
    redraw_calendar(prog);
    prog.ui.day_window = int16_t(win_open_shadowed(prog, 11, 12, 13, 44, 2));
    win_goto(prog, prog.ui.day_window, 1, 2);
    win_write(prog, prog.ui.day_window, DAY_PROMPT);
    if (cal.day > month_length(prog)) cal.day = int16_t(month_length(prog));
    int32_t r = number_entry(prog, prog.ui.day_window, DAY_FIELD_ROW, DAY_FIELD_COL, 2, cal.day, 1, month_length(prog),
                             cal.day, true);
    win_close_shadowed(prog, calendar);
    win_close_shadowed(prog, prog.ui.day_window);
    prog.ui.day_window = -1;
    if (r != NUMBER_ENTRY_CANCEL) break;
  }
  pick_close(prog, list);
  return cal;
}
