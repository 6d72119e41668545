// The day records of the month view and the table page filled from the
// prediction: the model's curve, best periods and species, and beside them
// the moon's transits, the major and minor periods, twilight, legal light
// and the phase name, all on the place's local clock.
#pragma once
#include <string>

#include "cli/formats.h"
#include "cli/place_choice.h"
#include "cli/prediction.h"
#include "report/report.h"

struct SolunarSettings {
  int major_minutes = 120;       // a major period: this long, centred on a transit
  int minor_minutes = 60;        // a minor period: this long, centred on a moonrise or moonset
  int legal_light_minutes = 30;  // legal light: sunrise less this to sunset plus this
  double min_level = 50;         // the best periods' level
};

// The place as the pages name it; keeps_daylight: whether its clock keeps US
// daylight time (the local-clock setting's).
ReportPlace report_place(const CliPlace& place, bool keeps_daylight);

// The sun and moon times of row `row` (0-3) of the prediction's table and the
// astronomy of that row's local date: transits, periods, twilight, legal
// light, phase name, illumination and nearness. The model's own figures
// (curve, best periods, species, rating) are left empty.
ReportDay solunar_row(const CliPlace& place, const DayPrediction& p, int row, const SolunarSettings& s);

// The whole day of the prediction's selected date, rated.
ReportDay report_day(const CliPlace& place, const DayPrediction& p, const SolunarSettings& s);

// Every day of a month (1-12) of a supported year, the moon's events in it
// and its best days.
ReportMonth report_month(const CliPlace& place, int year, int month, const SolunarSettings& s);

// The table's extra text: per row the transits and the major and minor
// periods, or the twilights and legal light; lines within 80 columns.
std::string periods_text(const std::vector<ReportDay>& rows);
std::string twilight_text(const std::vector<ReportDay>& rows, int legal_light_minutes);

// A table row's JSON members for the same figures, each preceded by ", ":
// moon_overhead, moon_underfoot, major_periods, minor_periods, twilight and
// legal_light.
std::string solunar_json_members(const ReportDay& d);

// The table CSV's added columns, each name and field preceded by ",":
// with periods moon_overhead, moon_altitude, moon_underfoot, major_periods
// and minor_periods; with twilight civil_dawn, civil_dusk, nautical_dawn,
// nautical_dusk, astronomical_dawn, astronomical_dusk, legal_light_start
// and legal_light_end. Times are clock texts, an event the day lacks an
// empty field, a twilight edge that does not happen "never" or "all day",
// periods start-end spans separated by blanks: as the month's CSV.
std::string solunar_csv_columns(bool periods, bool twilight);
std::string solunar_csv_fields(const ReportDay& d, bool periods, bool twilight);

// The calendar's moon periods of a day: its major periods, its minor ones
// or both, in time order.
std::vector<CalendarPeriod> calendar_moon_periods(const ReportDay& day, bool major, bool minor);
