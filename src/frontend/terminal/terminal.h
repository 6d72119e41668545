// The terminal front end: the PC shown in a real terminal. The text page goes
// out as changed cells on the alternate screen, graphics mode as a picture;
// keys and xterm mouse reports come back as DOS keys and mouse driver events.
// One instance at a time; its destructor puts the terminal back as it was.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/terminal/term_caps.h"
#include "frontend/terminal/term_graphics.h"
#include "frontend/terminal/term_input.h"
#include "frontend/terminal/term_output.h"
#include "frontend/terminal/tty_session.h"
#include "platform/frontend.h"
#include "platform/pointer.h"

// Turns decoded mouse reports (cell positions) into the platform's pointer
// input: the cell under the pointer, releases of left, right and middle.
class TermMouse {
 public:
  void apply(const term_event::Mouse& ev);
  void forget() { pointer_.forget(); }
  // Graphics mode: a reported cell is the framebuffer pixel under its middle
  // in the picture's box, so a pixel of pointer motion is a mickey and the
  // chart's time cursor follows the pointer. Text mode: cells, 8 driver
  // pixels each.
  void show_graphics(const FrameBox& box, int fb_width, int fb_height);
  void show_text();

 private:
  PcPointer pointer_;
  int pressed_ = -1;  // terminal button of the last press (legacy releases name none)
  bool graphics_ = false;
  FrameBox box_{};
  int fb_w_ = 0, fb_h_ = 0;
};

class TerminalFrontend : public PcFrontend {
 public:
  // Takes over the terminal on in_fd/out_fd (both must be terminals):
  // raw input, the alternate screen, mouse reporting, signal handlers (see
  // TtySession). Resets the PC's video (monochrome with NO_COLOR set or a
  // colourless terminal) and asks the terminal what it can show.
  // Throws std::runtime_error when the terminal cannot be set up.
  TerminalFrontend(int in_fd = 0, int out_fd = 1);
  ~TerminalFrontend() override;
  TerminalFrontend(const TerminalFrontend&) = delete;
  TerminalFrontend& operator=(const TerminalFrontend&) = delete;

  // Puts the terminal back as it was; later calls do nothing. The session
  // also does it at exit() and on a signal that ends the process.
  void restore();

  ColourMode colour_mode() const { return painter_.mode(); }
  // The graphics mode initgraph's DETECT gets (0 CGA, 1 EGA, 2 VGA); -1,
  // the default, is VGA at any window size.
  void set_display_mode(int mode) { display_mode_ = mode; }
  GraphicsProtocol graphics_protocol() const { return protocol_; }

  // PcFrontend
  void present(bool waiting) override;
  void poll_input() override;
  void wait_input(int timeout_ms) override;
  void sleep_ms(int ms) override;
  // Also wakes for a key or a signal, so that Escape or SIGTERM is noticed at once.
  void wait_output(int fd, int timeout_ms) override;
  int64_t now() override;
  void bell() override;
  bool has_mouse() override { return caps_.mouse; }
  int best_graphics_mode() override;
  void graphics_changed(bool active) override;

 private:
  void write_out(const std::string& s) { session_.write(s); }
  void check_shutdown();
  // What puts the terminal back: the set-up undone, the user's margins and
  // origin mode given back where the terminal reported them.
  std::string reset_sequence() const;
  // The answers to the start-up queries count only while they are awaited:
  // until the device attributes answer (the last one asked), or the wait
  // for them ends.
  bool querying() const;
  void take_window_pixels(int w, int h);
  void check_resize();
  void show_notice();
  // Reads what the terminal sent (waiting at most timeout_ms, 0 = no wait);
  // returns true when something reached the PC.
  bool read_input(int timeout_ms);
  bool deliver(const std::vector<TermEvent>& events);
  void await_answers(int timeout_ms);
  void present_graphics(bool waiting);
  // The terminal's own answer on its colours (XTGETTCAP).
  void take_colours(int colours, bool rgb);

  TtySession session_;
  TermCaps caps_;
  TermDecoder decoder_;
  TermMouse mouse_;
  TermPainter painter_;
  int esc_delay_ms_;
  bool shutdown_delivered_ = false;
  int rows_ = 0, cols_ = 0;
  int px_w_ = 0, px_h_ = 0;      // text area in pixels, 0 unknown
  int cell_w_ = 0, cell_h_ = 0;  // cell in pixels, 0 unknown
  bool too_small_ = false;
  bool notice_shown_ = false;
  bool repaint_ = true;
  uint64_t shown_generation_ = 0;
  int64_t esc_since_ms_ = -1;  // when an incomplete sequence started to be held
  // What the terminal answered to the start-up queries.
  bool querying_ = false;
  bool kitty_asked_ = false;
  int64_t query_until_ms_ = 0;
  bool sixel_ = false, kitty_ = false;
  bool iterm_ = false;
  bool user_origin_mode_ = false;
  std::pair<int, int> user_margins_{0, 0};  // top and bottom row, 1-based; 0: the whole screen
  GraphicsProtocol protocol_ = GraphicsProtocol::SYMBOLS;
  // Graphics mode.
  bool graphics_ = false;
  bool frame_valid_ = false;
  uint64_t frame_generation_ = 0;
  int64_t last_frame_ms_ = -1000;
  int64_t idle_ms_ = 0;  // when the program last waited or slept
  uint64_t texts_generation_ = 0;
  int display_mode_ = -1;
  std::unique_ptr<FrameEncoder> encoder_;
};
