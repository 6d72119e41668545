// Shared pieces of the printing tests: a headless graphics screen, a scratch
// directory as the current directory, and byte helpers.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "frontend/headless/headless.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "print/printer_descriptions.h"
#include "print/printer_engine.h"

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

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Graphics in the given headless mode (0 CGA, 1 EGA, 2 VGA) and a fresh
// scratch directory as the current directory, where the dated output file
// of each job lands.
class PrintTest : public ::testing::Test {
 protected:
  static constexpr const char* OUT = "F0101.DAT";
  explicit PrintTest(int graphics_mode = 2) : fe_(true, graphics_mode) {}

  void SetUp() override {
    pc_attach(&fe_);
    registerfarbgidriver(EGAVGA_driver_far);
    registerfarbgidriver(CGA_driver_far);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    old_cwd_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/lf_print_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
    const uint8_t ink[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    set_colour_map(ink);
    set_screen_mode(getmaxy() == 479 ? 18 : getmaxy() == 349 ? 16 : 6);
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    std::filesystem::remove_all(dir_);
    closegraph();
    pc_attach(nullptr);
  }

  // Runs one job for a model into the output file and returns its bytes.
  std::string job(int model, int x1, int y1, int x2, int y2, int w, int h, int left, int top,
                  int16_t expect_result = 1) {
    select_printer_description(printer_description_id(model), OUT);
    return run(x1, y1, x2, y2, w, h, left, top, expect_result);
  }
  std::string run(int x1, int y1, int x2, int y2, int w, int h, int left, int top, int16_t expect_result = 1) {
    int16_t result = print_screen_area(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(w),
                                       int16_t(h), int16_t(left), int16_t(top));
    EXPECT_EQ(result, expect_result) << "error word " << printer_error();
    return slurp(OUT);
  }

  HeadlessFrontend fe_;
  std::filesystem::path old_cwd_, dir_;
};
