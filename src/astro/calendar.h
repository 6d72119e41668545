// Calendar arithmetic of the proleptic Gregorian calendar for any year: month
// lengths, weekdays, and the instants of dates in seconds since 1970-01-01
// 00:00 UT. Months are 0-11 (0 = January), days 1-31.
#pragma once

#include <cstdint>

// The year every prediction is made for unless the caller names another,
// and the years a run may choose.
constexpr int DEFAULT_PREDICTION_YEAR = 1994;
constexpr int PREDICTION_YEAR_MIN = 1900;
constexpr int PREDICTION_YEAR_MAX = 2100;

// A prediction year written as four digits, PREDICTION_YEAR_MIN to
// PREDICTION_YEAR_MAX; false (year unchanged) for anything else.
bool parse_prediction_year(const char* text, int& year);

constexpr int32_t SECONDS_PER_DAY = 86400;

// "January" to "December".
extern const char* const CALENDAR_MONTH_NAMES[12];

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
