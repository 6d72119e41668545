// The time base of every astronomical computation: day numbers counted from
// 1899-12-31 12:00 UT (Julian Day - 2415020), calendar conversion, sidereal time,
// the site conversions and the local clock with its daylight-saving rule.
#pragma once

#include <cstdint>

// The values of pi and 2pi that every astronomical computation uses.
constexpr double ASTRO_PI = 3.141592653589793;
constexpr double ASTRO_TWO_PI = 6.283185307179586;

// Calendar date as date_from_day_number returns it.
struct CalendarDate {
  int month;   // 1-12
  double day;  // day of the month with a fraction of a day
  int year;    // no year 0: 1 BC is -1
};

// Day number of a calendar date; day may carry a fraction of a day.
double day_number_from_date(int month, double day, int year);
CalendarDate date_from_day_number(double d);

// Brings value into [0, period) by adding or subtracting whole periods.
inline void reduce_to_range(double& value, double period) {
  while (value < 0) value += period;
  while (value >= period) value -= period;
}

// Day number of the 0h UT preceding d, and the hours since then.
double day_start(double d);
double hours_into_day(double d);

// Greenwich sidereal time in hours at a 0h UT, not reduced.
double sidereal_at_0h(double d0);
// Greenwich sidereal time in [0, 24) at UT hours u after the 0h UT d0.
double greenwich_sidereal(double d0, double u);
// Local sidereal time in [0, 24) at instant d for an east longitude in radians.
double local_sidereal(double d, double east_longitude);

// DDMM (degrees x 100 + minutes) to decimal degrees.
double ddmm_to_degrees(int16_t v);

// Broken-down local clock.
struct LocalClock {
  int year;
  int yday;   // 0 = the year's first day
  int month;  // 0-11
  int mday;   // 1-31
  int hour;
  int minute;
  int second;
  int weekday;  // 0 = Sunday
  bool daylight;
};

// One stretch of a zone's clock: from an instant (seconds since 1970 UT) on,
// until the next stretch's instant, the clock is offset_seconds east of
// Greenwich.
struct ClockPeriod {
  int64_t from = 0;
  int32_t offset_seconds = 0;  // east: +20700 for +5:45
  bool is_dst = false;
  char abbreviation[8]{};  // "CEST", "+0545"; NUL-terminated
};
constexpr int CLOCK_PERIODS_MAX = 8;

// A local-clock setting: the standard zone and whether daylight saving
// applies. The default is EST5EDT. A setting with periods (in order of
// `from`, covering the instants it is asked about) is a zone's own clock
// instead: the periods alone decide the offset and the daylight flag, and
// zone_seconds and daylight are not read. Callers fill them from the tz
// database; astronomy reads no files.
struct ClockZone {
  int32_t zone_seconds = 5 * 3600;  // west of Greenwich
  bool daylight = true;
  int8_t period_count = 0;
  ClockPeriod periods[CLOCK_PERIODS_MAX]{};
};

// The period in force at t: the last that starts at or before t, else the
// first; nullptr for a setting without periods.
const ClockPeriod* clock_period(const ClockZone& zone, int64_t t);

// The first instant at which a setting with periods shows civil_seconds
// (the clock's date and time as seconds since 1970-01-01 00:00); a time the
// clock jumps over gives the instant of the jump.
int64_t clock_civil_instant(const ClockZone& zone, int64_t civil_seconds);

// The setting written as "TZ" is: three letters, a signed whole number of
// hours west (at most two digits) and optionally three more letters (e.g.
// "CST6CDT", "EST5"); nullptr or anything else is EST5EDT.
ClockZone parse_clock_zone(const char* tz);

// Local clock for seconds since 1970-01-01 00:00 UT in a zone. Daylight time
// follows the United States rule of the year, switching on and off at 2:00
// standard time (months 1-12): 2007 on, the second Sunday of month 3 to the
// first Sunday of month 11; 1987-2006, the first Sunday of month 4 to the
// last Sunday of month 10; 1976-1986 and 1967-1973, the last Sunday of month
// 4 to the last Sunday of month 10; 1975 from 02-23 and 1974 from 01-06, to
// the last Sunday of month 10; War Time from 1942-02-09 to 1945-09-30;
// 1918-1919, the last Sunday of month 3 to the last Sunday of month 10; no
// other years. A setting with periods reads its clock from them.
LocalClock local_clock(int64_t t, const ClockZone& zone);
