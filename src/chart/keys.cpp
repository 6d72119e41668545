// The chart's key loop: the time cursor, the print key and the species
// toggle.
#include <cctype>

#include "chart/chart.h"
#include "chart/draw.h"
#include "chart/print_flow.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "state/program.h"
#include "textui/mouse.h"

namespace {

// Waits without spinning: the front end wakes the loop on input.
constexpr int KEY_LOOP_WAIT_MS = 100;

void move_cursor(ChartSession& c, int n, const ColumnClockSlot* clocks) {
  ChartState& st = c.state;
  draw_cursor(c);
  st.cursor_column += n;
  draw_cursor(c);
  bar(box_left(st.maxx), BOX_TOP, box_right(st.maxx), BOX_BOTTOM);
  st.cursor_slot += n;
  if (st.cursor_column >= 1 && st.cursor_column <= LAST_SWEPT_STEP - 1) {
    setwritemode(XOR_PUT);
    setcolor(WHITE);
    outtextxy(box_text_x(st.maxx), BOX_TOP, clocks[st.cursor_slot].text);
  }
}

}  // namespace

LoopEnd chart_key_loop(ChartSession& c, const ColumnClockSlot* clocks) {
  ChartState& st = c.state;
  st.cursor_column = LAST_SWEPT_STEP;
  st.cursor_slot = LAST_SWEPT_STEP - 1;
  draw_cursor(c);
  int h = 0, v = 0;
  mouse_read_motion(c.prog, h, v);
  for (;;) {
    if (c.prog.app.mouse_event.condition == MOUSE_MOVED) {
      mouse_read_motion(c.prog, h, v);
      c.prog.app.mouse_event.condition = 0;
      if (h != 0) move_cursor(c, h, clocks);
      continue;
    }
    if (c.prog.app.mouse_event.condition > MOUSE_MOVED) {
      c.prog.app.mouse_event.condition = 0;
      return LoopEnd::LEAVE;
    }
    if (!pc_console_key_waiting()) {
      pc_console_wait(KEY_LOOP_WAIT_MS);
      continue;
    }
    const ConsoleKey pressed = pc_console_read_keystroke();
    if (pressed.extended) {
      switch (pressed.code) {
        case SCAN_LEFT:
          if (st.cursor_column > 1) move_cursor(c, -1, clocks);
          break;
        case SCAN_RIGHT:
          if (st.cursor_column < LAST_SWEPT_STEP) move_cursor(c, 1, clocks);
          break;
        case SCAN_CTRL_LEFT:
          if (st.cursor_column > 11) move_cursor(c, -10, clocks);
          break;
        case SCAN_CTRL_RIGHT:
          if (st.cursor_column < LAST_SWEPT_STEP - 10) move_cursor(c, 10, clocks);
          break;
        default: return LoopEnd::LEAVE;
      }
      continue;
    }
    const int key = std::toupper(pressed.code);
    if (key == 'P') {
      // The chart stays as it is: the print flow rewrites only the status
      // line. On the 200-line screen that line holds the cursor's clock,
      // which is drawn again (a move by nothing).
      if (!chart_print_flow(c.prog.app, st.display_class, {chart_status, chart_ready_status})) return LoopEnd::LEAVE;
      move_cursor(c, 0, clocks);
      continue;
    }
    if (key == 'T') return LoopEnd::TOGGLE;
    return LoopEnd::LEAVE;
  }
}
