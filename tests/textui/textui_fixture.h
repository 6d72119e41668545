// Fixture of the text UI tests: a headless PC with a mouse driver whose
// events reach the program's callback, 1 mickey per pixel, and the
// state of a fresh program object.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "frontend/headless/headless.h"
#include "state/program.h"
#include "support/screen.h"

class TextUiTest : public ::testing::Test {
 protected:
  HeadlessFrontend fe;
  Program prog;  // fresh for each test
  void SetUp() override;
  void TearDown() override;
  // Characters of a screen row from col, len cells, as raw code page 437.
  std::string raw(int row, int col, int len) const { return raw_text(fe, row, col, len); }
};
