// The printer dialog: the model pages side by side, then the output list.
#pragma once
#include <cstdint>
#include <optional>

#include "state/program.h"

constexpr int PRINTER_PAGE_COUNT = 6;

// Models on page p: PRINTER_PAGE_SIZE, fewer on the last page.
int printer_page_models(int page);

// A printer model and the output its jobs go to, as the dialog chose them.
struct PrinterChoice {
  int16_t model;  // 0 .. PRINTER_MODEL_COUNT - 1
  char port[sizeof AppState::printer_port];
};

// The dialog: starts on page 0. The model and output the user chose, or
// nullopt when the dialog ends without both; AppState is the caller's to set.
std::optional<PrinterChoice> pick_printer(Program& prog);

// Shows page prog.dialogs.printer_page and handles it, opening the next page
// on Right. True when the dialog is done (Escape, or a model and an output
// chosen, which are put in `chosen`); false after Left, which leaves the page
// before to go on.
bool pick_printer_page(Program& prog, std::optional<PrinterChoice>& chosen);

// The output list for model m: model m with the chosen row's text as the
// port, nullopt after Escape.
std::optional<PrinterChoice> pick_output_port(Program& prog, int m);
