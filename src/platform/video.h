// The PC's colour text video: page 0 of 80 x 25 cells stored as video memory
// (character byte, then attribute byte; a row is 160 bytes), the cursor, and
// the video BIOS services (interrupt 10h) that operate on it.
#pragma once
#include <cstdint>

constexpr int PC_ROWS = 25;
constexpr int PC_COLS = 80;
constexpr int PC_PAGE_BYTES = PC_ROWS * PC_COLS * 2;
constexpr int PC_CURSOR_HIDDEN = 0x20;  // cursor start line that hides the cursor

struct TextPage {
  uint8_t cells[PC_PAGE_BYTES];
  int cursor_row;  // may lie off the page (row 30 parks it out of sight)
  int cursor_col;
  int cursor_start;  // scan lines; start 0x20 = hidden
  int cursor_end;
  int video_mode;       // 3 colour text, 7 monochrome text
  int display_off;      // nesting of the display-off/display-on bracket
  uint64_t generation;  // bumped on every change a front end may show
};

// The one text page of the PC. A front end reads it to present the screen.
TextPage& pc_text_page();
// Power-on state: blank page of 0x07 blanks, cursor at 0,0 with shape 6-7,
// mode 3 or 7 (monochrome, when NO_COLOR is set or asked for).
void pc_video_reset(bool monochrome);

// Video BIOS services, page 0.
void pc_video_set_cursor_shape(int start, int end);  // service 1
void pc_video_set_cursor(int row, int col);          // service 2
void pc_video_get_cursor(int& row, int& col);        // service 3
// Services 6 (up) and 7 (down): scroll the rectangle by lines, 0 clears it;
// new lines are blanks in attr.
void pc_video_scroll(int top, int left, int bottom, int right, int lines, int attr, bool down);
// Service 9: writes ch/attr count times from the cursor (the cursor stays);
// cells beyond the page are dropped.
void pc_video_write_char_attr(uint8_t ch, uint8_t attr, int count);
int pc_video_mode();  // service 0Fh

// Direct access to the text page's video memory (segment B800h, B000h in mode
// 7). A direct write must be followed by pc_video_touch() so front ends see it.
uint8_t* pc_video_memory();
void pc_video_touch();

// The display-off/display-on pair that brackets a restacking: presentation is
// held while the display is off.
void pc_video_display_off();
void pc_video_display_on();
