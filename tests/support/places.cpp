#include "support/places.h"

#include <cstring>

#include "places/gazetteer.h"
#include "state/program.h"

PlaceIndex find_place(const char* area, const char* name) {
  for (int r = 0; r < gazetteer.region_count; ++r) {
    const Region& region = gazetteer.regions[r];
    for (int a = 0; a < region.area_count; ++a) {
      if (std::strcmp(region.areas[a].name, area) != 0) continue;
      for (int p = 0; p < region.areas[a].place_count; ++p)
        if (std::strcmp(region.areas[a].places[p].name, name) == 0) return {int16_t(r), int16_t(a), int16_t(p)};
    }
  }
  return {};
}

void select_place(Program& prog, PlaceIndex p) {
  prog.app.region = p.region;
  prog.app.area = p.area;
  prog.app.place = p.place;
  derive_current_place(prog);
}

PlaceIndex select_little_rock(Program& prog) {
  PlaceIndex lr = find_place("Pulaski H-M", "Little Rock");
  if (lr.region >= 0) select_place(prog, lr);
  return lr;
}
