#include "state/app_state.h"

#include <cstring>
#include <ctime>

#include "platform/system.h"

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
  app.printer_model = DEFAULT_PRINTER_MODEL;
  std::strcpy(app.printer_port, "LPT1");
  app.area_name = "";
  app.place_name = "";
  run_state = RUN_RUNNING;
}

void compute_first_weekday() {
  static const int16_t DAYS_BEFORE[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // Days from 1 January 1990, a Monday, to the 1st of the month.
  int days = 0;
  for (int year = 1990; year < prediction_year; ++year) days += is_leap_year(year) ? 366 : 365;
  int month = app.month >= 0 && app.month < 12 ? app.month : 0;
  days += DAYS_BEFORE[month];
  if (month > 1 && is_leap_year(prediction_year)) ++days;
  app.first_weekday = int16_t((1 + days) % 7);
}

void set_default_date() {
  time_t now = time_t(pc_clock_now());
  struct tm local {};
  if (localtime_r(&now, &local)) {
    app.month = int16_t(local.tm_mon);
    app.day = int16_t(local.tm_mday);
  } else {  // a clock the conversion cannot express: 1 January
    app.month = 0;
    app.day = 1;
  }
  compute_first_weekday();
}
