#include "cli/prediction.h"

#include <algorithm>
#include <cmath>

#include "astro/calendar.h"
#include "state/dates.h"

const char CLI_YEARS_TEXT[] = "1900 to 2100";

bool cli_year_supported(int year) { return year >= PREDICTION_YEAR_MIN && year <= PREDICTION_YEAR_MAX; }

namespace {

// LocalClock counts months from 0 and the argument from 1, so June is 5 in c and 6 in month.
bool same_date(const LocalClock& c, int year, int month, int day) {
  return c.year == year && c.month + 1 == month && c.mday == day;
}

}  // namespace

namespace {

// The model's input for the place and date: the place's zone clock where it
// has one (whatever TZ says; time_zone then only as the whole hours west at
// the date's noon), else the described clock of TZ.
PredictionInput prediction_input(const CliPlace& place, int year, int month, int day) {
  PredictionInput input{
      int16_t(month - 1),           int16_t(day), place.latitude, place.longitude, place.time_zone, year,
      clock_zone_from_environment()};
  if (cli_zone_clock(place)) {
    input.clock = cli_clock_setting(place.zone, year, month, day);
    const ZoneClock noon = zone_clock(place.zone, local_noon(place.zone, year, month, day));
    input.time_zone = int16_t(-noon.offset_seconds / 3600);
  }
  return input;
}

}  // namespace

DayPrediction predict_day(const CliPlace& place, int year, int month, int day) {
  return DayPrediction{year, month, day, compute_day_model(prediction_input(place, year, month, day))};
}

DayPrediction predict_day_table(const CliPlace& place, int year, int month, int day) {
  return DayPrediction{year, month, day, compute_day_table(prediction_input(place, year, month, day))};
}

int64_t step_utc(const DayPrediction& p, const CliPlace& place, int step) {
  if (cli_zone_clock(place)) return p.model.instants[step];
  return p.model.instants[step] - p.model.window.clock.zone_seconds + int64_t(place.time_zone) * 3600;
}

std::vector<BestPeriod> best_periods(const DayPrediction& p, const CliPlace& place, double min_level) {
  std::vector<BestPeriod> periods;
  const DayModel& m = p.model;
  auto in_date = [&](int i) {
    return i >= 1 && i <= LAST_SWEPT_STEP && same_date(m.sweep.clocks[i], p.year, p.month, p.day);
  };
  auto high = [&](int i) { return i >= 1 && i <= LAST_SWEPT_STEP && m.level(i) >= min_level; };
  for (int i = 1; i <= LAST_SWEPT_STEP; ++i) {
    if (!in_date(i) || !high(i) || (in_date(i - 1) && high(i - 1))) continue;
    BestPeriod b;
    b.first_step = i;
    int last = i;
    while (in_date(last + 1) && high(last + 1)) ++last;
    b.last_step = last;
    b.peak_step = i;
    for (int k = i; k <= last; ++k)
      if (m.level(k) > m.level(b.peak_step)) b.peak_step = k;
    b.peak_level = m.level(b.peak_step);
    b.cut_at_start = !in_date(i - 1) && high(i - 1);
    b.cut_at_end = !in_date(last + 1) && high(last + 1);
    b.start = column_clock_text(m.sweep.clocks[i]).text;
    b.peak = column_clock_text(m.sweep.clocks[b.peak_step]).text;
    b.end = in_date(last + 1) ? column_clock_text(m.sweep.clocks[last + 1]).text : "24:00";
    b.start_utc = step_utc(p, place, i);
    b.end_utc = step_utc(p, place, last) + SECONDS_PER_STEP;
    periods.push_back(b);
    i = last;
  }
  return periods;
}

int64_t event_utc(const DayPrediction& p, const CliPlace& place, int row, double hours) {
  // The hours are read on the clock in force at the event: daylight time
  // only where the local clock is on daylight time at that instant. The
  // row's own state is tried first; on a switch day an event before 2:00
  // standard time may be on the other one.
  const LocalClock& c = p.model.row_clocks[row];
  const int64_t midnight = days_since_1970(c.month, c.mday, c.year) * SECONDS_PER_DAY;
  const int64_t seconds = int64_t(std::llround(hours * 3600));
  // On a zone's own clock: the first instant its clock shows that time.
  if (cli_zone_clock(place)) return clock_civil_instant(p.model.window.clock, midnight + seconds);
  bool dst = p.model.table.daylight[row] != 0;
  auto on_daylight = [&](bool d) {
    return local_clock(midnight + p.model.window.clock.zone_seconds + seconds - (d ? 3600 : 0), p.model.window.clock)
        .daylight;
  };
  if (on_daylight(dst) != dst) dst = !dst;
  return midnight + seconds - (dst ? 3600 : 0) + int64_t(place.time_zone) * 3600;
}

const BodyDay* crossing_day(const DayPrediction& p, int row, bool sun) {
  if (!p.model.crossing_rows) return nullptr;
  const RowDay& d = p.model.days[size_t(row)];
  return sun ? &d.sun : &d.moon;
}

int64_t crossing_utc(const DayPrediction& p, const CliPlace& place, double instant) {
  const int64_t t = int64_t(std::llround(instant));
  if (cli_zone_clock(place)) return t;
  return t - p.model.window.clock.zone_seconds + int64_t(place.time_zone) * 3600;
}

const char* body_state_text(HorizonState state) {
  return state == HorizonState::UP_ALL_DAY     ? "up all day"
         : state == HorizonState::DOWN_ALL_DAY ? "down all day"
                                               : "crossings";
}
