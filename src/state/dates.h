// The program's dates and clocks: the year a run predicts for and how it is
// written, the month names, the clock text of event times, and the clock
// setting the program reads from its environment.
#pragma once

#include "astro/time_base.h"

// The year every prediction is made for unless the run names another, and
// the years a run may choose.
constexpr int DEFAULT_PREDICTION_YEAR = 1994;
constexpr int PREDICTION_YEAR_MIN = 1900;
constexpr int PREDICTION_YEAR_MAX = 2100;

// A prediction year written as four digits, PREDICTION_YEAR_MIN to
// PREDICTION_YEAR_MAX; false (year unchanged) for anything else.
bool parse_prediction_year(const char* text, int& year);

// The names of the months, 0 first.
extern const char* const CALENDAR_MONTH_NAMES[12];

// Hours as "%2d:%02d", rounded to the minute.
struct ClockText {
  char text[16];
};
ClockText format_clock_time(double hours);

// A step's local clock as the chart's cursor and the subcommands show it,
// "%d:%2.2d".
constexpr int CLOCK_SLOT_BYTES = 6;
struct ColumnClockSlot {
  char text[CLOCK_SLOT_BYTES];
};
ColumnClockSlot column_clock_text(const LocalClock& clock);

// The setting of the "TZ" environment variable (see parse_clock_zone), read
// once per call.
ClockZone clock_zone_from_environment();
