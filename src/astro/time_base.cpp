#include "astro/time_base.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
  static bool cached = false;
  static double cached_d0 = 0;
  static double cached_t0 = 0;
  if (cached && d0 == cached_d0) return cached_t0;
  int y = date_from_day_number(d0).year;
  double j = day_number_from_date(1, 0.0, y);
  double t = j / 36525;
  double r = 6.6460656 + (0.051262 + 0.00002581 * t) * t;
  double b = (24 - r) - 2400 * (t - (y - 1900) / 100.0);
  cached_t0 = 0.0657098 * (d0 - j) - b;
  cached_d0 = d0;
  cached = true;
  return cached_t0;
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

namespace {

struct ClockSetting {
  int32_t zone_seconds;  // west of Greenwich
  bool daylight;
};

// "TZ" as three letters, a signed whole number of hours west (at most two
// digits) and optionally three more letters; anything else is EST5EDT.
ClockSetting clock_setting() {
  const ClockSetting fallback{5 * 3600, true};
  const char* tz = std::getenv("TZ");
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
  ClockSetting s{sign * hours * 3600, false};
  if (*p == '\0') return s;
  if (!alpha3(p) || p[3] != '\0') return fallback;
  s.daylight = true;
  return s;
}

// Days from 1970-01-01 to a proleptic Gregorian date (month 1-12).
int64_t days_from_civil(int64_t y, int m, int d) {
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int weekday_of(int64_t days) { return int(((days % 7) + 7 + 4) % 7); }  // 1970-01-01 was a Thursday

// Daylight time runs from 2:00 standard time on the first Sunday of April to
// 2:00 standard time on the last Sunday of October.
bool in_daylight_time(int year, int yday, int hour) {
  int64_t jan1 = days_from_civil(year, 1, 1);
  int64_t apr7 = days_from_civil(year, 4, 7);
  int64_t oct31 = days_from_civil(year, 10, 31);
  int start = int(apr7 - weekday_of(apr7) - jan1);
  int end = int(oct31 - weekday_of(oct31) - jan1);
  bool after_start = yday > start || (yday == start && hour >= 2);
  bool before_end = yday < end || (yday == end && hour < 2);
  return after_start && before_end;
}

LocalClock break_down(int64_t t) {
  int64_t days = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
  int64_t secs = t - days * 86400;
  // Civil date from days since 1970-01-01.
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int mday = int(doy - (153 * mp + 2) / 5 + 1);
  int month = int(mp < 10 ? mp + 3 : mp - 9);
  int64_t year = yoe + era * 400 + (month <= 2);
  LocalClock c{};
  c.year = int(year);
  c.month = month - 1;
  c.mday = mday;
  c.yday = int(days - days_from_civil(year, 1, 1));
  c.hour = int(secs / 3600);
  c.minute = int(secs / 60 % 60);
  c.second = int(secs % 60);
  c.weekday = weekday_of(days);
  c.daylight = false;
  return c;
}

}  // namespace

LocalClock local_clock(int32_t t) {
  ClockSetting s = clock_setting();
  int64_t standard = int64_t(t) - s.zone_seconds;
  LocalClock c = break_down(standard);
  if (s.daylight && in_daylight_time(c.year, c.yday, c.hour)) {
    c = break_down(standard + 3600);
    c.daylight = true;
  }
  return c;
}

int32_t local_clock_zone_seconds() { return clock_setting().zone_seconds; }

bool local_clock_has_daylight() { return clock_setting().daylight; }

const char* format_clock_time(double hours) {
  static char text[16];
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
  std::snprintf(text, sizeof text, "%2d:%02d", int(h), int(m + 0.5));
  return text;
}
