#include "state/special_places.h"

#include <cstring>

SpecialPlace special_places[MAX_SPECIAL_PLACES];
int16_t special_count = 0;

void special_places_clear() {
  std::memset(special_places, 0, sizeof special_places);
  special_count = 0;
}
