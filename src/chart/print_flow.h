// The chart's print key: the parallel port check with its messages, and the
// picture of the screen sent to the chosen printer.
#pragma once

// Runs the print loop from the chart's key loop. Returns false when the user
// gives up after a printer message, which leaves the chart.
bool chart_print_flow();
