// The subcommands' command line: table, ics, chart and places, their options
// and the checks that turn a bad argument into one line of reason.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "state/dates.h"

enum class CliCommand { TABLE, ICS, CHART, PLACES, MONTH };
// The display the chart is drawn for: 640 x 200 in two colours, 640 x 350
// or 640 x 480; the number is the graphics mode of the display's driver.
enum class DisplayClass { CGA = 0, EGA = 1, VGA = 2 };
enum class TableFormat { TEXT, CSV, JSON, HTML };

// A calendar date; month 1-12.
struct CliDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// One source of places for a run over many: a name (--place, repeatable),
// a file of places (--places FILE) or every gazetteer place (--all).
struct CliPlaceItem {
  enum Kind { NAME, FILE, ALL } kind = NAME;
  std::string text;  // the name, or the file's path
};

struct CliOptions {
  CliCommand command = CliCommand::TABLE;
  bool help = false;  // --help: the command's usage, nothing else
  // The place: --place NAME (or the one positional argument), or --at with
  // an optional --zone; neither: the profile's current place.
  std::optional<std::string> place;
  bool at_given = false;
  double at_latitude = 0;         // decimal degrees, north positive
  double at_longitude = 0;        // decimal degrees, east positive
  std::optional<int> zone;        // hours west of Greenwich
  std::optional<std::string> tz;  // --tz: an IANA zone for --at
  // The prediction year: --year, else the year of a full --date (--from),
  // else LUNAFIN_YEAR, else today's year.
  int year = DEFAULT_PREDICTION_YEAR;
  // --date for table and chart, --from for ics, checked against the year;
  // none: today's month and day in the prediction year (a 29 February of a
  // common year becomes the 28th, as the date picker holds it).
  CliDate date;
  int days = 30;            // --days: ics's default 30, table's 1
  bool days_given = false;  // --days was given
  // --place, --places and --all in the order of the command line (place
  // above is the first --place).
  std::vector<CliPlaceItem> place_items;
  int jobs = 0;           // --jobs: threads; 0: one per core
  double min_level = 50;  // --min, on the chart's 0-100 scale
  TableFormat format = TableFormat::TEXT;
  bool curve = false;                              // table --curve (JSON only)
  std::string output;                              // -o FILE; empty: standard output
  std::string png;                                 // chart --png FILE
  DisplayClass display_class = DisplayClass::VGA;  // chart --display
  bool no_species = false;                         // chart --no-species
  bool raw = false;                                // chart --raw: the framebuffer's own pixels, not 4:3
  std::optional<std::string> pattern;              // places PATTERN
  // month --month YYYY-MM (day 1); none: today's month in the prediction year.
  CliDate month_of;
  int major_minutes = 120;  // --major-minutes: a major period's length
  int minor_minutes = 60;   // --minor-minutes: a minor period's length
  int legal_light = 30;     // --legal-light: minutes before sunrise and after sunset
  bool periods = false;     // table --periods: transits, major and minor periods in text
  bool twilight = false;    // table --twilight: twilight and legal light in text
  // ics --events: which events the calendar holds (default best only).
  bool events_best = true, events_major = false, events_minor = false;
  std::optional<int> remind;  // ics --remind MINUTES: an alarm that long before each event
};

struct CliParse {
  CliOptions options;
  std::string error;  // empty when the command line is good
};

// The interactive program's command line (no subcommand).
struct ProgramOptions {
  bool help = false;                          // --help, as the only argument
  bool version = false;                       // --version, as the only argument
  bool window = false;                        // --window
  std::optional<int> year;                    // --year
  std::optional<DisplayClass> display_class;  // --display; none: the front end's choice
  // --place NAME, or --at LAT,LON with --tz ZONE or --zone HOURS: the place
  // the run starts on, in the place fields of `place` (place, at_given,
  // at_latitude, at_longitude, tz, zone); neither: the profile's place.
  CliOptions place;
  bool has_place() const { return place.place.has_value() || place.at_given; }
};

struct ProgramParse {
  ProgramOptions options;
  std::string error;  // empty when the command line is good
};

// Parses the arguments after the program name when they name no subcommand.
ProgramParse cli_parse_program(const std::vector<std::string>& args);

// Whether an option with a value goes with the program and with subcommands
// (--year, --display), so that it may stand before a subcommand's name.
bool cli_is_general_option(const std::string& name);

// The subcommand names, in the order the usage lists them.
bool cli_is_command(const std::string& word);
// Parses the arguments after the program name, args[0] being the command.
// env_year is LUNAFIN_YEAR's value (nullptr when unset); today is the local
// date the run answers for when the command line names no date or year.
CliParse cli_parse(const std::vector<std::string>& args, const char* env_year, const CliDate& today);

// The local date of the system clock.
CliDate cli_today();

// A date "YYYY-MM-DD" or "MM-DD" (month and day of one or two digits).
// False with a reason when it is malformed or names no day of its year;
// year_given tells whether the text carried a year. A date without a year is
// checked against default_year.
bool cli_parse_date(const std::string& text, int default_year, CliDate& date, bool& year_given, std::string& reason);

// "LAT,LON" in decimal degrees (blanks around each number allowed), as
// --at takes it.
bool cli_parse_coordinates(const std::string& text, double& latitude, double& longitude);

// The usage of one command, or of all of them.
const char* cli_usage(CliCommand command);
extern const char CLI_USAGE_SUMMARY[];
