#include "print/printer_templates.h"

#include <new>

#include "print/printer_engine.h"

namespace {

constexpr int OUTPUT_BUFFER_SIZE = 1024;

// Red, green and blue of the palette sent by <T>, for colours 0-7 and again 8-15.
const uint8_t PALETTE_RGB[8][3] = {{90, 88, 85}, {5, 6, 36},   {30, 53, 16}, {12, 39, 73},
                                   {53, 8, 14},  {65, 19, 43}, {89, 85, 19}, {4, 4, 6}};

bool stop(const uint8_t* p, const uint8_t* end) { return (end && p >= end) || *p == TEMPLATE_END; }

uint8_t upper(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

}  // namespace

int32_t printer_nearest(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return 0;
  int64_t p = a * b;
  bool negative = (p < 0) != (c < 0);
  int64_t ap = p < 0 ? -p : p, ac = c < 0 ? -c : c;
  int64_t q = (2 * ap + ac) / (2 * ac);
  return int32_t(negative ? -q : q);
}

TemplateWriter::TemplateWriter(const TemplateContext& context, PrinterSink& sink) : ctx_(context), sink_(sink) {
  big_.reset(new (std::nothrow) uint8_t[OUTPUT_BUFFER_SIZE]);
  if (big_) {
    buffer_ = big_.get();
    capacity_ = OUTPUT_BUFFER_SIZE;
  } else {
    buffer_ = small_.data();
    capacity_ = int(small_.size());
  }
  const PrinterParams& p = *ctx_.params;
  transform_ = p.reverse || p.shift || p.or_mask || p.add || p.doubling;
}

void TemplateWriter::flush() {
  if (used_ > 0 && !failed()) {
    const uint16_t e = sink_.write(buffer_, used_);
    if (e != 0) fail(e);
  }
  used_ = 0;
}

void TemplateWriter::put(uint8_t b) {
  if (failed()) return;
  buffer_[used_++] = b;
  if (used_ == capacity_) flush();
}

void TemplateWriter::put_data(int b) {
  if (!transform_) {
    put(uint8_t(b));
    return;
  }
  const PrinterParams& p = *ctx_.params;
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

void TemplateWriter::put_decimal(int value, int width, bool data) {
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
    if (data)
      put_data(c);
    else
      put(c);
  }
}

void TemplateWriter::send_palette() {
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

void TemplateWriter::send_image_configuration() {
  const uint8_t config[18] = {
      0x00, 0x00, uint8_t(planes), 0x08, 0x08, 0x08, 0x00, 0x5A, 0x00, 0x58, 0x00, 0x55, 0x00, 0x04, 0x00, 0x04,
      0x00, 0x06};
  for (uint8_t b : config) put(b);
}

int TemplateWriter::tag_value(uint8_t letter) {
  const PrinterParams& p = *ctx_.params;
  switch (upper(letter)) {
    case 'C': return dot_count;
    case 'W': return byte_count;
    case 'P': return p.rows_per_pass ? printer_nearest(byte_count, p.bits_per_byte, p.rows_per_pass) : 0;
    case 'H':
    case 'R': return p.h_dpi;
    case 'V': return p.v_dpi;
    case 'X': return *ctx_.pos_x;
    case 'Y': return *ctx_.pos_y;
    case 'U': planes = ctx_.mode_planes; return planes;
    default: return letter;
  }
}

void TemplateWriter::send_value(int value, uint8_t format) {
  switch (format) {
    case '0':
    case '>':
    case 'A':
    case 'a': put_decimal(value, 1, false); break;
    case '1':
    case '2':
    case '3':
    case '4':
    case '5': put_decimal(value, format - '0', false); break;
    case 'C':
    case 'c': put(uint8_t(value)); break;
    case 'F':
    case 'f':
      for (int i = 0; i < value && !failed(); ++i) put(10);
      break;
    case 'H':
    case 'h':
      put(uint8_t(value >> 8));
      put(uint8_t(value));
      break;
    case 'L':
    case 'l':
      put(uint8_t(value));
      put(uint8_t(value >> 8));
      break;
    default: fail(PRINT_ERR_FORMAT); break;
  }
}

// Sends template bytes from p up to end (null: the template's end byte).
void TemplateWriter::send(const uint8_t* p, const uint8_t* end) {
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
    const uint8_t u = upper(letter);
    if (u == 'S') {
      put(plane == planes ? 'W' : 'V');
    } else if (u == 'T') {
      send_palette();
    } else if (u == 'Z') {
      planes = ctx_.mode_planes;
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

void TemplateWriter::send_slot(int slot) { send(ctx_.templates[slot], nullptr); }

// The position template: sub-templates separated by "||", each with an
// optional "N:" prefix (units per inch). <X> and <Y> scale the value to the
// margin; a sub-template whose final value is 0 is not sent.
void TemplateWriter::send_position(int left, int top) {
  if (left == 0 && top == 0) return;
  const uint8_t* p = ctx_.templates[TPL_POSITION];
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
      const uint8_t letter = upper(t[1]);
      if (letter == 'X') {
        value = printer_nearest(value, left, 100);
        *ctx_.pos_x = int16_t(value);
      } else if (letter == 'Y') {
        value = printer_nearest(value, top, 100);
        *ctx_.pos_y = int16_t(value);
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
