// The user's own places ("'Special' Places"), kept in the profile file.
#pragma once
#include <cstdint>

constexpr int MAX_SPECIAL_PLACES = 21;
constexpr int SPECIAL_NAME_MAX = 20;  // characters, without the terminator

// The title of the pseudo-area that lists the user's places.
inline constexpr char SPECIAL_AREA_TITLE[] = "'Special' Places";

struct SpecialPlace {
  char name[SPECIAL_NAME_MAX + 1];
  int16_t latitude;   // DDMM, north
  int16_t longitude;  // DDMM, west
  int16_t time_zone;  // hours west of Greenwich
};

// Slots 0 .. special_count - 1 are in use, in list order. The editor writes a
// new place's name straight into slot special_count.
extern SpecialPlace special_places[MAX_SPECIAL_PLACES];
extern int16_t special_count;

// Empties the store: every slot zero-filled, no places in use.
void special_places_clear();
