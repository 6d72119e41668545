#include "frontend/window/window_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text_render.h"

namespace {
// The largest box of the unit's shape in the output, centred; a whole
// multiple of the unit instead where it is at least 7/8 as wide.
WindowBox fit(int out_w, int out_h, int unit_w, int unit_h) {
  out_w = std::max(out_w, 1);
  out_h = std::max(out_h, 1);
  int w, h;
  if (long(out_w) * unit_h <= long(out_h) * unit_w) {
    w = out_w;
    h = std::max(1, int(long(out_w) * unit_h / unit_w));
  } else {
    h = out_h;
    w = std::max(1, int(long(out_h) * unit_w / unit_h));
  }
  const int k = std::min(out_w / unit_w, out_h / unit_h);
  if (k >= 1 && 8L * k * unit_w >= 7L * w) {
    w = unit_w * k;
    h = unit_h * k;
  }
  return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}

// For each output pixel along one axis: the two source pixels it takes and
// the second one's weight (0-256), for sharp scaling from n to m pixels.
struct Taps {
  std::vector<int> a, b, weight;
};
Taps taps(int n, int m) {
  Taps t;
  t.a.resize(size_t(m));
  t.b.resize(size_t(m));
  t.weight.resize(size_t(m));
  const int k = std::max(1, (m + n - 1) / n);  // the whole multiple at or above the scale
  const double step = double(n) * k / m;       // enlarged pixels per output pixel
  for (int i = 0; i < m; ++i) {
    // The output pixel's centre in the enlarged picture, between the
    // centres of enlarged pixels p and p + 1.
    double c = (i + 0.5) * step - 0.5;
    int p = int(std::floor(c));
    double f = c - p;
    int p0 = std::clamp(p, 0, n * k - 1), p1 = std::clamp(p + 1, 0, n * k - 1);
    t.a[size_t(i)] = p0 / k;
    t.b[size_t(i)] = p1 / k;
    t.weight[size_t(i)] = t.a[size_t(i)] == t.b[size_t(i)] ? 0 : int(std::lround(f * 256));
  }
  return t;
}

// p and q blended, q by w/256; the top byte (alpha) is p's.
uint32_t mix(uint32_t p, uint32_t q, int w) {
  if (w == 0 || p == q) return p;
  uint32_t out = p & 0xFF000000u;
  for (int s = 0; s < 24; s += 8) {
    int a = int(p >> s) & 0xFF, b = int(q >> s) & 0xFF;
    out |= uint32_t((a * (256 - w) + b * w + 128) >> 8) << s;
  }
  return out;
}
}  // namespace

WindowBox window_text_box(int out_w, int out_h) { return fit(out_w, out_h, PC_TEXT_W, PC_TEXT_H); }

WindowBox window_graphics_box(int out_w, int out_h) { return fit(out_w, out_h, 640, 480); }

int window_box_multiple(const WindowBox& b, int w, int h) {
  if (w <= 0 || h <= 0 || b.w % w || b.w / w < 1) return 0;
  const int k = b.w / w;
  return b.h == k * h ? k : 0;
}

void window_initial_size(int desktop_w, int desktop_h, int& w, int& h) {
  constexpr int UNIT_W = 720, UNIT_H = 480;
  WindowBox b = fit(desktop_w * 9 / 10, desktop_h * 9 / 10, UNIT_W, UNIT_H);
  w = std::max(b.w, UNIT_W);
  h = std::max(b.h, UNIT_H);
}

void window_sharp_scale(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, int dst_pitch) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const Taps x = taps(sw, dw), y = taps(sh, dh);
  for (int j = 0; j < dh; ++j) {
    const uint32_t* r0 = src + size_t(y.a[size_t(j)]) * sw;
    const uint32_t* r1 = src + size_t(y.b[size_t(j)]) * sw;
    const int wy = y.weight[size_t(j)];
    uint32_t* out = dst + size_t(j) * dst_pitch;
    if (j > 0 && y.a[size_t(j)] == y.a[size_t(j - 1)] && y.b[size_t(j)] == y.b[size_t(j - 1)] &&
        wy == y.weight[size_t(j - 1)]) {
      std::copy(out - dst_pitch, out - dst_pitch + dw, out);  // the same as the row above
      continue;
    }
    for (int i = 0; i < dw; ++i) {
      const int a = x.a[size_t(i)], b = x.b[size_t(i)], wx = x.weight[size_t(i)];
      uint32_t top = mix(r0[a], r0[b], wx);
      out[i] = wy ? mix(top, mix(r1[a], r1[b], wx), wy) : top;
    }
  }
}
