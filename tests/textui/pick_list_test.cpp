#include "textui/pick_list.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"
#include "textui/screen.h"
#include "textui/window.h"
#include "textui_fixture.h"

namespace {

const char* const MONTHS[12] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
constexpr int ITEM = 0x70, FRAME = 0x6E, HIGH = 0x4E;

class PickListTest : public TextUiTest {
 protected:
  void SetUp() override {
    TextUiTest::SetUp();
    pick_colors(prog, ITEM, FRAME, HIGH);
  }
  const TextWindow& win(int h) { return prog.ui.text_windows[prog.ui.pick_lists[h].window]; }
  // Which items are drawn in the highlight attribute (framed lists).
  std::vector<int> highlighted(int h) {
    std::vector<int> out;
    const TextWindow& w = win(h);
    for (int i = 0; i < prog.ui.pick_lists[h].count; ++i)
      if (fe.attr_at(w.top + 1 + i, w.left + 1) == HIGH) out.push_back(i);
    return out;
  }
  int cursor_row() {
    int r, c;
    get_cursor(r, c);
    return r;
  }
};

TEST_F(PickListTest, MonthListGeometryAndLabels) {
  int h = pick_create(prog, 5, 8, "\xB6 Month ? \xC7", 12, MONTHS, 4);
  ASSERT_GE(h, 0);
  const TextWindow& w = win(h);
  EXPECT_EQ(w.top, 5);
  EXPECT_EQ(w.bottom, 18);
  EXPECT_EQ(w.left, 8);
  EXPECT_EQ(w.right, 29);
  EXPECT_EQ(prog.ui.pick_lists[h].width, 20);
  const std::string first = " A. January" + std::string(9, ' ');
  EXPECT_EQ(std::string(prog.ui.pick_lists[h].label[0].get()), first);
  EXPECT_EQ(raw(6, 9, 20), first);
  EXPECT_EQ(raw(14, 9, 20), " I. September       ");
  EXPECT_EQ(fe.attr_at(6, 9), ITEM);
  EXPECT_EQ(fe.char_at(5, 8), 0xD6);
  EXPECT_EQ(fe.attr_at(5, 8), FRAME);
  // The title is centred: 8 + (19 + 3 - 11) / 2, 19 the last interior column.
  EXPECT_EQ(raw(5, 13, 11), "\xB6 Month ? \xC7");
  EXPECT_EQ(fe.attr_at(19, 10), 0x07);  // the shadow
  EXPECT_EQ(fe.attr_at(10, 31), 0x07);
  EXPECT_EQ(prog.ui.pick_lists[h].hotkey[11], 'L');
}

TEST_F(PickListTest, LettersChooseAtOnceLowerCaseToo) {
  int h = pick_create(prog, 5, 8, "", 12, MONTHS, 4);
  fe.keys("z").then([&] { EXPECT_EQ(highlighted(h), std::vector<int>{0}); }).key(KEY_ENTER);
  EXPECT_EQ(pick_select(prog, h, 0), 0);
  fe.keys("c");
  EXPECT_EQ(pick_select(prog, h, 5), 2);
  EXPECT_EQ(highlighted(h), std::vector<int>{2});
  EXPECT_EQ(cursor_row(), 8);
  EXPECT_EQ(prog.ui.pick_lists[h].selected, 2);
  EXPECT_EQ(pc_text_page().cursor_start, 6);  // the cursor is shown again
}

TEST_F(PickListTest, ArrowsWrapOverUnselectableItems) {
  const char* items[] = {"#Header", "One", "Two", "#Tail"};
  int h = pick_create(prog, 2, 2, "T", 4, items, 1);
  EXPECT_EQ(prog.ui.pick_lists[h].hotkey[0], PICK_UNSELECTABLE);
  EXPECT_EQ(raw(3, 3, 10), " A. Header");  // shown without the '#'
  fe.then([&] { EXPECT_EQ(highlighted(h), std::vector<int>{1}); })
      .ext(SCAN_UP)
      .then([&] { EXPECT_EQ(highlighted(h), std::vector<int>{2}); })
      .ext(SCAN_DOWN)
      .then([&] { EXPECT_EQ(highlighted(h), std::vector<int>{1}); })
      .ext(SCAN_DOWN)
      .ext(SCAN_RIGHT)  // ignored with a plain start
      .keys("a")        // an unselectable item's letter does nothing
      .key(1)           // nor does the code unselectable items carry
      .key(KEY_ENTER);
  EXPECT_EQ(pick_select(prog, h, 0), 2);
}

TEST_F(PickListTest, ChooseAtOnceSkipsAnUnselectableItem) {
  const char* items[] = {"a", "b", "c", "d", "e", "f"};
  int h = pick_create(prog, 2, 2, "", 6, items, 1);
  EXPECT_EQ(pick_select(prog, h, PICK_CHOOSE + 3), 3);  // no input is read
  EXPECT_EQ(highlighted(h), std::vector<int>{3});
  pick_close(prog, h);
  const char* gap[] = {"a", "b", "c", "#d", "e", "f"};
  h = pick_create(prog, 2, 2, "", 6, gap, 1);
  EXPECT_EQ(pick_select(prog, h, PICK_CHOOSE + 3), 4);
  EXPECT_EQ(pick_select(prog, h, PICK_CHOOSE + 5), 5);
  EXPECT_EQ(pick_select(prog, h, PICK_CHOOSE + 20), 0);  // beyond the list: the letters wrap to A
}

TEST_F(PickListTest, NegativeStartReportsSideArrows) {
  int h = pick_create(prog, 5, 8, "", 12, MONTHS, 4);
  fe.ext(SCAN_RIGHT);
  EXPECT_EQ(pick_select(prog, h, -3), PICK_RIGHT);
  EXPECT_EQ(highlighted(h), std::vector<int>{2});
  EXPECT_EQ(cursor_row(), 8);
  fe.ext(SCAN_DOWN).ext(SCAN_LEFT);
  EXPECT_EQ(pick_select(prog, h, -(prog.ui.pick_lists[h].selected + 1)), PICK_LEFT);
  EXPECT_EQ(highlighted(h), std::vector<int>{3});
}

TEST_F(PickListTest, EscapeAndTheRightButtonLeaveNothingHighlighted) {
  int h = pick_create(prog, 5, 8, "", 12, MONTHS, 4);
  fe.ext(SCAN_DOWN).key(KEY_ESCAPE);
  EXPECT_EQ(pick_select(prog, h, 4), PICK_ESCAPE);
  EXPECT_TRUE(highlighted(h).empty());
  EXPECT_EQ(cursor_row(), 11);
  EXPECT_EQ(prog.ui.pick_lists[h].selected, -1);
  fe.click(1);
  EXPECT_EQ(pick_select(prog, h, 0), PICK_ESCAPE);
  EXPECT_TRUE(highlighted(h).empty());
}

TEST_F(PickListTest, MouseMotionMovesTheHighlightAndTheLeftButtonChooses) {
  int h = pick_create(prog, 5, 8, "", 12, MONTHS, 4);
  fe.mouse_move(0, 31).mouse_move(0, 31).mouse_move(3, -31).click(0);
  EXPECT_EQ(pick_select(prog, h, 0), 1);
}

TEST_F(PickListTest, SeparatorsJoinTheFrameAndAreSkipped) {
  const char* items[] = {"Alpha", "-", "Beta"};
  int h = pick_create(prog, 3, 3, "", 3, items, 1);
  const TextWindow& w = win(h);
  EXPECT_EQ(fe.char_at(5, w.left), 0xC3);
  EXPECT_EQ(fe.char_at(5, w.left + 1), 0xC4);
  EXPECT_EQ(fe.char_at(5, w.right), 0xB4);
  EXPECT_EQ(raw(6, 4, 8), " C. Beta");
  fe.ext(SCAN_DOWN)
      .then([&] { EXPECT_EQ(highlighted(h), std::vector<int>{2}); })
      .keys("b")
      .ext(SCAN_DOWN)
      .key(KEY_ENTER);
  EXPECT_EQ(pick_select(prog, h, 0), 0);
  EXPECT_EQ(fe.char_at(5, w.left + 1), 0xC4);  // the separator was not overwritten
  pick_close(prog, h);
  // A separator as the first item is redrawn as a separator when the
  // highlight leaves it.
  const char* leading[] = {"-", "Only"};
  h = pick_create(prog, 3, 3, "", 2, leading, 1);
  fe.key(KEY_ENTER);
  EXPECT_EQ(pick_select(prog, h, 0), 1);
  EXPECT_EQ(raw(4, 3, 3), "\xC3\xC4\xC4");
  pick_close(prog, h);
  // In a list without a frame a "-" text is an ordinary item.
  h = pick_create(prog, 3, 3, "", 3, items, 0);
  EXPECT_EQ(raw(4, 3, 6), " B. - ");
  fe.keys("b");
  EXPECT_EQ(pick_select(prog, h, 0), 1);
}

TEST_F(PickListTest, ListWithNothingSelectableDoesNotWait) {
  const char* items[] = {"#none", "-", "#here"};
  int h = pick_create(prog, 3, 3, "", 3, items, 1);
  ASSERT_GE(h, 0);
  EXPECT_EQ(pick_select(prog, h, 0), PICK_ESCAPE);  // the script is empty: no key is read
  EXPECT_EQ(pick_select(prog, h, PICK_CHOOSE), PICK_ESCAPE);
  pick_move(prog, h, 0, 1);
  EXPECT_TRUE(highlighted(h).empty());
}

TEST_F(PickListTest, LongNamesWidenTheLabels) {
  const char* items[] = {"A rather long place name, 37 letters", "Short"};
  int h = pick_create(prog, 1, 1, "", 2, items, 1);
  int w = int(std::strlen(items[0])) + 5;
  EXPECT_EQ(prog.ui.pick_lists[h].width, w);
  EXPECT_EQ(std::strlen(prog.ui.pick_lists[h].label[1].get()), size_t(w));
  EXPECT_EQ(raw(2, 2, w), std::string(" A. ") + items[0] + " ");
  EXPECT_EQ(win(h).right, 1 + w + 1);
}

TEST_F(PickListTest, CloseRestoresTheScreenAndSlotsAreLimited) {
  uint8_t* m = pc_video_memory();
  for (int i = 0; i < PC_PAGE_BYTES; ++i) m[i] = uint8_t(i * 7);
  std::vector<uint8_t> before(m, m + PC_PAGE_BYTES);
  int h[MAX_PICK_LISTS];
  for (int i = 0; i < MAX_PICK_LISTS; ++i) {
    h[i] = pick_create(prog, i, i * 2, "x", 3, MONTHS, 1);
    ASSERT_EQ(h[i], i);
  }
  EXPECT_EQ(pick_create(prog, 0, 0, "", 3, MONTHS, 1), -1);
  EXPECT_EQ(prog.ui.win_count, MAX_PICK_LISTS);
  for (int i = MAX_PICK_LISTS - 1; i >= 0; --i) pick_close(prog, h[i]);
  EXPECT_EQ(prog.ui.pick_lists[0].count, 0);
  EXPECT_EQ(std::vector<uint8_t>(m, m + PC_PAGE_BYTES), before);
  EXPECT_EQ(pick_create(prog, 0, 0, "", 0, MONTHS, 1), -1);
}

TEST_F(PickListTest, MouseAreaConfinesThePointer) {
  pick_mouse_area(5, 8, 12, MONTHS);  // longest name 9: w' = 11
  const PcMouseState& m = pc_mouse_state();
  EXPECT_EQ(m.min_x, 72);
  EXPECT_EQ(m.max_x, 152);
  EXPECT_EQ(m.min_y, 48);
  EXPECT_EQ(m.max_y, 136);
}

}  // namespace
