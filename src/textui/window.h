// Framed, overlapping text windows that save what they cover. Windows form a
// stack (the below/above chain); any one can be brought to the front or
// closed, also from the middle, while the others stay as they are.
#pragma once
#include <cstdint>

#include "state/program.h"

// Closes nothing; forgets every window (the end of a run, where the screen
// they covered goes as a whole).
void win_reset(Program& prog);

int win_open(Program& prog, int top, int left, int bottom, int right, int style);
int win_open_shadowed(Program& prog, int top, int left, int bottom, int right, int style);
int win_close(Program& prog, int h);
int win_close_shadowed(Program& prog, int h);
int win_activate(Program& prog, int h);
void win_goto(Program& prog, int h, int row, int col);
int win_write(Program& prog, int h, const char* text);
void win_scroll(Program& prog, int h, int direction, int lines);
void win_clear(Program& prog, int h);
// alignment 0 centred, 1 left, 2 right.
void win_title(Program& prog, int h, const char* text, int alignment);
void win_footer(Program& prog, int h, const char* text, int alignment);
int win_last_row(Program& prog, int h);
int win_last_col(Program& prog, int h);
void win_separator(Program& prog, int h, int row);
void win_set_colors(Program& prog, int text, int frame);
int win_reframe(Program& prog, int h, int style);
