// The main menu: the double-framed pick list of eight entries in the middle
// of the main screen, its loop and its dispatch to the program's operations.
#pragma once
#include "state/program.h"

constexpr int MAIN_MENU_ENTRY_COUNT = 8;
extern const char* const MAIN_MENU_ENTRIES[MAIN_MENU_ENTRY_COUNT];
extern const char* const MAIN_MENU_TITLE;

// The entry highlighted when the menu is shown again after `chosen`; a value
// outside 0..6 is passed on unchanged.
int next_highlight(int chosen);

// Creates the menu's pick list (rows 7-16, columns 18-59, shadowed).
void main_menu_create(Program& prog);
// Runs the menu until the user quits: Escape, or the Quit entry, which sets
// the run state to quit.
void main_menu_run(Program& prog);
// Closes the menu's list, restoring what its window covered.
void main_menu_close(Program& prog);
