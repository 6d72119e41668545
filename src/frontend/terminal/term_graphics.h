// Graphics mode in a terminal: the framebuffer as one picture through libchafa,
// in the best image protocol the terminal answered to, or as Unicode symbols.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/terminal/term_output.h"
#include "platform/framebuffer.h"

enum class GraphicsProtocol { SYMBOLS, SIXEL, KITTY, ITERM2 };

// Where the picture goes: a box of whole cells at the screen's 4:3 shape, as
// large as the terminal allows, centred. Cell size 0 is taken as 8 x 16.
struct FrameBox {
  int row, col;    // top-left cell, 0-based
  int rows, cols;  // size in cells
  int cell_w, cell_h;
};
// The largest picture drawn pixel by pixel (sixel, symbols): four times the
// VGA screen each way.
constexpr int MAX_PICTURE_W = 2560, MAX_PICTURE_H = 1920;
FrameBox frame_box(int term_rows, int term_cols, int cell_w, int cell_h, GraphicsProtocol protocol);

class FrameEncoder {
 public:
  FrameEncoder(GraphicsProtocol protocol, ColourMode colours);
  ~FrameEncoder();
  FrameEncoder(const FrameEncoder&) = delete;
  FrameEncoder& operator=(const FrameEncoder&) = delete;
  GraphicsProtocol protocol() const { return protocol_; }
  // Appends the bytes that show the framebuffer in the box (with the cursor
  // moves that place it). Sixel and symbol pictures send only the cell
  // columns that changed since the last call; reset() makes the next whole.
  void encode(const PcFramebuffer& fb, const FrameBox& box, std::string& out);
  void reset() { prev_.clear(); }

 private:
  GraphicsProtocol protocol_;
  ColourMode colours_;
  struct Chafa;
  Chafa* chafa_;
  std::vector<uint32_t> rgba_;  // one strip, RGBA bytes in memory order
  std::vector<uint8_t> prev_;  // the framebuffer as last sent
  int prev_colours_ = 0;
  FrameBox prev_box_{};
  struct ChafaCanvas* canvas_for(int cols, int rows, int cell_w, int cell_h);
  void place(std::string_view s, int row, int col, std::string& out) const;
};
