// Places of the gazetteer by name, and making one the current place.
#pragma once
#include <cstdint>

#include "state/program.h"

struct PlaceIndex {
  int16_t region = -1, area = -1, place = -1;
};

// Where the gazetteer place of that name lies in the area of that name, or
// all -1.
PlaceIndex find_place(const char* area, const char* name);
// Makes the place current and derives AppState's place fields from it.
void select_place(Program& prog, PlaceIndex p);
// Little Rock in "Pulaski H-M" (34 45 N, 92 17 W, zone 6) made current; its
// index, all -1 when the gazetteer has no such place.
PlaceIndex select_little_rock(Program& prog);
