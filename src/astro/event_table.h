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
