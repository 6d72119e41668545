#include "cli/options.h"

#include "astro/calendar.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

const char TABLE_USAGE[] =
    "Usage: lunafin table [PLACE] [--date YYYY-MM-DD | MM-DD]\n"
    "                     [--format text|csv|json] [--min LEVEL] [--curve] [-o FILE]\n"
    "The four days of sun and moon times around the date, the species ranking and\n"
    "the date's best periods (activity at or above LEVEL, default 50, 0-100).\n"
    "--curve adds the 640 values of the activity curve to the JSON.\n";
const char ICS_USAGE[] =
    "Usage: lunafin ics [PLACE] [--from YYYY-MM-DD | MM-DD] [--days N] [--min LEVEL]\n"
    "                   [-o FILE]\n"
    "An iCalendar file with one event per best period of each of N days (1-366,\n"
    "default 30) from the date; importing it again updates the same events.\n";
const char CHART_USAGE[] =
    "Usage: lunafin chart [PLACE] [--date YYYY-MM-DD | MM-DD] --png FILE\n"
    "                     [--display cga|ega|vga] [--no-species] [--raw]\n"
    "The chart as the graphics screen shows it, as a 16-colour PNG picture.\n"
    "It is 640 x 480 (4:3) for every display; --raw keeps the screen's own\n"
    "pixels: 640 x 200 for cga, 640 x 350 for ega.\n";
const char PLACES_USAGE[] =
    "Usage: lunafin places [PATTERN]\n"
    "Places whose name contains PATTERN (any case), one a line: name, area,\n"
    "region, latitude and longitude (decimal degrees, north and east positive).\n";
const char PLACE_USAGE[] =
    "PLACE: --place NAME or --place \"NAME, AREA\" (a place of the gazetteer or of\n"
    "userpro.fil; any case), or --at LAT,LON [--zone HOURS] (decimal degrees, north\n"
    "and east positive; HOURS west of Greenwich, default from the longitude).\n"
    "Default: the profile's current place.\n"
    "Without --date (--from), --year or LUNAFIN_YEAR it answers for today's date\n"
    "and year, from the system clock (the menus keep 1994); an MM-DD date is in the\n"
    "year of --year YYYY or LUNAFIN_YEAR, else in the current year. --year may also\n"
    "stand before the command: lunafin --year 2027 table.\n";

struct Parser {
  size_t i = 1;
  std::string error;

  bool fail(const std::string& reason) {
    if (error.empty()) error = reason;
    return false;
  }
};

bool is_digits(const std::string& s, size_t from, size_t to) {
  if (from >= to) return false;
  for (size_t k = from; k < to; ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  return true;
}

// A decimal integer, optionally signed, nothing else.
bool parse_int(const std::string& s, long& v) {
  size_t start = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  if (!is_digits(s, start, s.size()) || s.size() - start > 9) return false;
  v = std::strtol(s.c_str(), nullptr, 10);
  return true;
}

// A plain decimal number: optional sign, digits, optional fraction. No
// exponents, hexadecimal, infinities or blanks.
bool parse_decimal(const std::string& s, double& v) {
  size_t k = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  size_t digits = 0;
  while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k, ++digits;
  if (k < s.size() && s[k] == '.') {
    ++k;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k, ++digits;
  }
  if (k != s.size() || digits == 0 || s.size() > 40) return false;
  v = std::strtod(s.c_str(), nullptr);
  return true;
}

// An argument as a reason shows it: in quotes, a control character as \xHH
// so that the reason stays one line.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (unsigned char c : s) {
    if (c >= 0x20 && c != 0x7F) {
      q += char(c);
      continue;
    }
    static const char HEX[] = "0123456789ABCDEF";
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
    "  places [PATTERN]                               places and their coordinates\n"
    "  PLACE: --place NAME or --at LAT,LON [--zone HOURS]; D: YYYY-MM-DD or MM-DD\n"
    "  No D, --year or LUNAFIN_YEAR: today's date and year; MM-DD: the current year\n";


CliDate cli_today() {
  const time_t now = time(nullptr);
  struct tm local {};
  if (!localtime_r(&now, &local)) return CliDate{DEFAULT_PREDICTION_YEAR, 1, 1};
  return CliDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool cli_is_command(const std::string& word) {
  return word == "table" || word == "ics" || word == "chart" || word == "places";
}

const char* cli_usage(CliCommand command) {
  static std::string texts[4];
  const int k = int(command);
  if (texts[k].empty()) {
    const char* own = command == CliCommand::TABLE ? TABLE_USAGE
                      : command == CliCommand::ICS ? ICS_USAGE
                      : command == CliCommand::CHART ? CHART_USAGE
                                                     : PLACES_USAGE;
    texts[k] = own;
    if (command != CliCommand::PLACES) texts[k] += PLACE_USAGE;
  }
  return texts[k].c_str();
}

bool cli_parse_date(const std::string& text, int default_year, CliDate& date, bool& year_given,
                    std::string& reason) {
  const std::string what = quoted(text);
  size_t first = text.find('-');
  size_t second = first == std::string::npos ? std::string::npos : text.find('-', first + 1);
  CliDate d;
  size_t month_at = 0;
  if (second != std::string::npos) {
    if (first != 4 || !is_digits(text, 0, 4)) {
      reason = what + " is not a date: YYYY-MM-DD or MM-DD";
      return false;
    }
    d.year = std::atoi(text.substr(0, 4).c_str());
    month_at = 5;
    first = second;
    year_given = true;
  } else {
    d.year = default_year;
    year_given = false;
  }
  if (first == std::string::npos || first - month_at < 1 || first - month_at > 2 ||
      !is_digits(text, month_at, first) || text.size() - first - 1 < 1 || text.size() - first - 1 > 2 ||
      !is_digits(text, first + 1, text.size())) {
    reason = what + " is not a date: YYYY-MM-DD or MM-DD";
    return false;
  }
  d.month = std::atoi(text.substr(month_at, first - month_at).c_str());
  d.day = std::atoi(text.substr(first + 1).c_str());
  if (d.month < 1 || d.month > 12) {
    reason = what + ": there is no month " + std::to_string(d.month);
    return false;
  }
  const int days = days_in_month(d.month - 1, d.year);
  if (d.day < 1 || d.day > days) {
    reason = what + ": " + CALENDAR_MONTH_NAMES[d.month - 1] + " " + std::to_string(d.year) + " has " +
             std::to_string(days) + " days";
    return false;
  }
  date = d;
  return true;
}

CliParse cli_parse(const std::vector<std::string>& args, const char* env_year, const CliDate& today) {
  CliParse result;
  CliOptions& o = result.options;
  if (args.empty() || !cli_is_command(args[0])) {
    result.error = args.empty() ? "no command" : "unknown command " + quoted(args[0]);
    return result;
  }
  const std::string& name = args[0];
  o.command = name == "table" ? CliCommand::TABLE
              : name == "ics" ? CliCommand::ICS
              : name == "chart" ? CliCommand::CHART
                                : CliCommand::PLACES;
  const bool places = o.command == CliCommand::PLACES;
  const bool table = o.command == CliCommand::TABLE, ics = o.command == CliCommand::ICS,
             chart = o.command == CliCommand::CHART;

  Parser p;
  std::string date_text, date_option;
  std::optional<std::string> year_text;
  bool format_given = false, display_given = false, days_given = false, min_given = false;
  std::vector<std::string> positional;

  while (p.i < args.size() && p.error.empty()) {
    std::string arg = args[p.i++];
    std::string value;
    bool inline_value = false;
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inline_value = true;
      }
    } else if (arg == "--") {
      while (p.i < args.size()) positional.push_back(args[p.i++]);
      break;
    } else if (arg.empty() || arg[0] != '-' || arg == "-") {
      positional.push_back(arg);
      continue;
    }
    // Which options the command takes, and which of them take a value.
    struct Known {
      const char* name;
      bool takes_value;
      bool allowed;
    };
    const Known known[] = {
        {"--help", false, true},
        {"-h", false, true},
        {"--place", true, !places},
        {"--at", true, !places},
        {"--zone", true, !places},
        {"--year", true, !places},
        {"--date", true, table || chart},
        {"--from", true, ics},
        {"--days", true, ics},
        {"--min", true, table || ics},
        {"--format", true, table},
        {"--curve", false, table},
        {"-o", true, table || ics},
        {"--output", true, table || ics},
        {"--png", true, chart},
        {"--display", true, chart},
        {"--no-species", false, chart},
        {"--raw", false, chart},
    };
    const Known* k = nullptr;
    for (const Known& candidate : known)
      if (arg == candidate.name) k = &candidate;
    if (!k || !k->allowed) {
      p.fail((k ? "option " + arg + " does not go with " : "unknown option " + quoted(arg) + " for ") + name);
      break;
    }
    if (k->takes_value && !inline_value) {
      if (p.i >= args.size()) {
        p.fail(arg + " needs a value");
        break;
      }
      value = args[p.i++];
    } else if (!k->takes_value && inline_value) {
      p.fail(arg + " takes no value");
      break;
    }

    auto once = [&](bool already) {
      if (already) p.fail(arg + " is given twice");
      return !already;
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--place") {
      if (!once(o.place.has_value())) break;
      if (value.empty()) p.fail("--place needs a name");
      o.place = value;
    } else if (arg == "--at") {
      if (!once(o.at_given)) break;
      // Blanks around the numbers are allowed: "36.37, -94.21".
      auto part = [](const std::string& t) {
        const size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
        return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
      };
      size_t comma = value.find(',');
      if (comma == std::string::npos || !parse_decimal(part(value.substr(0, comma)), o.at_latitude) ||
          !parse_decimal(part(value.substr(comma + 1)), o.at_longitude)) {
        p.fail("--at " + quoted(value) + ": give LAT,LON in decimal degrees, north and east positive");
        break;
      }
      o.at_given = true;
    } else if (arg == "--zone") {
      if (!once(o.zone.has_value())) break;
      long v = 0;
      if (!parse_int(value, v)) {
        p.fail("--zone " + quoted(value) + ": give whole hours west of Greenwich");
        break;
      }
      o.zone = int(v);
    } else if (arg == "--year") {
      if (!once(year_text.has_value())) break;
      year_text = value;
    } else if (arg == "--date" || arg == "--from") {
      if (!once(!date_option.empty())) break;
      date_option = arg;
      date_text = value;
    } else if (arg == "--days") {
      if (!once(days_given)) break;
      days_given = true;
      long v = 0;
      if (!parse_int(value, v) || v < 1 || v > 366) {
        p.fail("--days " + quoted(value) + ": give a number of days from 1 to 366");
        break;
      }
      o.days = int(v);
    } else if (arg == "--min") {
      if (!once(min_given)) break;
      min_given = true;
      double v = 0;
      if (!parse_decimal(value, v) || v < 0 || v > 100) {
        p.fail("--min " + quoted(value) + ": give a level from 0 to 100");
        break;
      }
      o.min_level = v;
    } else if (arg == "--format") {
      if (!once(format_given)) break;
      format_given = true;
      if (value == "text") o.format = TableFormat::TEXT;
      else if (value == "csv") o.format = TableFormat::CSV;
      else if (value == "json") o.format = TableFormat::JSON;
      else p.fail("--format " + quoted(value) + ": text, csv or json");
    } else if (arg == "--curve") {
      o.curve = true;
    } else if (arg == "-o" || arg == "--output") {
      if (!once(!o.output.empty())) break;
      if (value.empty()) p.fail(arg + " needs a file name");
      o.output = value;
    } else if (arg == "--png") {
      if (!once(!o.png.empty())) break;
      if (value.empty()) p.fail("--png needs a file name");
      o.png = value;
    } else if (arg == "--display") {
      if (!once(display_given)) break;
      display_given = true;
      if (value == "cga") o.display_class = 0;
      else if (value == "ega") o.display_class = 1;
      else if (value == "vga") o.display_class = 2;
      else p.fail("--display " + quoted(value) + ": cga, ega or vga");
    } else if (arg == "--no-species") {
      o.no_species = true;
    } else if (arg == "--raw") {
      o.raw = true;
    }
  }
  if (!p.error.empty()) {
    result.error = p.error;
    return result;
  }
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
  if (positional.size() > 1 || (positional.size() == 1 && (o.place || o.at_given))) {
    result.error = "unexpected argument " + quoted(positional.back()) + " (one place, by --place or --at)";
    return result;
  }
  if (positional.size() == 1) {
    if (positional[0].empty()) {
      result.error = "an empty place name";
      return result;
    }
    o.place = positional[0];
  }
  if (o.place && o.at_given) {
    result.error = "--place and --at both name a place; give one";
    return result;
  }
  if (o.zone && !o.at_given) {
    result.error = "--zone goes with --at (a named place has its own zone)";
    return result;
  }
  if (chart && o.png.empty()) {
    result.error = "chart needs --png FILE";
    return result;
  }
  if (o.curve && o.format != TableFormat::JSON) {
    result.error = "--curve goes with --format json";
    return result;
  }

  // The year: --year, a full date, LUNAFIN_YEAR, today's; four digits from
  // 1900 to 2100, as the interactive program takes it.
  const std::string range =
      "give a year from " + std::to_string(PREDICTION_YEAR_MIN) + " to " + std::to_string(PREDICTION_YEAR_MAX);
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
    if (year_given && year && *year != d.year) {
      result.error = date_option + " " + quoted(date_text) + " is not in --year " + std::to_string(*year);
      return result;
    }
    if (year_given && (d.year < PREDICTION_YEAR_MIN || d.year > PREDICTION_YEAR_MAX)) {
      result.error = date_option + " " + quoted(date_text) + ": " + range;
      return result;
    }
    o.year = d.year;
    o.date = d;
  } else {
    o.date = CliDate{o.year, today.month, std::min(today.day, days_in_month(today.month - 1, o.year))};
  }
  return result;
}
