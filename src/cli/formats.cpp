#include "cli/formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "astro/calendar.h"
#include "astro/time_base.h"
#include "model/species.h"
#include "state/dates.h"

namespace {

const char* const WEEKDAYS[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

template <typename T>
std::string shortest(T v) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

// The chart's clock text of an event-table time, without its leading blank.
std::string clock_text(double hours) {
  std::string t = format_clock_time(hours).text;
  return t[0] == ' ' ? t.substr(1) : t;
}

std::string row_date(const DayPrediction& p, int i) {
  const LocalClock& c = p.model.row_clocks[i];
  return iso_date(c.year, c.month + 1, c.mday);
}

std::string utc_text(int64_t t, bool basic) {
  const time_t tt = time_t(t);
  struct tm u {};
  gmtime_r(&tt, &u);
  char text[32];
  std::snprintf(text, sizeof text, basic ? "%04d%02d%02dT%02d%02d%02dZ" : "%04d-%02d-%02dT%02d:%02d:%02dZ",
                u.tm_year + 1900, u.tm_mon + 1, u.tm_mday, u.tm_hour, u.tm_min, u.tm_sec);
  return text;
}

bool moon_rises(const EventRow& r) { return r.moonrise != 0.0; }
bool moon_sets(const EventRow& r) { return r.moonset != 24.0; }

std::string species_name(int index) { return SPECIES_SEASONS[index].name; }

// A crossing row's text of a body's first event of a kind: its clock, with
// a '*' when the body crosses so again that day; "none" without one.
std::string first_event_text(const BodyDay& b, HorizonCrossing kind) {
  const DayEvent* e = b.first(kind);
  if (!e) return "none";
  return std::string(format_clock_time(e->hours).text) + (b.count_of(kind) > 1 ? "*" : "");
}

// The note under the table for a body that rises or sets more than once in
// a row's day: "* 2027-01-05: the moon rises again at 23:41".
void add_again_notes(std::vector<std::string>& notes, const std::string& date, const char* body, const BodyDay& b) {
  for (const HorizonCrossing kind : {HorizonCrossing::RISE, HorizonCrossing::SET}) {
    if (b.count_of(kind) < 2) continue;
    std::string times;
    bool first = true;
    for (int k = 0; k < b.count; ++k) {
      if (b.events[k].kind != kind) continue;
      if (first) {
        first = false;
        continue;
      }
      if (!times.empty()) times += " and ";
      times += clock_text(b.events[k].hours);
    }
    notes.push_back("* " + date + ": the " + body + (kind == HorizonCrossing::RISE ? " rises" : " sets") +
                    " again at " + times);
  }
}

// The text of a body's pair of table cells on a crossing row, each cell
// `rise_width` and `set_width` wide with two blanks between: a body up or
// down all day fills both with its state.
std::string body_cells(const BodyDay& b, int rise_width, int set_width) {
  char cells[64];
  if (b.state != HorizonState::CROSSINGS)
    std::snprintf(cells, sizeof cells, "%*s", rise_width + 2 + set_width, body_state_text(b.state));
  else
    std::snprintf(cells, sizeof cells, "%*s  %*s", rise_width, first_event_text(b, HorizonCrossing::RISE).c_str(),
                  set_width, first_event_text(b, HorizonCrossing::SET).c_str());
  return cells;
}

// A crossing row's CSV field of a body's first event of a kind: the state
// of a body up or down all day, else the clock or "none".
std::string csv_event(const BodyDay& b, HorizonCrossing kind) {
  if (b.state != HorizonState::CROSSINGS) return body_state_text(b.state);
  const DayEvent* e = b.first(kind);
  return e ? clock_text(e->hours) : "none";
}

// The level as the chart shows it: its curve stops at the 100 line.
double shown_level(double level) { return std::min(level, 100.0); }

std::string level_text(double level) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f", shown_level(level));
  return text;
}

// Columns a UTF-8 text takes: one per character.
size_t text_columns(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::string place_heading(const CliPlace& place) {
  char coordinates[96];
  const double lat = cli_degrees(place.latitude), lon = cli_degrees(place.longitude);
  std::snprintf(coordinates, sizeof coordinates, "%.4f %c, %.4f %c, zone %d", lat < 0 ? -lat : lat, lat < 0 ? 'S' : 'N',
                lon < 0 ? -lon : lon, lon < 0 ? 'E' : 'W', int(place.time_zone));
  if (cli_zone_clock(place))
    std::snprintf(coordinates, sizeof coordinates, "%.4f %c, %.4f %c, zone %s", lat < 0 ? -lat : lat,
                  lat < 0 ? 'S' : 'N', lon < 0 ? -lon : lon, lon < 0 ? 'E' : 'W', place.zone.name.c_str());
  // A point given by its coordinates is named by them alone.
  if (place.kind == CliPlace::COORDINATES) return coordinates;
  std::string heading = cli_place_label(place);
  if (!place.region.empty()) heading += " (" + cli_place_text(place, place.region) + ")";
  heading += ":";
  // The coordinates go on a line of their own where the long names of a
  // place, its area and region leave them no room within 80 columns.
  const std::string rest = std::string(" ") + coordinates;
  return text_columns(heading) + rest.size() <= 80 ? heading + rest : heading + "\n " + rest;
}

// Words joined with ", ", wrapped before `width` columns, continuation lines
// indented by `indent` blanks.
std::string wrapped(const std::string& head, const std::vector<std::string>& words, size_t width, size_t indent) {
  std::string out = head, line_start_pad(indent, ' ');
  size_t column = head.size();
  for (size_t k = 0; k < words.size(); ++k) {
    const std::string piece = words[k] + (k + 1 < words.size() ? "," : "");
    if (column + 1 + piece.size() > width && column > indent) {
      out += "\n" + line_start_pad;
      column = indent;
    } else if (k > 0 || !head.empty()) {
      out += ' ';
      ++column;
    }
    out += piece;
    column += piece.size();
  }
  return out + "\n";
}

}  // namespace

std::string json_number(double v) { return shortest(v); }
std::string json_number(float v) { return shortest(v); }

std::string json_string(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string ics_text(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ';': out += "\\;"; break;
      case ',': out += "\\,"; break;
      case '\n': out += "\\n"; break;
      case '\r': break;
      default: out += c;
    }
  }
  return out;
}

std::string ics_fold(const std::string& line) {
  std::string out;
  size_t at = 0;
  size_t limit = 75;  // the first line; continuation lines lose one octet to their blank
  while (line.size() - at > limit) {
    size_t cut = at + limit;
    // Never split a UTF-8 sequence: back up over continuation bytes to the
    // character's first byte (at most three back; a longer run is no UTF-8
    // and is cut where it stands).
    auto continuation = [&](size_t k) { return (static_cast<unsigned char>(line[k]) & 0xC0) == 0x80; };
    size_t first = cut;
    while (first > cut - 3 && continuation(first)) --first;
    if (!continuation(first)) cut = first;
    out.append(line, at, cut - at);
    out += "\r\n ";
    at = cut;
    limit = 74;
  }
  out.append(line, at, std::string::npos);
  return out + "\r\n";
}

std::string iso_date(int year, int month, int day) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::string table_text(const TableReport& r) {
  const DayPrediction& p = r.prediction;
  const LocalClock& selected = p.model.row_clocks[1];
  std::string out = place_heading(r.place) + "\n";
  char line[160];
  std::snprintf(line, sizeof line, "%s %s %d, %d\n\n", WEEKDAYS[selected.weekday % 7],
                CALENDAR_MONTH_NAMES[(p.month - 1) % 12], p.day, p.year);
  out += line;
  out += "Date        Sunrise  Sunset  Moonrise  Moonset  Daylight time  Lit %  Nearness\n";
  std::vector<std::string> again;
  for (int i = 0; i < 4; ++i) {
    const EventRow& e = p.model.table.rows[i];
    if (const BodyDay* sun = crossing_day(p, i, true)) {
      const BodyDay& moon = *crossing_day(p, i, false);
      std::snprintf(line, sizeof line, "%-10s  %s  %s  %-13s  %5.1f  %8.3f\n", row_date(p, i).c_str(),
                    body_cells(*sun, 7, 6).c_str(), body_cells(moon, 8, 7).c_str(),
                    p.model.table.daylight[i] ? "yes" : "no", double(p.model.table.illumination[i]),
                    double(p.model.table.nearness[i]));
      out += line;
      add_again_notes(again, row_date(p, i), "sun", *sun);
      add_again_notes(again, row_date(p, i), "moon", moon);
      continue;
    }
    std::string rise = moon_rises(e) ? format_clock_time(e.moonrise).text : "none";
    std::string set = moon_sets(e) ? format_clock_time(e.moonset).text : "none";
    std::string sunrise = format_clock_time(e.sunrise).text, sunset = format_clock_time(e.sunset).text;
    std::snprintf(line, sizeof line, "%-10s  %7s  %6s  %8s  %7s  %-13s  %5.1f  %8.3f\n", row_date(p, i).c_str(),
                  sunrise.c_str(), sunset.c_str(), rise.c_str(), set.c_str(), p.model.table.daylight[i] ? "yes" : "no",
                  double(p.model.table.illumination[i]), double(p.model.table.nearness[i]));
    out += line;
  }
  for (const std::string& note : again) out += note + "\n";
  std::vector<std::string> species;
  for (int k = 0; k < SPECIES_COUNT; ++k)
    species.push_back(species_name(p.model.species_order[k]) + " " + std::to_string(p.model.species_levels[k]));
  out += "\n" + wrapped("Species, best first:", species, 80, 2);
  std::snprintf(line, sizeof line, "\nBest periods of %s (activity %s or more of 100):\n",
                iso_date(p.year, p.month, p.day).c_str(), level_text(r.min_level).c_str());
  out += line;
  if (r.periods.empty()) out += "  none\n";
  for (const BestPeriod& b : r.periods) {
    std::string cut;
    if (b.cut_at_start && b.cut_at_end)
      cut = "   cut at both midnights";
    else if (b.cut_at_start)
      cut = "   cut at midnight: began the day before";
    else if (b.cut_at_end)
      cut = "   cut at midnight: goes on after it";
    std::snprintf(line, sizeof line, "  %5s to %5s   peak %3s at %5s%s\n", b.start.c_str(), b.end.c_str(),
                  level_text(b.peak_level).c_str(), b.peak.c_str(), cut.c_str());
    out += line;
  }
  return out;
}

std::string table_csv_header(const std::string& added_columns) {
  return "place,area,date,sunrise,sunset,moonrise,moonset,daylight,illumination,nearness" + added_columns + "\r\n";
}

std::string table_csv_row(const TableReport& r, int i) {
  const DayPrediction& p = r.prediction;
  const std::string place = csv_field(cli_display_name(r.place)),
                    area = csv_field(cli_place_text(r.place, r.place.area));
  const EventRow& e = p.model.table.rows[i];
  std::string events;
  if (const BodyDay* sun = crossing_day(p, i, true)) {
    const BodyDay& moon = *crossing_day(p, i, false);
    events = csv_event(*sun, HorizonCrossing::RISE) + "," + csv_event(*sun, HorizonCrossing::SET) + "," +
             csv_event(moon, HorizonCrossing::RISE) + "," + csv_event(moon, HorizonCrossing::SET);
  } else {
    events = clock_text(e.sunrise) + "," + clock_text(e.sunset) + "," +
             (moon_rises(e) ? clock_text(e.moonrise) : "none") + "," + (moon_sets(e) ? clock_text(e.moonset) : "none");
  }
  return place + "," + area + "," + row_date(p, i) + "," + events + "," + (p.model.table.daylight[i] ? "yes" : "no") +
         "," + json_number(p.model.table.illumination[i]) + "," + json_number(p.model.table.nearness[i]) +
         (size_t(i) < r.row_csv.size() ? r.row_csv[size_t(i)] : std::string()) + "\r\n";
}

std::string table_csv(const TableReport& r) {
  std::string out = table_csv_header(r.csv_columns);
  for (int i = 0; i < 4; ++i) out += table_csv_row(r, i);
  return out;
}

// The clock of a row on a zone's own clock, at its local noon: its offset
// from UTC and abbreviation; nothing for the other places.
std::string zone_fields(const DayPrediction& p, const CliPlace& place, int row) {
  if (!cli_zone_clock(place)) return "";
  const LocalClock& c = p.model.row_clocks[row];
  const int64_t noon =
      clock_civil_instant(p.model.window.clock, days_since_1970(c.month, c.mday, c.year) * SECONDS_PER_DAY + 12 * 3600);
  const ClockPeriod& period = *clock_period(p.model.window.clock, noon);
  const int32_t east = period.offset_seconds, a = east < 0 ? -east : east;
  char text[96];
  std::snprintf(text, sizeof text, "\"utc_offset\": \"%c%02d:%02d\", \"abbreviation\": ", east < 0 ? '-' : '+',
                a / 3600, a / 60 % 60);
  return text + json_string(period.abbreviation) + ", ";
}

std::string table_json(const TableReport& r) {
  const DayPrediction& p = r.prediction;
  const CliPlace& place = r.place;
  const char* kind = place.kind == CliPlace::GAZETTEER ? "gazetteer"
                     : place.kind == CliPlace::SPECIAL ? "special"
                     : place.kind == CliPlace::ATLAS   ? "atlas"
                                                       : "coordinates";
  std::string out = "{\n  \"place\": {";
  out += "\"name\": " + json_string(cli_display_name(place));
  out += ", \"area\": " + json_string(cli_place_text(place, place.area));
  out += ", \"region\": " + json_string(cli_place_text(place, place.region));
  out += ", \"kind\": \"" + std::string(kind) + "\"";
  out += ", \"latitude\": " + json_number(cli_degrees(place.latitude));
  out += ", \"longitude\": " + json_number(-cli_degrees(place.longitude));
  out += ", \"latitude_ddmm\": " + std::to_string(place.latitude);
  out += ", \"longitude_ddmm\": " + std::to_string(place.longitude);
  out += ", \"zone\": " + std::to_string(cli_zone_clock(place) ? p.model.input.time_zone : place.time_zone);
  if (cli_zone_clock(place))
    out += ", \"tz\": " + json_string(place.zone.name) + ", \"set\": " + json_string(place.set);
  out += "},\n";
  out += "  \"date\": \"" + iso_date(p.year, p.month, p.day) + "\",\n";
  out += "  \"min_level\": " + json_number(r.min_level) + ",\n";
  out += "  \"rows\": [\n";
  // An event that does not happen on the row's date (the table's 0.0 for a
  // rise, 24.0 for a set) is null.
  auto event = [&](int row, const char* key, double hours, bool happens) {
    std::string text = std::string("\"") + key + "\": ";
    if (!happens) return text + "null";
    return text + "{\"clock\": \"" + clock_text(hours) + "\", \"hours\": " + json_number(hours) + ", \"utc\": \"" +
           utc_text(event_utc(p, place, row, hours), false) + "\"}";
  };
  // A crossing row: each event field is the body's first of its kind (null
  // without one), and each body has its state and every crossing in order.
  auto crossing_event = [&](const char* key, const BodyDay& b, HorizonCrossing crossing) {
    const DayEvent* e = b.first(crossing);
    std::string text = std::string("\"") + key + "\": ";
    if (!e) return text + "null";
    return text + "{\"clock\": \"" + clock_text(e->hours) + "\", \"hours\": " + json_number(e->hours) +
           ", \"utc\": \"" + utc_text(crossing_utc(p, place, *e), false) + "\"}";
  };
  auto crossings = [&](const char* key, const BodyDay& b) {
    std::string text = std::string("\"") + key + "\": {\"state\": \"" + body_state_text(b.state) + "\", \"events\": [";
    for (int k = 0; k < b.count; ++k) {
      const DayEvent& e = b.events[k];
      text += std::string(k ? ", " : "") + "{\"kind\": \"" + (e.kind == HorizonCrossing::RISE ? "rise" : "set") +
              "\", \"clock\": \"" + clock_text(e.hours) + "\", \"hours\": " + json_number(e.hours) + ", \"utc\": \"" +
              utc_text(crossing_utc(p, place, e), false) + "\"}";
    }
    return text + "]}";
  };
  for (int i = 0; i < 4; ++i) {
    const EventRow& e = p.model.table.rows[i];
    if (const BodyDay* sun = crossing_day(p, i, true)) {
      const BodyDay& moon = *crossing_day(p, i, false);
      out +=
          "    {\"date\": \"" + row_date(p, i) + "\", \"daylight\": " + (p.model.table.daylight[i] ? "true" : "false") +
          ", " + zone_fields(p, place, i) + crossing_event("sunrise", *sun, HorizonCrossing::RISE) + ", " +
          crossing_event("sunset", *sun, HorizonCrossing::SET) + ", " +
          crossing_event("moonrise", moon, HorizonCrossing::RISE) + ", " +
          crossing_event("moonset", moon, HorizonCrossing::SET) +
          ", \"moon_rises\": " + (moon.first(HorizonCrossing::RISE) ? "true" : "false") +
          ", \"moon_sets\": " + (moon.first(HorizonCrossing::SET) ? "true" : "false") + ", " + crossings("sun", *sun) +
          ", " + crossings("moon", moon) + ", \"illumination\": " + json_number(p.model.table.illumination[i]) +
          ", \"nearness\": " + json_number(p.model.table.nearness[i]) +
          (size_t(i) < r.row_members.size() ? r.row_members[size_t(i)] : std::string()) + "}" + (i < 3 ? "," : "") +
          "\n";
      continue;
    }
    out +=
        "    {\"date\": \"" + row_date(p, i) + "\", \"daylight\": " + (p.model.table.daylight[i] ? "true" : "false") +
        ", " + zone_fields(p, place, i) + event(i, "sunrise", e.sunrise, e.sunrise != 0.0) + ", " +
        event(i, "sunset", e.sunset, e.sunset != 24.0) + ", " + event(i, "moonrise", e.moonrise, moon_rises(e)) + ", " +
        event(i, "moonset", e.moonset, moon_sets(e)) + ", \"moon_rises\": " + (moon_rises(e) ? "true" : "false") +
        ", \"moon_sets\": " + (moon_sets(e) ? "true" : "false") +
        ", \"illumination\": " + json_number(p.model.table.illumination[i]) +
        ", \"nearness\": " + json_number(p.model.table.nearness[i]) +
        (size_t(i) < r.row_members.size() ? r.row_members[size_t(i)] : std::string()) + "}" + (i < 3 ? "," : "") + "\n";
  }
  out += "  ],\n  \"species\": [";
  for (int k = 0; k < SPECIES_COUNT; ++k)
    out += std::string(k ? ", " : "") + "{\"name\": " + json_string(species_name(p.model.species_order[k])) +
           ", \"level\": " + std::to_string(p.model.species_levels[k]) + "}";
  out += "],\n  \"best_periods\": [";
  for (size_t k = 0; k < r.periods.size(); ++k) {
    const BestPeriod& b = r.periods[k];
    out += std::string(k ? "," : "") + "\n    {\"start\": \"" + b.start + "\", \"peak\": \"" + b.peak +
           "\", \"end\": \"" + b.end + "\", \"peak_level\": " + json_number(shown_level(b.peak_level)) +
           ", \"peak_level_uncut\": " + json_number(b.peak_level) + ", \"start_utc\": \"" +
           utc_text(b.start_utc, false) + "\", \"peak_utc\": \"" + utc_text(step_utc(p, place, b.peak_step), false) +
           "\", \"end_utc\": \"" + utc_text(b.end_utc, false) +
           "\", \"cut_at_start\": " + (b.cut_at_start ? "true" : "false") +
           ", \"cut_at_end\": " + (b.cut_at_end ? "true" : "false") + "}";
  }
  out += r.periods.empty() ? "]" : "\n  ]";
  if (r.with_curve) {
    out += ",\n  \"curve\": [\n";
    for (int k = 0; k < ACTIVITY_STEPS; ++k) {
      const LocalClock& c = p.model.sweep.clocks[k];
      out += "    {\"column\": " + std::to_string(k) + ", \"date\": \"" + iso_date(c.year, c.month + 1, c.mday) +
             "\", \"clock\": \"" + column_clock_text(c).text + "\", \"utc\": \"" +
             utc_text(step_utc(p, place, k), false) + "\", \"level\": " + json_number(shown_level(p.model.level(k))) +
             ", \"level_uncut\": " + json_number(p.model.level(k)) + "}" + (k + 1 < ACTIVITY_STEPS ? "," : "") + "\n";
    }
    out += "  ]";
  }
  return out + "\n}\n";
}

namespace {

std::string uid_key(const CliPlace& place) {
  // Letters and digits of the place's label, the rest as '-': readable and
  // stable, and the same for the same place whatever the file's other days.
  std::string key;
  if (place.kind == CliPlace::COORDINATES) {
    char text[48];
    std::snprintf(text, sizeof text, "at%+05d%+06dz%d", int(place.latitude), int(place.longitude),
                  int(place.time_zone));
    key = text;
    // A point on a zone's own clock: the zone's name instead of its hours.
    if (cli_zone_clock(place)) {
      key.resize(key.rfind('z') + 1);
      for (char c : place.zone.name)
        key += (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? c : '-';
    }
  } else {
    const std::string label = cli_display_name(place) + " " + cli_place_text(place, place.area);
    for (unsigned char c : label) {
      const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      if (plain)
        key += char(c);
      else if (!key.empty() && key.back() != '-')
        key += '-';
    }
    while (!key.empty() && key.back() == '-') key.pop_back();
  }
  return key;
}

}  // namespace

std::string ics_uid(const CliPlace& place, const DayPrediction& p, const BestPeriod& b) {
  const std::string key = uid_key(place);
  char start[32];
  const LocalClock& c = p.model.sweep.clocks[b.first_step];
  std::snprintf(start, sizeof start, "%04d%02d%02dT%02d%02d", p.year, p.month, p.day, c.hour, c.minute);
  return std::string(start) + "-" + key + "@lunafin";
}

std::string ics_calendar_start(const std::string& name) {
  std::string out;
  for (const char* line : {"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Lunafin//Best activity periods//EN",
                           "CALSCALE:GREGORIAN", "METHOD:PUBLISH"})
    out += ics_fold(line);
  return out + ics_fold("X-WR-CALNAME:" + ics_text("Lunafin - " + name));
}

std::string ics_calendar_end() { return ics_fold("END:VCALENDAR"); }

std::string ics_day_events(const CliPlace& place, const CalendarDay& d, int64_t stamp, const CalendarChoice& choice) {
  std::string out;
  auto put = [&](const std::string& line) { out += ics_fold(line); };
  const std::string dtstamp = utc_text(stamp, true);
  char geo[64];
  std::snprintf(geo, sizeof geo, "GEO:%.6f;%.6f", cli_degrees(place.latitude), -cli_degrees(place.longitude));
  const DayPrediction& p = d.prediction;
  const EventRow& e = p.model.table.rows[1];
  std::string description = "Sunrise " + clock_text(e.sunrise) + ", sunset " + clock_text(e.sunset) + ". Moonrise " +
                            (moon_rises(e) ? clock_text(e.moonrise) : "none") + ", moonset " +
                            (moon_sets(e) ? clock_text(e.moonset) : "none") + ". Moon " +
                            std::to_string(int(p.model.table.illumination[1])) + "% illuminated.\nTop species: ";
  if (const BodyDay* sun = crossing_day(p, 1, true)) {
    // Each body's state, or every crossing of the day in order.
    auto says = [&](const char* name, const BodyDay& b) {
      std::string t = name;
      if (b.state != HorizonState::CROSSINGS) return t + " " + body_state_text(b.state);
      for (int k = 0; k < b.count; ++k)
        t += std::string(k ? ", " : " ") + (b.events[k].kind == HorizonCrossing::RISE ? "rises " : "sets ") +
             clock_text(b.events[k].hours);
      return t;
    };
    description = says("Sun", *sun) + ". " + says("Moon", *crossing_day(p, 1, false)) + ". Moon " +
                  std::to_string(int(p.model.table.illumination[1])) + "% illuminated.\nTop species: ";
  }
  for (int k = 0; k < 3; ++k)
    description +=
        (k ? ", " : "") + species_name(p.model.species_order[k]) + " " + std::to_string(p.model.species_levels[k]);
  description += ".";
  auto alarm = [&](const std::string& what) {
    if (choice.remind_minutes < 0) return;
    put("BEGIN:VALARM");
    put("ACTION:DISPLAY");
    put("DESCRIPTION:" + ics_text(what));
    put("TRIGGER:-PT" + std::to_string(choice.remind_minutes) + "M");
    put("END:VALARM");
  };
  for (const CalendarPeriod& m : d.moon_periods) {
    const char* kind = m.major ? "Major" : "Minor";
    std::string text = std::string(kind) + " period " + m.start + " to " + m.end + ", centred on " + m.centre +
                       (m.major ? " (moon overhead or underfoot)" : " (moonrise or moonset)") + " (local time).";
    if (m.near_sunrise) text += " Near sunrise.";
    if (m.near_sunset) text += " Near sunset.";
    char start[32];
    std::snprintf(start, sizeof start, "%04d%02d%02dT", p.year, p.month, p.day);
    std::string centre = m.centre;
    centre.erase(std::remove(centre.begin(), centre.end(), ':'), centre.end());
    if (centre.size() < 4) centre.insert(0, 4 - centre.size(), '0');
    put("BEGIN:VEVENT");
    put("UID:" + std::string(start) + centre + "-" + (m.major ? "major" : "minor") + "-" + uid_key(place) + "@lunafin");
    put("DTSTAMP:" + dtstamp);
    put("DTSTART:" + utc_text(m.start_utc, true));
    put("DTEND:" + utc_text(m.end_utc, true));
    put("SUMMARY:" + ics_text(std::string(kind) + " period - " + cli_display_name(place)));
    put("DESCRIPTION:" + ics_text(text));
    put("LOCATION:" + ics_text(cli_place_label(place)));
    put(geo);
    put("TRANSP:TRANSPARENT");
    alarm(std::string(kind) + " period at " + m.start);
    put("END:VEVENT");
  }
  for (const BestPeriod& b : d.periods) {
    if (!choice.best) break;
    std::string period = "\nBest " + b.start + " to " + b.end + ", peak " + level_text(b.peak_level) + " at " + b.peak +
                         " (local time).";
    if (b.cut_at_start) period += " It began before midnight.";
    if (b.cut_at_end) period += " It goes on after midnight.";
    put("BEGIN:VEVENT");
    put("UID:" + ics_uid(place, p, b));
    put("DTSTAMP:" + dtstamp);
    put("DTSTART:" + utc_text(b.start_utc, true));
    put("DTEND:" + utc_text(b.end_utc, true));
    put("SUMMARY:" + ics_text("Best activity " + level_text(b.peak_level) + "% - " + cli_display_name(place)));
    put("DESCRIPTION:" + ics_text(description + period));
    put("LOCATION:" + ics_text(cli_place_label(place)));
    put(geo);
    put("TRANSP:TRANSPARENT");
    alarm("Best activity at " + b.start);
    put("END:VEVENT");
  }
  return out;
}
