#include "frontend/terminal/term_output.h"

#include <array>
#include <cstring>

#include "platform/cp437.h"
#include "platform/framebuffer.h"
#include "platform/text_render.h"

namespace {
const int CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};

int dist2(uint32_t a, int r, int g, int b) {
  int dr = int((a >> 16) & 255) - r, dg = int((a >> 8) & 255) - g, db = int(a & 255) - b;
  return dr * dr + dg * dg + db * db;
}

void append_int(std::string& out, int v) {
  char buf[12];
  int n = 0;
  if (v == 0) buf[n++] = '0';
  while (v > 0) {
    buf[n++] = char('0' + v % 10);
    v /= 10;
  }
  while (n) out += buf[--n];
}

void add_param(std::string& s, const char* p) {
  if (!s.empty()) s += ';';
  s += p;
}

// Monochrome display of an attribute, as the monochrome adapter shows it.
enum MonoFlag {
  M_BOLD = PC_MONO_BOLD,
  M_UNDERLINE = PC_MONO_UNDERLINE,
  M_REVERSE = PC_MONO_REVERSE,
  M_BLINK = PC_MONO_BLINK,
  M_BLANK = PC_MONO_BLANK,
};
int mono_flags(int attr) { return pc_mono_flags(attr); }

constexpr const char* CSI = "\x1b[";
}  // namespace

void append_colour_param(std::string& s, ColourMode mode, int cga, bool background) {
  if (!s.empty()) s += ';';
  switch (mode) {
    case ColourMode::ANSI16: {
      int a = cga_to_ansi(cga);
      append_int(s, a < 8 ? (background ? 40 : 30) + a : (background ? 100 : 90) + a - 8);
      break;
    }
    case ColourMode::INDEXED:
      s += background ? "48;5;" : "38;5;";
      append_int(s, cga_to_indexed(cga));
      break;
    case ColourMode::DIRECT: {
      uint32_t rgb = pc_palette_rgb(cga);
      s += background ? "48;2;" : "38;2;";
      append_int(s, int(rgb >> 16));
      s += ';';
      append_int(s, int((rgb >> 8) & 255));
      s += ';';
      append_int(s, int(rgb & 255));
      break;
    }
    case ColourMode::MONO: break;
  }
}

int cga_to_ansi(int cga) {
  int c = cga & 7;
  int ansi = ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2);
  return ansi | (cga & 8);
}

namespace {
int nearest_indexed(uint32_t rgb) {
  int best = 16, best_d = 1 << 30;
  for (int i = 16; i < 256; ++i) {
    int r, g, b;
    if (i < 232) {
      int k = i - 16;
      r = CUBE_LEVELS[k / 36];
      g = CUBE_LEVELS[(k / 6) % 6];
      b = CUBE_LEVELS[k % 6];
    } else {
      r = g = b = 8 + 10 * (i - 232);
    }
    int d = dist2(rgb, r, g, b);
    if (d < best_d) best_d = d, best = i;
  }
  return best;
}
}  // namespace

int cga_to_indexed(int cga) {
  static const auto table = [] {
    std::array<int, 16> t{};
    for (int i = 0; i < 16; ++i) t[size_t(i)] = nearest_indexed(pc_palette_rgb(i));
    return t;
  }();
  return table[size_t(cga & 15)];
}

std::string sgr_change(ColourMode mode, int from, int to) {
  std::string s;
  if (mode == ColourMode::MONO) {
    int t = mono_flags(to);
    int f = from < 0 ? -1 : mono_flags(from);
    if (f == t) return s;
    bool reset = f < 0 || (f & ~t & ~M_BLANK) != 0;
    int add = reset ? t : t & ~f;
    if (reset) s = "0";
    if (add & M_BOLD) add_param(s, "1");
    if (add & M_UNDERLINE) add_param(s, "4");
    if (add & M_BLINK) add_param(s, "5");
    if (add & M_REVERSE) add_param(s, "7");
    if (s.empty()) s = "0";  // only the blank state changed: keep the SGR valid
    return s;
  }
  if (from < 0) s = "0";
  if (from < 0 || (from & 15) != (to & 15)) append_colour_param(s, mode, to & 15, false);
  if (from < 0 || (from & 0x70) != (to & 0x70)) append_colour_param(s, mode, (to >> 4) & 7, true);
  if (from < 0 ? (to & 0x80) != 0 : (from & 0x80) != (to & 0x80)) add_param(s, (to & 0x80) ? "5" : "25");
  return s;
}

void append_glyph(std::string& out, uint8_t ch) { cp437_append_utf8(out, ch); }

int cursor_style(int start, int end, int video_mode) {
  if (start & PC_CURSOR_HIDDEN) return 0;
  int lines = video_mode == 7 ? 14 : 8;
  // A cursor in the lower part of the cell is the underline; anything taller a block.
  if (start <= end && start >= lines * 5 / 8) return 3;  // blinking underline
  return 1;                                              // blinking block
}

void TermPainter::forget_state() {
  row_ = col_ = -1;
  attr_ = -1;
  cursor_visible_ = -1;
  cursor_style_ = -1;
}

void TermPainter::set_attr(int attr, std::string& out) {
  if (attr == attr_) return;
  std::string p = sgr_change(mode_, attr_, attr);
  attr_ = attr;
  if (p.empty()) return;
  out += CSI;
  out += p;
  out += 'm';
}

void TermPainter::move_to(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  if (row == row_ && col_ >= 0 && col > col_) {
    int gap = col - col_;
    // Rewriting a few unchanged cells of the current attribute is cheaper than a move.
    std::string fill;
    bool ok = valid_;
    for (int c = col_; ok && c < col; ++c) {
      const uint8_t* cell = shown_ + (row * PC_COLS + c) * 2;
      if (cell[1] != attr_ || (mode_ == ColourMode::MONO && (mono_flags(cell[1]) & M_BLANK)))
        ok = false;
      else
        append_glyph(fill, cell[0]);
      if (fill.size() > 4) ok = false;
    }
    if (ok) {
      out += fill;
    } else {
      out += CSI;
      if (gap > 1) append_int(out, gap);
      out += 'C';
    }
  } else {
    // The shorter of an absolute move and relative ones from a known position.
    std::string abs = CSI;
    if (row > 0 || col > 0) append_int(abs, row + 1);
    if (col > 0) {
      abs += ';';
      append_int(abs, col + 1);
    }
    abs += 'H';
    std::string rel;
    if (row_ >= 0 && col_ >= 0) {
      auto step = [&rel](int n, char up, char down) {
        if (n == 0) return;
        rel += CSI;
        if (n > 1 || n < -1) append_int(rel, n < 0 ? -n : n);
        rel += n < 0 ? up : down;
      };
      step(row - row_, 'A', 'B');
      step(col - col_, 'D', 'C');
    }
    out += !rel.empty() && rel.size() < abs.size() ? rel : abs;
  }
  row_ = row;
  col_ = col;
}

void TermPainter::paint(const TextPage& page, std::string& out) {
  bool full = !valid_;
  if (full) {
    // Cleared in black, the colour of the PC's border around the page (in
    // monochrome the terminal's own background is the page's black).
    std::string black;
    if (mode_ != ColourMode::MONO) append_colour_param(black, mode_, 0, true);
    out += black.empty() ? "\x1b[0m" : "\x1b[0;" + black + "m";
    out += "\x1b[H\x1b[2J";
    if (!bce_ && !black.empty()) {
      // The erase left the terminal's background: blanks in black over the
      // cells beside and under the page.
      for (int r = 0; r < screen_rows_; ++r) {
        int from = r < PC_ROWS ? PC_COLS : 0;
        if (from >= screen_cols_) continue;
        out += CSI;
        append_int(out, r + 1);
        out += ';';
        append_int(out, from + 1);
        out += 'H';
        out.append(size_t(screen_cols_ - from), ' ');
      }
    }
    out += "\x1b[0m\x1b[H";
    attr_ = -1;
    row_ = col_ = 0;
  }
  for (int r = 0; r < PC_ROWS; ++r) {
    for (int c = 0; c < PC_COLS; ++c) {
      int off = (r * PC_COLS + c) * 2;
      uint8_t ch = page.cells[off], attr = page.cells[off + 1];
      if (!full && shown_[off] == ch && shown_[off + 1] == attr) continue;
      move_to(r, c, out);
      set_attr(attr, out);
      if (mode_ == ColourMode::MONO && (mono_flags(attr) & M_BLANK)) ch = ' ';
      append_glyph(out, ch);
      // Cells are written with auto-margins off: after the last column the
      // cursor stays on it, so its position is not col + 1.
      col_ = c + 1 < PC_COLS ? c + 1 : -1;
    }
  }
  std::memcpy(shown_, page.cells, sizeof shown_);
  valid_ = true;

  bool visible = !(page.cursor_start & PC_CURSOR_HIDDEN) && page.cursor_row >= 0 && page.cursor_row < PC_ROWS &&
                 page.cursor_col >= 0 && page.cursor_col < PC_COLS;
  if (visible) {
    move_to(page.cursor_row, page.cursor_col, out);
    if (shapes_) {
      int style = cursor_style(page.cursor_start, page.cursor_end, page.video_mode);
      if (style != cursor_style_) {
        out += CSI;
        append_int(out, style);
        out += " q";
        cursor_style_ = style;
      }
    }
    if (cursor_visible_ != 1) out += "\x1b[?25h";
    cursor_visible_ = 1;
  } else if (cursor_visible_ != 0) {
    out += "\x1b[?25l";
    cursor_visible_ = 0;
  }
}
