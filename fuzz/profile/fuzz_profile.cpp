// libFuzzer target: read_profile on arbitrary file contents.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "profile_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = size ? fmemopen(const_cast<uint8_t*>(data), size, "r") : nullptr;
  Program prog;  // fresh for each input
  read_profile_from(prog, file);
  if (file) std::fclose(file);
  if (const char* fault = profile_state_fault(prog)) {
    std::fprintf(stderr, "profile state: %s\n", fault);
    std::abort();
  }
  return 0;
}
