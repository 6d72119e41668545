// Waiting for a new window to be still.
#pragma once
#include "frontend/window/window.h"

// Lets a new window's first events (shown, exposed) and the repaints they
// cause pass: on a busy machine they come later than any fixed wait, and a
// late repaint would count as a frame of the test's own. Returns when 100 ms
// went by without a frame (5 s at most).
inline void window_settle(WindowFrontend& fe) {
  for (int i = 0, seen = -1; i < 50 && fe.frames() != seen; ++i) {
    seen = fe.frames();
    fe.sleep_ms(100);
  }
}
