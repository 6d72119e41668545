// What every read of a profile, however damaged, must leave behind.
#pragma once
#include <cstring>

#include "places/gazetteer.h"
#include "places/profile.h"
#include "state/program.h"

// nullptr when the state is sane, else what is wrong.
inline const char* profile_state_fault(const Program& prog) {
  if (prog.special.count < 0 || prog.special.count > MAX_SPECIAL_PLACES) return "special_count out of range";
  for (int i = 0; i < MAX_SPECIAL_PLACES; ++i) {
    const SpecialPlace& p = prog.special.places[i];
    if (std::memchr(p.name, '\0', sizeof p.name) == nullptr) return "special name not terminated";
    if (i >= prog.special.count) continue;
    if (outside_state_box(p.latitude, p.longitude)) return "special place outside the state";
    if (p.time_zone < 5 || p.time_zone > 10) return "special time zone out of range";
  }
  if (prog.app.region < 0 || prog.app.region >= gazetteer.region_count) return "region out of range";
  const Region& region = gazetteer.regions[prog.app.region];
  if (prog.app.area < 0 || prog.app.area > region.area_count) return "area out of range";
  const char* name = nullptr;
  if (prog.app.area == region.area_count) {
    if (prog.app.place < 0 || prog.app.place >= prog.special.count) return "special place index out of range";
    name = prog.special.places[prog.app.place].name;
    if (std::strcmp(prog.app.area_name, SPECIAL_AREA_TITLE) != 0) return "wrong area name";
  } else {
    const Area& area = region.areas[prog.app.area];
    if (prog.app.place < 0 || prog.app.place >= area.place_count) return "place index out of range";
    name = area.places[prog.app.place].name;
    if (prog.app.area_name != area.name) return "wrong area name";
  }
  if (prog.app.place_name != name) return "place name not derived";
  if (name[0] == '#' || name[0] == '-') return "unselectable place is current";
  if (prog.app.printer_model < 0 || prog.app.printer_model >= PRINTER_MODEL_COUNT) return "printer model out of range";
  if (std::memchr(prog.app.printer_port, '\0', sizeof prog.app.printer_port) == nullptr) return "port not terminated";
  if (!profile_port_is_valid(prog.app.printer_port)) return "port not one of the outputs";
  return nullptr;
}
