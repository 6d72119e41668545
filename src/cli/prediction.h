// One chart's figures for a place and a selected date, computed by the
// chart's own pipeline (event table, column sweep, smoothing, species
// ranking), and the best periods of the date taken from its curve.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "astro/event_table.h"
#include "astro/time_base.h"
#include "chart/activity.h"
#include "cli/place_choice.h"

// The years the pipeline predicts for.
bool cli_year_supported(int year);
extern const char CLI_YEARS_TEXT[];  // "1900 to 2100", for messages

struct DayPrediction {
  int year = 0, month = 0, day = 0;  // the selected date, month 1-12
  EventRow rows[4]{};                // the day before the date and three from it
  float illumination[4]{};
  float nearness[4]{};
  bool daylight[4]{};                // whether the row's times are daylight saving time
  LocalClock row_clocks[4]{};        // 16:00 standard time of each row's date
  int species_order[SPECIES_COUNT]{};   // species indices, highest level first
  int species_levels[SPECIES_COUNT]{};  // their levels, in that order
  float curve[CURVE_COLUMNS]{};      // smoothed heights in pixels, as the 640 x 480 chart draws them
  LocalClock clocks[CURVE_COLUMNS]{};  // each column's local clock
  int64_t instants[CURVE_COLUMNS]{};   // each column's instant on the chart's clock
  ClockZone clock{};                   // the local-clock setting the chart runs on
  int64_t window_start = 0;            // column 1's instant
};

// The chart of the place for the date (month 1-12) of a supported year.
DayPrediction predict_day(const CliPlace& place, int year, int month, int day);

// The chart's 0-100 scale: the height from the baseline to the scale's 100
// mark on the 640 x 480 chart is 100.
double chart_level(float curve_pixels);

// A best period: a maximal run of columns of the date whose level is at or
// above the minimum. A column stands for the six minutes from its instant.
struct BestPeriod {
  int first_column = 0, last_column = 0, peak_column = 0;
  double peak_level = 0;
  bool cut_at_start = false;  // the run goes on before the date's 00:00
  bool cut_at_end = false;    // the run goes on after the date's 24:00
  std::string start, peak, end;  // the cursor's clock texts of the columns; end "24:00" at midnight
  int64_t start_utc = 0, end_utc = 0;  // seconds since 1970-01-01 00:00 UTC
};
std::vector<BestPeriod> best_periods(const DayPrediction& p, const CliPlace& place, double min_level);

// The instant of a column of the chart as UTC seconds at the place: the
// chart's clock runs on the zone of the local-clock setting, the place on
// its own zone with the same daylight saving.
int64_t column_utc(const DayPrediction& p, const CliPlace& place, int column);
