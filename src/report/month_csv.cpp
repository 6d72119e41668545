// The month as CSV: one row per day. Times are the local clock texts; an
// event the day does not have is an empty field, a twilight edge that does
// not happen "never" or "all day"; lists are separated by spaces.
#include <string>
#include <vector>

#include "report/format.h"
#include "report/render.h"

namespace {

const char* const COLUMNS[] = {"place",
                               "area",
                               "date",
                               "weekday",
                               "rating",
                               "rating_reasons",
                               "peak_level",
                               "best_periods",
                               "major_periods",
                               "minor_periods",
                               "sunrise",
                               "sunset",
                               "moonrise",
                               "moonset",
                               "moon_overhead",
                               "moon_altitude",
                               "moon_underfoot",
                               "civil_dawn",
                               "civil_dusk",
                               "nautical_dawn",
                               "nautical_dusk",
                               "astronomical_dawn",
                               "astronomical_dusk",
                               "legal_light_start",
                               "legal_light_end",
                               "phase",
                               "illumination",
                               "nearness",
                               "species"};

std::string opt(const OptTime& t) { return t ? t->clock : ""; }

std::string spans(const std::vector<SolunarPeriod>& ps) {
  std::string s;
  for (const SolunarPeriod& p : ps) s += (s.empty() ? "" : " ") + report_span(p.start, p.end);
  return s;
}

}  // namespace

std::string month_csv(const ReportMonth& m) {
  std::string out;
  for (const char* c : COLUMNS) out += std::string(out.empty() ? "" : ",") + c;
  out += "\r\n";
  for (const ReportDay& d : m.days) {
    std::string reasons, best, species;
    for (const RatingReason& r : d.rating.reasons) reasons += (reasons.empty() ? "" : " ") + r.code;
    for (const ReportBest& b : d.best) best += (best.empty() ? "" : " ") + report_span(b.start, b.end);
    for (const ReportSpecies& s : d.species)
      species += (species.empty() ? "" : "; ") + s.name + " " + std::to_string(s.level);
    const std::vector<std::string> fields = {m.place.name,
                                             m.place.area,
                                             report_date(d),
                                             weekday_name(d.weekday),
                                             std::to_string(d.rating.value),
                                             reasons,
                                             report_json_number(d.peak_level),
                                             best,
                                             spans(d.major),
                                             spans(d.minor),
                                             d.sun_state.empty() ? opt(d.sunrise) : d.sun_state,
                                             d.sun_state.empty() ? opt(d.sunset) : d.sun_state,
                                             d.moon_state.empty() ? opt(d.moonrise) : d.moon_state,
                                             d.moon_state.empty() ? opt(d.moonset) : d.moon_state,
                                             opt(d.moon_overhead),
                                             d.moon_overhead ? report_json_number(d.moon_altitude) : "",
                                             opt(d.moon_underfoot),
                                             report_edge(d.civil.dawn),
                                             report_edge(d.civil.dusk),
                                             report_edge(d.nautical.dawn),
                                             report_edge(d.nautical.dusk),
                                             report_edge(d.astronomical.dawn),
                                             report_edge(d.astronomical.dusk),
                                             d.legal_state.empty() ? opt(d.legal_start) : d.legal_state,
                                             d.legal_state.empty() ? opt(d.legal_end) : d.legal_state,
                                             d.phase_name,
                                             report_json_number(d.illumination),
                                             report_json_number(d.nearness),
                                             species};
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i) row += (i ? "," : "") + report_csv_field(fields[i]);
    out += row + "\r\n";
  }
  return out;
}
