#include "frontend/terminal/term_symbols.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/graphics_texts.h"

namespace {
// The 2 x 2 block characters by quadrant bits: 1 upper left, 2 upper right,
// 4 lower left, 8 lower right.
const char32_t QUADRANTS[16] = {U' ', U'▘', U'▝', U'▀', U'▖', U'▌', U'▞', U'▛',
                                U'▗', U'▚', U'▐', U'▜', U'▄', U'▙', U'▟', U'█'};

// A cell's 2 x 4 dots as bits: column-major as braille numbers its dots,
// bit k of column 0 row k (k < 3), bit 3 + k of column 1 row k, bit 6 and 7
// the bottom row.
int dot_bit(int sx, int sy) { return sy < 3 ? sx * 3 + sy : 6 + sx; }

// Dots 0, 1, 3 and 4 (0x1B) are the whole upper half, so the quadrant index is 1 | 2 = 3, the
// upper half block. Dot 0 alone splits a pair and gives braille U+2801, whose low byte is the dot
// mask itself.
char32_t glyph(int dots) {
  auto on = [dots](int sx, int sy) { return (dots >> dot_bit(sx, sy)) & 1; };
  // Dots that pair up in halves of the cell's height are shown as solid
  // quadrants; anything finer as braille.
  bool quads = true;
  for (int sx = 0; sx < 2; ++sx) quads = quads && on(sx, 0) == on(sx, 1) && on(sx, 2) == on(sx, 3);
  if (quads) return QUADRANTS[on(0, 0) | on(1, 0) << 1 | on(0, 2) << 2 | on(1, 2) << 3];
  return char32_t(0x2800 + dots);
}

// The end of one span is the start of the next, so no pixel is missed or shared: 200 pixels in 3
// parts start at 0, 66 and 133. With more parts than pixels a span can be empty, which callers
// widen to one pixel.
int span_lo(int i, int n, int total) { return int(int64_t(i) * total / n); }

// The extra 1 demands an empty column between two texts on a row: after a text at column 0 with
// length 5, one at column 5 touches and one at column 6 does not.
bool touches(const TextPlace& a, const TextPlace& b) {
  return a.row == b.row && a.col < b.col + b.len + 1 && b.col < a.col + a.len + 1;
}
bool across(const TextPlace& a, const TextPlace& b) { return a.col < b.col + b.len + 1 && b.col < a.col + a.len + 1; }
}  // namespace

std::vector<TextPlace> place_texts(const std::vector<GraphText>& texts, int width, int height, int rows, int cols,
                                   int spill, int below) {
  std::vector<TextPlace> at(texts.size(), TextPlace{0, 0, 0});
  if (rows <= 0 || cols <= 0 || width <= 0 || height <= 0) return at;
  spill = std::max(spill, 0);
  std::vector<int> ideal_col(texts.size()), lo_col(texts.size()), hi_col(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    const GraphText& t = texts[i];
    int len = int(std::min<size_t>(t.text.size(), size_t(cols + 2 * spill)));
    double scale = double(cols) / width;
    double c = t.horiz == LEFT_TEXT    ? t.left * scale
               : t.horiz == RIGHT_TEXT ? (t.left + t.width) * scale - len
                                       : (t.left + t.width / 2.0) * scale - len / 2.0;
    // A text placed between the screen's first and last pixel columns (where
    // a frame's sides stand) keeps off the grid's first and last columns.
    const int anchor = t.horiz == LEFT_TEXT ? t.left : t.horiz == RIGHT_TEXT ? t.left + t.width : t.left + t.width / 2;
    const bool inside = anchor >= 1 && anchor <= width - 2 && len + 2 <= cols;
    lo_col[i] = inside ? 1 : -spill;
    hi_col[i] = inside ? cols - 1 - len : cols + spill - len;
    ideal_col[i] = std::clamp(int(std::lround(c)), lo_col[i], hi_col[i]);
    int row = int(std::floor((t.top + t.height / 2.0) * rows / height));
    at[i] = {std::clamp(row, 0, rows - 1), ideal_col[i], len};
  }
  std::vector<size_t> order(texts.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return at[a].row != at[b].row ? at[a].row < at[b].row : texts[a].top < texts[b].top;
  });
  // Downwards: below every earlier text it would touch, after trying a
  // small step sideways.
  for (size_t k = 0; k < order.size(); ++k) {
    TextPlace& p = at[order[k]];
    if (p.len == 0) continue;
    const int ideal_row = p.row, c0 = ideal_col[order[k]];
    TextPlace best{};
    bool found = false;
    for (int dc : {0, 1, -1, 2, -2}) {
      TextPlace q{ideal_row, std::clamp(c0 + dc, lo_col[order[k]], hi_col[order[k]]), p.len};
      for (bool moved = true; moved;) {
        moved = false;
        for (size_t j = 0; j < k; ++j) {
          const TextPlace& o = at[order[j]];
          if (o.len && touches(q, o)) q.row = o.row + 1, moved = true;
        }
      }
      if (!found || q.row < best.row) best = q, found = true;
    }
    p = best;
  }
  // Upwards from the last row where the downward pass ran out of rows.
  for (size_t k = order.size(); k-- > 0;) {
    TextPlace& p = at[order[k]];
    if (p.len == 0) continue;
    int limit = rows - 1 + std::max(below, 0);
    for (size_t j = k + 1; j < order.size(); ++j) {
      const TextPlace& o = at[order[j]];
      if (o.len && across(p, o) && o.row <= p.row) limit = std::min(limit, o.row - 1);
    }
    if (p.row > limit) p.row = std::max(limit, 0);
  }
  return at;
}

void take_out_texts(const PcFramebuffer& fb, const std::vector<GraphText>& texts, std::vector<uint8_t>& clean,
                    std::vector<uint8_t>& paper, std::vector<char>& visible) {
  const int w = std::clamp(fb.width, 1, PC_FB_MAX_W), h = std::clamp(fb.height, 1, PC_FB_MAX_H);
  clean.resize(size_t(w) * h);
  // Rows are fb.width apart in the source but w apart in the copy.
  for (int y = 0; y < h; ++y) std::memcpy(&clean[size_t(y) * w], fb.pixels + size_t(y) * fb.width, size_t(w));
  paper.assign(texts.size(), 0);
  visible.assign(texts.size(), 1);
  for (size_t i = 0; i < texts.size(); ++i) {
    const GraphText& t = texts[i];
    int x0 = std::max(t.left, 0), x1 = std::min(t.left + t.width, w);
    int y0 = std::max(t.top, 0), y1 = std::min(t.top + t.height, h);
    int count[16] = {};
    // Counts come from the untouched framebuffer, so wiping an earlier overlapping text does not
    // alter them. A box wholly outside the picture counts nothing and its text becomes invisible.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ++count[fb.pixels[size_t(y) * fb.width + x] & 15];
    int ink = t.colour & 15, best = -1;
    for (int c = 0; c < 16; ++c)
      if (c != ink && count[c] > 0 && (best < 0 || count[c] > count[best])) best = c;
    if (count[ink] == 0) visible[i] = 0;  // nothing of it on the screen
    paper[i] = uint8_t(best < 0 ? 0 : best);
    // A box filled with colour 0 alone looks the same as empty black, so it is not taken for a
    // text.
    if (best < 0 && ink == 0) visible[i] = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint8_t& p = clean[size_t(y) * w + x];
        if ((p & 15) == ink) p = paper[i];
      }
  }
}

namespace {
// The colours of the clean picture (w x h) in the pixels of grid cell (r, c)
// of a rows x cols grid, as bits; 0 outside the grid.
uint16_t cell_colours(const std::vector<uint8_t>& clean, int w, int h, int rows, int cols, int r, int c) {
  if (r < 0 || r >= rows || c < 0 || c >= cols) return 0;
  const int x0 = span_lo(c, cols, w), x1 = std::max(span_lo(c + 1, cols, w), x0 + 1);
  const int y0 = span_lo(r, rows, h), y1 = std::max(span_lo(r + 1, rows, h), y0 + 1);
  uint16_t m = 0;
  for (int y = y0; y < y1 && y < h; ++y)
    for (int x = x0; x < x1 && x < w; ++x) m = uint16_t(m | 1u << (clean[size_t(y) * w + x] & 15));
  return m;
}
}  // namespace

void text_cells(const PcFramebuffer& fb, const std::vector<GraphText>& texts, const std::vector<uint8_t>& paper,
                const std::vector<char>& visible, int rows, int cols, int spill, int below,
                std::vector<SymbolCell>& out, const std::vector<uint8_t>* clean) {
  const int w = std::clamp(fb.width, 1, PC_FB_MAX_W), h = std::clamp(fb.height, 1, PC_FB_MAX_H);
  const bool two = fb.colours == 2;
  auto shown = [two](int p) { return uint8_t(two ? (p ? 15 : 0) : p & 15); };
  const int gw = cols + 2 * spill;
  std::vector<TextPlace> at = place_texts(texts, w, h, rows, cols, spill, below);
  // In the order of the list, so a later text wins where two still meet.
  for (size_t i = 0; i < texts.size(); ++i) {
    if (!visible[i] || at[i].len == 0) continue;
    // Lines of the picture that cross the text (colours other than its ink
    // and paper in a letter's cell, but not in both cells beside the text,
    // where a line running along the row would be) show as the letter in
    // black on the line's colour, so the text does not hide them.
    uint16_t along = 0xFFFF;
    if (clean) {
      const int r = at[i].row, c0 = at[i].col, c1 = at[i].col + at[i].len - 1;
      along = uint16_t(cell_colours(*clean, w, h, rows, cols, r, c0 - 1) &
                       cell_colours(*clean, w, h, rows, cols, r, c1 + 1));
      along = uint16_t(along | 1u << (texts[i].colour & 15) | 1u << (paper[i] & 15));
    }
    for (int k = 0; k < at[i].len; ++k) {
      SymbolCell& cell = out[size_t(at[i].row) * gw + at[i].col + spill + k];
      cell = {cp437_to_unicode(uint8_t(texts[i].text[size_t(k)])), shown(texts[i].colour), shown(paper[i])};
      if (!clean) continue;
      const uint16_t under = uint16_t(cell_colours(*clean, w, h, rows, cols, at[i].row, at[i].col + k) & ~along);
      if (under == 0) continue;
      int line = 15;
      while (!(under >> line & 1)) --line;
      cell.fg = shown(line) == 0 ? 15 : 0;
      cell.bg = shown(line);
    }
  }
}

void SymbolRenderer::render(const PcFramebuffer& fb, const std::vector<GraphText>& texts, int rows, int cols,
                            std::vector<SymbolCell>& out) {
  const int w = std::clamp(fb.width, 1, PC_FB_MAX_W), h = std::clamp(fb.height, 1, PC_FB_MAX_H);
  const bool two = fb.colours == 2;
  auto shown = [two](int p) { return uint8_t(two ? (p ? 15 : 0) : p & 15); };
  // Each text's paper: the commonest other colour in its box. Its own ink is
  // taken out of the picture, so that only the characters show it.
  // The time cursor is shown as a column of cells of its own below, not
  // as the dots of its one pixel column: it is taken out first.
  const PcFramebuffer* src = &fb;
  if (graph_cursor().shown) {
    if (!uncursored_) uncursored_ = std::make_unique<PcFramebuffer>();
    PcFramebuffer& u = *uncursored_;
    u.active = fb.active, u.width = w, u.height = h, u.colours = fb.colours, u.generation = fb.generation;
    for (int y = 0; y < h; ++y) std::memcpy(u.pixels + size_t(y) * w, fb.pixels + size_t(y) * fb.width, size_t(w));
    graph_cursor_remove(u.pixels, w, h, fb.colours);
    src = &u;
  }
  take_out_texts(*src, texts, clean_, paper_, visible_);

  out.resize(size_t(rows) * cols);
  for (int r = 0; r < rows; ++r) {
    int ys[5];
    int y0 = span_lo(r, rows, h), y1 = std::max(span_lo(r + 1, rows, h), y0 + 1);
    for (int k = 0; k <= 4; ++k) ys[k] = y0 + (y1 - y0) * k / 4;
    for (int c = 0; c < cols; ++c) {
      int x0 = span_lo(c, cols, w), x1 = std::max(span_lo(c + 1, cols, w), x0 + 1);
      int xs[3] = {x0, x0 + (x1 - x0) / 2, x1};
      int count[16] = {};
      uint16_t present[8] = {};
      for (int sy = 0; sy < 4; ++sy) {
        int ya = std::min(ys[sy], h - 1), yb = std::max(ys[sy + 1], ya + 1);
        for (int sx = 0; sx < 2; ++sx) {
          int xa = std::min(xs[sx], w - 1), xb = std::max(xs[sx + 1], xa + 1);
          uint16_t m = 0;
          for (int y = ya; y < yb && y < h; ++y) {
            const uint8_t* row = &clean_[size_t(y) * w];
            for (int x = xa; x < xb && x < w; ++x) {
              uint8_t p = row[x] & 15;
              ++count[p];
              m = uint16_t(m | 1u << p);
            }
          }
          present[dot_bit(sx, sy)] = m;
        }
      }
      int bg = 0;
      for (int k = 1; k < 16; ++k)
        if (count[k] > count[bg]) bg = k;
      int fg = -1;
      for (int k = 0; k < 16; ++k)
        if (k != bg && count[k] > 0 && (fg < 0 || count[k] > count[fg])) fg = k;
      SymbolCell& cell = out[size_t(r) * cols + c];
      if (fg < 0) {
        cell = {U' ', shown(bg), shown(bg)};
        continue;
      }
      int dots = 0;
      for (int b = 0; b < 8; ++b)
        if (present[b] & ~(1u << bg)) dots |= 1 << b;
      cell = {glyph(dots), shown(fg), shown(bg)};
    }
  }

  text_cells(*src, texts, paper_, visible_, rows, cols, 0, 0, out, &clean_);
  cursor_cells(w, h, rows, cols, -1, false, cols, 0, out);
}

void cursor_cells(int width, int height, int rows, int cols, int col, bool texts_only, int gw, int col0,
                  std::vector<SymbolCell>& out) {
  const GraphCursor c = graph_cursor();
  if (!c.shown || width < 3 || height < 1 || rows < 1 || cols < 1) return;
  if (col < 0) {
    if (c.x < 0 || c.x >= width) return;
    // Inside the frame the cursor keeps off the frame's cells.
    col = c.x >= 1 && c.x <= width - 2 && cols >= 3 ? 1 + int(int64_t(c.x - 1) * (cols - 2) / (width - 2))
                                                    : int(int64_t(c.x) * cols / width);
  }
  if (col < 0 || col >= cols) return;
  const int r0 = std::clamp(int(int64_t(std::max(c.top, 0)) * rows / height), 0, rows - 1);
  const int r1 = std::clamp(int(int64_t(std::min(c.bottom, height - 1)) * rows / height), 0, rows - 1);
  const uint8_t ink = uint8_t(c.colour & 15) == 0 ? 15 : uint8_t(c.colour & 15);
  for (int r = r0; r <= r1; ++r) {
    SymbolCell& cell = out[size_t(r) * gw + col0 + col];
    if (texts_only && cell.ch == 0) continue;
    cell = {cell.ch == 0 ? U' ' : cell.ch, 0, ink};
  }
}

void append_cell_colours(std::string& out, ColourMode mode, int fg, int bg) {
  std::string p;
  if (mode == ColourMode::MONO) {
    p = bg != 0 ? "0;7" : "0";
  } else {
    append_colour_param(p, mode, fg, false);
    append_colour_param(p, mode, bg, true);
  }
  out += "\x1b[" + p + 'm';
}

void SymbolPainter::cleared(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // These equal a black blank as paint normalises it, so such cells cost no output after a clear.
  shown_.assign(size_t(rows) * cols, SymbolCell{U' ', 0, 0});
}

void SymbolPainter::paint(const std::vector<SymbolCell>& grid, int rows, int cols, int row0, int col0,
                          std::string& out) {
  bool full = rows != rows_ || cols != cols_ || shown_.size() != grid.size();
  if (full) {
    rows_ = rows;
    cols_ = cols;
    shown_.assign(grid.size(), SymbolCell{0, 255, 255});  // matches no cell
  }
  int at_row = -1, at_col = -1;
  int fg = -1, bg = -1;
  bool sgr_known = false;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      size_t i = size_t(r) * cols + c;
      SymbolCell cell = grid[i];
      if (cell.ch == U' ') cell.fg = cell.bg;  // a blank shows only its paper
      if (shown_[i] == cell) continue;
      shown_[i] = cell;
      if (r != at_row || c != at_col) {
        out += "\x1b[" + std::to_string(row0 + r + 1) + ';' + std::to_string(col0 + c + 1) + 'H';
        at_row = r;
        at_col = c;
      }
      std::string p;
      if (mode_ == ColourMode::MONO) {
        // Ink on black, or a dark ink on a lit paper as reverse video.
        int rev = cell.bg != 0 ? 1 : 0;
        if (!sgr_known || rev != bg) p = rev ? "0;7" : "0";
        bg = rev;
      } else {
        if (!sgr_known || cell.fg != fg) append_colour_param(p, mode_, cell.fg, false);
        if (!sgr_known || cell.bg != bg) append_colour_param(p, mode_, cell.bg, true);
        fg = cell.fg;
        bg = cell.bg;
      }
      sgr_known = true;
      if (!p.empty()) out += "\x1b[" + p + 'm';
      utf8_append(out, cell.ch);
      ++at_col;  // auto-margins are off: at the last column the cursor stays, and the next row moves anyway
    }
  if (sgr_known) out += "\x1b[0m";
}
