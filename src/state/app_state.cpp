#include "state/app_state.h"

#include <cstring>
#include <ctime>

#include "platform/system.h"
#include "state/dates.h"

AppState fresh_app_state(int year) {
  AppState app{};
  app.prediction_year = int16_t(year);
  for (int m = 0; m < 12; ++m) app.days_in_month[m] = int16_t(days_in_month(m, year));
  app.month_names = CALENDAR_MONTH_NAMES;
  app.printer_model = DEFAULT_PRINTER_MODEL;
  std::strcpy(app.printer_port, "LPT1");
  app.area_name = "";
  app.place_name = "";
  return app;
}

void compute_first_weekday(AppState& app) {
  const int month = app.month >= 0 && app.month < 12 ? app.month : 0;
  app.first_weekday = int16_t(first_weekday(month, app.prediction_year));
}

void set_default_date(AppState& app) {
  time_t now = time_t(pc_clock_now());
  struct tm local {};
  if (localtime_r(&now, &local)) {
    app.month = int16_t(local.tm_mon);
    app.day = int16_t(local.tm_mday);
  } else {  // a clock the conversion cannot express: 1 January
    app.month = 0;
    app.day = 1;
  }
  compute_first_weekday(app);
}
