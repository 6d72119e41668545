#include "frontend/terminal/term_graphics.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "frontend/terminal/term_sixel.h"
#include "platform/cp437.h"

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

}  // namespace

FrameBox frame_box(int term_rows, int term_cols, int cell_w, int cell_h, GraphicsProtocol protocol) {
  FrameBox b{};
  b.cell_w = cell_w > 0 ? cell_w : 8;
  b.cell_h = cell_h > 0 ? cell_h : 16;
  term_cols = std::max(1, term_cols);
  if (protocol == GraphicsProtocol::SYMBOLS) {
    // Characters and symbols: the whole terminal, so the texts have room,
    // but at most one cell per framebuffer pixel. The cells' pixels are
    // never drawn; their size is only kept within the picture limit.
    b.rows = std::clamp(term_rows, 1, PC_FB_MAX_H);
    b.cols = std::min(term_cols, PC_FB_MAX_W);
    b.row = (std::max(1, term_rows) - b.rows) / 2;
    b.col = (term_cols - b.cols) / 2;
    b.cell_w = std::clamp(MAX_PICTURE_W / b.cols, 1, b.cell_w);
    b.cell_h = std::clamp(MAX_PICTURE_H / b.rows, 1, b.cell_h);
    b.below = std::max(0, term_rows - b.row - b.rows);
    return b;
  }
  // A picture that reaches the last line may scroll the screen: keep it free.
  int avail = std::max(1, term_rows - 1);
  long w = long(term_cols) * b.cell_w, h = long(avail) * b.cell_h;
  // Sixel pictures are drawn here pixel by pixel: however large the window,
  // at most MAX_PICTURE_W x MAX_PICTURE_H pixels (the picture then covers
  // fewer cells).
  int fit_cols = term_cols, fit_rows = avail;
  if (protocol == GraphicsProtocol::SIXEL) {
    w = std::min(w, long(MAX_PICTURE_W));
    h = std::min(h, long(MAX_PICTURE_H));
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
  b.below = std::max(0, term_rows - b.row - b.rows);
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

bool sixel_texts_as_characters(const FrameBox& box, int width, int height) {
  // Below three quarters an 8 x 8 letter has fewer than 6 x 6 pixels left.
  return long(box.cols) * box.cell_w * 4 < long(width) * 3 || long(box.rows) * box.cell_h * 4 < long(height) * 3;
}

FrameEncoder::FrameEncoder(GraphicsProtocol protocol, ColourMode colours)
    : protocol_(protocol), colours_(colours), symbols_(colours) {}

FrameEncoder::~FrameEncoder() = default;

void FrameEncoder::reset() {
  prev_.clear();
  symbols_.reset();
  overlay_shown_.clear();
}

void FrameEncoder::cleared(const FrameBox& box) {
  // What a cleared screen shows: black, as an all-black framebuffer would.
  prev_.assign(size_t(PC_FB_MAX_W) * PC_FB_MAX_H, 0);
  prev_size_ = {0, 0};
  prev_box_ = box;
  prev_cleared_ = true;
  symbols_.cleared(box.rows, box.cols);
  overlay_shown_.clear();
}

void FrameEncoder::encode(const PcFramebuffer& fb, const FrameBox& box, std::string& out) {
  encode(fb, graph_texts(), box, out);
}

void FrameEncoder::encode(const PcFramebuffer& fb, const std::vector<GraphText>& texts, const FrameBox& box,
                          std::string& out) {
  if (protocol_ == GraphicsProtocol::SYMBOLS) {
    symbol_renderer_.render(fb, texts, box.rows, box.cols, grid_);
    symbols_.paint(grid_, box.rows, box.cols, box.row, box.col, out);
    return;
  }
  const int shown_w = box.cols * box.cell_w;
  if (protocol_ == GraphicsProtocol::KITTY || protocol_ == GraphicsProtocol::ITERM2) {
    if (prev_cleared_) {
      // The screen is black already: a black picture need not be sent.
      const size_t n = size_t(std::clamp(fb.width, 1, PC_FB_MAX_W)) * std::clamp(fb.height, 1, PC_FB_MAX_H);
      if (std::all_of(fb.pixels, fb.pixels + n, [](uint8_t p) { return p == 0; })) return;
      prev_cleared_ = false;
    }
    // These take a PNG at the framebuffer's own size and scale it to the box
    // themselves: a few kilobytes where raw pixels would be megabytes.
    std::string png = framebuffer_png(with_cursor(fb, shown_w));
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
      if (i == 0) out += "a=T,f=100,q=2,C=1,c=" + std::to_string(box.cols) + ",r=" + std::to_string(box.rows) + ",";
      out += last ? "m=0;" : "m=1;";
      out.append(b64, i, CHUNK);
      out += "\x1b\\";
    }
    return;
  }
  const int w = std::clamp(fb.width, 1, PC_FB_MAX_W), h = std::clamp(fb.height, 1, PC_FB_MAX_H);
  if (!sixel_texts_as_characters(box, w, h)) {
    overlay_shown_.clear();
    encode_sixel(with_cursor(fb, shown_w), box, out, nullptr, nullptr);
    return;
  }
  // Scaled down this far, the chart's small texts blur: the picture goes out
  // without them and each text is written over it as characters in its
  // colours, placed as on a text terminal (the margins beside the picture
  // included). A sixel covers the characters of its cells, so they are
  // written again wherever a part of the picture was sent.
  if (!clean_fb_) clean_fb_ = std::make_unique<PcFramebuffer>();
  PcFramebuffer& clean = *clean_fb_;
  take_out_texts(fb, texts, clean_pixels_, paper_, visible_);
  clean.active = fb.active, clean.width = w, clean.height = h, clean.colours = fb.colours;
  std::memcpy(clean.pixels, clean_pixels_.data(), clean_pixels_.size());
  const int band = graph_cursor_present(clean.pixels, w, h, fb.colours, shown_w);
  const int spill = box.col, gw = box.cols + 2 * spill, gh = box.rows + box.below;
  std::vector<SymbolCell> cells(size_t(gh) * gw, SymbolCell{0, 0, 0});
  text_cells(fb, texts, paper_, visible_, box.rows, box.cols, spill, box.below, cells);
  // Texts the cursor's band passes under show it in reverse video.
  if (band >= 0)
    cursor_cells(w, h, box.rows, box.cols, int(int64_t(band) * shown_w / w) / box.cell_w, true, gw, spill, cells);
  if (overlay_shown_.size() != cells.size()) overlay_shown_.assign(cells.size(), SymbolCell{0, 0, 0});
  std::vector<char> changed(size_t(box.rows) * box.cols, 0), sent;
  for (int r = 0; r < box.rows; ++r)
    for (int c = 0; c < box.cols; ++c) {
      size_t g = size_t(r) * gw + spill + c;
      changed[size_t(r) * box.cols + c] = cells[g] != overlay_shown_[g];
    }
  encode_sixel(clean, box, out, &changed, &sent);
  int at_row = -1, at_col = -1, fg = -1, bg = -1;
  for (int r = 0; r < gh; ++r)
    for (int x = 0; x < gw; ++x) {
      const size_t g = size_t(r) * gw + x;
      const bool inside = r < box.rows && x >= spill && x < spill + box.cols;
      const bool resent = inside && sent[size_t(r) * box.cols + x - spill];
      SymbolCell cell = cells[g];
      if (cell.ch == 0) {
        if (inside || cell == overlay_shown_[g]) continue;
        cell = {U' ', 0, 0};  // a text left the margin: black again
      } else if (!resent && cell == overlay_shown_[g]) {
        continue;
      }
      if (r != at_row || x != at_col) cursor_to(out, box.row + r, box.col - spill + x);
      if (cell.fg != fg || cell.bg != bg) append_cell_colours(out, colours_, cell.fg, cell.bg);
      fg = cell.fg, bg = cell.bg;
      utf8_append(out, cell.ch);
      at_row = r, at_col = x + 1;
    }
  if (fg >= 0) out += "\x1b[0m";
  overlay_shown_ = std::move(cells);
}

void FrameEncoder::encode_sixel(const PcFramebuffer& fb, const FrameBox& box, std::string& out,
                                const std::vector<char>* also_dirty, std::vector<char>* sent) {
  const int w = std::clamp(fb.width, 1, PC_FB_MAX_W), h = std::clamp(fb.height, 1, PC_FB_MAX_H);
  const int pw = box.cols * box.cell_w, ph = box.rows * box.cell_h;
  const bool same_box = prev_box_.rows == box.rows && prev_box_.cols == box.cols && prev_box_.row == box.row &&
                        prev_box_.col == box.col && prev_box_.cell_w == box.cell_w && prev_box_.cell_h == box.cell_h;
  bool full = prev_.empty() || !same_box ||
              (!prev_cleared_ && (prev_size_.first != w || prev_size_.second != h || prev_colours_ != fb.colours));
  // Which cells show a changed pixel. Scaled up, box pixel X shows
  // framebuffer column X * w / pw, so column x is seen by box pixels
  // ceil(x * pw / w) up to ceil((x + 1) * pw / w) - 1; scaled down, box pixel
  // X stands for columns X * w / pw up to (X + 1) * w / pw, so column x counts
  // for x * pw / w and perhaps the next.
  std::vector<char> dirty(size_t(box.rows) * box.cols, full ? 1 : 0);
  if (!full) {
    auto seen = [](int v, int scaled, int src, bool last) {
      if (scaled < src) return std::min(scaled - 1, int(int64_t(v + (last ? 1 : 0)) * scaled / src));
      return int((int64_t(v + (last ? 1 : 0)) * scaled + src - 1) / src) - (last ? 1 : 0);
    };
    bool any = false;
    for (int y = 0; y < h; ++y) {
      const uint8_t* a = fb.pixels + size_t(y) * fb.width;
      const uint8_t* b = prev_.data() + size_t(y) * PC_FB_MAX_W;
      if (std::memcmp(a, b, size_t(w)) == 0) continue;
      int Y0 = seen(y, ph, h, false), Y1 = seen(y, ph, h, true);
      if (Y0 > Y1) continue;
      for (int x = 0; x < w; ++x) {
        if (a[x] == b[x]) continue;
        int X0 = seen(x, pw, w, false), X1 = seen(x, pw, w, true);
        if (X0 > X1) continue;
        for (int r = Y0 / box.cell_h; r <= std::min(Y1 / box.cell_h, box.rows - 1); ++r)
          for (int c = X0 / box.cell_w; c <= std::min(X1 / box.cell_w, box.cols - 1); ++c)
            dirty[size_t(r) * box.cols + c] = 1, any = true;
      }
    }
    if (also_dirty)
      for (size_t i = 0; i < dirty.size(); ++i)
        if ((*also_dirty)[i]) dirty[i] = 1, any = true;
    if (!any) {
      if (sent) sent->assign(dirty.size(), 0);
      bool cleared = prev_cleared_;  // still nothing sent since the clear
      keep(fb, box);
      prev_cleared_ = cleared;
      return;
    }
    // The first picture on a cleared screen, or most of the box changed:
    // one whole picture, which costs less than its many pieces.
    if (prev_cleared_ || std::count(dirty.begin(), dirty.end(), 1) * 2 > long(dirty.size()))
      std::fill(dirty.begin(), dirty.end(), 1);
  }
  keep(fb, box);
  // Rectangles of dirty cells: runs in a row (gaps of up to two cells
  // joined), grown downwards while the next row has the same run.
  struct Rect {
    int c0, c1, r0, r1;
  };
  std::vector<Rect> open, done;
  for (int r = 0; r <= box.rows; ++r) {
    std::vector<Rect> runs;
    for (int c = 0; r < box.rows && c < box.cols;) {
      if (!dirty[size_t(r) * box.cols + c]) {
        ++c;
        continue;
      }
      int e = c + 1;
      for (;;) {
        int next = e;
        while (next < box.cols && next < e + 3 && !dirty[size_t(r) * box.cols + next]) ++next;
        if (next < box.cols && next < e + 3) {
          e = next + 1;
          continue;
        }
        break;
      }
      runs.push_back({c, e, r, r + 1});
      c = e;
    }
    std::vector<Rect> still;
    for (Rect& o : open) {
      auto m = std::find_if(runs.begin(), runs.end(), [&](const Rect& q) { return q.c0 == o.c0 && q.c1 == o.c1; });
      if (m != runs.end()) {
        o.r1 = r + 1;
        still.push_back(o);
        runs.erase(m);
      } else {
        done.push_back(o);
      }
    }
    for (const Rect& q : runs) still.push_back(q);
    open = std::move(still);
  }
  if (sent) sent->assign(dirty.size(), 0);
  for (const Rect& q : done) {
    cursor_to(out, box.row + q.r0, box.col + q.c0);
    sixel_encode(fb, pw, ph, q.c0 * box.cell_w, q.r0 * box.cell_h, q.c1 * box.cell_w, q.r1 * box.cell_h, out);
    if (sent)
      for (int r = q.r0; r < q.r1; ++r) std::fill_n(sent->begin() + r * box.cols + q.c0, q.c1 - q.c0, 1);
  }
}

const PcFramebuffer& FrameEncoder::with_cursor(const PcFramebuffer& fb, int shown_w) {
  if (!graph_cursor().shown) return fb;
  const int w = std::clamp(fb.width, 1, PC_FB_MAX_W), h = std::clamp(fb.height, 1, PC_FB_MAX_H);
  if (!shown_fb_) shown_fb_ = std::make_unique<PcFramebuffer>();
  PcFramebuffer& s = *shown_fb_;
  s.active = fb.active, s.width = w, s.height = h, s.colours = fb.colours, s.generation = fb.generation;
  for (int y = 0; y < h; ++y) std::memcpy(s.pixels + size_t(y) * w, fb.pixels + size_t(y) * fb.width, size_t(w));
  graph_cursor_present(s.pixels, w, h, fb.colours, shown_w);
  return s;
}

void FrameEncoder::keep(const PcFramebuffer& fb, const FrameBox& box) {
  const int w = std::clamp(fb.width, 1, PC_FB_MAX_W), h = std::clamp(fb.height, 1, PC_FB_MAX_H);
  prev_.resize(size_t(PC_FB_MAX_W) * PC_FB_MAX_H);
  for (int y = 0; y < h; ++y) std::memcpy(&prev_[size_t(y) * PC_FB_MAX_W], fb.pixels + size_t(y) * fb.width, size_t(w));
  prev_size_ = {w, h};
  prev_colours_ = fb.colours;
  prev_box_ = box;
  prev_cleared_ = false;
}
