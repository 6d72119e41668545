#include "places/gazetteer.h"

#include "state/special_places.h"
#include "state/app_state.h"

bool outside_state_box(int16_t latitude, int16_t longitude) {
  return latitude > gazetteer.lat_max || latitude < gazetteer.lat_min || longitude > gazetteer.lon_max ||
         longitude < gazetteer.lon_min;
}

void derive_current_place() {
  const Region& region = gazetteer.regions[app.region];
  if (app.area == region.area_count) {
    const SpecialPlace& p = special_places[app.place];
    app.area_name = SPECIAL_AREA_TITLE;
    app.time_zone = p.time_zone;
    app.place_name = p.name;
    app.latitude = p.latitude;
    app.longitude = p.longitude;
    return;
  }
  const Area& area = region.areas[app.area];
  const Place& p = area.places[app.place];
  app.area_name = area.name;
  app.time_zone = area.time_zone;
  app.place_name = p.name;
  app.latitude = p.latitude;
  app.longitude = p.longitude;
}
