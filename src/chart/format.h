// The chart's texts, built from values: the title, the day labels, the
// moon notes line and the cursor's clock per column.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "astro/event_table.h"
#include "astro/time_base.h"

// The place's name as the chart shows it: without a leading '.', trimmed.
std::string place_display_name(const char* place_name);

// "Chart of Little Rock Predictions { 1994 }"
std::string chart_title(const char* place_name, int year);

// "am Sun Apr 03 pm" for the day starting at t.
struct DayLabel {
  char text[17];
};
DayLabel make_day_label(int64_t t, const ClockZone& zone);

// The note for day d (1 or 2) against its neighbours: "FULL and ",
// "NEW and ", then "nearest and " or "farthest and "; only strict extremes.
std::string moon_note(const EventTable& table, int d);
// "Moon is FULL and 98% illuminated   |   Moon is 60% illuminated" (the bar
// is code page 437's vertical line).
std::string moon_notes_line(const EventTable& table);

// The cursor's clock text of one column, "%d:%2.2d".
constexpr int CLOCK_SLOT_BYTES = 6;
struct ColumnClockSlot {
  char text[CLOCK_SLOT_BYTES];
};
ColumnClockSlot column_clock_text(const LocalClock& clock);
