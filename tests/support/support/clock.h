// Clock settings for the headless front end.
#pragma once
#include <cstdint>
#include <ctime>

// Seconds since 1970 of a UTC date and hour (month 1-12).
inline int64_t utc_seconds(int year, int month, int day, int hour) {
  struct tm tm {};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  return int64_t(timegm(&tm));
}
