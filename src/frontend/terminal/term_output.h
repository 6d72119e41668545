// Terminal output of the text page: the CGA colours in what the terminal
// offers, and a painter that sends only the cells that changed since the
// last paint. Pure string building, so it can be checked byte by byte.
#pragma once
#include <cstdint>
#include <string>

#include "platform/video.h"

enum class ColourMode {
  MONO,     // no colours: bold, underline, reverse and blink only
  ANSI16,   // the sixteen ANSI colours
  INDEXED,  // the 256-colour palette (nearest of its cube and grey ramp)
  DIRECT,   // 24-bit colour
};

// The 256-colour palette index nearest to a CGA colour (0..15), chosen from the
// standard 6x6x6 cube and the grey ramp (16..255), whose colours are fixed.
int cga_to_indexed(int cga);
// The ANSI colour number (0..7 plus 8 for bright) of a CGA colour: CGA counts
// blue as bit 0, ANSI red.
int cga_to_ansi(int cga);

// Appends the SGR parameters that set a CGA colour (0..15) as the foreground
// or the background, after a ';' when params is not empty.
void append_colour_param(std::string& params, ColourMode mode, int cga, bool background);

// The SGR parameters (without CSI and 'm') that turn attribute `from` into
// `to`; from < 0 means the terminal's state is unknown (starts with a reset).
std::string sgr_change(ColourMode mode, int from, int to);

// The glyph a page byte shows as. In monochrome, black on black shows blank.
void append_glyph(std::string& out, uint8_t ch);

// Cursor shape as the terminal's DECSCUSR number for a PC shape (start, end
// scan lines), 0 when hidden.
int cursor_style(int start, int end, int video_mode);

class TermPainter {
 public:
  explicit TermPainter(ColourMode mode) : mode_(mode) {}
  ColourMode mode() const { return mode_; }
  // The terminal's screen is unknown (cleared, resized, after graphics): the
  // next paint clears it and sends every cell.
  void invalidate() { valid_ = false; }
  // The terminal's size, and whether its erase fills with the background
  // set (bce). A full paint shows the cells beside and under the page in
  // black, the PC's border colour, instead of the terminal's own background.
  void set_screen(int rows, int cols, bool bce) { screen_rows_ = rows, screen_cols_ = cols, bce_ = bce; }
  // Whether the terminal takes DECSCUSR cursor shapes.
  void set_cursor_shapes(bool on) { shapes_ = on; }
  // Appends the bytes that make the terminal show `page`.
  void paint(const TextPage& page, std::string& out);
  // Forget the cursor and SGR state (something else wrote to the terminal).
  void forget_state();

 private:
  void move_to(int row, int col, std::string& out);
  void set_attr(int attr, std::string& out);
  ColourMode mode_;
  bool valid_ = false;
  bool shapes_ = true;
  int screen_rows_ = PC_ROWS, screen_cols_ = PC_COLS;
  bool bce_ = true;
  uint8_t shown_[PC_PAGE_BYTES] = {};
  int row_ = -1, col_ = -1;  // the terminal cursor, -1 unknown
  int attr_ = -1;            // the terminal's SGR state as a page attribute, -1 unknown
  int cursor_visible_ = -1;  // -1 unknown
  int cursor_style_ = -1;
};
