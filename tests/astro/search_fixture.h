// The search record for one calendar day (of 1994 unless told) at a DDMM place.
#pragma once

#include "astro/rise_set.h"
#include "astro/time_base.h"

inline EventSearch search_record(int month, int day, Body body, double zone = 6, int16_t lat = 3430,
                                 int16_t lon = 9133, int year = 1994) {
  EventSearch s{};
  s.latitude = ddmm_to_degrees(lat) * ASTRO_PI / 180;
  s.longitude = -ddmm_to_degrees(lon) * ASTRO_PI / 180;
  s.zone = zone;
  // 14:24 UT of the day before names the date, as the event table sets it.
  s.day = day_number_from_date(month, day, year) - 0.4 + 1;
  s.body = body;
  return s;
}
