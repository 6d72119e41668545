// The program's state record, with the run's prediction year. The program
// object (state/program.h) owns one.
#pragma once
#include <cstdint>

#include "astro/calendar.h"
#include "state/dates.h"
#include "state/mouse_event.h"

// AppState::printer_model is one of this many printer models (the print
// folder holds their names and descriptions); a fresh start and a profile
// naming no model take the default, "Epson MX-80".
constexpr int PRINTER_MODEL_COUNT = 124;
constexpr int16_t DEFAULT_PRINTER_MODEL = 46;

struct RunPlace;  // state/run_place.h

struct AppState {
  int16_t region;
  int16_t area;  // == the region's area count: the 'Special' Places pseudo-area
  int16_t place;
  int16_t month;          // 0 = January
  int16_t day;            // 1..31
  int16_t first_weekday;  // weekday of the 1st of month in prediction_year, 0 = Sunday
  // The year of every prediction of the run (PREDICTION_YEAR_MIN to _MAX):
  // the calendar, the banners, the chart and the astronomy use it.
  int16_t prediction_year = DEFAULT_PREDICTION_YEAR;
  const char* area_name;   // derived by derive_current_place (a run place: its area text)
  const char* place_name;  // refers to the gazetteer's or the user's stored name
  int16_t latitude;        // DDMM, north
  int16_t longitude;       // DDMM, west
  int16_t time_zone;       // hours west of Greenwich
  int16_t days_in_month[12];
  const char* const* month_names;
  int16_t printer_model;  // 0 .. PRINTER_MODEL_COUNT - 1
  char printer_port[10];  // at most 9 characters
  int16_t mouse_present;
  MouseEvent mouse_event;
  // The run's own clock, set for a run on a place with a time zone of its
  // own (one given on the command line, never from the profile): the clock
  // setting for a date (month 0-11) of that place. None: TZ's setting with
  // the US daylight rule, as always.
  ClockZone (*run_clock)(const void* context, int year, int month, int day) = nullptr;
  const void* run_clock_context = nullptr;
  // The place given on the command line while it is current (the banners
  // show its area text and zone name); nullptr otherwise.
  const RunPlace* run_place = nullptr;
};

// AppState before start-up, for a run that predicts for the year
// (February's length follows it).
AppState fresh_app_state(int year = DEFAULT_PREDICTION_YEAR);

// Sets first_weekday to the weekday (0 = Sunday) of the 1st of app.month in
// app.prediction_year.
void compute_first_weekday(AppState& app);
// Today's month and day from the system clock in local time, then
// compute_first_weekday.
void set_default_date(AppState& app);
