// The chart's texts, built from values: the title, the day labels and the
// moon notes line (the cursor's clock text is in state/dates.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "astro/time_base.h"
#include "model/day_model.h"
#include "state/dates.h"

// The place's name as the chart shows it: without a leading '.', trimmed.
std::string place_display_name(const char* place_name);

// "Chart of Little Rock Predictions { 1994 }"
std::string chart_title(const char* place_name, int year);

// "am Sun Apr 03 pm" for the day starting at t.
struct DayLabel {
  char text[17];
};
DayLabel make_day_label(int64_t t, const ClockZone& zone);

// A day's note: "FULL and " or "NEW and ", then "nearest and " or
// "farthest and ".
std::string moon_note_text(const MoonNote& note);
// "Moon is FULL and 98% illuminated   |   Moon is 60% illuminated" for the
// selected date and the day after (the bar is code page 437's vertical line).
std::string moon_notes_line(const MoonNote (&notes)[2]);
