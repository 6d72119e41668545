// Input for the window front end as SDL events, pushed onto SDL's queue the
// way the desktop delivers them: a key press, the text it types, pointer
// motion in window points, button releases, the window's close button. For
// tests, benchmarks and the README's pictures.
#pragma once
#include <deque>
#include <functional>
#include <string>

#include "frontend/window/window.h"
#include "platform/keys.h"

void window_push_key(WindowFrontend& fe, PcKey key, int mods = 0);
// A character key: its press (with Ctrl or Alt) and the text it types.
void window_push_char(WindowFrontend& fe, char32_t ch, int mods = 0);
void window_push_text(WindowFrontend& fe, const std::string& ascii);
// The pointer over the middle of a text cell, or over a framebuffer pixel
// (graphics mode), or at window point (x, y).
void window_push_pointer_cell(WindowFrontend& fe, int col, int row);
void window_push_pointer_pixel(WindowFrontend& fe, int fb_x, int fb_y);
void window_push_pointer(WindowFrontend& fe, int x, int y);
void window_push_click(WindowFrontend& fe, int driver_button);  // 0 left, 1 right, 2 middle
void window_push_close(WindowFrontend& fe);

// A script replayed from the window's idle hook: each time the program waits
// with nothing queued, the steps run in order up to and including the next
// one that gives input.
class WindowScript {
 public:
  explicit WindowScript(WindowFrontend& fe);  // installs itself as the idle hook
  ~WindowScript();
  WindowScript(const WindowScript&) = delete;
  WindowScript& operator=(const WindowScript&) = delete;

  WindowScript& text(const std::string& ascii);
  WindowScript& key(PcKey key, int mods = 0);
  WindowScript& input(std::function<void()> push);  // any other input
  WindowScript& close();                            // the window's close button
  WindowScript& then(std::function<void()> check);  // runs when the program waits there
  size_t pending() const { return steps_.size(); }

 private:
  void idle();
  struct Step {
    bool gives_input;
    std::function<void()> run;
  };
  WindowFrontend& fe_;
  std::deque<Step> steps_;
};
