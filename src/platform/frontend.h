// What the PC needs from a front end: show the text page (and in graphics mode
// the framebuffer), deliver input, sleep, tell the time.
#pragma once
#include <cstdint>

// Thrown by a scripted front end (the headless one, the window's test
// script) when the program waits for input and the script has nothing
// left: a script that forgot a key fails instead of hanging.
struct PcScriptEnd {};

class PcFrontend {
 public:
  virtual ~PcFrontend() = default;
  // Show the current state if it changed. waiting: the program is about to
  // block for input (always present); otherwise it only polls (a front end may
  // skip frames while input is queued or frames come too fast).
  virtual void present(bool waiting) = 0;
  // Deliver pending input without blocking.
  virtual void poll_input() = 0;
  // Block until input arrives or timeout_ms passes (< 0: no limit), delivering it.
  virtual void wait_input(int timeout_ms) = 0;
  virtual void sleep_ms(int ms) = 0;
  // Block until fd takes output, input may be there, or timeout_ms passes
  // (an output that may stall, such as a printer). This one polls fd alone
  // in real time.
  virtual void wait_output(int fd, int timeout_ms);
  virtual int64_t now() = 0;
  // A clock for time-outs in milliseconds from an arbitrary start; this one
  // is the system's monotonic clock.
  virtual int64_t ticks_ms();
  virtual void bell() = 0;
  virtual bool has_mouse() = 0;
  // Graphics: which BGI mode the display fits best (a graphics.h mode id),
  // and entering and leaving graphics mode.
  virtual int best_graphics_mode() = 0;
  virtual void graphics_changed(bool active) = 0;
};
