#include "print/printer_raster.h"

#include <cstring>
#include <new>

namespace {

constexpr int MAX_PLANES = 4;  // the most any screen mode has
constexpr int NO_LINE = -1;

// Colour pass of each screen colour for colour band printers; 7 is paper.
const uint8_t COLOUR_PASS[16] = {7, 3, 6, 2, 5, 1, 4, 7, 0, 3, 6, 2, 5, 1, 4, 7};

int32_t nearest(int64_t a, int64_t b, int64_t c) { return printer_nearest(a, b, c); }

}  // namespace

bool RasterJob::set_geometry(int width, int height, int max_x, int max_y, int h_dpi, int v_dpi) {
  const int sw = x2 - x1 + 1, sh = y2 - y1 + 1;
  int64_t w = width, h = height;
  if (w == 0 && h == 0) {
    dw = sw - 1;
    dh = sh - 1;
    fx = fy = 1000;
  } else {
    // The screen is 4 wide by 3 high whatever its pixel count.
    int64_t a = int64_t(max_y + 1) * 4 * sw, b = int64_t(max_x + 1) * 3 * sh;
    if (w == 0) w = h * a / b;
    if (h == 0) h = w * b / a;
    int r1 = upright ? h_dpi : v_dpi, r2 = upright ? v_dpi : h_dpi;
    dw = nearest(w, r1, 100) - 1;
    dh = nearest(h, r2, 100) - 1;
    if (dw < 0 || dh < 0) return false;
    fx = nearest(dw + 1, 1000, sw);
    fy = nearest(dh + 1, 1000, sh);
  }
  last_dot = upright ? dw : dh;
  last_row = upright ? dh : dw;
  return true;
}

int RasterJob::pixel(const PixelSource& pixels, int line, int pos) const {
  const int c = upright ? pixels.pixel(x1 + pos, line) : pixels.pixel(line, y1 + pos);
  return c & 15;
}

// Source line of printer row r: a screen row when upright, a screen column
// (from x2 towards x1) when turned. Rows past the last printer row are
// blank, and a turned row never reads right of x2, so a band's spare rows
// and an enlargement's rounding stay inside the rectangle.
int RasterJob::band_source(int r) const {
  if (r > last_row) return NO_LINE;
  if (upright) {
    int y = y1 + nearest(r, 1000, fy);
    return y > y2 ? NO_LINE : y;
  }
  int x = x1 + nearest(dw - r, 1000, fx);
  return x < x1 ? NO_LINE : x > x2 ? x2 : x;
}

// The scaling map of a printed line: one byte per group of dots that show
// the same pixel, low nibble the dot count, high nibble the pixel step from
// the previous group; ends with 0. Steps and counts above 15 are split into
// further bytes (a step with no dots, or a step of 0), so any ratio works.
bool RasterJob::build_map() {
  int extent = upright ? x2 - x1 + 1 : y2 - y1 + 1;
  int scale = upright ? fx : fy;
  size_t size = size_t(last_dot) + 1 + size_t(last_dot + 1) / 15 + size_t(extent) / 15 + 2;
  map.reset(new (std::nothrow) uint8_t[size]);
  if (!map) return false;
  size_t n = 0;
  auto emit = [&](int step, int count) {
    while (step > 15) {
      map[n++] = 0xF0;
      step -= 15;
    }
    while (count > 15) {
      map[n++] = uint8_t(step << 4 | 15);
      step = 0;
      count -= 15;
    }
    map[n++] = uint8_t(step << 4 | count);
  };
  int current = 0, count = 0, step = 0;
  for (int d = 0; d <= last_dot; ++d) {
    int px = nearest(d, 1000, scale);
    if (px > extent - 1) px = extent - 1;
    if (px < current) px = current;
    if (d == 0 || px == current) {
      ++count;
    } else {
      emit(step, count);
      step = px - current;
      current = px;
      count = 1;
    }
  }
  emit(step, count);
  map[n] = 0;
  return true;
}

void RasterJob::band_renderer(TemplateWriter& out, const PixelSource& pixels, const PrinterParams& p) const {
  const int rows = p.rows_per_pass, bits = p.bits_per_byte;
  const int top_bit = 1 << (bits - 1);
  const bool colour = p.kind > PRINTER_KIND_MONO;
  const int passes = colour ? p.kind - 1 : 1;
  out.dot_count = int16_t(last_dot + 1);
  out.byte_count = int16_t(nearest(out.dot_count, rows, bits));
  std::unique_ptr<int[]> source(new int[size_t(rows)]);
  std::unique_ptr<int[]> colours(new int[size_t(rows)]);

  for (int y = 0; y <= last_row; y += rows) {
    for (int i = 0; i < rows; ++i) source[i] = band_source(y + i);
    for (int pass = 0; pass < passes; ++pass) {
      if (colour) {
        out.put(27);
        out.put('r');
        out.put(uint8_t(pass));
        if (upright) {
          int found = -1;
          for (int x = x2; x >= x1 && found < 0; --x)
            for (int i = 0; i < rows && found < 0; ++i)
              if (source[i] != NO_LINE && COLOUR_PASS[pixels.pixel(x, source[i]) & 15] == pass) found = x;
          // Only a pass with no pixel at all is skipped: ink in the
          // rectangle's first column still prints. The count is held to
          // the line's dots, which is all the scaling map can deliver.
          if (found < 0) continue;
          int count = nearest(found - x1, fx, 1000) + 1;
          out.dot_count = int16_t(count > last_dot + 1 ? last_dot + 1 : count);
          out.byte_count = int16_t(nearest(out.dot_count, rows, bits));
        }
      }
      out.send_slot(TPL_LINE_START);
      int acc = 0, collected = 0, k = 0, pos = 0;
      const int dot_count = out.dot_count;
      for (const uint8_t* m = map.get(); *m && k < dot_count; ++m) {
        pos += *m >> 4;
        int group = *m & 15;
        if (group == 0) continue;
        for (int i = 0; i < rows; ++i) {
          if (source[i] == NO_LINE)
            colours[i] = -1;
          else if (i > 0 && source[i] == source[i - 1])
            colours[i] = colours[i - 1];
          else
            colours[i] = pixel(pixels, source[i], pos);
        }
        for (int g = 0; g < group && k < dot_count; ++g, ++k) {
          int mask = top_bit >> (k % bits);
          for (int i = 0; i < rows; ++i) {
            int bit = 0;
            int c = colours[i];
            if (c >= 0) bit = colour ? COLOUR_PASS[c] == pass : (pattern[c][(y + i) & 7] & mask) != 0;
            acc = acc << 1 | bit;
            if (++collected == bits) {
              out.put_data(acc);
              acc = 0;
              collected = 0;
            }
          }
        }
      }
      if (colour) out.put(13);
    }
    out.send_slot(TPL_LINE_END);
    if (out.failed()) break;  // nothing more can reach the printer
  }
}

namespace {

void send_line(TemplateWriter& out, uint8_t* const* buffers, bool mono_repeat) {
  for (int j = 0; j < out.planes; ++j) {
    out.plane = int16_t(j + 1);
    out.send_slot(TPL_LINE_START);
    const uint8_t* b = buffers[mono_repeat ? j + 1 : j];
    for (int i = 0; i < out.byte_count; ++i) out.put_data(b[i]);
    out.send_slot(TPL_LINE_END);
  }
}

}  // namespace

void RasterJob::line_renderer(TemplateWriter& out, const PixelSource& pixels, const PrinterParams& p) const {
  const int bits = p.bits_per_byte;
  const int top_bit = 1 << (bits - 1);
  if (out.planes > MAX_PLANES) out.planes = MAX_PLANES;
  // The line covers the dots up to that of x2 + 1 when upright, the last
  // dot when turned; the scaling map gives the pixels of dots 0..last_dot.
  int line_last = upright ? nearest(x2 + 1 - x1, fx, 1000) : last_dot;
  if (line_last < last_dot) line_last = last_dot;
  const size_t size = size_t(line_last / bits + 4);
  std::unique_ptr<uint8_t[]> storage(new uint8_t[size * (MAX_PLANES + 1)]);
  uint8_t* buffers[MAX_PLANES + 1];
  for (int j = 0; j <= MAX_PLANES; ++j) buffers[j] = storage.get() + size_t(j) * size;

  int previous = NO_LINE;
  for (int r = 0; r <= last_row; ++r) {
    int line;
    if (upright) {
      line = y1 + nearest(r, 1000, fy);
      if (line > y2) line = y2;
    } else {
      line = x1 + nearest(dw - r, 1000, fx);
      if (line > x2) line = x2;
    }
    if (line == previous) {
      // The same source line again: buffer 1 already holds it in the next
      // pattern row. A third repeat is computed afresh.
      send_line(out, buffers, out.planes == 1);
      previous = NO_LINE;
      if (out.failed()) break;
      continue;
    }
    previous = line;
    std::memset(storage.get(), 0, size * (MAX_PLANES + 1));
    out.byte_count = int16_t((line_last + 8) / bits);
    out.dot_count = int16_t(line_last + 1);
    const int row_a = r & 7, row_b = (r + 1) & 7;
    const int planes = out.planes;
    int k = 0, pos = 0;
    for (const uint8_t* m = map.get(); *m; ++m) {
      pos += *m >> 4;
      int group = *m & 15;
      if (group == 0) continue;
      int c = pixel(pixels, line, pos);
      for (int g = 0; g < group; ++g, ++k) {
        int at = k / bits;
        uint8_t mask = uint8_t(top_bit >> (k % bits));
        if (planes == 1) {
          if (pattern[c][row_a] & mask) buffers[0][at] |= mask;
          if (pattern[c][row_b] & mask) buffers[1][at] |= mask;
        } else {
          for (int j = 0; j < planes; ++j)
            if (c & (1 << j)) buffers[j][at] |= mask;
        }
      }
    }
    send_line(out, buffers, false);
    if (out.failed()) break;
  }
}
