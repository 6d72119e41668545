// Sets "TZ" for the life of a test and restores the earlier value.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

class TzGuard {
 public:
  explicit TzGuard(const char* value) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    if (value)
      setenv("TZ", value, 1);
    else
      unsetenv("TZ");
  }
  ~TzGuard() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
  }
  TzGuard(const TzGuard&) = delete;
  TzGuard& operator=(const TzGuard&) = delete;

 private:
  std::optional<std::string> old_;
};

// Seconds since 1970 of a 1994 date at a standard-time hour, built as the
// chart builds its start instant: 1994-01-01 00:00 UT plus the local-clock
// zone plus the days and hours.
int64_t standard_time_1994(int month, int day, int hour, int32_t zone_seconds);
