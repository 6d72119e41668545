// Draws the README's pictures by running the whole program in the headless
// front end, as a person would use it: search for Little Rock, look at the
// main screen, open the place picker, show the chart.
//
//   lunafin_screenshots OUTDIR
//
// writes OUTDIR/main-screen.png, OUTDIR/place-picker.png (the text page,
// 640 x 400, each cell drawn with the embedded 8 x 8 font doubled in height)
// and OUTDIR/chart.png (the 640 x 480 chart's framebuffer). The program runs
// in a fresh temporary directory, so no profile of the caller's is read or
// written, with the clock on 3 April and TZ=CST6CDT.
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
#include "platform/framebuffer.h"
#include "platform/video.h"
#include "shell/program.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lunafin_screenshots OUTDIR\n");
    return 2;
  }
  std::error_code ec;
  const fs::path out = fs::absolute(argv[1], ec);
  if (ec || !fs::is_directory(out)) {
    std::fprintf(stderr, "lunafin_screenshots: %s is not a directory\n", argv[1]);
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

  HeadlessFrontend fe(true, 2);  // a VGA display: the chart at 640 x 480
  struct tm day {};
  day.tm_year = 2026 - 1900;
  day.tm_mon = 3;  // April
  day.tm_mday = 3;
  day.tm_hour = 18;
  fe.set_time(int64_t(timegm(&day)));

  std::vector<std::string> failed;
  auto shoot_text = [&](const char* name) {
    fe.then([&, name] {
      if (!fe.write_text_png((out / name).string())) failed.push_back(name);
    });
  };
  // The name search: "Little Rock" lists four places, the third is the city.
  fe.keys("d").keys("Little Rock").key(13).keys("c");
  fe.then([&] {
    if (fe.row_text(2).find("Predictions for Little Rock on April 3, 1994") == std::string::npos)
      failed.push_back("main-screen.png (the search did not select Little Rock: " + fe.row_text(2) + ")");
  });
  shoot_text("main-screen.png");
  // The place picker opens on the current area's place list; Escape leaves.
  fe.keys("a");
  shoot_text("place-picker.png");
  fe.key(27);
  // The chart; Escape leaves it, a second Escape quits the program.
  fe.keys("c").then([&] {
    if (!pc_framebuffer().active || !fe.write_png((out / "chart.png").string())) failed.push_back("chart.png");
  });
  fe.key(27).key(27);

  int status = 1;
  try {
    status = program_main();
  } catch (const HeadlessScriptEnd&) {
    std::fprintf(stderr, "lunafin_screenshots: the program asked for more keys than scripted\n");
    return 1;
  }
  if (fe.pending() != 0) {
    std::fprintf(stderr, "lunafin_screenshots: the program ended with %zu scripted events left\n", fe.pending());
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
