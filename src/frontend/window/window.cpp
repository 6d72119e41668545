#include "frontend/window/window.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "frontend/window/window_display.h"
#include "frontend/window/window_input.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/framebuffer.h"
#include "platform/graphics_texts.h"
#include "platform/keys.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"
#include "platform/text_render.h"
#include "platform/video.h"

namespace {
constexpr int BLINK_MS = 228;         // characters: 16 frames at 70 Hz
constexpr int CURSOR_BLINK_MS = 114;  // the cursor: 8 frames
constexpr int BEEP_HZ = 896;          // the BIOS bell's tone (timer divisor 533h)
constexpr int BEEP_MS = 125;
constexpr int AUDIO_RATE = 22050;

int64_t ms() { return int64_t(SDL_GetTicks64()); }

// SDL turns SIGINT and SIGTERM into a quit event; a hangup (the terminal the
// window was started from closing) is passed on as SIGTERM, so it too ends
// the run as Quit does instead of ending the process with nothing saved.
// SIGPIPE and SIGXFSZ are ignored, as in the terminal: a printer FIFO whose
// reader left, or a write past the file size limit, fails as a write.
void hangup_as_termination(int) { kill(getpid(), SIGTERM); }
// Must run after SDL's event subsystem has started: that is when SDL takes over SIGTERM, the
// signal to which the SIGHUP handler forwards.
void install_signals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  struct sigaction old {};
  if (sigaction(SIGHUP, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;  // nohup
  struct sigaction sa {};
  sa.sa_handler = hangup_as_termination;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGHUP, &sa, nullptr);
}
// Deadlines of sleeps and waits in microseconds, so that a wait never ends
// early by the part of a millisecond lost to truncation.
int64_t us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
// Rounds up to whole milliseconds: 1 us left gives 1 ms and 1500 us give 2, while a deadline
// already passed gives 0.
int64_t ms_until(int64_t deadline_us) { return std::max<int64_t>(0, (deadline_us - us() + 999) / 1000); }

uint32_t argb(uint32_t rgb) { return 0xFF000000u | rgb; }

// A grey of the same brightness, for graphics on a monochrome screen.
uint32_t grey(uint32_t rgb) {
  // The weights are thousandths adding up to 1000 and the 500 rounds to nearest, so white stays
  // 255 and pure red becomes 76 (0x4C4C4C).
  int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  uint32_t l = uint32_t((299 * r + 587 * g + 114 * b + 500) / 1000);
  return l << 16 | l << 8 | l;
}

// Next code point of UTF-8 text; 0 at the end.
char32_t next_utf8(const char*& s) {
  // The lead byte gives the number of continuation bytes: C3 A9 yields (3 << 6) | 29h = E9h. The
  // loop stops at the first byte that is not a continuation, so a sequence cut short does not run
  // past the terminating zero. A stray continuation byte comes back as its own value.
  auto b = uint8_t(*s);
  if (!b) return 0;
  ++s;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
  for (int k = 0; k < extra && (uint8_t(*s) & 0xC0) == 0x80; ++k) cp = (cp << 6) | (uint8_t(*s++) & 0x3F);
  return cp;
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// SDL talks to D-Bus, and libdbus keeps memory until dbus_shutdown(), which
// SDL never calls: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

bool window_display_named() { return pc_env_set("DISPLAY") || pc_env_set("WAYLAND_DISPLAY"); }

bool window_real_video_driver(const char* name) {
  if (!name) return false;
  const std::string n = name;
  return n == "x11" || n == "wayland" || n == "kmsdrm";
}

namespace {
// "DISPLAY :1", "WAYLAND_DISPLAY wayland-0", or both.
std::string display_names() {
  std::string s;
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (pc_env_set(var)) s += (s.empty() ? "" : " or ") + std::string(var) + " " + std::getenv(var);
  return s;
}
}  // namespace

WindowFrontend::WindowFrontend(const WindowOptions& options) {
  if (!window_display_named()) throw WindowError("no display for a window (DISPLAY or WAYLAND_DISPLAY unset)");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Only the desktops named: where none answers, SDL would go on to its
  // offscreen driver and run with no window anyone sees.
  if (!pc_env_set("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, pc_env_set("DISPLAY") && pc_env_set("WAYLAND_DISPLAY") ? "x11,wayland"
                                      : pc_env_set("DISPLAY")                                ? "x11"
                                                                                             : "wayland");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw WindowError("cannot open a window on " + display_names() + ": " + SDL_GetError());
  if (!window_real_video_driver(SDL_GetCurrentVideoDriver())) {
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError("cannot open a window: SDL's video driver '" + driver +
                      "' shows no window (x11, wayland or kmsdrm are needed)");
  }
  install_signals();
  int w = options.width, h = options.height;
  if (w <= 0 || h <= 0) {
    SDL_Rect usable{0, 0, PC_TEXT_W, PC_TEXT_H};
    SDL_GetDisplayUsableBounds(0, &usable);
    window_initial_size(usable.w, usable.h, w, h);
  }
  window_ = SDL_CreateWindow("Lunafin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // On X11 the pictures are drawn in memory and put on the window as they
  // are: a fifth of the memory of a 3D driver, and quicker to start and to
  // repaint at these sizes. Elsewhere (Wayland), or when SDL_RENDER_DRIVER
  // names one, SDL's choice.
  const char* video = SDL_GetCurrentVideoDriver();
  const bool in_memory = video && std::string(video) == "x11" && !pc_env_set("SDL_RENDER_DRIVER");
  if (in_memory) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, in_memory ? SDL_RENDERER_SOFTWARE : 0);
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_)
    text_tex_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, PC_TEXT_W, PC_TEXT_H);
  if (!text_tex_) {
    std::string why = SDL_GetError();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError("cannot open a window: " + why);
  }
  window_display_watch(window_);
  SDL_SetWindowMinimumSize(window_, PC_TEXT_W / 4, PC_TEXT_H / 4);
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 && mode.refresh_rate > 0)
    frame_interval_ms_ = std::max(1, 1000 / mode.refresh_rate);
  title_ = "Lunafin";
  mono_ = pc_env_set("NO_COLOR");
  pc_video_reset(mono_);
  indices_.resize(size_t(PC_FB_MAX_W) * PC_FB_MAX_H);
  argb_.resize(size_t(PC_FB_MAX_W) * PC_FB_MAX_H);
  blink_epoch_ms_ = ms();
  clock_start_ = options.clock_start;
  clock_start_ms_ = ms();
  SDL_StartTextInput();
}

WindowFrontend::~WindowFrontend() {
  if (audio_) {
    SDL_CloseAudioDevice(audio_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (display_lost_) {
    // SDL's cleanup waits for the server's answers (hiding the window waits
    // for its unmapping), which a lost connection never gives: the window,
    // its renderer and SDL's video go with the process.
    return;
  }
  if (fb_tex_) SDL_DestroyTexture(fb_tex_);
  if (sharp_tex_) SDL_DestroyTexture(sharp_tex_);
  SDL_DestroyTexture(text_tex_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  window_display_unwatch();
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // also SDL's own connections (D-Bus)
}

// Drawing -------------------------------------------------------------------

void WindowFrontend::drawable_size(int& w, int& h) const {
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
}

WindowBox WindowFrontend::box() const {
  int w, h;
  drawable_size(w, h);
  return graphics_ ? window_graphics_box(w, h) : window_text_box(w, h);
}

namespace {
// The driver's text pointer cell (row * 80 + column), or -1 when the
// program set none.
int pointer_cell() {
  // The mouse position counts 8 units to a cell both ways: x = 85, y = 20 is column 10, row 2,
  // cell 170. Clamping keeps a position beyond the edge on the page.
  const PcMouseState& m = pc_mouse_state();
  if (!m.present || !m.reset_done || !m.text_cursor_set) return -1;
  return std::clamp(m.y / 8, 0, PC_ROWS - 1) * PC_COLS + std::clamp(m.x / 8, 0, PC_COLS - 1);
}
}  // namespace

// Blinking changes no generation; tick() reports it through repaint_.
bool WindowFrontend::changed() const {
  if (repaint_) return true;
  if (graphics_) return pc_framebuffer().generation != shown_fb_;
  return pc_text_page().generation != shown_text_ || pointer_cell() != shown_pointer_;
}

// The picture in argb_ (w x h) into box b: at a whole multiple its texture
// drawn nearest-neighbour; at any other size sharp-scaled into a texture of
// the box's size.
void WindowFrontend::show_picture(SDL_Texture* tex, int w, int h, const WindowBox& b) {
  SDL_Rect r{b.x, b.y, b.w, b.h};
  if (window_box_multiple(b, w, h)) {
    SDL_UpdateTexture(tex, nullptr, argb_.data(), w * 4);
    SDL_RenderCopy(renderer_, tex, nullptr, &r);
    return;
  }
  if (!sharp_tex_ || sharp_w_ != b.w || sharp_h_ != b.h) {
    if (sharp_tex_) SDL_DestroyTexture(sharp_tex_);
    sharp_tex_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, b.w, b.h);
    sharp_w_ = b.w;
    sharp_h_ = b.h;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (!sharp_tex_ || SDL_LockTexture(sharp_tex_, nullptr, &pixels, &pitch) != 0) return;
  window_sharp_scale(argb_.data(), w, h, static_cast<uint32_t*>(pixels), b.w, b.h, pitch / 4);
  SDL_UnlockTexture(sharp_tex_);
  SDL_RenderCopy(renderer_, sharp_tex_, nullptr, &r);
}

void WindowFrontend::draw(bool show) {
  int ow, oh;
  drawable_size(ow, oh);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const PcFramebuffer& fb = pc_framebuffer();
  const TextPage& page = pc_text_page();
  const int cell = pointer_cell();
  if (graphics_ && fb.active && fb.width > 0 && fb.height > 0) {
    if (!fb_tex_ || fb_tex_h_ != fb.height) {
      if (fb_tex_) SDL_DestroyTexture(fb_tex_);
      fb_tex_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, fb.width, fb.height);
      fb_tex_h_ = fb.height;
    }
    uint32_t pal[16];
    for (int i = 0; i < 16; ++i) {
      uint32_t rgb = fb.colours == 2 ? (i ? 0xFFFFFF : 0) : pc_palette_rgb(i);
      pal[i] = argb(mono_ ? grey(rgb) : rgb);
    }
    const size_t n = size_t(fb.width) * fb.height;
    const WindowBox b = window_graphics_box(ow, oh);
    // The time cursor as it shows at this width (wider than its one pixel
    // column, apart from the frame), in a copy: the framebuffer stays as drawn.
    shown_pixels_.assign(fb.pixels, fb.pixels + n);
    graph_cursor_present(shown_pixels_.data(), fb.width, fb.height, fb.colours, b.w);
    for (size_t i = 0; i < n; ++i) argb_[i] = pal[shown_pixels_[i] & 15];
    if (fb_tex_) show_picture(fb_tex_, fb.width, fb.height, b);
    SDL_ShowCursor(SDL_ENABLE);
  } else {
    TextLook look;
    look.blink_on = blink_on_;
    look.cursor_on = cursor_on_;
    if (cell >= 0) {
      look.pointer_col = cell % PC_COLS;
      look.pointer_row = cell / PC_COLS;
      look.screen_mask = pc_mouse_state().screen_mask;
      look.cursor_mask = pc_mouse_state().cursor_mask;
    }
    pc_text_render(page, look, indices_.data());
    uint32_t pal[16];
    for (int i = 0; i < 16; ++i) pal[i] = argb(pc_palette_rgb(i));
    const size_t n = size_t(PC_TEXT_W) * PC_TEXT_H;
    for (size_t i = 0; i < n; ++i) argb_[i] = pal[indices_[i]];
    show_picture(text_tex_, PC_TEXT_W, PC_TEXT_H, window_text_box(ow, oh));
    // The program's own pointer shows where the mouse is; the system's
    // would only be a second one.
    SDL_ShowCursor(cell >= 0 ? SDL_DISABLE : SDL_ENABLE);
  }
  if (!show) return;
  SDL_RenderPresent(renderer_);
  ++frames_;
  last_frame_ms_ = ms();
  shown_text_ = page.generation;
  shown_fb_ = fb.generation;
  shown_pointer_ = cell;
  repaint_ = false;
  held_ = false;
}

// The pixels are read between drawing and presenting, while the back buffer still holds the
// picture. On failure the result is empty and both sizes are 0.
std::vector<uint32_t> WindowFrontend::screenshot(int& width, int& height) {
  drawable_size(width, height);
  draw(false);
  std::vector<uint32_t> px(size_t(width) * height);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), width * 4) != 0) {
    width = height = 0;
    return {};
  }
  // Drops the alpha byte, leaving 0xRRGGBB.
  for (uint32_t& p : px) p &= 0xFFFFFF;
  repaint_ = true;  // the back buffer no longer holds the last frame
  return px;
}

void WindowFrontend::present(bool) {
  // A text page whose display is off is neither drawn nor marked as held. The change is not lost:
  // shown_text_ stays behind, so a later present() still finds it.
  if (!graphics_ && pc_text_page().display_off > 0) return;
  if (!changed()) return;
  // With a 16 ms interval and the last frame at 1000, a change at 1009 is held and tick() draws it
  // from 1016 on. Several changes within one slot thus cost one frame.
  if (ms() - last_frame_ms_ < frame_interval_ms_) {
    held_ = true;  // shown when its display refresh comes
    return;
  }
  draw(true);
}

void WindowFrontend::tick() {
  const int64_t now = ms();
  const TextPage& page = pc_text_page();
  if (!graphics_ && pc_text_blinks(page)) {
    // Phases are computed from the epoch instead of toggled, so a late tick causes no drift. At
    // 300 ms, 300 / 228 = 1 hides blinking characters, while 300 / 114 = 2 shows the cursor.
    bool blink = ((now - blink_epoch_ms_) / BLINK_MS) % 2 == 0;
    bool cursor = ((now - blink_epoch_ms_) / CURSOR_BLINK_MS) % 2 == 0;
    if (blink != blink_on_ || cursor != cursor_on_) {
      blink_on_ = blink;
      cursor_on_ = cursor;
      repaint_ = true;
    }
  }
  if ((held_ || repaint_) && now - last_frame_ms_ >= frame_interval_ms_ && (graphics_ || page.display_off == 0))
    draw(true);
}

// The result is a time on the ms() clock and may already have passed, so callers limit the
// remaining wait to 0 or more.
int64_t WindowFrontend::next_wake() const {
  int64_t wake = -1;
  const TextPage& page = pc_text_page();
  const bool can_show = graphics_ || page.display_off == 0;
  if ((held_ || repaint_) && can_show) wake = last_frame_ms_ + frame_interval_ms_;
  if (!graphics_ && can_show && pc_text_blinks(page)) {
    // The next cursor change: 300 ms after the epoch it is (2 + 1) * 114 = 342. Character changes
    // need no time of their own, since 228 is twice 114.
    int64_t t = blink_epoch_ms_ + ((ms() - blink_epoch_ms_) / CURSOR_BLINK_MS + 1) * CURSOR_BLINK_MS;
    wake = wake < 0 ? t : std::min(wake, t);
  }
  return wake;
}

void WindowFrontend::set_title() {
  const PcFramebuffer& fb = pc_framebuffer();
  std::string t = "Lunafin";
  // When a caption function is set, an empty caption leaves the bare name; the picture's size is
  // used only without such a function.
  if (graphics_ && graphics_caption_) {
    std::string caption = graphics_caption_();
    if (!caption.empty()) t += " - " + caption;
  } else if (graphics_ && fb.height > 0) {
    t += " - " + std::to_string(fb.width) + " x " + std::to_string(fb.height) + " graphics";
  }
  if (t != title_) {
    title_ = t;
    SDL_SetWindowTitle(window_, title_.c_str());
  }
}

void WindowFrontend::graphics_changed(bool active) {
  if (active == graphics_) return;
  // Must precede set_title(), which reads graphics_.
  graphics_ = active;
  repaint_ = true;
  pointer_.forget();  // the pointer's units change
  set_title();
}

bool WindowFrontend::fullscreen() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN; }

// Input -----------------------------------------------------------------------

// The display went away (the watch says so): the run ends as Quit does,
// without a window.
bool WindowFrontend::take_display_loss() {
  if (display_lost_ || window_display_lost_reason().empty()) return false;
  display_lost_ = true;
  std::fprintf(stderr, "lunafin: the window is gone (%s); ending as Quit does\n", window_display_lost_reason().c_str());
  shutdown_ = true;
  return true;
}

bool WindowFrontend::handle(const SDL_Event& e) {
  if (window_display_destroyed(e)) return take_display_loss();
  switch (e.type) {
    case SDL_QUIT: shutdown_ = true; return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: shutdown_ = true; return true;
        case SDL_WINDOWEVENT_LEAVE: pointer_.forget(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: repaint_ = true; break;
        default: break;
      }
      return false;
    case SDL_KEYDOWN: {
      suppress_text_ = false;
      WindowKey k = window_key(e.key.keysym);
      if (k.kind == WindowKey::FULLSCREEN) {
        if (!e.key.repeat) SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        repaint_ = true;
        return false;
      }
      if (k.kind != WindowKey::DOS) return false;
      // With Ctrl or Alt the key gave its code; the text it may also type is not a key.
      suppress_text_ = e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT);
      return pc_key_deliver(k.key);
    }
    case SDL_TEXTINPUT: {
      if (suppress_text_) {
        suppress_text_ = false;
        return false;
      }
      bool reached = false;
      const char* s = e.text.text;
      while (char32_t cp = next_utf8(s)) reached |= pc_key_deliver(pc_key_char(cp, 0));
      return reached;
    }
    case SDL_MOUSEMOTION: {
      int ww, wh, ow, oh;
      SDL_GetWindowSize(window_, &ww, &wh);
      drawable_size(ow, oh);
      const int px = ww > 0 ? int(int64_t(e.motion.x) * ow / ww) : e.motion.x;
      const int py = wh > 0 ? int(int64_t(e.motion.y) * oh / wh) : e.motion.y;
      const PcFramebuffer& fb = pc_framebuffer();
      if (graphics_ && fb.active) {
        WindowBox b = window_graphics_box(ow, oh);
        int fx, fy;
        pc_pointer_to_framebuffer(px, py, b.x, b.y, b.w, b.h, fb.width, fb.height, fx, fy);
        pointer_.graphics_at(fx, fy);
      } else {
        WindowBox b = window_text_box(ow, oh);
        // In the page's own pixels (9 x 16 a cell), whatever the scale.
        const int tx = int(std::floor(double(px - b.x) * PC_TEXT_W / b.w));
        const int ty = int(std::floor(double(py - b.y) * PC_TEXT_H / b.h));
        pointer_.text_at(tx, ty, PC_TEXT_CELL_W, PC_TEXT_CELL_H);
      }
      return true;
    }
    case SDL_MOUSEBUTTONUP: {
      int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                          : -1;
      if (button < 0) return false;
      pointer_.release(button);
      return true;
    }
    default: return false;
  }
}

bool WindowFrontend::pump(int timeout_ms) {
  SDL_Event e;
  bool reached = false;
  if (!display_lost_) window_display_keep_handlers();
  // A lost display is seen after SDL returns; SDL's wait goes on after the
  // loss, so it is never longer than this.
  constexpr int LOSS_CHECK_MS = 250;
  const int wait = timeout_ms < 0 || timeout_ms > LOSS_CHECK_MS ? LOSS_CHECK_MS : timeout_ms;
  if (SDL_WaitEventTimeout(&e, wait)) {
    reached |= handle(e);
    while (!display_lost_ && SDL_PollEvent(&e)) reached |= handle(e);
  }
  return take_display_loss() || reached;
}

void WindowFrontend::check_shutdown() {
  if (shutdown_) {
    // Cleared before the throw, so one close request raises one exception.
    shutdown_ = false;
    throw PcShutdownRequest{};
  }
}

void WindowFrontend::poll_input() {
  // Catches a close request that arrived during sleep_ms(), which does not throw.
  check_shutdown();
  pump(0);
  tick();
  check_shutdown();
}

void WindowFrontend::wait_input(int timeout_ms) {
  const int64_t deadline = timeout_ms < 0 ? -1 : us() + int64_t(timeout_ms) * 1000;
  for (;;) {
    check_shutdown();
    tick();
    if (idle_hook_ && pc_console_queued() == 0) {
      if (!display_lost_) window_display_keep_handlers();
      SDL_PumpEvents();
      if (take_display_loss()) break;
      if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) idle_hook_();
    }
    const int64_t now = ms();
    int64_t wait = deadline < 0 ? -1 : ms_until(deadline);
    const int64_t wake = next_wake();
    if (wake >= 0)
      wait = wait < 0 ? std::max<int64_t>(0, wake - now) : std::min(wait, std::max<int64_t>(0, wake - now));
    if (pump(int(wait))) break;
    if (deadline >= 0 && us() >= deadline) break;
  }
  tick();
  check_shutdown();
}

void WindowFrontend::sleep_ms(int sleep) {
  const int64_t until = us() + int64_t(sleep) * 1000;
  for (;;) {
    // A close request cuts the sleep short but leaves shutdown_ set, for the next poll_input() or
    // wait_input() to throw. Until then events are still handled, so keys pressed during a sleep
    // are delivered.
    if (us() >= until || shutdown_) return;
    const int64_t now = ms();
    int64_t wait = ms_until(until);
    const int64_t wake = next_wake();
    if (wake >= 0) wait = std::min(wait, std::max<int64_t>(0, wake - now));
    pump(int(wait));
    tick();
  }
}

int64_t WindowFrontend::now() {
  // A given start time runs on with the window's clock: 2500 ms after a start of 1000 it returns
  // 1002.
  return clock_start_ ? clock_start_ + (ms() - clock_start_ms_) / 1000 : int64_t(::time(nullptr));
}

// Sound -------------------------------------------------------------------------

void WindowFrontend::open_audio() {
  // Set before anything can fail, so a machine without sound is not asked again at every beep.
  audio_tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = AUDIO_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  // Passing no obtained format and allowing no changes makes SDL convert to the device, so bell()
  // can rely on the rate and sample type asked for. Without a callback, sound is supplied through
  // SDL_QueueAudio().
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!audio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL opens devices paused; queued sound would not play without this.
  SDL_PauseAudioDevice(audio_, 0);
}

void WindowFrontend::bell() {
  ++beeps_;
  if (!audio_tried_) open_audio();
  if (!audio_) return;  // no sound device: silent
  constexpr int samples = AUDIO_RATE * BEEP_MS / 1000;
  // One beep is 22050 * 125 / 1000 = 2756 samples, so the limit is 22048 bytes, about half a
  // second. With more than that waiting, a new beep is counted but not queued.
  if (SDL_GetQueuedAudioSize(audio_) > sizeof(int16_t) * samples * 4) return;  // beeps piling up
  std::vector<int16_t> wave(samples);
  // The division numbers the half periods, and odd ones are high. Samples 0 to 12 give 0, sample
  // 13 gives 23296 / 22050 = 1 and sample 25 gives 2, a period of about 24.6 samples.
  for (int i = 0; i < samples; ++i) wave[size_t(i)] = ((i * 2 * BEEP_HZ / AUDIO_RATE) % 2) ? 3000 : -3000;
  SDL_QueueAudio(audio_, wave.data(), Uint32(wave.size() * sizeof(int16_t)));
}
