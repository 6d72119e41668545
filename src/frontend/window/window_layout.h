// Where the PC's picture goes in the window: pure arithmetic on sizes, so
// it can be tested without a display.
#pragma once

struct WindowBox {
  int x, y, w, h;
  bool operator==(const WindowBox&) const = default;
};

// The text page (720 x 400): the largest whole multiple that fits, centred;
// in a window smaller than one page, the largest box of the page's shape.
WindowBox window_text_box(int out_w, int out_h);
// The framebuffer (640 x 200, 350 or 480) shown at 4:3: 640 x 480 times the
// largest whole number that fits, centred; smaller windows get the largest
// 4:3 box. Pixels are drawn nearest-neighbour, so at a whole multiple every
// framebuffer pixel is a square of that many pixels (in 480 lines).
WindowBox window_graphics_box(int out_w, int out_h);
// The window's first size: the text page at the largest whole multiple
// that leaves a tenth of the usable desktop free (at least once).
void window_initial_size(int desktop_w, int desktop_h, int& w, int& h);
