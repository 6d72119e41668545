#include "frontend/terminal/term_sixel.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
void append_int(std::string& out, int v) {
  char buf[12];
  int n = 0;
  do {
    buf[n++] = char('0' + v % 10);
    v /= 10;
  } while (v > 0);
  while (n) out += buf[--n];
}

// n copies of a sixel character, as a repeat where that is shorter.
void append_run(std::string& out, char ch, int n) {
  if (n <= 0) return;
  if (n > 3) {
    out += '!';
    append_int(out, n);
    out += ch;
  } else {
    out.append(size_t(n), ch);
  }
}
}  // namespace

void sixel_encode(const PcFramebuffer& fb, int out_w, int out_h, int x0, int y0, int x1, int y1, std::string& out) {
  const int w = std::clamp(fb.width, 1, PC_FB_MAX_W), h = std::clamp(fb.height, 1, PC_FB_MAX_H);
  x0 = std::clamp(x0, 0, out_w), x1 = std::clamp(x1, x0, out_w);
  y0 = std::clamp(y0, 0, out_h), y1 = std::clamp(y1, y0, out_h);
  const bool two = fb.colours == 2;
  const int colours = two ? 2 : 16;
  // Output columns in runs that show the same framebuffer column.
  struct Run {
    int src, n;
  };
  std::vector<Run> runs;
  for (int x = x0; x < x1; ++x) {
    int s = int(int64_t(x) * w / out_w);
    if (!runs.empty() && runs.back().src == s)
      ++runs.back().n;
    else
      runs.push_back({s, 1});
  }
  // The colours the part shows: only those get a register.
  unsigned used = 0;
  for (int y = y0, last = -1; y < y1; ++y) {
    int sy = int(int64_t(y) * h / out_h);
    if (sy == last) continue;
    last = sy;
    const uint8_t* src = fb.pixels + size_t(sy) * fb.width;
    for (const Run& r : runs) used |= 1u << (two ? (src[r.src] ? 1 : 0) : src[r.src] & 15);
  }
  out += "\x1bP0;1;0q\"1;1;";
  append_int(out, x1 - x0);
  out += ';';
  append_int(out, y1 - y0);
  for (int c = 0; c < colours; ++c) {
    if (!(used & (1u << c))) continue;
    uint32_t rgb = two ? (c ? 0xFFFFFF : 0) : pc_palette_rgb(c);
    out += '#';
    append_int(out, c);
    out += ";2";
    for (int shift : {16, 8, 0}) {
      out += ';';
      append_int(out, int(((rgb >> shift) & 255) * 100 + 127) / 255);
    }
  }
  const size_t nr = runs.size();
  std::vector<uint8_t> bits(size_t(colours) * nr);
  for (int y = y0; y < y1; y += 6) {
    const int band = std::min(6, y1 - y);
    std::fill(bits.begin(), bits.end(), 0);
    unsigned present = 0;
    for (int k = 0; k < band; ++k) {
      const uint8_t* src = fb.pixels + size_t(int64_t(y + k) * h / out_h) * fb.width;
      for (size_t j = 0; j < nr; ++j) {
        int p = src[runs[j].src] & 15;
        if (two) p = p ? 1 : 0;
        bits[size_t(p) * nr + j] |= uint8_t(1u << k);
        present |= 1u << p;
      }
    }
    // The band's commonest colour first, over the whole width in one run;
    // the others are painted over it (a later sixel wins), so its own
    // pattern of gaps is never sent.
    int fill = -1, most = -1;
    for (int c = 0; c < colours; ++c) {
      if (!(present & (1u << c))) continue;
      int n = 0;
      const uint8_t* b = &bits[size_t(c) * nr];
      for (size_t j = 0; j < nr; ++j) n += std::popcount(unsigned(b[j])) * runs[j].n;
      if (n > most) most = n, fill = c;
    }
    out += '#';
    append_int(out, fill);
    append_run(out, char(63 + (1 << band) - 1), x1 - x0);
    for (int c = 0; c < colours; ++c) {
      if (!(present & (1u << c)) || c == fill) continue;
      out += "$#";
      append_int(out, c);
      const uint8_t* b = &bits[size_t(c) * nr];
      char ch = 0;
      int n = 0, blank = 0;  // blank: a run of empty sixels not yet written
      for (size_t j = 0; j < nr; ++j) {
        char next = char(63 + b[j]);
        if (next == ch) {
          n += runs[j].n;
          continue;
        }
        if (ch == '?')
          blank += n;
        else if (n > 0) {
          append_run(out, '?', blank);
          blank = 0;
          append_run(out, ch, n);
        }
        ch = next;
        n = runs[j].n;
      }
      if (ch != '?') {
        append_run(out, '?', blank);
        append_run(out, ch, n);
      }
    }
    if (y + 6 < y1) out += '-';
  }
  out += "\x1b\\";
}
