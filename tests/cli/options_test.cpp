// The subcommands' command line in one process: the date and year a run
// answers for, general options written before the subcommand, and the zone
// a point given by --at takes without --zone.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/place_choice.h"
#include "state/program.h"

namespace {

std::string joined(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

// Without --date, --year or LUNAFIN_YEAR a subcommand answers for today; an
// MM-DD date is in today's year unless --year or LUNAFIN_YEAR says another.
TEST(CliDateOfTheRun, TodayUnlessTheCommandLineOrTheVariableSaysOtherwise) {
  const CliDate dec31{2026, 12, 31}, leap_day{2028, 2, 29};
  struct Case {
    std::vector<std::string> args;
    const char* env_year;
    CliDate today;
    CliDate expected;  // year 0: refused
  } cases[] = {
      {{"table"}, nullptr, dec31, {2026, 12, 31}},
      {{"ics"}, nullptr, dec31, {2026, 12, 31}},
      {{"chart", "--png", "c.png"}, nullptr, dec31, {2026, 12, 31}},
      {{"table"}, "", dec31, {2026, 12, 31}},  // empty: unset
      {{"table", "--date", "03-01"}, nullptr, dec31, {2026, 3, 1}},
      {{"ics", "--from", "3-1"}, nullptr, dec31, {2026, 3, 1}},
      {{"table", "--date", "2027-04-03"}, nullptr, dec31, {2027, 4, 3}},
      {{"table", "--year", "2027"}, nullptr, dec31, {2027, 12, 31}},
      {{"table", "--year", "1994", "--date", "04-03"}, nullptr, dec31, {1994, 4, 3}},
      {{"table"}, "1994", dec31, {1994, 12, 31}},
      {{"table", "--date", "04-03"}, "2030", dec31, {2030, 4, 3}},
      {{"table", "--date", "1994-04-03"}, "2030", dec31, {1994, 4, 3}},
      {{"table", "--year", "2031"}, "2030", dec31, {2031, 12, 31}},
      // 29 February of a common year becomes the 28th; in a leap year it stays.
      {{"table"}, nullptr, leap_day, {2028, 2, 29}},
      {{"table", "--year", "2027"}, nullptr, leap_day, {2027, 2, 28}},
      {{"table", "--date", "02-29"}, nullptr, leap_day, {2028, 2, 29}},
      {{"table", "--date", "02-29"}, nullptr, dec31, {0, 0, 0}},  // February 2026 has 28 days
      {{"table", "--date", "2027-01-01", "--year", "2026"}, nullptr, dec31, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::string what = joined(c.args) + " LUNAFIN_YEAR=" + (c.env_year ? c.env_year : "(unset)");
    const CliParse r = cli_parse(c.args, c.env_year, c.today);
    if (c.expected.year == 0) {
      EXPECT_NE(r.error, "") << what;
      continue;
    }
    ASSERT_EQ(r.error, "") << what;
    EXPECT_EQ(r.options.year, c.expected.year) << what;
    EXPECT_EQ(r.options.date.year, c.expected.year) << what;
    EXPECT_EQ(r.options.date.month, c.expected.month) << what;
    EXPECT_EQ(r.options.date.day, c.expected.day) << what;
  }
}

// month answers for today's month unless --month names one; --year or
// LUNAFIN_YEAR move today's month into their year, and a --month of
// another --year is refused.
TEST(CliMonthOfTheRun, TodaysMonthUnlessTheCommandLineSaysOtherwise) {
  const CliDate dec31{2026, 12, 31}, feb29{2028, 2, 29};
  struct Case {
    std::vector<std::string> args;
    const char* env_year;
    CliDate today;
    int year, month;  // year 0: refused
  } cases[] = {
      {{"month"}, nullptr, dec31, 2026, 12},
      {{"month"}, nullptr, feb29, 2028, 2},
      {{"month", "--year", "2030"}, nullptr, feb29, 2030, 2},
      {{"month"}, "1994", dec31, 1994, 12},
      {{"month", "--month", "2027-04"}, "1994", dec31, 2027, 4},
      {{"month", "--month=1900-01"}, nullptr, dec31, 1900, 1},
      {{"month", "--month", "2100-12"}, nullptr, dec31, 2100, 12},
      {{"month", "--month", "2027-04", "--year", "2027"}, nullptr, dec31, 2027, 4},
      {{"month", "--month", "2027-04", "--year", "2028"}, nullptr, dec31, 0, 0},
      {{"month", "--month", "2027-04", "--month", "2027-05"}, nullptr, dec31, 0, 0},
      {{"month", "--month", "2027-00"}, nullptr, dec31, 0, 0},
      {{"month", "--month", "04-2027"}, nullptr, dec31, 0, 0},
      {{"month", "--date", "2027-04-03"}, nullptr, dec31, 0, 0},  // a month takes no day
  };
  for (const Case& c : cases) {
    const std::string what = joined(c.args) + " LUNAFIN_YEAR=" + (c.env_year ? c.env_year : "(unset)");
    const CliParse r = cli_parse(c.args, c.env_year, c.today);
    if (c.year == 0) {
      EXPECT_NE(r.error, "") << what;
      continue;
    }
    ASSERT_EQ(r.error, "") << what;
    EXPECT_EQ(r.options.command, CliCommand::MONTH) << what;
    EXPECT_EQ(r.options.year, c.year) << what;
    EXPECT_EQ(r.options.month_of.year, c.year) << what;
    EXPECT_EQ(r.options.month_of.month, c.month) << what;
  }
}

// --year and --display may stand before the subcommand: they move behind its
// name, where the subcommand takes or refuses them like its own options.
TEST(CliGeneralOptions, BeforeTheSubcommandTheyMoveBehindItsName) {
  struct Case {
    std::vector<std::string> argv;
    std::vector<std::string> args;  // empty: no subcommand, the interactive program's command line
  } cases[] = {
      {{"table", "--year", "2027"}, {"table", "--year", "2027"}},
      {{"--year", "2027", "table", "--place", "X"}, {"table", "--year", "2027", "--place", "X"}},
      {{"--year=2027", "ics"}, {"ics", "--year=2027"}},
      {{"--display", "ega", "chart", "--png", "c.png"}, {"chart", "--display", "ega", "--png", "c.png"}},
      {{"--year", "2027", "--display=cga", "chart", "--year", "2028"},
       {"chart", "--year", "2027", "--display=cga", "--year", "2028"}},
      {{"--place", "Paris, France", "table"}, {"table", "--place", "Paris, France"}},
      {{"--at=-33.87,151.21", "--tz", "Australia/Sydney", "chart", "--png", "c.png"},
       {"chart", "--at=-33.87,151.21", "--tz", "Australia/Sydney", "--png", "c.png"}},
      {{"--year", "2027"}, {}},
      {{"--year", "table"}, {}},   // "table" is the value of --year
      {{"--place", "table"}, {}},  // a place named "table": the program's line
      {{"--window", "table"}, {}},
      {{"--display", "vga", "--window", "table"}, {}},
      {{"2027", "table"}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(cli_subcommand_args(c.argv), c.args) << joined(c.argv);
}

// The interactive program's line: what it takes, and the one reason it
// refuses a line with.
TEST(CliProgramLine, ValuesAndReasons) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;  // nullptr: accepted
    bool help = false, version = false, window = false;
    std::optional<int> year = {};
    std::optional<DisplayClass> display = {};
  } cases[] = {
      {{}, nullptr, false, false, false, {}, {}},
      {{"--help"}, nullptr, true, false, false, {}, {}},
      {{"--version"}, nullptr, false, true, false, {}, {}},
      {{"--display=ega", "--year=2027", "--window"}, nullptr, false, false, true, 2027, DisplayClass::EGA},
      {{"--year", "1900", "--display", "cga"}, nullptr, false, false, false, 1900, DisplayClass::CGA},
      {{"--help", "--window"}, "unknown option '--help'"},
      {{"--window", "--version"}, "unknown option '--version'"},
      {{"--window", "--window"}, "--window is given twice"},
      {{"--window=1"}, "unknown option '--window=1'"},
      {{"--display"}, "--display needs cga, ega or vga"},
      {{"--display", "hga"}, "--display must be cga, ega or vga, not 'hga'"},
      {{"--display=VGA"}, "--display must be cga, ega or vga, not 'VGA'"},
      {{"--display", "vga", "--display", "vga"}, "--display is given twice"},
      {{"--year"}, "--year needs a year from 1900 to 2100"},
      {{"--year", "1899"}, "--year must be a year from 1900 to 2100, not '1899'"},
      {{"--year", "2000", "--year=2001"}, "--year is given twice; give one, a year from 1900 to 2100"},
      {{"--window", "table"}, "--window goes with the interactive program, not with 'table'"},
      {{"x"}, "unknown command 'x'"},
      {{""}, "unknown command ''"},
      {{"-h"}, "unknown option '-h'"},
      {{"--png", "x.png"}, "unknown option '--png'"},
      {{"--foo=bar"}, "unknown option '--foo=bar'"},
  };
  for (const Case& c : cases) {
    const ProgramParse r = cli_parse_program(c.args);
    const std::string what = joined(c.args);
    EXPECT_EQ(r.error, c.reason ? c.reason : "") << what;
    if (c.reason) continue;
    EXPECT_EQ(r.options.help, c.help) << what;
    EXPECT_EQ(r.options.version, c.version) << what;
    EXPECT_EQ(r.options.window, c.window) << what;
    EXPECT_EQ(r.options.year, c.year) << what;
    EXPECT_EQ(r.options.display_class, c.display) << what;
  }
}

// The place the program starts on: --place NAME, or --at with --tz or
// --zone, each once and in the combinations the subcommands take.
TEST(CliProgramLine, ThePlaceOptions) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;  // nullptr: accepted
    std::optional<std::string> place = {};
    bool at = false;
    double latitude = 0, longitude = 0;
    std::optional<std::string> tz = {};
    std::optional<int> zone = {};
  } cases[] = {
      {{}, nullptr},
      {{"--place", "Paris, France", "--year", "2027"}, nullptr, "Paris, France"},
      {{"--place=Little Rock"}, nullptr, "Little Rock"},
      {{"--at", "-33.87,151.21", "--tz", "Australia/Sydney"}, nullptr, {}, true, -33.87, 151.21, "Australia/Sydney"},
      {{"--window", "--at=34.5, -92.25", "--zone", "6"}, nullptr, {}, true, 34.5, -92.25, {}, 6},
      {{"--place", "A", "--place", "B"}, "--place is given twice"},
      {{"--place", ""}, "--place needs a name"},
      {{"--place"}, "--place needs a name"},
      {{"--at"}, "--at needs LAT,LON"},
      {{"--at", "north"}, "--at 'north': give LAT,LON in decimal degrees, north and east positive"},
      {{"--place", "Paris", "--at", "1,2"}, "--place and --at both name a place; give one"},
      {{"--place", "Paris", "--tz", "Europe/Paris"}, "--tz goes with --at (a named place has its own zone)"},
      {{"--zone", "6"}, "--zone goes with --at (a named place has its own zone)"},
      {{"--at", "1,2", "--tz", "UTC", "--zone", "0"}, "--tz and --zone both set the zone; give one"},
      {{"--at", "1,2", "--zone", "six"}, "--zone 'six': give whole hours west of Greenwich"},
      {{"--help", "--place", "X"}, "unknown option '--help'"},
  };
  for (const Case& c : cases) {
    const ProgramParse r = cli_parse_program(c.args);
    const std::string what = joined(c.args);
    EXPECT_EQ(r.error, c.reason ? c.reason : "") << what;
    if (c.reason) continue;
    const CliOptions& o = r.options.place;
    EXPECT_EQ(r.options.has_place(), c.place.has_value() || c.at) << what;
    EXPECT_EQ(o.place, c.place) << what;
    EXPECT_EQ(o.at_given, c.at) << what;
    EXPECT_DOUBLE_EQ(o.at_latitude, c.latitude) << what;
    EXPECT_DOUBLE_EQ(o.at_longitude, c.longitude) << what;
    EXPECT_EQ(o.tz, c.tz) << what;
    EXPECT_EQ(o.zone, c.zone) << what;
  }
}

// Without --zone a point takes the zone of the nearest known place, or out
// at sea (no place within 300 km) the nautical zone of its longitude's
// whole hour; 180 E and 180 W are one meridian. A zone given by --zone is
// taken as it is or refused, on the US daylight rule as before.
TEST(CliAtZone, TheDefaultZoneIsAlwaysOneThatIsAccepted) {
  struct Case {
    double longitude;
    std::optional<int> zone;
    int expected;    // the place's zone hours, with --zone
    const char* tz;  // the zone taken without --zone; nullptr: none
    bool accepted;
    const char* notice;  // part of the notice; nullptr: none
  } cases[] = {
      {-92.28, {}, 0, "America/Chicago", true, "of the nearest known place, "},
      {0, {}, 0, "Africa/Algiers", true, "of the nearest known place, "},
      {127.4, {}, 0, "Asia/Seoul", true, "of the nearest known place, "},
      {139.69, {}, 0, "Asia/Tokyo", true, "--tz or --zone sets another)"},
      {-180, {}, 0, "Etc/GMT+12", true, "the nearest whole hour of longitude -180: no known place within 300 km"},
      {180, {}, 0, "Etc/GMT+12", true, "the nearest whole hour of longitude 180"},
      {-179.9, {}, 0, "Etc/GMT+12", true, "no known place within 300 km"},
      {179.9, {}, 0, "Etc/GMT-12", true, "no known place within 300 km"},
      {139.69, -9, 0, nullptr, false, nullptr},
      {139.69, -8, -8, nullptr, true, nullptr},
      {-92.28, 13, 0, nullptr, false, nullptr},
  };
  Program prog;
  for (const Case& c : cases) {
    CliOptions o;
    o.at_given = true;
    o.at_latitude = 35;
    o.at_longitude = c.longitude;
    o.zone = c.zone;
    CliPlace place;
    std::string reason, notice;
    std::vector<std::string> listing;
    const bool ok = cli_resolve_place(prog, o, place, reason, listing, notice);
    ASSERT_EQ(ok, c.accepted) << c.longitude << ": " << reason;
    if (!ok) {
      EXPECT_NE(reason.find("is out of range"), std::string::npos) << reason;
      continue;
    }
    EXPECT_EQ(place.zone.name, c.tz ? c.tz : "") << c.longitude;
    if (!c.tz) {
      EXPECT_EQ(place.time_zone, c.expected) << c.longitude;
    }
    if (c.notice)
      EXPECT_NE(notice.find(c.notice), std::string::npos) << c.longitude << ": " << notice;
    else
      EXPECT_EQ(notice, "") << c.longitude;
  }
  // 180 E is stored as 180 W, so both give the same place.
  CliOptions east, west;
  east.at_given = west.at_given = true;
  east.at_longitude = 180;
  west.at_longitude = -180;
  CliPlace a, b;
  std::string reason, notice;
  std::vector<std::string> listing;
  ASSERT_TRUE(cli_resolve_place(prog, east, a, reason, listing, notice));
  ASSERT_TRUE(cli_resolve_place(prog, west, b, reason, listing, notice));
  EXPECT_EQ(a.longitude, b.longitude);
  EXPECT_EQ(a.name, b.name);
}

}  // namespace

namespace {

// The chart draws code page 437: an atlas name's UTF-8 is brought into it,
// what the code page lacks as its plain letters, bytes that are not UTF-8
// and characters without letters as '?'.
TEST(CliCp437, AtlasNamesForTheChart) {
  struct Case {
    const char* utf8;
    const char* cp437;
  } cases[] = {
      {"Little Rock", "Little Rock"},
      {"Z\xC3\xBCrich", "Z\x81rich"},  // ü
      {"Krak\xC3\xB3w", "Krak\xA2w"},  // ó
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "L\xA2"
       "dz"},                       // Łódź: Ł and ź are not in it
      {"Troms\xC3\xB8", "Tromso"},  // ø neither
      {"\xC3\x8Ele-de-France", "Ile-de-France"},
      {"H\xE1\xBA\xA3i Ph\xC3\xB2ng", "Hai Ph\x95ng"},  // ả, ò
      {"\xE6\x9D\xB1\xE4\xBA\xAC", "??"},               // 東京: no letters
      {"bad \xFF byte", "bad ? byte"},
      {"cut \xC3", "cut ?"},
  };
  for (const Case& c : cases) EXPECT_EQ(cli_cp437(c.utf8), c.cp437) << c.utf8;
  EXPECT_EQ(cli_utf8(cli_cp437("Z\xC3\xBCrich")), "Z\xC3\xBCrich");
}

}  // namespace
