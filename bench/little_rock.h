// The place and date of the benchmarks' charts: Little Rock on 3 April (the
// README's chart), with daylight saving time as in Arkansas.
#pragma once
#include <cstdlib>

#include "state/app_state.h"

inline void set_little_rock_april_3() {
  setenv("TZ", "CST6CDT", 1);
  app_state_reset();
  app.place_name = "Little Rock";
  app.latitude = 3445;
  app.longitude = 9217;
  app.time_zone = 6;
  app.month = 3;
  app.day = 3;
}
