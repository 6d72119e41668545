// The four-day event table: sun and moon rise and set clock times for the day
// before the selected date and the three days from it, with the moon's
// illumination and nearness per day.
#pragma once

#include <cstdint>
#include <optional>

#include "astro/calendar.h"
#include "astro/rise_set.h"
#include "astro/time_base.h"

struct EventRow {
  double sunrise;  // local clock hours after local midnight
  double sunset;
  double moonrise;  // 0.0 when the moon does not rise that day
  double moonset;   // 24.0 when the moon does not set that day
};

struct EventTable {
  EventRow rows[4];
  float illumination[4];  // percent of 180 degrees of elongation: 0 new, 100 full
  float nearness[4];      // (parallax - 0.0156) / 0.0023: larger is nearer
  int16_t daylight[4];    // 1 when the row was searched on daylight saving time
};

// The place and date of an event table.
struct EventTableInput {
  int16_t month;      // 0-11
  int16_t day;        // 1-31
  int16_t latitude;   // DDMM, north
  int16_t longitude;  // DDMM, west
  int16_t time_zone;  // whole hours west of Greenwich
  int year;           // calendar year; the caller chooses it
  // The local-clock setting: its zone places the window, its daylight rule
  // decides which rows are on daylight time. A setting with periods (a
  // zone's own clock) replaces time_zone too: each row is searched on the
  // offset of its local noon and the window starts at 16:00 of the day
  // before on that clock.
  ClockZone clock{};
};

// 16:00 local standard time of the day before the input's date, in seconds
// since 1970: the instant the table's first day and the chart's window start.
int64_t event_window_start(const EventTableInput& input);

// The table for the day before the input's date and the three days from it.
// The local clock's daylight flag at the window start and at each following
// day (16:00 standard time) decides whether the row is searched on daylight
// time. Each event's clock time is that of the clock in force at its own
// instant, as the chart's column clock reads it: on a switch day the events
// before 2:00 standard time are on the other clock than the rest of the row.
// The hook is called twice per search pass; when it answers STOP the table
// is not finished and nothing is returned.
std::optional<EventTable> compute_event_table(const EventTableInput& input, const ProgressHook& progress);
// The same without a hook: it always finishes.
EventTable compute_event_table(const EventTableInput& input);

// The moon's elongation from the sun at day number d as a percentage of 180
// degrees.
float illumination_percent(double d);

// Elongation in [0, pi] of a body at ecliptic longitude lambda and latitude
// beta from the sun at longitude sun_lambda (radians).
double moon_elongation(double lambda, double beta, double sun_lambda);
