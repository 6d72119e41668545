#include "shell/main_menu.h"

#include <cstring>
#include <optional>

#include "chart/chart.h"
#include "places/picker.h"
#include "places/search.h"
#include "places/special_editor.h"
#include "platform/system.h"
#include "print/printer_choice.h"
#include "shell/banners.h"
#include "state/program.h"
#include "textui/date_picker.h"
#include "textui/pick_list.h"
#include "textui/screen.h"

const char* const MAIN_MENU_ENTRIES[MAIN_MENU_ENTRY_COUNT] = {
    "Pick a location for predictions",     "Set the date for the predictions",
    "Graphically display the predictions", "Search DataBase for a Specific name",
    "Add or Remove a Special selection",   "Assign a printer and output port",
    "Read information about this program", "\x04 Quit/Exit/End/Abort/Stop/Escape \x04",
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

void menu_colors(Program& prog) { pick_colors(prog, MENU_ITEM_ATTR, MENU_FRAME_ATTR, MENU_HIGHLIGHT_ATTR); }

void leave_chart_entry(Program& prog) {
  pc_break_set_handler(nullptr);  // outside the chart the break key is an ordinary key
}

// Saves the text screen for the chart, then puts it back and gives the break
// key back to the keyboard however the chart ends: a normal return, its
// break, or the program being told to end.
struct ChartScreenGuard {
  explicit ChartScreenGuard(Program& p) : prog(p) { save_screen(prog); }
  ~ChartScreenGuard() {
    leave_chart_entry(prog);
    restore_screen(prog);
  }
  ChartScreenGuard(const ChartScreenGuard&) = delete;
  ChartScreenGuard& operator=(const ChartScreenGuard&) = delete;
  Program& prog;
};

void show_chart(Program& prog) {
  ChartScreenGuard guard(prog);
  try {
    run_chart(prog);
  } catch (const ChartBreak&) {
    // The chart's break handler has closed graphics and thrown out of the
    // chart to here; the chart is simply over.
  }
  leave_chart_entry(prog);
  pc_sleep_ms(500);
}

void dispatch(Program& prog, int entry) {
  switch (entry) {
    case 0:
      if (const std::optional<PlaceSelection> place = pick_place(prog)) make_current_place(prog, *place);
      show_status(prog);
      break;
    case 1:
      if (const std::optional<CalendarCursor> date = pick_date(prog)) {
        prog.app.month = date->month;
        prog.app.day = date->day;
        prog.app.first_weekday = date->first_weekday;
        show_status(prog);
      }
      show_printer_line(prog);
      break;
    case 2: show_chart(prog); break;
    case 3: {
      const SearchOutcome found = search_by_name(prog);
      if (found.chosen) make_current_place(prog, *found.chosen);
      if (found.listed) show_status(prog);
      menu_colors(prog);  // the search sets its own list colours
      break;
    }
    case 4:
      edit_special_places(prog, show_status);
      menu_colors(prog);
      break;
    case 5:
      if (const std::optional<PrinterChoice> printer = pick_printer(prog)) {
        prog.app.printer_model = printer->model;
        std::memcpy(prog.app.printer_port, printer->port, sizeof prog.app.printer_port);
      }
      show_printer_line(prog);
      break;
    case 6: show_information(prog); break;
    case MENU_QUIT: prog.run_state = RUN_QUIT; break;
    default: break;
  }
}
}  // namespace

int next_highlight(int chosen) {
  static const int NEXT[7] = {1, 2, 0, 2, 0, 2, 6};
  return chosen >= 0 && chosen < 7 ? NEXT[chosen] : chosen;
}

void main_menu_create(Program& prog) {
  menu_colors(prog);
  prog.dialogs.menu_result = MENU_START_RESULT;
  prog.dialogs.menu_list = pick_create(prog, 7, 18, MAIN_MENU_TITLE, MAIN_MENU_ENTRY_COUNT, MAIN_MENU_ENTRIES, 3);
}

void main_menu_run(Program& prog) {
  if (prog.dialogs.menu_list < 0) return;
  while (prog.run_state == RUN_RUNNING) {
    pick_mouse_area(10, 19, 7, MAIN_MENU_ENTRIES);
    prog.dialogs.menu_result = pick_select(prog, prog.dialogs.menu_list, next_highlight(prog.dialogs.menu_result));
    if (prog.dialogs.menu_result == MENU_ESCAPE) break;  // Escape quits the program
    dispatch(prog, prog.dialogs.menu_result);
  }
}

void main_menu_close(Program& prog) {
  if (prog.dialogs.menu_list < 0) return;
  pick_close(prog, prog.dialogs.menu_list);
  prog.dialogs.menu_list = -1;
}
