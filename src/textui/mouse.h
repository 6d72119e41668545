// The mouse driver services (one thin wrapper each), the driver's event
// callback and the turning of mouse motion into arrow keys.
#pragma once
#include <cstdint>

// What the driver returned last.
struct MouseDriverResult {
  int16_t status;   // mouse_reset: nonzero when a driver is present
  int16_t buttons;  // mouse_reset: number of buttons
  int16_t motion_h; // mouse_read_motion: mickeys since the last call
  int16_t motion_v;
};
extern MouseDriverResult mouse_driver;

int mouse_reset(int& buttons);
void mouse_set_x_range(int min, int max);
void mouse_set_y_range(int min, int max);
void mouse_set_text_cursor(int type, int screen_mask, int pointer_mask);
void mouse_read_motion(int& h, int& v);
void mouse_set_handler(int condition_mask, void (*handler)(int condition, int buttons, int x, int y));
void mouse_set_ratio(int h, int v);

// The driver's callback: stores condition, buttons, x and y into
// app.mouse_event.
void mouse_event_handler(int condition, int buttons, int x, int y);

// After a motion event adds the motion to the accumulators and returns an
// arrow once one of them exceeds 30 mickeys (horizontal first), else 0.
int mouse_motion_key(int& h, int& v);
