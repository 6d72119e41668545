#include "frontend/window/window_layout.h"

#include <algorithm>

#include "platform/text_render.h"

namespace {
WindowBox fit(int out_w, int out_h, int unit_w, int unit_h) {
  out_w = std::max(out_w, 1);
  out_h = std::max(out_h, 1);
  int k = std::min(out_w / unit_w, out_h / unit_h);
  int w, h;
  if (k >= 1) {
    w = unit_w * k;
    h = unit_h * k;
  } else if (long(out_w) * unit_h <= long(out_h) * unit_w) {
    w = out_w;
    h = std::max(1, int(long(out_w) * unit_h / unit_w));
  } else {
    h = out_h;
    w = std::max(1, int(long(out_h) * unit_w / unit_h));
  }
  return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}
}  // namespace

WindowBox window_text_box(int out_w, int out_h) { return fit(out_w, out_h, PC_TEXT_W, PC_TEXT_H); }

WindowBox window_graphics_box(int out_w, int out_h) { return fit(out_w, out_h, 640, 480); }

void window_initial_size(int desktop_w, int desktop_h, int& w, int& h) {
  int k = std::max(1, std::min(desktop_w * 9 / 10 / PC_TEXT_W, desktop_h * 9 / 10 / PC_TEXT_H));
  w = PC_TEXT_W * k;
  h = PC_TEXT_H * k;
}
