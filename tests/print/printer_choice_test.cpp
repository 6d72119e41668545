// The printer dialog in the headless front end: the model pages, the output
// list and the choice they return, which AppState does not see until the
// caller applies it.
#include "print/printer_choice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "print/printer_models.h"
#include "support/dialogs.h"

namespace {
using Dialogs = DialogTest;

// Runs the dialog: what it returns, with AppState's printer left as it was.
std::optional<PrinterChoice> choose_printer(Program& prog) {
  const AppState before = prog.app;
  std::optional<PrinterChoice> chosen = pick_printer(prog);
  EXPECT_EQ(prog.app.printer_model, before.printer_model);
  EXPECT_STREQ(prog.app.printer_port, before.printer_port);
  return chosen;
}

TEST_F(Dialogs, SixPagesNineColumnsApart) {
  for (int i = 0; i < 5; ++i) fe.ext(KEY_RIGHT);
  fe.then([&] {
    EXPECT_EQ(prog.dialogs.printer_page, 5);
    ASSERT_EQ(open_lists(), 6);
    for (int p = 0; p < 6; ++p) {
      const int h = list_at(9 * p);
      ASSERT_GE(h, 0) << "page " << p;
      EXPECT_EQ(prog.ui.pick_lists[h].count, p < 5 ? 22 : 14) << "page " << p;
      EXPECT_EQ(prog.ui.text_windows[prog.ui.pick_lists[h].window].right, 9 * p + 30) << "page " << p;
    }
    const int last = list_at(45);
    EXPECT_EQ(item_text(last, 0), "TI 850");
    EXPECT_EQ(item_text(last, 13), "Toshiba PageLaser 12");
    EXPECT_EQ(raw(0, 46, 29), "\xB4 'Enter' Keeps 'ESC' Exits \xC3");
    // Page 5: left open, right closed, on its bottom frame row 15.
    EXPECT_EQ(fe.char_at(15, 56), 27);
    EXPECT_EQ(fe.attr_at(15, 56), NAV_OPEN_ATTR);
    EXPECT_EQ(fe.char_at(15, 63), 26);
    EXPECT_EQ(fe.attr_at(15, 63), NAV_CLOSED_ATTR);
    // Earlier pages show their row unhighlighted beneath the later ones.
    EXPECT_EQ(fe.attr_at(1, 1), ITEM);
  });
  fe.ext(KEY_RIGHT).then([&] {
    EXPECT_EQ(open_lists(), 6);
    EXPECT_EQ(prog.dialogs.printer_page, 5);
  });
  fe.key(KEY_ESCAPE);
  prog.app.printer_model = 12;
  EXPECT_FALSE(choose_printer(prog).has_value());
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(open_lists(), 0);
  EXPECT_EQ(prog.ui.win_count, 0);
}

TEST_F(Dialogs, FirstPageArrowsAndLeftThere) {
  fe.then([&] {
    EXPECT_EQ(fe.char_at(23, 11), 27);
    EXPECT_EQ(fe.attr_at(23, 11), NAV_CLOSED_ATTR);
    EXPECT_EQ(fe.attr_at(23, 18), NAV_OPEN_ATTR);
    EXPECT_EQ(raw(23, 10, 10), " \x1B More \x1A ");
  });
  fe.ext(KEY_LEFT).then([&] {
    EXPECT_EQ(open_lists(), 1);
    EXPECT_EQ(prog.dialogs.printer_page, 0);
  });
  fe.ext(KEY_RIGHT).then([&] {
    EXPECT_EQ(fe.attr_at(23, 20), NAV_OPEN_ATTR);  // page 1: both open
    EXPECT_EQ(fe.attr_at(23, 27), NAV_OPEN_ATTR);
  });
  fe.key(KEY_ESCAPE);
  EXPECT_FALSE(choose_printer(prog).has_value());
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(Dialogs, LeftGivesThePageBeforeItsRowBack) {
  fe.ext(KEY_RIGHT).ext(KEY_RIGHT).ext(KEY_DOWN).ext(KEY_DOWN).ext(KEY_DOWN).ext(KEY_RIGHT).ext(KEY_DOWN);
  fe.then([&] {
    EXPECT_EQ(prog.dialogs.printer_page, 3);
    EXPECT_EQ(highlighted(list_at(18)), std::vector<int>{});
    EXPECT_EQ(highlighted(list_at(27)), std::vector<int>{1});
  });
  fe.ext(KEY_LEFT).then([&] {
    EXPECT_EQ(prog.dialogs.printer_page, 2);
    EXPECT_EQ(open_lists(), 3);
    EXPECT_EQ(list_at(27), -1);
    EXPECT_EQ(highlighted(list_at(18)), std::vector<int>{3});
  });
  fe.key(KEY_ENTER).keys("b");
  const std::optional<PrinterChoice> chosen = choose_printer(prog);
  EXPECT_EQ(fe.pending(), 0u);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->model, 47);  // page 2 starts at 44
  EXPECT_STREQ(PRINTER_MODEL_NAMES[47], "Fortis/Dynax DM1310     ");
  EXPECT_STREQ(chosen->port, "LPT2");
  EXPECT_EQ(open_lists(), 0);
}

TEST_F(Dialogs, ModelThenOutputFileNamedAfterTheDate) {
  prog.app.printer_model = 0;
  fe.ext(KEY_RIGHT).ext(KEY_RIGHT).then([&] { EXPECT_EQ(item_text(list_at(18), 2), "Epson MX-80"); });
  fe.keys("c").then([&] {
    const int out = list_at(23, 4);
    ASSERT_GE(out, 0);
    EXPECT_EQ(prog.ui.pick_lists[out].count, 10);
    EXPECT_EQ(raw(4, 23 + (20 + 3 - 12) / 2, 12),
              "\xB4"
              "Connect to\xC3");
    EXPECT_EQ(raw(15, 23 + (20 + 3 - 12) / 2, 12),
              "\xB4"
              "ESC Aborts\xC3");
    EXPECT_EQ(raw(14, 24, 14), " J. F0704.DAT ");
    EXPECT_EQ(raw(9, 24, 8), " E. COM1");
    EXPECT_EQ(fe.char_at(8, 23), 0xC3);  // the separators are frame tees
    EXPECT_EQ(fe.char_at(13, 44), 0xB4);
    EXPECT_EQ(highlighted(out), std::vector<int>{0});
  });
  // Down skips the separator; D and I choose nothing; Left and Right do nothing.
  fe.ext(KEY_DOWN).ext(KEY_DOWN).ext(KEY_DOWN).keys("di").ext(KEY_LEFT).ext(KEY_RIGHT).then([&] {
    EXPECT_EQ(open_lists(), 4);
    EXPECT_EQ(highlighted(list_at(23, 4)), std::vector<int>{4});
  });
  fe.keys("j");
  const std::optional<PrinterChoice> chosen = choose_printer(prog);
  EXPECT_EQ(fe.pending(), 0u);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->model, DEFAULT_PRINTER_MODEL);
  EXPECT_STREQ(chosen->port, "F0704.DAT");
  EXPECT_EQ(open_lists(), 0);
  // The chosen name is text, not a date: it stays when the date changes.
  prog.app.month = 11;
  prog.app.day = 25;
  EXPECT_STREQ(chosen->port, "F0704.DAT");
}

TEST_F(Dialogs, OutputRowsByLetter) {
  struct Case {
    int16_t month, day;
    const char* letter;
    const char* port;
  };
  const Case cases[] = {{6, 4, "a", "LPT1"},
                        {6, 4, "c", "LPT3"},
                        {6, 4, "h", "COM4"},
                        {11, 25, "j", "F1225.DAT"},
                        {0, 9, "j", "F0109.DAT"}};
  for (const Case& c : cases) {
    prog.app.month = c.month;
    prog.app.day = c.day;
    std::strcpy(prog.app.printer_port, "none");
    fe.keys(c.letter);
    const std::optional<PrinterChoice> chosen = pick_output_port(prog, 99);
    ASSERT_TRUE(chosen.has_value()) << c.port;
    EXPECT_STREQ(chosen->port, c.port);
    EXPECT_EQ(chosen->model, 99);
    EXPECT_STREQ(prog.app.printer_port, "none");
  }
  fe.key(KEY_ESCAPE);
  EXPECT_FALSE(pick_output_port(prog, 99).has_value());
  EXPECT_EQ(open_lists(), 0);
}

TEST_F(Dialogs, EscapeInTheOutputListReturnsToThePage) {
  prog.app.printer_model = 10;
  std::strcpy(prog.app.printer_port, "COM2");
  fe.ext(KEY_DOWN).key(KEY_ENTER).then([&] { EXPECT_EQ(open_lists(), 2); });
  fe.key(KEY_ESCAPE).then([&] {
    EXPECT_EQ(open_lists(), 1);
    EXPECT_EQ(highlighted(list_at(0)), std::vector<int>{1});
  });
  fe.key(KEY_ESCAPE);
  EXPECT_FALSE(choose_printer(prog).has_value());
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(open_lists(), 0);
}

}  // namespace
