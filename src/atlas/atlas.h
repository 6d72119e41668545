// Every known place, found by name or by position: the Arkansas gazetteer's
// places, every US place of the USGS GNIS (data/us-places.tsv) and the
// world's cities of GeoNames (data/world-cities.tsv). The tables are compiled
// into the program and read in place; the first call builds the small
// gazetteer index (3030 names), nothing happens at start-up.
// Thread-safe; the views point into the program's constant data.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

enum class PlaceSet : uint8_t { arkansas, us, world };

struct AtlasPlace {
  std::string_view name;        // as the source spells it (UTF-8)
  std::string_view ascii_name;  // world cities: GeoNames' ASCII name; else the name
  PlaceSet set = PlaceSet::us;
  std::string_view state_code;  // Arkansas and US: the state's postal code; world: ISO country code
  std::string_view state;       // "Illinois"; world: the country, "France"
  std::string_view county;      // US: county as GNIS writes it; world: first-level region; may be empty
  double latitude = 0;          // decimal degrees, north positive
  double longitude = 0;         // decimal degrees, east positive
  std::string_view zone;        // IANA zone; Arkansas places: America/Chicago (they keep the
                                // gazetteer's zone hours and the US rule)
  uint32_t population = 0;      // 0: unknown (GNIS has none; see find_place)
  // Arkansas places: their gazetteer indices; -1 elsewhere.
  int16_t region = -1, area = -1, place = -1;
};

// The places a name stands for, best first.
struct PlaceMatch {
  std::vector<AtlasPlace> candidates;
  int chosen = -1;  // index of the place the name means, or -1: none or ambiguous
};

// Finds "NAME[, QUALIFIER...]". The name, folded (fold_name: case, accents,
// '.', apostrophes, St/Mt/Ft), must equal a place's folded name, a world
// city's ASCII name, or for a US place the GeoNames name of its city ("New
// York City"). Each qualifier must equal the place's state or country code
// or name, its county or region (" County" after it optional), or for a US
// place "US", "USA" or "United States": "Springfield, IL", "Springfield,
// Illinois", "Paris, France", "Paris, FR", "Anchorage".
//
// Candidates are ranked by population, highest first. A US place has the
// population of the GeoNames city it is (same name and state, within 30 km;
// data/gen_atlas.cpp), other US and gazetteer places have none. Places
// without population keep the order Arkansas gazetteer (table order), US
// (state code, county, name), world. The first candidate is chosen when it
// is the only one or its population is larger than the second's; otherwise
// the name is ambiguous and chosen is -1.
PlaceMatch find_place(std::string_view query);

// Every place whose folded name (or other name, as for find_place) contains
// the folded pattern: Arkansas, then US, then world places, each set by
// folded name; at most limit rows (0: all).
std::vector<AtlasPlace> search_places(std::string_view pattern, size_t limit = 0);

struct NearestPlace {
  AtlasPlace place;
  double distance_km = 0;  // great-circle distance on a 6371 km sphere
};

// The known place nearest to a position (latitude -90..90, longitude
// -180..180, east positive), e.g. to take its zone for a position given
// without one; none for a position out of those ranges or not a number.
std::optional<NearestPlace> nearest_place(double latitude, double longitude);

// Every zone name the tables use, for checks.
std::vector<std::string_view> atlas_zones();

// How many places each set holds (US places that are gazetteer places and
// world cities that are US places counted once, in the set that stands for them).
struct AtlasCounts {
  size_t arkansas = 0, us = 0, world = 0;
};
AtlasCounts atlas_counts();

// The set's name as rows show it: "arkansas", "us", "world".
std::string_view place_set_name(PlaceSet set);
