#include "textui/mouse.h"

#include "platform/mouse_driver.h"
#include "state/program.h"
#include "textui/screen.h"

int mouse_reset(Program& prog, int& buttons) {
  int n = 0;
  prog.ui.mouse_driver.status = int16_t(pc_mouse_reset(n));
  prog.ui.mouse_driver.buttons = int16_t(n);
  buttons = n;
  return prog.ui.mouse_driver.status;
}

void mouse_set_x_range(int min, int max) { pc_mouse_set_x_range(min, max); }
void mouse_set_y_range(int min, int max) { pc_mouse_set_y_range(min, max); }

void mouse_set_text_cursor(int type, int screen_mask, int pointer_mask) {
  pc_mouse_set_text_cursor(type, screen_mask, pointer_mask);
}

void mouse_read_motion(Program& prog, int& h, int& v) {
  pc_mouse_read_motion(h, v);
  prog.ui.mouse_driver.motion_h = int16_t(h);
  prog.ui.mouse_driver.motion_v = int16_t(v);
}

void mouse_set_handler(Program& prog, int condition_mask) {
  AppState& app = prog.app;
  if (condition_mask == 0) {  // no events: nothing left holding the program
    pc_mouse_set_handler(0, nullptr);
    return;
  }
  pc_mouse_set_handler(condition_mask, [&app](int condition, int buttons, int x, int y) {
    mouse_event_handler(app, condition, buttons, x, y);
  });
}

void mouse_set_ratio(int h, int v) { pc_mouse_set_ratio(h, v); }

void mouse_event_handler(AppState& app, int condition, int buttons, int x, int y) {
  app.mouse_event.condition = int16_t(condition);
  app.mouse_event.buttons = int16_t(buttons);
  app.mouse_event.x = int16_t(x);
  app.mouse_event.y = int16_t(y);
}

int mouse_motion_key(Program& prog, int& h, int& v) {
  if (prog.app.mouse_event.condition != MOUSE_MOVED) return 0;
  int dh = 0, dv = 0;
  mouse_read_motion(prog, dh, dv);
  h += dh;
  v += dv;
  int key = 0;
  if (h < -30)
    key = KEY_LEFT;
  else if (h > 30)
    key = KEY_RIGHT;
  else if (v < -30)
    key = KEY_UP;
  else if (v > 30)
    key = KEY_DOWN;
  prog.ui.key_extended = key != 0;
  return key;
}
