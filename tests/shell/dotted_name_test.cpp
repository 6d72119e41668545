// The title banner names the current place as it is stored: for one of the
// user's places the leading dot is taken off the stored name, and the banner
// shows that name, not a second copy stripped once more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/headless/headless.h"
#include "shell/program.h"
#include "state/program.h"
#include "support/clock.h"
#include "support/files.h"

namespace fs = std::filesystem;

TEST(DottedName, TitleBannerShowsTheStoredName) {
  ScratchDir dir("dotted");
  {
    std::ofstream out("userpro.fil", std::ios::binary);
    out << "A U A  46 LPT1        LAT    LON  TimeZone \n"
        << "........NAME........ ##,## ###,## ##\n"
        << "..Pond               34,05  92,30  6\n";
  }
  HeadlessFrontend fe;
  Program prog;
  fe.set_time(utc_seconds(2026, 5, 14, 12));
  bool checked = false;
  fe.then([&] {
    checked = true;
    EXPECT_STREQ(prog.app.place_name, ".Pond");
    EXPECT_NE(fe.row_text(2).find("Predictions for .Pond on May 14, 1994"), std::string::npos) << fe.row_text(2);
  });
  fe.keys("h");
  std::string console;
  EXPECT_EQ(program_main(prog, &console), 0);
  EXPECT_TRUE(checked);
}
