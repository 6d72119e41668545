// The rasteriser: a rectangle of a pixel source scaled to the printer's dots
// (geometry and scaling map) and sent as bands of several rows per pass or
// as single raster lines through the template interpreter.
#pragma once
#include <cstdint>
#include <memory>

#include "print/printer_sink.h"
#include "print/printer_templates.h"

struct RasterJob {
  // The rectangle, corners ordered and clipped.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Output extents (last dot across screen x and y), scale factors in
  // thousandths, last dot of a printed line and last printer row.
  int dw = 0, dh = 0, fx = 1000, fy = 1000, last_dot = 0, last_row = 0;
  bool upright = true;
  // Per-colour patterns: one byte per pattern row, leftmost dot the top bit.
  uint8_t pattern[16][8] = {};
  // The scaling map (see build_map).
  std::unique_ptr<uint8_t[]> map;

  // The size in dots for width x height hundredths of an inch (both 0: one
  // dot per pixel; one 0: it follows the screen's 4:3 proportions) on a
  // screen of max_x, max_y. False when nothing is left to print.
  bool set_geometry(int width, int height, int max_x, int max_y, int h_dpi, int v_dpi);
  // False when the map cannot be allocated.
  bool build_map();

  void band_renderer(TemplateWriter& out, const PixelSource& pixels, const PrinterParams& p) const;
  void line_renderer(TemplateWriter& out, const PixelSource& pixels, const PrinterParams& p) const;

 private:
  int pixel(const PixelSource& pixels, int line, int pos) const;
  int band_source(int r) const;
};
