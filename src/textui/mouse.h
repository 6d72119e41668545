// The mouse driver services (one thin wrapper each), the driver's event
// callback and the turning of mouse motion into arrow keys.
#pragma once
#include <cstdint>

#include "state/program.h"

int mouse_reset(Program& prog, int& buttons);
void mouse_set_x_range(int min, int max);
void mouse_set_y_range(int min, int max);
void mouse_set_text_cursor(int type, int screen_mask, int pointer_mask);
void mouse_read_motion(Program& prog, int& h, int& v);
// Installs the event callback for the condition mask: the driver's events
// are kept in the program's mouse_event (mouse_event_handler).
void mouse_set_handler(Program& prog, int condition_mask);
void mouse_set_ratio(int h, int v);

// The driver's callback: stores condition, buttons, x and y into
// app.mouse_event.
void mouse_event_handler(AppState& app, int condition, int buttons, int x, int y);

// After a motion event adds the motion to the accumulators and returns an
// arrow once one of them exceeds 30 mickeys (horizontal first), else 0.
int mouse_motion_key(Program& prog, int& h, int& v);
