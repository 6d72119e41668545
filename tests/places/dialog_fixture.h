// Fixture of the places dialog tests: a headless PC without a mouse,
// a fresh program object, Little Rock as its current place.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "frontend/headless/headless.h"
#include "state/program.h"
#include "support/places.h"
#include "support/screen.h"

class PlacesDialogTest : public ::testing::Test {
 protected:
  HeadlessFrontend fe{false};
  Program prog;  // fresh for each test
  void SetUp() override;
  // Raw code page 437 characters of a screen row from col, len cells.
  std::string raw(int row, int col, int len) const { return raw_text(fe, row, col, len); }
  // Whether some screen row contains the text.
  bool screen_has(const std::string& text) const { return ::screen_has(fe, text); }
};
