// Bounded number entry in a window field, and the date picker: a month list,
// a calendar of the prediction year walked by arrows, and a day field.
#pragma once
#include <cstdint>

// number_entry's answer to Escape: outside every value that can be keyed or
// given as a bound.
constexpr int32_t NUMBER_ENTRY_CANCEL = -0x10000;

constexpr int ENTRY_ATTR = 0x6F;
extern int16_t entry_attr;
extern int16_t day_window;

// Reads a value min..max (calendar: 1..days of the current month) at the
// window-relative field; the value, also stored in out, or NUMBER_ENTRY_CANCEL.
int32_t number_entry(int w, int row, int col, int width, int16_t& out, int min, int max,
                     int initial, bool calendar);
// One attempt: 27 for Escape, 0 when a value was stored in out.
int read_number(int w, int row, int col, int width, int32_t& out, int initial, bool calendar);

// "Set the date for the predictions": sets app.month, app.day, app.first_weekday.
// False only when its list cannot open; the caller redraws the banners after
// a true return.
bool pick_date();
void draw_calendar();
// 1 up, 2 right, 3 down, 4 left, 0 only redraws the highlight.
void calendar_move(int direction);
// Redraws the current day's cell; returns its two-character text.
const char* draw_day_cell(int attr);
