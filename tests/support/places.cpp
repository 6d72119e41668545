#include "support/places.h"

#include <cstring>

#include "places/gazetteer.h"
#include "state/app_state.h"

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

void select_place(PlaceIndex p) {
  app.region = p.region;
  app.area = p.area;
  app.place = p.place;
  derive_current_place();
}

PlaceIndex select_little_rock() {
  PlaceIndex lr = find_place("Pulaski H-M", "Little Rock");
  if (lr.region >= 0) select_place(lr);
  return lr;
}
