// The parts of the program shell the text UI calls, played here so these
// tests build against the text UI alone: the state record, the weekday of the
// 1st (computed independently through the standard calendar) and the status
// banners (counted).
#include "support.h"

#include <chrono>
#include <cstring>

#include "platform/mouse_driver.h"
#include "shell/app_state.h"
#include "shell/banners.h"
#include "textui/date_picker.h"
#include "textui/mouse.h"
#include "textui/pick_list.h"
#include "textui/screen.h"
#include "textui/window.h"

AppState app;
int show_status_calls = 0;

namespace {
const char* const MONTHS[12] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
}

void compute_first_weekday() {
  using namespace std::chrono;
  year_month_day first{year{app.prediction_year}, month{unsigned(app.month + 1)}, day{1}};
  app.first_weekday = int16_t(weekday{sys_days{first}}.c_encoding());
}

void show_status() { ++show_status_calls; }

void reset_app_state() {
  static const int16_t DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  app = AppState{};
  std::memcpy(app.days_in_month, DAYS, sizeof DAYS);
  app.month_names = MONTHS;
}

void TextUiTest::SetUp() {
  reset_app_state();
  show_status_calls = 0;
  screen_reset();
  win_reset();
  pick_reset();
  int buttons = 0;
  mouse_reset(buttons);
  mouse_set_handler(0x55, mouse_event_handler);
  mouse_set_ratio(8, 8);
}

void TextUiTest::TearDown() {
  pick_reset();
  win_reset();
}

std::string TextUiTest::raw(int row, int col, int len) const {
  std::string s;
  for (int c = col; c < col + len; ++c) s += char(fe.char_at(row, c));
  return s;
}
