// Environment variables set for one scope and given back their earlier
// value (or absence) when it ends; TzGuard for "TZ".
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class EnvVar {
 public:
  // A null value unsets the variable for the scope.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  EnvVar(const std::string& name, const std::string& value) : EnvVar(name.c_str(), value.c_str()) {}
  ~EnvVar() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

class TzGuard : public EnvVar {
 public:
  explicit TzGuard(const char* value) : EnvVar("TZ", value) {}
};
