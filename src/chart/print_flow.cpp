#include "chart/print_flow.h"

#include <cctype>
#include <cstdio>

#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "platform/video.h"
#include "print/printer_descriptions.h"
#include "print/printer_engine.h"
#include "print/printer_output.h"
#include "print/printer_status.h"
#include "state/app_state.h"

namespace {

constexpr int BLINKS = 5;
constexpr int BLANK_MS = 200;
constexpr int MESSAGE_MS = 500;
constexpr int RETRY_MS = 2000;
constexpr int PRINTED_MS = 2000;  // how long "Printed to ..." stays unless a key comes first

const char* const STALL_HINT = "   Esc: stop printing";
const char* const FAILED_TEXT = "Printing failed: the output did not take the whole job.";
const char* const TIMED_OUT_TEXT = "Printing abandoned: the printer took nothing for 30 seconds.";
const char* const ABANDONED_TEXT = "Printing abandoned.";
const char* const NOT_PRINTED_TEXT = "Printing failed.";

// While the output takes nothing the status line says why; the chart's own
// text comes back when it takes data again. The job prints a snapshot, so
// these texts never reach the paper.
class StatusLineWatch : public PrinterWatch {
 public:
  explicit StatusLineWatch(const ChartStatusLine& line) : line_(line) {}
  void stalled(const char* status) override {
    char text[128];
    std::snprintf(text, sizeof text, "%s%s", status, STALL_HINT);
    line_.write(text);
  }
  void resumed() override { line_.ready(); }

 private:
  const ChartStatusLine& line_;
};

// A job that did not complete: the reason stays on the status line until
// the next key or mouse event, which the chart then handles as usual.
void show_failure(const AppState& app, uint16_t error, const ChartStatusLine& status) {
  const char* text = error == PRINT_ERR_SHORT_WRITE ? FAILED_TEXT
                     : error == PRINT_ERR_TIMED_OUT ? TIMED_OUT_TEXT
                     : error == PRINT_ERR_ABANDONED ? ABANDONED_TEXT
                                                    : NOT_PRINTED_TEXT;
  status.write(text);
  while (!pc_console_key_waiting() && app.mouse_event.condition == 0) pc_console_wait(-1);
  status.ready();
}

}  // namespace

void chart_print_ink(int display_class, uint8_t ink[16]) {
  for (int c = 0; c < 16; ++c) ink[c] = c >= 8;
  // The two-colour screen draws everything in colour 1: without it the page
  // would stay blank.
  if (display_class == 0) ink[1] = 1;
}

void print_chart(const AppState& app, int display_class, const ChartStatusLine& status) {
  const int16_t mode = int16_t(pc_video_mode());
  select_printer_description(printer_description_id(app.printer_model), app.printer_port);
  set_screen_mode(mode);
  set_print_options(0, -1, -1, 1, 1, 1);
  uint8_t ink[16];
  chart_print_ink(display_class, ink);
  set_colour_map(ink);
  const ScreenSnapshot screen;
  StatusLineWatch watch(status);
  print_screen_area(0, 0, int16_t(getmaxx()), int16_t(getmaxy()), 800, 0, 100, 100, screen, &watch);
}

bool chart_print_flow(const AppState& app, int display_class, const ChartStatusLine& status) {
  for (;;) {
    const char* message = printer_port_status(app.printer_port);
    char cannot_open[64];
    if (!message) {
      print_chart(app, display_class, status);
      const uint16_t error = printer_error();
      if (error == PRINT_ERR_NONE) {
        // Say where the chart went: the file in the current directory or
        // the port. A key cuts it short and is then handled by the chart.
        char printed[64];
        std::snprintf(printed, sizeof printed, "Printed to %s", app.printer_port);
        status.write(printed);
        pc_console_wait(PRINTED_MS);
        status.ready();
        return true;
      }
      if (error != PRINT_ERR_OPEN) {
        show_failure(app, error, status);
        return true;
      }
      // An output that cannot be opened is told like a port that is not
      // ready, with the same chance to correct it and try again.
      message = PRINTER_MSG_OFF;
      if (app.printer_port[0] == 'F') {
        std::snprintf(cannot_open, sizeof cannot_open, "The file %s cannot be opened.", app.printer_port);
        message = cannot_open;
      }
    }
    for (int k = 0; k < BLINKS; ++k) {
      status.write("");
      pc_sleep_ms(BLANK_MS);
      status.write(message);
      pc_sleep_ms(MESSAGE_MS);
    }
    status.write("Please correct and try again.");
    pc_sleep_ms(RETRY_MS);
    status.ready();
    if (std::toupper(pc_console_read_keystroke().code) != 'P') return false;
  }
}
