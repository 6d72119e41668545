#include "print/printer_engine.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "print/printer_descriptions.h"
#include "print/printer_output.h"
#include "print/printer_raster.h"
#include "print/printer_templates.h"

namespace {

// ---------------------------------------------------------------- tables

struct ScreenMode {
  int16_t max_x, max_y;  // -1: no geometry of its own
  int16_t planes;        // colour planes for the U and Z tags
};

// BIOS video modes 0..20; modes above 20 are taken as 20.
const ScreenMode SCREEN_MODES[21] = {
    {319, 199, 1}, {319, 199, 1}, {319, 199, 1}, {319, 199, 1},  // 0-3
    {319, 199, 2}, {319, 199, 2}, {639, 199, 2}, {319, 199, 1},  // 4-7
    {319, 199, 2}, {719, 347, 2}, {-1, -1, 4},   {-1, -1, 4},    // 8-11
    {-1, -1, 4},   {319, 199, 4}, {639, 199, 4}, {639, 349, 4},  // 12-15
    {639, 349, 4}, {639, 479, 1}, {639, 479, 4},                 // 18: 640 x 480 in 16 colours needs 4 planes
    {-1, -1, 4},   {-1, -1, 4},                                  // 19, 20
};

// Dither patterns, one byte per pattern row, most significant bit leftmost.
const uint8_t DITHER[16][8] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55},
    {0xFF, 0x11, 0xFF, 0x11, 0xFF, 0x11, 0xFF, 0x11}, {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00},
    {0x77, 0xEE, 0x77, 0xEE, 0x77, 0xEE, 0x77, 0xEE}, {0x81, 0x42, 0x24, 0xFF, 0x18, 0x24, 0x42, 0x81},
    {0x11, 0x11, 0x11, 0xFF, 0x11, 0x11, 0x11, 0xFF}, {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}, {0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}, {0x99, 0x44, 0x99, 0x44, 0x99, 0x44, 0x99, 0x44},
    {0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44}, {0x11, 0x00, 0x44, 0x00, 0x11, 0x00, 0x44, 0x00},
    {0x10, 0x01, 0x10, 0x01, 0x10, 0x01, 0x10, 0x01}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
};

constexpr int OUTPUT_NAME_MAX = 16;

// ---------------------------------------------------------------- state

struct Engine {
  const uint8_t* templates[TEMPLATE_SLOTS] = {};
  bool loaded = false;
  PrinterParams params{};
  char output_name[OUTPUT_NAME_MAX] = {};
  int16_t pos_x = 0, pos_y = 0;
  uint16_t error = 0;
  bool mode_set = false;
  int16_t mode = 0;
  uint16_t options = PRINT_OPT_UPRIGHT;
  uint8_t ink[16] = {};
};
Engine eng;

const ScreenMode& current_mode() {
  int m = eng.mode < 0 ? 0 : eng.mode > 20 ? 20 : eng.mode;
  return SCREEN_MODES[m];
}

int16_t mode_planes() { return eng.mode_set ? current_mode().planes : int16_t(1); }

void build_patterns(uint8_t pattern[16][8]) {
  for (int c = 0; c < 16; ++c) {
    if (eng.options & PRINT_OPT_DITHER) {
      int k = (eng.options & PRINT_OPT_ASCENDING) ? c : 15 - c;
      std::memcpy(pattern[c], DITHER[k], 8);
    } else {
      std::memset(pattern[c], eng.ink[c] ? 0xFF : 0x00, 8);
    }
  }
}

// The job once its output is open: the rectangle clipped, the geometry, and
// the templates and raster sent to the sink. False when there is nothing to
// print (the rectangle is off the screen or smaller than a dot): nothing is
// sent, and the error word stays as it is.
bool run_job(PrinterSink& sink, const PixelSource& pixels, int x1, int y1, int x2, int y2, int width, int height,
             int left, int top) {
  const PrinterParams& p = eng.params;
  const bool line_printer = p.rows_per_pass == 1;

  // The rectangle, corners ordered and clipped to the screen.
  const ScreenMode& mode = current_mode();
  int max_x = eng.mode_set && mode.max_x >= 0 ? mode.max_x : getmaxx();
  int max_y = eng.mode_set && mode.max_y >= 0 ? mode.max_y : getmaxy();
  int ax = x1 < x2 ? x1 : x2, bx = x1 < x2 ? x2 : x1;
  int ay = y1 < y2 ? y1 : y2, by = y1 < y2 ? y2 : y1;
  if (ax < 0) ax = 0;
  if (ay < 0) ay = 0;
  if (bx > max_x) bx = max_x;
  if (by > max_y) by = max_y;
  if (ax > bx || ay > by || p.rows_per_pass == 0 || p.bits_per_byte == 0) return false;
  RasterJob job;
  job.x1 = ax, job.y1 = ay, job.x2 = bx, job.y2 = by;
  job.upright = (eng.options & PRINT_OPT_UPRIGHT) != 0;
  if (!job.set_geometry(width, height, max_x, max_y, p.h_dpi, p.v_dpi)) return false;
  if (!job.build_map()) {
    printer_set_error(PRINT_ERR_NO_MEMORY);
    return false;
  }

  const TemplateContext context{eng.templates, &eng.params, &eng.pos_x, &eng.pos_y, &eng.error, mode_planes()};
  TemplateWriter out(context, sink);
  out.planes = 1;
  out.send_slot(TPL_INIT);
  out.send_position(left, top);
  out.send_slot(TPL_GRAPHICS_ON);
  build_patterns(job.pattern);
  if (line_printer)
    job.line_renderer(out, pixels, p);
  else
    job.band_renderer(out, pixels, p);
  out.send_slot(TPL_GRAPHICS_OFF);
  if (eng.options & PRINT_OPT_FORM_FEED) out.send_slot(TPL_FORM_FEED);
  out.send_slot(TPL_FINISH);
  if (eng.options & PRINT_OPT_RESET) out.send_slot(TPL_RESET);
  out.flush();
  return true;
}

// The live graphics screen.
class ScreenPixels : public PixelSource {
 public:
  int pixel(int x, int y) const override { return int(getpixel(x, y)); }
};

}  // namespace

// ---------------------------------------------------------------- interface

void load_printer_description(const PrinterDescription& d, const char* output_name) {
  const uint8_t* t = d.templates;
  for (int slot = 0; slot < TEMPLATE_SLOTS; ++slot) {
    eng.templates[slot] = t;
    while (*t != TEMPLATE_END) ++t;
    ++t;
  }
  eng.params = d.params;
  eng.loaded = true;
  // A name too long for the copy is left empty, so it cannot be opened.
  std::memset(eng.output_name, 0, sizeof eng.output_name);
  if (output_name && std::strlen(output_name) < sizeof eng.output_name) std::strcpy(eng.output_name, output_name);
  eng.pos_x = eng.pos_y = 0;
  eng.error = PRINT_ERR_NONE;
}

void select_printer_description(int16_t identifier, const char* output_name) {
  for (const PrinterDescription* d = PRINTER_DESCRIPTIONS; d->templates; ++d) {
    if (d->identifier == identifier) {
      load_printer_description(*d, output_name);
      return;
    }
  }
  printer_set_error(PRINT_ERR_NO_DESCRIPTION);
}

void set_screen_mode(int16_t mode) {
  eng.mode = mode;
  eng.mode_set = true;
}

void set_print_options(int16_t upright, int16_t dither, int16_t ascending, int16_t unused, int16_t form_feed,
                       int16_t reset) {
  const int16_t values[6] = {upright, dither, ascending, unused, form_feed, reset};
  for (int i = 0; i < 6; ++i) {
    uint16_t bit = uint16_t(1u << i);
    int16_t v = values[i];
    if (v == -1) continue;
    if (i == 0 && v == -2)
      eng.options |= bit;
    else if (v == 0 || v == -2)
      eng.options &= uint16_t(~bit);
    else
      eng.options |= bit;
  }
}

void set_colour_map(const uint8_t ink[16]) { std::memcpy(eng.ink, ink, 16); }

uint16_t printer_error() { return eng.error; }

void printer_set_error(uint16_t error) {
  if (eng.error == PRINT_ERR_NONE) eng.error = error;
}

int16_t print_screen_area(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, int16_t height, int16_t left,
                          int16_t top) {
  return print_screen_area(x1, y1, x2, y2, width, height, left, top, ScreenPixels(), nullptr);
}

int16_t print_screen_area(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, int16_t height, int16_t left,
                          int16_t top, const PixelSource& pixels, PrinterWatch* watch) {
  if (!eng.loaded) {
    printer_set_error(PRINT_ERR_NO_DESCRIPTION);
    return 0;
  }
  PrinterOutput output(watch);
  if (!output.open(eng.output_name)) {
    printer_set_error(PRINT_ERR_OPEN);
    return 0;
  }
  // A job that did not complete leaves no partial file; nor does one with
  // nothing to print, which gives 0 with the error word clear.
  const bool printed = run_job(output, pixels, x1, y1, x2, y2, width, height, left, top);
  if (printed && eng.error == PRINT_ERR_NONE && !output.finish()) printer_set_error(PRINT_ERR_SHORT_WRITE);
  output.discard();
  return printed && eng.error == PRINT_ERR_NONE ? 1 : 0;
}

int16_t print_to_sink(PrinterSink& sink, const PixelSource& pixels, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      int16_t width, int16_t height, int16_t left, int16_t top) {
  if (!eng.loaded) {
    printer_set_error(PRINT_ERR_NO_DESCRIPTION);
    return 0;
  }
  const bool printed = run_job(sink, pixels, x1, y1, x2, y2, width, height, left, top);
  return printed && eng.error == PRINT_ERR_NONE ? 1 : 0;
}

ScreenSnapshot::ScreenSnapshot() {
  const PcFramebuffer& fb = pc_framebuffer();
  width_ = fb.width;
  height_ = fb.height;
  if (width_ <= 0 || height_ <= 0) {
    width_ = height_ = 0;
    return;
  }
  pixels_.resize(size_t(width_) * size_t(height_));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) pixels_[size_t(y) * size_t(width_) + size_t(x)] = uint8_t(getpixel(x, y));
}

int ScreenSnapshot::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}
