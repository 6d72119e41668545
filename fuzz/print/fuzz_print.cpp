// libFuzzer target: the printer engine over random descriptions, jobs and
// screens.
#include <cstdio>
#include <cstdlib>

#include "print_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const char* fault = print_fuzz::check(data, size)) {
    std::fprintf(stderr, "printer engine: %s\n", fault);
    std::abort();
  }
  return 0;
}
