// Screen cells, frames, screen rectangles, text fields and the keyboard with
// the mouse merged in: the lowest layer of the text-mode interface. Every
// operation goes through the PC's video BIOS services, except the rectangle
// copies, which touch video memory directly.
#pragma once
#include <cstdint>

#include "state/program.h"

// Key codes the interface acts on (extended keys arrive with key_extended set).
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_UP = 72;
constexpr int KEY_DOWN = 80;
constexpr int KEY_LEFT = 75;
constexpr int KEY_RIGHT = 77;

// Cell output at the hardware cursor (video BIOS, page 0).
void put_char(int ch, int attr);          // cursor not moved
void put_char_advance(int ch, int attr);  // cursor one column right, no wrap
void put_chars(int ch, int attr, int count);
void set_cursor(int row, int col);
void get_cursor(int& row, int& col);
int get_video_mode();
void clear_screen(int attr);
// direction 0 up, 1 down; lines 0 clears the rectangle.
void bios_scroll(int top, int left, int bottom, int right, int direction, int lines, int attr);
// put_char_advance for each character; a '\n' first moves to column 0.
void put_string(const char* text, int attr);
void put_string_at(Program& prog, int row, int col, const char* text);
// -1 returns text_attr; otherwise maps it (mono_attr), sets text_attr and
// frame_attr to the result and returns it.
int set_text_attr(Program& prog, int attr);
// Maps a colour attribute to a monochrome one; nothing unless direct_copy.
void mono_attr(Program& prog, int16_t& attr);

// Cursor.
void set_cursor_shape(int start, int end);
void cursor_normal();
void cursor_hide();
// Position as row << 8 | column.
int save_cursor_pos(Program& prog);
// 0 restores the position kept by save_cursor_pos.
void restore_cursor_pos(Program& prog, int position);

// Frames in style 1-5 (any other value: that character everywhere), in
// frame_attr.
void draw_box(Program& prog, int top, int left, int bottom, int right, int style);
void draw_hline(Program& prog, int row, int left, int right, int style);
void draw_vline(Program& prog, int col, int top, int bottom, int style);

// Text fields. out must hold max(width, length) + 1 characters.
void center_text(const char* text, char* out, int width);
void pad_text(const char* text, char* out, int width);
// Copies text without surrounding white space; out may be text itself.
int trim_text(const char* text, char* out);
// Whether a framed pick list offers the text as an item to choose: a leading
// '-' makes it a separator line, a leading '#' an entry that cannot be chosen.
inline bool pick_text_selectable(const char* text) { return text[0] != '#' && text[0] != '-'; }

// The error signal.
void error_beep();

// Screen rectangles. Buffers hold (right - left + 1) * 2 bytes per row.
unsigned video_segment(Program& prog);
void save_rect(int top, int left, int bottom, int right, uint8_t* buffer);
void restore_rect(int top, int left, int bottom, int right, const uint8_t* buffer);
void save_screen(Program& prog);
void restore_screen(Program& prog);
// Blank and unblank the display around multi-rectangle copies.
void cga_video_off();
void cga_video_on();

// Waits for the next key from the keyboard or the mouse (motion as arrows
// when motion is on; left button Enter, right button Escape). Returns the key.
int read_key(Program& prog, int& key, bool motion);
