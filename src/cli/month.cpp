#include "cli/month.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "astro/calendar.h"
#include "cli/formats.h"
#include "cli/output.h"
#include "cli/prediction.h"
#include "cli/solunar.h"
#include "report/render.h"

namespace {

int write(const std::string& command, const std::string& path, const std::string& bytes) {
  std::string reason;
  if (cli_write_output(path, bytes, reason)) return 0;
  std::fprintf(stderr, "%s: cannot write %s\n", command.c_str(), reason.c_str());
  return 1;
}

CliDate next_day(const CliDate& d) {
  const CivilDate next = civil_from_days(days_since_1970(d.month - 1, d.day, d.year) + 1);
  return CliDate{int(next.year), next.month + 1, next.day};
}

CalendarPeriod calendar_period(const SolunarPeriod& s) {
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
  return c;
}

}  // namespace

SolunarSettings settings_of(const CliOptions& o) {
  SolunarSettings s;
  s.major_minutes = o.major_minutes;
  s.minor_minutes = o.minor_minutes;
  s.legal_light_minutes = o.legal_light;
  s.min_level = o.min_level;
  return s;
}

int run_month(const std::string& command, const CliOptions& o, const CliPlace& place) {
  const ReportMonth m = report_month(place, o.month_of.year, o.month_of.month, settings_of(o));
  const std::string text = o.format == TableFormat::HTML   ? month_html(m)
                           : o.format == TableFormat::JSON ? month_json(m)
                           : o.format == TableFormat::CSV  ? month_csv(m)
                                                           : month_text(m);
  return write(command, o.output, text);
}

bool table_wants_solunar(const CliOptions& o) {
  return o.format == TableFormat::HTML || o.format == TableFormat::JSON || o.periods || o.twilight;
}

int run_solunar_table(const std::string& command, const CliOptions& o, const CliPlace& place, const CliDate& date) {
  const SolunarSettings s = settings_of(o);
  TableReport r;
  r.place = place;
  r.prediction = predict_day(place, date.year, date.month, date.day);
  r.periods = best_periods(r.prediction, place, o.min_level);
  r.min_level = o.min_level;
  r.with_curve = o.curve;
  std::vector<ReportDay> rows;
  for (int i = 0; i < 4; ++i) rows.push_back(solunar_row(place, r.prediction, i, s));
  if (o.format == TableFormat::HTML) {
    // Each of the table's days with its own curve, best periods and rating;
    // the years outside the predicted ones are left out.
    ReportTable t;
    t.place = report_place(place, r.prediction.model.window.clock.daylight);
    t.selected = 0;
    for (int i = 0; i < 4; ++i) {
      const ReportDay& row = rows[size_t(i)];
      if (!cli_year_supported(row.year)) continue;
      if (i == 1) t.selected = int(t.days.size());
      t.days.push_back(i == 1 ? report_day(place, r.prediction, s)
                              : report_day(place, predict_day(place, row.year, row.month, row.day), s));
    }
    return write(command, o.output, table_html(t));
  }
  if (o.format == TableFormat::JSON) {
    for (const ReportDay& d : rows) r.row_members.push_back(solunar_json_members(d));
    return write(command, o.output, table_json(r));
  }
  // Text: the table, then the sections asked for (CSV is made by the
  // batch run, with its columns).
  std::string text = table_text(r);
  if (o.periods) text += periods_text(rows);
  if (o.twilight) text += twilight_text(rows, o.legal_light);
  return write(command, o.output, text);
}

bool ics_wants_solunar(const CliOptions& o) {
  return !o.events_best || o.events_major || o.events_minor || o.remind.has_value();
}

int run_solunar_ics(const std::string& command, const CliOptions& o, const CliPlace& place, const CliDate& from) {
  const SolunarSettings s = settings_of(o);
  std::vector<CalendarDay> days;
  days.reserve(size_t(o.days));
  CliDate d = from;
  for (int k = 0; k < o.days; ++k, d = next_day(d)) {
    if (!cli_year_supported(d.year)) {
      std::fprintf(stderr, "%s: %d days from %s run into %d; predictions are made for %s\n", command.c_str(), o.days,
                   iso_date(from.year, from.month, from.day).c_str(), d.year, CLI_YEARS_TEXT);
      return 2;
    }
    CalendarDay day;
    day.prediction = predict_day(place, d.year, d.month, d.day);
    if (o.events_best) day.periods = best_periods(day.prediction, place, o.min_level);
    if (o.events_major || o.events_minor) {
      const ReportDay r = solunar_row(place, day.prediction, 1, s);
      std::vector<SolunarPeriod> chosen;
      if (o.events_major) chosen.insert(chosen.end(), r.major.begin(), r.major.end());
      if (o.events_minor) chosen.insert(chosen.end(), r.minor.begin(), r.minor.end());
      std::sort(chosen.begin(), chosen.end(),
                [](const SolunarPeriod& a, const SolunarPeriod& b) { return a.centre.utc < b.centre.utc; });
      for (const SolunarPeriod& p : chosen) day.moon_periods.push_back(calendar_period(p));
    }
    days.push_back(std::move(day));
  }
  int64_t stamp = int64_t(time(nullptr));
  // A fixed stamp makes the file reproducible.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) stamp = std::atoll(epoch);
  CalendarChoice choice;
  choice.best = o.events_best;
  choice.remind_minutes = o.remind.value_or(-1);
  return write(command, o.output, icalendar(place, days, stamp, choice));
}
