#include "astro/day_events.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/moon.h"
#include "astro/time_base.h"

bool uses_day_events(int16_t latitude_ddmm) { return std::fabs(ddmm_to_degrees(latitude_ddmm)) > DAY_EVENTS_LATITUDE; }

int BodyDay::count_of(HorizonCrossing kind) const {
  int n = 0;
  for (int k = 0; k < count; ++k) n += events[k].kind == kind;
  return n;
}

const DayEvent* BodyDay::first(HorizonCrossing kind) const {
  for (int k = 0; k < count; ++k)
    if (events[k].kind == kind) return &events[k];
  return nullptr;
}

bool BodyDay::up_at(double t) const {
  bool up = up_at_start;
  for (int k = 0; k < count && events[k].instant <= t; ++k) up = events[k].kind == HorizonCrossing::RISE;
  return up;
}

double BodyDay::hours_up(double start, double end) const {
  double up_seconds = 0, from = start;
  bool up = up_at_start;
  for (int k = 0; k < count; ++k) {
    if (up) up_seconds += events[k].instant - from;
    from = events[k].instant;
    up = events[k].kind == HorizonCrossing::RISE;
  }
  if (up) up_seconds += end - from;
  return up_seconds / 3600;
}

int64_t clock_midnight(const ClockZone& clock, int64_t days) {
  if (clock.period_count > 0) return clock_civil_instant(clock, days * SECONDS_PER_DAY);
  const int64_t standard = days * SECONDS_PER_DAY + clock.zone_seconds;
  return clock.daylight && local_clock(standard - 3600, clock).daylight ? standard - 3600 : standard;
}

namespace {

constexpr double EPOCH_1970 = 25567.5;  // the day number of 1970-01-01 00:00 UT

// The clock's hours at an instant of the table's scale, fractions of a
// second kept.
double clock_hours(double instant, const ClockZone& clock) {
  const double whole = std::floor(instant);
  const LocalClock c = local_clock(int64_t(whole), clock);
  return c.hour + c.minute / 60.0 + (c.second + (instant - whole)) / 3600.0;
}

BodyDay body_day(Luminary body, const Observer& site, int64_t start, int64_t end, double shift,
                 const ClockZone& clock) {
  const HorizonDay h = horizon_day(body, site, (start + shift) / SECONDS_PER_DAY + EPOCH_1970,
                                   (end + shift) / SECONDS_PER_DAY + EPOCH_1970);
  BodyDay b;
  b.state = h.state;
  b.up_at_start = h.up_at_start;
  b.count = h.count;
  for (int k = 0; k < h.count; ++k) {
    const double instant = (h.events[k].instant - EPOCH_1970) * SECONDS_PER_DAY - shift;
    b.events[k] = {instant, clock_hours(instant, clock), h.events[k].kind};
  }
  return b;
}

}  // namespace

std::optional<std::array<RowDay, 4>> compute_row_days(const EventTableInput& input, const ProgressHook& progress) {
  const ClockZone& clock = input.clock;
  const Observer site{ddmm_to_degrees(input.latitude) * ASTRO_PI / 180,
                      -ddmm_to_degrees(input.longitude) * ASTRO_PI / 180};
  // On the zone-hours clock the table's scale reads the place's zone on the
  // clock's zone: UTC is the scale plus the difference.
  const double shift = clock.period_count > 0 ? 0.0 : double(input.time_zone) * 3600 - clock.zone_seconds;
  const int64_t first = days_since_1970(input.month, input.day, input.year) - 1;
  std::array<RowDay, 4> days{};
  for (int i = 0; i < 4; ++i) {
    RowDay& r = days[size_t(i)];
    r.start = clock_midnight(clock, first + i);
    r.end = clock_midnight(clock, first + i + 1);
    for (const Luminary body : {Luminary::SUN, Luminary::MOON}) {
      if (progress() == Progress::STOP) return std::nullopt;
      (body == Luminary::SUN ? r.sun : r.moon) = body_day(body, site, r.start, r.end, shift, clock);
      if (progress() == Progress::STOP) return std::nullopt;
    }
    const int64_t noon = clock.period_count > 0 ? clock_civil_instant(clock, (first + i) * SECONDS_PER_DAY + 12 * 3600)
                                                : r.start + 12 * 3600;
    r.nearness = float((moon_position((noon + shift) / SECONDS_PER_DAY + EPOCH_1970).parallax - 0.0156) / 0.0023);
  }
  return days;
}

void apply_row_days(EventTable& table, const std::array<RowDay, 4>& days) {
  auto hours = [](const BodyDay& b, HorizonCrossing kind, double none) {
    const DayEvent* e = b.first(kind);
    return e ? e->hours : none;
  };
  for (int i = 0; i < 4; ++i) {
    const RowDay& d = days[size_t(i)];
    EventRow& row = table.rows[i];
    row.sunrise = hours(d.sun, HorizonCrossing::RISE, 0.0);
    row.sunset = hours(d.sun, HorizonCrossing::SET, 24.0);
    row.moonrise = hours(d.moon, HorizonCrossing::RISE, 0.0);
    row.moonset = hours(d.moon, HorizonCrossing::SET, 24.0);
    table.nearness[i] = d.nearness;
  }
}
