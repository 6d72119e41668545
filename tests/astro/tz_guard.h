// TZ for the life of a test, and the start instant of a 1994 date.
#pragma once
#include <cstdint>

#include "support/tz_guard.h"

// Seconds since 1970 of a 1994 date at a standard-time hour, built as the
// chart builds its start instant: 1994-01-01 00:00 UT plus the local-clock
// zone plus the days and hours.
int64_t standard_time_1994(int month, int day, int hour, int32_t zone_seconds);
