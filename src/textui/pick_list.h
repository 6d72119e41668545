// Lettered pick lists: a shadowed window with one labelled line per item and
// one item highlighted, chosen by arrows and Enter, by letter, or the mouse.
#pragma once
#include <cstdint>

#include "state/program.h"

constexpr int PICK_UNSELECTABLE = 1;  // hotkey of an item that cannot be chosen

// pick_select's returns besides an index.
constexpr int PICK_ESCAPE = -1;
constexpr int PICK_RIGHT = -2;
constexpr int PICK_LEFT = -3;
// pick_select's start: 0..24 plain, -(k + 1) reports left/right arrows,
// PICK_CHOOSE + k chooses item k at once.
constexpr int PICK_CHOOSE = 25;

// Forgets every list (the end of a run).
void pick_reset(Program& prog);

void pick_colors(Program& prog, int item, int frame, int highlight);
int pick_create(Program& prog, int row, int col, const char* title, int n, const char* const* texts, int style);
int pick_select(Program& prog, int h, int start);
void pick_close(Program& prog, int h);
void pick_move(Program& prog, int h, int index, int forward);
void pick_draw_item(Program& prog, int h, int index);
void pick_mouse_area(int row, int col, int n, const char* const* texts);

// The arrows on a list's bottom frame that tell which side arrows lead to
// another list of a row of lists: their kinds,
constexpr int16_t NAV_RIGHT_OPEN = 0;  // first of a row of lists
constexpr int16_t NAV_BOTH_OPEN = 1;   // a list between two others
constexpr int16_t NAV_LEFT_OPEN = 2;   // last of a row of lists

// Attributes of an arrow whose direction leads somewhere, and of one that does not.
constexpr int NAV_OPEN_ATTR = 0xEE;    // blinking yellow on brown
constexpr int NAV_CLOSED_ATTR = 0x6F;  // bright white on brown

// Writes a left arrow at (row, column) and a right arrow at (row, column + 7),
// screen coordinates, each in NAV_OPEN_ATTR or NAV_CLOSED_ATTR by kind.
void draw_nav_arrows(int16_t column, int16_t row, int16_t kind);
