// A place the interactive program was started on from the command line
// instead of the profile's: current until the user chooses another place in
// the menus. The profile never holds it; its own place stays as it was read.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "astro/time_base.h"
#include "state/app_state.h"

struct RunPlace {
  std::string name;       // code page 437: the title banner and the chart's title
  std::string area_text;  // code page 437: the area banner ("Ile-de-France, France")
  std::string zone_name;  // the location banner's zone ("Europe/Paris"); empty: time_zone's hours
  int16_t latitude = 0;   // DDMM, north; negative: south
  int16_t longitude = 0;  // DDMM, west; negative: east
  int16_t time_zone = 0;  // whole hours west of Greenwich of the place's standard time
  // The clock setting of the place for a date (month 0-11); empty: TZ's
  // setting with the US daylight rule, as for the gazetteer's places.
  std::function<ClockZone(int year, int month, int day)> clock;
};

// Makes the place current: AppState's place fields and its run clock. The
// place must stay where it is while it is current. The region, area and
// place indices (the profile's place) are left as they are.
void enter_run_place(AppState& app, const RunPlace& place);
// Ends a current run place (and any run clock); derive_current_place does
// this when a place of the gazetteer or the user's becomes current.
void leave_run_place(AppState& app);
