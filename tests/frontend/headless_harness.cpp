#include "frontend/headless/headless.h"
#include "harness.h"

namespace {
class HeadlessHarness : public FrontendHarness {
 public:
  PcFrontend& fe() override { return fe_; }
  void press(PcKey key, int mods) override { fe_.press(key, mods); }
  void type(char32_t ch, int mods) override { fe_.type(ch, mods); }
  void pointer_at(int col, int row) override { fe_.pointer_at(col, row); }
  void click(int button) override { fe_.click(button); }
  void request_shutdown() override { fe_.shutdown(); }
  void deliver() override {
    while (fe_.pending()) fe_.wait_input(0);
  }
  bool shown() override {
    int f = fe_.frames();
    bool s = f != frames_;
    frames_ = f;
    return s;
  }
  int bells() override { return fe_.bells(); }
  bool real_time() const override { return false; }
  int64_t slept_ms() override { return fe_.slept_ms(); }

 private:
  HeadlessFrontend fe_{true, 2};
  int frames_ = 0;
};
}  // namespace

std::unique_ptr<FrontendHarness> make_headless_harness() { return std::make_unique<HeadlessHarness>(); }
