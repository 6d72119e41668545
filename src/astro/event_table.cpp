#include "astro/event_table.h"

#include <cmath>

#include "astro/moon.h"
#include "astro/rise_set.h"
#include "astro/sun.h"
#include "astro/time_base.h"

EventTable event_table{};
float illumination[4]{};
float nearness[4]{};

namespace {
constexpr int PREDICTION_YEAR = 1994;  // the fixed year of every prediction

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

void compute_event_table(int32_t start, const EventTableInput& input) {
  EventSearch& s = event_search;
  s.zone = double(input.time_zone);
  s.latitude = ddmm_to_degrees(input.latitude) * ASTRO_PI / 180;
  s.longitude = -ddmm_to_degrees(input.longitude) * ASTRO_PI / 180;
  s.day = day_number_from_date(input.month + 1, input.day, PREDICTION_YEAR) - 0.4;

  int32_t t = start;
  LocalClock clock = local_clock(t);
  bool applied = false, restored = false;
  for (int i = 0; i < 4; ++i) {
    illumination[i] = illumination_percent(s.day);
    if (clock.daylight && !applied && !restored) {
      s.zone -= 1;
      applied = true;
    }
    if (applied && !clock.daylight && !restored) {
      s.zone += 1;
      restored = true;
    }
    EventRow& row = event_table[i];

    s.body = SUN;
    find_rise_set();
    take_times(s, row.sunrise, row.sunset);

    s.body = MOON;
    find_rise_set();
    nearness[i] = float((s.last_parallax - 0.0156) / 0.0023);
    take_times(s, row.moonrise, row.moonset);

    t += 86400;
    clock = local_clock(t);
    s.day += 1.0;
  }
}
