// The day rating and the month's best days. Every figure is compared as the
// pages show it (levels and per cents whole, nearness in hundredths), so a
// reader can check a rating against the day list.
#include <algorithm>
#include <cmath>
#include <string>

#include "report/format.h"
#include "report/report.h"

namespace {

// The major period that earns the sunrise or sunset point, sunrise first.
const SolunarPeriod* major_at(const ReportDay& day, bool sunrise) {
  for (const SolunarPeriod& p : day.major)
    if (sunrise ? p.near_sunrise : p.near_sunset) return &p;
  return nullptr;
}

std::string peak_text(const ReportDay& day) {
  std::string t = "activity peak " + std::to_string(report_level(day.peak_level));
  const ReportBest* top = nullptr;
  for (const ReportBest& b : day.best)
    if (!top || b.peak_level > top->peak_level) top = &b;
  if (top && report_level(top->peak_level) == report_level(day.peak_level)) t += " at " + top->peak.clock;
  return t;
}

}  // namespace

DayRating rate_day(const ReportDay& day) {
  DayRating r;
  const int peak = report_level(day.peak_level);
  if (peak >= RATING_PEAK_HIGH)
    r.reasons.push_back({"peak_90", 2, peak_text(day)});
  else if (peak >= RATING_PEAK)
    r.reasons.push_back({"peak_75", 1, peak_text(day)});

  const int lit = report_percent(day.illumination);
  const std::string lit_text = " (" + std::to_string(lit) + "% lit)";
  if (lit >= RATING_LIT_FULL)
    r.reasons.push_back({"full_moon", 1, "full moon" + lit_text});
  else if (lit <= RATING_LIT_NEW)
    r.reasons.push_back({"new_moon", 1, "new moon" + lit_text});

  if (report_hundredths(day.nearness) >= std::lround(RATING_NEARNESS * 100))
    r.reasons.push_back({"near_moon", 1, "near moon (nearness " + report_nearness(day.nearness) + ")"});

  for (const bool sunrise : {true, false}) {
    const SolunarPeriod* p = major_at(day, sunrise);
    if (!p) continue;
    const OptTime& sun = sunrise ? day.sunrise : day.sunset;
    std::string t = "major period " + p->start.clock + "-" + p->end.clock + (sunrise ? " at sunrise" : " at sunset");
    if (sun) t += " " + sun->clock;
    r.reasons.push_back({sunrise ? "major_at_sunrise" : "major_at_sunset", 1, t});
    break;
  }

  int points = 0;
  for (const RatingReason& reason : r.reasons) points += reason.points;
  r.value = std::min(RATING_MAX, 1 + points);
  return r;
}

const char* rating_word(int value) {
  static const char* const WORDS[] = {"fair", "good", "very good", "excellent"};
  return WORDS[std::clamp(value, 1, RATING_MAX) - 1];
}

std::vector<int> rank_best_days(const std::vector<ReportDay>& days, int count) {
  std::vector<int> order(days.size());
  for (size_t i = 0; i < days.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const ReportDay &x = days[size_t(a)], &y = days[size_t(b)];
    if (x.rating.value != y.rating.value) return x.rating.value > y.rating.value;
    return report_level(x.peak_level) > report_level(y.peak_level);
  });
  if (int(order.size()) > count) order.resize(size_t(std::max(0, count)));
  return order;
}

const char* weekday_name(int weekday) {
  static const char* const NAMES[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  return NAMES[((weekday % 7) + 7) % 7];
}

const char* month_name(int month) {
  static const char* const NAMES[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
  return NAMES[std::clamp(month, 1, 12) - 1];
}

const char* moon_event_name(MoonEventKind kind) {
  switch (kind) {
    case MoonEventKind::new_moon: return "New Moon";
    case MoonEventKind::first_quarter: return "First Quarter";
    case MoonEventKind::full_moon: return "Full Moon";
    case MoonEventKind::last_quarter: return "Last Quarter";
    case MoonEventKind::perigee: return "perigee";
    case MoonEventKind::apogee: return "apogee";
  }
  return "";
}
