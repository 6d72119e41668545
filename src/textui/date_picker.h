// Bounded number entry in a window field, and the date picker: a month list,
// a calendar of the prediction year walked by arrows, and a day field.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "state/program.h"

// number_entry's answer to Escape: outside every value that can be keyed or
// given as a bound.
constexpr int32_t NUMBER_ENTRY_CANCEL = -0x10000;

constexpr int ENTRY_ATTR = 0x6F;

// Reads a value min..max (calendar: 1..days of the current month) at the
// window-relative field; the value, also stored in out, or NUMBER_ENTRY_CANCEL.
int32_t number_entry(Program& prog, int w, int row, int col, int width, int16_t& out, int min, int max, int initial,
                     bool calendar);
// One attempt: 27 for Escape, 0 when a value was stored in out.
int read_number(Program& prog, int w, int row, int col, int width, int32_t& out, int initial, bool calendar);

// "Set the date for the predictions", starting from the program's month and
// day: the date the user ends on (after Escape, the one it opened on, brought
// into the year), with its month's first weekday; nullopt only when its list
// cannot open. The calendar walks prog.dialogs.calendar meanwhile; AppState
// is left to the caller, which applies the date and redraws the banners.
std::optional<CalendarCursor> pick_date(Program& prog);
// The calendar of prog.dialogs.calendar's month.
void draw_calendar(Program& prog);
// Moves prog.dialogs.calendar: 1 up, 2 right, 3 down, 4 left, 0 only redraws the highlight.
void calendar_move(Program& prog, int direction);
// Redraws the current day's cell; returns its two-character text.
using DayCellText = std::array<char, 4>;  // room for the sign of a day out of range
DayCellText draw_day_cell(Program& prog, int attr);
