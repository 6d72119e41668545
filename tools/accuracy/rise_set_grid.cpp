// Prints the program's sunrise, sunset, moonrise and moonset, as the event
// table computes them, for the first place of every region of the gazetteer
// on dates of every decade from 1900 to 2100: the 1st-4th and the 16th-19th
// of every month of two years of each decade (the decade's 2nd and 7th year;
// 2100 alone for its decade). Times are clock hours of the place's standard
// zone, no daylight time. One line per place and day:
//
//   latitude longitude zone year month day sunrise sunset moonrise moonset
//
// latitude and longitude as DDMM (north, west), zone in hours west, times in
// hours with six decimals; a moonrise of 0 and a moonset of 24 mean none that
// day (the sun's fields follow the same rule).
//
//   rise_set_grid > grid.txt
#include <cstdio>
#include <vector>

#include "astro/calendar.h"
#include "astro/event_table.h"
#include "places/gazetteer.h"
#include "state/dates.h"

int main() {
  const ClockZone standard = parse_clock_zone("CST6");  // its daylight part absent: zone time all year
  std::vector<int> years;
  for (int decade = PREDICTION_YEAR_MIN; decade <= PREDICTION_YEAR_MAX; decade += 10)
    for (int y : {decade + 2, decade + 7})
      if (y <= PREDICTION_YEAR_MAX) years.push_back(y);
  years.push_back(PREDICTION_YEAR_MAX);
  for (int r = 0; r < gazetteer.region_count; ++r) {
    const Area& area = gazetteer.regions[r].areas[0];
    const Place& place = area.places[0];
    for (int year : years) {
      for (int month = 0; month < 12; ++month) {
        for (int day : {2, 17}) {
          EventTableInput in{int16_t(month), int16_t(day), place.latitude, place.longitude, area.time_zone, year};
          in.clock = standard;
          const EventTable t = compute_event_table(in);
          for (int i = 0; i < 4; ++i) {
            const CivilDate date = civil_from_days(days_since_1970(month, day - 1 + i, year));
            const EventRow& row = t.rows[i];
            std::printf("%d %d %d %lld %d %d %.6f %.6f %.6f %.6f\n", place.latitude, place.longitude, area.time_zone,
                        (long long)date.year, date.month + 1, date.day, row.sunrise, row.sunset, row.moonrise,
                        row.moonset);
          }
        }
      }
    }
  }
  return 0;
}
