// Every rising and setting of the sun and the moon on each of the event
// table's four local days, for places where the table's own search does not
// hold: beyond 60 degrees north or south a body can stay up or down all day,
// or rise or set twice in one day. The crossings come from horizon_day over
// each row's local day, from its 00:00 to the next day's, on the table's
// clock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "astro/event_table.h"
#include "astro/horizon_events.h"

// Beyond this latitude (degrees, north or south) the table's rows come from
// the local days' crossings.
constexpr double DAY_EVENTS_LATITUDE = 60.0;
bool uses_day_events(int16_t latitude_ddmm);

// A crossing on a row's local day. The instant is on the table's scale: the
// seconds since 1970 that the table's window and local_clock(instant,
// input.clock) use (on a zone's own clock, UTC; on the zone-hours clock, UTC
// shifted by the difference between the place's zone and the clock's).
struct DayEvent {
  double instant;  // seconds, fractions kept
  double hours;    // the local clock in force at the instant, hours after 00:00
  HorizonCrossing kind;
};

struct BodyDay {
  HorizonState state = HorizonState::CROSSINGS;
  bool up_at_start = false;  // up at the day's 00:00
  int count = 0;
  DayEvent events[MAX_HORIZON_EVENTS]{};  // time order

  int count_of(HorizonCrossing kind) const;
  // The first crossing of the kind; nullptr when there is none.
  const DayEvent* first(HorizonCrossing kind) const;
  // Up at instant t of the day: the state at 00:00 turned by every
  // crossing at or before t.
  bool up_at(double t) const;
  // Hours the body is up within [start, end) of the day.
  double hours_up(double start, double end) const;
};

// A row's local day [start, end) on the table's scale, with both bodies.
struct RowDay {
  int64_t start = 0, end = 0;
  BodyDay sun, moon;
  float nearness = 0;  // of the moon's parallax at 12:00 of the row's clock
};

// The first instant at which the clock shows 00:00 of a date (days since
// 1970): on a zone's own clock its first instant of the date; on the
// zone-hours clock 00:00 standard time, or an hour earlier while daylight
// time runs (switches are at 2:00 standard time, never at midnight).
int64_t clock_midnight(const ClockZone& clock, int64_t days_since_1970);

// The four local days of the table of the input (the day before its date
// and the three from it), each with every crossing of both bodies. The
// progress hook is called twice per body and day; STOP ends it with nothing.
std::optional<std::array<RowDay, 4>> compute_row_days(const EventTableInput& input, const ProgressHook& progress);

// The table's rows and nearness taken from the days: each event field is the
// first crossing of its kind (0.0 for no rise, 24.0 for no set, as the
// table's convention is), and the days' nearness.
void apply_row_days(EventTable& table, const std::array<RowDay, 4>& days);
