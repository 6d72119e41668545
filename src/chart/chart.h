// The graphics chart: the predictions drawn in graphics mode, the time
// cursor, the species panel toggle and the print key.
#pragma once
#include <cstdint>
#include <string>

#include "state/program.h"

// The break key while the chart runs: graphics are already closed when this
// is thrown; run_chart's caller catches it and the chart is over.
struct ChartBreak {};

// Graphics could not start or a text style could not be set. Graphics are
// already closed. The program entry restores the terminal, prints `message`
// (empty: nothing) to standard output and ends with `status`.
struct ChartFatal {
  std::string message;
  int status = 1;
};

// What the chart keeps while it is shown.
struct ChartState {
  int maxx, maxy;
  int display_class;
  float pixels_per_point;
  int text_height;
  int64_t window_start;
  char day_labels[4][17];
  int species_toggle;  // 0: species panel shown
  bool working_showing;
  int cursor_column;
  int cursor_slot;
  int passes;  // drawing passes since the chart was entered
};

// Entered from the main menu: starts graphics, draws a fresh chart for the
// program's current place and date, runs its key loop and closes graphics
// again. Returns the chart's state as it was when the chart ended.
ChartState run_chart(Program& prog);

// Writes text into the running chart's status line.
void chart_status(const char* text);
// Sets a text style; on failure closes graphics and throws ChartFatal.
void set_chart_text_style(int font, int direction, int size);

// The status line's closing text once the chart is drawn, and writing it.
extern const char* const CHART_READY_TEXT;
void chart_ready_status();
