#include "state/dates.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

const char* const CALENDAR_MONTH_NAMES[12] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};

bool parse_prediction_year(const char* text, int& year) {
  if (!text) return false;
  int value = 0;
  for (int i = 0; i < 4; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  if (text[4] != '\0' || value < PREDICTION_YEAR_MIN || value > PREDICTION_YEAR_MAX) return false;
  year = value;
  return true;
}

ClockText format_clock_time(double hours) {
  ClockText text{};
  // Out-of-range values cannot occur for clock hours; clamp so the integer
  // conversion stays defined.
  if (!(hours > -1e9 && hours < 1e9)) hours = 0;
  int32_t h = int32_t(hours);
  float m = float((hours - h) * 60);
  if (m >= 59.5f) {
    h = h + 1;
    if (h == 24) h = 0;
    m = 0;
  }
  std::snprintf(text.text, sizeof text.text, "%2d:%02d", int(h), int(m + 0.5));
  return text;
}

ColumnClockSlot column_clock_text(const LocalClock& c) {
  ColumnClockSlot slot;
  std::snprintf(slot.text, CLOCK_SLOT_BYTES, "%u:%2.2u", unsigned(c.hour) % 24u, unsigned(c.minute) % 60u);
  return slot;
}

ClockZone clock_zone_from_environment() { return parse_clock_zone(std::getenv("TZ")); }
