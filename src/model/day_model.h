// The prediction of one day: from a place with its coordinates and clock, a
// date and a year, everything the chart draws and the subcommands print.
// Values in, values out; many days and places may be computed at once.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "astro/day_events.h"
#include "astro/event_table.h"
#include "astro/rise_set.h"
#include "astro/time_base.h"
#include "model/activity.h"
#include "model/species.h"

// The place (DDMM coordinates, whole-hour zone), the selected date, the year
// and the local-clock setting the prediction is made for.
using PredictionInput = EventTableInput;

// What the moon does on a day against the days before and after it: only
// strict extremes count.
struct MoonNote {
  enum Phase : int8_t { NO_PHASE, FULL, NEW } phase = NO_PHASE;
  enum Distance : int8_t { NO_DISTANCE, NEAREST, FARTHEST } distance = NO_DISTANCE;
  int percent = 0;  // the illumination, whole percent (truncated)
  bool operator==(const MoonNote&) const = default;
};
MoonNote moon_note(const EventTable& table, int day);

struct DayModel {
  PredictionInput input{};
  EventTable table{};          // the day before the date and the three days from it
  ActivityWindow window{};     // the steps' time window
  LocalClock row_clocks[4]{};  // 16:00 standard time of each row's date
  // Each row's local day with every crossing of the sun and the moon and
  // their states. Beyond 60 degrees (crossing_rows) the table's rows were
  // taken from them; elsewhere they are the table's own rise and set hours
  // (a rise of 0.0 or a set of 24.0 is none), each at the first instant
  // the window's clock shows it.
  bool crossing_rows = false;
  std::array<RowDay, 4> days{};
  ActivitySweep sweep;                             // raw scores, windows, the clock of every step
  std::array<int64_t, ACTIVITY_STEPS> instants{};  // each step's instant on the window's clock
  SmoothedCurve smoothed{};                        // the smoothed score of each step, divided by 15
  MoonNote notes[2]{};                             // of the selected date (row 1) and the day after (row 2)
  int16_t ranking_day = 0;                         // the day of the year the species are ranked on
  int species_order[SPECIES_COUNT]{};              // species indices, highest level first
  int species_levels[SPECIES_COUNT]{};             // their levels, in that order

  // The crossing of the body and kind that the step opens (one after the
  // step before's instant, at or before its own); nullptr when none does.
  const DayEvent* crossing_at(Luminary body, HorizonCrossing kind, int step) const;

  // The 0-100 level of a step.
  double level(int step) const { return activity_level(smoothed[step]); }
};

// The model of one input. The hook is called while the astronomy and the
// smoothing run; when it answers STOP nothing is returned.
std::optional<DayModel> compute_day_model(const PredictionInput& input, const ProgressHook& progress);
DayModel compute_day_model(const PredictionInput& input);
// Only the event table, its days, the window and the row clocks: the
// sweep, the curve, the notes and the species are left empty.
DayModel compute_day_table(const PredictionInput& input);

// The models of many inputs, in input order, on up to `threads` threads (0:
// as many as the machine has; 1: this thread only). The models are the same
// whatever the number of threads.
std::vector<DayModel> compute_day_models(std::span<const PredictionInput> inputs, int threads = 1);
