#include "chart/activity.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "astro/event_table.h"
#include "astro/rise_set.h"

namespace {

// Adds value to columns from..to of the curve, cut to lo..639.
void add_bump(ActivityCurve& curve, int from, int to, int lo, float value) {
  from = std::max(from, lo);
  to = std::min(to, CURVE_COLUMNS - 1);
  for (int k = from; k <= to; ++k) curve[k] += value;
}

// Moon bumps stay within columns 1-639, 16 columns each.
void add_moon_bump(ActivityCurve& curve, int centre, float value) { add_bump(curve, centre - 8, centre + 7, 1, value); }
// Sun bumps stay within columns 0-639, 11 columns each.
void add_sun_bump(ActivityCurve& curve, int centre, float value) { add_bump(curve, centre - 5, centre + 5, 0, value); }

constexpr float SUNRISE_BUMP = 5.0f;
constexpr float SUNSET_BUMP = 2.0f;

}  // namespace

float day_factor(const EventTable& table, int day) {
  double phase = 2.0 * std::fabs(table.illumination[day] / 100.0 - 0.5);
  double length = table.rows[day].sunset - table.rows[day].sunrise;
  double season = (length - 10.0) / 2.0;
  if (season < 0) season = 0;
  return float(phase + season);
}

bool moon_is_up(double t, double rise, double set) {
  if (rise < set) return rise <= t && t <= set;
  return t < set || t > rise;
}

bool sun_is_up(double t, double rise, double set) { return rise <= t && t <= set; }

ActivityCurve compute_activity_curve(const EventTable& table, const ActivityWindow& window, bool redraw_only,
                                     SweepEvents* events) {
  SweepEvents none;
  SweepEvents& ev = events ? *events : none;
  const bool add = !redraw_only;
  ActivityCurve curve{};

  int day = 0;
  float factor = day_factor(table, 0);
  bool moon_open = false;
  int moon_start = 0, moon_rise_day = 0;
  int previous_moonset = -1;  // none yet
  bool sun_open = false;
  int sun_start = 0;

  ev.begin();
  for (int i = 1; i <= SWEEP_LAST_COLUMN; ++i) {
    if (add) curve[i] += factor;

    const LocalClock clock = local_clock(window.column_instant(i), window.clock);
    const double t = clock.hour + clock.minute / 60.0;
    if (clock.hour == 0 && clock.minute == 0) {
      // The window holds three midnights; the guard keeps the row in range
      // whatever the clock does.
      day = std::min(day + 1, 3);
      factor = day_factor(table, day);
    }
    ev.column(i, clock);
    if (clock.minute == 0 && clock.hour % 2 == 0) ev.even_hour(i, clock.hour, day);

    const EventRow& row = table.rows[day];
    const bool moon_up = i != SWEEP_LAST_COLUMN && moon_is_up(t, row.moonrise, row.moonset);
    if (moon_up) {
      ev.moon_up(i);
      if (!moon_open) {
        moon_open = true;
        moon_start = i;
        moon_rise_day = day;
      }
    } else if (moon_open) {
      if (add) {
        const float nr = table.nearness[moon_rise_day];
        const float nc = table.nearness[day];
        add_moon_bump(curve, moon_start, float((nr / 2.0 + 0.25) * 6.0));
        add_moon_bump(curve, i, float((nc / 2.0 + 0.5) * 5.0));
        add_moon_bump(curve, (moon_start + i) / 2, float((1.0 - nr / 2.0) * 6.0));
        if (previous_moonset >= 0)
          add_moon_bump(curve, (moon_start + previous_moonset) / 2, float((1.0 - nr / 2.0) * 5.0));
      }
      previous_moonset = i;
      moon_open = false;
      ev.moon_window(moon_start, i, moon_rise_day, day);
    }

    const bool sun_up = sun_is_up(t, row.sunrise, row.sunset);
    if (sun_up) {
      ev.sun_up(i);
      if (!sun_open) {
        sun_open = true;
        sun_start = i;
      }
    } else if (sun_open) {
      if (add) {
        if (sun_start > 1) add_sun_bump(curve, sun_start, SUNRISE_BUMP);
        add_sun_bump(curve, i, SUNSET_BUMP);
      }
      sun_open = false;
      ev.sun_window(sun_start, i, day);
    }
  }
  // The sun still up at the end of the window gets its sunrise bump only,
  // also when it was already up at the first column.
  if (sun_open && add) add_sun_bump(curve, sun_start, SUNRISE_BUMP);
  return curve;
}

std::optional<ActivityCurve> smooth_activity_curve(const ActivityCurve& curve, double scale,
                                                   const ProgressHook& progress) {
  double in[CURVE_COLUMNS];
  double out[CURVE_COLUMNS] = {};  // entries 0, 1, 638 and 639 stay 0
  for (int k = 0; k < CURVE_COLUMNS; ++k) in[k] = curve[k] / 15.0;
  for (int pass = 0; pass < 5; ++pass) {
    if (progress() == Progress::STOP) return std::nullopt;
    for (int k = 2; k <= CURVE_COLUMNS - 3; ++k)
      out[k] = 0.1 * in[k - 2] + 0.2 * in[k - 1] + 0.4 * in[k] + 0.2 * in[k + 1] + 0.1 * in[k + 2];
    std::copy(std::begin(out), std::end(out), std::begin(in));
  }
  ActivityCurve smoothed;
  for (int k = 0; k < CURVE_COLUMNS; ++k) smoothed[k] = float(out[k] * scale);
  if (progress() == Progress::STOP) return std::nullopt;
  return smoothed;
}

ActivityCurve smooth_activity_curve(const ActivityCurve& curve, double scale) {
  return *smooth_activity_curve(curve, scale, ProgressHook{});
}

// Slope codes: up to 128 the slope itself, above 128 the slope 128 - code.
const SpeciesSeason SPECIES_SEASONS[SPECIES_COUNT] = {
    {"Catfish",
     {{0, 2, 1}, {97, 25, 6}, {133, 80, 133}, {157, 50, 0}, {168, 50, 5}, {210, 100, 132},
      {312, 2, 0}, {365, 2, 0}}},
    {"Crappie",
     {{0, 10, 0}, {37, 10, 13}, {68, 90, 131}, {174, 20, 0}, {221, 20, 4}, {248, 50, 133},
      {278, 10, 0}, {365, 10, 0}}},
    {"Largemouth Bass",
     {{0, 10, 0}, {37, 10, 4}, {113, 90, 134}, {174, 5, 0}, {248, 5, 3}, {300, 50, 132},
      {350, 5, 0}, {365, 5, 0}}},
    {"Striped Bass",
     {{0, 80, 130}, {133, 25, 10}, {151, 70, 0}, {210, 70, 0}, {265, 70, 134}, {290, 30, 6},
      {332, 90, 0}, {365, 90, 0}}},
    {"Sunfish",
     {{0, 2, 0}, {84, 2, 8}, {133, 95, 134}, {181, 25, 0}, {234, 25, 3}, {265, 50, 136},
      {290, 2, 0}, {365, 2, 0}}},
    {"Trout",
     {{0, 50, 0}, {43, 50, 80}, {45, 90, 131}, {181, 0, 0}, {299, 0, 90}, {304, 90, 130},
      {332, 75, 131}, {365, 50, 0}}},
    {"Walleye",
     {{0, 30, 3}, {68, 80, 133}, {133, 5, 129}, {151, 2, 0}, {151, 2, 0}, {151, 2, 0},
      {300, 2, 1}, {365, 25, 0}}},
    {"White Bass",
     {{0, 20, 0}, {51, 20, 7}, {97, 95, 132}, {168, 25, 0}, {234, 25, 2}, {265, 40, 134},
      {290, 2, 0}, {365, 2, 0}}},
};

int slope_from_code(uint8_t code) { return code <= 128 ? int(code) : 128 - int(code); }

int species_level(int species, int16_t day) {
  const SeasonKnot* knots = SPECIES_SEASONS[species].knots;
  int k = 0;
  while (k < SPECIES_KNOTS && knots[k].day < day) ++k;
  // The level comes from the knot before the first one on or after the day;
  // past the last knot, from the last knot.
  const SeasonKnot& knot = k == SPECIES_KNOTS ? knots[SPECIES_KNOTS - 1] : knots[k > 0 ? k - 1 : 0];
  const int16_t product = int16_t((day - knot.day) * slope_from_code(knot.slope_code));
  const int level = knot.value + product / 4;
  return level < 0 ? 0 : level;
}

int16_t species_ranking_day(const ActivityWindow& window) {
  return int16_t(local_clock(window.column_instant(SWEEP_LAST_COLUMN), window.clock).yday + 2);
}

void rank_species(int16_t day, int order[SPECIES_COUNT], int levels[SPECIES_COUNT]) {
  int level[SPECIES_COUNT];
  for (int s = 0; s < SPECIES_COUNT; ++s) {
    order[s] = s;
    level[s] = species_level(s, day);
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int p = 0; p + 1 < SPECIES_COUNT; ++p) {
      if (level[p + 1] > level[p]) {
        std::swap(level[p], level[p + 1]);
        std::swap(order[p], order[p + 1]);
        swapped = true;
      }
    }
  }
  if (levels)
    for (int p = 0; p < SPECIES_COUNT; ++p) levels[p] = level[p];
}
