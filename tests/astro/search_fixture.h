// The search of one calendar day (of 1994 unless told) at a DDMM place.
#pragma once

#include "astro/rise_set.h"
#include "astro/time_base.h"

struct DaySearch {
  RiseSetSite site;
  double day;
};

inline DaySearch day_search(int month, int day, double zone = 6, int16_t lat = 3430, int16_t lon = 9133,
                            int year = 1994) {
  // 14:24 UT of the day before names the date, as the event table sets it.
  return {{ddmm_to_degrees(lat) * ASTRO_PI / 180, -ddmm_to_degrees(lon) * ASTRO_PI / 180, zone},
          day_number_from_date(month, day, year) - 0.4 + 1};
}

inline RiseSetResult search_day(int month, int day, Body body, const ProgressHook& hook = {}, double zone = 6,
                                int16_t lat = 3430, int16_t lon = 9133, int year = 1994) {
  const DaySearch d = day_search(month, day, zone, lat, lon, year);
  return find_rise_set(body, d.site, d.day, hook);
}
