/*
 * Turns parsed command-line options into finished output for a month or for the table around one
 * date. Both runs convert the solunar options through the same helper, build the whole text in
 * memory, and then make a single write whose success decides the exit status. The month needs one
 * report and one renderer; the table first predicts the date and its four rows, and the chosen
 * format decides how those rows are used.
 */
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
  // Text is the last branch, so a format added without its own test here would come out as text.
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
  // Row 1 is the requested date; the HTML branch relies on that index. The rows are made before
  // the format is looked at because each branch below uses them.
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
      // Taken before the push, so it is the position among the days kept. If row 0 falls in an
      // unsupported year and is skipped, the requested date gets index 0 instead of 1.
      if (i == 1) t.selected = int(t.days.size());
      // The requested date reuses the prediction already made; the other days each need a full
      // prediction of their own.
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
