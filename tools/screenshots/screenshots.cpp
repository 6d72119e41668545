// Draws the README's pictures by running the whole program in the headless
// front end, as a person would use it: search for Little Rock, look at the
// main screen, open the place picker, show the chart.
//
//   lunafin_screenshots OUTDIR
//   lunafin_screenshots --window OUTDIR
//
// writes OUTDIR/main-screen.png, OUTDIR/place-picker.png (the text page,
// 640 x 400, each cell drawn with the embedded 8 x 8 font doubled in height)
// and OUTDIR/chart.png (the 640 x 480 chart's framebuffer). With --window the
// same tour runs in the window front end (a display is needed, e.g. under
// xvfb-run) and OUTDIR/window-chart.png is the window's picture of the
// chart, 1280 x 960. The program runs in a fresh temporary directory, so no
// profile of the caller's is read or written, with the clock on 3 April and
// TZ=CST6CDT.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/headless/headless.h"
#include "frontend/window/window.h"
#include "frontend/window/window_events.h"
#include "platform/framebuffer.h"
#include "platform/system.h"
#include "platform/video.h"
#include "shell/program.h"
#include "tour.h"

namespace fs = std::filesystem;

namespace {

// Removes the scratch directory on every way out.
struct ScratchDir {
  fs::path path, old_cwd;
  ~ScratchDir() {
    std::error_code ec;
    if (!old_cwd.empty()) fs::current_path(old_cwd, ec);
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// What every run ends with: the pictures written, the script used up, the
// program ended well.
int finish(int status, size_t pending, const std::vector<std::string>& failed) {
  if (pending != 0) {
    std::fprintf(stderr, "lunafin_screenshots: the program ended with %zu scripted events left\n", pending);
    return 1;
  }
  for (const auto& name : failed) std::fprintf(stderr, "lunafin_screenshots: could not write %s\n", name.c_str());
  if (!failed.empty()) return 1;
  if (status != 0) {
    std::fprintf(stderr, "lunafin_screenshots: the program ended with status %d\n", status);
    return 1;
  }
  return 0;
}

// The tour in a window twice the chart's size.
int window_tour(const fs::path& out, int64_t clock) {
  if (!window_display_named()) {
    std::fprintf(stderr, "lunafin_screenshots: --window needs a display (run it under xvfb-run)\n");
    return 1;
  }
  WindowFrontend fe(WindowOptions{1280, 960, clock});
  pc_attach(&fe);
  std::vector<std::string> failed;
  int status = 1;
  {
    WindowScript script(fe);
    for (const TourStep& step : little_rock_tour()) {
      if (step.kind == TourStep::TYPE) script.text(step.text);
      if (step.kind == TourStep::PRESS) script.key(step.key);
      if (step.kind == TourStep::SHOT && std::string(step.text) == "chart.png")
        script.then([&] {
          int w = 0, h = 0;
          std::vector<uint32_t> px = fe.screenshot(w, h);
          if (!pc_framebuffer().active ||
              !HeadlessFrontend::write_rgb_png((out / "window-chart.png").string(), w, h, px))
            failed.push_back("window-chart.png");
        });
    }
    try {
      status = program_main();
    } catch (const PcScriptEnd&) {
      std::fprintf(stderr, "lunafin_screenshots: the program asked for more keys than scripted\n");
      pc_attach(nullptr);
      return 1;
    }
    pc_attach(nullptr);
    return finish(status, script.pending(), failed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool window = argc == 3 && std::string(argv[1]) == "--window";
  if (argc != 2 && !window) {
    std::fprintf(stderr, "usage: lunafin_screenshots [--window] OUTDIR\n");
    return 2;
  }
  const char* dir = argv[argc - 1];
  std::error_code ec;
  const fs::path out = fs::absolute(dir, ec);
  if (ec || !fs::is_directory(out)) {
    std::fprintf(stderr, "lunafin_screenshots: %s is not a directory\n", dir);
    return 1;
  }

  setenv("TZ", "CST6CDT", 1);
  tzset();
  ScratchDir scratch;
  char tmpl[] = "/tmp/lunafin-screenshots-XXXXXX";
  if (!mkdtemp(tmpl)) {
    std::perror("lunafin_screenshots: mkdtemp");
    return 1;
  }
  scratch.path = tmpl;
  scratch.old_cwd = fs::current_path();
  fs::current_path(scratch.path);

  struct tm day {};
  day.tm_year = 2026 - 1900;
  day.tm_mon = 3;  // April
  day.tm_mday = 3;
  day.tm_hour = 18;
  if (window) return window_tour(out, int64_t(timegm(&day)));
  HeadlessFrontend fe(true, 2);  // a VGA display: the chart at 640 x 480
  fe.set_time(int64_t(timegm(&day)));

  std::vector<std::string> failed;
  for (const TourStep& step : little_rock_tour()) {
    switch (step.kind) {
      case TourStep::TYPE: fe.keys(step.text); break;
      case TourStep::PRESS: fe.press(step.key); break;
      case TourStep::SHOT: {
        const std::string name = step.text;
        fe.then([&, name] {
          bool ok = false;
          if (name == "main-screen.png" &&
              fe.row_text(2).find("Predictions for Little Rock on April 3, 1994") == std::string::npos) {
            failed.push_back(name + " (the search did not select Little Rock: " + fe.row_text(2) + ")");
            return;
          }
          if (name == "chart.png")
            ok = pc_framebuffer().active && fe.write_png((out / name).string());
          else
            ok = fe.write_text_png((out / name).string());
          if (!ok) failed.push_back(name);
        });
        break;
      }
    }
  }

  int status = 1;
  try {
    status = program_main();
  } catch (const PcScriptEnd&) {
    std::fprintf(stderr, "lunafin_screenshots: the program asked for more keys than scripted\n");
    return 1;
  }
  return finish(status, fe.pending(), failed);
}
