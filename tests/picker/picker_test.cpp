// The place picker and the printer dialog in the headless front end: keys in,
// lists, highlights and AppState out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/headless/headless.h"
#include "places/gazetteer.h"
#include "places/picker.h"
#include "state/special_places.h"
#include "platform/video.h"
#include "print/printer_choice.h"
#include "print/printer_models.h"
#include "state/app_state.h"
#include "shell/banners.h"
#include "shell/main_menu.h"
#include "textui/mouse.h"
#include "textui/pick_list.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace {
constexpr int ITEM = 0x70, FRAME = 0x6E, HIGH = 0x4E;

struct Index {
  int16_t region = -1, area = -1, place = -1;
};

// Looks a place up by its area's and its own name.
Index find_place(const char* area_name, const char* place_name) {
  for (int r = 0; r < gazetteer.region_count; ++r) {
    const Region& region = gazetteer.regions[r];
    for (int a = 0; a < region.area_count; ++a) {
      if (std::strcmp(region.areas[a].name, area_name) != 0) continue;
      for (int p = 0; p < region.areas[a].place_count; ++p)
        if (std::strcmp(region.areas[a].places[p].name, place_name) == 0)
          return {int16_t(r), int16_t(a), int16_t(p)};
    }
  }
  return {};
}

void add_special(const char* name, int16_t lat, int16_t lon, int16_t tz) {
  SpecialPlace& s = special_places[special_count++];
  std::strcpy(s.name, name);
  s.latitude = lat;
  s.longitude = lon;
  s.time_zone = tz;
}

class Dialogs : public ::testing::Test {
 protected:
  HeadlessFrontend fe;

  void SetUp() override {
    app_state_reset();
    screen_reset();
    win_reset();
    pick_reset();
    special_places_clear();
    int buttons = 0;
    mouse_reset(buttons);
    mouse_set_handler(0x55, mouse_event_handler);
    mouse_set_ratio(8, 8);
    pick_colors(ITEM, FRAME, HIGH);
    app.month = 6;  // 4 July
    app.day = 4;
    select({0, 0, 0});
  }
  void TearDown() override {
    pick_reset();
    win_reset();
  }

  void select(Index i) {
    app.region = i.region;
    app.area = i.area;
    app.place = i.place;
    derive_current_place();
  }

  // The open list whose window starts at this screen column and row, or -1.
  int list_at(int col, int row = 0) const {
    for (int h = 0; h < MAX_PICK_LISTS; ++h)
      if (pick_lists[h].count > 0 && text_windows[pick_lists[h].window].left == col &&
          text_windows[pick_lists[h].window].top == row)
        return h;
    return -1;
  }
  int open_lists() const {
    int n = 0;
    for (const PickList& p : pick_lists) n += p.count > 0;
    return n;
  }
  // Rows of a framed list drawn in the highlight attribute.
  std::vector<int> highlighted(int h) const {
    std::vector<int> rows;
    const TextWindow& w = text_windows[pick_lists[h].window];
    for (int i = 0; i < pick_lists[h].count; ++i)
      if (fe.attr_at(w.top + 1 + i, w.left + 1) == HIGH) rows.push_back(i);
    return rows;
  }
  // An item's text as shown, after its letter, without the padding.
  std::string item_text(int h, int i) const {
    const TextWindow& w = text_windows[pick_lists[h].window];
    std::string s = fe.text_at(w.top + 1 + i, w.left + 5, pick_lists[h].width - 4);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  std::string raw(int row, int col, int len) const {
    std::string s;
    for (int c = col; c < col + len; ++c) s += char(fe.char_at(row, c));
    return s;
  }
};

// ---- place picker ----------------------------------------------------------

TEST_F(Dialogs, OpensOnTheCurrentPlaceAndEnterChoosesItAgain) {
  const Index little_rock = find_place("Pulaski H-M", "Little Rock");
  ASSERT_GE(little_rock.place, 0);
  select(little_rock);
  app.area_name = "stale";
  app.latitude = 0;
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
  pick_place();
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(app.region, little_rock.region);
  EXPECT_EQ(app.area, little_rock.area);
  EXPECT_EQ(app.place, little_rock.place);
  EXPECT_STREQ(app.area_name, "Pulaski H-M");
  EXPECT_STREQ(app.place_name, "Little Rock");
  EXPECT_EQ(app.latitude, 3445);
  EXPECT_EQ(app.longitude, 9217);
  EXPECT_EQ(app.time_zone, 6);
  EXPECT_EQ(open_lists(), 0);
  EXPECT_EQ(win_count, 0);
}

TEST_F(Dialogs, EscapeAtAnyLevelLeavesTheSelectionAndTheScreen) {
  const Index jonesboro = find_place("Craighead D-L", "Jonesboro");
  ASSERT_GE(jonesboro.place, 0);
  // Escape from the place list, from the area list, from the region list.
  const std::vector<int> lefts = {0, 1, 2};
  for (int left : lefts) {
    select(jonesboro);
    show_status();
    uint8_t before[PC_PAGE_BYTES];
    std::memcpy(before, pc_text_page().cells, PC_PAGE_BYTES);
    const char* area_name = app.area_name;
    for (int i = 0; i < left; ++i) fe.ext(KEY_LEFT);
    fe.then([&] { EXPECT_EQ(open_lists(), 3 - left); }).key(KEY_ESCAPE);
    pick_place();
    EXPECT_EQ(fe.pending(), 0u);
    EXPECT_EQ(app.region, jonesboro.region);
    EXPECT_EQ(app.area, jonesboro.area);
    EXPECT_EQ(app.place, jonesboro.place);
    EXPECT_EQ(app.area_name, area_name);
    EXPECT_EQ(open_lists(), 0) << left;
    EXPECT_EQ(win_count, 0);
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
  pick_place();
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(app.region, 1);
  EXPECT_EQ(app.area, 1);
  EXPECT_EQ(app.place, 3);
  EXPECT_STREQ(app.area_name, "Clay M-W");
  EXPECT_STREQ(app.place_name, gazetteer.regions[1].areas[1].places[3].name);
}

TEST_F(Dialogs, PlaceRowBeyondASmallerAreaFallsBackToTheFirst) {
  // Madison A-H (22 places) and Madison J-P (9) follow each other.
  const Index start = find_place("Madison A-H", gazetteer.regions[4].areas[7].places[15].name);
  ASSERT_EQ(start.area, 7);
  ASSERT_STREQ(gazetteer.regions[4].areas[8].name, "Madison J-P");
  select(start);
  fe.ext(KEY_LEFT).ext(KEY_DOWN).key(KEY_ENTER).then([&] {
    ASSERT_EQ(open_lists(), 3);
    EXPECT_EQ(pick_lists[list_at(20)].count, 9);
    EXPECT_EQ(highlighted(list_at(20)), std::vector<int>{0});
  });
  fe.key(KEY_ESCAPE);
  pick_place();
  EXPECT_EQ(app.area, 7);
  EXPECT_EQ(app.place, 15);
}

TEST_F(Dialogs, SpecialRowWithoutSpecialPlacesCannotBeChosen) {
  // Region 0 has 20 areas, so the special row is row 20, letter U.
  ASSERT_EQ(gazetteer.regions[0].area_count, 20);
  fe.ext(KEY_LEFT).then([&] {
    const int areas = list_at(12);
    ASSERT_EQ(pick_lists[areas].count, 21);
    EXPECT_EQ(raw(21, 13, 20), " U. 'Special' Places");
    EXPECT_EQ(pick_lists[areas].hotkey[20], PICK_UNSELECTABLE);
  });
  // Up from the first area wraps past it to the last real area; its letter does nothing.
  fe.ext(KEY_UP).then([&] { EXPECT_EQ(highlighted(list_at(12)), std::vector<int>{19}); });
  fe.keys("u").then([&] {
    EXPECT_EQ(open_lists(), 2);
    EXPECT_EQ(highlighted(list_at(12)), std::vector<int>{19});
  });
  fe.key(KEY_ESCAPE);
  pick_place();
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(app.area, 0);
}

TEST_F(Dialogs, ChosenSpecialPlaceTakesItsOwnTimeZone) {
  add_special("Lake Hole", 3405, 9230, 6);
  add_special("Far Camp", 3612, 9401, 7);
  fe.ext(KEY_LEFT).keys("u").then([&] {
    ASSERT_EQ(open_lists(), 3);
    const int places = list_at(20);
    EXPECT_EQ(pick_lists[places].count, 2);
    EXPECT_EQ(item_text(places, 1), "Far Camp");
    EXPECT_EQ(item_text(list_at(12), 20), "'Special' Places");
    EXPECT_EQ(fe.char_at(21, 13), ' ');  // no '#' shown, the row has its letter
  });
  fe.keys("b");
  pick_place();
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(app.region, 0);
  EXPECT_EQ(app.area, 20);
  EXPECT_EQ(app.place, 1);
  EXPECT_STREQ(app.area_name, "'Special' Places");
  EXPECT_STREQ(app.place_name, "Far Camp");
  EXPECT_EQ(app.time_zone, 7);
  EXPECT_EQ(app.latitude, 3612);
  EXPECT_EQ(app.longitude, 9401);
}

TEST_F(Dialogs, CurrentSpecialPlaceThatNoLongerExistsOpensOnTheFirstArea) {
  // Chosen in region 2 (21 areas) before every special place was deleted.
  app.region = 2;
  app.area = 21;
  app.place = 4;
  fe.then([&] {
    ASSERT_EQ(open_lists(), 3);
    EXPECT_EQ(highlighted(list_at(12)), std::vector<int>{0});
    EXPECT_STREQ(pick_lists[list_at(12)].label[0].get() + 4, "Dallas B-J        ");  // w = 17 + 5 from the special row
    EXPECT_EQ(highlighted(list_at(20)), std::vector<int>{4});
  });
  fe.key(KEY_ENTER);
  pick_place();
  EXPECT_EQ(app.region, 2);
  EXPECT_EQ(app.area, 0);
  EXPECT_EQ(app.place, 4);
  EXPECT_STREQ(app.area_name, "Dallas B-J");
}

TEST_F(Dialogs, PlaceListWithNothingToChooseKeepsTheUserInTheAreaList) {
  add_special("#Hidden", 3405, 9230, 6);
  add_special("-", 3405, 9230, 6);
  app.region = 0;
  app.area = 20;
  app.place = 0;
  derive_current_place();
  const char* name = app.place_name;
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
  pick_place();
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(app.area, 20);
  EXPECT_EQ(app.place, 0);
  EXPECT_EQ(app.place_name, name);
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

// ---- printer dialog --------------------------------------------------------

TEST_F(Dialogs, SixPagesNineColumnsApart) {
  for (int i = 0; i < 5; ++i) fe.ext(KEY_RIGHT);
  fe.then([&] {
    EXPECT_EQ(printer_page, 5);
    ASSERT_EQ(open_lists(), 6);
    for (int p = 0; p < 6; ++p) {
      const int h = list_at(9 * p);
      ASSERT_GE(h, 0) << "page " << p;
      EXPECT_EQ(pick_lists[h].count, p < 5 ? 22 : 14) << "page " << p;
      EXPECT_EQ(text_windows[pick_lists[h].window].right, 9 * p + 30) << "page " << p;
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
    EXPECT_EQ(printer_page, 5);
  });
  fe.key(KEY_ESCAPE);
  app.printer_model = 12;
  pick_printer();
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(open_lists(), 0);
  EXPECT_EQ(win_count, 0);
  EXPECT_EQ(app.printer_model, 12);
  EXPECT_STREQ(app.printer_port, "LPT1");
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
    EXPECT_EQ(printer_page, 0);
  });
  fe.ext(KEY_RIGHT).then([&] {
    EXPECT_EQ(fe.attr_at(23, 20), NAV_OPEN_ATTR);  // page 1: both open
    EXPECT_EQ(fe.attr_at(23, 27), NAV_OPEN_ATTR);
  });
  fe.key(KEY_ESCAPE);
  pick_printer();
  EXPECT_EQ(fe.pending(), 0u);
}

TEST_F(Dialogs, LeftGivesThePageBeforeItsRowBack) {
  fe.ext(KEY_RIGHT).ext(KEY_RIGHT).ext(KEY_DOWN).ext(KEY_DOWN).ext(KEY_DOWN).ext(KEY_RIGHT).ext(KEY_DOWN);
  fe.then([&] {
    EXPECT_EQ(printer_page, 3);
    EXPECT_EQ(highlighted(list_at(18)), std::vector<int>{});
    EXPECT_EQ(highlighted(list_at(27)), std::vector<int>{1});
  });
  fe.ext(KEY_LEFT).then([&] {
    EXPECT_EQ(printer_page, 2);
    EXPECT_EQ(open_lists(), 3);
    EXPECT_EQ(list_at(27), -1);
    EXPECT_EQ(highlighted(list_at(18)), std::vector<int>{3});
  });
  fe.key(KEY_ENTER).keys("b");
  pick_printer();
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(app.printer_model, 47);  // page 2 starts at 44
  EXPECT_STREQ(PRINTER_MODEL_NAMES[47], "Fortis/Dynax DM1310     ");
  EXPECT_STREQ(app.printer_port, "LPT2");
  EXPECT_EQ(open_lists(), 0);
}

TEST_F(Dialogs, ModelThenOutputFileNamedAfterTheDate) {
  app.printer_model = 0;
  fe.ext(KEY_RIGHT).ext(KEY_RIGHT).then([&] { EXPECT_EQ(item_text(list_at(18), 2), "Epson MX-80"); });
  fe.keys("c").then([&] {
    const int out = list_at(23, 4);
    ASSERT_GE(out, 0);
    EXPECT_EQ(pick_lists[out].count, 10);
    EXPECT_EQ(raw(4, 23 + (20 + 3 - 12) / 2, 12), "\xB4" "Connect to\xC3");
    EXPECT_EQ(raw(15, 23 + (20 + 3 - 12) / 2, 12), "\xB4" "ESC Aborts\xC3");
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
  pick_printer();
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(app.printer_model, DEFAULT_PRINTER_MODEL);
  EXPECT_STREQ(app.printer_port, "F0704.DAT");
  EXPECT_EQ(open_lists(), 0);
  // The stored name stays when the date changes.
  app.month = 11;
  app.day = 25;
  EXPECT_STREQ(app.printer_port, "F0704.DAT");
}

TEST_F(Dialogs, OutputRowsByLetter) {
  struct Case {
    int16_t month, day;
    const char* letter;
    int result;
    const char* port;
  };
  const Case cases[] = {{6, 4, "a", 1, "LPT1"},      {6, 4, "c", 3, "LPT3"},   {6, 4, "h", 8, "COM4"},
                        {11, 25, "j", 10, "F1225.DAT"}, {0, 9, "j", 10, "F0109.DAT"}};
  for (const Case& c : cases) {
    app.month = c.month;
    app.day = c.day;
    std::strcpy(app.printer_port, "none");
    fe.keys(c.letter);
    EXPECT_EQ(pick_output_port(99), c.result) << c.port;
    EXPECT_STREQ(app.printer_port, c.port);
    EXPECT_EQ(app.printer_model, 99);
  }
  EXPECT_EQ(open_lists(), 0);
}

TEST_F(Dialogs, EscapeInTheOutputListReturnsToThePage) {
  app.printer_model = 10;
  std::strcpy(app.printer_port, "COM2");
  fe.ext(KEY_DOWN).key(KEY_ENTER).then([&] { EXPECT_EQ(open_lists(), 2); });
  fe.key(KEY_ESCAPE).then([&] {
    EXPECT_EQ(open_lists(), 1);
    EXPECT_EQ(highlighted(list_at(0)), std::vector<int>{1});
  });
  fe.key(KEY_ESCAPE);
  pick_printer();
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_EQ(app.printer_model, 10);
  EXPECT_STREQ(app.printer_port, "COM2");
  EXPECT_EQ(open_lists(), 0);
}

// ---- main menu entries -----------------------------------------------------

TEST_F(Dialogs, MainMenuRunsThePickerAndThePrinterDialog) {
  main_menu_create();
  const Index jonesboro = find_place("Craighead D-L", "Jonesboro");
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
  main_menu_run();
  main_menu_close();
  EXPECT_EQ(fe.pending(), 0u);
  EXPECT_STREQ(app.place_name, "Jonesboro");
  EXPECT_EQ(app.printer_model, 0);
  EXPECT_STREQ(app.printer_port, "COM1");
}
}  // namespace
