// The text page as a VGA draws it: 80 x 25 cells of 9 x 16 pixels (720 x 400)
// in the adapter's 8 x 16 font, the ninth column blank except for the line
// drawing characters, which extend into it. Colour text uses the sixteen
// colours with attribute bit 7 as blink; monochrome text (mode 7) shows its
// attributes as the monochrome adapter does.
#pragma once
#include <cstdint>

#include "platform/video.h"

// The 8 x 16 font in code page 437 order: sixteen rows per byte value, the
// most significant bit leftmost (generated at build time, tools/fontgen).
extern const uint8_t PC_FONT_8X16[256][16];

constexpr int PC_TEXT_CELL_W = 9;
constexpr int PC_TEXT_CELL_H = 16;
constexpr int PC_TEXT_W = PC_COLS * PC_TEXT_CELL_W;  // 720
constexpr int PC_TEXT_H = PC_ROWS * PC_TEXT_CELL_H;  // 400

// How the monochrome adapter shows an attribute.
enum PcMonoFlag { PC_MONO_BOLD = 1, PC_MONO_UNDERLINE = 2, PC_MONO_REVERSE = 4, PC_MONO_BLINK = 8, PC_MONO_BLANK = 16 };
int pc_mono_flags(int attr);

// What changes with time on the screen: the blink phase of blinking
// characters, of the cursor, and the mouse's text pointer.
struct TextLook {
  bool blink_on = true;   // blinking characters visible
  bool cursor_on = true;  // the cursor visible (when the page shows one)
  // The mouse's software text pointer: the cell under it is shown ANDed with
  // screen_mask and XORed with cursor_mask (character low byte, attribute
  // high byte); col < 0 draws none.
  int pointer_col = -1, pointer_row = -1;
  int screen_mask = 0xFFFF, cursor_mask = 0;
};

// The cursor's scan lines in the 16-line cell; false when it is hidden or
// off the page. The shape counts 8 lines a cell in colour text and 14 in
// monochrome text, as the BIOS sets it, and is scaled to 16.
bool pc_text_cursor_lines(const TextPage& page, int& first, int& last);

// Draws the page into PC_TEXT_W x PC_TEXT_H colour indices (0-15; in
// monochrome text 0 black, 7 normal, 15 bright).
void pc_text_render(const TextPage& page, const TextLook& look, uint8_t* pixels);

// Whether anything on the page blinks: a visible cursor, or in colour text a
// character with attribute bit 7 (in monochrome text the blink attribute).
bool pc_text_blinks(const TextPage& page);
