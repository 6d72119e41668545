// The built-in gazetteer: the constant table of regions, areas and places of
// the state, the state box, and the derivation of the current place.
#pragma once
#include <cstdint>

#include "state/program.h"

// Coordinates are DDMM: degrees * 100 + minutes, latitudes north, longitudes
// west and positive. Time zones are whole hours west of Greenwich.
struct Place {
  const char* name;
  int16_t latitude;
  int16_t longitude;
};

struct Area {
  const char* name;
  const Place* places;  // display order (byte order of the names)
  int16_t place_count;
  int16_t time_zone;
};

struct Region {
  const char* name;
  const Area* areas;   // display order
  int16_t area_count;  // an area index equal to this is the 'Special' Places pseudo-area
};

struct Gazetteer {
  const char* state_name;
  int16_t region_count;
  int16_t lat_min, lat_max;  // the state box, edges included
  int16_t lon_min, lon_max;
  const Region* regions;
};

// The shipped table, generated at build time from data/gazetteer.tsv.
// Read-only; callers check indices against the counts.
extern const Gazetteer gazetteer;

// True when the position lies outside the state box (its edges belong to it).
bool outside_state_box(int16_t latitude, int16_t longitude);

// A place as the dialogs choose it: a gazetteer place, or one of the user's
// places when area equals the region's area count.
struct PlaceSelection {
  int16_t region, area, place;
};

// Makes the place current: AppState's region, area and place, then the
// fields derive_current_place derives. Checks nothing, as that does.
void make_current_place(Program& prog, PlaceSelection p);

// Sets AppState's area_name, place_name, latitude, longitude and time_zone
// from region, area and place (the user's places when area equals the
// region's area count), ending a run place. Checks nothing: callers
// guarantee valid indices.
void derive_current_place(Program& prog);
