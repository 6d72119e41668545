// Text of the graphics library: the 8 x 8 bitmap font magnified by whole
// numbers, and the stroked fonts scaled by the size factors. Every string has
// a text box of textwidth x textheight that holds all it draws; the
// justification places that box relative to the point.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/graphics_fonts.h"
#include "platform/graphics_internal.h"
#include "platform/graphics_texts.h"

namespace {

// Size factors of the stroked fonts for sizes 1-10 (size 4 is the font's
// nominal size).
const int SIZE_FACTORS[11][2] = {{1, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                 {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};

// Text box height in pixels of each stroked font at factor 1. The Hershey
// glyphs span 32 units from their highest to their lowest point (cap top
// at -12, base line at 9, descenders to 16, brackets to -16 and 16).
constexpr int STROKE_TOP = -16;
constexpr int STROKE_SPAN = 32;
int nominal_height(int font) { return font == SMALL_FONT ? 11 : 32; }

const GraphStrokeFont& stroke_font(int font) {
  return GRAPH_STROKE_FONTS[font == TRIPLEX_FONT ? 0 : font == SANS_SERIF_FONT ? 1 : 2];
}

// A byte's glyph in a stroked font: printable ASCII, and for the code page
// 437 box rules their ASCII look-alikes; -1 draws nothing but a blank.
int stroke_index(uint8_t byte) {
  if (byte >= 32 && byte <= 126) return byte - 32;
  char32_t cp = cp437_to_unicode(byte);
  if (cp == 0x2502 || cp == 0x2551) return '|' - 32;
  if (cp == 0x2500 || cp == 0x2550) return '-' - 32;
  if (cp == 0x00A0) return 0;
  return -1;
}

int stroke_advance(const GraphStrokeFont& f, uint8_t byte) {
  int i = stroke_index(byte);
  const GraphStrokeGlyph& g = f.glyphs[i < 0 ? 0 : i];
  return g.right - g.left;
}

struct Scale {
  // Stroked fonts: pixels per font unit across and the box height.
  double sx;
  int height;
  int magnify;  // bitmap font
};

Scale current_scale() {
  const GraphState& g = graph_state();
  Scale s{0, 0, 1};
  if (g.font == DEFAULT_FONT) {
    s.magnify = std::clamp(g.char_size, 1, 10);
    s.height = 8 * s.magnify;
    return s;
  }
  int mx, dx, my, dy;
  if (g.char_size == USER_CHAR_SIZE) {
    mx = g.mult_x, dx = g.div_x, my = g.mult_y, dy = g.div_y;
  } else {
    int n = std::clamp(g.char_size, 1, 10);
    mx = my = SIZE_FACTORS[n][0];
    dx = dy = SIZE_FACTORS[n][1];
  }
  int nominal = nominal_height(g.font);
  s.height = nominal * my / dy;
  s.sx = double(nominal) * mx / dx / STROKE_SPAN;
  return s;
}

// Width along the text and its units (stroked fonts).
int text_length(const char* text, const Scale& s, int* units = nullptr) {
  const GraphState& g = graph_state();
  size_t n = text ? std::strlen(text) : 0;
  if (g.font == DEFAULT_FONT) return int(n) * 8 * s.magnify;
  const GraphStrokeFont& f = stroke_font(g.font);
  int u = 0;
  for (size_t i = 0; i < n; ++i) u += stroke_advance(f, uint8_t(text[i]));
  if (units) *units = u;
  return int(std::lround(u * s.sx));
}

// The pixels of the last string drawn, with everything they depend on: the
// chart blinks the same string in the same place many times in a row. In
// XOR_PUT each pixel must be drawn once (strokes meet at their ends), so the
// list is sorted and de-duplicated before an XOR_PUT; plotting a pixel twice
// in COPY_PUT leaves it as plotting it once, so COPY_PUT skips that.
struct TextRaster {
  bool valid = false;
  std::string text;
  int x, y, font, direction, char_size, mult_x, div_x, mult_y, div_y, horiz, vert, width, height;
  bool unique = false;
  int box_left = 0, box_top = 0, box_w = 0, box_h = 0;  // the text box it was drawn in
  std::vector<int64_t> points;

  bool same(const GraphState& g, int at_x, int at_y, const char* s, const PcFramebuffer& fb) const {
    return valid && x == at_x && y == at_y && font == g.font && direction == g.direction && char_size == g.char_size &&
           mult_x == g.mult_x && div_x == g.div_x && mult_y == g.mult_y && div_y == g.div_y && horiz == g.horiz &&
           vert == g.vert && width == fb.width && height == fb.height && text == s;
  }
  void keep(const GraphState& g, int at_x, int at_y, const char* s, const PcFramebuffer& fb) {
    valid = true;
    text = s;
    x = at_x, y = at_y, font = g.font, direction = g.direction, char_size = g.char_size;
    mult_x = g.mult_x, div_x = g.div_x, mult_y = g.mult_y, div_y = g.div_y;
    horiz = g.horiz, vert = g.vert, width = fb.width, height = fb.height;
    unique = false;
  }
};
TextRaster last_text;

void plot_raster(GraphState& g, TextRaster& r) {
  if (g.write_mode == XOR_PUT && !r.unique) {
    std::sort(r.points.begin(), r.points.end());
    r.points.erase(std::unique(r.points.begin(), r.points.end()), r.points.end());
    r.unique = true;
  }
  int c = graph_device_colour(g, g.colour);
  bool changed = false;
  const PcFramebuffer& fb = pc_framebuffer();
  for (int64_t p : r.points) changed |= graph_plot(g, int(p % fb.width), int(p / fb.width), c);
  if (changed) ++pc_framebuffer().generation;
}

// Notes a drawn string in the list of the screen's texts.
void note_text(const GraphState& g, const char* text, int left, int top, int w, int h) {
  graph_texts_add({text, left, top, w, h, g.font, g.direction, g.char_size, graph_device_colour(g, g.colour),
                   g.write_mode, g.horiz});
}

void draw_text(int x, int y, const char* text) {
  GraphState& g = graph_state();
  if (!g.initialised || !text || !*text) return;
  if (last_text.same(g, x, y, text, pc_framebuffer())) {
    note_text(g, text, last_text.box_left, last_text.box_top, last_text.box_w, last_text.box_h);
    plot_raster(g, last_text);
    return;
  }
  last_text.valid = false;
  std::vector<int64_t>& points = last_text.points;
  Scale s = current_scale();
  int units = 0;
  int length = text_length(text, s, &units);
  if (length <= 0 || s.height <= 0) return;
  bool vertical = g.direction == VERT_DIR;
  // The box on the screen: along x the text (or, vertical, its height).
  int box_w = vertical ? s.height : length, box_h = vertical ? length : s.height;
  int left = g.horiz == CENTER_TEXT ? x - box_w / 2 : g.horiz == RIGHT_TEXT ? x - box_w : x;
  int top = g.vert == CENTER_TEXT ? y - box_h / 2 : g.vert == BOTTOM_TEXT ? y - box_h : y;
  note_text(g, text, left, top, box_w, box_h);

  points.clear();
  // (u, v): u along the text from 0 to length - 1, v down across it.
  auto emit = [&](int u, int v) {
    int px = vertical ? left + v : left + u;
    int py = vertical ? top + (length - 1 - u) : top + v;
    const PcFramebuffer& fb = pc_framebuffer();
    if (px >= 0 && py >= 0 && px < fb.width && py < fb.height) points.push_back(int64_t(py) * fb.width + px);
  };

  if (g.font == DEFAULT_FONT) {
    int m = s.magnify;
    for (size_t i = 0; text[i]; ++i) {
      const uint8_t* rows = GRAPH_FONT_8X8[uint8_t(text[i])];
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
          if ((rows[r] >> (7 - c)) & 1)
            for (int a = 0; a < m; ++a)
              for (int b = 0; b < m; ++b) emit(int(i) * 8 * m + c * m + b, r * m + a);
    }
  } else {
    const GraphStrokeFont& f = stroke_font(g.font);
    double sy = double(s.height) / STROKE_SPAN;
    auto px_u = [&](int u) { return std::min(int(std::floor(u * s.sx)), length - 1); };
    auto px_v = [&](int v) { return std::min(int(std::floor((v - STROKE_TOP) * sy)), s.height - 1); };
    int pen = 0;  // units along the text to the current glyph's left bound
    for (size_t i = 0; text[i]; ++i) {
      int index = stroke_index(uint8_t(text[i]));
      const GraphStrokeGlyph& glyph = f.glyphs[index < 0 ? 0 : index];
      if (index > 0) {
        const int8_t* p = GRAPH_STROKE_POINTS + 2 * glyph.first;
        bool down = false;
        int lu = 0, lv = 0;
        for (int k = 0; k < glyph.count; ++k, p += 2) {
          if (p[0] == -128) {
            down = false;
            continue;
          }
          int u = px_u(pen + p[0] - glyph.left), v = px_v(p[1]);
          if (!down) {
            emit(u, v);
          } else {
            // A straight segment in text space, pixel by pixel.
            int du = std::abs(u - lu), dv = -std::abs(v - lv), su = lu < u ? 1 : -1, sv = lv < v ? 1 : -1;
            int err = du + dv, cu = lu, cv = lv;
            for (;;) {
              emit(cu, cv);
              if (cu == u && cv == v) break;
              int e2 = 2 * err;
              if (e2 >= dv) err += dv, cu += su;
              if (e2 <= du) err += du, cv += sv;
            }
          }
          down = true;
          lu = u, lv = v;
        }
      }
      pen += glyph.right - glyph.left;
    }
  }

  last_text.keep(g, x, y, text, pc_framebuffer());
  last_text.box_left = left, last_text.box_top = top, last_text.box_w = box_w, last_text.box_h = box_h;
  plot_raster(g, last_text);
}

}  // namespace

void settextstyle(int font, int direction, int charsize) {
  GraphState& g = graph_state();
  if (font < DEFAULT_FONT || font > GOTHIC_FONT) {
    g.error = grInvalidFontNum;
    return;
  }
  if (font != DEFAULT_FONT && (font == GOTHIC_FONT || !g.font_registered[font])) {
    g.error = grFontNotFound;  // not linked, and there are no font files
    return;
  }
  g.font = font;
  g.direction = direction == VERT_DIR ? VERT_DIR : HORIZ_DIR;
  g.char_size = std::clamp(charsize, 0, 10);
}

void settextjustify(int horiz, int vert) {
  GraphState& g = graph_state();
  if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
    g.error = grError;
    return;
  }
  g.horiz = horiz;
  g.vert = vert;
}

void setusercharsize(int multx, int divx, int multy, int divy) {
  GraphState& g = graph_state();
  if (multx <= 0 || divx <= 0 || multy <= 0 || divy <= 0) {
    g.error = grError;
    return;
  }
  g.mult_x = multx, g.div_x = divx, g.mult_y = multy, g.div_y = divy;
}

int textwidth(const char* text) { return text_length(text, current_scale()); }

int textheight(const char*) { return current_scale().height; }

void outtextxy(int x, int y, const char* text) { draw_text(x, y, text); }

void outtext(const char* text) {
  GraphState& g = graph_state();
  draw_text(g.cx, g.cy, text);
  if (g.direction == HORIZ_DIR && g.horiz == LEFT_TEXT) g.cx += textwidth(text);
}
