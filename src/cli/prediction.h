// The day's model for a place and a selected date (the figures the chart
// draws), and the best periods of the date taken from its curve.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "astro/time_base.h"
#include "cli/place_choice.h"
#include "model/day_model.h"

// The years the pipeline predicts for.
bool cli_year_supported(int year);
extern const char CLI_YEARS_TEXT[];  // "1900 to 2100", for messages

struct DayPrediction {
  int year = 0, month = 0, day = 0;  // the selected date, month 1-12
  DayModel model;                    // the day's model, as the chart draws it
};

// The prediction of the place for the date (month 1-12) of a supported year,
// on the local-clock setting of the environment.
DayPrediction predict_day(const CliPlace& place, int year, int month, int day);
// The same with only the model's event table, its window and the clock of
// each row (what the table's CSV rows read): the sweep, the curve, the moon
// notes and the species are left empty. About half the work of a day.
DayPrediction predict_day_table(const CliPlace& place, int year, int month, int day);

// A best period: a maximal run of steps of the date whose level is at or
// above the minimum. A step stands for the six minutes from its instant.
struct BestPeriod {
  int first_step = 0, last_step = 0, peak_step = 0;
  double peak_level = 0;
  bool cut_at_start = false;           // the run goes on before the date's 00:00
  bool cut_at_end = false;             // the run goes on after the date's 24:00
  std::string start, peak, end;        // the cursor's clock texts of the steps; end "24:00" at midnight
  int64_t start_utc = 0, end_utc = 0;  // seconds since 1970-01-01 00:00 UTC
};
std::vector<BestPeriod> best_periods(const DayPrediction& p, const CliPlace& place, double min_level);

// The instant of a step as UTC seconds at the place: the model's clock runs
// on the zone of the local-clock setting, the place on its own zone with the
// same daylight saving.
int64_t step_utc(const DayPrediction& p, const CliPlace& place, int step);

// The instant of an event of a table row, given as hours of the row's clock,
// as UTC seconds at the place. The hours are read on the clock in force at
// the event: the row's own daylight state first; on a switch day an event
// before 2:00 standard time may be on the other one.
int64_t event_utc(const DayPrediction& p, const CliPlace& place, int row, double hours);

// A body's local day on a table row when the model's rows came from their
// crossings (places beyond 60 degrees); nullptr on the other rows, whose
// hours are the whole story.
const BodyDay* crossing_day(const DayPrediction& p, int row, bool sun);
// An instant of the crossings' scale (a crossing's, a row day's start or
// end) as UTC seconds at the place, to the nearest second.
int64_t crossing_utc(const DayPrediction& p, const CliPlace& place, double instant);
inline int64_t crossing_utc(const DayPrediction& p, const CliPlace& place, const DayEvent& e) {
  return crossing_utc(p, place, e.instant);
}
// "up all day", "down all day", or "crossings".
const char* body_state_text(HorizonState state);
