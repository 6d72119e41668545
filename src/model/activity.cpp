#include "model/activity.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "astro/event_table.h"
#include "astro/rise_set.h"

namespace {

// Adds value to steps from..to of the curve, cut to lo..639.
void add_bump(ActivityCurve& curve, int from, int to, int lo, float value) {
  from = std::max(from, lo);
  to = std::min(to, ACTIVITY_STEPS - 1);
  for (int k = from; k <= to; ++k) curve[k] += value;
}

// Moon bumps stay within steps 1-639, 16 steps each.
void add_moon_bump(ActivityCurve& curve, int centre, float value) { add_bump(curve, centre - 8, centre + 7, 1, value); }
// Sun bumps stay within steps 0-639, 11 steps each.
void add_sun_bump(ActivityCurve& curve, int centre, float value) { add_bump(curve, centre - 5, centre + 5, 0, value); }

constexpr float SUNRISE_BUMP = 5.0f;
constexpr float SUNSET_BUMP = 2.0f;

}  // namespace

float day_factor(const EventTable& table, int day) {
  return day_factor(table, day, table.rows[day].sunset - table.rows[day].sunrise);
}

float day_factor(const EventTable& table, int day, double length) {
  double phase = 2.0 * std::fabs(table.illumination[day] / 100.0 - 0.5);
  double season = (length - 10.0) / 2.0;
  if (season < 0) season = 0;
  return float(phase + season);
}

bool moon_is_up(double t, double rise, double set) {
  if (rise < set) return rise <= t && t <= set;
  return t < set || t > rise;
}

bool sun_is_up(double t, double rise, double set) { return rise <= t && t <= set; }

ActivitySweep sweep_activity(const EventTable& table, const ActivityWindow& window) {
  ActivitySweep sweep;
  sweep_activity(table, window, sweep);
  return sweep;
}

namespace {

// Up at instant t, as the crossings of the local day holding t say (before
// the first day: its state at 00:00; after the last: its state at the end).
bool body_up(const std::array<RowDay, 4>& days, const BodyDay RowDay::*body, double t) {
  for (const RowDay& d : days)
    if (t < d.end) return t < d.start ? (d.*body).up_at_start : (d.*body).up_at(t);
  return (days[3].*body).up_at(t);
}

// The sweep; days given, the rows' up tests, day lengths and bumps are
// those of their crossings.
void sweep_rows(const EventTable& table, const std::array<RowDay, 4>* days, const ActivityWindow& window,
                ActivitySweep& sweep) {
  auto factor_of = [&](int d) {
    if (!days) return day_factor(table, d);
    const RowDay& r = (*days)[size_t(d)];
    return day_factor(table, d, std::min(r.sun.hours_up(double(r.start), double(r.end)), LONGEST_DAY_COUNTED_HOURS));
  };
  // Every step's clock is written below; the rest starts empty.
  sweep.raw.fill(0.0f);
  sweep.day.fill(0);
  sweep.moon_up.fill(false);
  sweep.sun_up.fill(false);
  sweep.moon_windows.clear();
  sweep.sun_windows.clear();
  ActivityCurve& curve = sweep.raw;

  int day = 0;
  float factor = factor_of(0);
  bool moon_open = false;
  int moon_start = 0, moon_rise_day = 0;
  int previous_moonset = -1;  // none yet
  bool sun_open = false;
  int sun_start = 0;

  for (int i = 1; i <= LAST_SWEPT_STEP; ++i) {
    curve[i] += factor;

    const LocalClock clock = local_clock(window.step_instant(i), window.clock);
    const double t = clock.hour + clock.minute / 60.0;
    // A new date starts the next row: at the 00:00 step on every clock that
    // shows midnight once; also where a zone's clock jumps over midnight or
    // shows it twice. The window holds three midnights; the guard keeps the
    // row in range whatever the clock does.
    const bool new_date = i > 1 && clock.mday != sweep.clocks[i - 1].mday;
    if (new_date) {
      day = std::min(day + 1, 3);
      factor = factor_of(day);
    }
    sweep.clocks[i] = clock;
    sweep.day[i] = int8_t(day);

    const EventRow& row = table.rows[day];
    const double instant = double(window.step_instant(i));
    const bool moon_up = i != LAST_SWEPT_STEP &&
                         (days ? body_up(*days, &RowDay::moon, instant) : moon_is_up(t, row.moonrise, row.moonset));
    sweep.moon_up[i] = moon_up;
    if (moon_up) {
      if (!moon_open) {
        moon_open = true;
        moon_start = i;
        moon_rise_day = day;
      }
    } else if (moon_open) {
      const float nr = table.nearness[moon_rise_day];
      const float nc = table.nearness[day];
      // On crossing days only a rising or setting inside the window counts.
      const bool rose = !days || moon_start > 1, set = !days || i != LAST_SWEPT_STEP;
      if (rose) add_moon_bump(curve, moon_start, float((nr / 2.0 + 0.25) * 6.0));
      if (set) add_moon_bump(curve, i, float((nc / 2.0 + 0.5) * 5.0));
      if (rose && set) add_moon_bump(curve, (moon_start + i) / 2, float((1.0 - nr / 2.0) * 6.0));
      if (previous_moonset >= 0 && rose)
        add_moon_bump(curve, (moon_start + previous_moonset) / 2, float((1.0 - nr / 2.0) * 5.0));
      previous_moonset = i;
      moon_open = false;
      sweep.moon_windows.push_back({moon_start, i, moon_rise_day, day});
    }

    const bool sun_up = days ? body_up(*days, &RowDay::sun, instant) : sun_is_up(t, row.sunrise, row.sunset);
    sweep.sun_up[i] = sun_up;
    if (sun_up) {
      if (!sun_open) {
        sun_open = true;
        sun_start = i;
      }
    } else if (sun_open) {
      if (sun_start > 1) add_sun_bump(curve, sun_start, SUNRISE_BUMP);
      add_sun_bump(curve, i, SUNSET_BUMP);
      sun_open = false;
      sweep.sun_windows.push_back({sun_start, i, day});
    }
  }
  // The sun still up at the end of the window gets its sunrise bump only,
  // also when it was already up at the first step (on crossing days only
  // for a rising inside the window).
  if (sun_open && (!days || sun_start > 1)) add_sun_bump(curve, sun_start, SUNRISE_BUMP);
  // The steps outside the sweep have their clocks too.
  for (int i : {0, ACTIVITY_STEPS - 1}) sweep.clocks[i] = local_clock(window.step_instant(i), window.clock);
}

}  // namespace

void sweep_activity(const EventTable& table, const ActivityWindow& window, ActivitySweep& sweep) {
  sweep_rows(table, nullptr, window, sweep);
}

void sweep_activity(const EventTable& table, const std::array<RowDay, 4>& days, const ActivityWindow& window,
                    ActivitySweep& sweep) {
  sweep_rows(table, &days, window, sweep);
}

std::optional<SmoothedCurve> smooth_activity(const ActivityCurve& raw, const ProgressHook& progress) {
  double in[ACTIVITY_STEPS];
  SmoothedCurve out{};  // entries 0, 1, 638 and 639 stay 0
  for (int k = 0; k < ACTIVITY_STEPS; ++k) in[k] = raw[k] / 15.0;
  for (int pass = 0; pass < 5; ++pass) {
    if (progress() == Progress::STOP) return std::nullopt;
    for (int k = 2; k <= ACTIVITY_STEPS - 3; ++k)
      out[k] = 0.1 * in[k - 2] + 0.2 * in[k - 1] + 0.4 * in[k] + 0.2 * in[k + 1] + 0.1 * in[k + 2];
    std::copy(out.begin(), out.end(), std::begin(in));
  }
  if (progress() == Progress::STOP) return std::nullopt;
  return out;
}

SmoothedCurve smooth_activity(const ActivityCurve& raw) { return *smooth_activity(raw, ProgressHook{}); }

ActivityCurve scaled_curve(const SmoothedCurve& smoothed, double scale) {
  ActivityCurve heights;
  for (int k = 0; k < ACTIVITY_STEPS; ++k) heights[k] = float(smoothed[k] * scale);
  return heights;
}

double activity_level(double smoothed) {
  return double(float(smoothed * (1.5 * LEVEL_PIXELS))) * 100.0 / double(LEVEL_PIXELS);
}
