// What the text-mode interface keeps between calls: the window stack, the
// pick lists, the attributes in use and the last key's kind. The textui
// folder works on it; the program object owns one.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/video.h"

constexpr int MAX_WINDOWS = 25;
constexpr int SCRATCH_BYTES = PC_PAGE_BYTES;  // a restacking copies through a page's worth

struct TextWindow {
  int16_t top, bottom, left, right;   // frame included, screen coordinates
  int16_t cur_row, cur_col;           // relative to the interior
  int16_t scroll_top, scroll_bottom;  // text region, interior rows
  int16_t frame_style;                // 0 = no frame
  int16_t text_attr;
  int16_t frame_attr;
  int16_t below;  // -1 for the bottom window
  int16_t above;  // -1 for the top window
  int16_t in_use;
  int16_t border;                    // 1 when framed
  std::unique_ptr<uint8_t[]> saved;  // the cells under the window
};

// The shadow's strips: what they covered, and the working copy.
struct WindowShadow {
  std::vector<uint8_t> right_strip;
  std::vector<uint8_t> bottom_strip;
  std::vector<uint8_t> work;
};

constexpr int MAX_PICK_LISTS = 10;
constexpr int MAX_PICK_ITEMS = 24;

struct PickList {
  int16_t count;     // 0 marks a free slot
  int16_t selected;  // -1 after Escape
  int16_t previous;  // drawn highlighted last
  int16_t window;
  int16_t width;                      // label width w
  int16_t separator[MAX_PICK_ITEMS];  // 1 for a "-" line of a framed list
  int16_t hotkey[MAX_PICK_ITEMS];     // 'A' + index, or PICK_UNSELECTABLE
  std::unique_ptr<char[]> label[MAX_PICK_ITEMS];
};

// What the mouse driver returned last.
struct MouseDriverResult {
  int16_t status;    // mouse_reset: nonzero when a driver is present
  int16_t buttons;   // mouse_reset: number of buttons
  int16_t motion_h;  // mouse_read_motion: mickeys since the last call
  int16_t motion_v;
};

// A fresh record is the interface as start-up finds it: no windows, no
// lists, attributes 0x07, video segment not yet read.
struct TextUi {
  TextWindow text_windows[MAX_WINDOWS]{};
  WindowShadow window_shadows[MAX_WINDOWS]{};
  int16_t win_top = -1;   // handle of the top window, -1 when none
  int16_t win_count = 0;  // open windows

  PickList pick_lists[MAX_PICK_LISTS]{};
  int16_t pick_item_attr = 0x07, pick_frame_attr = 0x07, pick_highlight_attr = 0x70;

  // Attribute for string output and for windows opened next.
  int16_t text_attr = 0x07;
  // Attribute for frames, separators and window labels.
  int16_t frame_attr = 0x07;
  // Set when the last key delivered by read_key was extended (or mouse-made).
  bool key_extended = false;
  // Set in video modes 7, 0 and 2: copies need no retrace wait and colour
  // attributes are mapped to monochrome ones. Known after video_segment().
  bool direct_copy = false;
  unsigned segment = 0;                     // 0 until the video mode has been read
  int kept_cursor = 0;                      // save_cursor_pos's position
  std::unique_ptr<uint8_t[]> saved_screen;  // save_screen's copy of the page

  // The date picker's day window, -1 when closed.
  int16_t day_window = -1;

  MouseDriverResult mouse_driver{};
};
