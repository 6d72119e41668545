#include "cli/prediction.h"

#include <cstdio>

#include "chart/chart.h"
#include "shell/app_state.h"

const char CLI_YEARS_TEXT[] = "1994";

bool cli_year_supported(int year) { return year == prediction_year; }

namespace {

constexpr int32_t SECONDS_PER_DAY = 86400;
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

std::string column_clock_text(const LocalClock& c) {
  char text[8];
  std::snprintf(text, sizeof text, "%d:%02d", c.hour % 24, c.minute % 60);
  return text;
}

DayPrediction predict_day(const CliPlace& place, int year, int month, int day) {
  DayPrediction p;
  p.year = year;
  p.month = month;
  p.day = day;
  // The fresh chart's order: window start, event table, sweep, ranking,
  // smoothing with the 640 x 480 chart's scale.
  const int32_t midnight = chart_date_midnight(month - 1, day);
  p.window_start = midnight - SECONDS_PER_DAY + 16 * 3600;
  activity_window_start = p.window_start;
  activity_redraw_only = false;
  clear_activity_curve();
  compute_event_table(p.window_start,
                      EventTableInput{int16_t(month - 1), int16_t(day), place.latitude, place.longitude,
                                      place.time_zone});
  ClockRecorder recorder(p);
  compute_activity_curve(&recorder);
  rank_species(species_ranking_day(), p.species_order, p.species_levels);
  smooth_activity_curve(1.5 * CHART_LAYOUTS[VGA_CLASS].smoothing_height);

  for (int i = 0; i < 4; ++i) {
    p.rows[i] = event_table[i];
    p.illumination[i] = illumination[i];
    p.nearness[i] = nearness[i];
  }
  for (int k = 0; k < CURVE_COLUMNS; ++k) {
    p.curve[k] = activity_curve[k];
    p.instants[k] = column_instant(k);
    if (k == 0 || k > SWEEP_LAST_COLUMN) p.clocks[k] = local_clock(p.instants[k]);
  }
  // Each row's date and whether its times are on daylight saving time: the
  // event table switches at most once on and once off, by the local clock's
  // flag at 16:00 standard time of the row's date.
  bool applied = false, restored = false;
  for (int i = 0; i < 4; ++i) {
    const LocalClock c = local_clock(p.window_start + i * SECONDS_PER_DAY);
    if (c.daylight && !applied && !restored) applied = true;
    if (applied && !c.daylight && !restored) restored = true;
    p.daylight[i] = applied && !restored;
    p.row_clocks[i] = c;
  }
  return p;
}

int32_t column_utc(const DayPrediction& p, const CliPlace& place, int column) {
  return p.instants[column] - local_clock_zone_seconds() + int32_t(place.time_zone) * 3600;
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
    b.start = column_clock_text(p.clocks[i]);
    b.peak = column_clock_text(p.clocks[b.peak_column]);
    b.end = in_date(last + 1) ? column_clock_text(p.clocks[last + 1]) : "24:00";
    b.start_utc = column_utc(p, place, i);
    b.end_utc = column_utc(p, place, last) + SECONDS_PER_COLUMN;
    periods.push_back(b);
    i = last;
  }
  return periods;
}
