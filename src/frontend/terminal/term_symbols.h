// Graphics mode on a terminal that shows no pictures: the framebuffer's
// lines, ticks, bands and curve as Unicode block and braille symbols in
// their colours, and every text drawn on the screen as real characters in
// its colour near its place. The picture fills the terminal, so a larger
// terminal gives the symbols more cells and the texts more room.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/terminal/term_output.h"
#include "platform/framebuffer.h"
#include "platform/graphics_texts.h"

struct SymbolCell {
  char32_t ch;
  uint8_t fg, bg;  // colours 0-15
  bool operator==(const SymbolCell&) const = default;
};

// Where a text goes: its first cell and how many characters are shown
// (0: not shown, as a text drawn in the colour behind it is invisible).
struct TextPlace {
  int row, col, len;
};

// The texts' cells on a grid of rows x cols for a screen of width x height
// pixels. Each text is mapped to the cell of its box's middle row, by its
// justification (left edge, centre or right edge); texts that would touch
// another one on the same row are moved up to two cells sideways, or else
// down below it (up from the last row), so texts that overlap across keep
// their order from top to bottom and a blank cell stays between neighbours.
// A text may also stand in the `spill` columns on either side of the grid
// (col from -spill) and be moved down into the `below` rows under it: the
// black margins beside and under a picture.
std::vector<TextPlace> place_texts(const std::vector<GraphText>& texts, int width, int height, int rows, int cols,
                                   int spill = 0, int below = 0);

// The framebuffer without the texts' own pixels: inside each text's box its
// ink becomes its paper, the commonest other colour there (paper[i]).
// visible[i] is 0 for a text nothing of which shows (drawn in the colour
// behind it, or drawn over since).
void take_out_texts(const PcFramebuffer& fb, const std::vector<GraphText>& texts, std::vector<uint8_t>& clean,
                    std::vector<uint8_t>& paper, std::vector<char>& visible);
// Writes the visible texts as characters into a grid of (rows + below) x
// (cols + 2 * spill) cells (column 0 of the grid is column -spill), placed
// by place_texts; other cells are left as they are. With the picture
// without the texts given (clean, the framebuffer's size), a line of it that
// crosses a text shows there as the letters in black on the line's colour
// (for a grid without spill or below rows).
void text_cells(const PcFramebuffer& fb, const std::vector<GraphText>& texts, const std::vector<uint8_t>& paper,
                const std::vector<char>& visible, int rows, int cols, int spill, int below,
                std::vector<SymbolCell>& out, const std::vector<uint8_t>* clean = nullptr);
// The chart's time cursor (graph_cursor()) as a column of cells in reverse
// video over a grid of rows x cols cells for a screen of width x height
// pixels: each cell it crosses keeps its character, in black on the
// cursor's colour. `col` is the cell column (-1: the cell of the cursor's
// own column among the cells inside the frame, so never the frame's first
// or last); only cells that hold a text are changed when texts_only is set.
// The grid is gw cells wide, its column 0 at grid column col0.
void cursor_cells(int width, int height, int rows, int cols, int col, bool texts_only, int gw, int col0,
                  std::vector<SymbolCell>& out);
// The SGR sequence that sets a cell's colours.
void append_cell_colours(std::string& out, ColourMode mode, int fg, int bg);

// The picture as cells of a rows x cols grid.
class SymbolRenderer {
 public:
  void render(const PcFramebuffer& fb, const std::vector<GraphText>& texts, int rows, int cols,
              std::vector<SymbolCell>& out);

 private:
  std::unique_ptr<PcFramebuffer> uncursored_;  // the framebuffer without the time cursor
  std::vector<uint8_t> clean_;                 // the framebuffer without the texts' pixels
  std::vector<uint8_t> paper_;
  std::vector<char> visible_;
};

// Sends a grid to the terminal, only the cells that changed since the last
// paint.
class SymbolPainter {
 public:
  explicit SymbolPainter(ColourMode mode) : mode_(mode) {}
  // The terminal's screen is unknown: the next paint sends every cell.
  void reset() { shown_.clear(); }
  // The terminal was cleared to black: cells that are blank black are not sent.
  void cleared(int rows, int cols);
  void paint(const std::vector<SymbolCell>& grid, int rows, int cols, int row0, int col0, std::string& out);

 private:
  ColourMode mode_;
  std::vector<SymbolCell> shown_;
  int rows_ = 0, cols_ = 0;
};
