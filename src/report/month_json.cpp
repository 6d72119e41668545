// The month as one JSON object (its fields are listed in lunafin(1) under
// MONTH JSON). Absent events are null; instants in UTC are
// YYYY-MM-DDTHH:MM:SSZ.
#include <charconv>
#include <string>
#include <vector>

#include "report/format.h"
#include "report/render.h"

namespace {

// Writes a month as JSON by joining strings directly, with no document tree in between. month_json
// writes the place, the moon events and the ranking, then calls day_object for each day, which in
// turn uses the small builders for times, twilight edges and periods. Keys and punctuation are
// literals, while text values pass through q and most fractional numbers through num. Each builder
// returns a complete value without a trailing comma, so the separators are the business of whoever
// joins them.
std::string q(const std::string& s) { return report_json_string(s); }
// For measured values such as coordinates and levels; integers use std::to_string, and the curve
// has its own faster path in day_object.
std::string num(double v) { return report_json_number(v); }
std::string flag(bool b) { return b ? "true" : "false"; }

// An absent time becomes null in place of the object, so the key stays present and readers test
// the value.
std::string time_object(const OptTime& t) {
  if (!t) return "null";
  return "{\"clock\":" + q(t->clock) + ",\"utc\":" + q(report_utc(t->utc)) + "}";
}

// The three keys are the same in every state, with null clock and utc when there is no moment to
// give. Whatever is neither at_time nor never is written as "all_day".
std::string edge_object(const TwilightEdge& e) {
  if (e.state == TwilightState::at_time)
    return "{\"state\":\"time\",\"clock\":" + q(e.time.clock) + ",\"utc\":" + q(report_utc(e.time.utc)) + "}";
  return std::string("{\"state\":\"") + (e.state == TwilightState::never ? "never" : "all_day") +
         "\",\"clock\":null,\"utc\":null}";
}

std::string twilight_object(const Twilight& t) {
  return "{\"dawn\":" + edge_object(t.dawn) + ",\"dusk\":" + edge_object(t.dusk) + "}";
}

// The string starts as "[", so a size above 1 means that an item is already there and a comma is
// due.
std::string periods(const std::vector<SolunarPeriod>& ps) {
  std::string s = "[";
  for (const SolunarPeriod& p : ps) {
    if (s.size() > 1) s += ",";
    s += std::string("{\"kind\":\"") + (p.kind == PeriodKind::major ? "major" : "minor") +
         "\",\"start\":" + q(p.start.clock) + ",\"centre\":" + q(p.centre.clock) + ",\"end\":" + q(p.end.clock) +
         ",\"start_utc\":" + q(report_utc(p.start.utc)) + ",\"centre_utc\":" + q(report_utc(p.centre.utc)) +
         ",\"end_utc\":" + q(report_utc(p.end.utc)) + ",\"near_sunrise\":" + flag(p.near_sunrise) +
         ",\"near_sunset\":" + flag(p.near_sunset) + "}";
  }
  return s + "]";
}

// These codes are fixed identifiers for programs, kept apart from the display name written beside
// them. A new enumerator needs a case here, or its kind comes out as an empty string.
const char* event_code(MoonEventKind k) {
  switch (k) {
    case MoonEventKind::new_moon: return "new_moon";
    case MoonEventKind::first_quarter: return "first_quarter";
    case MoonEventKind::full_moon: return "full_moon";
    case MoonEventKind::last_quarter: return "last_quarter";
    case MoonEventKind::perigee: return "perigee";
    case MoonEventKind::apogee: return "apogee";
  }
  return "";
}

std::string day_object(const ReportDay& d) {
  std::string s = "{\"date\":" + q(report_date(d)) + ",\"weekday\":" + q(weekday_name(d.weekday));
  s += ",\"rating\":{\"value\":" + std::to_string(d.rating.value) + ",\"word\":" + q(rating_word(d.rating.value)) +
       ",\"reasons\":[";
  for (size_t i = 0; i < d.rating.reasons.size(); ++i) {
    const RatingReason& r = d.rating.reasons[i];
    // The comma goes before every item but the first. Wrapping it in std::string is required,
    // because two character pointers can't be added.
    s += std::string(i ? "," : "") + "{\"code\":" + q(r.code) + ",\"points\":" + std::to_string(r.points) +
         ",\"text\":" + q(r.text) + "}";
  }
  s += "]},\"peak_level\":" + num(d.peak_level) + ",\"best_periods\":[";
  for (size_t i = 0; i < d.best.size(); ++i) {
    const ReportBest& b = d.best[i];
    s += std::string(i ? "," : "") + "{\"start\":" + q(b.start.clock) + ",\"peak\":" + q(b.peak.clock) +
         ",\"end\":" + q(b.end.clock) + ",\"peak_level\":" + num(b.peak_level) +
         ",\"start_utc\":" + q(report_utc(b.start.utc)) + ",\"peak_utc\":" + q(report_utc(b.peak.utc)) +
         ",\"end_utc\":" + q(report_utc(b.end.utc)) + ",\"cut_at_start\":" + flag(b.cut_at_start) +
         ",\"cut_at_end\":" + flag(b.cut_at_end) + "}";
  }
  s += "],\"sunrise\":" + time_object(d.sunrise) + ",\"sunset\":" + time_object(d.sunset) +
       ",\"moonrise\":" + time_object(d.moonrise) + ",\"moonset\":" + time_object(d.moonset);
  // Both crossings keys are left out altogether, not set to null, when the day has no crossings
  // data. An empty state is written as "crossings", telling readers to look at the events array.
  if (d.crossings) {
    // Each body's state and every crossing of the day.
    auto body = [&](const char* key, const std::string& state, const std::vector<ReportDay::Crossing>& events) {
      std::string b =
          std::string(",\"") + key + "\":{\"state\":" + q(state.empty() ? "crossings" : state) + ",\"events\":[";
      for (size_t i = 0; i < events.size(); ++i)
        b += std::string(i ? "," : "") + "{\"kind\":" + q(events[i].rise ? "rise" : "set") +
             ",\"clock\":" + q(events[i].time.clock) + ",\"utc\":" + q(report_utc(events[i].time.utc)) + "}";
      return b + "]}";
    };
    s += body("sun_crossings", d.sun_state, d.sun_events) + body("moon_crossings", d.moon_state, d.moon_events);
  }
  // Written out here instead of through time_object because the altitude joins the clock and utc
  // in the same object.
  s += ",\"moon_overhead\":";
  if (d.moon_overhead)
    s += "{\"clock\":" + q(d.moon_overhead->clock) + ",\"utc\":" + q(report_utc(d.moon_overhead->utc)) +
         ",\"altitude\":" + num(d.moon_altitude) + "}";
  else
    s += "null";
  s += ",\"moon_underfoot\":" + time_object(d.moon_underfoot);
  s += ",\"major_periods\":" + periods(d.major) + ",\"minor_periods\":" + periods(d.minor);
  s += ",\"twilight\":{\"civil\":" + twilight_object(d.civil) + ",\"nautical\":" + twilight_object(d.nautical) +
       ",\"astronomical\":" + twilight_object(d.astronomical) + "}";
  // The start and end keys are present even when null, but "state" is added only when there is
  // one.
  s += ",\"legal_light\":{\"start\":" + time_object(d.legal_start) + ",\"end\":" + time_object(d.legal_end) +
       (d.legal_state.empty() ? "" : ",\"state\":" + q(d.legal_state)) + "}";
  s += ",\"moon\":{\"phase\":" + q(d.phase_name) + ",\"illumination\":" + num(d.illumination) +
       ",\"nearness\":" + num(d.nearness) + "}";
  s += ",\"species\":[";
  for (size_t i = 0; i < d.species.size(); ++i)
    s += std::string(i ? "," : "") + "{\"name\":" + q(d.species[i].name) +
         ",\"level\":" + std::to_string(d.species[i].level) + "}";
  s += "],\"curve\":[";
  // 32 bytes are enough for the shortest form of a float or double, so the conversion can't run
  // out of room.
  char buf[32];
  for (int i = 0; i < REPORT_CURVE_STEPS; ++i) {
    // to_chars ignores the locale, so the decimal separator stays a point, and it gives the
    // shortest text that reads back as the same value. It writes no terminating zero, which is why
    // the append stops at r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, d.curve[size_t(i)]);
    if (i) s += ",";
    s.append(buf, r.ptr);
  }
  return s + "]}";
}

}  // namespace

std::string month_json(const ReportMonth& m) {
  std::string s;
  // An estimate to limit regrowth, about 188 KB for 30 days; it sets no limit on the output.
  s.reserve(4096 + m.days.size() * 6144);
  s += "{\"place\":{\"name\":" + q(m.place.name) + ",\"area\":" + q(m.place.area) +
       ",\"latitude\":" + num(m.place.latitude) + ",\"longitude\":" + num(m.place.longitude) +
       ",\"zone\":" + q(m.place.zone) + "}";
  s += ",\"year\":" + std::to_string(m.year) + ",\"month\":" + std::to_string(m.month) + ",\"moon_events\":[";
  for (size_t i = 0; i < m.moon_events.size(); ++i) {
    const MoonEvent& e = m.moon_events[i];
    // The event has only a day number, so its date is put together from the month's own year and
    // month.
    s += std::string(i ? "," : "") + "{\"kind\":\"" + event_code(e.kind) + "\",\"name\":" + q(moon_event_name(e.kind)) +
         ",\"date\":" + q(report_date(m.year, m.month, e.day)) + ",\"clock\":" + q(e.time.clock) +
         ",\"utc\":" + q(report_utc(e.time.utc)) + "}";
  }
  s += "],\"best_days\":[";
  // Counts the entries written, not positions in best_days. For indexes 4, 99 and 7 in a 30-day
  // month, 99 is skipped and the others get ranks 1 and 2. The comma is decided before the
  // increment, so the first entry has none.
  int rank = 0;
  for (const int k : m.best_days) {
    if (k < 0 || size_t(k) >= m.days.size()) continue;
    const ReportDay& d = m.days[size_t(k)];
    s += std::string(rank ? "," : "");
    ++rank;
    s += "{\"rank\":" + std::to_string(rank) + ",\"date\":" + q(report_date(d)) +
         ",\"rating\":" + std::to_string(d.rating.value) + ",\"peak_level\":" + num(d.peak_level) + "}";
  }
  s += "],\"days\":[";
  // Each day starts on a new line, which keeps the file workable for line-based tools; the line
  // breaks fall between values, where JSON allows them.
  for (size_t i = 0; i < m.days.size(); ++i) s += (i ? ",\n" : "\n") + day_object(m.days[i]);
  return s + "\n]}\n";
}
