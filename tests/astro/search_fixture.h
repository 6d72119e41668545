// The search of one calendar day (of 1994 unless told) at a DDMM place.
#pragma once

#include "astro/event_table.h"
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

// Sun and moon times of one date searched directly on a number of zone
// hours, as an event table row holds them (0.0 no rise, 24.0 no set).
inline EventRow searched(int month, int day, double zone, int16_t lat = 3430, int16_t lon = 9133, int year = 1994) {
  EventRow r{};
  const RiseSetResult sun = search_day(month, day, SUN, {}, zone, lat, lon, year);
  r.sunrise = (sun.flags & NO_RISE) ? 0.0 : sun.rise;
  r.sunset = (sun.flags & NO_SET) ? 24.0 : sun.set;
  const RiseSetResult moon = search_day(month, day, MOON, {}, zone, lat, lon, year);
  r.moonrise = (moon.flags & NO_RISE) ? 0.0 : moon.rise;
  r.moonset = (moon.flags & NO_SET) ? 24.0 : moon.set;
  return r;
}
