// libFuzzer target: the text field over arbitrary key sequences.
#include <cstdio>
#include <cstdlib>

#include "text_field_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const char* fault = text_field_fuzz::check(data, size)) {
    std::fprintf(stderr, "text field: %s\n", fault);
    std::abort();
  }
  return 0;
}
