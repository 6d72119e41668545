#include "cli/solunar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "astro/calendar.h"
#include "astro/time_base.h"
#include "cli/sky.h"
#include "model/species.h"
#include "report/format.h"
#include "state/dates.h"
#include "zones/time_zone.h"

namespace {

// The place's clock: its own zone, with the daylight saving of the
// local-clock setting the model is made on.
ClockZone place_clock(const DayPrediction& p, const CliPlace& place) {
  // A place on a zone of the tz database: the model's clock is that zone's,
  // over the days around the date.
  if (cli_zone_clock(place)) return p.model.window.clock;
  return ClockZone{int32_t(place.time_zone) * 3600, p.model.window.clock.daylight};
}

// The UTC instant of a local date's 00:00 on the clock. Daylight time
// switches at 2:00 standard time, so midnight is never in a switch.
int64_t local_midnight(const ClockZone& clock, int year, int month, int day) {
  if (clock.period_count > 0)
    return clock_civil_instant(clock, days_since_1970(month - 1, day, year) * SECONDS_PER_DAY);
  const int64_t standard = days_since_1970(month - 1, day, year) * SECONDS_PER_DAY + clock.zone_seconds;
  return clock.daylight && local_clock(standard - 3600, clock).daylight ? standard - 3600 : standard;
}

// An instant on the clock, to the nearest minute: "6:42".
ReportTime at(const ClockZone& clock, int64_t utc) {
  const int64_t minute = (utc + 30) / 60 * 60 - ((utc + 30) % 60 < 0 ? 60 : 0);
  const LocalClock c = local_clock(minute, clock);
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", c.hour, c.minute);
  return ReportTime{text, utc};
}

OptTime table_event(const DayPrediction& p, const CliPlace& place, int row, double hours, bool happens) {
  if (!happens) return std::nullopt;
  std::string t = format_clock_time(hours).text;
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return ReportTime{t, event_utc(p, place, row, hours)};
}

// The period of the given length centred on an instant, flagged where it
// comes within an hour of any of the day's sunrises or sunsets.
SolunarPeriod period(const ClockZone& clock, PeriodKind kind, int64_t centre, int minutes,
                     const std::vector<ReportDay::Crossing>& sun) {
  SolunarPeriod s;
  s.kind = kind;
  const int64_t half = int64_t(minutes) * 30;
  s.start = at(clock, centre - half);
  s.centre = at(clock, centre);
  s.end = at(clock, centre + half);
  // Within an hour of the sun's event: the period and the two hours around
  // it overlap.
  for (const ReportDay::Crossing& c : sun) {
    const bool near = s.start.utc <= c.time.utc + 3600 && s.end.utc >= c.time.utc - 3600;
    (c.rise ? s.near_sunrise : s.near_sunset) |= near;
  }
  return s;
}

void by_time(std::vector<SolunarPeriod>& ps) {
  std::sort(ps.begin(), ps.end(),
            [](const SolunarPeriod& a, const SolunarPeriod& b) { return a.centre.utc < b.centre.utc; });
}

TwilightEdge twilight_edge(const ClockZone& clock, const SkyEdge& e) {
  TwilightEdge t;
  t.state = e.state == SkyEdge::AT_TIME   ? TwilightState::at_time
            : e.state == SkyEdge::ALL_DAY ? TwilightState::all_day
                                          : TwilightState::never;
  if (e.state == SkyEdge::AT_TIME) t.time = at(clock, e.utc);
  return t;
}

bool same_date(const LocalClock& c, int year, int month, int day) {
  return c.year == year && c.month + 1 == month && c.mday == day;
}

}  // namespace

ReportPlace report_place(const CliPlace& place, bool keeps_daylight) {
  ReportPlace r;
  r.name = cli_display_name(place);
  r.area = place.kind == CliPlace::COORDINATES ? "" : cli_utf8(place.area);
  r.latitude = cli_degrees(place.latitude);
  r.longitude = -cli_degrees(place.longitude);
  if (cli_zone_clock(place)) {
    r.zone = place.zone.name;
    return r;
  }
  const int zone = place.time_zone;
  r.zone = "UTC" + std::string(zone > 0 ? "-" : "+") + std::to_string(std::abs(zone)) +
           (keeps_daylight ? " with US daylight time" : "");
  return r;
}

ReportDay solunar_row(const CliPlace& place, const DayPrediction& p, int row, const SolunarSettings& s) {
  const ClockZone clock = place_clock(p, place);
  const LocalClock& c = p.model.row_clocks[row];
  ReportDay d;
  d.year = c.year;
  d.month = c.month + 1;
  d.day = c.mday;
  d.weekday = c.weekday;
  const EventRow& e = p.model.table.rows[row];
  d.sunrise = table_event(p, place, row, e.sunrise, e.sunrise != 0.0);
  d.sunset = table_event(p, place, row, e.sunset, e.sunset != 24.0);
  d.moonrise = table_event(p, place, row, e.moonrise, e.moonrise != 0.0);
  d.moonset = table_event(p, place, row, e.moonset, e.moonset != 24.0);
  if (const BodyDay* sun = crossing_day(p, row, true)) {
    // The rows from every crossing: each body's first of a kind, its state
    // and all its crossings.
    const BodyDay* moon = crossing_day(p, row, false);
    d.crossings = true;
    auto fill = [&](const BodyDay& b, OptTime& rise, OptTime& set, std::string& state,
                    std::vector<ReportDay::Crossing>& events) {
      state = b.state == HorizonState::CROSSINGS ? "" : body_state_text(b.state);
      rise = set = std::nullopt;
      for (int k = 0; k < b.count; ++k) {
        const DayEvent& ev = b.events[k];
        const bool rises = ev.kind == HorizonCrossing::RISE;
        const ReportTime t = at(clock, crossing_utc(p, place, ev));
        events.push_back({rises, t});
        OptTime& first = rises ? rise : set;
        if (!first) first = t;
      }
    };
    fill(*sun, d.sunrise, d.sunset, d.sun_state, d.sun_events);
    fill(*moon, d.moonrise, d.moonset, d.moon_state, d.moon_events);
  }
  d.illumination = p.model.table.illumination[row];
  d.nearness = p.model.table.nearness[row];

  const CivilDate next = civil_from_days(days_since_1970(c.month, c.mday, c.year) + 1);
  const int64_t start = local_midnight(clock, d.year, d.month, d.day);
  const int64_t end = local_midnight(clock, int(next.year), next.month + 1, next.day);
  const SkyDay sky = sky_day(cli_degrees(place.latitude), -cli_degrees(place.longitude), start, end);
  if (sky.upper_count > 0) {
    d.moon_overhead = at(clock, sky.upper[0]);
    d.moon_altitude = sky.upper_altitude[0];
  }
  if (sky.lower_count > 0) d.moon_underfoot = at(clock, sky.lower[0]);
  // Every sunrise and sunset of the day: beyond 60 degrees each crossing,
  // else the day's one of each.
  std::vector<ReportDay::Crossing> sun = d.sun_events;
  if (!d.crossings) {
    if (d.sunrise) sun.push_back({true, *d.sunrise});
    if (d.sunset) sun.push_back({false, *d.sunset});
  }
  for (int k = 0; k < sky.upper_count; ++k)
    d.major.push_back(period(clock, PeriodKind::major, sky.upper[k], s.major_minutes, sun));
  for (int k = 0; k < sky.lower_count; ++k)
    d.major.push_back(period(clock, PeriodKind::major, sky.lower[k], s.major_minutes, sun));
  if (d.crossings) {
    for (const ReportDay::Crossing& m : d.moon_events)
      d.minor.push_back(period(clock, PeriodKind::minor, m.time.utc, s.minor_minutes, sun));
  } else {
    for (const OptTime* moon : {&d.moonrise, &d.moonset})
      if (*moon) d.minor.push_back(period(clock, PeriodKind::minor, (*moon)->utc, s.minor_minutes, sun));
  }
  by_time(d.major);
  by_time(d.minor);
  Twilight* twilights[3] = {&d.civil, &d.nautical, &d.astronomical};
  for (int k = 0; k < 3; ++k) {
    twilights[k]->dawn = twilight_edge(clock, sky.dawn[k]);
    twilights[k]->dusk = twilight_edge(clock, sky.dusk[k]);
  }
  const int64_t legal = int64_t(s.legal_light_minutes) * 60;
  if (d.sunrise) d.legal_start = at(clock, d.sunrise->utc - legal);
  if (d.sunset) d.legal_end = at(clock, d.sunset->utc + legal);
  if (d.crossings) {
    // Legal light runs from the day's first sunrise to its last sunset,
    // none at the end when the sun is up at the day's end. It is all day
    // where the sun is up all day or where the hours it covers around every
    // up spell join across the whole day; none where the sun stays down.
    const RowDay& day = p.model.days[size_t(row)];
    const int64_t day_start = crossing_utc(p, place, double(day.start)),
                  day_end = crossing_utc(p, place, double(day.end));
    bool up = crossing_day(p, row, true)->up_at_start;
    int64_t covered_to = day_start;  // legal light without a gap from the day's start
    bool gap = false;
    for (const ReportDay::Crossing& crossing : d.sun_events) {
      if (crossing.rise) {
        if (crossing.time.utc - legal > covered_to) gap = true;
      } else {
        covered_to = crossing.time.utc + legal;
        d.legal_end = at(clock, covered_to);
      }
      up = crossing.rise;
    }
    if (!up && covered_to < day_end) gap = true;
    if (up) d.legal_end = std::nullopt;  // it runs on past the day's end
    if (d.sun_events.empty())
      d.legal_state = up ? "all day" : "none";
    else if (!gap)
      d.legal_state = "all day";
    if (!d.legal_state.empty()) d.legal_start = d.legal_end = std::nullopt;
  }
  d.phase_name = sky.phase;
  return d;
}

ReportDay report_day(const CliPlace& place, const DayPrediction& p, const SolunarSettings& s) {
  ReportDay d = solunar_row(place, p, 1, s);
  const DayModel& m = p.model;
  for (const BestPeriod& b : best_periods(p, place, s.min_level)) {
    ReportBest r;
    r.start = ReportTime{b.start, b.start_utc};
    r.peak = ReportTime{b.peak, step_utc(p, place, b.peak_step)};
    r.end = ReportTime{b.end, b.end_utc};
    r.peak_level = std::min(b.peak_level, 100.0);
    r.cut_at_start = b.cut_at_start;
    r.cut_at_end = b.cut_at_end;
    d.best.push_back(r);
  }
  // The curve: the date's steps from its 00:00, as the chart draws them
  // (cut at the 100 line). A day of 23 hours leaves its last steps at 0.
  int first = -1;
  for (int k = 1; k <= LAST_SWEPT_STEP && first < 0; ++k)
    if (same_date(m.sweep.clocks[k], p.year, p.month, p.day)) first = k;
  d.peak_level = 0;
  for (int k = 0; first >= 0 && k < REPORT_CURVE_STEPS && first + k <= LAST_SWEPT_STEP; ++k) {
    if (!same_date(m.sweep.clocks[first + k], p.year, p.month, p.day)) break;
    const double level = std::min(m.level(first + k), 100.0);
    d.curve[size_t(k)] = float(level);
    d.peak_level = std::max(d.peak_level, level);
  }
  for (int k = 0; k < 3; ++k) d.species.push_back({SPECIES_SEASONS[m.species_order[k]].name, m.species_levels[k]});
  d.rating = rate_day(d);
  return d;
}

ReportMonth report_month(const CliPlace& place, int year, int month, const SolunarSettings& s) {
  ReportMonth r;
  r.year = year;
  r.month = month;
  const int days = days_in_month(month - 1, year);
  r.days.reserve(size_t(days));
  // The days are independent: a few threads share them, each day's record
  // the same whichever thread makes it.
  r.days.resize(size_t(days));
  const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  auto make = [&](int first) {
    for (int day = first; day <= days; day += threads)
      r.days[size_t(day - 1)] = report_day(place, predict_day(place, year, month, day), s);
  };
  {
    std::vector<std::jthread> pool;
    for (int t = 2; t <= threads; ++t) pool.emplace_back(make, t);
    make(1);
  }
  // The clock every day's prediction is made on (predict_day's setting).
  const ClockZone clock{int32_t(place.time_zone) * 3600, clock_zone_from_environment().daylight};
  if (!r.days.empty()) {
    const bool zoned = cli_zone_clock(place);
    const int next_year = month == 12 ? year + 1 : year, next_month = month == 12 ? 1 : month + 1;
    const int64_t start = zoned ? local_midnight(place.zone, year, month, 1) : local_midnight(clock, year, month, 1);
    const int64_t end =
        zoned ? local_midnight(place.zone, next_year, next_month, 1) : local_midnight(clock, next_year, next_month, 1);
    for (const SkyMoonEvent& e : sky_moon_events(start, end)) {
      MoonEvent m;
      m.kind = MoonEventKind(e.kind);
      if (zoned) {
        // The zone's own clock, to the nearest minute.
        const CivilTime c = civil_time(place.zone, (e.utc + 30) / 60 * 60);
        char text[16];
        std::snprintf(text, sizeof text, "%d:%02d", c.hour, c.minute);
        m.time = ReportTime{text, e.utc};
        m.day = c.day;
      } else {
        m.time = at(clock, e.utc);
        m.day = local_clock(e.utc, clock).mday;
      }
      r.moon_events.push_back(m);
    }
  }
  r.place = report_place(place, clock.daylight);
  r.best_days = rank_best_days(r.days);
  return r;
}

namespace {

std::string spans(const std::vector<SolunarPeriod>& ps) {
  std::string t;
  for (const SolunarPeriod& p : ps) {
    t += (t.empty() ? "" : ", ") + report_span(p.start, p.end);
    if (p.near_sunrise) t += " (sunrise)";
    if (p.near_sunset) t += " (sunset)";
  }
  return t.empty() ? "none" : t;
}

std::string q(const std::string& s) { return report_json_string(s); }

std::string time_json(const OptTime& t) {
  if (!t) return "null";
  return "{\"clock\": " + q(t->clock) + ", \"utc\": " + q(report_utc(t->utc)) + "}";
}

std::string periods_json(const std::vector<SolunarPeriod>& ps) {
  std::string s = "[";
  for (const SolunarPeriod& p : ps) {
    if (s.size() > 1) s += ", ";
    s += std::string("{\"kind\": \"") + (p.kind == PeriodKind::major ? "major" : "minor") +
         "\", \"start\": " + q(p.start.clock) + ", \"centre\": " + q(p.centre.clock) + ", \"end\": " + q(p.end.clock) +
         ", \"start_utc\": " + q(report_utc(p.start.utc)) + ", \"centre_utc\": " + q(report_utc(p.centre.utc)) +
         ", \"end_utc\": " + q(report_utc(p.end.utc)) + ", \"near_sunrise\": " + (p.near_sunrise ? "true" : "false") +
         ", \"near_sunset\": " + (p.near_sunset ? "true" : "false") + "}";
  }
  return s + "]";
}

std::string edge_json(const TwilightEdge& e) {
  if (e.state == TwilightState::at_time)
    return "{\"state\": \"time\", \"clock\": " + q(e.time.clock) + ", \"utc\": " + q(report_utc(e.time.utc)) + "}";
  return std::string("{\"state\": \"") + (e.state == TwilightState::never ? "never" : "all_day") +
         "\", \"clock\": null, \"utc\": null}";
}

std::string twilight_json(const Twilight& t) {
  return "{\"dawn\": " + edge_json(t.dawn) + ", \"dusk\": " + edge_json(t.dusk) + "}";
}

}  // namespace

std::string periods_text(const std::vector<ReportDay>& rows) {
  std::string out = "\nMoon overhead and underfoot, major and minor periods:\n";
  for (const ReportDay& d : rows) {
    char alt[32] = "";
    if (d.moon_overhead) std::snprintf(alt, sizeof alt, " (altitude %.1f)", d.moon_altitude);
    out += report_date(d) + "  overhead " + report_clock(d.moon_overhead) + alt + ", underfoot " +
           report_clock(d.moon_underfoot) + "\n";
    out += "  major " + spans(d.major) + "\n";
    out += "  minor " + spans(d.minor) + "\n";
  }
  return out;
}

std::string twilight_text(const std::vector<ReportDay>& rows, int legal_light_minutes) {
  std::string out = "\nTwilight, dawn-dusk; legal light " + std::to_string(legal_light_minutes) +
                    " minutes before sunrise to after sunset:\n";
  for (const ReportDay& d : rows) {
    out += report_date(d) + "  civil " + report_twilight(d.civil, "-") + ", nautical " +
           report_twilight(d.nautical, "-") + "\n";
    out += "  astronomical " + report_twilight(d.astronomical, "-") + ", legal light " +
           (d.legal_state.empty() ? report_clock(d.legal_start) + "-" + report_clock(d.legal_end) : d.legal_state) +
           "\n";
  }
  return out;
}

std::string solunar_json_members(const ReportDay& d) {
  std::string s = ", \"moon_overhead\": ";
  if (d.moon_overhead)
    s += "{\"clock\": " + q(d.moon_overhead->clock) + ", \"utc\": " + q(report_utc(d.moon_overhead->utc)) +
         ", \"altitude\": " + report_json_number(d.moon_altitude) + "}";
  else
    s += "null";
  s += ", \"moon_underfoot\": " + time_json(d.moon_underfoot);
  s += ", \"major_periods\": " + periods_json(d.major) + ", \"minor_periods\": " + periods_json(d.minor);
  s += ", \"twilight\": {\"civil\": " + twilight_json(d.civil) + ", \"nautical\": " + twilight_json(d.nautical) +
       ", \"astronomical\": " + twilight_json(d.astronomical) + "}";
  s += ", \"legal_light\": {\"start\": " + time_json(d.legal_start) + ", \"end\": " + time_json(d.legal_end) +
       (d.legal_state.empty() ? "" : ", \"state\": " + q(d.legal_state)) + "}";
  s += ", \"phase\": " + q(d.phase_name);
  return s;
}

std::string solunar_csv_columns(bool periods, bool twilight) {
  std::string s;
  if (periods) s += ",moon_overhead,moon_altitude,moon_underfoot,major_periods,minor_periods";
  if (twilight)
    s += ",civil_dawn,civil_dusk,nautical_dawn,nautical_dusk,astronomical_dawn,astronomical_dusk,legal_light_start,"
         "legal_light_end";
  return s;
}

std::string solunar_csv_fields(const ReportDay& d, bool periods, bool twilight) {
  auto clock = [](const OptTime& t) { return t ? t->clock : std::string(); };
  auto blank_spans = [](const std::vector<SolunarPeriod>& ps) {
    std::string t;
    for (const SolunarPeriod& p : ps) t += (t.empty() ? "" : " ") + report_span(p.start, p.end);
    return t;
  };
  std::vector<std::string> fields;
  if (periods)
    fields.insert(fields.end(), {clock(d.moon_overhead), d.moon_overhead ? report_json_number(d.moon_altitude) : "",
                                 clock(d.moon_underfoot), blank_spans(d.major), blank_spans(d.minor)});
  if (twilight)
    fields.insert(fields.end(),
                  {report_edge(d.civil.dawn), report_edge(d.civil.dusk), report_edge(d.nautical.dawn),
                   report_edge(d.nautical.dusk), report_edge(d.astronomical.dawn), report_edge(d.astronomical.dusk),
                   d.legal_state.empty() ? clock(d.legal_start) : d.legal_state,
                   d.legal_state.empty() ? clock(d.legal_end) : d.legal_state});
  std::string s;
  for (const std::string& f : fields) s += "," + report_csv_field(f);
  return s;
}

std::vector<CalendarPeriod> calendar_moon_periods(const ReportDay& day, bool major, bool minor) {
  std::vector<SolunarPeriod> chosen;
  if (major) chosen.insert(chosen.end(), day.major.begin(), day.major.end());
  if (minor) chosen.insert(chosen.end(), day.minor.begin(), day.minor.end());
  by_time(chosen);
  std::vector<CalendarPeriod> out;
  for (const SolunarPeriod& s : chosen) {
    CalendarPeriod c;
    c.major = s.kind == PeriodKind::major;
    c.start = s.start.clock;
    c.centre = s.centre.clock;
    c.end = s.end.clock;
    c.start_utc = s.start.utc;
    c.centre_utc = s.centre.utc;
    c.end_utc = s.end.utc;
    c.near_sunrise = s.near_sunrise;
    c.near_sunset = s.near_sunset;
    out.push_back(c);
  }
  return out;
}
