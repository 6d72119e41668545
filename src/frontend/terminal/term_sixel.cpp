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

namespace {
// Colour indices of w x h pixels, rows `stride` apart.
struct View {
  const uint8_t* pixels;
  int stride, w, h;
  bool two;
};

// The picture shrunk to rw x rh: each pixel takes the rarest colour of the
// pixels it stands for, so one-pixel lines and the strokes of small text
// stay whole instead of falling between the samples.
// Only the part [rx0, rx1) x [ry0, ry1) of it is filled in.
std::vector<uint8_t> shrink(const View& v, int rw, int rh, int rx0, int ry0, int rx1, int ry1) {
  std::vector<uint8_t> out(size_t(rw) * rh);
  for (int ry = ry0; ry < ry1; ++ry) {
    int ya = int(int64_t(ry) * v.h / rh), yb = std::max(ya + 1, int(int64_t(ry + 1) * v.h / rh));
    for (int rx = rx0; rx < rx1; ++rx) {
      int xa = int(int64_t(rx) * v.w / rw), xb = std::max(xa + 1, int(int64_t(rx + 1) * v.w / rw));
      int count[16] = {};
      for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) ++count[v.pixels[size_t(y) * v.stride + x] & 15];
      int best = -1;
      for (int c = 15; c >= 0; --c)
        if (count[c] > 0 && (best < 0 || count[c] < count[best])) best = c;
      out[size_t(ry) * rw + rx] = uint8_t(best);
    }
  }
  return out;
}

void encode_view(const View& v, int out_w, int out_h, int x0, int y0, int x1, int y1, std::string& out);
}  // namespace

void sixel_encode(const PcFramebuffer& fb, int out_w, int out_h, int x0, int y0, int x1, int y1, std::string& out) {
  View v{fb.pixels, fb.width, std::clamp(fb.width, 1, PC_FB_MAX_W), std::clamp(fb.height, 1, PC_FB_MAX_H),
         fb.colours == 2};
  out_w = std::max(out_w, 1), out_h = std::max(out_h, 1);
  if (out_w >= v.w && out_h >= v.h) {
    encode_view(v, out_w, out_h, x0, y0, x1, y1, out);
    return;
  }
  const int rw = std::min(out_w, v.w), rh = std::min(out_h, v.h);
  // The part of the shrunk picture the output part shows.
  const int cx0 = std::clamp(x0, 0, out_w), cx1 = std::clamp(x1, cx0, out_w);
  const int cy0 = std::clamp(y0, 0, out_h), cy1 = std::clamp(y1, cy0, out_h);
  const int rx0 = int(int64_t(cx0) * rw / out_w), rx1 = cx1 > cx0 ? int(int64_t(cx1 - 1) * rw / out_w) + 1 : rx0;
  const int ry0 = int(int64_t(cy0) * rh / out_h), ry1 = cy1 > cy0 ? int(int64_t(cy1 - 1) * rh / out_h) + 1 : ry0;
  std::vector<uint8_t> small = shrink(v, rw, rh, rx0, ry0, rx1, ry1);
  encode_view(View{small.data(), rw, rw, rh, v.two}, out_w, out_h, x0, y0, x1, y1, out);
}

namespace {
void encode_view(const View& v, int out_w, int out_h, int x0, int y0, int x1, int y1, std::string& out) {
  const int w = v.w, h = v.h;
  x0 = std::clamp(x0, 0, out_w), x1 = std::clamp(x1, x0, out_w);
  y0 = std::clamp(y0, 0, out_h), y1 = std::clamp(y1, y0, out_h);
  const bool two = v.two;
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
    const uint8_t* src = v.pixels + size_t(sy) * v.stride;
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
      const uint8_t* src = v.pixels + size_t(int64_t(y + k) * h / out_h) * v.stride;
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
}  // namespace
