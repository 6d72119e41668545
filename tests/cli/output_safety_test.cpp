// What a subcommand's output may not do: replace the profile, replace a file
// the user may not write, leave a temporary behind when a limit or a closed
// pipe stops it; and the chart picture's shape.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"
#include "support/picture.h"

namespace fs = std::filesystem;

namespace {

const char PROFILE[] =
    "A U A  46 LPT1        LAT    LON  TimeZone \n"
    "........NAME........ ##,## ###,## ##\n"
    "Lake Hole            35,10  93,01  6\n";

std::vector<std::string> sorted_files(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

long lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

TEST(OutputSafety, NoOutputReplacesTheProfile) {
  struct Case {
    const char* setup;  // "file": the profile exists; "dangling": userpro.fil -> store/later.fil, missing
    std::vector<std::string> args;
    bool stdout_appended;  // standard output appended to the profile
  } cases[] = {
      {"file", {"table", "--date", "1994-04-03", "-o", "userpro.fil"}, false},
      {"file", {"chart", "--date", "1994-04-03", "--png", "./userpro.fil"}, false},
      {"file", {"chart", "--date", "1994-04-03", "--png", "-"}, false},
      {"file", {"ics", "--from", "1994-04-03", "--days", "1", "-o", "store/../userpro.fil"}, false},
      {"file", {"ics", "--from", "1994-04-03", "--days", "1", "--output=link.fil"}, false},
      {"file", {"table", "--date", "1994-04-03", "-o", "hard.fil"}, false},
      {"file", {"table", "--date", "1994-04-03", "-o", "/dev/stdout"}, true},
      {"file", {"places"}, true},
      {"dangling", {"table", "--date", "1994-04-03", "-o", "store/later.fil"}, false},
      {"dangling", {"chart", "--date", "1994-04-03", "--png", "store/./later.fil"}, false},
      {"dangling", {"ics", "--from", "1994-04-03", "--days", "1", "-o", "userpro.fil"}, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::create_directory(dir.file("store"));
    const std::string what = c.args.back() + " (" + c.setup + ")";
    if (std::string(c.setup) == "file") {
      spit(dir.file("userpro.fil"), PROFILE);
      fs::create_symlink("userpro.fil", dir.file("link.fil"));
      fs::create_symlink("userpro.fil", dir.file("-"));
      fs::create_hard_link(dir.file("userpro.fil"), dir.file("hard.fil"));
    } else {
      fs::create_symlink("store/later.fil", dir.file("userpro.fil"));
    }
    const auto before = sorted_files(dir.path);
    RunSetting setting{dir.path, {}, c.stdout_appended ? dir.file("userpro.fil") : "", c.stdout_appended};
    Outcome r = run_lunafin(c.args, setting);
    EXPECT_EQ(r.status, 2) << what << ": " << r.err;
    EXPECT_TRUE(has(r.err, "is the profile userpro.fil, which the subcommands never write")) << what << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_EQ(sorted_files(dir.path), before) << what;
    EXPECT_TRUE(fs::is_empty(dir.file("store"))) << what;
    if (std::string(c.setup) == "file") {
      EXPECT_EQ(slurp(dir.file("userpro.fil")), PROFILE) << what;
    }
  }
  // Another file beside the profile, or one named like it in another
  // directory, is written as ever.
  TempDir dir;
  fs::create_directory(dir.file("store"));
  spit(dir.file("userpro.fil"), PROFILE);
  for (const char* name : {"store/userpro.fil", "userpro.fil.txt"}) {
    Outcome r = run_lunafin({"table", "--date", "1994-04-03", "-o", name}, {dir.path, {}, {}});
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_TRUE(has(slurp(dir.file(name)), "Best periods of 1994-04-03")) << name;
  }
  EXPECT_EQ(slurp(dir.file("userpro.fil")), PROFILE);
}

// A file size limit and a failing device: one line, status 1, the old file
// kept and no temporary beside it.
TEST(OutputSafety, AFileSizeLimitOrAFullDeviceFailsInOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"ics", "--from", "1994-04-03", "--days", "30", "-o", "old.txt"}, "cannot write old.txt: File too large"},
      {{"table", "--date", "1994-04-03", "--format", "json", "--curve", "-o", "new.txt"}, "new.txt: File too large"},
      {{"chart", "--date", "1994-04-03", "--png", "new.png"}, "cannot write new.png: File too large"},
      {{"chart", "--date", "1994-04-03", "--png", "/dev/stdout"}, "/dev/stdout: File too large"},
  };
  for (const Case& c : cases) {
    TempDir dir, tmp;
    spit(dir.file("old.txt"), "old");
    RunSetting setting{dir.path, {{"TMPDIR", tmp.path}}, {}};
    setting.limits = {{RLIMIT_FSIZE, 1024}};
    Outcome r = run_lunafin(c.args, setting);
    EXPECT_EQ(r.signal, 0) << c.args.back();
    EXPECT_EQ(r.status, 1) << c.args.back() << ": " << r.err;
    EXPECT_TRUE(has(r.err, c.reason)) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_EQ(sorted_files(dir.path), std::vector<std::string>{"old.txt"}) << c.args.back();
    EXPECT_EQ(slurp(dir.file("old.txt")), "old");
    EXPECT_TRUE(fs::is_empty(tmp.path)) << c.args.back();
  }
  // libpng's own message of a failed write stays out.
  Outcome full = run_lunafin({"chart", "--date", "1994-04-03", "--png", "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "lunafin chart: cannot write /dev/full: No space left on device\n");
}

// Under shrinking address-space limits every run that reaches main either
// answers or ends with one line and status 1, never an abort, and leaves
// nothing.
TEST(OutputSafety, RunningOutOfMemoryIsOneLineAndStatus1) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
  int out_of_memory = 0, started = 0;
  for (long kib = 64 * 1024; kib >= 8 * 1024; kib -= 1024) {
    TempDir dir, tmp;
    RunSetting setting{dir.path, {{"TMPDIR", tmp.path}}, {}};
    setting.limits = {{RLIMIT_AS, kib * 1024}};
    Outcome r = run_lunafin({"ics", "--from", "01-01", "--days", "366", "-o", "year.ics"}, setting);
    // Below some limit the loader cannot map the libraries (127), and just
    // above it the static initialisers find no memory before main runs:
    // neither reaches the program's code, and smaller limits fail alike.
    if (r.status == 127 || (r.signal == SIGABRT && r.err == "terminate called without an active exception\n")) break;
    ++started;
    EXPECT_EQ(r.signal, 0) << kib << " KiB: " << r.err;
    if (r.status == 0) continue;
    EXPECT_EQ(r.status, 1) << kib << " KiB: " << r.err;
    EXPECT_EQ(r.err, "lunafin ics: out of memory\n") << kib << " KiB";
    EXPECT_TRUE(fs::is_empty(dir.path)) << kib << " KiB";
    EXPECT_TRUE(fs::is_empty(tmp.path)) << kib << " KiB";
    ++out_of_memory;
  }
  ASSERT_GT(started, 0);
  EXPECT_GT(out_of_memory, 0) << "no limit ran the program out of memory";
#endif
}

// A reader that stops early ends the run by SIGPIPE, quietly, and the
// picture's temporary is gone too.
TEST(OutputSafety, AClosedPipeEndsQuietlyAndLeavesNothing) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"chart", "--date", "1994-04-03", "--png", "/dev/stdout"},
        {"ics", "--from", "1994-04-03", "--days", "3"}}) {
    TempDir dir, tmp;
    RunSetting setting{dir.path, {{"TMPDIR", tmp.path}}, {}};
    setting.closed_pipe = true;
    Outcome r = run_lunafin(args, setting);
    EXPECT_EQ(r.signal, SIGPIPE) << args[0] << ": " << r.status << " " << r.err;
    EXPECT_EQ(r.err, "") << args[0];
    EXPECT_TRUE(fs::is_empty(dir.path)) << args[0];
    EXPECT_TRUE(fs::is_empty(tmp.path)) << args[0];
  }
}

// A file the user may not write is refused, though its directory would let
// a new file be renamed over it.
TEST(OutputSafety, AFileTheUserMayNotWriteIsKept) {
  TempDir dir;
  const std::string target = dir.file("theirs.txt");
  spit(target, "theirs");
  RunSetting setting{dir.path, {}, {}};
  if (geteuid() == 0) {
    const struct passwd* nobody = getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user 'nobody' to run as";
    setting.user = int(nobody->pw_uid);
    ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);  // root's, readable by all
    Outcome probe = run_lunafin({"--version"}, setting);
    if (probe.status != 0) GTEST_SKIP() << "the program cannot run as nobody here";
  } else {
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"table", "--date", "1994-04-03", "-o", "theirs.txt"},
        {"ics", "--from", "1994-04-03", "--days", "1", "-o", "theirs.txt"},
        {"chart", "--date", "1994-04-03", "--png", "theirs.txt"}}) {
    Outcome r = run_lunafin(args, setting);
    EXPECT_EQ(r.status, 1) << args[0] << ": " << r.err;
    EXPECT_EQ(r.err, "lunafin " + args[0] + ": cannot write theirs.txt: Permission denied\n");
  }
  EXPECT_EQ(slurp(target), "theirs");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, geteuid());
  EXPECT_EQ(sorted_files(dir.path), std::vector<std::string>{"theirs.txt"});
  // A file of the user's own in the same place is replaced.
  if (setting.user >= 0) {
    Outcome mine = run_lunafin({"table", "--date", "1994-04-03", "-o", "mine.txt"}, setting);
    EXPECT_EQ(mine.status, 0) << mine.err;
    Outcome again = run_lunafin({"table", "--date", "1994-04-05", "-o", "mine.txt"}, setting);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(has(slurp(dir.file("mine.txt")), "Best periods of 1994-04-05"));
  }
}

// The chart picture is 4:3 for every display; --raw keeps the framebuffer's
// own pixels, and the 4:3 rows are those rows repeated.
TEST(ChartPicture, EveryDisplayGivesA4To3PictureOfItsOwnRows) {
  struct Case {
    const char* display;
    int raw_height;
  } cases[] = {{"cga", 200}, {"ega", 350}, {"vga", 480}};
  for (const Case& c : cases) {
    TempDir dir;
    Outcome shown = run_lunafin({"chart", "--date", "1994-04-03", "--display", c.display, "--png", "shown.png"},
                                {dir.path, {}, {}});
    Outcome raw = run_lunafin({"chart", "--date", "1994-04-03", "--display", c.display, "--raw", "--png", "raw.png"},
                              {dir.path, {}, {}});
    ASSERT_EQ(shown.status, 0) << shown.err;
    ASSERT_EQ(raw.status, 0) << raw.err;
    Picture p, q;
    ASSERT_TRUE(read_palette_png(dir.file("shown.png"), p)) << c.display;
    ASSERT_TRUE(read_palette_png(dir.file("raw.png"), q)) << c.display;
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 480) << c.display;
    EXPECT_EQ(q.width, 640);
    ASSERT_EQ(q.height, c.raw_height) << c.display;
    // Row y of 480 shows the raw row at the same height, or the one below
    // it (nearest neighbour, whichever phase): nothing blended, nothing moved.
    auto row = [](const Picture& pic, int r) { return pic.pixels.begin() + ptrdiff_t(r) * pic.width; };
    for (int y = 0; y < p.height; ++y) {
      const int r = y * q.height / p.height;
      const bool here = std::equal(row(p, y), row(p, y) + 640, row(q, r));
      const bool below = r + 1 < q.height && std::equal(row(p, y), row(p, y) + 640, row(q, r + 1));
      ASSERT_TRUE(here || below) << c.display << ": row " << y;
    }
    if (c.raw_height == 480) {
      EXPECT_EQ(p, q);
    }
  }
}

}  // namespace
