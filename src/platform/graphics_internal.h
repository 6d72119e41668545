// State and pixel helpers shared by the graphics library's source files.
#pragma once
#include <cstdint>

#include "platform/framebuffer.h"
#include "platform/graphics.h"

struct GraphState {
  bool driver_registered[2];  // EGAVGA, CGA
  bool font_registered[5];    // by font number; DEFAULT_FONT is built in
  int error;
  bool initialised;
  int driver, mode;
  int max_colour;
  int colour;
  int write_mode;
  int line_style;
  uint16_t line_pattern;
  int thickness;
  int fill_style;
  int fill_colour;
  uint8_t user_fill[8];
  int font, direction, char_size;
  int mult_x, div_x, mult_y, div_y;
  int horiz, vert;
  int cx, cy;
};
GraphState& graph_state();

// Framebuffer pixel in device colour: CGA maps every nonzero colour to 1.
inline int graph_device_colour(const GraphState& g, int colour) {
  if (g.max_colour == 1) return colour != 0 ? 1 : 0;
  return colour & 15;
}

// Sets one pixel with the current write mode; clipped. Returns whether the
// pixel changed.
inline bool graph_plot(const GraphState& g, int x, int y, int device_colour) {
  PcFramebuffer& fb = pc_framebuffer();
  if (x < 0 || y < 0 || x >= fb.width || y >= fb.height) return false;
  uint8_t& p = fb.pixels[y * fb.width + x];
  uint8_t v = g.write_mode == XOR_PUT ? uint8_t(p ^ device_colour) : uint8_t(device_colour);
  if (v == p) return false;
  p = v;
  return true;
}
