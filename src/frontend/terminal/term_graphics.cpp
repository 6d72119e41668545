#include "frontend/terminal/term_graphics.h"

#include <chafa.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {
void cursor_to(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(col + 1) + 'H';
}

void base64_append(std::string& out, const uint8_t* data, size_t n) {
  static const char T[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  size_t i = 0;
  for (; i + 2 < n; i += 3) {
    uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
    out += T[v >> 18], out += T[(v >> 12) & 63], out += T[(v >> 6) & 63], out += T[v & 63];
  }
  if (i < n) {
    uint32_t v = uint32_t(data[i]) << 16 | (i + 1 < n ? uint32_t(data[i + 1]) << 8 : 0);
    out += T[v >> 18], out += T[(v >> 12) & 63];
    out += i + 1 < n ? T[(v >> 6) & 63] : '=';
    out += '=';
  }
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
  struct Canvas {
    ChafaCanvas* canvas;
    int rows, cols, cell_w, cell_h;
  };
  std::vector<Canvas> canvases;
  ~Chafa() {
    for (auto& c : canvases) chafa_canvas_unref(c.canvas);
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
  // Sixel and symbol pictures are drawn here pixel by pixel: however large the
  // window, at most MAX_PICTURE_W x MAX_PICTURE_H pixels (a sixel picture
  // then covers fewer cells; a symbol picture, of at most one cell per
  // framebuffer pixel, samples fewer pixels a cell).
  int fit_cols = term_cols, fit_rows = avail;
  if (protocol == GraphicsProtocol::SIXEL) {
    w = std::min(w, long(MAX_PICTURE_W));
    h = std::min(h, long(MAX_PICTURE_H));
  } else if (protocol == GraphicsProtocol::SYMBOLS) {
    fit_cols = std::min(term_cols, PC_FB_MAX_W);
    fit_rows = std::min(avail, PC_FB_MAX_H);
    b.cell_w = std::clamp(MAX_PICTURE_W / fit_cols, 1, b.cell_w);
    b.cell_h = std::clamp(MAX_PICTURE_H / fit_rows, 1, b.cell_h);
    w = long(fit_cols) * b.cell_w, h = long(fit_rows) * b.cell_h;
  }
  long box_w = w, box_h = h;
  if (w * 3 > h * 4)
    box_w = h * 4 / 3;
  else
    box_h = w * 3 / 4;
  b.cols = std::clamp(int(box_w / b.cell_w), 1, fit_cols);
  b.rows = std::clamp(int(box_h / b.cell_h), 1, fit_rows);
  b.row = (avail - b.rows) / 2;
  b.col = (term_cols - b.cols) / 2;
  return b;
}

namespace {
struct PngJob {
  const PcFramebuffer* fb;
  std::string* out;
};

void png_write_framebuffer(png_structp png, png_infop info, const PngJob& job) {
  const PcFramebuffer& fb = *job.fb;
  int w = std::clamp(fb.width, 1, PC_FB_MAX_W), h = std::clamp(fb.height, 1, PC_FB_MAX_H);
  png_set_write_fn(
      png, job.out,
      [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
      },
      nullptr);
  bool two = fb.colours == 2;
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), two ? 1 : 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color pal[16];
  for (int i = 0; i < 16; ++i) {
    uint32_t rgb = two ? (i ? 0xFFFFFF : 0) : pc_palette_rgb(i);
    pal[i] = {png_byte(rgb >> 16), png_byte(rgb >> 8), png_byte(rgb)};
  }
  png_set_PLTE(png, info, pal, two ? 2 : 16);
  png_set_filter(png, 0, PNG_FILTER_NONE);  // palette pictures compress best unfiltered
  png_write_info(png, info);
  png_set_packing(png);
  std::vector<uint8_t> row(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = fb.pixels + size_t(y) * fb.width;
    for (int x = 0; x < w; ++x) row[size_t(x)] = two ? (src[x] ? 1 : 0) : src[x] & 15;
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
}

// libpng reports errors by longjmp: nothing but the call lives in this frame.
bool png_guarded(png_structp png, png_infop info, const PngJob& job) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_framebuffer(png, info, job);
  return true;
}

// The framebuffer as a palette PNG (1 bit in two-colour mode, else 4).
std::string framebuffer_png(const PcFramebuffer& fb) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  bool ok = info && png_guarded(png, info, PngJob{&fb, &out});
  png_destroy_write_struct(&png, &info);
  if (!ok) out.clear();
  return out;
}
}  // namespace

FrameEncoder::FrameEncoder(GraphicsProtocol protocol, ColourMode colours)
    : protocol_(protocol), colours_(colours), chafa_(new Chafa) {
  // The fallback description carries every sequence chafa can emit; which
  // protocol to use is decided from the terminal's own answers.
  chafa_->term = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
}

FrameEncoder::~FrameEncoder() { delete chafa_; }

void FrameEncoder::encode(const PcFramebuffer& fb, const FrameBox& box, std::string& out) {
  if (protocol_ == GraphicsProtocol::KITTY || protocol_ == GraphicsProtocol::ITERM2) {
    // These take a PNG at the framebuffer's own size and scale it to the box
    // themselves: a few kilobytes where raw pixels would be megabytes.
    std::string png = framebuffer_png(fb);
    std::string b64;
    base64_append(b64, reinterpret_cast<const uint8_t*>(png.data()), png.size());
    cursor_to(out, box.row, box.col);
    if (protocol_ == GraphicsProtocol::ITERM2) {
      out += "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) + ";width=" + std::to_string(box.cols) +
             ";height=" + std::to_string(box.rows) + ";preserveAspectRatio=0:" + b64 + "\a";
      return;
    }
    out += "\x1b_Ga=d,d=A,q=2\x1b\\";  // free the previous frame
    constexpr size_t CHUNK = 4096;
    for (size_t i = 0; i < b64.size() || i == 0; i += CHUNK) {
      bool last = i + CHUNK >= b64.size();
      out += "\x1b_G";
      if (i == 0)
        out += "a=T,f=100,q=2,C=1,c=" + std::to_string(box.cols) + ",r=" + std::to_string(box.rows) + ",";
      out += last ? "m=0;" : "m=1;";
      out.append(b64, i, CHUNK);
      out += "\x1b\\";
    }
    return;
  }
  const int w = std::clamp(fb.width, 1, PC_FB_MAX_W), h = std::clamp(fb.height, 1, PC_FB_MAX_H);
  const int pw = box.cols * box.cell_w, ph = box.rows * box.cell_h;
  bool full = prev_.size() != size_t(w) * h || prev_colours_ != fb.colours || prev_box_.rows != box.rows ||
              prev_box_.cols != box.cols || prev_box_.row != box.row || prev_box_.col != box.col ||
              prev_box_.cell_w != box.cell_w || prev_box_.cell_h != box.cell_h;
  // Which cell columns show a changed pixel. Box pixel X samples framebuffer
  // column X * w / pw, so cell column c samples columns lo(c)..hi(c).
  std::vector<char> dirty(size_t(box.cols), full ? 1 : 0);
  if (!full) {
    std::vector<char> changed(size_t(w), 0);
    bool any = false;
    for (int y = 0; y < h; ++y) {
      const uint8_t* a = fb.pixels + size_t(y) * fb.width;
      const uint8_t* b = prev_.data() + size_t(y) * w;
      if (std::memcmp(a, b, size_t(w)) == 0) continue;
      for (int x = 0; x < w; ++x)
        if (a[x] != b[x]) changed[size_t(x)] = 1, any = true;
    }
    if (!any) return;
    for (int c = 0; c < box.cols; ++c) {
      int lo = int(long(c) * box.cell_w * w / pw), hi = int((long(c + 1) * box.cell_w - 1) * w / pw);
      for (int x = lo; x <= hi && x < w; ++x)
        if (changed[size_t(x)]) dirty[size_t(c)] = 1;
    }
  }
  prev_.assign(fb.pixels, fb.pixels + size_t(w) * h);  // rows are w wide: width never exceeds the maximum
  prev_colours_ = fb.colours;
  prev_box_ = box;

  uint32_t lut[16];
  for (int i = 0; i < 16; ++i) {
    // Two-colour mode shows its foreground white, as the CGA did.
    uint32_t rgb = fb.colours == 2 ? (i ? 0xFFFFFF : 0) : pc_palette_rgb(i);
    lut[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16);  // R,G,B,A in memory
  }
  // Runs of changed columns (close runs joined), each sent as a full-height
  // strip scaled by us, nearest neighbour: one-pixel lines stay crisp and a
  // strip is exactly the cells it covers.
  for (int c0 = 0; c0 < box.cols;) {
    if (!dirty[size_t(c0)]) {
      ++c0;
      continue;
    }
    int c1 = c0;
    while (c1 + 1 < box.cols && (dirty[size_t(c1 + 1)] || (c1 + 2 < box.cols && dirty[size_t(c1 + 2)]))) ++c1;
    int n = c1 - c0 + 1, sw = n * box.cell_w;
    rgba_.resize(size_t(sw) * ph);
    uint32_t* dst = rgba_.data();
    for (int y = 0; y < ph; ++y) {
      const uint8_t* src = fb.pixels + size_t(long(y) * h / ph) * fb.width;
      for (int x = 0; x < sw; ++x) *dst++ = lut[src[long(c0 * box.cell_w + x) * w / pw] & 15];
    }
    ChafaCanvas* canvas = canvas_for(n, box.rows, box.cell_w, box.cell_h);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, reinterpret_cast<const guint8*>(rgba_.data()), sw, ph, sw * 4);
    GString* gs = chafa_canvas_print(canvas, chafa_->term);
    place(std::string_view(gs->str, gs->len), box.row, box.col + c0, out);
    g_string_free(gs, TRUE);
    c0 = c1 + 1;
  }
}

ChafaCanvas* FrameEncoder::canvas_for(int cols, int rows, int cell_w, int cell_h) {
  for (auto& c : chafa_->canvases)
    if (c.cols == cols && c.rows == rows && c.cell_w == cell_w && c.cell_h == cell_h) return c.canvas;
  if (chafa_->canvases.size() >= 8) {  // strips come in many widths: keep a few
    chafa_canvas_unref(chafa_->canvases.front().canvas);
    chafa_->canvases.erase(chafa_->canvases.begin());
  }
  ChafaCanvasConfig* cfg = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(cfg, cols, rows);
  chafa_canvas_config_set_cell_geometry(cfg, cell_w, cell_h);
  chafa_canvas_config_set_pixel_mode(cfg, pixel_mode(protocol_));
  chafa_canvas_config_set_canvas_mode(cfg, canvas_mode(colours_));
  chafa_canvas_config_set_dither_mode(cfg, CHAFA_DITHER_MODE_NONE);
  ChafaCanvas* canvas = chafa_canvas_new(cfg);
  chafa_canvas_config_unref(cfg);
  chafa_->canvases.push_back({canvas, rows, cols, cell_w, cell_h});
  return canvas;
}

void FrameEncoder::place(std::string_view s, int row, int col, std::string& out) const {
  if (protocol_ != GraphicsProtocol::SYMBOLS) {
    cursor_to(out, row, col);
    out.append(s);
    return;
  }
  // Rows come separated by newlines; place each one (output is not cooked).
  size_t start = 0;
  while (start <= s.size()) {
    size_t nl = s.find('\n', start);
    std::string_view line = s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty()) {
      cursor_to(out, row, col);
      out.append(line);
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
    ++row;
  }
  out += "\x1b[0m";
}
