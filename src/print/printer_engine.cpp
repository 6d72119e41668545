#include "print/printer_engine.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "platform/graphics.h"
#include "platform/printer_port.h"
#include "print/printer_descriptions.h"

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
    {639, 349, 4}, {639, 479, 1},
    {639, 479, 4},  // 18: 640 x 480 in 16 colours needs 4 planes
    {-1, -1, 4},   {-1, -1, 4},  // 19, 20
};

// Colour pass of each screen colour for colour band printers; 7 is paper.
const uint8_t COLOUR_PASS[16] = {7, 3, 6, 2, 5, 1, 4, 7, 0, 3, 6, 2, 5, 1, 4, 7};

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

// Red, green and blue of the palette sent by <T>, for colours 0-7 and again 8-15.
const uint8_t PALETTE_RGB[8][3] = {{90, 88, 85}, {5, 6, 36},   {30, 53, 16}, {12, 39, 73},
                                   {53, 8, 14},  {65, 19, 43}, {89, 85, 19}, {4, 4, 6}};

constexpr int OUTPUT_BUFFER_SIZE = 1024;
constexpr int SMALL_OUTPUT_BUFFER_SIZE = 64;
constexpr int OUTPUT_NAME_MAX = 16;
constexpr int MAX_PLANES = 4;  // the most any screen mode has
constexpr int NO_LINE = -1;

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

// nearest(a * b / c): the quotient of the product to the nearest integer,
// halves away from zero. The product is taken in 64 bits so that large
// sizes cannot overflow.
int32_t nearest(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return 0;
  int64_t p = a * b;
  bool negative = (p < 0) != (c < 0);
  int64_t ap = p < 0 ? -p : p, ac = c < 0 ? -c : c;
  int64_t q = (2 * ap + ac) / (2 * ac);
  return int32_t(negative ? -q : q);
}

const ScreenMode& current_mode() {
  int m = eng.mode < 0 ? 0 : eng.mode > 20 ? 20 : eng.mode;
  return SCREEN_MODES[m];
}

int16_t mode_planes() { return eng.mode_set ? current_mode().planes : int16_t(1); }

// ---------------------------------------------------------------- one job

struct Job {
  PcPrinterChannel channel;
  std::unique_ptr<uint8_t[]> big;
  std::array<uint8_t, SMALL_OUTPUT_BUFFER_SIZE> small{};
  uint8_t* buffer = nullptr;
  int capacity = 0;
  int used = 0;

  bool transform = false;
  int16_t dot_count = 0, byte_count = 0;
  int16_t planes = 1, plane = 0;
  uint8_t pattern[16][8] = {};

  // Geometry.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int dw = 0, dh = 0, fx = 1000, fy = 1000, last_dot = 0, last_row = 0;
  bool upright = true;
  std::unique_ptr<uint8_t[]> map;

  void flush() {
    if (used > 0 && eng.error == 0) {
      if (channel.write(buffer, used) < used) printer_set_error(PRINT_ERR_SHORT_WRITE);
    }
    used = 0;
  }
  void put(uint8_t b) {
    if (eng.error != 0) return;
    buffer[used++] = b;
    if (used == capacity) flush();
  }
  // A raster byte: goes out through the description's transform.
  void put_data(int b) {
    if (!transform) {
      put(uint8_t(b));
      return;
    }
    const PrinterParams& p = eng.params;
    int v = b & 0xFF;
    if (p.reverse) {
      int r = 0;
      for (int i = 0; i < 8; ++i)
        if (v & (1 << i)) r |= 0x80 >> i;
      v = r;
    }
    v = ((v << p.shift) | p.or_mask) + p.add;
    uint8_t out = uint8_t(v & 0xFF);
    put(out);
    if (out != 0 && out == p.doubling) put(out);
  }

  void put_decimal(int value, int width, bool data) {
    char digits[12];
    int n = 0;
    unsigned u = value < 0 ? unsigned(-value) : unsigned(value);
    do {
      digits[n++] = char('0' + u % 10);
      u /= 10;
    } while (u);
    while (n < width) digits[n++] = '0';
    if (value < 0) digits[n++] = '-';
    while (n > 0) {
      uint8_t c = uint8_t(digits[--n]);
      if (data) put_data(c); else put(c);
    }
  }

  void send_palette() {
    for (int i = 0; i < 16; ++i) {
      const uint8_t* rgb = PALETTE_RGB[i % 8];
      const int values[4] = {rgb[0], rgb[1], rgb[2], i};
      const char letters[4] = {'A', 'B', 'C', 'I'};
      for (int k = 0; k < 4; ++k) {
        put(27);
        put('*');
        put('v');
        put_decimal(values[k], 1, true);
        put_data(uint8_t(letters[k]));
      }
    }
  }

  void send_image_configuration() {
    const uint8_t config[18] = {0x00, 0x00, uint8_t(planes), 0x08, 0x08, 0x08, 0x00, 0x5A, 0x00,
                                0x58, 0x00, 0x55, 0x00, 0x04, 0x00, 0x04, 0x00, 0x06};
    for (uint8_t b : config) put(b);
  }

  int tag_value(uint8_t letter) {
    const PrinterParams& p = eng.params;
    switch (letter >= 'a' && letter <= 'z' ? letter - 32 : letter) {
      case 'C': return dot_count;
      case 'W': return byte_count;
      case 'P': return p.rows_per_pass ? nearest(byte_count, p.bits_per_byte, p.rows_per_pass) : 0;
      case 'H':
      case 'R': return p.h_dpi;
      case 'V': return p.v_dpi;
      case 'X': return eng.pos_x;
      case 'Y': return eng.pos_y;
      case 'U': planes = mode_planes(); return planes;
      default: return letter;
    }
  }

  void send_value(int value, uint8_t format) {
    switch (format) {
      case '0': case '>': case 'A': case 'a': put_decimal(value, 1, false); break;
      case '1': case '2': case '3': case '4': case '5': put_decimal(value, format - '0', false); break;
      case 'C': case 'c': put(uint8_t(value)); break;
      case 'F': case 'f':
        for (int i = 0; i < value && eng.error == 0; ++i) put(10);
        break;
      case 'H': case 'h': put(uint8_t(value >> 8)); put(uint8_t(value)); break;
      case 'L': case 'l': put(uint8_t(value)); put(uint8_t(value >> 8)); break;
      default: printer_set_error(PRINT_ERR_FORMAT); break;
    }
  }

  static bool stop(const uint8_t* p, const uint8_t* end) { return (end && p >= end) || *p == TEMPLATE_END; }

  // Sends template bytes from p up to end (null: the template's end byte).
  void send(const uint8_t* p, const uint8_t* end) {
    while (!stop(p, end)) {
      if (*p != '<') {
        put(*p++);
        continue;
      }
      // A tag: value letter, then (except for S, T, Z) a format letter; it
      // ends at the next '>', which may itself be the format letter.
      const uint8_t* q = p + 1;
      if (stop(q, end)) break;
      uint8_t letter = *q++;
      uint8_t upper = letter >= 'a' && letter <= 'z' ? uint8_t(letter - 32) : letter;
      if (upper == 'S') {
        put(plane == planes ? 'W' : 'V');
      } else if (upper == 'T') {
        send_palette();
      } else if (upper == 'Z') {
        planes = mode_planes();
        send_image_configuration();
      } else {
        if (stop(q, end)) break;
        uint8_t format = *q;
        send_value(tag_value(letter), format);
        if (format == '>') {
          p = q + 1;
          continue;
        }
        ++q;
      }
      while (!stop(q, end) && *q != '>') ++q;
      if (stop(q, end)) break;
      p = q + 1;
    }
  }
  void send_slot(int slot) { send(eng.templates[slot], nullptr); }

  // The position template: sub-templates separated by "||", each with an
  // optional "N:" prefix (units per inch). <X> and <Y> scale the value to
  // the margin; a sub-template whose final value is 0 is not sent.
  void send_position(int left, int top) {
    if (left == 0 && top == 0) return;
    const uint8_t* p = eng.templates[TPL_POSITION];
    while (*p != TEMPLATE_END) {
      const uint8_t* end = p;
      while (*end != TEMPLATE_END && !(end[0] == '|' && end[1] == '|')) ++end;
      const uint8_t* body = p;
      int32_t value = 0;
      const uint8_t* d = p;
      int32_t n = 0;
      while (d < end && *d >= '0' && *d <= '9') n = n * 10 + (*d++ - '0');
      if (d > p && d < end && *d == ':') {
        value = n;
        body = d + 1;
      }
      for (const uint8_t* t = body; t < end; ++t) {
        if (*t != '<' || t + 1 >= end) continue;
        uint8_t letter = t[1] >= 'a' && t[1] <= 'z' ? uint8_t(t[1] - 32) : t[1];
        if (letter == 'X') {
          value = nearest(value, left, 100);
          eng.pos_x = int16_t(value);
        } else if (letter == 'Y') {
          value = nearest(value, top, 100);
          eng.pos_y = int16_t(value);
        } else {
          value = 0;
        }
        // Skip to the tag's end; "<R>"-style tags end at their format letter.
        const uint8_t* q = t + 2;
        if (q < end && *q != '>') ++q;
        while (q < end && *q != '>') ++q;
        t = q < end ? q : end - 1;
      }
      if (value != 0) send(body, end);
      p = *end == TEMPLATE_END ? end : end + 2;
    }
  }

  void build_patterns() {
    for (int c = 0; c < 16; ++c) {
      if (eng.options & PRINT_OPT_DITHER) {
        int k = (eng.options & PRINT_OPT_ASCENDING) ? c : 15 - c;
        std::memcpy(pattern[c], DITHER[k], 8);
      } else {
        std::memset(pattern[c], eng.ink[c] ? 0xFF : 0x00, 8);
      }
    }
  }

  // ------------------------------------------------------------ geometry

  int pixel(int line, int pos) const {
    unsigned c = upright ? getpixel(x1 + pos, line) : getpixel(line, y1 + pos);
    return int(c & 15);
  }

  // Source line of printer row r: a screen row when upright, a screen column
  // (from x2 towards x1) when turned. Rows past the last printer row are
  // blank, and a turned row never reads right of x2, so a band's spare rows
  // and an enlargement's rounding stay inside the rectangle.
  int band_source(int r) const {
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
  bool build_map() {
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

  // ------------------------------------------------------------ renderers

  void band_renderer() {
    const PrinterParams& p = eng.params;
    const int rows = p.rows_per_pass, bits = p.bits_per_byte;
    const int top_bit = 1 << (bits - 1);
    const bool colour = p.kind > PRINTER_KIND_MONO;
    const int passes = colour ? p.kind - 1 : 1;
    dot_count = int16_t(last_dot + 1);
    byte_count = int16_t(nearest(dot_count, rows, bits));
    std::unique_ptr<int[]> source(new int[size_t(rows)]);
    std::unique_ptr<int[]> colours(new int[size_t(rows)]);

    for (int y = 0; y <= last_row; y += rows) {
      for (int i = 0; i < rows; ++i) source[i] = band_source(y + i);
      for (int pass = 0; pass < passes; ++pass) {
        if (colour) {
          put(27);
          put('r');
          put(uint8_t(pass));
          if (upright) {
            int found = -1;
            for (int x = x2; x >= x1 && found < 0; --x)
              for (int i = 0; i < rows && found < 0; ++i)
                if (source[i] != NO_LINE && COLOUR_PASS[getpixel(x, source[i]) & 15] == pass) found = x;
            // Only a pass with no pixel at all is skipped: ink in the
            // rectangle's first column still prints. The count is held to
            // the line's dots, which is all the scaling map can deliver.
            if (found < 0) continue;
            int count = nearest(found - x1, fx, 1000) + 1;
            dot_count = int16_t(count > last_dot + 1 ? last_dot + 1 : count);
            byte_count = int16_t(nearest(dot_count, rows, bits));
          }
        }
        send_slot(TPL_LINE_START);
        int acc = 0, collected = 0, k = 0, pos = 0;
        for (const uint8_t* m = map.get(); *m && k < dot_count; ++m) {
          pos += *m >> 4;
          int group = *m & 15;
          if (group == 0) continue;
          for (int i = 0; i < rows; ++i) {
            if (source[i] == NO_LINE) colours[i] = -1;
            else if (i > 0 && source[i] == source[i - 1]) colours[i] = colours[i - 1];
            else colours[i] = pixel(source[i], pos);
          }
          for (int g = 0; g < group && k < dot_count; ++g, ++k) {
            int mask = top_bit >> (k % bits);
            for (int i = 0; i < rows; ++i) {
              int bit = 0;
              int c = colours[i];
              if (c >= 0) bit = colour ? COLOUR_PASS[c] == pass : (pattern[c][(y + i) & 7] & mask) != 0;
              acc = acc << 1 | bit;
              if (++collected == bits) {
                put_data(acc);
                acc = 0;
                collected = 0;
              }
            }
          }
        }
        if (colour) put(13);
      }
      send_slot(TPL_LINE_END);
      if (eng.error != 0) break;  // nothing more can reach the printer
    }
  }

  void send_line(uint8_t* const* buffers, bool mono_repeat) {
    for (int j = 0; j < planes; ++j) {
      plane = int16_t(j + 1);
      send_slot(TPL_LINE_START);
      const uint8_t* b = buffers[mono_repeat ? j + 1 : j];
      for (int i = 0; i < byte_count; ++i) put_data(b[i]);
      send_slot(TPL_LINE_END);
    }
  }

  void line_renderer() {
    const int bits = eng.params.bits_per_byte;
    const int top_bit = 1 << (bits - 1);
    if (planes > MAX_PLANES) planes = MAX_PLANES;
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
        send_line(buffers, planes == 1);
        previous = NO_LINE;
        if (eng.error != 0) break;
        continue;
      }
      previous = line;
      std::memset(storage.get(), 0, size * (MAX_PLANES + 1));
      byte_count = int16_t((line_last + 8) / bits);
      dot_count = int16_t(line_last + 1);
      const int row_a = r & 7, row_b = (r + 1) & 7;
      int k = 0, pos = 0;
      for (const uint8_t* m = map.get(); *m; ++m) {
        pos += *m >> 4;
        int group = *m & 15;
        if (group == 0) continue;
        int c = pixel(line, pos);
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
      send_line(buffers, false);
      if (eng.error != 0) break;
    }
  }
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

void set_print_options(int16_t upright, int16_t dither, int16_t ascending, int16_t unused,
                       int16_t form_feed, int16_t reset) {
  const int16_t values[6] = {upright, dither, ascending, unused, form_feed, reset};
  for (int i = 0; i < 6; ++i) {
    uint16_t bit = uint16_t(1u << i);
    int16_t v = values[i];
    if (v == -1) continue;
    if (i == 0 && v == -2) eng.options |= bit;
    else if (v == 0 || v == -2) eng.options &= uint16_t(~bit);
    else eng.options |= bit;
  }
}

void set_colour_map(const uint8_t ink[16]) { std::memcpy(eng.ink, ink, 16); }

uint16_t printer_error() { return eng.error; }

void printer_set_error(uint16_t error) {
  if (eng.error == PRINT_ERR_NONE) eng.error = error;
}

int16_t print_screen_area(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, int16_t height,
                          int16_t left, int16_t top) {
  if (!eng.loaded) {
    printer_set_error(PRINT_ERR_NO_DESCRIPTION);
    return 0;
  }
  Job job;
  job.planes = 1;
  if (!job.channel.open(eng.output_name)) {
    printer_set_error(PRINT_ERR_OPEN);
    return 0;
  }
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
  if (ax > bx || ay > by || p.rows_per_pass == 0 || p.bits_per_byte == 0) return 0;  // nothing to print
  job.x1 = ax, job.y1 = ay, job.x2 = bx, job.y2 = by;
  const int sw = bx - ax + 1, sh = by - ay + 1;
  job.upright = (eng.options & PRINT_OPT_UPRIGHT) != 0;

  // Geometry: the size in dots and the scale factors in thousandths.
  int64_t w = width, h = height;
  if (w == 0 && h == 0) {
    job.dw = sw - 1;
    job.dh = sh - 1;
    job.fx = job.fy = 1000;
  } else {
    // The screen is 4 wide by 3 high whatever its pixel count.
    int64_t a = int64_t(max_y + 1) * 4 * sw, b = int64_t(max_x + 1) * 3 * sh;
    if (w == 0) w = h * a / b;
    if (h == 0) h = w * b / a;
    int r1 = job.upright ? p.h_dpi : p.v_dpi, r2 = job.upright ? p.v_dpi : p.h_dpi;
    job.dw = nearest(w, r1, 100) - 1;
    job.dh = nearest(h, r2, 100) - 1;
    if (job.dw < 0 || job.dh < 0) return 0;  // nothing to print
    job.fx = nearest(job.dw + 1, 1000, sw);
    job.fy = nearest(job.dh + 1, 1000, sh);
  }
  job.last_dot = job.upright ? job.dw : job.dh;
  job.last_row = job.upright ? job.dh : job.dw;
  if (!job.build_map()) {
    printer_set_error(PRINT_ERR_NO_MEMORY);
    return 0;
  }

  job.big.reset(new (std::nothrow) uint8_t[OUTPUT_BUFFER_SIZE]);
  if (job.big) {
    job.buffer = job.big.get();
    job.capacity = OUTPUT_BUFFER_SIZE;
  } else {
    job.buffer = job.small.data();
    job.capacity = SMALL_OUTPUT_BUFFER_SIZE;
  }
  job.transform = p.reverse || p.shift || p.or_mask || p.add || p.doubling;

  job.send_slot(TPL_INIT);
  job.send_position(left, top);
  job.send_slot(TPL_GRAPHICS_ON);
  job.build_patterns();
  if (line_printer) job.line_renderer();
  else job.band_renderer();
  job.send_slot(TPL_GRAPHICS_OFF);
  if (eng.options & PRINT_OPT_FORM_FEED) job.send_slot(TPL_FORM_FEED);
  job.send_slot(TPL_FINISH);
  if (eng.options & PRINT_OPT_RESET) job.send_slot(TPL_RESET);
  job.flush();
  job.channel.close();
  return eng.error == PRINT_ERR_NONE ? 1 : 0;
}
