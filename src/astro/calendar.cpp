#include "astro/calendar.h"

namespace {
constexpr int16_t DAYS_BEFORE_MONTH[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int8_t MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days from 1970-01-01 to a date with month 1-12 (whole 400-year eras keep
// the division exact for negative years).
int64_t days_from_civil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
}  // namespace

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int month, int year) { return month == 1 && is_leap_year(year) ? 29 : MONTH_DAYS[month]; }

int day_of_year(int month, int day, int year) {
  return DAYS_BEFORE_MONTH[month] + (month > 1 && is_leap_year(year)) + day - 1;
}

int64_t days_since_1970(int month, int day, int year) { return days_from_civil(year, month + 1, day); }

int weekday_of_day(int64_t days) { return int(((days % 7) + 7 + 4) % 7); }  // 1970-01-01 was a Thursday

int first_weekday(int month, int year) { return weekday_of_day(days_since_1970(month, 1, year)); }

int64_t seconds_since_1970(int month, int day, int year) { return days_since_1970(month, day, year) * SECONDS_PER_DAY; }

int64_t date_midnight(int month, int day, int year, int32_t zone_seconds) {
  return seconds_since_1970(month, day, year) + zone_seconds;
}

CivilDate civil_from_days(int64_t days) {
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int mday = int(doy - (153 * mp + 2) / 5 + 1);
  const int month = int(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (month <= 2), month - 1, mday};
}
