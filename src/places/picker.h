// The place picker: cascading region, area and place lists that make the
// chosen place the current one, and the arrows drawn on a list's bottom frame
// that tell which side arrows lead to another list.
#pragma once
#include <cstdint>

// Arrow kinds of draw_nav_arrows.
constexpr int16_t NAV_RIGHT_OPEN = 0;  // first of a row of lists
constexpr int16_t NAV_BOTH_OPEN = 1;   // a list between two others
constexpr int16_t NAV_LEFT_OPEN = 2;   // last of a row of lists

// Attributes of an arrow whose direction leads somewhere, and of one that does not.
constexpr int NAV_OPEN_ATTR = 0xEE;    // blinking yellow on brown
constexpr int NAV_CLOSED_ATTR = 0x6F;  // bright white on brown

// Lets the user walk the gazetteer (or the user's places) and choose a place.
// Changes AppState's selection and derived place fields only when a place is
// chosen; redraws the status banners before it returns.
void pick_place();

// Writes a left arrow at (row, column) and a right arrow at (row, column + 7),
// screen coordinates, each in NAV_OPEN_ATTR or NAV_CLOSED_ATTR by kind.
void draw_nav_arrows(int16_t column, int16_t row, int16_t kind);
