#include "places/gazetteer.h"

#include "state/program.h"
#include "state/run_place.h"
#include "state/special_places.h"

bool outside_state_box(int16_t latitude, int16_t longitude) {
  return latitude > gazetteer.lat_max || latitude < gazetteer.lat_min || longitude > gazetteer.lon_max ||
         longitude < gazetteer.lon_min;
}

void make_current_place(Program& prog, PlaceSelection p) {
  prog.app.region = p.region;
  prog.app.area = p.area;
  prog.app.place = p.place;
  derive_current_place(prog);
}

void derive_current_place(Program& prog) {
  leave_run_place(prog.app);
  const Region& region = gazetteer.regions[prog.app.region];
  if (prog.app.area == region.area_count) {
    const SpecialPlace& p = prog.special.places[prog.app.place];
    prog.app.area_name = SPECIAL_AREA_TITLE;
    prog.app.time_zone = p.time_zone;
    prog.app.place_name = p.name;
    prog.app.latitude = p.latitude;
    prog.app.longitude = p.longitude;
    return;
  }
  const Area& area = region.areas[prog.app.area];
  const Place& p = area.places[prog.app.place];
  prog.app.area_name = area.name;
  prog.app.time_zone = area.time_zone;
  prog.app.place_name = p.name;
  prog.app.latitude = p.latitude;
  prog.app.longitude = p.longitude;
}
