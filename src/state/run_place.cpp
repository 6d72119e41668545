#include "state/run_place.h"

void enter_run_place(AppState& app, const RunPlace& place) {
  app.run_place = &place;
  app.place_name = place.name.c_str();
  app.area_name = place.area_text.c_str();
  app.latitude = place.latitude;
  app.longitude = place.longitude;
  app.time_zone = place.time_zone;
  if (place.clock) {
    app.run_clock = [](const void* context, int year, int month, int day) {
      return static_cast<const RunPlace*>(context)->clock(year, month, day);
    };
    app.run_clock_context = &place;
  } else {
    app.run_clock = nullptr;
    app.run_clock_context = nullptr;
  }
}

void leave_run_place(AppState& app) {
  app.run_place = nullptr;
  app.run_clock = nullptr;
  app.run_clock_context = nullptr;
}
