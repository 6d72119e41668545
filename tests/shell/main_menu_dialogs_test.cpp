// The main menu runs the place picker and the printer dialog and redraws
// the banners after them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/main_menu.h"
#include "support/dialogs.h"

namespace {
using Dialogs = DialogTest;

TEST_F(Dialogs, MainMenuRunsThePickerAndThePrinterDialog) {
  main_menu_create(prog);
  const PlaceIndex jonesboro = find_place("Craighead D-L", "Jonesboro");
  fe.keys("a").ext(KEY_LEFT).ext(KEY_LEFT);
  for (int i = 0; i < jonesboro.region; ++i) fe.ext(KEY_DOWN);
  fe.key(KEY_ENTER);
  for (int i = 0; i < jonesboro.area; ++i) fe.ext(KEY_DOWN);
  fe.key(KEY_ENTER).key('A' + jonesboro.place);
  fe.then([&] {
    // The menu redraws the banners after the picker.
    EXPECT_NE(fe.row_text(2).find("Predictions for Jonesboro on"), std::string::npos) << fe.row_text(2);
  });
  fe.keys("f").keys("a").keys("e").then([&] {
    EXPECT_NE(fe.row_text(19).find("Printer output styled for AMT Office Printer \u00BB COM1"), std::string::npos)
        << fe.row_text(19);
  });
  fe.keys("h");
  main_menu_run(prog);
  main_menu_close(prog);
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_STREQ(prog.app.place_name, "Jonesboro");
  EXPECT_EQ(prog.app.printer_model, 0);
  EXPECT_STREQ(prog.app.printer_port, "COM1");
}
}  // namespace
