// The window front end: the PC in an SDL2 window. The text page is drawn as
// a VGA drew it (720 x 400 in the 8 x 16 font), graphics mode as the
// framebuffer at 4:3, each filling the window (window_layout.h); keys reach the PC through the platform's key tables,
// the mouse as the PC's mouse driver, the beep as a square wave. Closing the
// window, or losing it with its display, ends the run as Quit does. One
// instance at a time.
#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/window/window_layout.h"
#include "platform/frontend.h"
#include "platform/pointer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

// The window cannot be opened: no display, or SDL failed.
struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// True when DISPLAY or WAYLAND_DISPLAY names a display.
bool window_display_named();
// True for SDL's video drivers that show a window to a person (x11,
// wayland, kmsdrm); false for offscreen, dummy and none.
bool window_real_video_driver(const char* name);

struct WindowOptions {
  int width = 0, height = 0;  // 0: from the desktop's size
  // The system clock's time at start, in seconds since 1970 (tests and the
  // README's pictures); 0: the real clock.
  int64_t clock_start = 0;
};

class WindowFrontend : public PcFrontend {
 public:
  // Opens the window and resets the PC's video (monochrome with NO_COLOR).
  // Throws WindowError.
  explicit WindowFrontend(const WindowOptions& options = {});
  ~WindowFrontend() override;
  WindowFrontend(const WindowFrontend&) = delete;
  WindowFrontend& operator=(const WindowFrontend&) = delete;

  // PcFrontend
  void present(bool waiting) override;
  void poll_input() override;
  void wait_input(int timeout_ms) override;
  void sleep_ms(int ms) override;
  int64_t now() override;
  void bell() override;
  bool has_mouse() override { return true; }
  // Any size shows VGA's 640 x 480; the 200- or 350-line mode only when asked.
  int best_graphics_mode() override { return display_mode_ >= 0 ? display_mode_ : 2; }
  // The graphics mode DETECT gets (0 CGA, 1 EGA, 2 VGA; -1 the default).
  void set_display_mode(int mode) { display_mode_ = mode; }
  void graphics_changed(bool active) override;

  // What was shown: frames presented, beeps sounded (or, without an audio
  // device, asked for), and the window's pixels as 0xRRGGBB drawn anew from
  // the current state, as the next frame shows them.
  int frames() const { return frames_; }
  int beeps() const { return beeps_; }
  std::vector<uint32_t> screenshot(int& width, int& height);
  bool fullscreen() const;
  const std::string& title() const { return title_; }
  // Where the PC's picture lies in the window's drawable pixels, and the
  // drawable's size against the window's (HiDPI: more pixels than points).
  WindowBox box() const;
  void drawable_size(int& w, int& h) const;
  SDL_Window* sdl_window() { return window_; }
  // Called on the program's thread whenever it waits for input and none is
  // queued, neither in SDL's queue nor in the PC's: tests and benchmarks
  // drive the window from it with SDL events.
  void set_idle_hook(std::function<void()> hook) { idle_hook_ = std::move(hook); }
  // What the title bar adds to "Lunafin" while graphics are on (the chart's
  // place and date): asked each time graphics start, so it is current. The
  // front end knows nothing of places; whoever opens it may say.
  void set_graphics_caption(std::function<std::string()> caption) { graphics_caption_ = std::move(caption); }

 private:
  int display_mode_ = -1;
  bool handle(const SDL_Event& e);  // true when it reached the PC
  bool pump(int timeout_ms);        // waits for events; true when one reached the PC
  void check_shutdown();
  void tick();                // blink phases and a frame held back for its slot
  int64_t next_wake() const;  // the next tick's time, -1 none
  bool changed() const;
  void draw(bool show);
  void show_picture(SDL_Texture* tex, int w, int h, const WindowBox& b);
  void set_title();
  void open_audio();
  bool take_display_loss();

  bool display_lost_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* text_tex_ = nullptr;
  SDL_Texture* fb_tex_ = nullptr;
  int fb_tex_h_ = 0;
  SDL_Texture* sharp_tex_ = nullptr;  // the picture sharp-scaled to its box
  int sharp_w_ = 0, sharp_h_ = 0;
  bool mono_ = false;
  bool shutdown_ = false;
  bool graphics_ = false;
  bool repaint_ = true;  // window exposed, resized or mode changed
  bool held_ = false;    // a changed frame waits for its slot
  uint64_t shown_text_ = 0, shown_fb_ = 0;
  int shown_pointer_ = -1;
  int frame_interval_ms_ = 16;
  int64_t last_frame_ms_ = -1000;
  // Blink: characters toggle every 229 ms, the cursor every 114 ms (16 and 8
  // frames of the VGA's 70 Hz).
  int64_t blink_epoch_ms_ = 0;
  bool blink_on_ = true, cursor_on_ = true;
  bool suppress_text_ = false;  // text input of a key already taken with Ctrl/Alt
  PcPointer pointer_;
  int frames_ = 0, beeps_ = 0;
  std::string title_;
  uint32_t audio_ = 0;
  bool audio_tried_ = false;
  std::function<void()> idle_hook_;
  std::function<std::string()> graphics_caption_;
  int64_t clock_start_ = 0, clock_start_ms_ = 0;
  std::vector<uint8_t> indices_;
  std::vector<uint32_t> argb_;
  std::vector<uint8_t> shown_pixels_;  // the framebuffer as shown, with the time cursor widened
};
