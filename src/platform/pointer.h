// The front end's side of the mouse: where the pointer is, in absolute terms,
// turned into the mouse driver's relative input. One per front end; the
// driver itself (mouse_driver.h) keeps the PC's state.
#pragma once

class PcPointer {
 public:
  // Text mode: the pointer at (x, y) in the front end's own units, of which
  // cell_w x cell_h make one text cell (a terminal reports cells: 1 x 1; a
  // window pixels). The driver counts 8 pixels per cell both ways, and the
  // motion since the last report reaches it in those pixels.
  void text_at(int x, int y, int cell_w = 1, int cell_h = 1);
  // Graphics mode: the pointer at framebuffer pixel (x, y). A pixel of motion
  // is one mickey, so the chart's time cursor, which moves one column per
  // mickey, stays under the pointer.
  void graphics_at(int x, int y);
  // A button of the driver's numbering (0 left, 1 right, 2 middle) let go.
  void release(int button);
  // The pointer left, or the screen changed its units: the next report only
  // places it.
  void forget() { known_ = false; }

  // The pointer's last position in the units of its report; false when
  // none is known.
  bool position(int& x, int& y) const;

 private:
  bool known_ = false;
  bool graphics_ = false;
  int last_x_ = 0, last_y_ = 0;  // driver pixels (text) or framebuffer pixels
};

// Framebuffer pixel under a window point: the framebuffer of fb_w x fb_h is
// shown in the box (box_x, box_y, box_w, box_h). False outside the box;
// (x, y) are then clamped to the nearest pixel.
bool pc_pointer_to_framebuffer(int px, int py, int box_x, int box_y, int box_w, int box_h, int fb_w, int fb_h, int& x,
                               int& y);
