// The subcommands' command line over random arguments: the first byte picks
// the command, whether LUNAFIN_YEAR is set (to the first argument) and which
// day is today; the rest are the arguments, separated by NUL bytes. A refused command line
// must give one line of reason; an accepted one must hold only values the
// commands can use, and the place it names must resolve to a place within
// the ranges the predictions take, or be refused in one line. A gazetteer
// place found by name is found again by its label. Every check is a plain
// function, so the test suite replays the corpus too.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "cli/options.h"
#include "cli/place_choice.h"
#include "state/program.h"

namespace cli_fuzz {

inline bool one_line(const std::string& text) {
  return !text.empty() && text.find('\n') == std::string::npos && text.find('\r') == std::string::npos;
}

inline bool ddmm_ok(int v, int degrees_limit) {
  const int a = std::abs(v);
  return a % 100 < 60 && a / 100 <= degrees_limit;
}

inline const char* check_place(const CliPlace& p) {
  if (p.name.empty()) return "a resolved place without a name";
  if (!ddmm_ok(p.latitude, int(CLI_LATITUDE_LIMIT)) || std::abs(p.latitude) > int(CLI_LATITUDE_LIMIT) * 100)
    return "a resolved latitude out of range";
  if (!ddmm_ok(p.longitude, 180) || std::abs(p.longitude) > 18000) return "a resolved longitude out of range";
  if (p.time_zone < CLI_ZONE_EAST_LIMIT || p.time_zone > CLI_ZONE_WEST_LIMIT) return "a resolved zone out of range";
  return nullptr;
}

inline const char* check_options(const CliOptions& o, const std::vector<std::string>& args) {
  const CliCommand expected = args[0] == "table"   ? CliCommand::TABLE
                              : args[0] == "ics"   ? CliCommand::ICS
                              : args[0] == "chart" ? CliCommand::CHART
                                                   : CliCommand::PLACES;
  if (o.command != expected) return "the wrong command";
  if (o.help) return nullptr;
  if (o.year < PREDICTION_YEAR_MIN || o.year > PREDICTION_YEAR_MAX) return "a year out of range";
  // Every command but places answers for a date: the given one or today's.
  const CliDate& d = o.date;
  if (o.command != CliCommand::PLACES) {
    if (d.year != o.year) return "a date outside the year of the run";
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > days_in_month(d.month - 1, d.year))
      return "a date that is no day";
  }
  if (o.days < 1 || o.days > 366) return "days out of range";
  if (!(o.min_level >= 0 && o.min_level <= 100)) return "a level out of range";
  if (int(o.display_class) < 0 || int(o.display_class) > 2) return "a display out of range";
  if (o.command == CliCommand::CHART && o.png.empty()) return "a chart without a picture file";
  if (o.curve && o.format != TableFormat::JSON) return "--curve without JSON";
  if (o.place && o.place->empty()) return "an empty place name";
  if (o.place && o.at_given) return "both a name and coordinates";
  if (o.zone && !o.at_given) return "a zone without coordinates";
  if (o.at_given && !(std::isfinite(o.at_latitude) && std::isfinite(o.at_longitude))) return "coordinates not finite";
  return nullptr;
}

inline const char* check(const uint8_t* data, size_t size) {
  static const char* const COMMANDS[] = {"table", "ics", "chart", "places"};
  if (size == 0) return nullptr;
  std::vector<std::string> args{COMMANDS[data[0] & 3]};
  std::string current;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += char(data[i]);
    }
  }
  if (size > 1) args.push_back(current);
  std::string env_year;
  const bool with_env_year = (data[0] & 4) && args.size() > 1;
  if (with_env_year) {
    env_year = args[1];
    args.erase(args.begin() + 1);
  }

  // Today is a common year's last day, or a leap day, whose date a run
  // without one takes.
  const CliDate today = (data[0] & 8) ? CliDate{2028, 2, 29} : CliDate{2026, 12, 31};
  const CliParse parsed = cli_parse(args, with_env_year ? env_year.c_str() : nullptr, today);
  if (!parsed.error.empty()) return one_line(parsed.error) ? nullptr : "a reason that is not one line";
  const CliOptions& o = parsed.options;
  if (const char* fault = check_options(o, args)) return fault;
  if (o.help || o.command == CliCommand::PLACES) return nullptr;

  const Program prog(o.year);
  CliPlace place;
  std::string reason, notice;
  std::vector<std::string> listing;
  if (!cli_resolve_place(prog, o, place, reason, listing, notice))
    return one_line(reason) ? nullptr : "a place refused without one line of reason";
  if (const char* fault = check_place(place)) return fault;
  if (!notice.empty() && !one_line(notice)) return "a notice that is not one line";
  if (place.kind == CliPlace::GAZETTEER && o.place) {
    CliOptions again;
    again.command = o.command;
    again.place = cli_place_label(place);
    CliPlace found;
    if (!cli_resolve_place(prog, again, found, reason, listing, notice)) return "a place not found by its own label";
    if (found.region_index != place.region_index || found.area_index != place.area_index ||
        found.place_index != place.place_index)
      return "a label that names another place";
  }
  return nullptr;
}

}  // namespace cli_fuzz
