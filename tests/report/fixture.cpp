#include "fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const char FIXTURE_PLACE[] = "Test Lake <b>\"North\"</b> & Co, 'fixture'";

namespace {

constexpr int YEAR = 2031, MONTH = 3, DAYS = 31;
constexpr int FIRST_WEEKDAY = 6;             // 1 March 2031 is a Saturday
constexpr int64_t MARCH_1_UTC = 1930089600;  // 2031-03-01T00:00:00Z; the fixture's clock is UTC

ReportTime at(int day, int minutes) {
  char buf[16];
  const int m = ((minutes % 1440) + 1440) % 1440;
  std::snprintf(buf, sizeof buf, "%d:%02d", m / 60, m % 60);
  return {buf, MARCH_1_UTC + int64_t(day - 1) * 86400 + int64_t(minutes) * 60};
}

std::string phase_for(double age) {
  static const char* const NAMES[] = {"New",  "Waxing Crescent", "First Quarter", "Waxing Gibbous",
                                      "Full", "Waning Gibbous",  "Last Quarter",  "Waning Crescent"};
  return NAMES[int(std::floor(age / 29.5 * 8 + 0.5)) % 8];
}

}  // namespace

ReportDay fixture_day(int day) {
  ReportDay d;
  d.year = YEAR;
  d.month = MONTH;
  d.day = day;
  d.weekday = (FIRST_WEEKDAY + day - 1) % 7;
  const int rise = 390 - day, set = 1110 + day;  // sun: 6:29 minus a minute a day, 18:31 on
  d.sunrise = at(day, rise);
  d.sunset = at(day, set);
  d.legal_start = at(day, rise - 30);
  d.legal_end = at(day, set + 30);
  d.civil = {{TwilightState::at_time, at(day, rise - 28)}, {TwilightState::at_time, at(day, set + 28)}};
  d.nautical = {{TwilightState::at_time, at(day, rise - 60)}, {TwilightState::at_time, at(day, set + 60)}};
  if (day % 10 == 7)  // some days without astronomical night
    d.astronomical = {{TwilightState::never, {}}, {TwilightState::never, {}}};
  else
    d.astronomical = {{TwilightState::at_time, at(day, rise - 92)}, {TwilightState::at_time, at(day, set + 92)}};

  // The moon: overhead 50 minutes later each day from 11:00 on the 1st,
  // rising six hours before, setting six after; a day without a moonrise
  // when the time runs past midnight.
  const int over = 660 + 50 * (day - 1);
  if (day != 20) d.moon_overhead = at(day, over % 1440);  // one day without an upper transit
  d.moon_altitude = 40 + day;
  d.moon_underfoot = at(day, (over + 745) % 1440);
  const int mrise = over - 372, mset = over + 372;
  if (day != 12) d.moonrise = at(day, ((mrise % 1440) + 1440) % 1440);
  d.moonset = at(day, mset % 1440);
  const auto period = [&](PeriodKind kind, int centre, int half) {
    const int c = ((centre % 1440) + 1440) % 1440;
    SolunarPeriod p{kind, at(day, c - half), at(day, c), at(day, c + half), false, false};
    p.near_sunrise = std::abs(c - rise) <= 60 + half;
    p.near_sunset = std::abs(c - set) <= 60 + half;
    return p;
  };
  d.major = {period(PeriodKind::major, over, 60), period(PeriodKind::major, over + 745, 60)};
  std::sort(d.major.begin(), d.major.end(),
            [](auto& a, auto& b) { return a.centre.utc % 86400 < b.centre.utc % 86400; });
  if (d.moonrise) d.minor.push_back(period(PeriodKind::minor, mrise, 30));
  d.minor.push_back(period(PeriodKind::minor, mset, 30));
  std::sort(d.minor.begin(), d.minor.end(),
            [](auto& a, auto& b) { return a.centre.utc % 86400 < b.centre.utc % 86400; });

  const double age = std::fmod(day - 7 + 14.75 + 29.5, 29.5);  // days since new: full on the 7th, new on the 22nd
  d.illumination = 50 * (1 - std::cos(2 * M_PI * age / 29.5));
  d.phase_name = phase_for(age);
  d.nearness = 0.5 + 0.48 * std::cos(2 * M_PI * (day - 10) / 27.5);

  // The curve: a baseline and bumps at sunrise, sunset, the transits.
  const double base = 30 + 15 * std::cos(2 * M_PI * (day - 7) / 14.75);
  for (int i = 0; i < REPORT_CURVE_STEPS; ++i) {
    const double t = i * REPORT_STEP_MINUTES + 3;
    double v = base;
    for (const double c : {double(rise), double(set)}) v += 22 * std::exp(-std::pow((t - c) / 50, 2));
    for (const double c : {double(over % 1440), double((over + 745) % 1440)})
      v += 38 * std::exp(-std::pow((t - c) / 70, 2));
    d.curve[size_t(i)] = float(std::min(100.0, v));
  }
  // Best periods: runs at or above 50.
  for (int i = 0; i < REPORT_CURVE_STEPS;) {
    if (d.curve[size_t(i)] < 50) {
      ++i;
      continue;
    }
    int j = i, peak = i;
    while (j < REPORT_CURVE_STEPS && d.curve[size_t(j)] >= 50) {
      if (d.curve[size_t(j)] > d.curve[size_t(peak)]) peak = j;
      ++j;
    }
    ReportBest b{at(day, i * 6), at(day, peak * 6),      at(day, j * 6), d.curve[size_t(peak)],
                 i == 0,         j == REPORT_CURVE_STEPS};
    if (j == REPORT_CURVE_STEPS) b.end.clock = "24:00";
    d.best.push_back(b);
    d.peak_level = std::max(d.peak_level, b.peak_level);
    i = j;
  }
  if (d.best.empty()) d.peak_level = *std::max_element(d.curve.begin(), d.curve.end());
  d.species = {{"Crappie", 90 - day}, {"White Bass", 70}, {"Catfish", 40 + day}};
  std::sort(d.species.begin(), d.species.end(), [](auto& a, auto& b) { return a.level > b.level; });
  d.rating = rate_day(d);
  return d;
}

ReportMonth fixture_month() {
  ReportMonth m;
  m.place = {FIXTURE_PLACE, "Fixture Area", 45.5, -93.25, "TEST0"};
  m.year = YEAR;
  m.month = MONTH;
  for (int day = 1; day <= DAYS; ++day) m.days.push_back(fixture_day(day));
  m.moon_events = {{MoonEventKind::full_moon, 7, at(7, 301)},     {MoonEventKind::perigee, 10, at(10, 720)},
                   {MoonEventKind::last_quarter, 15, at(15, 80)}, {MoonEventKind::apogee, 24, at(24, 900)},
                   {MoonEventKind::new_moon, 22, at(22, 1000)},   {MoonEventKind::first_quarter, 29, at(29, 610)}};
  std::sort(m.moon_events.begin(), m.moon_events.end(), [](auto& a, auto& b) { return a.time.utc < b.time.utc; });
  m.best_days = rank_best_days(m.days);
  return m;
}
