// The activity curve: one score per screen column over the chart's window,
// built from a baseline per day and from bumps at the moon's and the sun's
// events, then smoothed and scaled to pixel heights; and the seasonal ranking
// of the eight fish species.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "astro/event_table.h"
#include "astro/rise_set.h"
#include "astro/time_base.h"

constexpr int CURVE_COLUMNS = 640;
// The sweep covers columns 1 to this one.
constexpr int SWEEP_LAST_COLUMN = 638;
// Seconds of chart time per column.
constexpr int32_t SECONDS_PER_COLUMN = 360;

using ActivityCurve = std::array<float, CURVE_COLUMNS>;

// The chart's time window: column 1 stands for `start` (16:00 local standard
// time on the day before the selected date), read on the local clock `clock`.
struct ActivityWindow {
  int64_t start;
  ClockZone clock;
  // The instant column i stands for.
  int64_t column_instant(int column) const { return start + int64_t(column - 1) * SECONDS_PER_COLUMN; }
};

// What the chart hangs on the sweep. Every hook has an empty default, so the
// sweep runs without drawing too.
struct SweepEvents {
  virtual ~SweepEvents() = default;
  virtual void begin() {}
  // Every column, with its local clock, before anything else of the column's
  // events (the day index has already moved on at a midnight).
  virtual void column(int /*i*/, const LocalClock& /*clock*/) {}
  // The clock is on an even hour with minute 0; day is the current day index.
  virtual void even_hour(int /*i*/, int /*hour*/, int /*day*/) {}
  virtual void moon_up(int /*i*/) {}
  // A moon window opened at s on rise_day closed at e on day.
  virtual void moon_window(int /*s*/, int /*e*/, int /*rise_day*/, int /*day*/) {}
  virtual void sun_up(int /*i*/) {}
  virtual void sun_window(int /*s*/, int /*e*/, int /*day*/) {}
};

// Baseline score of day index 0-3: moon phase term plus day length term.
float day_factor(const EventTable& table, int day);
// Moon and sun up tests for clock t with the day's rise r and set s.
bool moon_is_up(double t, double rise, double set);
bool sun_is_up(double t, double rise, double set);
// The column sweep over columns 1-638: returns the raw scores of every
// column and reports the drawing events to `events` when given. A
// redraw-only pass walks the same columns and events but adds nothing (the
// curve it returns is all zero; the caller draws the one it kept).
ActivityCurve compute_activity_curve(const EventTable& table, const ActivityWindow& window, bool redraw_only,
                                     SweepEvents* events = nullptr);
// The five-pass smoothed curve times `scale`. Calls progress before each pass
// and once at the end; nothing when it answers STOP.
std::optional<ActivityCurve> smooth_activity_curve(const ActivityCurve& curve, double scale,
                                                   const ProgressHook& progress);
ActivityCurve smooth_activity_curve(const ActivityCurve& curve, double scale);

// Species and their seasonal levels.
constexpr int SPECIES_COUNT = 8;
constexpr int SPECIES_KNOTS = 8;
struct SeasonKnot {
  int16_t day;         // 0-based day of the year
  uint8_t value;       // level at that day
  uint8_t slope_code;  // quarter points per day: up to 128 itself, above 128 means 128 - code
};
struct SpeciesSeason {
  const char* name;
  SeasonKnot knots[SPECIES_KNOTS];
};
extern const SpeciesSeason SPECIES_SEASONS[SPECIES_COUNT];

int slope_from_code(uint8_t code);
// Level of a species on day D (0 or more, no upper limit).
int species_level(int species, int16_t day);
// The day the ranking is taken on: column 638's 0-based day of the year + 2.
int16_t species_ranking_day(const ActivityWindow& window);
// Species indices ordered by level, highest first; equal levels keep the
// table order. levels receives the level of each position when given.
void rank_species(int16_t day, int order[SPECIES_COUNT], int levels[SPECIES_COUNT] = nullptr);
