// Prints the sun's and the moon's risings and settings from horizon_day for
// a world grid, for tools/accuracy/horizon.py: latitudes -75 to +75 every
// 5 degrees at twelve longitudes, each named by a real time zone whose
// territory lies at or near it, on six dates of every tenth year from 1900
// to 2100 (6 January, 21 March, 6 May, 21 June, 21 September, 21 December:
// the solstices and equinoxes and two days between). The local day is midnight to midnight of that zone's
// clock (the time-zone database through src/zones). One JSON object a line,
// instants as day numbers of Universal Time (the PyEphem date count):
//
//   {"lat":65,"lon":13.4,"zone":"Europe/Berlin","date":"2027-06-21",
//    "body":"sun","start":...,"end":...,"state":"crossings",
//    "events":[[46557.91,"rise"],...]}
//
//   horizon_grid > grid.jsonl
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "astro/horizon_events.h"
#include "zones/time_zone.h"

namespace {

// time_base.h and the zones both name a LocalClock: the grid takes only the zones.
constexpr double PI = 3.141592653589793;

struct Meridian {
  double longitude;  // degrees east
  const char* zone;
};

constexpr Meridian MERIDIANS[] = {
    {-157.86, "Pacific/Honolulu"}, {-118.24, "America/Los_Angeles"}, {-87.65, "America/Chicago"},
    {-74.01, "America/New_York"},  {-46.63, "America/Sao_Paulo"},    {-25.67, "Atlantic/Azores"},
    {0.0, "Europe/London"},        {13.40, "Europe/Berlin"},         {88.36, "Asia/Kolkata"},
    {139.69, "Asia/Tokyo"},        {151.21, "Australia/Sydney"},     {174.76, "Pacific/Auckland"},
};

// Unix seconds to a day number: 1970-01-01 0h UT is day 25567.5.
double day_number(int64_t unix_seconds) { return 25567.5 + double(unix_seconds) / 86400.0; }

const char* state_name(HorizonState s) {
  switch (s) {
    case HorizonState::CROSSINGS: return "crossings";
    case HorizonState::UP_ALL_DAY: return "up";
    case HorizonState::DOWN_ALL_DAY: break;
  }
  return "down";
}

}  // namespace

int main() {
  for (const Meridian& m : MERIDIANS) {
    const TimeZoneLoad load = load_time_zone(m.zone);
    if (!load.ok) {
      std::fprintf(stderr, "%s\n", load.error.c_str());
      return 1;
    }
    for (int lat = -75; lat <= 75; lat += 5) {
      const Observer site{lat * PI / 180, m.longitude * PI / 180};
      for (int year = 1900; year <= 2100; year += 10) {
        for (auto [month, mday] : {std::pair{1, 6}, {3, 21}, {5, 6}, {6, 21}, {9, 21}, {12, 21}}) {
          const double start = day_number(local_midnight(load.zone, year, month, mday));
          const double end = day_number(local_midnight(load.zone, year, month, mday + 1));
          for (Luminary body : {Luminary::SUN, Luminary::MOON}) {
            const HorizonDay d = horizon_day(body, site, start, end);
            std::printf(
                "{\"lat\":%d,\"lon\":%.2f,\"zone\":\"%s\",\"date\":\"%04d-%02d-%02d\",\"body\":\"%s\","
                "\"start\":%.8f,\"end\":%.8f,\"state\":\"%s\",\"events\":[",
                lat, m.longitude, m.zone, year, month, mday, body == Luminary::SUN ? "sun" : "moon", start, end,
                state_name(d.state));
            for (int i = 0; i < d.count; ++i)
              std::printf("%s[%.8f,\"%s\"]", i ? "," : "", d.events[i].instant,
                          d.events[i].kind == HorizonCrossing::RISE ? "rise" : "set");
            std::printf("]}\n");
          }
        }
      }
    }
  }
  return 0;
}
