#include "chart/print_flow.h"

#include <cctype>

#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "platform/video.h"
#include "print/printer_descriptions.h"
#include "print/printer_engine.h"
#include "print/printer_status.h"
#include "state/app_state.h"

namespace {

constexpr int BLINKS = 5;
constexpr int BLANK_MS = 200;
constexpr int MESSAGE_MS = 500;
constexpr int RETRY_MS = 2000;

}  // namespace

void chart_print_ink(int display_class, uint8_t ink[16]) {
  for (int c = 0; c < 16; ++c) ink[c] = c >= 8;
  // The two-colour screen draws everything in colour 1: without it the page
  // would stay blank.
  if (display_class == 0) ink[1] = 1;
}

void print_chart(int display_class) {
  const int16_t mode = int16_t(pc_video_mode());
  select_printer_description(printer_description_id(app.printer_model), app.printer_port);
  set_screen_mode(mode);
  set_print_options(0, -1, -1, 1, 1, 1);
  uint8_t ink[16];
  chart_print_ink(display_class, ink);
  set_colour_map(ink);
  // A failed print shows nothing: the result is not looked at.
  print_screen_area(0, 0, int16_t(getmaxx()), int16_t(getmaxy()), 800, 0, 100, 100);
}

bool chart_print_flow(int display_class, const ChartStatusLine& status) {
  for (;;) {
    const char* message = printer_port_status(app.printer_port);
    if (!message) {
      print_chart(display_class);
      return true;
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
