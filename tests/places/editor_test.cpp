#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "dialog_fixture.h"
#include "places/profile.h"
#include "places/special_editor.h"
#include "platform/console.h"
#include "state/app_state.h"
#include "state/special_places.h"
#include "support/files.h"
#include "textui/pick_list.h"
#include "textui/window.h"

namespace {

TEST(OffsetByMinutes, CarriesAndBorrowsWholeDegrees) {
  struct Case {
    int16_t value;
    int sign;
    double minutes;
    int16_t expected;
  };
  const Case cases[] =
      {
          {3445, +1, 20, 3505},  {3410, -1, 20, 3350},  {9217, +1, 75, 9332},  {3459, +1, 1, 3500},
          {3400, -1, 60, 3300},  {3445, +1, 8.4, 3453}, {3445, +1, 8.5, 3454}, {3445, -1, 0.49, 3445},
          {9217, -1, 130, 9007},  // two degrees and ten minutes west to east
      };
  for (const Case& c : cases) {
    int16_t v = c.value;
    offset_by_minutes(v, c.sign, c.minutes);
    EXPECT_EQ(v, c.expected) << c.value << " " << c.sign << " " << c.minutes;
  }
}

class Editor : public PlacesDialogTest {
 protected:
  void SetUp() override {
    PlacesDialogTest::SetUp();
    pick_colors(prog, 0x70, 0x3F, 0x4E);
    win_set_colors(prog, 0x70, 0x3F);
  }
  // The keys of one place added by miles, up to the question after it.
  void by_miles(const char* name, int miles0, char dir0, int miles1, char dir1, int notice_key = 13) {
    fe.keys(name).key(13).key(notice_key);
    fe.keys(std::to_string(miles0)).key(13).key(dir0);
    fe.keys(std::to_string(miles1)).key(13).key(dir1);
  }
  void put(int slot, const char* name, int16_t lat, int16_t lon, int16_t tz) {
    SpecialPlace& p = prog.special.places[slot];
    std::strcpy(p.name, name);
    p.latitude = lat;
    p.longitude = lon;
    p.time_zone = tz;
  }
};

TEST_F(Editor, MilesFromTheCurrentPlace) {
  struct Case {
    int m0;
    char d0;
    int m1;
    char d1;
    int16_t lat, lon;
  };
  const Case cases[] = {
      {10, 'N', 10, 'E', 3454, 9206},
      {50, 's', 30, 'w', 3402, 9248},
      {0, 'n', 0, 'e', 3445, 9217},
      // 127 is a distance like any other: 110 minutes north.
      {127, 'n', 0, 'w', 3635, 9217},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m0);
    prog.special.count = 0;
    by_miles("Pond", c.m0, c.d0, c.m1, c.d1);
    fe.key('n');  // "Care to add another?"
    add_special_places(prog);
    ASSERT_EQ(prog.special.count, 1);
    EXPECT_STREQ(prog.special.places[0].name, "Pond");
    EXPECT_EQ(prog.special.places[0].latitude, c.lat);
    EXPECT_EQ(prog.special.places[0].longitude, c.lon);
    EXPECT_EQ(prog.special.places[0].time_zone, 6);
    EXPECT_EQ(fe.pending(), 0u);
    pick_close(prog, prog.dialogs.special_list);
    prog.dialogs.special_list = -1;
  }
}

TEST_F(Editor, DistanceSentenceAndDirectionKeys) {
  fe.keys("Pond").key(13).key('y').then([&] {
    // Window interior from column 11: the sentence at column 1, "N/S" at
    // column 4 + 15, the three-digit field at column 4 + 5.
    EXPECT_EQ(raw(12, 12, 36), "Pond is 0   miles N/S of Little Rock");
    EXPECT_EQ(fe.attr_at(12, 30), 0x6F);
    EXPECT_EQ(fe.attr_at(12, 20), 0x6F);
  });
  // After the distance only N, S and Esc count: digits, other letters, the
  // other leg's letters and extended keys do nothing.
  fe.keys("10").key(13).keys("5xEW").ext(SCAN_DOWN).key(13).keys("n");
  fe.then([&] { EXPECT_EQ(raw(12, 12, 36), "Pond is 0   miles E/W of Little Rock"); });
  fe.keys("10").key(13).keys("9NS").key('e');
  fe.key('n');
  add_special_places(prog);
  ASSERT_EQ(prog.special.count, 1);
  EXPECT_EQ(prog.special.places[0].latitude, 3454);
  EXPECT_EQ(prog.special.places[0].longitude, 9206);
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(Editor, DirectionPromptShowsWhileItsKeyIsAwaited) {
  // Once the miles are keyed the prompt of the leg stands where it stood,
  // column 15 after the name, in the entry colours, until N/S or E/W comes.
  struct Leg {
    const char* prompt;
    char key;
  };
  const Leg legs[] = {{"N/S", 'n'}, {"E/W", 'w'}};
  fe.keys("Pond").key(13).key('y');
  for (const Leg& leg : legs) {
    fe.keys("12").key(13).then([&] {
      SCOPED_TRACE(leg.prompt);
      EXPECT_EQ(raw(12, 12, 36), std::string("Pond is 12  miles ") + leg.prompt + " of Little Rock");
      for (int col = 30; col < 33; ++col) EXPECT_EQ(fe.attr_at(12, col), 0x6F) << col;
    });
    fe.key(leg.key);
  }
  fe.key('n');
  add_special_places(prog);
  ASSERT_EQ(prog.special.count, 1);
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(Editor, LongNamesDoNotPushTheSentenceOutOfItsLine) {
  // 20 + 21 + 19 characters from column 1 are more than the line's 57 free
  // columns: the sentence is cut there instead of wrapping out of sight.
  prog.app.place_name = "Island No 39 Lnding";
  fe.keys("Twenty Character Pla").key(13).key(13).then([&] {
    EXPECT_EQ(raw(12, 12, 58), "Twenty Character Pla is 0   miles N/S of Island No 39 Lnd ");
    EXPECT_EQ(fe.char_at(12, 70), 0xB3);  // the frame is untouched
  });
  fe.key(27);
  add_special_places(prog);
  EXPECT_EQ(prog.special.count, 0);
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(Editor, CancelledPlacesLeaveTheSlotFree) {
  // Esc in the name field, at a distance, at a direction.
  fe.keys("Pond").key(27);
  add_special_places(prog);
  fe.keys("Pond").key(13).key(13).key(27);
  add_special_places(prog);
  fe.keys("Pond").key(13).key(13).keys("5").key(13).key(27);
  add_special_places(prog);
  EXPECT_EQ(prog.special.count, 0);
  EXPECT_EQ(prog.dialogs.special_list, -1);
  EXPECT_EQ(prog.ui.win_count, 0);
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(Editor, TooFarOutOfStateIsRefusedWithTheFooter) {
  // 200 miles north: 174 minutes, 3739, beyond the box's 3700.
  by_miles("Far", 200, 'n', 0, 'e');
  bool shown = false;
  fe.then([&] { shown = raw(13, 10, 61).find(EDITOR_TOO_FAR) != std::string::npos; });
  fe.key(' ');
  add_special_places(prog);
  EXPECT_TRUE(shown);
  EXPECT_EQ(prog.special.count, 0);
  EXPECT_EQ(prog.ui.win_count, 0);
  EXPECT_EQ(fe.pending(), 0u);
}

// Miles from a place of the command line whose zone the profile cannot hold
// (a point in the state on 3 hours west): refused with its footer instead
// of saved and dropped at the next start; a kept zone is taken.
TEST_F(Editor, MilesFromAPlaceOnAZoneTheProfileCannotHoldAreRefused) {
  for (int16_t zone : {int16_t(3), int16_t(11), int16_t(-1), int16_t(5), int16_t(10)}) {
    SCOPED_TRACE(zone);
    prog.special.count = 0;
    prog.app.time_zone = zone;
    const bool kept = zone >= 5 && zone <= 10;
    by_miles("Pond", 10, 'n', 10, 'e');
    bool shown = false;
    if (!kept) {
      fe.then([&] { shown = raw(13, 10, 61).find(EDITOR_ZONE_NOT_KEPT) != std::string::npos; });
      fe.key(' ');
    } else {
      fe.key('n');  // "Care to add another?"
    }
    add_special_places(prog);
    EXPECT_EQ(shown, !kept);
    ASSERT_EQ(prog.special.count, kept ? 1 : 0);
    if (kept) {
      EXPECT_EQ(prog.special.places[0].time_zone, zone);
    }
    EXPECT_EQ(fe.pending(), 0u);
    if (prog.dialogs.special_list >= 0) pick_close(prog, prog.dialogs.special_list);
    prog.dialogs.special_list = -1;
  }
}

TEST_F(Editor, DegreesWithTheirPromptsAndRanges) {
  fe.keys("Lake Hole").key(13).key('N').then([&] {
    EXPECT_TRUE(screen_has("Please input the Time Zone for this area :"));
  });
  // 11 is out of range: the footer asks again.
  fe.keys("11").key(13).then([&] { EXPECT_NE(raw(13, 10, 61).find(" Out of Range, Rekey "), std::string::npos); });
  fe.keys("6").key(13).keys("34").key(13).keys("5").key(13).keys("92").key(13).keys("30").key(13);
  fe.key('n');
  add_special_places(prog);
  ASSERT_EQ(prog.special.count, 1);
  EXPECT_STREQ(prog.special.places[0].name, "Lake Hole");
  EXPECT_EQ(prog.special.places[0].time_zone, 6);
  EXPECT_EQ(prog.special.places[0].latitude, 3405);
  EXPECT_EQ(prog.special.places[0].longitude, 9230);

  // Enter at every prompt takes the shown defaults.
  fe.keys("Cove").key(13).key('n');
  for (int i = 0; i < 5; ++i) fe.key(13);
  fe.key('n');
  add_special_places(prog);
  ASSERT_EQ(prog.special.count, 2);
  EXPECT_EQ(prog.special.places[1].time_zone, 5);
  EXPECT_EQ(prog.special.places[1].latitude, 3530);
  EXPECT_EQ(prog.special.places[1].longitude, 9230);
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(Editor, DegreesOutsideTheStateBoxAreRefusedAtEntry) {
  // 37 degrees 30 minutes lies in the prompts' ranges but north of the box.
  fe.keys("North").key(13).key('n');
  fe.key(13).keys("37").key(13).keys("30").key(13).key(13).key(13);
  bool shown = false;
  fe.then([&] { shown = raw(13, 10, 61).find(EDITOR_TOO_FAR) != std::string::npos; });
  fe.key(' ');
  add_special_places(prog);
  EXPECT_TRUE(shown);
  EXPECT_EQ(prog.special.count, 0);
  // 37 degrees 0 minutes is on the box's edge and is kept.
  fe.keys("Edge").key(13).key('n');
  fe.key(13).keys("37").key(13).keys("0").key(13).key(13).key(13).key('n');
  add_special_places(prog);
  ASSERT_EQ(prog.special.count, 1);
  EXPECT_EQ(prog.special.places[0].latitude, 3700);
}

TEST_F(Editor, MenuAddsOneAfterAnotherAndQuits) {
  fe.then([&] { EXPECT_TRUE(screen_has(EDITOR_FIRST_NOTICE)); });
  fe.key('a');
  by_miles("Pond", 10, 'n', 10, 'e');
  fe.then([&] {
    EXPECT_TRUE(screen_has(EDITOR_ADD_ANOTHER));
    // The "Locations" list at row 1, column 20 shows the new place.
    EXPECT_TRUE(raw(1, 20, 30).find("Locations") != std::string::npos);
    EXPECT_EQ(raw(2, 21, 8), " A. Pond");
  });
  fe.key('y');
  by_miles("Creek", 0, 's', 0, 'w', 'y');
  fe.key('n');
  fe.then([&] {
    EXPECT_TRUE(screen_has(EDITOR_QUESTION));
    EXPECT_EQ(raw(3, 21, 9), " B. Creek");
  });
  fe.key('q');
  edit_special_places(prog);
  EXPECT_EQ(prog.special.count, 2);
  EXPECT_STREQ(prog.special.places[1].name, "Creek");
  EXPECT_EQ(prog.dialogs.special_list, -1);
  EXPECT_EQ(prog.ui.win_count, 0);
  EXPECT_EQ(fe.pending(), 0u);

  // Any key but A at the first notice leaves at once.
  prog.special.count = 0;
  fe.key('x');
  edit_special_places(prog);
  EXPECT_EQ(prog.ui.win_count, 0);
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(Editor, TheTwentyFirstPlaceEndsTheAddingAndTheNextIsRefused) {
  for (int i = 0; i < 20; ++i) put(i, ("Hole " + std::to_string(i + 1)).c_str(), 3445, 9217, 6);
  prog.special.count = 20;
  fe.key('a');
  by_miles("Last", 1, 'n', 1, 'w');
  // No "Care to add another?": the menu question comes next.
  bool asked_again = false;
  fe.then([&] { asked_again = screen_has(EDITOR_QUESTION) && !screen_has(EDITOR_ADD_ANOTHER); });
  fe.key('A');
  bool full = false;
  fe.then([&] { full = screen_has(EDITOR_FULL_NOTICE); });
  fe.key('q');  // only dismisses the notice
  fe.key(27);
  edit_special_places(prog);
  EXPECT_TRUE(asked_again);
  EXPECT_TRUE(full);
  EXPECT_EQ(prog.special.count, 21);
  EXPECT_STREQ(prog.special.places[20].name, "Last");
  EXPECT_EQ(prog.ui.win_count, 0);
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(Editor, DeletingTheOnlyPlaceReturnsToTheQuestion) {
  put(0, "Pond", 3454, 9206, 6);
  prog.special.count = 1;
  fe.key('d').key(13);  // the list's first row
  bool list_gone = false;
  fe.then([&] { list_gone = screen_has(EDITOR_QUESTION) && !screen_has("Locations"); });
  fe.key('D');
  bool sorry = false;
  fe.then([&] { sorry = screen_has(EDITOR_EMPTY_NOTICE); });
  fe.key(13).key(13);  // dismiss, then leave
  edit_special_places(prog);
  EXPECT_TRUE(list_gone);
  EXPECT_TRUE(sorry);
  EXPECT_EQ(prog.special.count, 0);
  EXPECT_EQ(prog.ui.win_count, 0);
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(Editor, DeletingShiftsTheLaterSlotsDown) {
  put(0, "One", 3401, 9201, 6);
  put(1, "Two", 3402, 9202, 7);
  put(2, "Three", 3403, 9203, 8);
  prog.special.count = 3;
  fe.key('d').key('a').then([&] {
    EXPECT_TRUE(screen_has(EDITOR_DELETE_ANOTHER));
    EXPECT_EQ(raw(2, 21, 7), " A. Two");
  });
  fe.key('Y').key('b').key('n');
  fe.key('q');
  edit_special_places(prog);
  ASSERT_EQ(prog.special.count, 1);
  EXPECT_STREQ(prog.special.places[0].name, "Two");
  EXPECT_EQ(prog.special.places[0].latitude, 3402);
  EXPECT_EQ(prog.special.places[0].longitude, 9202);
  EXPECT_EQ(prog.special.places[0].time_zone, 7);
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(Editor, EveryPlaceCanBeRemovedWhateverItsNameBeginsWith) {
  fe.key('A');
  fe.keys("-").key(13).key(13).keys("0").key(13).key('n').keys("0").key(13).key('e').key('y');
  fe.keys("#Hidden").key(13).key(13).keys("0").key(13).key('n').keys("0").key(13).key('e').key('y');
  fe.keys("Lake").key(13).key(13).keys("0").key(13).key('n').keys("0").key(13).key('e').key('n');
  fe.then([&] {
    // Between questions the list shows them as the picker does.
    EXPECT_EQ(fe.char_at(2, 20), 0xC6);  // the '-' row is a separator joined to the frame
    EXPECT_EQ(raw(3, 21, 10), " B. Hidden");
  });
  // For removal both are entries of their own, shown after a blank, and
  // their letters choose them.
  fe.key('d').then([&] {
    EXPECT_EQ(raw(2, 21, 6), " A. \xFF-");
    EXPECT_EQ(raw(3, 21, 12), " B. \xFF#Hidden");
    EXPECT_EQ(raw(4, 21, 8), " C. Lake");
  });
  fe.key('b').then([&] {
    EXPECT_EQ(fe.char_at(2, 20), 0xC6);  // back to the picker's look while it asks
    EXPECT_EQ(raw(3, 21, 8), " B. Lake");
  });
  fe.key('y').key('a').key('n');
  fe.key('q');
  edit_special_places(prog);
  ASSERT_EQ(prog.special.count, 1);
  EXPECT_STREQ(prog.special.places[0].name, "Lake");
  EXPECT_EQ(prog.ui.win_count, 0);
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(Editor, PlacesAddedThroughTheEditorSurviveTheProfile) {
  fe.key('a');
  by_miles("Pond", 10, 'n', 10, 'e');
  fe.key('y');
  fe.keys("Lake Hole").key(13).key('n');
  fe.keys("6").key(13).keys("34").key(13).keys("5").key(13).keys("92").key(13).keys("30").key(13);
  fe.key('n').key('q');
  edit_special_places(prog);
  ASSERT_EQ(prog.special.count, 2);

  ScratchDir scratch("editor", false);
  const std::string path = (scratch.path() / "userpro.fil").string();
  FILE* out = std::fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  ASSERT_TRUE(write_profile(prog, out));  // closes the file
  const std::string text = read_file(path);
  EXPECT_NE(text.find("\nPond                 34,54  92,06  6\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nLake Hole            34,05  92,30  6\n"), std::string::npos) << text;

  SpecialPlace before[2] = {prog.special.places[0], prog.special.places[1]};
  prog.special = SpecialPlaces{};
  load_profile(prog, path.c_str());
  ASSERT_EQ(prog.special.count, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_STREQ(prog.special.places[i].name, before[i].name);
    EXPECT_EQ(prog.special.places[i].latitude, before[i].latitude);
    EXPECT_EQ(prog.special.places[i].longitude, before[i].longitude);
    EXPECT_EQ(prog.special.places[i].time_zone, before[i].time_zone);
  }
}
}  // namespace
