#include "cli/prediction.h"

#include <algorithm>

#include "astro/calendar.h"
#include "state/dates.h"
#include "chart/format.h"
#include "chart/layout.h"

const char CLI_YEARS_TEXT[] = "1900 to 2100";

bool cli_year_supported(int year) { return year >= PREDICTION_YEAR_MIN && year <= PREDICTION_YEAR_MAX; }

namespace {

constexpr int VGA_CLASS = 2;

// Keeps each column's clock as the sweep takes it.
struct ClockRecorder : SweepEvents {
  DayPrediction& p;
  explicit ClockRecorder(DayPrediction& out) : p(out) {}
  void column(int i, const LocalClock& clock) override { p.clocks[i] = clock; }
};

bool same_date(const LocalClock& c, int year, int month, int day) {
  return c.year == year && c.month + 1 == month && c.mday == day;
}

}  // namespace

double chart_level(float curve_pixels) {
  const ChartLayout& l = CHART_LAYOUTS[VGA_CLASS];
  return double(curve_pixels) * 100.0 / double(l.baseline - l.tick_top);
}

DayPrediction predict_day(const CliPlace& place, int year, int month, int day) {
  DayPrediction p;
  p.year = year;
  p.month = month;
  p.day = day;
  // A fresh chart's computation: the event table of its input, the column
  // sweep over its window, the ranking, and the smoothing with the 640 x 480
  // chart's scale.
  EventTableInput input{int16_t(month - 1), int16_t(day), place.latitude, place.longitude, place.time_zone, year};
  input.clock = clock_zone_from_environment();
  const ActivityWindow window{event_window_start(input), input.clock};
  const EventTable table = compute_event_table(input);
  ClockRecorder recorder(p);
  const ActivityCurve raw = compute_activity_curve(table, window, false, &recorder);
  rank_species(species_ranking_day(window), p.species_order, p.species_levels);
  const ActivityCurve curve = smooth_activity_curve(raw, chart_curve_scale(CHART_LAYOUTS[VGA_CLASS]));

  p.clock = input.clock;
  p.window_start = window.start;
  std::copy(std::begin(table.rows), std::end(table.rows), p.rows);
  std::copy(std::begin(table.illumination), std::end(table.illumination), p.illumination);
  std::copy(std::begin(table.nearness), std::end(table.nearness), p.nearness);
  std::copy(curve.begin(), curve.end(), p.curve);
  for (int k = 0; k < CURVE_COLUMNS; ++k) {
    p.instants[k] = window.column_instant(k);
    if (k == 0 || k > SWEEP_LAST_COLUMN) p.clocks[k] = local_clock(p.instants[k], p.clock);
  }
  // Each row's date, at 16:00 standard time of it.
  for (int i = 0; i < 4; ++i) {
    p.daylight[i] = table.daylight[i] != 0;
    p.row_clocks[i] = local_clock(window.start + int64_t(i) * SECONDS_PER_DAY, p.clock);
  }
  return p;
}

int64_t column_utc(const DayPrediction& p, const CliPlace& place, int column) {
  return p.instants[column] - p.clock.zone_seconds + int64_t(place.time_zone) * 3600;
}

std::vector<BestPeriod> best_periods(const DayPrediction& p, const CliPlace& place, double min_level) {
  std::vector<BestPeriod> periods;
  auto in_date = [&](int i) {
    return i >= 1 && i <= SWEEP_LAST_COLUMN && same_date(p.clocks[i], p.year, p.month, p.day);
  };
  auto high = [&](int i) { return i >= 1 && i <= SWEEP_LAST_COLUMN && chart_level(p.curve[i]) >= min_level; };
  for (int i = 1; i <= SWEEP_LAST_COLUMN; ++i) {
    if (!in_date(i) || !high(i) || (in_date(i - 1) && high(i - 1))) continue;
    BestPeriod b;
    b.first_column = i;
    int last = i;
    while (in_date(last + 1) && high(last + 1)) ++last;
    b.last_column = last;
    b.peak_column = i;
    for (int k = i; k <= last; ++k)
      if (p.curve[k] > p.curve[b.peak_column]) b.peak_column = k;
    b.peak_level = chart_level(p.curve[b.peak_column]);
    b.cut_at_start = !in_date(i - 1) && high(i - 1);
    b.cut_at_end = !in_date(last + 1) && high(last + 1);
    b.start = column_clock_text(p.clocks[i]).text;
    b.peak = column_clock_text(p.clocks[b.peak_column]).text;
    b.end = in_date(last + 1) ? column_clock_text(p.clocks[last + 1]).text : "24:00";
    b.start_utc = column_utc(p, place, i);
    b.end_utc = column_utc(p, place, last) + SECONDS_PER_COLUMN;
    periods.push_back(b);
    i = last;
  }
  return periods;
}
