// Graphics mode in a terminal: the framebuffer as a picture in the best image
// protocol the terminal answered to (kitty, sixel, iTerm2), or as text and
// Unicode symbols.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/terminal/term_output.h"
#include "frontend/terminal/term_symbols.h"
#include "platform/framebuffer.h"

enum class GraphicsProtocol { SYMBOLS, SIXEL, KITTY, ITERM2 };

// Where the picture goes: a box of whole cells at the screen's 4:3 shape, as
// large as the terminal allows, centred; symbols take the whole terminal.
// Cell size 0 is taken as 8 x 16.
struct FrameBox {
  int row, col;    // top-left cell, 0-based
  int rows, cols;  // size in cells
  int cell_w, cell_h;
  int below;  // terminal rows under the box
};
// The largest picture drawn pixel by pixel (sixel, symbols): four times the
// VGA screen each way.
constexpr int MAX_PICTURE_W = 2560, MAX_PICTURE_H = 1920;
FrameBox frame_box(int term_rows, int term_cols, int cell_w, int cell_h, GraphicsProtocol protocol);

// Whether a sixel picture in this box shows the screen's texts as
// characters over it: when it is scaled to less than three quarters of the
// framebuffer's width or height, where the small texts would blur.
bool sixel_texts_as_characters(const FrameBox& box, int width, int height);

class FrameEncoder {
 public:
  FrameEncoder(GraphicsProtocol protocol, ColourMode colours);
  ~FrameEncoder();
  FrameEncoder(const FrameEncoder&) = delete;
  FrameEncoder& operator=(const FrameEncoder&) = delete;
  GraphicsProtocol protocol() const { return protocol_; }
  // Appends the bytes that show the framebuffer and its texts in the box
  // (with the cursor moves that place it). Sixel and symbol pictures send
  // only the cells that changed since the last call; reset() makes the next
  // whole, cleared() says the terminal shows black in the box.
  void encode(const PcFramebuffer& fb, const std::vector<GraphText>& texts, const FrameBox& box, std::string& out);
  // The screen's own texts (graph_texts()).
  void encode(const PcFramebuffer& fb, const FrameBox& box, std::string& out);
  void reset();
  void cleared(const FrameBox& box);

 private:
  // Sends the cells that changed, and those of also_dirty; sent (when given)
  // marks every cell a part of the picture went to.
  void encode_sixel(const PcFramebuffer& fb, const FrameBox& box, std::string& out, const std::vector<char>* also_dirty,
                    std::vector<char>* sent);
  void keep(const PcFramebuffer& fb, const FrameBox& box);
  // The framebuffer with the time cursor as it is shown at shown_w pixels
  // (graph_cursor_present), in a copy; fb itself when no cursor is noted.
  const PcFramebuffer& with_cursor(const PcFramebuffer& fb, int shown_w);
  std::unique_ptr<PcFramebuffer> shown_fb_;
  GraphicsProtocol protocol_;
  ColourMode colours_;
  // Sixel: the framebuffer as last sent (rows PC_FB_MAX_W apart).
  std::vector<uint8_t> prev_;
  std::pair<int, int> prev_size_{0, 0};
  int prev_colours_ = 0;
  bool prev_cleared_ = false;
  FrameBox prev_box_{};
  // Sixel scaled down: the picture without its texts, and the texts as
  // characters over it (the box's rows by its columns and margins).
  std::unique_ptr<PcFramebuffer> clean_fb_;
  std::vector<uint8_t> clean_pixels_, paper_;
  std::vector<char> visible_;
  std::vector<SymbolCell> overlay_shown_;
  // Symbols.
  SymbolRenderer symbol_renderer_;
  SymbolPainter symbols_;
  std::vector<SymbolCell> grid_;
};
