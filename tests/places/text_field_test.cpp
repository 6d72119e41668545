#include "places/text_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "dialog_fixture.h"
#include "platform/console.h"
#include "platform/video.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace {
constexpr char DOTS[] = "....................";
constexpr int FIELD_ROW = 12;  // screen row of the field in the test window
constexpr int FIELD_COL = 47;  // screen column of its first cell

class TextField : public PlacesDialogTest {
 protected:
  int window = -1;
  char result[32] = "unset";
  void SetUp() override {
    PlacesDialogTest::SetUp();
    window = win_open(prog, 11, 10, 13, 70, 2);
    ASSERT_GE(window, 0);
  }
  int edit(int width, const char* initial) { return edit_text_field(prog, window, 0, 36, width, result, initial); }
  std::string field(int width) const { return raw(FIELD_ROW, FIELD_COL, width); }
};

struct FieldCase {
  const char* what;
  const char* initial;
  std::function<void(HeadlessFrontend&)> script;
  int returned;
  const char* text;
  int bells;
};

TEST_F(TextField, KeyScenarios) {
  const FieldCase cases[] = {
      {"Enter first keeps the initial text", DOTS, [](HeadlessFrontend& f) { f.key(13); }, 0, DOTS, 0},
      {"Backspace first empties, then has nothing to remove", DOTS, [](HeadlessFrontend& f) { f.key(8).key(13); }, 0,
       "", 1},
      {"Ab then Down", DOTS, [](HeadlessFrontend& f) { f.keys("Ab").ext(SCAN_DOWN); }, SCAN_DOWN, "Ab", 0},
      {"Esc returns 27 with the text shown", "Pond", [](HeadlessFrontend& f) { f.keys("Lake").key(27); }, 27, "Lake",
       0},
      {"Tab is refused and not entered", "", [](HeadlessFrontend& f) { f.keys("a\tb").key(13); }, 0, "ab", 1},
      {"Backspace away from the end is refused", "",
       [](HeadlessFrontend& f) { f.keys("abc").ext(SCAN_LEFT).key(8).key(13); }, 0, "abc", 1},
      {"Backspace at the end removes the last character", "",
       [](HeadlessFrontend& f) { f.keys("abc").key(8).key(8).keys("x").key(13); }, 0, "ax", 0},
      {"Right first keeps the initial text for overwriting", "Lake Hole",
       [](HeadlessFrontend& f) { f.ext(SCAN_RIGHT).keys("i").key(13); }, 0, "Like Hole", 0},
      {"Del first keeps the rest", "Lake Hole", [](HeadlessFrontend& f) { f.ext(SCAN_DEL).ext(SCAN_DEL).key(13); }, 0,
       "ke Hole", 0},
      {"Left at the start and Right at the end do nothing", "ab",
       [](HeadlessFrontend& f) { f.ext(SCAN_LEFT).ext(SCAN_END); }, SCAN_END, "ab", 0},
      {"Alt-D brings back the initial text", "Lake Hole",
       [](HeadlessFrontend& f) { f.keys("Pond").ext(SCAN_ALT_D).key(13); }, 0, "Lake Hole", 0},
      {"Alt-X clears without the first-key rule", "Lake",
       [](HeadlessFrontend& f) { f.ext(SCAN_ALT_X).keys("Cove").key(13); }, 0, "Cove", 0},
      {"Insert in the middle shifts the rest right", "",
       [](HeadlessFrontend& f) { f.keys("ac").ext(SCAN_LEFT).ext(SCAN_INS).keys("b").key(13); }, 0, "abc", 0},
      {"Other extended keys are ignored", "ab", [](HeadlessFrontend& f) { f.ext(SCAN_F1).ext(SCAN_CTRL_LEFT).key(13); },
       0, "ab", 0},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.what);
    int bells = fe.bells();
    c.script(fe);
    EXPECT_EQ(edit(20, c.initial), c.returned);
    EXPECT_STREQ(result, c.text);
    EXPECT_EQ(fe.bells() - bells, c.bells);
    // What the field shows is what it returned, padded with dots.
    std::string shown = std::string(c.text) + std::string(20 - std::strlen(c.text), '.');
    EXPECT_EQ(field(20), shown);
    EXPECT_EQ(fe.pending(), 0u);
  }
}

TEST_F(TextField, EveryExitKeyEndsTheEntryWithItsCode) {
  const int expected[] = {71, 72, 73, 79, 80, 81, 16, 18, 35};
  ASSERT_EQ(FIELD_EXIT_KEY_COUNT, 9);
  for (int scan : expected) {
    fe.keys("x").ext(scan);
    EXPECT_EQ(edit(20, DOTS), scan);
    EXPECT_STREQ(result, "x");
  }
}

TEST_F(TextField, FullFieldRefusesAppendAndInsertDropsTheLastCharacter) {
  // Overwrite at the end of a full field is refused.
  fe.keys("abcdefghij").keys("k").key(13);
  EXPECT_EQ(edit(10, ""), 0);
  EXPECT_STREQ(result, "abcdefghij");
  EXPECT_EQ(fe.bells(), 1);

  // Insert mode in the middle of a full field: the last character falls off.
  fe.ext(SCAN_RIGHT).ext(SCAN_RIGHT).ext(SCAN_INS).then([&] {
    EXPECT_EQ(pc_text_page().cursor_start, 3);
    EXPECT_EQ(pc_text_page().cursor_end, 7);
  });
  fe.keys("XY").key(13);
  EXPECT_EQ(edit(10, "abcdefghij"), 0);
  EXPECT_STREQ(result, "abXYcdefgh");
  EXPECT_EQ(field(10), "abXYcdefgh");
  // The insert cursor does not outlive the field.
  EXPECT_EQ(pc_text_page().cursor_start, 6);
  EXPECT_EQ(pc_text_page().cursor_end, 7);
}

TEST_F(TextField, CellsUseTheFieldAttributeAndTheCursorFollowsTheText) {
  fe.keys("Ab").then([&] {
    for (int i = 0; i < 20; ++i) EXPECT_EQ(fe.attr_at(FIELD_ROW, FIELD_COL + i), 0x4E) << i;
    EXPECT_EQ(field(4), "Ab..");
    int row = 0, col = 0;
    get_cursor(row, col);
    EXPECT_EQ(row, FIELD_ROW);
    EXPECT_EQ(col, FIELD_COL + 2);
  });
  fe.ext(SCAN_LEFT).then([&] {
    int row = 0, col = 0;
    get_cursor(row, col);
    EXPECT_EQ(col, FIELD_COL + 1);
  });
  fe.key(13);
  EXPECT_EQ(edit(20, DOTS), 0);
  EXPECT_STREQ(result, "Ab");
}

TEST_F(TextField, InitialTextLongerThanTheFieldIsCut) {
  fe.key(13);
  EXPECT_EQ(edit(5, "Little Rock"), 0);
  EXPECT_STREQ(result, "Littl");
  EXPECT_EQ(raw(FIELD_ROW, FIELD_COL + 5, 1), " ");  // nothing written past the field
}

TEST_F(TextField, NoticeIsCentredAndReturnsTheKey) {
  const char* message = "Care to add another? Y/n:";  // 25 characters
  fe.then([&] {
    // Row 11 to 13, columns (76 - 25) / 2 = 25 to (25 + 80) / 2 = 52.
    EXPECT_EQ(fe.char_at(11, 25), 0xDA);
    EXPECT_EQ(fe.char_at(13, 52), 0xD9);
    EXPECT_EQ(raw(12, 26, 25), message);
  });
  fe.key('y');
  EXPECT_EQ(show_notice(prog, message), 'y');
  // The box is gone and what it covered is back.
  EXPECT_NE(fe.char_at(11, 25), 0xDA);

  fe.ext(SCAN_PGDN);
  EXPECT_EQ(show_notice(prog, message), SCAN_PGDN);
}
}  // namespace
