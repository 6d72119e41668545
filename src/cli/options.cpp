/*
 * Reads lunafin's command lines, both the interactive program's and the subcommands', into option
 * structures or a reason to refuse them. One table describes the options: its name, whether it
 * takes a value, which lines accept it and a handler that stores it. The two parsers walk the
 * arguments, look each option up there and let the handler fill a shared Parsing record, stopping
 * at the first error. Checks that depend on several options, such as the year against the date,
 * wait until the whole line has been read, since options may come in any order.
 */
#include "cli/options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "astro/calendar.h"
#include "state/dates.h"

namespace {

// The limits and defaults quoted in these usage texts are written by hand. The checks are in the
// handlers of OPTIONS, so a changed limit, such as the 1 to 366 of --days, must be changed in both
// places.
const char TABLE_USAGE[] =
    "Usage: lunafin table [PLACE...] [--date YYYY-MM-DD | MM-DD] [--days N]\n"
    "                     [--format text|csv|json|html] [--min LEVEL] [--curve]\n"
    "                     [--periods] [--twilight] [--legal-light MINUTES] [-o FILE]\n"
    "                     [--major-minutes N] [--minor-minutes N] [--jobs N]\n"
    "The four days of sun and moon times around the date, the species ranking and\n"
    "the date's best periods (activity at or above LEVEL, default 50, 0-100).\n"
    "--curve adds the 640 values of the activity curve to the JSON.\n"
    "--periods adds the moon's transits and the major and minor periods of each\n"
    "day, --twilight its twilights and legal light (JSON always has both); html\n"
    "is the table's days as one self-contained page.\n"
    "CSV: --periods adds the columns moon_overhead, moon_altitude, moon_underfoot,\n"
    "major_periods, minor_periods; --twilight civil_dawn, civil_dusk, nautical_dawn,\n"
    "nautical_dusk, astronomical_dawn, astronomical_dusk, legal_light_start,\n"
    "legal_light_end (an event the day lacks: an empty field).\n"
    "Many answers: --place repeated, --places FILE, --all, --days N (1-366, default\n"
    "1), each place on each day in that order. Text: the tables, a blank line\n"
    "between two; CSV: one header, then each place's row of each date; JSON: an\n"
    "array of the tables.\n";
const char ICS_USAGE[] =
    "Usage: lunafin ics [PLACE...] [--from YYYY-MM-DD | MM-DD] [--days N]\n"
    "                   [--min LEVEL] [--events best,major,minor] [--remind MINUTES]\n"
    "                   [--major-minutes N] [--minor-minutes N] [--jobs N] [-o FILE]\n"
    "An iCalendar file with one event per best period of each of N days (1-366,\n"
    "default 30) from the date; importing it again updates the same events.\n"
    "--events adds major and minor periods (default best only); --remind adds an\n"
    "alarm MINUTES before each event. Several places (--place repeated, --places\n"
    "FILE, --all) share one calendar.\n";
const char CHART_USAGE[] =
    "Usage: lunafin chart [PLACE] [--date YYYY-MM-DD | MM-DD] --png FILE\n"
    "                     [--display cga|ega|vga] [--no-species] [--raw]\n"
    "The chart as the graphics screen shows it, as a 16-colour PNG picture.\n"
    "It is 640 x 480 (4:3) for every display; --raw keeps the screen's own\n"
    "pixels: 640 x 200 for cga, 640 x 350 for ega.\n";
const char PLACES_USAGE[] =
    "Usage: lunafin places [PATTERN]\n"
    "Places whose name contains PATTERN (any case), one a line: name, area,\n"
    "region, latitude and longitude (decimal degrees, north and east positive),\n"
    "and the set it is from: arkansas (the gazetteer), special (userpro.fil), and\n"
    "with a PATTERN every US place (us: state, county) and world city (world:\n"
    "country, region).\n";
const char MONTH_USAGE[] =
    "Usage: lunafin month [PLACE] [--month YYYY-MM] [--format text|csv|json|html]\n"
    "                     [--min LEVEL] [--major-minutes N] [--minor-minutes N]\n"
    "                     [--legal-light MINUTES] [-o FILE]\n"
    "Every day of the month (default this month): its rating of 1 to 4, best\n"
    "periods, the moon overhead and underfoot, major periods (N minutes centred on\n"
    "each transit, default 120) and minor periods (centred on each moonrise and\n"
    "moonset, default 60), sun and moon times, twilight, legal light (MINUTES\n"
    "before sunrise and after sunset, 0-180, default 30) and the moon's phase;\n"
    "then the month's best days. html is one self-contained page.\n";
const char PLACE_USAGE[] =
    "PLACE: --place NAME or --place \"NAME, AREA\" (a place of the gazetteer or of\n"
    "userpro.fil; any case), or --at LAT,LON [--zone HOURS] (decimal degrees, north\n"
    "and east positive; HOURS west of Greenwich with the US daylight rule).\n"
    "Other names: any US place or world city, \"Springfield, IL\", \"Springfield,\n"
    "Illinois\", \"Paris, France\"; a name alone takes the most populous. They run\n"
    "on their zone's own clock, as --at does without --zone: the zone of the\n"
    "nearest known place, or --tz ZONE (an IANA name such as Europe/Paris).\n"
    "Default: the profile's current place.\n"
    "table and ics: --places FILE reads one NAME or LAT,LON a line (blank lines and\n"
    "# comments skipped; - is standard input), --all every place of the gazetteer;\n"
    "--jobs N computes on N threads (1-1024, default one per core), the output the\n"
    "same for any N.\n"
    "Without --date (--from), --year or LUNAFIN_YEAR it answers for today's date\n"
    "and year, from the system clock (the menus keep 1994); an MM-DD date is in the\n"
    "year of --year YYYY or LUNAFIN_YEAR, else in the current year. --year may also\n"
    "stand before the command: lunafin --year 2027 table.\n";

// Tests the half-open range from `from` up to but not including `to`. An empty range is false, so
// callers need no separate check for missing digits; `to` must not exceed the length.
bool is_digits(const std::string& s, size_t from, size_t to) {
  if (from >= to) return false;
  for (size_t k = from; k < to; ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  return true;
}

// A decimal integer, optionally signed, nothing else.
bool parse_int(const std::string& s, long& v) {
  size_t start = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  // Nine digits at most keeps the result within 999999999 either way, so strtol cannot overflow
  // and callers may narrow to int. A lone sign leaves an empty range and is refused.
  if (!is_digits(s, start, s.size()) || s.size() - start > 9) return false;
  v = std::strtol(s.c_str(), nullptr, 10);
  return true;
}

// A plain decimal number: optional sign, digits, optional fraction. No
// exponents, hexadecimal, infinities or blanks.
bool parse_decimal(const std::string& s, double& v) {
  size_t k = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "-" do not.
  size_t digits = 0;
  while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k, ++digits;
  if (k < s.size() && s[k] == '.') {
    ++k;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k, ++digits;
  }
  // Anything left after the scan, such as an exponent or a second point, makes the whole text
  // invalid. `v` is written only after this test, so a refused text leaves the caller's value
  // alone.
  if (k != s.size() || digits == 0 || s.size() > 40) return false;
  v = std::strtod(s.c_str(), nullptr);
  return true;
}

// An argument as a reason shows it: in quotes, a control character as \xHH
// so that the reason stays one line.
std::string quoted(const std::string& s) {
  std::string q = "'";
  // The bytes are taken as unsigned so that those of 0x80 and up count as printable and UTF-8
  // names pass through unchanged. As signed values they could be negative and index HEX out of
  // range.
  for (unsigned char c : s) {
    if (c >= 0x20 && c != 0x7F) {
      q += char(c);
      continue;
    }
    static const char HEX[] = "0123456789ABCDEF";
    // High four bits first, then the low four: a tab, value 9, becomes \x09.
    q += {'\\', 'x', HEX[c >> 4], HEX[c & 15]};
  }
  return q + "'";
}

}  // namespace

const char CLI_USAGE_SUMMARY[] =
    "Answers without the menu or a terminal (lunafin COMMAND --help tells more):\n"
    "  table [PLACE] [--date D] [--format text|csv|json]  times, species, best hours\n"
    "  ics [PLACE] [--from D] [--days N] [-o FILE]    best periods as calendar events\n"
    "  chart [PLACE] [--date D] --png FILE            the chart as a picture\n"
    "  month [PLACE] [--month YYYY-MM] [--format F]   a month of days, rated\n"
    "  places [PATTERN]                               places and their coordinates\n"
    "  PLACE: --place NAME or --at LAT,LON [--zone HOURS|--tz ZONE]; D: YYYY-MM-DD\n"
    "  or MM-DD; table, ics: --place repeated, --places FILE, --all, --days, --jobs\n"
    "  No D, --year or LUNAFIN_YEAR: today's date and year; MM-DD: the current year\n";

// The date in the system's local time zone. If the clock cannot be converted, it falls back to 1
// January of DEFAULT_PREDICTION_YEAR rather than failing.
CliDate cli_today() {
  const time_t now = time(nullptr);
  struct tm local {};
  if (!localtime_r(&now, &local)) return CliDate{DEFAULT_PREDICTION_YEAR, 1, 1};
  // struct tm counts years from 1900 and months from 0, while CliDate holds the full year and
  // months from 1.
  return CliDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool cli_is_command(const std::string& word) {
  return word == "table" || word == "ics" || word == "chart" || word == "places" || word == "month";
}

const char* cli_usage(CliCommand command) {
  // Each text is put together on first use and kept for the life of the process, so the returned
  // pointer stays valid. The command's number is the index, so one more command needs one more
  // slot here.
  static std::string texts[5];
  const int k = int(command);
  if (texts[k].empty()) {
    const char* own = command == CliCommand::TABLE   ? TABLE_USAGE
                      : command == CliCommand::ICS   ? ICS_USAGE
                      : command == CliCommand::CHART ? CHART_USAGE
                      : command == CliCommand::MONTH ? MONTH_USAGE
                                                     : PLACES_USAGE;
    texts[k] = own;
    // The places command takes no place, date or year options, so their shared description would
    // mislead there.
    if (command != CliCommand::PLACES) texts[k] += PLACE_USAGE;
  }
  return texts[k].c_str();
}

// Two dashes mean a full date, one dash a month and day in `default_year`. Month and day may have
// one or two digits. `date` is written only on success, but `year_given` may already be set when
// the text is refused, so it counts only after a true result.
bool cli_parse_date(const std::string& text, int default_year, CliDate& date, bool& year_given, std::string& reason) {
  const std::string what = quoted(text);
  size_t first = text.find('-');
  size_t second = first == std::string::npos ? std::string::npos : text.find('-', first + 1);
  CliDate d;
  size_t month_at = 0;
  if (second != std::string::npos) {
    // The first dash must stand at index 4, which fixes the year at exactly four digits;
    // "27-03-05" is refused, and so is a text starting with a dash.
    if (first != 4 || !is_digits(text, 0, 4)) {
      reason = what + " is not a date: YYYY-MM-DD or MM-DD";
      return false;
    }
    d.year = std::atoi(text.substr(0, 4).c_str());
    month_at = 5;
    // From here `first` is the dash between month and day in both forms, so the checks below serve
    // both. For "2027-3-5" month_at is 5 and first becomes 6, giving month "3" and day "5".
    first = second;
    year_given = true;
  } else {
    d.year = default_year;
    year_given = false;
  }
  // The test for a missing dash must come first, because the subtractions after it are unsigned
  // and would wrap. A third dash ends up in the day part and fails its length or digit test.
  if (first == std::string::npos || first - month_at < 1 || first - month_at > 2 || !is_digits(text, month_at, first) ||
      text.size() - first - 1 < 1 || text.size() - first - 1 > 2 || !is_digits(text, first + 1, text.size())) {
    reason = what + " is not a date: YYYY-MM-DD or MM-DD";
    return false;
  }
  d.month = std::atoi(text.substr(month_at, first - month_at).c_str());
  d.day = std::atoi(text.substr(first + 1).c_str());
  if (d.month < 1 || d.month > 12) {
    reason = what + ": there is no month " + std::to_string(d.month);
    return false;
  }
  // days_in_month counts months from 0, hence the subtraction. The year matters for February:
  // 02-29 is a date in 2028 but not in 2027.
  const int days = days_in_month(d.month - 1, d.year);
  if (d.day < 1 || d.day > days) {
    reason = what + ": " + CALENDAR_MONTH_NAMES[d.month - 1] + " " + std::to_string(d.year) + " has " +
             std::to_string(days) + " days";
    return false;
  }
  date = d;
  return true;
}

namespace {

// Where an option goes: the interactive program's command line, or one of
// the subcommands'.
enum : unsigned {
  IN_PROGRAM = 1u << 0,
  IN_TABLE = 1u << 1,
  IN_ICS = 1u << 2,
  IN_CHART = 1u << 3,
  IN_PLACES = 1u << 4,
  IN_MONTH = 1u << 5,
};
constexpr unsigned IN_COMMANDS = IN_TABLE | IN_ICS | IN_CHART | IN_PLACES | IN_MONTH;
// The commands that answer for a place and a year, which is every one but places.
constexpr unsigned IN_DATED = IN_TABLE | IN_ICS | IN_CHART | IN_MONTH;

// Turns a command into the bit that the `where` masks of OPTIONS are tested against.
unsigned bit_of(CliCommand command) {
  switch (command) {
    case CliCommand::TABLE: return IN_TABLE;
    case CliCommand::ICS: return IN_ICS;
    case CliCommand::CHART: return IN_CHART;
    case CliCommand::PLACES: return IN_PLACES;
    case CliCommand::MONTH: return IN_MONTH;
  }
  // No bits at all for a value outside the enumeration, so no option would match it.
  return 0;
}

// Shared wording for the reasons about --year. It is a function, not a constant, so that the table
// can hold it in its `expects` column.
std::string year_range() {
  return "a year from " + std::to_string(PREDICTION_YEAR_MIN) + " to " + std::to_string(PREDICTION_YEAR_MAX);
}

// One command line being read: what it has given so far, and the first
// reason to refuse it. The program's line fills `program`, a subcommand's
// `sub` and the texts checked once the whole line is read.
struct Parsing {
  unsigned where = IN_PROGRAM;
  bool sole = false;  // the program's line has this one argument only
  ProgramOptions program;
  CliOptions sub;
  // A non-empty `date_option` also serves as the mark that a date was given, and it keeps the
  // spelling, --date or --from, for later reasons.
  std::string date_text, date_option;
  std::optional<std::string> year_text;
  // The stored options already hold defaults, so their values cannot tell whether the user gave
  // them. These flags exist to catch an option given twice.
  bool format_given = false, display_given = false, days_given = false, min_given = false;
  std::optional<std::string> month_text;
  bool major_given = false, minor_given = false, legal_given = false, events_given = false;
  std::string error;

  bool in_program() const { return where == IN_PROGRAM; }
  // Keeps the first reason and drops later ones. It returns false every time, so a handler can
  // record the error and leave in one statement.
  bool fail(const std::string& reason) {
    if (error.empty()) error = reason;
    return false;
  }
  // True on the first use of an option; on a second it records the reason and returns false.
  bool once(bool already, const std::string& arg) { return !already || fail(arg + " is given twice"); }
};

bool parse_display(const std::string& value, DisplayClass& display) {
  if (value == "cga")
    display = DisplayClass::CGA;
  else if (value == "ega")
    display = DisplayClass::EGA;
  else if (value == "vga")
    display = DisplayClass::VGA;
  else
    return false;
  return true;
}

// Blanks around a number are allowed: "36.37, -94.21".
std::string trimmed(const std::string& t) {
  // Only spaces are removed, not tabs. A text of nothing but spaces becomes empty, which
  // parse_decimal then refuses.
  const size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

using Take = bool (*)(Parsing& p, const std::string& arg, const std::string& value);

// --date and --from: the date, checked once the line is read.
bool take_date(Parsing& p, const std::string& arg, const std::string& value) {
  // The two spellings belong to different commands, so a repeat here is the same option written
  // twice.
  if (!p.once(!p.date_option.empty(), arg)) return false;
  p.date_option = arg;
  p.date_text = value;
  return true;
}

// -o and --output.
bool take_output(Parsing& p, const std::string& arg, const std::string& value) {
  // Both spellings write the same field, so "-o a --output b" counts as a repeat. This works
  // because an empty name is refused below, which makes a non-empty field proof that the option
  // was given.
  if (!p.once(!p.sub.output.empty(), arg)) return false;
  if (value.empty()) return p.fail(arg + " needs a file name");
  p.sub.output = value;
  return true;
}

// One row of the option table. `expects` may be null only where the program's line does not take
// the option or the option has no value, because cli_parse_program calls it without a test when a
// value is missing.
struct OptionEntry {
  const char* name;
  bool takes_value;
  unsigned where;  // IN_ bits of the command lines that take it
  // On the program's line, what the value must be (for its reasons).
  std::string (*expects)();
  Take take;  // false after p.fail
};

// Searched from the top by exact name. The handlers capture nothing, which lets them convert to
// the plain function pointer in Take; whatever they need comes in through `p`.
const OptionEntry OPTIONS[] = {
    {"--help", false, IN_PROGRAM | IN_COMMANDS, nullptr,
     [](Parsing& p, const std::string& arg, const std::string&) {
       // The program answers --help only when it is the whole command line.
       if (p.in_program() && !p.sole) return p.fail("unknown option '" + arg + "'");
       (p.in_program() ? p.program.help : p.sub.help) = true;
       return true;
     }},
    {"-h", false, IN_COMMANDS, nullptr,
     [](Parsing& p, const std::string&, const std::string&) { return p.sub.help = true; }},
    {"--version", false, IN_PROGRAM, nullptr,
     [](Parsing& p, const std::string& arg, const std::string&) {
       if (!p.sole) return p.fail("unknown option '" + arg + "'");
       // The assignment's own value is true, so this both stores the flag and reports success.
       // Other plain switches in the table use the same form.
       return p.program.version = true;
     }},
    {"--window", false, IN_PROGRAM, nullptr,
     [](Parsing& p, const std::string& arg, const std::string&) {
       if (!p.once(p.program.window, arg)) return false;
       return p.program.window = true;
     }},
    {"--year", true, IN_PROGRAM | IN_DATED, year_range,
     [](Parsing& p, const std::string& arg, const std::string& value) {
       // The two lines treat the year differently: a subcommand must weigh it against a date or
       // month that may come later, while the program has neither and can check it at once.
       if (!p.in_program()) {
         // Checked once the line is read, with the date it goes with.
         if (!p.once(p.year_text.has_value(), arg)) return false;
         p.year_text = value;
         return true;
       }
       if (p.program.year) return p.fail("--year is given twice; give one, " + year_range());
       int year = 0;
       if (!parse_prediction_year(value.c_str(), year))
         return p.fail("--year must be " + year_range() + ", not '" + value + "'");
       p.program.year = year;
       return true;
     }},
    {"--display", true, IN_PROGRAM | IN_CHART, [] { return std::string("cga, ega or vga"); },
     [](Parsing& p, const std::string& arg, const std::string& value) {
       DisplayClass display{};
       // The program and the chart command keep the display in separate fields and word their
       // reasons differently, so each has its own branch and its own check for repeats.
       if (p.in_program()) {
         if (!p.once(p.program.display_class.has_value(), arg)) return false;
         if (!parse_display(value, display)) return p.fail("--display must be cga, ega or vga, not '" + value + "'");
         p.program.display_class = display;
         return true;
       }
       if (!p.once(p.display_given, arg)) return false;
       p.display_given = true;
       if (!parse_display(value, display)) return p.fail("--display " + quoted(value) + ": cga, ega or vga");
       p.sub.display_class = display;
       return true;
     }},
    {"--place", true, IN_PROGRAM | IN_DATED, [] { return std::string("a name"); },
     [](Parsing& p, const std::string& arg, const std::string& value) {
       // The program starts on one place.
       if (p.in_program() && !p.once(p.sub.place.has_value(), arg)) return false;
       if (value.empty()) return p.fail("--place needs a name");
       // `place` keeps the first name only, which is enough for the conflict checks and for
       // single-place use. The list below keeps each name in the order given.
       if (!p.sub.place) p.sub.place = value;
       p.sub.place_items.push_back({CliPlaceItem::NAME, value});
       return true;
     }},
    {"--at", true, IN_PROGRAM | IN_DATED, [] { return std::string("LAT,LON"); },
     [](Parsing& p, const std::string& arg, const std::string& value) {
       if (!p.once(p.sub.at_given, arg)) return false;
       // The first comma divides the pair: "36.37, -94.21" gives 36.37 and, once trimmed, -94.21.
       // With a second comma the longitude part would be "2,3" or the like, which parse_decimal
       // refuses.
       const size_t comma = value.find(',');
       if (comma == std::string::npos || !parse_decimal(trimmed(value.substr(0, comma)), p.sub.at_latitude) ||
           !parse_decimal(trimmed(value.substr(comma + 1)), p.sub.at_longitude))
         return p.fail("--at " + quoted(value) + ": give LAT,LON in decimal degrees, north and east positive");
       return p.sub.at_given = true;
     }},
    {"--zone", true, IN_PROGRAM | IN_DATED, [] { return std::string("whole hours west of Greenwich"); },
     [](Parsing& p, const std::string& arg, const std::string& value) {
       if (!p.once(p.sub.zone.has_value(), arg)) return false;
       long v = 0;
       // The sign is part of the value and counts westward: 6 is six hours behind Greenwich, -1
       // one hour ahead. Fractions such as 5.5 fail parse_int.
       if (!parse_int(value, v)) return p.fail("--zone " + quoted(value) + ": give whole hours west of Greenwich");
       p.sub.zone = int(v);
       return true;
     }},
    {"--tz", true, IN_PROGRAM | IN_DATED, [] { return std::string("a zone name such as Europe/Paris"); },
     [](Parsing& p, const std::string& arg, const std::string& value) {
       if (!p.once(p.sub.tz.has_value(), arg)) return false;
       if (value.empty()) return p.fail("--tz needs a zone name such as Europe/Paris");
       p.sub.tz = value;
       return true;
     }},
    {"--date", true, IN_TABLE | IN_CHART, nullptr, take_date},
    {"--from", true, IN_ICS, nullptr, take_date},
    {"--days", true, IN_TABLE | IN_ICS, nullptr,
     [](Parsing& p, const std::string& arg, const std::string& value) {
       if (!p.once(p.days_given, arg)) return false;
       // The flag in `p` catches a repeat; its copy in the options lets later code tell an
       // explicit "--days 1" from the default.
       p.days_given = p.sub.days_given = true;
       long v = 0;
       // parse_int comes first in the chain, so the range is tested only on a number that was
       // read.
       if (!parse_int(value, v) || v < 1 || v > 366)
         return p.fail("--days " + quoted(value) + ": give a number of days from 1 to 366");
       p.sub.days = int(v);
       return true;
     }},
    {"--places", true, IN_TABLE | IN_ICS, nullptr,
     [](Parsing& p, const std::string& arg, const std::string& value) {
       if (value.empty()) return p.fail(arg + " needs a file name");
       // This option may be repeated. Files, names and --all share one list, so their order on the
       // line is kept.
       p.sub.place_items.push_back({CliPlaceItem::FILE, value});
       return true;
     }},
    {"--all", false, IN_TABLE | IN_ICS, nullptr,
     [](Parsing& p, const std::string& arg, const std::string&) {
       // There is no separate flag for --all; an ALL item already in the list is what marks a
       // repeat.
       for (const CliPlaceItem& item : p.sub.place_items)
         if (item.kind == CliPlaceItem::ALL) return p.fail(arg + " is given twice");
       p.sub.place_items.push_back({CliPlaceItem::ALL, {}});
       return true;
     }},
    {"--jobs", true, IN_TABLE | IN_ICS, nullptr,
     [](Parsing& p, const std::string& arg, const std::string& value) {
       // Zero stands for "not given". That is unambiguous because the smallest count accepted
       // below is 1.
       if (!p.once(p.sub.jobs != 0, arg)) return false;
       long v = 0;
       if (!parse_int(value, v) || v < 1 || v > 1024)
         return p.fail(arg + " " + quoted(value) + ": give a number of threads from 1 to 1024");
       p.sub.jobs = int(v);
       return true;
     }},
    {"--min", true, IN_TABLE | IN_ICS | IN_MONTH, nullptr,
     [](Parsing& p, const std::string& arg, const std::string& value) {
       if (!p.once(p.min_given, arg)) return false;
       p.min_given = true;
       double v = 0;
       // parse_decimal lets no "nan" or "inf" through, so these two comparisons are enough to
       // bound the level. Fractions such as 62.5 are accepted.
       if (!parse_decimal(value, v) || v < 0 || v > 100)
         return p.fail("--min " + quoted(value) + ": give a level from 0 to 100");
       p.sub.min_level = v;
       return true;
     }},
    {"--format", true, IN_TABLE | IN_MONTH, nullptr,
     [](Parsing& p, const std::string& arg, const std::string& value) {
       if (!p.once(p.format_given, arg)) return false;
       p.format_given = true;
       if (value == "text")
         p.sub.format = TableFormat::TEXT;
       else if (value == "csv")
         p.sub.format = TableFormat::CSV;
       else if (value == "json")
         p.sub.format = TableFormat::JSON;
       else if (value == "html")
         p.sub.format = TableFormat::HTML;
       else
         return p.fail("--format " + quoted(value) + ": text, csv, json or html");
       return true;
     }},
    {"--curve", false, IN_TABLE, nullptr,
     [](Parsing& p, const std::string&, const std::string&) { return p.sub.curve = true; }},
    {"-o", true, IN_TABLE | IN_ICS | IN_MONTH, nullptr, take_output},
    {"--output", true, IN_TABLE | IN_ICS | IN_MONTH, nullptr, take_output},
    {"--png", true, IN_CHART, nullptr,
     [](Parsing& p, const std::string& arg, const std::string& value) {
       if (!p.once(!p.sub.png.empty(), arg)) return false;
       if (value.empty()) return p.fail("--png needs a file name");
       p.sub.png = value;
       return true;
     }},
    {"--no-species", false, IN_CHART, nullptr,
     [](Parsing& p, const std::string&, const std::string&) { return p.sub.no_species = true; }},
    {"--raw", false, IN_CHART, nullptr,
     [](Parsing& p, const std::string&, const std::string&) { return p.sub.raw = true; }},
    {"--month", true, IN_MONTH, nullptr,
     [](Parsing& p, const std::string& arg, const std::string& value) {
       // Checked once the line is read, with --year.
       if (!p.once(p.month_text.has_value(), arg)) return false;
       p.month_text = value;
       return true;
     }},
    {"--major-minutes", true, IN_TABLE | IN_ICS | IN_MONTH, nullptr,
     [](Parsing& p, const std::string& arg, const std::string& value) {
       if (!p.once(p.major_given, arg)) return false;
       p.major_given = true;
       long v = 0;
       if (!parse_int(value, v) || v < 10 || v > 360)
         return p.fail(arg + " " + quoted(value) + ": give minutes from 10 to 360");
       p.sub.major_minutes = int(v);
       return true;
     }},
    {"--minor-minutes", true, IN_TABLE | IN_ICS | IN_MONTH, nullptr,
     [](Parsing& p, const std::string& arg, const std::string& value) {
       if (!p.once(p.minor_given, arg)) return false;
       p.minor_given = true;
       long v = 0;
       if (!parse_int(value, v) || v < 10 || v > 360)
         return p.fail(arg + " " + quoted(value) + ": give minutes from 10 to 360");
       p.sub.minor_minutes = int(v);
       return true;
     }},
    {"--legal-light", true, IN_TABLE | IN_MONTH, nullptr,
     [](Parsing& p, const std::string& arg, const std::string& value) {
       if (!p.once(p.legal_given, arg)) return false;
       p.legal_given = true;
       long v = 0;
       if (!parse_int(value, v) || v < 0 || v > 180)
         return p.fail(arg + " " + quoted(value) + ": give minutes from 0 to 180");
       p.sub.legal_light = int(v);
       return true;
     }},
    {"--periods", false, IN_TABLE, nullptr,
     [](Parsing& p, const std::string&, const std::string&) { return p.sub.periods = true; }},
    {"--twilight", false, IN_TABLE, nullptr,
     [](Parsing& p, const std::string&, const std::string&) { return p.sub.twilight = true; }},
    {"--events", true, IN_ICS, nullptr,
     [](Parsing& p, const std::string& arg, const std::string& value) {
       if (!p.once(p.events_given, arg)) return false;
       p.events_given = true;
       // The list replaces the default set rather than adding to it, so "--events major" turns the
       // best periods off.
       p.sub.events_best = p.sub.events_major = p.sub.events_minor = false;
       size_t at = 0;
       // Takes one kind per turn. For "best,minor" the comma is at 4, so the first kind is "best"
       // and `at` becomes 5; no comma follows, so "minor" is the last. An empty value or a
       // trailing comma yields an empty kind, which is refused. Naming a kind twice changes
       // nothing.
       do {
         const size_t comma = value.find(',', at);
         const std::string kind = value.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
         if (kind == "best")
           p.sub.events_best = true;
         else if (kind == "major")
           p.sub.events_major = true;
         else if (kind == "minor")
           p.sub.events_minor = true;
         else
           return p.fail("--events " + quoted(value) + ": give kinds from best, major, minor, joined by commas");
         at = comma == std::string::npos ? std::string::npos : comma + 1;
       } while (at != std::string::npos);
       return true;
     }},
    {"--remind", true, IN_ICS, nullptr,
     [](Parsing& p, const std::string& arg, const std::string& value) {
       // An optional rather than a plain number, because 0 minutes is a valid reminder and could
       // not also mean "none".
       if (!p.once(p.sub.remind.has_value(), arg)) return false;
       long v = 0;
       if (!parse_int(value, v) || v < 0 || v > 1440)
         return p.fail("--remind " + quoted(value) + ": give minutes from 0 to 1440");
       p.sub.remind = int(v);
       return true;
     }},
};

// Why the place options of a line do not go together; empty when they do.
std::string place_options_conflict(const CliOptions& o) {
  // The order decides which reason a line with several conflicts gets. With --place, --tz and
  // --zone but no --at, the answer is that --tz goes with --at; the clash of --tz and --zone is
  // reported only when --at is there.
  if (o.place && o.at_given) return "--place and --at both name a place; give one";
  if (o.tz && !o.at_given) return "--tz goes with --at (a named place has its own zone)";
  if (o.tz && o.zone) return "--tz and --zone both set the zone; give one";
  if (o.zone && !o.at_given) return "--zone goes with --at (a named place has its own zone)";
  return {};
}

// Returns a pointer into the static table, or null for an unknown name. Neither shortened names
// nor other letter case match.
const OptionEntry* find_option(const std::string& name) {
  for (const OptionEntry& o : OPTIONS)
    if (name == o.name) return &o;
  return nullptr;
}

// The value of an option that takes one: after '=' in the same argument, or
// the next argument. False when there is none left.
bool value_of(const std::vector<std::string>& args, size_t& i, bool inline_value, std::string& value) {
  if (inline_value) return true;
  if (i >= args.size()) return false;
  // `i` already points past the option, and the step here consumes its value. A leading dash is
  // not examined, so "--zone -1" and "--at -33.9,18.4" work without an equals sign.
  value = args[i++];
  return true;
}

}  // namespace

// True for the options with a value that both the program's line and at least one subcommand
// accept, such as --year and --place. Switches like --help are left out because they take no
// value.
bool cli_is_general_option(const std::string& name) {
  const OptionEntry* o = find_option(name);
  return o && o->takes_value && (o->where & IN_PROGRAM) && (o->where & IN_COMMANDS);
}

// Reads the interactive program's line. The options read so far come back even when there is an
// error, so the caller must look at the error first.
ProgramParse cli_parse_program(const std::vector<std::string>& args) {
  Parsing p;
  p.where = IN_PROGRAM;
  // --help and --version are honoured only as the single argument; their handlers read this flag,
  // so it must be set before the loop.
  p.sole = args.size() == 1;
  for (size_t i = 0; i < args.size() && p.error.empty();) {
    const std::string& arg = args[i++];
    // "--name=value" for an option with a value; any other argument is a
    // name as it stands.
    std::string name = arg, value;
    const size_t eq = arg.find('=');
    const OptionEntry* entry = nullptr;
    // Only an option that takes a value is split at the equals sign. "--window=1" therefore stays
    // whole, matches no name and is reported as unknown.
    if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      entry = find_option(arg.substr(0, eq));
      if (entry && entry->takes_value) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      } else {
        entry = nullptr;
      }
    }
    // Must be settled before the next line, which may set `entry` by the whole argument. At this
    // point a non-null entry can only come from the "--name=value" form.
    const bool inline_value = entry != nullptr;
    if (!entry) entry = find_option(arg);
    if (!entry || !(entry->where & IN_PROGRAM)) {
      if (cli_is_command(arg))
        p.fail("--window goes with the interactive program, not with '" + arg + "'");
      else
        p.fail(std::string(!arg.empty() && arg[0] == '-' ? "unknown option '" : "unknown command '") + arg + "'");
      break;
    }
    if (entry->takes_value && !value_of(args, i, inline_value, value)) {
      p.fail(name + " needs " + entry->expects());
      break;
    }
    // The result can be ignored: a handler that fails has set p.error, and the loop condition
    // stops on that.
    entry->take(p, name, value);
  }
  if (p.error.empty()) p.error = place_options_conflict(p.sub);
  // The handlers for --place, --at, --zone and --tz fill `p.sub` on this line too, so the place
  // choice is handed over as a CliOptions.
  p.program.place = p.sub;
  return {p.program, p.error};
}

// Reads a subcommand's line in stages: the arguments, then the positional ones, the checks between
// options, and last the year, date and month. `env_year` may be null or empty, and both mean
// unset. Today's date comes in as a parameter, so this function never reads the clock itself.
CliParse cli_parse(const std::vector<std::string>& args, const char* env_year, const CliDate& today) {
  CliParse result;
  if (args.empty() || !cli_is_command(args[0])) {
    result.error = args.empty() ? "no command" : "unknown command " + quoted(args[0]);
    return result;
  }
  const std::string& name = args[0];
  Parsing p;
  p.sub.command = name == "table"   ? CliCommand::TABLE
                  : name == "ics"   ? CliCommand::ICS
                  : name == "chart" ? CliCommand::CHART
                  : name == "month" ? CliCommand::MONTH
                                    : CliCommand::PLACES;
  p.where = bit_of(p.sub.command);
  const bool places = p.sub.command == CliCommand::PLACES, chart = p.sub.command == CliCommand::CHART;
  std::vector<std::string> positional;

  for (size_t i = 1; i < args.size() && p.error.empty();) {
    std::string arg = args[i++];
    std::string value;
    bool inline_value = false;
    // The length test leaves a bare "--" to the next branch, where it ends the options.
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      const size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        // The value must be copied out before `arg` is cut down to the name. Only the first equals
        // sign divides, so "--output=a=b" names the file "a=b".
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inline_value = true;
      }
    } else if (arg == "--") {
      while (i < args.size()) positional.push_back(args[i++]);
      // What follows "--" has all been taken as positional, which allows a pattern or place name
      // that starts with a dash.
      break;
    } else if (arg.empty() || arg[0] != '-' || arg == "-") {
      // A single "-" and an empty argument count as positional too; the empty one is refused
      // further down when it stands for a place.
      positional.push_back(arg);
      continue;
    }
    // An option of the program's line alone is unknown here.
    const OptionEntry* entry = find_option(arg);
    // Clearing the entry picks the wording below: --window is an "unknown option" here, while
    // --png given to table is a known option that "does not go with" it.
    if (entry && !(entry->where & IN_COMMANDS)) entry = nullptr;
    if (!entry || !(entry->where & p.where)) {
      p.fail((entry ? "option " + arg + " does not go with " : "unknown option " + quoted(arg) + " for ") + name);
      break;
    }
    if (entry->takes_value && !value_of(args, i, inline_value, value)) {
      p.fail(arg + " needs a value");
      break;
    }
    // A switch written with an equals sign, such as "--curve=1", is refused rather than having its
    // value ignored.
    if (!entry->takes_value && inline_value) {
      p.fail(arg + " takes no value");
      break;
    }
    entry->take(p, arg, value);
  }
  // Copied before the error is examined, so a failed parse still carries the command and whatever
  // was read up to the error.
  result.options = p.sub;
  CliOptions& o = result.options;
  const std::optional<std::string>& year_text = p.year_text;
  const std::string &date_text = p.date_text, &date_option = p.date_option;
  if (!p.error.empty()) {
    result.error = p.error;
    return result;
  }
  // Help skips the remaining checks, so "chart --help" works without --png. An error elsewhere on
  // the line still wins, because the loop has read all of it by now.
  if (o.help) return result;

  // Positional arguments: the pattern of places, the place of the others.
  if (places) {
    if (positional.size() > 1) {
      result.error = "places takes one PATTERN, not " + std::to_string(positional.size());
      return result;
    }
    if (!positional.empty()) o.pattern = positional[0];
    return result;
  }
  // A bare argument stands for the place, so it cannot be combined with --place or --at.
  if (positional.size() > 1 || (positional.size() == 1 && (o.place || o.at_given))) {
    result.error = "unexpected argument " + quoted(positional.back()) + " (one place, by --place or --at)";
    return result;
  }
  if (positional.size() == 1) {
    if (positional[0].empty()) {
      result.error = "an empty place name";
      return result;
    }
    // Set before the conflict check so that a bare name obeys the same rules as --place: "table
    // Paris --zone 6" is refused because --zone needs --at.
    o.place = positional[0];
  }
  result.error = place_options_conflict(o);
  if (!result.error.empty()) return result;
  if (chart && o.png.empty()) {
    result.error = "chart needs --png FILE";
    return result;
  }
  // Text is not enough: the curve has to be asked for together with JSON, whichever of the two
  // options comes first on the line.
  if (o.curve && (o.format != TableFormat::JSON || o.command != CliCommand::TABLE)) {
    result.error = "--curve goes with --format json";
    return result;
  }

  // The year: --year, a full date, LUNAFIN_YEAR, today's; four digits from
  // 1900 to 2100, as the interactive program takes it.
  const std::string range =
      "give a year from " + std::to_string(PREDICTION_YEAR_MIN) + " to " + std::to_string(PREDICTION_YEAR_MAX);
  // Holds only a year from --year. Staying empty otherwise, it lets the checks below refuse a
  // contradiction with --year while a year from the environment simply gives way.
  std::optional<int> year;
  if (year_text) {
    int v = 0;
    if (!parse_prediction_year(year_text->c_str(), v)) {
      result.error = "--year " + quoted(*year_text) + ": " + range;
      return result;
    }
    year = v;
  }
  int default_year = year.value_or(today.year);
  // The environment is read only without --year, so a bad LUNAFIN_YEAR does no harm when the
  // option is given. A good one overwrites today's year in `default_year`.
  if (!year && env_year && *env_year && !parse_prediction_year(env_year, default_year)) {
    result.error = "LUNAFIN_YEAR " + quoted(env_year) + ": " + range;
    return result;
  }
  o.year = default_year;
  if (!date_option.empty()) {
    CliDate d;
    bool year_given = false;
    std::string reason;
    if (!cli_parse_date(date_text, default_year, d, year_given, reason)) {
      result.error = date_option + " " + reason;
      return result;
    }
    // A full date may repeat the year but not contradict it: "--year 2027 --date 2026-05-01" is
    // refused, while "--year 2027 --date 05-01" means 1 May 2027.
    if (year_given && year && *year != d.year) {
      result.error = date_option + " " + quoted(date_text) + " is not in --year " + std::to_string(*year);
      return result;
    }
    // A year written inside the date has not been through parse_prediction_year, so its range is
    // tested here.
    if (year_given && (d.year < PREDICTION_YEAR_MIN || d.year > PREDICTION_YEAR_MAX)) {
      result.error = date_option + " " + quoted(date_text) + ": " + range;
      return result;
    }
    o.year = d.year;
    o.date = d;
  } else {
    // Today's day is cut to the length of the month in the chosen year. On 29 February 2028,
    // --year 2027 gives min(29, 28), so 28 February 2027.
    o.date = CliDate{o.year, today.month, std::min(today.day, days_in_month(today.month - 1, o.year))};
  }
  if (o.command == CliCommand::MONTH) {
    // Without --month it is the current month in the chosen year; the day is a fixed 1, as only
    // year and month count.
    o.month_of = CliDate{o.year, today.month, 1};
    if (p.month_text) {
      const std::string& t = *p.month_text;
      const std::string months = quoted(t) + ": give YYYY-MM, a month from " + std::to_string(PREDICTION_YEAR_MIN) +
                                 "-01 to " + std::to_string(PREDICTION_YEAR_MAX) + "-12";
      // Stricter than a date: the month needs two digits, so "2027-3" is refused. The length test
      // comes first, which keeps the index and both digit ranges inside the text.
      if (t.size() != 7 || t[4] != '-' || !is_digits(t, 0, 4) || !is_digits(t, 5, 7)) {
        result.error = "--month " + months;
        return result;
      }
      const int y = std::atoi(t.substr(0, 4).c_str()), m = std::atoi(t.substr(5).c_str());
      if (m < 1 || m > 12 || y < PREDICTION_YEAR_MIN || y > PREDICTION_YEAR_MAX) {
        result.error = "--month " + months;
        return result;
      }
      // Only an explicit --year can clash with the month. A year from LUNAFIN_YEAR or from today
      // is replaced by the one in --month.
      if (year && *year != y) {
        result.error = "--month " + quoted(t) + " is not in --year " + std::to_string(*year);
        return result;
      }
      o.year = y;
      o.month_of = CliDate{y, m, 1};
    }
  }
  return result;
}

// Applies the same form as --at to a text from elsewhere. The latitude is stored before the
// longitude is tried, so after a false result it may already have changed and neither value should
// be used.
bool cli_parse_coordinates(const std::string& text, double& latitude, double& longitude) {
  const size_t comma = text.find(',');
  return comma != std::string::npos && parse_decimal(trimmed(text.substr(0, comma)), latitude) &&
         parse_decimal(trimmed(text.substr(comma + 1)), longitude);
}
