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

// The store. Slots 0 .. count - 1 are in use, in list order. The editor
// writes a new place's name straight into slot count. A fresh store is
// empty, every slot zero-filled.
struct SpecialPlaces {
  SpecialPlace places[MAX_SPECIAL_PLACES]{};
  int16_t count = 0;
};
