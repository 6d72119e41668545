// The mouse driver (interrupt 33h) services the program uses, and the front
// end's side that turns real mouse input into driver events.
#pragma once
#include <functional>

// Condition mask bits of the driver's event handler.
constexpr int MOUSE_MOVED = 1;
constexpr int MOUSE_LEFT_RELEASED = 4;
constexpr int MOUSE_RIGHT_RELEASED = 16;
constexpr int MOUSE_MIDDLE_RELEASED = 64;

// The program's event callback; an empty one is never called.
using PcMouseHandler = std::function<void(int condition, int buttons, int x, int y)>;

int pc_mouse_reset(int& buttons);             // service 0: nonzero when a driver is present
void pc_mouse_set_x_range(int min, int max);  // service 7, pixels
void pc_mouse_set_y_range(int min, int max);  // service 8
void pc_mouse_set_text_cursor(int type, int screen_mask, int cursor_mask);  // service 10
void pc_mouse_read_motion(int& h, int& v);                                  // service 11: mickeys since the last call
void pc_mouse_set_handler(int mask, PcMouseHandler handler);                // service 12
void pc_mouse_set_ratio(int h, int v);                                      // service 15: mickeys per 8 pixels

// Front end side. Motion in pixels (the text page counts 8 pixels per cell)
// becomes mickeys through the ratio and calls the handler with condition 1;
// a release of button 0 (left), 1 (right) or 2 (middle) calls it with 4, 16, 64.
void pc_mouse_input_motion(int dx_pixels, int dy_pixels);
// Motion as the mouse itself reports it, in mickeys; the pointer moves by
// them through the ratio (8 pixels per ratio mickeys).
void pc_mouse_input_mickeys(int dh, int dv);
void pc_mouse_input_release(int button);

struct PcMouseState {
  bool present;  // the front end offers a mouse
  bool reset_done;
  int x, y;  // pointer position in pixels, within the ranges
  int min_x, max_x, min_y, max_y;
  int mickeys_h, mickeys_v;  // motion counters
  int ratio_h, ratio_v;
  int frac_h, frac_v;    // remainders of the pixel-to-mickey conversion
  int pfrac_h, pfrac_v;  // remainders of the mickey-to-pixel conversion
  // Service 10: the text pointer is the cell under it ANDed with screen_mask
  // and XORed with cursor_mask (character low byte, attribute high byte).
  bool text_cursor_set;
  int screen_mask, cursor_mask;
  int mask;
  PcMouseHandler handler;
  int buttons;
};
PcMouseState& pc_mouse_state();
void pc_mouse_power_on(bool present);
