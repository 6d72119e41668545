// Sets "TZ" for the life of a test and restores the earlier value.
#pragma once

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
