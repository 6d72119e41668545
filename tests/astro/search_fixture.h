// Sets the search record for one calendar day of 1994 at a DDMM place.
#pragma once

#include "astro/rise_set.h"
#include "astro/time_base.h"

inline void set_search_day(int month, int day, Body body, double zone = 6, int16_t lat = 3430,
                           int16_t lon = 9133) {
  event_search.latitude = ddmm_to_degrees(lat) * ASTRO_PI / 180;
  event_search.longitude = -ddmm_to_degrees(lon) * ASTRO_PI / 180;
  event_search.zone = zone;
  // 14:24 UT of the day before names the date, as the event table sets it.
  event_search.day = day_number_from_date(month, day, 1994) - 0.4 + 1;
  event_search.body = body;
}
