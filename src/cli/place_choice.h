// The place of a subcommand: a gazetteer place or one of the user's special
// places by name, a point given by its coordinates, or the profile's current
// place. The profile is only read, never written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/options.h"
#include "state/program.h"

struct CliPlace {
  enum Kind { GAZETTEER, SPECIAL, COORDINATES } kind = GAZETTEER;
  std::string name;       // as the program holds it (code page 437)
  std::string area;       // the area's name, "'Special' Places", or empty for coordinates
  std::string region;     // the region's name, empty for special places and coordinates
  int16_t latitude = 0;   // DDMM, north
  int16_t longitude = 0;  // DDMM, west
  int16_t time_zone = 0;  // hours west of Greenwich
  int16_t region_index = 0, area_index = 0, place_index = 0;  // in the gazetteer or the special places
};

// The latitudes and zones the rise and set search handles: it names each
// day by 12:00 of the zone, and neither the sun nor the moon may stay above
// or below the horizon all day.
constexpr double CLI_LATITUDE_LIMIT = 60.0;
constexpr int CLI_ZONE_EAST_LIMIT = -8;  // hours west
constexpr int CLI_ZONE_WEST_LIMIT = 12;

// What the user's profile gave: its special places are in the special places
// store and its current place in AppState. The warning is set when the file
// exists but could not be read, or when lines of it had to be skipped.
struct CliProfile {
  std::string warning;
};
CliProfile cli_read_profile(Program& prog, const char* path);

// Every place the subcommands know, in table order: the gazetteer's, then
// the special places read by cli_read_profile.
std::vector<CliPlace> cli_all_places(const Program& prog);

// The place the options name, or the current place. False with the reason
// (and, for a name that matched several places or none, the list to show
// after it, one place a line) when the options name no single place.
bool cli_resolve_place(const Program& prog, const CliOptions& options, CliPlace& place, std::string& reason,
                       std::vector<std::string>& listing, std::string& notice);

// "NAME, AREA", the way the name search lists a place; UTF-8.
std::string cli_place_label(const CliPlace& place);
// The name as the chart's title shows it; UTF-8.
std::string cli_display_name(const CliPlace& place);
// Code page 437 text to UTF-8 (every byte a glyph, so no control byte passes).
std::string cli_utf8(const std::string& cp437);
// Decimal degrees of a DDMM value.
double cli_degrees(int16_t ddmm);
