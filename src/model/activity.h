// The activity curve: one score per six-minute step of a prediction's time
// window, built from a baseline per day and from bumps at the moon's and the
// sun's events, then smoothed; with the sun and moon windows the sweep finds
// and the local clock of every step.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "astro/day_events.h"
#include "astro/event_table.h"
#include "astro/rise_set.h"
#include "astro/time_base.h"

// The window holds this many steps, 0 to 639.
constexpr int ACTIVITY_STEPS = 640;
// The sweep covers steps 1 to this one.
constexpr int LAST_SWEPT_STEP = 638;
// Seconds of time per step.
constexpr int32_t SECONDS_PER_STEP = 360;

using ActivityCurve = std::array<float, ACTIVITY_STEPS>;

// The time window: step 1 stands for `start` (16:00 local standard time on
// the day before the selected date), read on the local clock `clock`.
struct ActivityWindow {
  int64_t start;
  ClockZone clock;
  // The instant step k stands for.
  int64_t step_instant(int step) const { return start + int64_t(step - 1) * SECONDS_PER_STEP; }
};

// A stretch of steps in which the moon is up: it opens at rise_step on the
// table's row rise_day and closes at set_step (the first step no longer up)
// on the row set_day.
struct MoonWindow {
  int rise_step, set_step, rise_day, set_day;
  bool operator==(const MoonWindow&) const = default;
};
// The same for the sun, closing on the row `day`. The sun still up at the
// window's last step has no closed window.
struct SunWindow {
  int rise_step, set_step, day;
  bool operator==(const SunWindow&) const = default;
};

// What the sweep over steps 1-638 finds.
struct ActivitySweep {
  ActivityCurve raw{};                              // the scores before smoothing
  std::array<LocalClock, ACTIVITY_STEPS> clocks{};  // each step's local clock (all 640)
  std::array<int8_t, ACTIVITY_STEPS> day{};         // the table row a swept step reads (0-3)
  std::array<bool, ACTIVITY_STEPS> moon_up{};       // the moon is up at the step
  std::array<bool, ACTIVITY_STEPS> sun_up{};
  std::vector<MoonWindow> moon_windows;  // in the order they close
  std::vector<SunWindow> sun_windows;
};

// Baseline score of day index 0-3: moon phase term plus day length term.
float day_factor(const EventTable& table, int day);
// The same with the day's length in hours given.
float day_factor(const EventTable& table, int day, double length);
// The most hours of day length the baseline counts on a day of crossings:
// about the longest day at 60 degrees (18.9 hours), so a summer without
// night lifts the curve no more than the longest day south of there does
// instead of holding it near the top all day.
constexpr double LONGEST_DAY_COUNTED_HOURS = 19.0;
// Moon and sun up tests for clock t with the day's rise r and set s.
bool moon_is_up(double t, double rise, double set);
bool sun_is_up(double t, double rise, double set);
// The sweep of the table over the window's steps 1-638; the second form
// writes it into a record the caller holds (a model's, without a copy).
ActivitySweep sweep_activity(const EventTable& table, const ActivityWindow& window);
void sweep_activity(const EventTable& table, const ActivityWindow& window, ActivitySweep& sweep);
// The sweep of a table whose rows come from their local days' crossings
// (places beyond 60 degrees). Each step's sun and moon are up as the
// crossings of its instant's day say; a day's length is the hours the sun
// is up in it (24 up all day, 0 down all day); every rising and setting, a
// second one in a day included, adds its bump, and only those do: a body
// already up at the first step or still up at the last adds no bump for
// that edge, and the moon's overhead bump needs both.
void sweep_activity(const EventTable& table, const std::array<RowDay, 4>& days, const ActivityWindow& window,
                    ActivitySweep& sweep);

// The five-pass smoothed score of each step, divided by 15 (steps 0, 1, 638
// and 639 stay 0). Calls progress before each pass and once at the end;
// nothing when it answers STOP.
using SmoothedCurve = std::array<double, ACTIVITY_STEPS>;
std::optional<SmoothedCurve> smooth_activity(const ActivityCurve& raw, const ProgressHook& progress);
SmoothedCurve smooth_activity(const ActivityCurve& raw);
// The smoothed curve in single precision times `scale` (the chart's pixels
// per unit of the smoothed score).
ActivityCurve scaled_curve(const SmoothedCurve& smoothed, double scale);

// The 0-100 level of a smoothed score: its height on the 640 x 480 chart
// (1.5 x 366 pixels per unit, in single precision) against the 366 pixels
// from the baseline to the 100 mark.
constexpr int LEVEL_PIXELS = 366;
double activity_level(double smoothed);
