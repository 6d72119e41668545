#include "astro/time_base.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "astro/calendar.h"

double day_number_from_date(int month, double day, int year) {
  int yp = year < 0 ? year + 1 : year;
  int mp = month;
  if (month < 3) {
    mp = month + 12;
    yp = yp - 1;
  }
  int32_t b = 0;
  bool before_gregorian = year < 1582 || (year == 1582 && month < 10) ||
                          (year == 1582 && month == 10 && day < 15);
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

void reduce_to_range(double& value, double period) {
  while (value < 0) value += period;
  while (value >= period) value -= period;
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
    return std::isalpha((unsigned char)p[0]) && std::isalpha((unsigned char)p[1]) &&
           std::isalpha((unsigned char)p[2]);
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

ClockZone clock_zone_from_environment() { return parse_clock_zone(std::getenv("TZ")); }

namespace {

// Daylight time runs from 2:00 standard time on the first Sunday of April to
// 2:00 standard time on the last Sunday of October.
bool in_daylight_time(int year, int yday, int hour) {
  const int64_t jan1 = days_since_1970(0, 1, year);
  const int64_t apr7 = days_since_1970(3, 7, year);
  const int64_t oct31 = days_since_1970(9, 31, year);
  const int start = int(apr7 - weekday_of_day(apr7) - jan1);
  const int end = int(oct31 - weekday_of_day(oct31) - jan1);
  const bool after_start = yday > start || (yday == start && hour >= 2);
  const bool before_end = yday < end || (yday == end && hour < 2);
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
  c.yday = int(days - days_since_1970(0, 1, c.year));
  c.hour = int(secs / 3600);
  c.minute = int(secs / 60 % 60);
  c.second = int(secs % 60);
  c.weekday = weekday_of_day(days);
  c.daylight = false;
  return c;
}

}  // namespace

LocalClock local_clock(int64_t t, const ClockZone& zone) {
  const int64_t standard = t - zone.zone_seconds;
  LocalClock c = break_down(standard);
  if (zone.daylight && in_daylight_time(c.year, c.yday, c.hour)) {
    c = break_down(standard + 3600);
    c.daylight = true;
  }
  return c;
}

ClockText format_clock_time(double hours) {
  ClockText text{};
  // Out-of-range values cannot occur for clock hours; clamp so the integer
  // conversion stays defined.
  if (!(hours > -1e9 && hours < 1e9)) hours = 0;
  int32_t h = int32_t(hours);
  float m = float((hours - h) * 60);
  if (m >= 59.5f) {
    h = h + 1;
    if (h == 24) h = 0;
    m = 0;
  }
  std::snprintf(text.text, sizeof text.text, "%2d:%02d", int(h), int(m + 0.5));
  return text;
}
