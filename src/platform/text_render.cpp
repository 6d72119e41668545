#include "platform/text_render.h"

#include <algorithm>
#include <cstring>

int pc_mono_flags(int attr) {
  int fg = attr & 7, bg = (attr >> 4) & 7;
  int f = 0;
  if (attr & 8) f |= PC_MONO_BOLD;
  if (attr & 0x80) f |= PC_MONO_BLINK;
  if (fg == 0 && bg == 7)
    f |= PC_MONO_REVERSE;
  else if (fg == 0 && bg == 0)
    f = PC_MONO_BLANK;
  else if (fg == 1 && bg == 0)
    f |= PC_MONO_UNDERLINE;
  return f;
}

bool pc_text_cursor_lines(const TextPage& page, int& first, int& last) {
  if (page.cursor_start & PC_CURSOR_HIDDEN) return false;
  if (page.cursor_row < 0 || page.cursor_row >= PC_ROWS || page.cursor_col < 0 || page.cursor_col >= PC_COLS)
    return false;
  const int unit = page.video_mode == 7 ? 14 : 8;
  const int start = page.cursor_start & 0x1F, end = page.cursor_end & 0x1F;
  if (start > end) return false;  // the VGA shows no cursor then
  first = std::min(start * PC_TEXT_CELL_H / unit, PC_TEXT_CELL_H - 1);
  last = std::clamp((end + 1) * PC_TEXT_CELL_H / unit - 1, first, PC_TEXT_CELL_H - 1);
  return true;
}

bool pc_text_blinks(const TextPage& page) {
  int first, last;
  if (pc_text_cursor_lines(page, first, last)) return true;
  for (int i = 1; i < PC_PAGE_BYTES; i += 2)
    if (page.cells[i] & 0x80) return true;
  return false;
}

void pc_text_render(const TextPage& page, const TextLook& look, uint8_t* pixels) {
  const bool mono = page.video_mode == 7;
  int cur_first = 0, cur_last = -1;
  const bool cursor = look.cursor_on && pc_text_cursor_lines(page, cur_first, cur_last);
  for (int row = 0; row < PC_ROWS; ++row) {
    for (int col = 0; col < PC_COLS; ++col) {
      int ch = page.cells[(row * PC_COLS + col) * 2];
      int attr = page.cells[(row * PC_COLS + col) * 2 + 1];
      if (row == look.pointer_row && col == look.pointer_col) {
        int cell = ((attr << 8 | ch) & look.screen_mask) ^ look.cursor_mask;
        ch = cell & 0xFF;
        attr = (cell >> 8) & 0xFF;
      }
      int ink, paper;
      bool underline = false, hide = false;
      if (mono) {
        int f = pc_mono_flags(attr);
        if (f & PC_MONO_BLANK) {
          ink = paper = 0;
        } else if (f & PC_MONO_REVERSE) {
          ink = 0;
          paper = 7;
        } else {
          ink = (f & PC_MONO_BOLD) ? 15 : 7;
          paper = 0;
          underline = f & PC_MONO_UNDERLINE;
        }
        hide = (f & PC_MONO_BLINK) && !look.blink_on;
      } else {
        ink = attr & 0x0F;
        paper = (attr >> 4) & 0x07;
        hide = (attr & 0x80) && !look.blink_on;
      }
      const bool line_char = ch >= 0xC0 && ch <= 0xDF;
      const bool cursor_here = cursor && row == page.cursor_row && col == page.cursor_col;
      for (int y = 0; y < PC_TEXT_CELL_H; ++y) {
        unsigned bits = hide ? 0 : PC_FONT_8X16[ch][y];
        if (underline && y == PC_TEXT_CELL_H - 2 && !hide) bits = 0xFF;
        bits <<= 1;  // bit 8 the leftmost of nine
        if (line_char && (bits & 2)) bits |= 1;
        if (cursor_here && y >= cur_first && y <= cur_last) bits = 0x1FF;
        uint8_t* out = pixels + size_t(row * PC_TEXT_CELL_H + y) * PC_TEXT_W + col * PC_TEXT_CELL_W;
        for (int x = 0; x < PC_TEXT_CELL_W; ++x) out[x] = uint8_t((bits & (0x100 >> x)) ? ink : paper);
      }
    }
  }
}
