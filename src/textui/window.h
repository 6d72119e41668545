// Framed, overlapping text windows that save what they cover. Windows form a
// stack (the below/above chain); any one can be brought to the front or
// closed, also from the middle, while the others stay as they are.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/video.h"

constexpr int MAX_WINDOWS = 25;
constexpr int SCRATCH_BYTES = PC_PAGE_BYTES;  // a restacking copies through a page's worth

struct TextWindow {
  int16_t top, bottom, left, right;  // frame included, screen coordinates
  int16_t cur_row, cur_col;          // relative to the interior
  int16_t scroll_top, scroll_bottom; // text region, interior rows
  int16_t frame_style;               // 0 = no frame
  int16_t text_attr;
  int16_t frame_attr;
  int16_t below;  // -1 for the bottom window
  int16_t above;  // -1 for the top window
  int16_t in_use;
  int16_t border;  // 1 when framed
  std::unique_ptr<uint8_t[]> saved;  // the cells under the window
};

// The shadow's strips: what they covered, and the working copy.
struct WindowShadow {
  std::vector<uint8_t> right_strip;
  std::vector<uint8_t> bottom_strip;
  std::vector<uint8_t> work;
};

extern TextWindow text_windows[MAX_WINDOWS];
extern WindowShadow window_shadows[MAX_WINDOWS];
extern int16_t win_top;    // handle of the top window, -1 when none
extern int16_t win_count;  // open windows

// Closes nothing; forgets every window (start of a run, tests).
void win_reset();

int win_open(int top, int left, int bottom, int right, int style);
int win_open_shadowed(int top, int left, int bottom, int right, int style);
int win_close(int h);
int win_close_shadowed(int h);
int win_activate(int h);
void win_goto(int h, int row, int col);
int win_write(int h, const char* text);
void win_scroll(int h, int direction, int lines);
void win_clear(int h);
// alignment 0 centred, 1 left, 2 right.
void win_title(int h, const char* text, int alignment);
void win_footer(int h, const char* text, int alignment);
int win_last_row(int h);
int win_last_col(int h);
void win_separator(int h, int row);
void win_set_colors(int text, int frame);
int win_reframe(int h, int style);
