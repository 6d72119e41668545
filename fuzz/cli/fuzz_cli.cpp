// libFuzzer target: the subcommands' options and place names.
#include <cstdio>
#include <cstdlib>

#include "cli_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const char* fault = cli_fuzz::check(data, size)) {
    std::fprintf(stderr, "command line: %s\n", fault);
    std::abort();
  }
  return 0;
}
