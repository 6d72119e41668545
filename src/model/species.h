// The eight fish species, their seasonal levels and their ranking for a
// prediction's window.
#pragma once
#include <cstdint>

#include "model/activity.h"

constexpr int SPECIES_COUNT = 8;
constexpr int SPECIES_KNOTS = 8;
struct SeasonKnot {
  int16_t day;         // 0-based day of the year
  uint8_t value;       // level at that day
  uint8_t slope_code;  // quarter points per day: up to 128 itself, above 128 means 128 - code
};
struct SpeciesSeason {
  const char* name;
  SeasonKnot knots[SPECIES_KNOTS];
};
extern const SpeciesSeason SPECIES_SEASONS[SPECIES_COUNT];

int slope_from_code(uint8_t code);
// Level of a species on day D (0 or more, no upper limit).
int species_level(int species, int16_t day);
// The day the ranking is taken on: the last swept step's 0-based day of the
// year + 2.
int16_t species_ranking_day(const ActivityWindow& window);
// Species indices ordered by level, highest first; equal levels keep the
// table order. levels receives the level of each position when given.
void rank_species(int16_t day, int order[SPECIES_COUNT], int levels[SPECIES_COUNT] = nullptr);
