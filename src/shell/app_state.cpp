#include "shell/app_state.h"

#include <cstring>

namespace {
const char* const MONTH_NAMES[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
}

AppState app;
int run_state = RUN_RUNNING;

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

void app_state_reset() {
  static const int16_t DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  app = AppState{};
  std::memcpy(app.days_in_month, DAYS, sizeof DAYS);
  app.month_names = MONTH_NAMES;
  app.printer_model = 46;
  std::strcpy(app.printer_port, "LPT1");
  app.area_name = "";
  app.place_name = "";
  run_state = RUN_RUNNING;
}
