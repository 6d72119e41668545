// The astronomy of a local day beside the model: the moon's transits,
// the three twilights and the phase name, and the moon's principal phases
// and apsides in an interval. Instants are UTC seconds since 1970.
#pragma once
#include <cstdint>
#include <vector>

struct SkyEdge {
  enum State { AT_TIME, NEVER, ALL_DAY } state = NEVER;
  int64_t utc = 0;  // when AT_TIME
};

struct SkyDay {
  int upper_count = 0, lower_count = 0;
  int64_t upper[2]{}, lower[2]{};
  double upper_altitude[2]{};  // degrees, geometric, at each upper transit
  // Civil, nautical, astronomical: the day's first dawn and the dusk after
  // it (which may fall after the day's midnight).
  SkyEdge dawn[3], dusk[3];
  const char* phase = "";  // "Waxing Gibbous"
};

// The day [start_utc, end_utc) at a place (degrees, north and east positive).
SkyDay sky_day(double latitude, double east_longitude, int64_t start_utc, int64_t end_utc);

// The principal phases, perigees and apogees in [start_utc, end_utc), in
// time order. kind: 0 new moon, 1 first quarter, 2 full moon, 3 last
// quarter, 4 perigee, 5 apogee.
struct SkyMoonEvent {
  int kind = 0;
  int64_t utc = 0;
};
std::vector<SkyMoonEvent> sky_moon_events(int64_t start_utc, int64_t end_utc);
