// Calendar arithmetic of the proleptic Gregorian calendar for any year: month
// lengths, weekdays, and the instants of dates in seconds since 1970-01-01
// 00:00 UT. Months are 0-11, days 1-31.
#pragma once

#include <cstdint>

constexpr int32_t SECONDS_PER_DAY = 86400;

bool is_leap_year(int year);
int days_in_month(int month, int year);
// 0-based day of the year of a date.
int day_of_year(int month, int day, int year);
// Days from 1970-01-01 to a date (negative before it).
int64_t days_since_1970(int month, int day, int year);
// Weekday (0 = Sunday) of a count of days since 1970-01-01.
int weekday_of_day(int64_t days_since_1970);
// Weekday (0 = Sunday) of the 1st of a month.
int first_weekday(int month, int year);
// 00:00 UT of a date, in seconds since 1970.
int64_t seconds_since_1970(int month, int day, int year);
// 00:00 local standard time of a date, for a zone zone_seconds west of
// Greenwich, in seconds since 1970.
int64_t date_midnight(int month, int day, int year, int32_t zone_seconds);

// A civil date counted from 1970-01-01.
struct CivilDate {
  int64_t year;
  int month;  // 0-11
  int day;    // 1-31
};
CivilDate civil_from_days(int64_t days_since_1970);
