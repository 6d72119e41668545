// The graphics chart: the predictions drawn in graphics mode, the time
// cursor, the species panel toggle and the print key.
#pragma once
#include <cstdint>
#include <string>

// The break key while the chart runs: graphics are already closed when this
// is thrown; the menu's abort point catches it.
struct ChartBreak {};

// Graphics could not start or a text style could not be set. Graphics are
// already closed. The program entry restores the terminal, prints `message`
// (empty: nothing) to standard output and ends with `status`.
struct ChartFatal {
  std::string message;
  int status = 1;
};

// Entered from the main menu: starts graphics, draws a fresh chart, runs its
// key loop and closes graphics again.
void run_chart();

// Writes text into the chart's status line.
void chart_status(const char* text);
// Shows or hides the "Working" indicator; astro's progress hook while the
// chart runs.
void chart_toggle_working();
// Sets a text style; on failure closes graphics and throws ChartFatal.
void set_chart_text_style(int font, int direction, int size);

// One row per display class (0: 640 x 200, 1: 640 x 350, 2: 640 x 480).
struct ChartLayout {
  int16_t axis_scale;  // hundredths of a pixel per point of the scale (negative: up)
  int16_t brand_size;  // triplex character size of the product name (0 = user size)
  int16_t status_top;
  int16_t status_bottom;  // also the day labels' y
  int16_t best_y;
  int16_t rule_y;  // yellow rule; top of the time cursor
  int16_t tick_top;  // the 100 level of the scale
  int16_t short_tick_bottom;
  int16_t long_tick_bottom;  // also "M" and "N"
  int16_t hour_digit_y;  // "4" and "8"
  int16_t midnight_top;
  int16_t axis_middle;  // the 50 level of the scale
  int16_t smoothing_height;
  int16_t moon_label_y;
  int16_t baseline;  // zero of the curve
  int16_t moon_band_top;
  int16_t moon_text_y;
  int16_t moon_band_bottom;
  int16_t sun_band_top;
  int16_t sun_text_y;
  int16_t sun_band_bottom;
  int16_t footer_rule_y;
  int16_t moon_notes_y;
};
extern const ChartLayout CHART_LAYOUTS[3];

// The display class for a screen's maximum y coordinate.
int chart_display_class(int maxy);

// 00:00 local standard time of a date of the prediction year (month 0-11) in
// seconds since 1970, with the zone of the local-clock setting.
int32_t chart_date_midnight(int month, int day);

// What the chart keeps while it is shown (readable for tests).
struct ChartState {
  int maxx, maxy;
  int display_class;
  float pixels_per_point;
  int text_height;
  int32_t window_start;
  char day_labels[4][17];
  int species_toggle;  // 0: species panel shown
  bool redraw_only;
  bool working_showing;
  int cursor_column;
  int cursor_slot;
  int passes;  // drawing passes since the chart was entered
};
extern ChartState chart;

// The status line's closing text once the chart is drawn, and writing it.
extern const char* const CHART_READY_TEXT;
void chart_ready_status();
