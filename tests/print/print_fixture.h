// Shared pieces of the printing tests: a headless graphics screen, a scratch
// directory as the current directory, and byte helpers.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>

#include "frontend/headless/headless.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "print/printer_descriptions.h"
#include "print/printer_engine.h"
#include "support/files.h"
#include "support/graphics.h"

inline std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(char(b));
  return s;
}

inline std::string hex(const std::string& s) {
  std::ostringstream out;
  static const char* digits = "0123456789ABCDEF";
  for (unsigned char c : s) out << digits[c >> 4] << digits[c & 15] << ' ';
  return out.str();
}

// Graphics in the given headless mode (0 CGA, 1 EGA, 2 VGA) and a fresh
// scratch directory as the current directory, where the dated output file
// of each job lands.
class PrintTest : public GraphicsTest {
 protected:
  static constexpr const char* OUT = "F0101.DAT";
  explicit PrintTest(int graphics_mode = 2) : GraphicsTest(graphics_mode) {}

  void SetUp() override {
    GraphicsTest::SetUp();
    if (HasFatalFailure()) return;
    dir_.emplace("print");
    const uint8_t ink[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    set_colour_map(ink);
    set_screen_mode(getmaxy() == 479 ? 18 : getmaxy() == 349 ? 16 : 6);
  }
  void TearDown() override {
    dir_.reset();
    GraphicsTest::TearDown();
  }

  // Runs one job for a model into the output file and returns its bytes.
  std::string job(int model, int x1, int y1, int x2, int y2, int w, int h, int left, int top,
                  int16_t expect_result = 1) {
    select_printer_description(printer_description_id(model), OUT);
    return run(x1, y1, x2, y2, w, h, left, top, expect_result);
  }
  std::string run(int x1, int y1, int x2, int y2, int w, int h, int left, int top, int16_t expect_result = 1) {
    int16_t result = print_screen_area(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(w), int16_t(h),
                                       int16_t(left), int16_t(top));
    EXPECT_EQ(result, expect_result) << "error word " << printer_error();
    return read_file(OUT);
  }

  std::optional<ScratchDir> dir_;
};
