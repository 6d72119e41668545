#include "astro/time_base.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include "astro/calendar.h"

double day_number_from_date(int month, double day, int year) {
  int yp = year < 0 ? year + 1 : year;
  int mp = month;
  if (month < 3) {
    mp = month + 12;
    yp = yp - 1;
  }
  int32_t b = 0;
  bool before_gregorian = year < 1582 || (year == 1582 && month < 10) || (year == 1582 && month == 10 && day < 15);
  if (!before_gregorian) {
    int32_t a = yp / 100;
    b = 2 - a + a / 4;
  }
  int32_t c = yp < 0 ? int32_t(365.25 * yp - 0.75) - 694025 : int32_t(365.25 * yp) - 694025;
  int16_t d = int16_t(30.6001 * (mp + 1));
  int32_t sum = b + c + d;
  return double(sum) + day - 0.5;
}

CalendarDate date_from_day_number(double d) {
  double e = d + 0.5;
  double i = std::floor(e);
  double f = e - i;
  if (f == 1.0) {
    f = 0.0;
    i = i + 1;
  }
  if (i > -115860) {
    double a = std::floor(i / 36524.25 + 0.9983573) + 14;
    i = i + 1 + a - std::floor(a / 4);
  }
  double b = std::floor(i / 365.25 + 0.802601);
  double c = i - std::floor(365.25 * b + 0.750001) + 416;
  double g = std::floor(c / 30.6001);
  CalendarDate r;
  r.day = c - std::floor(30.6001 * g) + f;
  r.month = int(g < 13.5 ? g - 1 : g - 13);
  r.year = int(r.month > 2.5 ? b + 1899 : b + 1900);
  if (r.year < 1) r.year -= 1;
  return r;
}

double day_start(double d) { return std::floor(d - 0.5) + 0.5; }

double hours_into_day(double d) { return (d - day_start(d)) * 24; }

double sidereal_at_0h(double d0) {
  int y = date_from_day_number(d0).year;
  double j = day_number_from_date(1, 0.0, y);
  double t = j / 36525;
  double r = 6.6460656 + (0.051262 + 0.00002581 * t) * t;
  double b = (24 - r) - 2400 * (t - (y - 1900) / 100.0);
  return 0.0657098 * (d0 - j) - b;
}

double greenwich_sidereal(double d0, double u) {
  double g = sidereal_at_0h(d0) + 1.002737908 * u;
  reduce_to_range(g, 24);
  return g;
}

double local_sidereal(double d, double east_longitude) {
  double s = greenwich_sidereal(day_start(d), hours_into_day(d)) + east_longitude * 180 / ASTRO_PI / 15;
  reduce_to_range(s, 24);
  return s;
}

double ddmm_to_degrees(int16_t v) {
  int d = v / 100;
  return d + (v / 100.0 - d) / 0.6;
}

ClockZone parse_clock_zone(const char* tz) {
  const ClockZone fallback{};
  if (!tz) return fallback;
  auto alpha3 = [](const char* p) {
    return std::isalpha((unsigned char)p[0]) && std::isalpha((unsigned char)p[1]) && std::isalpha((unsigned char)p[2]);
  };
  if (!alpha3(tz)) return fallback;
  const char* p = tz + 3;
  int sign = 1;
  if (*p == '+' || *p == '-') {
    if (*p == '-') sign = -1;
    ++p;
  }
  int hours = 0, digits = 0;
  while (std::isdigit((unsigned char)*p) && digits < 3) {
    hours = hours * 10 + (*p - '0');
    ++p;
    ++digits;
  }
  if (digits == 0 || digits > 2) return fallback;
  ClockZone z{sign * hours * 3600, false};
  if (*p == '\0') return z;
  if (!alpha3(p) || p[3] != '\0') return fallback;
  z.daylight = true;
  return z;
}

namespace {

// Days of the year (0 = the year's first day) between which daylight time runs, each
// switch at 2:00 standard time; a start before day 0 runs from the year's
// first moment, an end past its last day to its last moment.
struct DaylightPeriod {
  int start, end;
};
constexpr int YEAR_START = -1, YEAR_END = 366;

// The Sundays of one year: its days of the year, from the weekday of its
// first day.
struct YearWeeks {
  int year;
  int first_weekday;  // 0 = Sunday
  // Day of the year of the Sunday on or before a date (month 0-11).
  int sunday_on_or_before(int month, int day) const {
    const int yday = day_of_year(month, day, year);
    return yday - (first_weekday + yday) % 7;
  }
};

// The United States rule in force in the year; false when no daylight time
// was kept. 1918-1919 federal daylight time; 1942-1945 War Time, all year
// from 1942-02-09 to 1945-09-30 (the "Peace Time" of 1945-08-14 renamed it
// only); from 1967 the Uniform Time Act with its 1974 and
// 1975 emergency starts, the 1986 and the 2005 amendments.
bool daylight_period(int year, DaylightPeriod& p) {
  const YearWeeks weeks{year, first_weekday(0, year)};
  const int last_sunday_of_month_10 = weeks.sunday_on_or_before(9, 31);
  if (year >= 2007) {
    p = {weeks.sunday_on_or_before(2, 14), weeks.sunday_on_or_before(10, 7)};  // 2nd Sunday of month 3, 1st of month 11
  } else if (year >= 1987) {
    p = {weeks.sunday_on_or_before(3, 7), last_sunday_of_month_10};  // 1st Sunday of month 4
  } else if (year >= 1976 || (year >= 1967 && year <= 1973)) {
    p = {weeks.sunday_on_or_before(3, 30), last_sunday_of_month_10};  // last Sunday of month 4
  } else if (year == 1975) {
    p = {day_of_year(1, 23, year), last_sunday_of_month_10};
  } else if (year == 1974) {
    p = {day_of_year(0, 6, year), last_sunday_of_month_10};
  } else if (year == 1942) {
    p = {day_of_year(1, 9, year), YEAR_END};
  } else if (year == 1943 || year == 1944) {
    p = {YEAR_START, YEAR_END};
  } else if (year == 1945) {
    p = {YEAR_START, day_of_year(8, 30, year)};
  } else if (year == 1918 || year == 1919) {
    p = {weeks.sunday_on_or_before(2, 31), last_sunday_of_month_10};  // last Sunday of month 3
  } else {
    return false;
  }
  return true;
}

bool in_daylight_time(int year, int yday, int hour) {
  // The last year's rule is kept: the clocks of one computation fall in one
  // year or two.
  struct YearRule {
    int year;
    bool kept;
    DaylightPeriod period;
  };
  thread_local YearRule last{INT32_MIN, false, {}};
  if (last.year != year) {
    last.year = year;
    last.kept = daylight_period(year, last.period);
  }
  if (!last.kept) return false;
  const DaylightPeriod& p = last.period;
  const bool after_start = yday > p.start || (yday == p.start && hour >= 2);
  const bool before_end = yday < p.end || (yday == p.end && hour < 2);
  return after_start && before_end;
}

LocalClock break_down(int64_t t) {
  const int64_t days = t >= 0 ? t / SECONDS_PER_DAY : -((-t + SECONDS_PER_DAY - 1) / SECONDS_PER_DAY);
  const int64_t secs = t - days * SECONDS_PER_DAY;
  const CivilDate date = civil_from_days(days);
  LocalClock c{};
  c.year = int(date.year);
  c.month = date.month;
  c.mday = date.day;
  c.yday = day_of_year(c.month, c.mday, c.year);
  c.hour = int(secs / 3600);
  c.minute = int(secs / 60 % 60);
  c.second = int(secs % 60);
  c.weekday = weekday_of_day(days);
  c.daylight = false;
  return c;
}

}  // namespace

const ClockPeriod* clock_period(const ClockZone& zone, int64_t t) {
  if (zone.period_count <= 0) return nullptr;
  int k = 0;
  while (k + 1 < zone.period_count && zone.periods[k + 1].from <= t) ++k;
  return &zone.periods[k];
}

int64_t clock_civil_instant(const ClockZone& zone, int64_t civil_seconds) {
  const int n = zone.period_count;
  for (int k = 0; k < n; ++k) {
    const int64_t t = civil_seconds - zone.periods[k].offset_seconds;
    const bool after_start = k == 0 || t >= zone.periods[k].from;
    const bool before_end = k + 1 == n || t < zone.periods[k + 1].from;
    if (after_start && before_end) return t;
    // Before this period starts, and the earlier clock had already passed
    // that time: the clock jumped over it at this period's start.
    if (!after_start && civil_seconds - zone.periods[k - 1].offset_seconds >= zone.periods[k].from)
      return zone.periods[k].from;
  }
  return civil_seconds - (n > 0 ? zone.periods[n - 1].offset_seconds : -zone.zone_seconds);
}

LocalClock local_clock(int64_t t, const ClockZone& zone) {
  if (const ClockPeriod* p = clock_period(zone, t)) {
    LocalClock c = break_down(t + p->offset_seconds);
    c.daylight = p->is_dst;
    return c;
  }
  const int64_t standard = t - zone.zone_seconds;
  LocalClock c = break_down(standard);
  if (zone.daylight && in_daylight_time(c.year, c.yday, c.hour)) {
    // An hour later on the same date, or broken down again across midnight.
    if (c.hour < 23)
      ++c.hour;
    else
      c = break_down(standard + 3600);
    c.daylight = true;
  }
  return c;
}
