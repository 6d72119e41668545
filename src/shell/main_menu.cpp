#include "shell/main_menu.h"

#include "chart/chart.h"
#include "places/picker.h"
#include "places/search.h"
#include "places/special_editor.h"
#include "platform/system.h"
#include "print/printer_choice.h"
#include "state/app_state.h"
#include "shell/banners.h"
#include "textui/date_picker.h"
#include "textui/pick_list.h"
#include "textui/screen.h"

const char* const MAIN_MENU_ENTRIES[MAIN_MENU_ENTRY_COUNT] = {
    "Pick a location for predictions",
    "Set the date for the predictions",
    "Graphically display the predictions",
    "Search DataBase for a Specific name",
    "Add or Remove a Special selection",
    "Assign a printer and output port",
    "Read information about this program",
    "\x04 Quit/Exit/End/Abort/Stop/Escape \x04",
};

const char* const MAIN_MENU_TITLE = "\xB9 Lunafin \xCC";

namespace {
constexpr int MENU_ITEM_ATTR = 0x70;       // black on light grey
constexpr int MENU_FRAME_ATTR = 0x6E;      // yellow on brown
constexpr int MENU_HIGHLIGHT_ATTR = 0x4E;  // yellow on red
constexpr int MENU_ESCAPE = -1;
constexpr int MENU_QUIT = 7;
// Before the first selection the menu behaves as after the date entry, so
// the chart entry is highlighted first.
constexpr int MENU_START_RESULT = 1;

int menu_list = -1;
int last_result = MENU_START_RESULT;

void menu_colors() { pick_colors(MENU_ITEM_ATTR, MENU_FRAME_ATTR, MENU_HIGHLIGHT_ATTR); }

void leave_chart_entry() {
  pc_break_set_handler(nullptr);  // outside the chart the break key is an ordinary key
}

// Saves the text screen for the chart, then puts it back and gives the break
// key back to the keyboard however the chart ends: a normal return, its
// break, or the program being told to end.
struct ChartScreenGuard {
  ChartScreenGuard() { save_screen(); }
  ~ChartScreenGuard() {
    leave_chart_entry();
    restore_screen();
  }
  ChartScreenGuard(const ChartScreenGuard&) = delete;
  ChartScreenGuard& operator=(const ChartScreenGuard&) = delete;
};

void show_chart() {
  ChartScreenGuard guard;
  try {
    run_chart();
  } catch (const ChartBreak&) {
    // The chart's break handler has closed graphics and thrown out of the
    // chart to here; the chart is simply over.
  }
  leave_chart_entry();
  pc_sleep_ms(500);
}

void dispatch(int entry) {
  switch (entry) {
    case 0:
      pick_place();
      show_status();
      break;
    case 1:
      if (pick_date()) show_status();
      show_printer_line();
      break;
    case 2: show_chart(); break;
    case 3:
      if (search_by_name()) show_status();
      menu_colors();  // the search sets its own list colours
      break;
    case 4:
      edit_special_places(show_status);
      menu_colors();
      break;
    case 5:
      pick_printer();
      show_printer_line();
      break;
    case 6: show_information(); break;
    case MENU_QUIT: run_state = RUN_QUIT; break;
    default: break;
  }
}
}  // namespace

int next_highlight(int chosen) {
  static const int NEXT[7] = {1, 2, 0, 2, 0, 2, 6};
  return chosen >= 0 && chosen < 7 ? NEXT[chosen] : chosen;
}

void main_menu_create() {
  menu_colors();
  last_result = MENU_START_RESULT;
  menu_list = pick_create(7, 18, MAIN_MENU_TITLE, MAIN_MENU_ENTRY_COUNT, MAIN_MENU_ENTRIES, 3);
}

void main_menu_run() {
  if (menu_list < 0) return;
  while (run_state == RUN_RUNNING) {
    pick_mouse_area(10, 19, 7, MAIN_MENU_ENTRIES);
    last_result = pick_select(menu_list, next_highlight(last_result));
    if (last_result == MENU_ESCAPE) break;  // Escape quits the program
    dispatch(last_result);
  }
}

void main_menu_close() {
  if (menu_list < 0) return;
  pick_close(menu_list);
  menu_list = -1;
}
