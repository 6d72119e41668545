#include "print/printer_choice.h"

#include <algorithm>
#include <cstring>

#include "print/printer_models.h"
#include "state/program.h"
#include "textui/pick_list.h"
#include "textui/window.h"

namespace {
constexpr int PAGE_STEP_COLS = 9;  // each page opens this far right of the one before
constexpr char PAGE_TITLE[] = "\xB4 'Enter' Keeps 'ESC' Exits \xC3";
constexpr char PAGE_FOOTER[] = "   More   ";
constexpr char OUTPUT_TITLE[] =
    "\xB4"
    "Connect to\xC3";
constexpr char OUTPUT_FOOTER[] =
    "\xB4"
    "ESC Aborts\xC3";
constexpr int OUTPUT_ROW = 4;
constexpr int OUTPUT_COL = 23;
}  // namespace

int printer_page_models(int page) {
  return std::min(int(PRINTER_PAGE_SIZE), PRINTER_MODEL_COUNT - PRINTER_PAGE_SIZE * page);
}

std::optional<PrinterChoice> pick_printer(Program& prog) {
  prog.dialogs.printer_page = 0;
  std::optional<PrinterChoice> chosen;
  pick_printer_page(prog, chosen);
  return chosen;
}

bool pick_printer_page(Program& prog, std::optional<PrinterChoice>& chosen) {
  const int p = prog.dialogs.printer_page;
  const int k = printer_page_models(p);
  const int first = PRINTER_PAGE_SIZE * p;
  const int col = PAGE_STEP_COLS * p;
  const char* const* texts = PRINTER_MODEL_NAMES + first;

  int h = pick_create(prog, 0, col, PAGE_TITLE, k, texts, 1);
  if (h < 0) return true;  // no list, no dialog
  int win = prog.ui.pick_lists[h].window;
  win_footer(prog, win, PAGE_FOOTER, 0);
  int16_t kind = p == 0 ? NAV_RIGHT_OPEN : p == PRINTER_PAGE_COUNT - 1 ? NAV_LEFT_OPEN : NAV_BOTH_OPEN;
  draw_nav_arrows(int16_t(col + (win_last_col(prog, win) - 5) / 2), int16_t(k + 1), kind);

  int row = 0;
  bool done = false;
  for (;;) {
    pick_mouse_area(1, col + 1, k, texts);
    int r = pick_select(prog, h, -row - 1);
    row = prog.ui.pick_lists[h].previous;
    if (r == PICK_ESCAPE) {
      done = true;
      break;
    }
    if (r == PICK_RIGHT) {
      if (p == PRINTER_PAGE_COUNT - 1) continue;
      ++prog.dialogs.printer_page;
      // This page keeps its row but shows it unhighlighted beneath the next.
      pick_draw_item(prog, h, row);
      if (pick_printer_page(prog, chosen)) {
        done = true;
        break;
      }
      continue;
    }
    if (r == PICK_LEFT) {
      if (p == 0) continue;
      --prog.dialogs.printer_page;
      break;
    }
    chosen = pick_output_port(prog, first + r);
    if (chosen) {
      done = true;
      break;
    }
  }
  pick_close(prog, h);
  return done;
}

std::optional<PrinterChoice> pick_output_port(Program& prog, int m) {
  char file_name[OUTPUT_NAME_SIZE];
  make_output_file_name(file_name, prog.app.month, prog.app.day);
  const char* texts[OUTPUT_PORT_COUNT];
  for (int i = 0; i < OUTPUT_PORT_COUNT; ++i) texts[i] = OUTPUT_PORTS[i];
  texts[OUTPUT_FILE_ROW] = file_name;

  int h = pick_create(prog, OUTPUT_ROW, OUTPUT_COL, OUTPUT_TITLE, OUTPUT_PORT_COUNT, texts, 1);
  if (h < 0) return std::nullopt;
  win_footer(prog, prog.ui.pick_lists[h].window, OUTPUT_FOOTER, 0);
  int r = pick_select(prog, h, 0);
  std::optional<PrinterChoice> chosen;
  if (r >= 0) {
    chosen = PrinterChoice{int16_t(m), {}};
    std::strncpy(chosen->port, texts[r], sizeof chosen->port - 1);
  }
  pick_close(prog, h);
  return chosen;
}
