// The graphics library: modes, registration, errors, settings and the line,
// rectangle, bar and pixel primitives. Text lives in graphics_text.cpp.
#include "platform/graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/frontend.h"
#include "platform/graphics_internal.h"
#include "platform/graphics_texts.h"
#include "platform/system.h"
#include "platform/video.h"

const BgiLinkedModule EGAVGA_driver[1] = {{0, EGA}};
const BgiLinkedModule EGAVGA_driver_far[1] = {{0, EGA}};
const BgiLinkedModule CGA_driver[1] = {{0, CGA}};
const BgiLinkedModule CGA_driver_far[1] = {{0, CGA}};
const BgiLinkedModule triplex_font[1] = {{1, TRIPLEX_FONT}};
const BgiLinkedModule triplex_font_far[1] = {{1, TRIPLEX_FONT}};
const BgiLinkedModule sansserif_font[1] = {{1, SANS_SERIF_FONT}};
const BgiLinkedModule sansserif_font_far[1] = {{1, SANS_SERIF_FONT}};
const BgiLinkedModule small_font[1] = {{1, SMALL_FONT}};
const BgiLinkedModule small_font_far[1] = {{1, SMALL_FONT}};

namespace {
// The graphics library's state is part of the one emulated PC (platform/pc.cpp).
GraphState state;

// 16-pixel line patterns, most significant bit first.
const uint16_t LINE_PATTERNS[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

// 8 x 8 fill patterns, one byte per row, most significant bit leftmost.
const uint8_t FILL_PATTERNS[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EMPTY_FILL
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SOLID_FILL
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LINE_FILL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LTSLASH_FILL
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // SLASH_FILL
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // BKSLASH_FILL
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // LTBKSLASH_FILL
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HATCH_FILL
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHATCH_FILL
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // INTERLEAVE_FILL
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WIDE_DOT_FILL
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CLOSE_DOT_FILL
};

struct ModeInfo {
  int driver, mode, height, colours;
};
const ModeInfo MODES[] = {
    {CGA, CGAHI, 200, 2},  {EGA, EGALO, 200, 16},  {EGA, EGAHI, 350, 16},
    {VGA, VGALO, 200, 16}, {VGA, VGAMED, 350, 16}, {VGA, VGAHI, 480, 16},
};

void fail(int code) { state.error = code; }

bool ready() {
  if (state.initialised) return true;
  fail(grNoInitGraph);
  return false;
}

void touch() { ++pc_framebuffer().generation; }

void reset_settings() {
  GraphState& g = state;
  g.colour = g.max_colour;
  g.write_mode = COPY_PUT;
  g.line_style = SOLID_LINE;
  g.line_pattern = 0xFFFF;
  g.thickness = NORM_WIDTH;
  g.fill_style = SOLID_FILL;
  g.fill_colour = g.max_colour;
  std::memset(g.user_fill, 0xFF, sizeof g.user_fill);
  g.font = DEFAULT_FONT;
  g.direction = HORIZ_DIR;
  g.char_size = 1;
  g.mult_x = g.div_x = g.mult_y = g.div_y = 1;
  g.horiz = LEFT_TEXT;
  g.vert = TOP_TEXT;
  g.cx = g.cy = 0;
}

// Visits the pixels of a line from (x1, y1) to (x2, y2), both ends included,
// in drawing order (Bresenham; a tie rounds toward the end point's side).
template <typename Visit>
void walk_line(int x1, int y1, int x2, int y2, Visit visit) {
  int64_t dx = std::llabs(int64_t(x2) - x1), dy = -std::llabs(int64_t(y2) - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int64_t err = dx + dy;
  int64_t x = x1, y = y1;
  for (int64_t i = 0;; ++i) {
    visit(int(x), int(y), i);
    if (x == x2 && y == y2) break;
    int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Pixels of a line in the current style: pattern bits along the line, and
// THICK_WIDTH as three parallel lines across the main direction.
template <typename Emit>
void styled_line(int x1, int y1, int x2, int y2, Emit emit) {
  const PcFramebuffer& fb = pc_framebuffer();
  int pad = state.thickness == THICK_WIDTH ? 1 : 0;
  // Nothing to do when the whole line lies off one side of the screen.
  if (std::max(x1, x2) < -pad || std::min(x1, x2) >= fb.width + pad || std::max(y1, y2) < -pad ||
      std::min(y1, y2) >= fb.height + pad)
    return;
  bool mostly_horizontal = std::llabs(int64_t(x2) - x1) >= std::llabs(int64_t(y2) - y1);
  uint16_t pattern = state.line_pattern;
  walk_line(x1, y1, x2, y2, [&](int x, int y, int64_t i) {
    if (!((pattern >> (15 - i % 16)) & 1)) return;
    for (int o = -pad; o <= pad; ++o) {
      if (mostly_horizontal)
        emit(x, y + o);
      else
        emit(x + o, y);
    }
  });
}

bool draw_line(int x1, int y1, int x2, int y2) {
  int c = graph_device_colour(state, state.colour);
  bool changed = false;
  styled_line(x1, y1, x2, y2, [&](int x, int y) { changed |= graph_plot(state, x, y, c); });
  if (changed) touch();
  return changed;
}

int register_module(const void* item, int kind) {
  static const BgiLinkedModule* const KNOWN[] = {EGAVGA_driver, EGAVGA_driver_far, CGA_driver,     CGA_driver_far,
                                                 triplex_font,  triplex_font_far,  sansserif_font, sansserif_font_far,
                                                 small_font,    small_font_far};
  for (const BgiLinkedModule* m : KNOWN) {
    if (item != m || m->kind != kind) continue;
    if (kind == 0)
      state.driver_registered[m->number == CGA ? 1 : 0] = true;
    else
      state.font_registered[m->number] = true;
    return m->number;
  }
  int code = kind == 0 ? grInvalidDriver : grInvalidFont;
  fail(code);
  return code;
}
}  // namespace

GraphState& graph_state() { return state; }

int registerbgidriver(const void* driver) { return register_module(driver, 0); }
int registerfarbgidriver(const void* driver) { return register_module(driver, 0); }
int registerbgifont(const void* font) { return register_module(font, 1); }
int registerfarbgifont(const void* font) { return register_module(font, 1); }

void graph_forget_registrations() {
  std::memset(state.driver_registered, 0, sizeof state.driver_registered);
  std::memset(state.font_registered, 0, sizeof state.font_registered);
}

void initgraph(int* driver, int* mode, const char* /*path*/) {
  int d = driver ? *driver : DETECT;
  int m = mode ? *mode : 0;
  if (d == DETECT) {
    PcFrontend* fe = pc_frontend();
    switch (fe ? fe->best_graphics_mode() : -1) {
      case 0: d = CGA, m = CGAHI; break;
      case 1: d = EGA, m = EGAHI; break;
      default: d = VGA, m = VGAHI; break;
    }
  }
  int code = grOk;
  const ModeInfo* info = nullptr;
  if (d < CGA || d > PC3270) {
    code = grInvalidDriver;
  } else if (d != CGA && d != EGA && d != VGA) {
    code = grFileNotFound;  // no linked driver for that adapter, and no driver files
  } else if (!state.driver_registered[d == CGA ? 1 : 0]) {
    code = grFileNotFound;
  } else {
    for (const ModeInfo& i : MODES)
      if (i.driver == d && i.mode == m) info = &i;
    if (!info) code = grInvalidMode;
  }
  if (code != grOk) {
    fail(code);
    if (driver) *driver = code;
    return;
  }
  if (driver) *driver = d;
  if (mode) *mode = m;

  PcFramebuffer& fb = pc_framebuffer();
  fb.width = PC_FB_MAX_W;
  fb.height = info->height;
  fb.colours = info->colours;
  std::memset(fb.pixels, 0, sizeof fb.pixels);
  graph_texts_clear();
  fb.active = true;
  ++fb.generation;

  state.initialised = true;
  state.error = grOk;
  state.driver = d;
  state.mode = m;
  state.max_colour = info->colours - 1;
  reset_settings();
  if (PcFrontend* fe = pc_frontend()) fe->graphics_changed(true);
}

void closegraph() {
  if (!state.initialised) return;
  state.initialised = false;
  PcFramebuffer& fb = pc_framebuffer();
  fb.active = false;
  ++fb.generation;
  graph_texts_clear();
  if (PcFrontend* fe = pc_frontend()) fe->graphics_changed(false);
  pc_video_touch();
}

int graphresult() {
  int e = state.error;
  state.error = grOk;
  return e;
}

const char* grapherrormsg(int code) {
  switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "(BGI) graphics not installed (use initgraph)";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Device driver file not found";
    case grInvalidDriver: return "Invalid device driver file";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grIOerror: return "Graphics I/O error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    case grInvalidDeviceNum: return "Invalid device number";
    case grInvalidVersion: return "Invalid version number";
    default: return "Graphics error (unknown error code)";
  }
}

int getgraphmode() {
  if (!ready()) return grNoInitGraph;
  return state.mode;
}

int getmaxmode() {
  if (!ready()) return grNoInitGraph;
  return state.driver == CGA ? CGAHI : state.driver == EGA ? EGAHI : VGAHI;
}

void cleardevice() {
  if (!ready()) return;
  PcFramebuffer& fb = pc_framebuffer();
  std::memset(fb.pixels, 0, sizeof fb.pixels);
  graph_texts_clear();
  touch();
  state.cx = state.cy = 0;
}

int getmaxx() { return state.initialised ? pc_framebuffer().width - 1 : 0; }
int getmaxy() { return state.initialised ? pc_framebuffer().height - 1 : 0; }
int getmaxcolor() { return state.initialised ? state.max_colour : 0; }

void setcolor(int colour) { state.colour = colour; }
int getcolor() { return state.colour; }
void setbkcolor(int) {}

void setwritemode(int mode) {
  if (mode == COPY_PUT || mode == XOR_PUT) state.write_mode = mode;
}

void setlinestyle(int style, unsigned pattern, int thickness) {
  if (style < SOLID_LINE || style > USERBIT_LINE || (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
    fail(grError);
    return;
  }
  state.line_style = style;
  state.line_pattern = style == USERBIT_LINE ? uint16_t(pattern) : LINE_PATTERNS[style];
  state.thickness = thickness;
}

void setfillstyle(int pattern, int colour) {
  if (pattern < EMPTY_FILL || pattern > USER_FILL) {
    fail(grError);
    return;
  }
  state.fill_style = pattern;
  state.fill_colour = colour;
}

void setfillpattern(const char* pattern, int colour) {
  if (pattern) std::memcpy(state.user_fill, pattern, sizeof state.user_fill);
  state.fill_style = USER_FILL;
  state.fill_colour = colour;
}

void moveto(int x, int y) {
  state.cx = x;
  state.cy = y;
}
void moverel(int dx, int dy) { moveto(state.cx + dx, state.cy + dy); }
int getx() { return state.cx; }
int gety() { return state.cy; }

void lineto(int x, int y) {
  if (!ready()) return;
  draw_line(state.cx, state.cy, x, y);
  moveto(x, y);
}

void linerel(int dx, int dy) { lineto(state.cx + dx, state.cy + dy); }

void line(int x1, int y1, int x2, int y2) {
  if (!ready()) return;
  draw_line(x1, y1, x2, y2);
}

void rectangle(int left, int top, int right, int bottom) {
  if (!ready()) return;
  // The four sides share their corners; collect the pixels first so that in
  // XOR_PUT every pixel of the outline is inverted exactly once.
  static std::vector<int64_t> points;
  points.clear();
  const PcFramebuffer& fb = pc_framebuffer();
  auto emit = [&fb](int x, int y) {
    if (x >= 0 && y >= 0 && x < fb.width && y < fb.height) points.push_back(int64_t(y) * fb.width + x);
  };
  styled_line(left, top, right, top, emit);
  styled_line(right, top, right, bottom, emit);
  styled_line(right, bottom, left, bottom, emit);
  styled_line(left, bottom, left, top, emit);
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  int c = graph_device_colour(state, state.colour);
  bool changed = false;
  for (int64_t p : points) changed |= graph_plot(state, int(p % fb.width), int(p / fb.width), c);
  if (changed) touch();
}

void bar(int left, int top, int right, int bottom) {
  if (!ready()) return;
  PcFramebuffer& fb = pc_framebuffer();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, fb.width - 1);
  bottom = std::min(bottom, fb.height - 1);
  if (left > right || top > bottom) return;  // wholly off the screen
  graph_texts_bar(left, top, right, bottom);
  const uint8_t* pattern = state.fill_style == USER_FILL ? state.user_fill : FILL_PATTERNS[state.fill_style];
  uint8_t fg = uint8_t(graph_device_colour(state, state.fill_colour));
  bool changed = false;
  for (int y = top; y <= bottom; ++y) {
    uint8_t row = pattern[y & 7];
    uint8_t* p = fb.pixels + y * fb.width;
    if (row == 0x00 || row == 0xFF) {  // a plain row: one colour
      uint8_t v = row ? fg : 0;
      uint8_t* end = p + right + 1;
      if (std::any_of(p + left, end, [v](uint8_t q) { return q != v; })) {
        std::fill(p + left, end, v);
        changed = true;
      }
      continue;
    }
    for (int x = left; x <= right; ++x) {
      uint8_t v = (row >> (7 - (x & 7))) & 1 ? fg : 0;
      if (p[x] != v) {
        p[x] = v;
        changed = true;
      }
    }
  }
  if (changed) touch();
}

unsigned getpixel(int x, int y) {
  const PcFramebuffer& fb = pc_framebuffer();
  if (!state.initialised || x < 0 || y < 0 || x >= fb.width || y >= fb.height) return 0;
  return fb.pixels[y * fb.width + x];
}

void putpixel(int x, int y, int colour) {
  if (!ready()) return;
  if (graph_plot(state, x, y, graph_device_colour(state, colour))) touch();
}
