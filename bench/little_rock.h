// The place and date of the benchmarks' charts: Little Rock on 3 April (the
// README's chart), with daylight saving time as in Arkansas, made the fresh
// program's current place and date.
#pragma once
#include <cstdlib>

#include "state/program.h"

inline void set_little_rock_april_3(Program& prog) {
  setenv("TZ", "CST6CDT", 1);
  prog.app.place_name = "Little Rock";
  prog.app.latitude = 3445;
  prog.app.longitude = 9217;
  prog.app.time_zone = 6;
  prog.app.month = 3;
  prog.app.day = 3;
}
