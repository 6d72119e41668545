#include "astro/event_table.h"

#include <cmath>

#include "astro/moon.h"
#include "astro/rise_set.h"
#include "astro/sun.h"
#include "astro/time_base.h"

namespace {

// A search that found no event, or ended because the body never rises or
// never sets there, gives 0.0 for the rise and 24.0 for the set; the rise and
// set of the search record then still hold an earlier search's values.
void take_times(const EventSearch& s, double& rise, double& set) {
  bool never = (s.flags & (NEVER_RISES | NEVER_SETS)) != 0;
  rise = (never || (s.flags & NO_RISE)) ? 0.0 : s.rise;
  set = (never || (s.flags & NO_SET)) ? 24.0 : s.set;
}
}  // namespace

double moon_elongation(double lambda, double beta, double sun_lambda) {
  return std::acos(std::cos(beta) * std::cos(lambda - sun_lambda));
}

float illumination_percent(double d) {
  MoonPosition moon = moon_position(d);
  double lambda = moon.longitude + nutation(d).longitude;
  reduce_to_range(lambda, ASTRO_TWO_PI);
  SunPosition sun = sun_position(d);
  return float(moon_elongation(lambda, moon.latitude, sun.longitude) / ASTRO_PI * 100);
}

int64_t event_window_start(const EventTableInput& input) {
  return date_midnight(input.month, input.day, input.year, input.clock.zone_seconds) - SECONDS_PER_DAY +
         16 * 3600;
}

EventTable compute_event_table(const EventTableInput& input) {
  EventTable table{};
  EventSearch s{};
  s.progress = input.progress;
  s.zone = double(input.time_zone);
  s.latitude = ddmm_to_degrees(input.latitude) * ASTRO_PI / 180;
  s.longitude = -ddmm_to_degrees(input.longitude) * ASTRO_PI / 180;
  s.day = day_number_from_date(input.month + 1, input.day, input.year) - 0.4;

  int64_t t = event_window_start(input);
  LocalClock clock = local_clock(t, input.clock);
  bool applied = false, restored = false;
  for (int i = 0; i < 4; ++i) {
    table.illumination[i] = illumination_percent(s.day);
    if (clock.daylight && !applied && !restored) {
      s.zone -= 1;
      applied = true;
    }
    if (applied && !clock.daylight && !restored) {
      s.zone += 1;
      restored = true;
    }
    table.daylight[i] = int16_t(applied && !restored);
    EventRow& row = table.rows[i];

    s.body = SUN;
    find_rise_set(s);
    take_times(s, row.sunrise, row.sunset);

    s.body = MOON;
    find_rise_set(s);
    table.nearness[i] = float((s.last_parallax - 0.0156) / 0.0023);
    take_times(s, row.moonrise, row.moonset);

    t += SECONDS_PER_DAY;
    clock = local_clock(t, input.clock);
    s.day += 1.0;
  }
  return table;
}
