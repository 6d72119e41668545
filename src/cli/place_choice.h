// The place of a subcommand: a gazetteer place or one of the user's special
// places by name, a point given by its coordinates, or the profile's current
// place. The profile is only read, never written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/options.h"
#include "state/program.h"
#include "state/run_place.h"
#include "zones/time_zone.h"

struct CliPlace {
  enum Kind { GAZETTEER, SPECIAL, COORDINATES, ATLAS } kind = GAZETTEER;
  std::string name;       // as the program holds it (code page 437)
  std::string area;       // the area's name, "'Special' Places", or empty for coordinates
  std::string region;     // the region's name, empty for special places and coordinates
  int16_t latitude = 0;   // DDMM, north
  int16_t longitude = 0;  // DDMM, west
  int16_t time_zone = 0;  // hours west of Greenwich
  int16_t region_index = 0, area_index = 0, place_index = 0;  // in the gazetteer or the special places
  // A place on its zone's own clock (a US or world place of the atlas, or a
  // point with --tz or whose nearest known place has a zone): the loaded
  // zone; time_zone is then only its whole hours west at the date's noon.
  // Gazetteer places, special places and --zone points have none and keep
  // the zone hours with the US daylight rule.
  TimeZone zone;
  std::string set;  // ATLAS: "us" or "world"
};

// Whether the place runs on its zone's own clock.
inline bool cli_zone_clock(const CliPlace& place) { return place.zone.data != nullptr; }

// The clock of a zone over the days around a date (month 1-12), as the
// model takes it: the periods in force from two days before the date to
// four days after it.
ClockZone cli_clock_setting(const TimeZone& zone, int year, int month, int day);

// Puts a place with its own zone onto the program's run clock (AppState's
// run_clock reads its zone, so the place must outlive the run); a place
// without one takes it off.
void cli_set_run_clock(AppState& app, const CliPlace& place);

// The latitudes and zones a place may have. Every latitude is predicted:
// beyond 60 degrees the rows come from every crossing of their local days
// (astro/day_events.h). The zone-hours clock keeps its zones.
constexpr double CLI_LATITUDE_LIMIT = 90.0;  // also for the atlas's places
constexpr int CLI_ZONE_EAST_LIMIT = -8;      // hours west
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

// The place as the interactive program runs on it for the year: name and
// area text in code page 437 (cut to fit the banners), the zone's name and
// clock setting for any date where the place has a zone of its own, its
// standard time's whole hours west.
RunPlace cli_run_place(const CliPlace& place, int year);
// The place the interactive program's command line names (--place, or --at
// with --tz or --zone, in `options`) as its run place for the year. Names
// are looked up as the subcommands do, among them the special places of the
// profile at profile_path (only read; nullptr: userpro.fil of the current
// directory). False with the reason, and the listing and notice, as
// cli_resolve_place gives them.
bool cli_program_place(const CliOptions& options, int year, const char* profile_path, RunPlace& run,
                       std::string& reason, std::vector<std::string>& listing, std::string& notice);

// "NAME, AREA", the way the name search lists a place; UTF-8.
std::string cli_place_label(const CliPlace& place);
// A text of the place (its area or region) in UTF-8: atlas places hold
// UTF-8 already, the others code page 437.
std::string cli_place_text(const CliPlace& place, const std::string& text);
// The name as the chart's title shows it; UTF-8.
std::string cli_display_name(const CliPlace& place);
// UTF-8 text to code page 437, as the chart draws it: a character the code
// page lacks becomes the letters the C library transliterates it to (o for
// ø, L for Ł), else '?', as does a byte that is not UTF-8.
std::string cli_cp437(const std::string& utf8);
// Code page 437 text to UTF-8 (every byte a glyph, so no control byte passes).
std::string cli_utf8(const std::string& cp437);
// Decimal degrees of a DDMM value.
double cli_degrees(int16_t ddmm);
