// Fixture of the dialog tests (place picker, printer dialog, main menu): a
// headless PC with a mouse, a fresh program object, the
// main menu's list colours, 4 July and the gazetteer's first place current;
// and what the open pick lists show.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/headless/headless.h"
#include "platform/mouse_driver.h"
#include "state/program.h"
#include "support/places.h"
#include "support/screen.h"
#include "textui/mouse.h"
#include "textui/pick_list.h"
#include "textui/screen.h"
#include "textui/window.h"

constexpr int ITEM = 0x70, FRAME = 0x6E, HIGH = 0x4E;

class DialogTest : public ::testing::Test {
 protected:
  HeadlessFrontend fe;
  Program prog;  // fresh for each test

  void SetUp() override {
    int buttons = 0;
    mouse_reset(prog, buttons);
    mouse_set_handler(prog, 0x55);
    mouse_set_ratio(8, 8);
    pick_colors(prog, ITEM, FRAME, HIGH);
    prog.app.month = 6;  // 4 July
    prog.app.day = 4;
    select({0, 0, 0});
  }
  void TearDown() override { pc_mouse_set_handler(0, nullptr); }  // the callback holds this test's program

  void select(PlaceIndex i) { select_place(prog, i); }

  // The open list whose window starts at this screen column and row, or -1.
  int list_at(int col, int row = 0) const {
    for (int h = 0; h < MAX_PICK_LISTS; ++h)
      if (prog.ui.pick_lists[h].count > 0 && prog.ui.text_windows[prog.ui.pick_lists[h].window].left == col &&
          prog.ui.text_windows[prog.ui.pick_lists[h].window].top == row)
        return h;
    return -1;
  }
  int open_lists() const {
    int n = 0;
    for (const PickList& p : prog.ui.pick_lists) n += p.count > 0;
    return n;
  }
  // Rows of a framed list drawn in the highlight attribute.
  std::vector<int> highlighted(int h) const {
    std::vector<int> rows;
    const TextWindow& w = prog.ui.text_windows[prog.ui.pick_lists[h].window];
    for (int i = 0; i < prog.ui.pick_lists[h].count; ++i)
      if (fe.attr_at(w.top + 1 + i, w.left + 1) == HIGH) rows.push_back(i);
    return rows;
  }
  // An item's text as shown, after its letter, without the padding.
  std::string item_text(int h, int i) const {
    const TextWindow& w = prog.ui.text_windows[prog.ui.pick_lists[h].window];
    std::string s = fe.text_at(w.top + 1 + i, w.left + 5, prog.ui.pick_lists[h].width - 4);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  std::string raw(int row, int col, int len) const { return raw_text(fe, row, col, len); }
};
