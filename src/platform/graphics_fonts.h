// The graphics library's font data, generated at build time (tools/fontgen).
#pragma once
#include <cstdint>

// The 8 x 8 bitmap font in code page 437 order: eight rows per byte value,
// the most significant bit leftmost.
extern const uint8_t GRAPH_FONT_8X8[256][8];

// A stroked glyph: its left and right bounds and its vertices in
// GRAPH_STROKE_POINTS (x, y pairs in font units, y down, 0 the glyph's
// centre line; an x of -128 lifts the pen).
struct GraphStrokeGlyph {
  int8_t left, right;
  uint16_t first, count;
};
// Characters 32-126.
struct GraphStrokeFont {
  GraphStrokeGlyph glyphs[95];
};
extern const int8_t GRAPH_STROKE_POINTS[];
// Triplex, sans serif, small.
extern const GraphStrokeFont GRAPH_STROKE_FONTS[3];
