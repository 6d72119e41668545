#include "textui/date_picker.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "platform/console.h"
#include "platform/video.h"
#include "state/app_state.h"
#include "support/screen.h"
#include "textui/pick_list.h"
#include "textui/screen.h"
#include "textui/window.h"
#include "textui_fixture.h"

namespace {

using Page = PageCopy;
Page page() { return page_copy(); }

class DatePickerTest : public TextUiTest {
 protected:
  void SetUp() override {
    TextUiTest::SetUp();
    pick_colors(prog, 0x70, 0x6E, 0x4E);
    set_text_attr(prog, 0x1E);
    clear_screen(0x1E);
  }
  void start(int month, int day) {
    prog.app.month = int16_t(month);
    prog.app.day = int16_t(day);
  }
  // Screen cell of a day of the month the open calendar shows.
  int day_row(int day) const { return 14 + (prog.dialogs.calendar.first_weekday + day - 1) / 7; }
  int day_col(int day) const { return 50 + 3 * ((prog.dialogs.calendar.first_weekday + day - 1) % 7); }
  // Runs the picker; the date it returns. The program's own date stays as
  // it was: applying it is the caller's.
  CalendarCursor picked() {
    const AppState before = prog.app;
    const std::optional<CalendarCursor> date = pick_date(prog);
    EXPECT_TRUE(date.has_value());
    EXPECT_EQ(prog.app.month, before.month);
    EXPECT_EQ(prog.app.day, before.day);
    EXPECT_EQ(prog.app.first_weekday, before.first_weekday);
    return date.value_or(CalendarCursor{-1, -1, -1});
  }
  std::string field() { return raw(12, 41, 2); }
  bool footer_shown() { return raw(13, 18, 21) == " Out of Range, Rekey "; }
};

TEST_F(DatePickerTest, JanuaryStartsOnSaturdayAndTheCurrentDayIsShown) {
  start(0, 15);
  Page before = page();
  fe.then([&] {
      EXPECT_EQ(prog.dialogs.calendar.first_weekday, 6);
      EXPECT_EQ(raw(12, 49, 22), std::string(7, ' ') + "January" + std::string(8, ' '));
      EXPECT_EQ(raw(13, 49, 22), " Su Mo Tu We Th Fr Sa ");
      EXPECT_EQ(raw(14, 49, 22), std::string(20, ' ') + "1 ");  // under "Sa"
      EXPECT_EQ(raw(19, 53, 2), "31");
      EXPECT_EQ(raw(19, 55, 16), std::string(16, ' '));
      EXPECT_EQ(fe.attr_at(19, 53), 0x70);
      EXPECT_EQ(raw(16, 68, 2), "15");  // 15 January, a Saturday
      EXPECT_EQ(fe.attr_at(16, 68), 0x4E);
      EXPECT_EQ(raw(12, 15, 25), "Enter the beginning day: ");
      EXPECT_EQ(field(), "15");
      EXPECT_EQ(fe.attr_at(12, 41), 0x6F);
      EXPECT_EQ(fe.char_at(11, 12), 0xD5);  // the day window's style-2 frame
      // The month list chose January at once.
      EXPECT_EQ(fe.attr_at(6, 9), 0x4E);
      EXPECT_EQ(raw(5, 13, 11), "\xB6 Month ? \xC7");
    }).key(KEY_ENTER);
  const CalendarCursor date = picked();
  EXPECT_EQ(date.month, 0);
  EXPECT_EQ(date.day, 15);
  EXPECT_EQ(page(), before);
  EXPECT_EQ(prog.ui.win_count, 0);
}

TEST_F(DatePickerTest, OutOfRangeDaysAreRekeyedAndEmptyEnterTakesTheShownDay) {
  start(3, 10);  // April
  fe.keys("31")
      .key(KEY_ENTER)
      .then([&] {
        EXPECT_TRUE(footer_shown());
        EXPECT_EQ(field(), "10");  // the next attempt starts from the initial day
      })
      .keys("0")
      .key(KEY_ENTER)
      .then([&] { EXPECT_TRUE(footer_shown()); })
      .key(KEY_ENTER);
  const CalendarCursor date = picked();
  EXPECT_EQ(date.month, 3);
  EXPECT_EQ(date.day, 10);
}

TEST_F(DatePickerTest, RekeyAfterAnArrowOffersTheDayTheCalendarShows) {
  start(11, 22);
  fe.ext(SCAN_UP)
      .keys("45")
      .key(KEY_ENTER)
      .then([&] {
        EXPECT_TRUE(footer_shown());
        EXPECT_EQ(field(), "15");
        EXPECT_EQ(fe.attr_at(day_row(15), day_col(15)), 0x4E);
      })
      .key(KEY_ENTER);
  const CalendarCursor date = picked();
  EXPECT_EQ(date.month, 11);
  EXPECT_EQ(date.day, 15);  // what the field and the calendar showed, not the day the picker opened on
}

TEST_F(DatePickerTest, MessageIsWipedByTheNextEnter) {
  start(3, 10);
  fe.keys("31").key(KEY_ENTER).keys("30").then([&] { EXPECT_TRUE(footer_shown()); }).key(KEY_ENTER);
  const CalendarCursor date = picked();
  EXPECT_EQ(date.day, 30);
}

struct Move {
  int month, day, direction, to_month, to_day;
};

TEST_F(DatePickerTest, CalendarMovesAcrossMonthBoundaries) {
  const Move moves[] = {
      {0, 28, 3, 1, 4},  {11, 31, 2, 11, 31}, {0, 5, 1, 0, 1},     {2, 3, 1, 1, 24},  {0, 1, 4, 0, 1},
      {2, 1, 4, 1, 28},  {0, 31, 2, 1, 1},    {11, 25, 3, 11, 31}, {0, 24, 3, 0, 31}, {5, 10, 4, 5, 9},
      {6, 10, 0, 6, 10}, {4, 8, 1, 4, 1},     {1, 28, 2, 2, 1},
  };
  set_text_attr(prog, 0x70);
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << m.month << "/" << m.day << " dir " << m.direction);
    win_reset(prog);
    prog.ui.day_window = int16_t(win_open(prog, 11, 12, 13, 44, 2));
    CalendarCursor& cal = prog.dialogs.calendar;
    cal = CalendarCursor{int16_t(m.month), int16_t(m.day), int16_t(first_weekday(m.month, prog.app.prediction_year))};
    draw_calendar(prog);
    calendar_move(prog, m.direction);
    EXPECT_EQ(cal.month, m.to_month);
    EXPECT_EQ(cal.day, m.to_day);
    EXPECT_EQ(cal.first_weekday,
              first_weekday(cal.month, prog.app.prediction_year));  // the calendar shows the new month
    EXPECT_EQ(fe.attr_at(day_row(m.to_day), day_col(m.to_day)), 0x4E);
    char two[3];
    std::snprintf(two, sizeof two, "%2d", m.to_day);
    EXPECT_EQ(raw(day_row(m.to_day), day_col(m.to_day), 2), two);
    EXPECT_EQ(field(), two);
    if (m.to_month == m.month && m.to_day != m.day) {
      EXPECT_EQ(fe.attr_at(day_row(m.day), day_col(m.day)), 0x70);
    }
  }
}

TEST_F(DatePickerTest, ArrowThenEnterTakesTheDayReachedAndRedrawsTheMonth) {
  start(0, 28);
  fe.ext(SCAN_DOWN)
      .then([&] {
        EXPECT_EQ(raw(12, 49, 22), std::string(7, ' ') + "February" + std::string(7, ' '));
        EXPECT_EQ(raw(14, 49, 10), "        1 ");  // 1 February 1994 under "Tu"
        EXPECT_EQ(field(), " 4");
      })
      .key(KEY_ENTER);
  const CalendarCursor date = picked();
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 4);
  EXPECT_EQ(date.first_weekday, 2);
}

TEST_F(DatePickerTest, ArrowThenAnotherKeyThenEnterTakesTheInitialDay) {
  start(0, 20);
  // P and K act as down and left arrows; x then forgets the direction.
  fe.keys("P").ext(SCAN_DOWN).keys("K").then([&] { EXPECT_EQ(prog.dialogs.calendar.day, 2); }).keys("x").key(KEY_ENTER);
  const CalendarCursor date = picked();
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 20);
}

TEST_F(DatePickerTest, ThirdDigitBeepsAndBackspaceDropsADigit) {
  start(0, 9);
  fe.keys("123")
      .then([&] {
        EXPECT_EQ(fe.bells(), 1);
        EXPECT_EQ(field(), "12");
      })
      .key(KEY_BACKSPACE)
      .then([&] {
        EXPECT_EQ(field(), "1 ");
        EXPECT_EQ(fe.attr_at(12, 42), 0x6F);
      })
      .keys("7")
      .key(KEY_ENTER);
  const CalendarCursor date = picked();
  EXPECT_EQ(date.day, 17);
}

TEST_F(DatePickerTest, TwentyNinthOfFebruaryIsClampedTo28) {
  start(1, 29);
  fe.then([&] { EXPECT_EQ(field(), "28"); }).key(KEY_ENTER);
  const CalendarCursor date = picked();
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 28);
}

TEST_F(DatePickerTest, EscapeInTheDayFieldOffersTheMonthsAgainAndEscapeThereRestores) {
  start(0, 15);
  Page before = page();
  fe.ext(SCAN_DOWN)
      .ext(SCAN_DOWN)
      .ext(SCAN_DOWN)  // 5 February
      .key(KEY_ESCAPE)
      .then([&] {
        EXPECT_EQ(prog.dialogs.calendar.month, 1);
        EXPECT_EQ(prog.dialogs.calendar.day, 5);
        EXPECT_EQ(prog.ui.win_count, 1);    // only the month list
        EXPECT_EQ(fe.attr_at(7, 9), 0x4E);  // February highlighted
        EXPECT_EQ(fe.attr_at(6, 9), 0x70);
      })
      .key(KEY_ESCAPE);
  const CalendarCursor date = picked();
  EXPECT_EQ(date.month, 0);
  EXPECT_EQ(date.day, 15);
  EXPECT_EQ(page(), before);

  start(0, 15);
  fe.ext(SCAN_DOWN).key(KEY_ESCAPE).keys("c").then([&] { EXPECT_EQ(field(), "22"); }).key(KEY_ENTER);
  const CalendarCursor again = picked();
  EXPECT_EQ(again.month, 2);
  EXPECT_EQ(again.day, 22);
}

TEST_F(DatePickerTest, NumberEntryValuesCancelAndFixedRange) {
  set_text_attr(prog, 0x1F);
  int w = win_open(prog, 5, 5, 9, 40, 1);
  int16_t out = 3;
  fe.keys("127").key(KEY_ENTER);
  EXPECT_EQ(number_entry(prog, w, 1, 4, 3, out, 0, 200, 5, false), 127);
  EXPECT_EQ(out, 127);
  EXPECT_EQ(raw(7, 10, 3), "127");

  fe.keys("9").ext(SCAN_UP).key(KEY_ESCAPE);  // arrows mean nothing outside the calendar
  EXPECT_EQ(number_entry(prog, w, 1, 4, 3, out, 0, 200, 5, false), NUMBER_ENTRY_CANCEL);
  EXPECT_EQ(out, 127);

  fe.keys("201").key(KEY_ENTER).key(KEY_ENTER);  // out of range, then the initial value
  EXPECT_EQ(number_entry(prog, w, 1, 4, 3, out, 0, 200, 5, false), 5);
  EXPECT_EQ(raw(9, 5, 4), "\xC0\xC4\xC4\xC4");  // the message is wiped by a single frame

  // Five digits beyond 16 bits are out of range, not a wrapped value.
  fe.keys("99999")
      .key(KEY_ENTER)
      .then([&] { EXPECT_EQ(raw(9, 12, 21), " Out of Range, Rekey "); })
      .keys("32767")
      .key(KEY_ENTER);
  EXPECT_EQ(number_entry(prog, w, 1, 4, 5, out, 0, 32767, 5, false), 32767);
  EXPECT_EQ(out, 32767);
}

TEST_F(DatePickerTest, EqualBoundsReturnTheInitialValueWithoutShowingAnything) {
  int w = win_open(prog, 5, 5, 9, 40, 1);
  Page before = page();
  int16_t out = 0;
  EXPECT_EQ(number_entry(prog, w, 1, 4, 3, out, -1, -1, -1, false), -1);  // not a cancel
  EXPECT_EQ(out, -1);
  EXPECT_EQ(page(), before);
}

}  // namespace
