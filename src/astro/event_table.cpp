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

namespace {

// Day number of seconds since 1970 (day 0 is 1899-12-31 12:00 UT).
double day_number_of(int64_t t) { return double(t) / SECONDS_PER_DAY + 25567.5; }

// An event the search found at the given hours of a zone clock row, whose
// clock reads 12:00 at the row's local noon, read on the clock in force at
// the event's own instant; `none` when that puts it on another date.
double zone_clock_at_event(double hours, int64_t noon, int32_t noon_offset, const ClockZone& zone, double none) {
  const int64_t instant = noon + int64_t(std::floor((hours - 12) * 3600));
  const int32_t offset = clock_period(zone, instant)->offset_seconds;
  if (offset == noon_offset) return hours;
  const double shown = hours + double(offset - noon_offset) / 3600;
  return shown >= 0 && shown < 24 ? shown : none;
}

// The table of a place on its zone's own clock. Each row is its local date:
// the search starts at the row's local noon, on the offset in force then
// (whatever its size or sign, fractions of an hour included); the row is on
// daylight time when that offset is; the moon's illumination is taken at
// 08:24 of the row's clock.
std::optional<EventTable> zone_event_table(const EventTableInput& input, const ProgressHook& progress) {
  EventTable table{};
  const ClockZone& zone = input.clock;
  const double latitude = ddmm_to_degrees(input.latitude) * ASTRO_PI / 180;
  const double longitude = -ddmm_to_degrees(input.longitude) * ASTRO_PI / 180;
  const int64_t first_date = seconds_since_1970(input.month, input.day, input.year) - SECONDS_PER_DAY;
  for (int i = 0; i < 4; ++i) {
    const int64_t civil_midnight = first_date + int64_t(i) * SECONDS_PER_DAY;
    const int64_t noon = clock_civil_instant(zone, civil_midnight + 12 * 3600);
    const ClockPeriod& at_noon = *clock_period(zone, noon);
    const RiseSetSite site{latitude, longitude, -at_noon.offset_seconds / 3600.0};
    // Six hours before noon on the row's clock: the search names its day by
    // that clock's date.
    const double day = day_number_of(noon) - 0.25;
    table.illumination[i] = illumination_percent(day_number_of(noon) - 0.15);
    table.daylight[i] = int16_t(at_noon.is_dst);
    EventRow& row = table.rows[i];
    auto take = [&](const RiseSetResult& r, double& rise, double& set) {
      const bool never = (r.flags & (NEVER_RISES | NEVER_SETS)) != 0;
      rise = (never || (r.flags & NO_RISE))
                 ? NO_RISE_TIME
                 : zone_clock_at_event(r.rise, noon, at_noon.offset_seconds, zone, NO_RISE_TIME);
      set = (never || (r.flags & NO_SET)) ? NO_SET_TIME
                                          : zone_clock_at_event(r.set, noon, at_noon.offset_seconds, zone, NO_SET_TIME);
    };
    const auto [sun, moon] = find_sun_moon_rise_set(site, day, progress);
    if (sun.status == SearchStatus::STOPPED) return std::nullopt;
    take(sun, row.sunrise, row.sunset);
    table.nearness[i] = float((moon.parallax - 0.0156) / 0.0023);
    take(moon, row.moonrise, row.moonset);
  }
  return table;
}

}  // namespace

int64_t event_window_start(const EventTableInput& input) {
  if (input.clock.period_count > 0)  // 16:00 of the day before on the zone's clock
    return clock_civil_instant(input.clock,
                               seconds_since_1970(input.month, input.day, input.year) - SECONDS_PER_DAY + 16 * 3600);
  return date_midnight(input.month, input.day, input.year, input.clock.zone_seconds) - SECONDS_PER_DAY + 16 * 3600;
}

std::optional<EventTable> compute_event_table(const EventTableInput& input, const ProgressHook& progress) {
  if (input.clock.period_count > 0) return zone_event_table(input, progress);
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

    const auto [sun, moon] = find_sun_moon_rise_set(site, day, progress);
    if (sun.status == SearchStatus::STOPPED) return std::nullopt;
    take_times(sun, row_clock, row.sunrise, row.sunset);
    table.nearness[i] = float((moon.parallax - 0.0156) / 0.0023);
    take_times(moon, row_clock, row.moonrise, row.moonset);

    t += SECONDS_PER_DAY;
    clock = local_clock(t, input.clock);
    day += 1.0;
  }
  return table;
}

EventTable compute_event_table(const EventTableInput& input) { return *compute_event_table(input, ProgressHook{}); }
