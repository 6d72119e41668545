// The printer dialog: the model pages side by side, then the output list.
#pragma once
#include <cstdint>

#include "state/program.h"

constexpr int PRINTER_PAGE_COUNT = 6;

// Models on page p: PRINTER_PAGE_SIZE, fewer on the last page.
int printer_page_models(int page);

// The dialog: starts on page 0. Sets printer_model and printer_port when the
// user chooses a model and then an output.
void pick_printer(Program& prog);

// Shows page printer_page and handles it, opening the next page on Right.
// True when the dialog is done (Escape, or a model and an output chosen);
// false after Left, which leaves the page before to go on.
bool pick_printer_page(Program& prog);

// The output list for model m. 0 after Escape; otherwise the chosen row's
// index + 1, with printer_model set to m and printer_port to the row's text.
int pick_output_port(Program& prog, int m);
