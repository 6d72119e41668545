// The program object: everything a run of the interactive program keeps,
// owned in one place and passed by reference to what needs it. A fresh one
// is the program as start-up finds it.
#pragma once
#include <cstdint>

#include "astro/calendar.h"
#include "state/app_state.h"
#include "state/special_places.h"
#include "state/text_ui.h"

enum RunState : int { RUN_RUNNING = 0, RUN_QUIT = 1, RUN_CANNOT_CREATE_PROFILE = 2 };

// The date picker's calendar: the day it shows, and its month's first
// weekday (0 = Sunday).
struct CalendarCursor {
  int16_t month;  // 0 = January
  int16_t day;    // 1..31
  int16_t first_weekday;
};

// State of dialogs that outlives one call inside them.
struct DialogState {
  int menu_list = -1;         // handle of the main menu's list, -1 when closed
  int menu_result = 1;        // the menu's last answer; the date entry's at first, so the chart is highlighted
  int16_t printer_page = 0;   // the printer dialog's page on show, 0..5
  int16_t special_list = -1;  // handle of the open "Locations" list, -1 when none
  CalendarCursor calendar{};  // the date picker's, while it is open
};

struct Program {
  AppState app;
  SpecialPlaces special;
  TextUi ui;
  DialogState dialogs;
  int run_state = RUN_RUNNING;

  // A run that predicts for the year (February's length follows it).
  explicit Program(int year = DEFAULT_PREDICTION_YEAR) : app(fresh_app_state(year)) {}
  // A program stays where it was built: the mouse driver's callback and the
  // window front end's caption hold it by reference. `prog = Program{}`
  // starts one afresh in place.
  Program(const Program&) = delete;
  Program(Program&&) = delete;
  Program& operator=(const Program&) = delete;
  Program& operator=(Program&&) = default;
};
