// Prints the program's moon transits, twilight and lunar phases for
// tools/accuracy/transits.py, one JSON object a line. Instants are day
// numbers of Universal Time (Julian Day - 2415020, the same count as a
// PyEphem date).
//
//   solunar_grid days    local days at a grid of sites, 1900-2100: the 1st,
//                        11th and 21st of every month of two years a decade
//                        (the 2nd and 7th) and of 2100; the day is the 24
//                        hours from local mean-zone midnight
//   solunar_grid lunar   every principal phase, perigee and apogee from
//                        1900-01-01 to 2101-01-01
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "astro/phases.h"
#include "astro/time_base.h"
#include "astro/transit.h"
#include "astro/twilight.h"

namespace {

struct GridSite {
  const char* name;
  double latitude, longitude;  // degrees, east positive
};

constexpr GridSite SITES[] = {
    {"equator", 0.0, 0.0},          {"little-rock", 34.5, -91.55}, {"greenwich", 51.48, 0.0},
    {"cape-town", -33.92, 18.42},   {"dunedin", -45.87, 170.5},    {"helsinki", 60.17, 24.94},
    {"fairbanks", 64.84, -147.72},  {"tromso", 69.65, 18.96},      {"longyearbyen", 78.22, 15.65},
    {"ushuaia", -54.8, -68.3},      {"mcmurdo", -77.85, 166.67},   {"tokyo", 35.68, 139.69},
    {"mexico-city", 19.43, -99.13}, {"sao-paulo", -23.55, -46.63}, {"alert", 82.5, -62.35},
    {"north-88", 88.0, 0.0},
};

const char* state_name(TwilightState s) {
  switch (s) {
    case TwilightState::CROSSINGS: return "crossings";
    case TwilightState::NEVER: return "never";
    case TwilightState::ALL_DAY: break;
  }
  return "all_day";
}

void print_list(const double* v, int n) {
  std::printf("[");
  for (int i = 0; i < n; ++i) std::printf("%s%.8f", i ? "," : "", v[i]);
  std::printf("]");
}

void print_twilight(const char* name, const Twilight& t) {
  std::printf(",\"%s\":{\"state\":\"%s\",\"dawn\":", name, state_name(t.state));
  print_list(t.dawn, t.dawn_count);
  std::printf(",\"dusk\":");
  print_list(t.dusk, t.dusk_count);
  std::printf("}");
}

void days() {
  for (const GridSite& g : SITES) {
    const Observer site{g.latitude * ASTRO_PI / 180, g.longitude * ASTRO_PI / 180};
    const double zone_days = std::round(g.longitude / 15.0) / 24.0;
    for (int decade = 1900; decade <= 2100; decade += 10) {
      for (int year : {decade + 2, decade + 7}) {
        if (decade == 2100) year = 2100;
        for (int month = 1; month <= 12; ++month) {
          for (int day : {1, 11, 21}) {
            const double start = day_number_from_date(month, day, year) - zone_days;
            const double end = start + 1.0;
            const MoonTransits m = moon_transits(site, start, end);
            const TwilightDay tw = twilight_day(site, start, end);
            std::printf(
                "{\"site\":\"%s\",\"lat\":%.4f,\"lon\":%.4f,\"year\":%d,\"start\":%.8f,\"end\":%.8f,\"upper\":[",
                g.name, g.latitude, g.longitude, year, start, end);
            for (int i = 0; i < m.upper_count; ++i)
              std::printf("%s[%.8f,%.6f]", i ? "," : "", m.upper[i].instant, m.upper[i].altitude * 180 / ASTRO_PI);
            std::printf("],\"lower\":");
            print_list(m.lower, m.lower_count);
            print_twilight("civil", tw.civil);
            print_twilight("nautical", tw.nautical);
            print_twilight("astronomical", tw.astronomical);
            std::printf("}\n");
          }
        }
        if (decade == 2100) break;
      }
    }
  }
}

void lunar() {
  static constexpr const char* PHASES[] = {"new", "first_quarter", "full", "last_quarter"};
  const double last = day_number_from_date(1, 1.0, 2101);
  for (double start = day_number_from_date(1, 1.0, 1900); start < last; start += 30.0) {
    const double end = std::fmin(start + 30.0, last);
    const LunarEvents e = lunar_events(start, end);
    for (int i = 0; i < e.phase_count; ++i)
      std::printf("{\"kind\":\"%s\",\"t\":%.8f}\n", PHASES[static_cast<int>(e.phases[i].phase)], e.phases[i].instant);
    for (int i = 0; i < e.perigee_count; ++i)
      std::printf("{\"kind\":\"perigee\",\"t\":%.8f,\"km\":%.3f}\n", e.perigee[i], moon_distance_km(e.perigee[i]));
    for (int i = 0; i < e.apogee_count; ++i)
      std::printf("{\"kind\":\"apogee\",\"t\":%.8f,\"km\":%.3f}\n", e.apogee[i], moon_distance_km(e.apogee[i]));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "days") == 0) {
    days();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "lunar") == 0) {
    lunar();
    return 0;
  }
  std::fprintf(stderr, "usage: solunar_grid days|lunar\n");
  return 2;
}
