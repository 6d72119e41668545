#include "frontend/terminal/term_graphics.h"

#include <chafa.h>

#include <algorithm>

namespace {
void cursor_to(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(col + 1) + 'H';
}

ChafaPixelMode pixel_mode(GraphicsProtocol p) {
  switch (p) {
    case GraphicsProtocol::SIXEL: return CHAFA_PIXEL_MODE_SIXELS;
    case GraphicsProtocol::KITTY: return CHAFA_PIXEL_MODE_KITTY;
    case GraphicsProtocol::ITERM2: return CHAFA_PIXEL_MODE_ITERM2;
    case GraphicsProtocol::SYMBOLS: break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

ChafaCanvasMode canvas_mode(ColourMode c) {
  switch (c) {
    case ColourMode::DIRECT: return CHAFA_CANVAS_MODE_TRUECOLOR;
    case ColourMode::INDEXED: return CHAFA_CANVAS_MODE_INDEXED_240;
    case ColourMode::ANSI16: return CHAFA_CANVAS_MODE_INDEXED_16;
    case ColourMode::MONO: break;
  }
  return CHAFA_CANVAS_MODE_FGBG;
}
}  // namespace

struct FrameEncoder::Chafa {
  ChafaTermInfo* term = nullptr;
  ChafaCanvas* canvas = nullptr;
  int rows = 0, cols = 0, cell_w = 0, cell_h = 0;
  ~Chafa() {
    if (canvas) chafa_canvas_unref(canvas);
    if (term) chafa_term_info_unref(term);
  }
};

FrameBox frame_box(int term_rows, int term_cols, int cell_w, int cell_h, GraphicsProtocol protocol) {
  FrameBox b{};
  b.cell_w = cell_w > 0 ? cell_w : 8;
  b.cell_h = cell_h > 0 ? cell_h : 16;
  // A picture that reaches the last line may scroll the screen: keep it free.
  int avail = std::max(1, term_rows - (protocol == GraphicsProtocol::SYMBOLS ? 0 : 1));
  term_cols = std::max(1, term_cols);
  long w = long(term_cols) * b.cell_w, h = long(avail) * b.cell_h;
  long box_w = w, box_h = h;
  if (w * 3 > h * 4)
    box_w = h * 4 / 3;
  else
    box_h = w * 3 / 4;
  b.cols = std::clamp(int(box_w / b.cell_w), 1, term_cols);
  b.rows = std::clamp(int(box_h / b.cell_h), 1, avail);
  b.row = (avail - b.rows) / 2;
  b.col = (term_cols - b.cols) / 2;
  return b;
}

FrameEncoder::FrameEncoder(GraphicsProtocol protocol, ColourMode colours)
    : protocol_(protocol), colours_(colours), chafa_(new Chafa) {
  // The fallback description carries every sequence chafa can emit; which
  // protocol to use is decided from the terminal's own answers.
  chafa_->term = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
}

FrameEncoder::~FrameEncoder() { delete chafa_; }

void FrameEncoder::encode(const PcFramebuffer& fb, const FrameBox& box, std::string& out) {
  int w = std::clamp(fb.width, 1, PC_FB_MAX_W), h = std::clamp(fb.height, 1, PC_FB_MAX_H);
  uint32_t rgba[16];
  for (int i = 0; i < 16; ++i) {
    // Two-colour mode shows its foreground white, as the CGA did.
    uint32_t rgb = fb.colours == 2 ? (i ? 0xFFFFFF : 0) : pc_palette_rgb(i);
    rgba[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16);  // R,G,B,A in memory
  }
  rgba_.resize(size_t(w) * h * 4);
  uint32_t* dst = reinterpret_cast<uint32_t*>(rgba_.data());
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = fb.pixels + size_t(y) * fb.width;
    for (int x = 0; x < w; ++x) *dst++ = rgba[src[x] & 15];
  }

  if (!chafa_->canvas || chafa_->rows != box.rows || chafa_->cols != box.cols || chafa_->cell_w != box.cell_w ||
      chafa_->cell_h != box.cell_h) {
    if (chafa_->canvas) chafa_canvas_unref(chafa_->canvas);
    ChafaCanvasConfig* cfg = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(cfg, box.cols, box.rows);
    chafa_canvas_config_set_cell_geometry(cfg, box.cell_w, box.cell_h);
    chafa_canvas_config_set_pixel_mode(cfg, pixel_mode(protocol_));
    chafa_canvas_config_set_canvas_mode(cfg, canvas_mode(colours_));
    chafa_canvas_config_set_dither_mode(cfg, CHAFA_DITHER_MODE_NONE);
    chafa_->canvas = chafa_canvas_new(cfg);
    chafa_canvas_config_unref(cfg);
    chafa_->rows = box.rows;
    chafa_->cols = box.cols;
    chafa_->cell_w = box.cell_w;
    chafa_->cell_h = box.cell_h;
  }
  chafa_canvas_draw_all_pixels(chafa_->canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba_.data(), w, h, w * 4);
  GString* gs = chafa_canvas_print(chafa_->canvas, chafa_->term);
  if (protocol_ == GraphicsProtocol::SYMBOLS) {
    // Rows come separated by newlines; place each one (output is not cooked).
    int row = box.row;
    size_t start = 0;
    std::string_view s(gs->str, gs->len);
    while (start <= s.size()) {
      size_t nl = s.find('\n', start);
      std::string_view line = s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
      if (!line.empty()) {
        cursor_to(out, row, box.col);
        out.append(line);
      }
      if (nl == std::string_view::npos) break;
      start = nl + 1;
      ++row;
    }
    out += "\x1b[0m";
  } else {
    if (protocol_ == GraphicsProtocol::KITTY) out += "\x1b_Ga=d,d=A\x1b\\";  // free the previous frame
    cursor_to(out, box.row, box.col);
    out.append(gs->str, gs->len);
  }
  g_string_free(gs, TRUE);
}
