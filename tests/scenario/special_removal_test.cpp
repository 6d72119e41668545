// Removing special places while one of them is the current place: the
// selection keeps naming the place the user chose, or falls back to the
// gazetteer's first place when that place itself is removed. Never a name of
// one place with the position of another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/headless/headless.h"
#include "platform/console.h"
#include "shell/program.h"
#include "state/program.h"
#include "state/run_place.h"
#include "support/clock.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

struct Removal {
  const char* name;
  int down;           // rows below the first one in the Locations list
  const char* place;  // the current place afterwards
  int16_t latitude;   // and its position
  int16_t longitude;
  const char* settings;     // line 1 of the profile written at the end, up to the port
  const char* place_lines;  // the special places written
};

const Removal REMOVALS[] = {
    {"AnEarlierSlot", 0, "Second Hole", 3510, 9120, "A U A  46 LPT1",
     "Second Hole          35,10  91,20  6\nThird Hole           36,00  93,40  6\n"},
    {"TheCurrentPlace", 1, "Almyra", 3424, 9125, "A A A  46 LPT1",
     "First Hole           34,05  92,30  6\nThird Hole           36,00  93,40  6\n"},
    {"ALaterSlot", 2, "Second Hole", 3510, 9120, "A U B  46 LPT1",
     "First Hole           34,05  92,30  6\nSecond Hole          35,10  91,20  6\n"},
};

void PrintTo(const Removal& r, std::ostream* os) { *os << r.name; }

class SpecialRemoval : public ::testing::TestWithParam<Removal> {
 protected:
  ScratchDir dir_{"removal"};

  // Three special places; slot 1 of the 'Special' Places pseudo-area
  // (letter U in region 0) is current.
  static void write_three_holes() {
    std::ofstream out("userpro.fil", std::ios::binary);
    out << "A U B  46 LPT1        LAT    LON  TimeZone \n"
        << "........NAME........ ##,## ###,## ##\n"
        << "First Hole           34,05  92,30  6\n"
        << "Second Hole          35,10  91,20  6\n"
        << "Third Hole           36,00  93,40  6\n";
  }
};

TEST_P(SpecialRemoval, SelectionFollowsTheChosenPlace) {
  const Removal& r = GetParam();
  write_three_holes();
  HeadlessFrontend fe;
  Program prog;
  fe.set_time(utc_seconds(2026, 5, 14, 12));

  // The editor: D, the row of the place to remove, Enter, no other, Q.
  fe.keys("ed");
  for (int i = 0; i < r.down; ++i) fe.ext(SCAN_DOWN);
  fe.keys("\rnq");
  bool checked = false;
  fe.then([&] {
    checked = true;
    EXPECT_STREQ(prog.app.place_name, r.place);
    EXPECT_EQ(prog.app.latitude, r.latitude);
    EXPECT_EQ(prog.app.longitude, r.longitude);
    EXPECT_NE(fe.row_text(2).find(std::string("Predictions for ") + r.place + " on"), std::string::npos)
        << fe.row_text(2);
  });
  fe.keys("h");
  std::string console;
  EXPECT_EQ(program_main(prog, &console), 0);
  EXPECT_TRUE(checked);

  const std::string file = read_file("userpro.fil");
  std::string want = std::string(r.settings);
  want.append(22 - want.size(), ' ');
  want += "LAT    LON  TimeZone \n........NAME........ ##,## ###,## ##\n";
  want += r.place_lines;
  EXPECT_EQ(file, want);
}

// While a place of the command line is current it stays current: only the
// profile's indices follow the removal, and the profile gets them.
TEST_P(SpecialRemoval, ARunPlaceStaysAndTheProfilesPlaceFollows) {
  const Removal& r = GetParam();
  write_three_holes();
  RunPlace place;
  place.name = "Paris";
  place.area_text = "Ile-de-France, France";
  place.latitude = 4851;
  place.longitude = -221;
  place.time_zone = -1;
  HeadlessFrontend fe;
  Program prog;
  fe.set_time(utc_seconds(2026, 5, 14, 12));
  fe.keys("ed");
  for (int i = 0; i < r.down; ++i) fe.ext(SCAN_DOWN);
  fe.keys("\rnq");
  bool checked = false;
  fe.then([&] {
    checked = true;
    EXPECT_EQ(prog.app.run_place, &place);
    EXPECT_STREQ(prog.app.place_name, "Paris");
    EXPECT_EQ(prog.app.latitude, 4851);
    EXPECT_NE(fe.row_text(2).find("Predictions for Paris on"), std::string::npos) << fe.row_text(2);
  });
  fe.keys("h");
  std::string console;
  EXPECT_EQ(program_main(prog, &console, &place), 0);
  EXPECT_TRUE(checked);

  std::string want = std::string(r.settings);
  want.append(22 - want.size(), ' ');
  want += "LAT    LON  TimeZone \n........NAME........ ##,## ###,## ##\n";
  want += r.place_lines;
  EXPECT_EQ(read_file("userpro.fil"), want);
}

INSTANTIATE_TEST_SUITE_P(Removed, SpecialRemoval, ::testing::ValuesIn(REMOVALS),
                         [](const ::testing::TestParamInfo<Removal>& p) { return std::string(p.param.name); });

}  // namespace
