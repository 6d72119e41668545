// The headless front end, for tests: the same PC with a scripted queue of
// keys and mouse events, a virtual clock, and snapshots of the text page
// (UTF-8 lines plus attributes) and of the framebuffer (PNG).
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "platform/text_render.h"
#include "platform/video.h"

class HeadlessFrontend : public PcFrontend {
 public:
  explicit HeadlessFrontend(bool mouse = true, int graphics_mode = -1);
  ~HeadlessFrontend() override;

  // Script. Events are delivered one at a time when the program waits for
  // input (pc_console_wait / a key read on an empty queue).
  HeadlessFrontend& keys(const std::string& text);  // ordinary keys, byte by byte
  HeadlessFrontend& key(int code);                  // one ordinary key
  HeadlessFrontend& ext(int scan);                  // one extended key
  // Keys by name, as a keyboard reports them (the platform's tables give the
  // DOS codes), and the pointer on a text cell.
  HeadlessFrontend& press(PcKey key, int mods = 0);
  HeadlessFrontend& type(char32_t ch, int mods = 0);
  HeadlessFrontend& pointer_at(int col, int row);
  HeadlessFrontend& mouse_move(int dx_pixels, int dy_pixels);
  HeadlessFrontend& click(int button);  // release of 0 left, 1 right, 2 middle
  HeadlessFrontend& ctrl_break();       // the break key
  HeadlessFrontend& shutdown();         // the terminal went away (SIGHUP)
  // ms of the clock pass without input. While the program waits for an
  // output that takes nothing, the script goes on one step per wait (an
  // event, a checkpoint, or a wait's share of an idle time) and an empty
  // script lets the wait's time pass.
  HeadlessFrontend& idle(int ms);
  // Runs when the program reaches this point of the script (it is waiting
  // for input), so a test can look at the screen mid-dialog.
  HeadlessFrontend& then(std::function<void()> check);
  size_t pending() const { return script_.size(); }

  // Virtual clock: the system time in seconds, the sleeps counted, and the
  // time spent idle or waiting for output.
  void set_time(int64_t unix_seconds) { time_ = unix_seconds; }
  int64_t slept_ms() const { return slept_ms_; }
  int64_t waited_ms() const { return waited_ms_; }
  int bells() const { return bells_; }
  int frames() const { return frames_; }

  // Snapshots of the text page.
  std::string row_text(int row) const;  // UTF-8, 80 glyphs
  std::string screen_text() const;      // 25 rows joined by '\n'
  uint8_t char_at(int row, int col) const;
  uint8_t attr_at(int row, int col) const;
  std::string text_at(int row, int col, int len) const;  // UTF-8
  // The framebuffer as a PNG file; false when it cannot be written.
  bool write_png(const std::string& path) const;
  // The framebuffer as a 4:3 display shows it: a 640 x 200 or 640 x 350
  // framebuffer (whose pixels are taller than wide) becomes 640 x 480, each
  // row repeated by nearest neighbour so that it stays sharp; 640 x 480 is
  // written as it is.
  bool write_display_png(const std::string& path) const;
  // The text page as a 640 x 400 PNG: each cell in the 8 x 8 font doubled in
  // height, attribute low nibble the ink, bits 4-6 the paper (blink drawn steady).
  bool write_text_png(const std::string& path) const;
  // A page as a VGA shows it, 720 x 400 pixels as 0xRRGGBB: the 8 x 16 font in
  // 9-pixel cells, blinking characters and the cursor in the phase given.
  static std::vector<uint32_t> vga_text_rgb(const TextPage& page, const TextLook& look = {});
  // The framebuffer as 0xRRGGBB in the colours of its PNG.
  static std::vector<uint32_t> framebuffer_rgb();
  // Any picture of 0xRRGGBB pixels (another front end's screenshot) as a PNG.
  static bool write_rgb_png(const std::string& path, int width, int height, const std::vector<uint32_t>& px);

  // PcFrontend
  void present(bool waiting) override;
  void poll_input() override;
  void wait_input(int timeout_ms) override;
  void sleep_ms(int ms) override;
  void wait_output(int fd, int timeout_ms) override;
  int64_t now() override { return time_ + (slept_ms_ + waited_ms_) / 1000; }
  int64_t ticks_ms() override { return time_ * 1000 + slept_ms_ + waited_ms_; }
  void bell() override { ++bells_; }
  bool has_mouse() override { return mouse_; }
  int best_graphics_mode() override { return graphics_mode_; }
  void graphics_changed(bool) override { shown_generation_ = ~0ull; }  // the next present shows it all

 private:
  struct Event {
    enum Kind { KEY, EXT, NAMED, CHAR, POINTER, MOVE, CLICK, BREAK, SHUTDOWN, CALL, IDLE } kind;
    int a = 0, b = 0;
    std::function<void()> call{};
  };
  void deliver(const Event& e);
  std::deque<Event> script_;
  PcPointer pointer_;
  bool mouse_;
  int graphics_mode_;
  int64_t time_ = 0;
  int64_t slept_ms_ = 0;
  int64_t waited_ms_ = 0;
  int bells_ = 0;
  int frames_ = 0;
  uint64_t shown_generation_ = ~0ull;
};
