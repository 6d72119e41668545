// libFuzzer target: the terminal input decoder over arbitrary bytes.
#include <cstdio>
#include <cstdlib>

#include "terminal_input_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const char* fault = terminal_input_fuzz::check(data, size)) {
    std::fprintf(stderr, "terminal input: %s\n", fault);
    std::abort();
  }
  return 0;
}
