// Where the PC's picture goes in the window and how it is scaled: pure
// arithmetic on sizes and pixels, so it can be tested without a display.
#pragma once
#include <cstdint>

struct WindowBox {
  int x, y, w, h;
  bool operator==(const WindowBox&) const = default;
};

// The text page (720 x 400) and the framebuffer (640 x 200, 350 or 480,
// shown as 640 x 480 at 4:3), centred with black bars: a whole multiple of
// the picture where one fills the window to within an eighth of the largest
// picture of that shape, else that largest picture.
WindowBox window_text_box(int out_w, int out_h);
WindowBox window_graphics_box(int out_w, int out_h);
// The whole multiple at which a box shows a picture of w x h pixels (drawn
// nearest-neighbour, each pixel a block of that many), 0 when it is none:
// then the picture is drawn through window_sharp_scale. (An EGA or CGA
// framebuffer in a 4:3 box is no whole multiple of its 350 or 200 lines.)
int window_box_multiple(const WindowBox& b, int w, int h);
// The window's first size: 720 x 480, the size both pictures share at a
// whole multiple (the text page fills its width, the chart its height),
// times the largest whole number that leaves a tenth of the usable desktop
// free; where that leaves more than an eighth of the largest such window of
// that shape unused, that largest window. Never below 720 x 480.
void window_initial_size(int desktop_w, int desktop_h, int& w, int& h);
// Sharp scaling of 0xRRGGBB pixels (a top byte is kept) to any size: each pixel is enlarged to
// the next whole multiple nearest-neighbour, and that picture reduced to
// dw x dh by linear interpolation. Pixels stay squares of one colour, and
// only the seams between two of them blend, one output pixel wide.
void window_sharp_scale(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, int dst_pitch);
