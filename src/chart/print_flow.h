// The chart's print key: the parallel port check with its messages, and the
// picture of the screen sent to the chosen printer.
#pragma once
#include <cstdint>

#include "state/app_state.h"

// The chart's status line as the print flow uses it: write a text there, and
// put the chart's own closing text back.
struct ChartStatusLine {
  void (*write)(const char* text);
  void (*ready)();
};

// Runs the print loop from the chart's key loop for a chart of that display
// class, on the printer model and output AppState names. Returns false when
// the user gives up after a printer message, which leaves the chart. A job
// that fails or is abandoned says so on the status line.
bool chart_print_flow(const AppState& app, int display_class, const ChartStatusLine& status);

// Prints the whole graphics screen as it is when called, turned, 8 by 6
// inches, one inch from the paper's left and top edges, on the model and
// output AppState names; the display class picks the colours that print as ink,
// and the engine's error word tells how it ended. While the output takes
// nothing the status line shows the printer's status.
void print_chart(const AppState& app, int display_class, const ChartStatusLine& status);

// Which screen colours print as ink in a display class: 8-15; in the
// two-colour 200-line class also colour 1, its only drawing colour.
void chart_print_ink(int display_class, uint8_t ink[16]);
