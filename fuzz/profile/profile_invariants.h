// What every read of a profile, however damaged, must leave behind.
#pragma once
#include <cstring>

#include "places/gazetteer.h"
#include "places/profile.h"
#include "state/special_places.h"
#include "state/app_state.h"

// nullptr when the state is sane, else what is wrong.
inline const char* profile_state_fault() {
  if (special_count < 0 || special_count > MAX_SPECIAL_PLACES) return "special_count out of range";
  for (int i = 0; i < MAX_SPECIAL_PLACES; ++i) {
    const SpecialPlace& p = special_places[i];
    if (std::memchr(p.name, '\0', sizeof p.name) == nullptr) return "special name not terminated";
    if (i >= special_count) continue;
    if (outside_state_box(p.latitude, p.longitude)) return "special place outside the state";
    if (p.time_zone < 5 || p.time_zone > 10) return "special time zone out of range";
  }
  if (app.region < 0 || app.region >= gazetteer.region_count) return "region out of range";
  const Region& region = gazetteer.regions[app.region];
  if (app.area < 0 || app.area > region.area_count) return "area out of range";
  const char* name = nullptr;
  if (app.area == region.area_count) {
    if (app.place < 0 || app.place >= special_count) return "special place index out of range";
    name = special_places[app.place].name;
    if (std::strcmp(app.area_name, SPECIAL_AREA_TITLE) != 0) return "wrong area name";
  } else {
    const Area& area = region.areas[app.area];
    if (app.place < 0 || app.place >= area.place_count) return "place index out of range";
    name = area.places[app.place].name;
    if (app.area_name != area.name) return "wrong area name";
  }
  if (app.place_name != name) return "place name not derived";
  if (name[0] == '#' || name[0] == '-') return "unselectable place is current";
  if (app.printer_model < 0 || app.printer_model >= PRINTER_MODEL_COUNT) return "printer model out of range";
  if (std::memchr(app.printer_port, '\0', sizeof app.printer_port) == nullptr) return "port not terminated";
  if (!profile_port_is_valid(app.printer_port)) return "port not one of the outputs";
  return nullptr;
}
