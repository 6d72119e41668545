#include "platform/pointer.h"

#include <algorithm>

#include "platform/mouse_driver.h"

namespace {
// Floor division (positions left of or above the page stay monotonic).
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

void PcPointer::text_at(int x, int y, int cell_w, int cell_h) {
  cell_w = std::max(cell_w, 1);
  cell_h = std::max(cell_h, 1);
  const int dx = floor_div(x * 8, cell_w), dy = floor_div(y * 8, cell_h);
  if (known_ && !graphics_ && (dx != last_x_ || dy != last_y_)) pc_mouse_input_motion(dx - last_x_, dy - last_y_);
  known_ = true;
  graphics_ = false;
  last_x_ = dx;
  last_y_ = dy;
}

void PcPointer::graphics_at(int x, int y) {
  if (known_ && graphics_ && (x != last_x_ || y != last_y_)) pc_mouse_input_mickeys(x - last_x_, y - last_y_);
  known_ = true;
  graphics_ = true;
  last_x_ = x;
  last_y_ = y;
}

void PcPointer::release(int button) { pc_mouse_input_release(button); }

bool PcPointer::position(int& x, int& y) const {
  x = last_x_;
  y = last_y_;
  return known_;
}

bool pc_pointer_to_framebuffer(int px, int py, int box_x, int box_y, int box_w, int box_h, int fb_w, int fb_h, int& x,
                               int& y) {
  if (box_w <= 0 || box_h <= 0 || fb_w <= 0 || fb_h <= 0) {
    x = y = 0;
    return false;
  }
  const bool inside = px >= box_x && py >= box_y && px < box_x + box_w && py < box_y + box_h;
  x = std::clamp(int((int64_t(px - box_x) * fb_w) / box_w), 0, fb_w - 1);
  y = std::clamp(int((int64_t(py - box_y) * fb_h) / box_h), 0, fb_h - 1);
  if (px < box_x) x = 0;
  if (py < box_y) y = 0;
  return inside;
}
