// The environment as the program's settings read it.
#pragma once
#include <cstdlib>

// Whether the variable is set to something: a variable set to the empty
// string counts as unset, as the usual tools take it (NO_COLOR, DISPLAY).
inline bool pc_env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
