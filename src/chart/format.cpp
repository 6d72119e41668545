#include "chart/format.h"

#include <cstdio>
#include <cstring>

namespace {
const char* const WEEKDAY_NAMES[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const MONTH_ABBREVIATIONS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

std::string place_display_name(const char* place_name) {
  const char* name = place_name ? place_name : "";
  if (*name == '.') ++name;
  while (*name == ' ') ++name;
  size_t n = std::strlen(name);
  while (n > 0 && name[n - 1] == ' ') --n;
  return std::string(name, n < 63 ? n : 63);
}

std::string chart_title(const char* place_name, int year) {
  char title[128];
  std::snprintf(title, sizeof title, "Chart of %s Predictions { %d }", place_display_name(place_name).c_str(), year);
  return title;
}

DayLabel make_day_label(int64_t t, const ClockZone& zone) {
  const LocalClock c = local_clock(t, zone);
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%s %s %02d %02d:%02d:%02d %4d\n", WEEKDAY_NAMES[c.weekday % 7],
                MONTH_ABBREVIATIONS[c.month % 12], c.mday, c.hour, c.minute, c.second, c.year);
  DayLabel label;
  std::snprintf(label.text, sizeof label.text, "am %10.10s pm", stamp);
  return label;
}

std::string moon_note_text(const MoonNote& note) {
  std::string text = note.phase == MoonNote::FULL ? "FULL and " : note.phase == MoonNote::NEW ? "NEW and " : "";
  if (note.distance == MoonNote::NEAREST)
    text += "nearest and ";
  else if (note.distance == MoonNote::FARTHEST)
    text += "farthest and ";
  return text;
}

std::string moon_notes_line(const MoonNote (&notes)[2]) {
  char text[160];
  std::snprintf(text, sizeof text, "Moon is %s%2d%% illuminated   \xB3   Moon is %s%2d%% illuminated",
                moon_note_text(notes[0]).c_str(), notes[0].percent, moon_note_text(notes[1]).c_str(), notes[1].percent);
  return text;
}
