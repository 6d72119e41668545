// Fixture of the search and editor tests: a headless PC without a mouse, the
// program state as start-up leaves it, Little Rock as the current place.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "frontend/headless/headless.h"

struct PlaceIndex {
  int region = -1, area = -1, place = -1;
};

// Where a gazetteer place of that name lies in that area, or all -1.
PlaceIndex find_place(const char* name, const char* area);

class PlacesDialogTest : public ::testing::Test {
 protected:
  HeadlessFrontend fe{false};
  void SetUp() override;
  void TearDown() override;
  // Raw code page 437 characters of a screen row from col, len cells.
  std::string raw(int row, int col, int len) const;
  // Whether some screen row contains the text.
  bool screen_has(const std::string& text) const;
};
