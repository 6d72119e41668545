// Every committed fuzz corpus replayed through its target's checks, so the
// inputs the fuzzers found stay covered on every build, with or without
// libFuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_check.h"
#include "print_check.h"
#include "terminal_input_check.h"
#include "text_field_check.h"

namespace fs = std::filesystem;

namespace {

using Check = const char* (*)(const uint8_t*, size_t);

std::vector<fs::path> corpus(const char* target) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(LUNAFIN_SOURCE_DIR) / "fuzz" / target / "corpus"))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

void replay(const char* target, Check check) {
  std::vector<fs::path> files = corpus(target);
  ASSERT_FALSE(files.empty()) << "no corpus for " << target;
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const char* fault = check(data.data(), data.size());
    EXPECT_STREQ(fault ? fault : "", "") << f.filename();
  }
}

TEST(FuzzReplay, TerminalInput) { replay("terminal_input", terminal_input_fuzz::check); }
TEST(FuzzReplay, TextField) { replay("text_field", text_field_fuzz::check); }
TEST(FuzzReplay, PrinterEngine) { replay("print", print_fuzz::check); }
TEST(FuzzReplay, CommandLine) { replay("cli", cli_fuzz::check); }

}  // namespace
