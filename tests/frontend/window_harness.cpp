// The window front end under a private X server, driven by SDL events as
// the desktop would send them.
#include <SDL.h>

#include "frontend/window/window.h"
#include "frontend/window/window_events.h"
#include "harness.h"
#include "platform/system.h"
#include "platform/video.h"
#include "window_settle.h"
#include "xvfb.h"

namespace {
class WindowHarness : public FrontendHarness {
 public:
  WindowHarness() : fe_(WindowOptions{720, 400}) {
    pc_attach(&fe_);
    // The page's cursor blinks; what the suite checks are changes of the page.
    pc_video_set_cursor_shape(PC_CURSOR_HIDDEN, 0);
    fe_.present(true);
    window_settle(fe_);
    shown();
  }
  ~WindowHarness() override { pc_attach(nullptr); }
  PcFrontend& fe() override { return fe_; }
  void press(PcKey key, int mods) override { window_push_key(fe_, key, mods); }
  void type(char32_t ch, int mods) override { window_push_char(fe_, ch, mods); }
  void pointer_at(int col, int row) override { window_push_pointer_cell(fe_, col, row); }
  void click(int button) override { window_push_click(fe_, button); }
  void request_shutdown() override { window_push_close(fe_); }
  void deliver() override {
    fe_.wait_input(500);
    fe_.poll_input();
  }
  bool shown() override {
    fe_.sleep_ms(40);  // a frame held for its display refresh goes out
    int f = fe_.frames();
    bool s = f != frames_;
    frames_ = f;
    return s;
  }
  int bells() override { return fe_.beeps(); }
  bool real_time() const override { return true; }
  int64_t slept_ms() override { return 0; }

 private:
  WindowFrontend fe_;
  int frames_ = 0;
};
}  // namespace

std::unique_ptr<FrontendHarness> make_window_harness(std::string& skip) {
  Xvfb* x = Xvfb::get(skip);
  if (!x) return nullptr;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return std::make_unique<WindowHarness>();
}
