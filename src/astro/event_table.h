// The four-day event table: sun and moon rise and set clock times for the day
// before the selected date and the three days from it, with the moon's
// illumination and nearness per day.
#pragma once

struct EventRow {
  double sunrise;   // local clock hours after local midnight
  double sunset;
  double moonrise;  // 0.0 when the moon does not rise that day
  double moonset;   // 24.0 when the moon does not set that day
};

using EventTable = EventRow[4];

extern EventTable event_table;
extern float illumination[4];  // percent of 180 degrees of elongation: 0 new, 100 full
extern float nearness[4];      // (parallax - 0.0156) / 0.0023: larger is nearer

#include <cstdint>

// What the event table needs of the current place and date; the chart copies
// it from the program's state.
struct EventTableInput {
  int16_t month;      // 0 = January
  int16_t day;        // 1-31
  int16_t latitude;   // DDMM, north
  int16_t longitude;  // DDMM, west
  int16_t time_zone;  // whole hours west of Greenwich
};

// Fills event_table, illumination and nearness for the day before the
// selected date of the prediction year and the three days from it. start is
// 16:00 local standard time of the day before the selected date, in seconds
// since 1970-01-01 00:00 UT, built with local_clock_zone_seconds(); the
// local clock's daylight flag for it and each following day decides whether
// the row's times are on daylight time.
void compute_event_table(int32_t start, const EventTableInput& input);

// The moon's elongation from the sun at day number d as a percentage of 180
// degrees.
float illumination_percent(double d);

// Elongation in [0, pi] of a body at ecliptic longitude lambda and latitude
// beta from the sun at longitude sun_lambda (radians).
double moon_elongation(double lambda, double beta, double sun_lambda);
