// The place picker in the headless front end: keys in, lists, highlights
// and AppState out; and the arrows on a row of lists.
#include "places/picker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "places/gazetteer.h"
#include "platform/video.h"
#include "support/dialogs.h"

namespace {
using Dialogs = DialogTest;

// Runs the picker, which leaves the current place alone, then makes its
// choice current as the main menu does; whether a place was chosen.
bool choose_place(Program& prog) {
  const AppState before = prog.app;
  const std::optional<PlaceSelection> chosen = pick_place(prog);
  EXPECT_EQ(prog.app.region, before.region);
  EXPECT_EQ(prog.app.area, before.area);
  EXPECT_EQ(prog.app.place, before.place);
  EXPECT_EQ(prog.app.place_name, before.place_name);
  if (chosen) make_current_place(prog, *chosen);
  return chosen.has_value();
}

void add_special(Program& prog, const char* name, int16_t lat, int16_t lon, int16_t tz) {
  SpecialPlace& s = prog.special.places[prog.special.count++];
  std::strcpy(s.name, name);
  s.latitude = lat;
  s.longitude = lon;
  s.time_zone = tz;
}

TEST_F(Dialogs, OpensOnTheCurrentPlaceAndEnterChoosesItAgain) {
  const PlaceIndex little_rock = find_place("Pulaski H-M", "Little Rock");
  ASSERT_GE(little_rock.place, 0);
  select(little_rock);
  prog.app.area_name = "stale";
  prog.app.latitude = 0;
  fe.then([&] {
    const int regions = list_at(4), areas = list_at(12), places = list_at(20);
    ASSERT_GE(regions, 0);
    ASSERT_GE(areas, 0);
    ASSERT_GE(places, 0);
    EXPECT_EQ(open_lists(), 3);
    // Every level keeps its highlight while the picker is open.
    EXPECT_EQ(highlighted(regions), std::vector<int>{little_rock.region});
    EXPECT_EQ(highlighted(areas), std::vector<int>{little_rock.area});
    EXPECT_EQ(highlighted(places), std::vector<int>{little_rock.place});
    EXPECT_EQ(item_text(places, little_rock.place), "Little Rock");
    EXPECT_EQ(raw(7, 5, 7), " G. Poi");  // "Poinsett - Saline" as far as the area list lets it show
    EXPECT_NE(fe.row_text(0).find("ENT keeps ESC exits"), std::string::npos);
  });
  fe.key(KEY_ENTER);
  EXPECT_TRUE(choose_place(prog));
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(prog.app.region, little_rock.region);
  EXPECT_EQ(prog.app.area, little_rock.area);
  EXPECT_EQ(prog.app.place, little_rock.place);
  EXPECT_STREQ(prog.app.area_name, "Pulaski H-M");
  EXPECT_STREQ(prog.app.place_name, "Little Rock");
  EXPECT_EQ(prog.app.latitude, 3445);
  EXPECT_EQ(prog.app.longitude, 9217);
  EXPECT_EQ(prog.app.time_zone, 6);
  EXPECT_EQ(open_lists(), 0);
  EXPECT_EQ(prog.ui.win_count, 0);
}

TEST_F(Dialogs, EscapeAtAnyLevelLeavesTheSelectionAndTheScreen) {
  const PlaceIndex jonesboro = find_place("Craighead D-L", "Jonesboro");
  ASSERT_GE(jonesboro.place, 0);
  // Escape from the place list, from the area list, from the region list.
  const std::vector<int> lefts = {0, 1, 2};
  for (int left : lefts) {
    select(jonesboro);
    fill_page_pattern();
    uint8_t before[PC_PAGE_BYTES];
    std::memcpy(before, pc_text_page().cells, PC_PAGE_BYTES);
    const char* area_name = prog.app.area_name;
    for (int i = 0; i < left; ++i) fe.ext(KEY_LEFT);
    fe.then([&] { EXPECT_EQ(open_lists(), 3 - left); }).key(KEY_ESCAPE);
    EXPECT_FALSE(choose_place(prog));
    EXPECT_EQ(fe.pending(), 0u);
    EXPECT_EQ(prog.app.region, jonesboro.region);
    EXPECT_EQ(prog.app.area, jonesboro.area);
    EXPECT_EQ(prog.app.place, jonesboro.place);
    EXPECT_EQ(prog.app.area_name, area_name);
    EXPECT_EQ(open_lists(), 0) << left;
    EXPECT_EQ(prog.ui.win_count, 0);
    EXPECT_EQ(std::memcmp(before, pc_text_page().cells, PC_PAGE_BYTES), 0) << "after " << left << " lefts";
  }
}

TEST_F(Dialogs, SideArrowsClimbAndDescendWithHighlightsKept) {
  // Start at area 0, place 0 of region 0; the side arrows at the ends do nothing.
  fe.ext(KEY_DOWN).ext(KEY_DOWN).ext(KEY_DOWN).ext(KEY_RIGHT).then([&] {
    EXPECT_EQ(open_lists(), 3);
    EXPECT_EQ(highlighted(list_at(20)), std::vector<int>{3});
  });
  fe.ext(KEY_LEFT).then([&] { EXPECT_EQ(open_lists(), 2); });
  fe.ext(KEY_LEFT).ext(KEY_LEFT).then([&] {
    EXPECT_EQ(open_lists(), 1);
    EXPECT_EQ(highlighted(list_at(4)), std::vector<int>{0});
    // The region list: 9 rows, w 26, columns 4..31; its footer and arrows on row 10.
    EXPECT_EQ(raw(10, 13, 10), " \x1B More \x1A ");
    EXPECT_EQ(fe.text_at(0, 9, 17), " Select a Region ");
    EXPECT_EQ(fe.attr_at(10, 14), NAV_CLOSED_ATTR);
    EXPECT_EQ(fe.attr_at(10, 21), NAV_OPEN_ATTR);
    EXPECT_EQ(fe.attr_at(10, 16), FRAME);
  });
  // Another region keeps the area highlight; the next area keeps the place row.
  fe.ext(KEY_DOWN).ext(KEY_RIGHT).then([&] {
    ASSERT_EQ(open_lists(), 2);
    EXPECT_EQ(item_text(list_at(12), 0), "Clay B-L");
    EXPECT_NE(fe.row_text(0).find(" Select an Area "), std::string::npos);
    EXPECT_EQ(highlighted(list_at(12)), std::vector<int>{0});
  });
  fe.ext(KEY_DOWN).key(KEY_ENTER).then([&] {
    ASSERT_EQ(open_lists(), 3);
    EXPECT_EQ(highlighted(list_at(20)), std::vector<int>{3});
  });
  fe.key(KEY_ENTER);
  EXPECT_TRUE(choose_place(prog));
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(prog.app.region, 1);
  EXPECT_EQ(prog.app.area, 1);
  EXPECT_EQ(prog.app.place, 3);
  EXPECT_STREQ(prog.app.area_name, "Clay M-W");
  EXPECT_STREQ(prog.app.place_name, gazetteer.regions[1].areas[1].places[3].name);
}

TEST_F(Dialogs, PlaceRowBeyondASmallerAreaFallsBackToTheFirst) {
  // Madison A-H (22 places) and Madison J-P (9) follow each other.
  const PlaceIndex start = find_place("Madison A-H", gazetteer.regions[4].areas[7].places[15].name);
  ASSERT_EQ(start.area, 7);
  ASSERT_STREQ(gazetteer.regions[4].areas[8].name, "Madison J-P");
  select(start);
  fe.ext(KEY_LEFT).ext(KEY_DOWN).key(KEY_ENTER).then([&] {
    ASSERT_EQ(open_lists(), 3);
    EXPECT_EQ(prog.ui.pick_lists[list_at(20)].count, 9);
    EXPECT_EQ(highlighted(list_at(20)), std::vector<int>{0});
  });
  fe.key(KEY_ESCAPE);
  choose_place(prog);
  EXPECT_EQ(prog.app.area, 7);
  EXPECT_EQ(prog.app.place, 15);
}

TEST_F(Dialogs, SpecialRowWithoutSpecialPlacesCannotBeChosen) {
  // Region 0 has 20 areas, so the special row is row 20, letter U.
  ASSERT_EQ(gazetteer.regions[0].area_count, 20);
  fe.ext(KEY_LEFT).then([&] {
    const int areas = list_at(12);
    ASSERT_EQ(prog.ui.pick_lists[areas].count, 21);
    EXPECT_EQ(raw(21, 13, 20), " U. 'Special' Places");
    EXPECT_EQ(prog.ui.pick_lists[areas].hotkey[20], PICK_UNSELECTABLE);
  });
  // Up from the first area wraps past it to the last real area; its letter does nothing.
  fe.ext(KEY_UP).then([&] { EXPECT_EQ(highlighted(list_at(12)), std::vector<int>{19}); });
  fe.keys("u").then([&] {
    EXPECT_EQ(open_lists(), 2);
    EXPECT_EQ(highlighted(list_at(12)), std::vector<int>{19});
  });
  fe.key(KEY_ESCAPE);
  choose_place(prog);
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(prog.app.area, 0);
}

TEST_F(Dialogs, ChosenSpecialPlaceTakesItsOwnTimeZone) {
  add_special(prog, "Lake Hole", 3405, 9230, 6);
  add_special(prog, "Far Camp", 3612, 9401, 7);
  fe.ext(KEY_LEFT).keys("u").then([&] {
    ASSERT_EQ(open_lists(), 3);
    const int places = list_at(20);
    EXPECT_EQ(prog.ui.pick_lists[places].count, 2);
    EXPECT_EQ(item_text(places, 1), "Far Camp");
    EXPECT_EQ(item_text(list_at(12), 20), "'Special' Places");
    EXPECT_EQ(fe.char_at(21, 13), ' ');  // no '#' shown, the row has its letter
  });
  fe.keys("b");
  EXPECT_TRUE(choose_place(prog));
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(prog.app.region, 0);
  EXPECT_EQ(prog.app.area, 20);
  EXPECT_EQ(prog.app.place, 1);
  EXPECT_STREQ(prog.app.area_name, "'Special' Places");
  EXPECT_STREQ(prog.app.place_name, "Far Camp");
  EXPECT_EQ(prog.app.time_zone, 7);
  EXPECT_EQ(prog.app.latitude, 3612);
  EXPECT_EQ(prog.app.longitude, 9401);
}

TEST_F(Dialogs, CurrentSpecialPlaceThatNoLongerExistsOpensOnTheFirstArea) {
  // Chosen in region 2 (21 areas) before every special place was deleted.
  prog.app.region = 2;
  prog.app.area = 21;
  prog.app.place = 4;
  fe.then([&] {
    ASSERT_EQ(open_lists(), 3);
    EXPECT_EQ(highlighted(list_at(12)), std::vector<int>{0});
    EXPECT_STREQ(prog.ui.pick_lists[list_at(12)].label[0].get() + 4,
                 "Dallas B-J        ");  // w = 17 + 5 from the special row
    EXPECT_EQ(highlighted(list_at(20)), std::vector<int>{4});
  });
  fe.key(KEY_ENTER);
  EXPECT_TRUE(choose_place(prog));
  EXPECT_EQ(prog.app.region, 2);
  EXPECT_EQ(prog.app.area, 0);
  EXPECT_EQ(prog.app.place, 4);
  EXPECT_STREQ(prog.app.area_name, "Dallas B-J");
}

TEST_F(Dialogs, PlaceListWithNothingToChooseKeepsTheUserInTheAreaList) {
  add_special(prog, "#Hidden", 3405, 9230, 6);
  add_special(prog, "-", 3405, 9230, 6);
  prog.app.region = 0;
  prog.app.area = 20;
  prog.app.place = 0;
  derive_current_place(prog);
  const char* name = prog.app.place_name;
  // On opening the pass-through reaches the special row; its list is not opened.
  fe.then([&] {
    EXPECT_EQ(open_lists(), 2);
    EXPECT_EQ(highlighted(list_at(12)), std::vector<int>{20});
    EXPECT_EQ(fe.bells(), 1);
  });
  fe.keys("a").then([&] { EXPECT_EQ(open_lists(), 3); });  // a real area still opens
  fe.ext(KEY_LEFT).keys("u").then([&] {
    EXPECT_EQ(open_lists(), 2);
    EXPECT_EQ(fe.bells(), 2);
  });
  fe.key(KEY_ESCAPE);
  EXPECT_FALSE(choose_place(prog));
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(prog.app.area, 20);
  EXPECT_EQ(prog.app.place, 0);
  EXPECT_EQ(prog.app.place_name, name);
  EXPECT_EQ(open_lists(), 0);
}

TEST_F(Dialogs, NavArrowsByKind) {
  struct Case {
    int16_t kind;
    int left_attr, right_attr;
  };
  const Case cases[] = {{NAV_RIGHT_OPEN, 0x6F, 0xEE}, {NAV_BOTH_OPEN, 0xEE, 0xEE}, {NAV_LEFT_OPEN, 0xEE, 0x6F}};
  for (const Case& c : cases) {
    clear_screen(0x1E);
    draw_nav_arrows(30, 12, c.kind);
    EXPECT_EQ(fe.char_at(12, 30), 27) << c.kind;
    EXPECT_EQ(fe.attr_at(12, 30), c.left_attr) << c.kind;
    EXPECT_EQ(fe.char_at(12, 37), 26) << c.kind;
    EXPECT_EQ(fe.attr_at(12, 37), c.right_attr) << c.kind;
    // Nothing between or beside them.
    for (int col : {29, 31, 36, 38}) EXPECT_EQ(fe.char_at(12, col), ' ') << c.kind << " column " << col;
  }
}

}  // namespace
