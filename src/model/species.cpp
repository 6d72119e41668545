#include "model/species.h"

#include <utility>

#include "astro/time_base.h"

// Slope codes: up to 128 the slope itself, above 128 the slope 128 - code.
const SpeciesSeason SPECIES_SEASONS[SPECIES_COUNT] = {
    {"Catfish",
     {{0, 2, 1}, {97, 25, 6}, {133, 80, 133}, {157, 50, 0}, {168, 50, 5}, {210, 100, 132}, {312, 2, 0}, {365, 2, 0}}},
    {"Crappie",
     {{0, 10, 0}, {37, 10, 13}, {68, 90, 131}, {174, 20, 0}, {221, 20, 4}, {248, 50, 133}, {278, 10, 0}, {365, 10, 0}}},
    {"Largemouth Bass",
     {{0, 10, 0}, {37, 10, 4}, {113, 90, 134}, {174, 5, 0}, {248, 5, 3}, {300, 50, 132}, {350, 5, 0}, {365, 5, 0}}},
    {"Striped Bass",
     {{0, 80, 130},
      {133, 25, 10},
      {151, 70, 0},
      {210, 70, 0},
      {265, 70, 134},
      {290, 30, 6},
      {332, 90, 0},
      {365, 90, 0}}},
    {"Sunfish",
     {{0, 2, 0}, {84, 2, 8}, {133, 95, 134}, {181, 25, 0}, {234, 25, 3}, {265, 50, 136}, {290, 2, 0}, {365, 2, 0}}},
    {"Trout",
     {{0, 50, 0},
      {43, 50, 80},
      {45, 90, 131},
      {181, 0, 0},
      {299, 0, 90},
      {304, 90, 130},
      {332, 75, 131},
      {365, 50, 0}}},
    {"Walleye",
     {{0, 30, 3}, {68, 80, 133}, {133, 5, 129}, {151, 2, 0}, {151, 2, 0}, {151, 2, 0}, {300, 2, 1}, {365, 25, 0}}},
    {"White Bass",
     {{0, 20, 0}, {51, 20, 7}, {97, 95, 132}, {168, 25, 0}, {234, 25, 2}, {265, 40, 134}, {290, 2, 0}, {365, 2, 0}}},
};

int slope_from_code(uint8_t code) { return code <= 128 ? int(code) : 128 - int(code); }

int species_level(int species, int16_t day) {
  const SeasonKnot* knots = SPECIES_SEASONS[species].knots;
  int k = 0;
  while (k < SPECIES_KNOTS && knots[k].day < day) ++k;
  // The level comes from the knot before the first one on or after the day;
  // past the last knot, from the last knot.
  const SeasonKnot& knot = k == SPECIES_KNOTS ? knots[SPECIES_KNOTS - 1] : knots[k > 0 ? k - 1 : 0];
  const int16_t product = int16_t((day - knot.day) * slope_from_code(knot.slope_code));
  const int level = knot.value + product / 4;
  return level < 0 ? 0 : level;
}

int16_t species_ranking_day(const ActivityWindow& window) {
  return int16_t(local_clock(window.step_instant(LAST_SWEPT_STEP), window.clock).yday + 2);
}

void rank_species(int16_t day, int order[SPECIES_COUNT], int levels[SPECIES_COUNT]) {
  int level[SPECIES_COUNT];
  for (int s = 0; s < SPECIES_COUNT; ++s) {
    order[s] = s;
    level[s] = species_level(s, day);
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int p = 0; p + 1 < SPECIES_COUNT; ++p) {
      if (level[p + 1] > level[p]) {
        std::swap(level[p], level[p + 1]);
        std::swap(order[p], order[p + 1]);
        swapped = true;
      }
    }
  }
  if (levels)
    for (int p = 0; p < SPECIES_COUNT; ++p) levels[p] = level[p];
}
