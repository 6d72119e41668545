// The main menu's entries D and E in the whole program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/headless/headless.h"
#include "shell/program.h"
#include "state/program.h"
#include "support/files.h"
#include "support/places.h"
#include "textui/pick_list.h"

namespace {
namespace fs = std::filesystem;

class WholeProgram : public ::testing::Test {
 protected:
  ScratchDir dir{"search"};
  std::string profile() const { return read_file(dir.path() / "userpro.fil"); }
};

TEST_F(WholeProgram, SearchAndEditorEntriesChangeThePlaceAndTheProfile) {
  HeadlessFrontend fe(false);
  Program prog;
  // D: search "Little Rock" and take its third row.
  fe.key('d').keys("Little Rock").key(13).key('c');
  // The search's list colours are gone again: the menu draws its own.
  int16_t frame_after_search = 0;
  fe.then([&] { frame_after_search = prog.ui.pick_frame_attr; });
  // E: add a place 10 miles north and 10 east of it.
  fe.key('e').key('a').keys("Pond").key(13).key(13);
  fe.keys("10").key(13).key('n').keys("10").key(13).key('e').key('n').key('q');
  fe.key(27);
  EXPECT_EQ(program_main(prog), 0);
  EXPECT_EQ(frame_after_search, 0x6E);
  EXPECT_STREQ(prog.app.place_name, "Little Rock");
  EXPECT_EQ(fe.pending(), 0u);

  PlaceIndex lr = find_place("Pulaski H-M", "Little Rock");
  std::string first = {char('A' + lr.region), ' ', char('A' + lr.area), ' ', char('A' + lr.place)};
  EXPECT_EQ(profile(), first +
                           "  46 LPT1        LAT    LON  TimeZone \n"
                           "........NAME........ ##,## ###,## ##\n"
                           "Pond                 34,54  92,06  6\n");
}
}  // namespace
