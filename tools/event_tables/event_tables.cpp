// Prints the event table of every gazetteer place on 24 dates of the year
// (the 3rd and the 18th of each month), one line per table: the sixteen
// clock times as the chart prints them, the illumination and nearness as
// the chart uses them (exact float bits), a hash of the smoothed activity
// curve drawn from the table (every column's float bits) and the raw times
// (exact double bits). Two builds' outputs compare with diff; `--printed`
// leaves out the raw times, so that only what reaches the screen is
// compared. `--year YYYY` takes the tables of another year, `--every-day`
// every date of the year instead of the 24, `--place-step N` every Nth place
// only.
//
//   event_tables [--printed] [--year YYYY] [--every-day] [--place-step N]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "astro/event_table.h"
#include "chart/layout.h"
#include "model/day_model.h"
#include "places/gazetteer.h"
#include "state/dates.h"

int main(int argc, char** argv) {
  bool printed_only = false, every_day = false;
  int year = DEFAULT_PREDICTION_YEAR, place_step = 1;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--printed") == 0) {
      printed_only = true;
    } else if (std::strcmp(argv[k], "--every-day") == 0) {
      every_day = true;
    } else if (std::strcmp(argv[k], "--year") == 0 && k + 1 < argc) {
      year = std::atoi(argv[++k]);
    } else if (std::strcmp(argv[k], "--place-step") == 0 && k + 1 < argc && std::atoi(argv[k + 1]) > 0) {
      place_step = std::atoi(argv[++k]);
    } else {
      std::fprintf(stderr, "usage: event_tables [--printed] [--year YYYY] [--every-day] [--place-step N]\n");
      return 2;
    }
  }
  // (month 0-11, day) of each table.
  std::vector<std::pair<int, int>> dates;
  for (int month = 0; month < 12; ++month) {
    if (every_day) {
      for (int day = 1; day <= days_in_month(month, year); ++day) dates.push_back({month, day});
    } else {
      for (int day : {3, 18}) dates.push_back({month, day});
    }
  }
  const ClockZone clock = parse_clock_zone("CST6CDT");
  int place_index = 0;
  for (int r = 0; r < gazetteer.region_count; ++r) {
    const Region& region = gazetteer.regions[r];
    for (int a = 0; a < region.area_count; ++a) {
      const Area& area = region.areas[a];
      for (int p = 0; p < area.place_count; ++p) {
        const Place& place = area.places[p];
        if (place_index++ % place_step != 0) continue;
        for (const auto& [month, day] : dates) {
          EventTableInput in{int16_t(month), int16_t(day), place.latitude, place.longitude, area.time_zone, year};
          in.clock = clock;
          const DayModel m = compute_day_model(in);
          const EventTable& t = m.table;
          std::printf("%s %d/%d", place.name, month + 1, day);
          for (const EventRow& row : t.rows)
            for (double v : {row.sunrise, row.sunset, row.moonrise, row.moonset})
              std::printf(" %s", format_clock_time(v).text);
          for (int i = 0; i < 4; ++i) std::printf(" %a %a", double(t.illumination[i]), double(t.nearness[i]));
          // The 480-line chart's curve; FNV-1a over the float bits.
          const ActivityCurve curve = scaled_curve(m.smoothed, chart_curve_scale(CHART_LAYOUTS[2]));
          uint64_t hash = 14695981039346656037ull;
          for (float v : curve) {
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
          }
          std::printf(" %016llx", (unsigned long long)hash);
          if (!printed_only)
            for (const EventRow& row : t.rows)
              for (double v : {row.sunrise, row.sunset, row.moonrise, row.moonset}) std::printf(" %a", v);
          std::printf("\n");
        }
      }
    }
  }
  return 0;
}
