// The command line of the built program: --help and --version answer without
// a terminal, anything else is refused with the usage on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"
#include "support/tz_guard.h"

namespace {

TEST(CommandLine, HelpNamesKeysFilesVariablesAndTerminals) {
  Outcome r = run_lunafin({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(has(r.out, "Usage: lunafin")) << r.out;
  // The chart's keys, the profile, the environment and the picture terminals.
  for (const char* part : {"Ctrl+Left",
                           "  T ",
                           "  P ",
                           "userpro.fil",
                           "TZ",
                           "LUNAFIN_LPT1",
                           "LUNAFIN_COM4",
                           "/dev/lp0",
                           "/dev/ttyS0",
                           "sixel",
                           "kitty",
                           "lunafin(1)",
                           "  table ",
                           "  ics ",
                           "  chart ",
                           "  places ",
                           "--place NAME",
                           "--at LAT,LON",
                           "[PLACE]",
                           "starting at PLACE",
                           "never takes a PLACE given"})
    EXPECT_TRUE(has(r.out, part)) << "missing \"" << part << "\" in:\n" << r.out;
  // Short enough to read on one screen, no line wider than the terminal.
  EXPECT_LE(std::count(r.out.begin(), r.out.end(), '\n'), 50);
  size_t start = 0;
  for (size_t nl; (nl = r.out.find('\n', start)) != std::string::npos; start = nl + 1)
    EXPECT_LE(nl - start, 80u) << r.out.substr(start, nl - start);
}

// --version: the project's version, the licence, and the folder that holds
// the licence text and the third-party notices; from the build tree, the
// copies of the source's files beside the program.
TEST(CommandLine, VersionNamesTheLicenceAndWhereItsNoticesAre) {
  Outcome r = run_lunafin({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "lunafin " LUNAFIN_VERSION "\n");
  EXPECT_TRUE(has(r.out, "MIT licence")) << r.out;
  EXPECT_TRUE(has(r.out, "\nWorld cities: GeoNames, https://www.geonames.org/ (CC BY 4.0)\n")) << r.out;
  const std::string in = " are in ";
  const size_t at = r.out.rfind(in);
  ASSERT_NE(at, std::string::npos) << r.out;
  ASSERT_EQ(r.out.back(), '\n');
  const std::string dir = r.out.substr(at + in.size(), r.out.size() - 1 - at - in.size());
  EXPECT_EQ(dir, std::filesystem::canonical(LUNAFIN_BINARY_DIR).string());
  for (const char* name : {"LICENSE", "THIRD-PARTY"}) {
    const std::string text = slurp(dir + "/" + name);
    EXPECT_NE(text, "") << name;
    EXPECT_EQ(text, slurp(std::string(LUNAFIN_SOURCE_DIR) + "/" + name)) << name;
  }
}

TEST(CommandLine, OtherArgumentsAreRefusedWithTheUsageOnStandardError) {
  const Outcome help = run_lunafin({"--help"});
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-x"},
                                               {"userpro.fil"},
                                               {"--help", "extra"},
                                               {"--versions"},
                                               {""},
                                               {"--display"},
                                               {"--display", "hga"},
                                               {"--display=VGA"},
                                               {"--display", "vga", "x"}}) {
    Outcome r = run_lunafin(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_TRUE(has(r.err, help.out)) << args[0] << ":\n" << r.err;
  }
}

// A year from 1900 to 2100 by --year or LUNAFIN_YEAR, the option winning:
// a good one gets as far as the terminal check; anything else is refused
// with one line naming the range, then the usage, and nothing is written.
TEST(CommandLine, PredictionYear) {
  const Outcome help = run_lunafin({"--help"});
  EXPECT_TRUE(has(help.out, "--year")) << help.out;
  EXPECT_TRUE(has(help.out, "LUNAFIN_YEAR")) << help.out;
  struct Case {
    std::vector<std::string> args;
    const char* variable;
    bool accepted;
  } cases[] = {
      {{"--year", "2027"}, nullptr, true},
      {{"--year=1900"}, nullptr, true},
      {{"--year", "2100"}, "bad", true},  // the option wins
      {{}, "2038", true},
      {{}, "", true},  // empty: unset
      {{"--year", "1899"}, nullptr, false},
      {{"--year", "2101"}, nullptr, false},
      {{"--year", "20x6"}, nullptr, false},
      {{"--year", "02027"}, nullptr, false},
      {{"--year", "+2027"}, nullptr, false},
      {{"--year", ""}, nullptr, false},
      {{"--year"}, nullptr, false},
      {{"--year", "2027", "--year", "2027"}, nullptr, false},
      {{"--year", "2027", "extra"}, nullptr, false},
      {{}, "1899", false},
      {{}, "year", false},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const auto& a : c.args) what += a + " ";
    what += std::string("LUNAFIN_YEAR=") + (c.variable ? c.variable : "(unset)");
    EnvVar v("LUNAFIN_YEAR", c.variable);
    const Outcome r = run_lunafin(c.args);
    EXPECT_EQ(r.status, 2) << what;
    EXPECT_EQ(r.out, "") << what;
    EXPECT_FALSE(r.wrote) << what;
    if (c.accepted) {
      EXPECT_TRUE(has(r.err, "must be a terminal")) << what << ":\n" << r.err;
      continue;
    }
    ASSERT_TRUE(has(r.err, help.out)) << what << ":\n" << r.err;
    const std::string reason = r.err.substr(0, r.err.size() - help.out.size());
    EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1) << what << ":\n" << reason;
    EXPECT_EQ(reason.rfind("lunafin: ", 0), 0u) << reason;
    // Every year reason names the range; a stray argument is named instead.
    const bool stray = c.args.size() == 3;
    EXPECT_TRUE(has(reason, stray ? "'extra'" : "from 1900 to 2100")) << what << ":\n" << reason;
  }
}

TEST(CommandLine, WithoutArgumentsItStillNeedsATerminal) {
  // A display class is taken, and the program still needs its terminal.
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--display", "cga"}, {"--display=ega"}}) {
    Outcome r = run_lunafin(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(has(r.err, "terminal")) << r.err;
  }
}

TEST(CommandLine, WindowIsOfferedAndNeedsADisplay) {
  Outcome help = run_lunafin({"--help"});
  EXPECT_TRUE(has(help.out, "--window")) << help.out;
  EXPECT_TRUE(has(help.out, "LUNAFIN_FRONTEND")) << help.out;
  EnvVar display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
  const std::string message = "no display for a window (DISPLAY or WAYLAND_DISPLAY unset)";
  {
    Outcome r = run_lunafin({"--window"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(has(r.err, message)) << r.err;
  }
  {
    EnvVar fe("LUNAFIN_FRONTEND", "window");
    Outcome r = run_lunafin({});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(has(r.err, message)) << r.err;
  }
  {
    EnvVar fe("LUNAFIN_FRONTEND", "tty");
    Outcome r = run_lunafin({});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(has(r.err, "LUNAFIN_FRONTEND")) << r.err;
  }
  Outcome extra = run_lunafin({"--window", "extra"});
  EXPECT_EQ(extra.status, 2);
  EXPECT_TRUE(has(extra.err, help.out)) << extra.err;
}

// The window front end is the module lunafin-window.so, looked for from the
// program's own file: in LUNAFIN_MODULE_DIR (installed: ../lib/lunafin), else
// beside it (the build tree). A copy of the program finds the module put there, and says in
// one line, exit status 2, when there is none or it does not load.
TEST(CommandLine, WindowFindsItsModuleFromTheProgramsOwnFile) {
  namespace fs = std::filesystem;
  const std::string module = std::string(LUNAFIN_BINARY_DIR) + "/lunafin-window.so";
  ASSERT_TRUE(fs::exists(module));
  struct Case {
    const char* where;  // relative to the copy's bin/, "" no module
    bool real;          // the built module, or a file that is none
    const char* display;
    std::string says;
  } cases[] = {
      {"", false, ":97", "--window needs the window front end, "},
      {LUNAFIN_MODULE_DIR, true, "", "no display for a window"},
      {".", true, "", "no display for a window"},
      {LUNAFIN_MODULE_DIR, false, ":97", "cannot load the window front end: "},
      {".", false, ":97", "cannot load the window front end: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.where) + (c.real ? " built module" : " not a module"));
    TempDir root;
    fs::create_directories(root.file("bin"));
    fs::copy_file(std::string(LUNAFIN_BINARY_DIR) + "/lunafin", root.file("bin/lunafin"));
    const std::string dir = root.file("bin/") + c.where;
    if (*c.where) {
      fs::create_directories(dir);
      if (c.real)
        fs::copy_file(module, dir + "/lunafin-window.so");
      else
        spit(dir + "/lunafin-window.so", "not a module\n");
    }
    Outcome r = run_binary(root.file("bin/lunafin"), {"--window"},
                           RunSetting{{}, {{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", ""}}, {}});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("lunafin: " + c.says, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    if (!*c.where) {
      const fs::path installed = fs::path(root.file("bin")) / LUNAFIN_MODULE_DIR / "lunafin-window.so";
      EXPECT_TRUE(has(r.err, installed.lexically_normal().string())) << r.err;
    } else if (!c.real) {
      EXPECT_TRUE(has(r.err, fs::path(dir + "/lunafin-window.so").lexically_normal().string())) << r.err;
    }
  }
}

}  // namespace
