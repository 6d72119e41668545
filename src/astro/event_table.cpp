#include "astro/event_table.h"

#include <cmath>

#include "astro/moon.h"
#include "astro/rise_set.h"
#include "astro/sun.h"
#include "astro/time_base.h"

namespace {

constexpr double NO_RISE_TIME = 0.0, NO_SET_TIME = 24.0;

// The row's date on the local clock: its 00:00 standard time (seconds on the
// clock's scale, as local_clock takes them), whether the row was searched on
// daylight time, and the clock setting.
struct RowClock {
  int64_t standard_midnight;
  bool daylight;
  ClockZone zone;
};

// An event found at the given hours of the row's clock, read on the clock in
// force at the event's own instant. The two differ only on a switch day, for
// the events before 2:00 standard time; every other event keeps its hours
// unchanged. An event that the other clock puts on a neighbouring date
// (before the row's midnight) is none of the row's: `none` is returned.
double clock_at_event(double hours, const RowClock& row, double none) {
  const double standard_hours = row.daylight ? hours - 1 : hours;
  const int64_t instant = row.standard_midnight + int64_t(std::floor(standard_hours * 3600));
  const bool daylight = local_clock(instant, row.zone).daylight;
  if (daylight == row.daylight) return hours;
  const double shown = daylight ? standard_hours + 1 : standard_hours;
  return shown >= 0 && shown < 24 ? shown : none;
}

// A search that found no event, or ended because the body never rises or
// never sets there, gives 0.0 for the rise and 24.0 for the set.
void take_times(const RiseSetResult& r, const RowClock& row, double& rise, double& set) {
  bool never = (r.flags & (NEVER_RISES | NEVER_SETS)) != 0;
  rise = (never || (r.flags & NO_RISE)) ? NO_RISE_TIME : clock_at_event(r.rise, row, NO_RISE_TIME);
  set = (never || (r.flags & NO_SET)) ? NO_SET_TIME : clock_at_event(r.set, row, NO_SET_TIME);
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
  return date_midnight(input.month, input.day, input.year, input.clock.zone_seconds) - SECONDS_PER_DAY + 16 * 3600;
}

std::optional<EventTable> compute_event_table(const EventTableInput& input, const ProgressHook& progress) {
  EventTable table{};
  RiseSetSite site{ddmm_to_degrees(input.latitude) * ASTRO_PI / 180, -ddmm_to_degrees(input.longitude) * ASTRO_PI / 180,
                   double(input.time_zone)};
  double day = day_number_from_date(input.month + 1, input.day, input.year) - 0.4;

  int64_t t = event_window_start(input);
  LocalClock clock = local_clock(t, input.clock);
  bool applied = false, restored = false;
  for (int i = 0; i < 4; ++i) {
    table.illumination[i] = illumination_percent(day);
    if (clock.daylight && !applied && !restored) {
      site.zone -= 1;
      applied = true;
    }
    if (applied && !clock.daylight && !restored) {
      site.zone += 1;
      restored = true;
    }
    table.daylight[i] = int16_t(applied && !restored);
    const RowClock row_clock{t - 16 * 3600, applied && !restored, input.clock};
    EventRow& row = table.rows[i];

    const RiseSetResult sun = find_rise_set(SUN, site, day, progress);
    if (sun.status == SearchStatus::STOPPED) return std::nullopt;
    take_times(sun, row_clock, row.sunrise, row.sunset);

    const RiseSetResult moon = find_rise_set(MOON, site, day, progress);
    if (moon.status == SearchStatus::STOPPED) return std::nullopt;
    table.nearness[i] = float((moon.parallax - 0.0156) / 0.0023);
    take_times(moon, row_clock, row.moonrise, row.moonset);

    t += SECONDS_PER_DAY;
    clock = local_clock(t, input.clock);
    day += 1.0;
  }
  return table;
}

EventTable compute_event_table(const EventTableInput& input) { return *compute_event_table(input, ProgressHook{}); }
