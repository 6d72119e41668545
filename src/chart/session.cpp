// The chart session: graphics on and off, the break handler, the drawing
// passes with their key loops, the status line and the "Working" indicator.
#include "chart/session.h"

#include <memory>
#include <optional>

#include "chart/draw.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "state/dates.h"
#include "state/program.h"

const char* const CHART_READY_TEXT = "Arrows move the time cursor   T: species   P: print   Other keys: leave";

namespace {

// The one session the break handler and the status line reach; the program
// runs one chart at a time.
ChartSession* running = nullptr;

void chart_break_handler() {
  if (running) running->stopped();
  throw ChartBreak{};
}

// The end of the program for a graphics error code, with its console message.
ChartFatal graphics_error(int code) {
  return ChartFatal{std::string(" Graphics System Error: ") + grapherrormsg(code) + "\n", 1};
}

[[noreturn]] void graphics_fatal(int code) {
  if (running) running->graphics_open = false;
  closegraph();
  throw graphics_error(code);
}

// One complete drawing pass with its key loop. The first pass computes the
// day's model; every pass draws it.
LoopEnd drawing_pass(ChartSession& c) {
  ChartState& st = c.state;
  ++st.passes;
  std::unique_ptr<ColumnClockSlot[]> clocks(new ColumnClockSlot[ACTIVITY_STEPS]());
  draw_frame_and_headings(c);
  chart_status("Performing Astronomy Calculations ...");
  if (!c.model) {
    c.model = compute_day_model(c.input, c.progress());
    if (!c.model) c.stopped();
  }
  draw_moon_notes(c);
  chart_status("Calculating Predictions ...");
  setcolor(YELLOW);
  line(1, c.layout().rule_y, st.maxx - 1, c.layout().rule_y);
  draw_sweep(c, clocks.get());
  draw_scale_and_species(c);
  chart_status("Computing and Smoothing Fishing Prediction Curve ...");
  draw_curve(c);
  chart_ready_status();
  return chart_key_loop(c, clocks.get());
}

// The place and date the program holds, with the environment's clock
// setting, as the model's input.
PredictionInput current_input(const AppState& app) {
  PredictionInput in{app.month, app.day, app.latitude, app.longitude, app.time_zone, app.prediction_year};
  in.clock = app.run_clock ? app.run_clock(app.run_clock_context, app.prediction_year, app.month, app.day)
                           : clock_zone_from_environment();
  return in;
}

}  // namespace

ChartSession::ChartSession(Program& p, const PredictionInput& in, const char* name)
    : prog(p), input(in), place_name(name), window{event_window_start(in), in.clock} {
  running = this;
  pc_break_set_handler(chart_break_handler);
}

ChartSession::~ChartSession() {
  close_graphics();
  pc_break_set_handler(nullptr);
  running = nullptr;
}

void ChartSession::close_graphics() {
  if (graphics_open) {
    graphics_open = false;
    closegraph();
  }
}

void ChartSession::stopped() {
  state.working_showing = false;
  close_graphics();
  throw ChartBreak{};
}

Progress ChartSession::working_step() {
  pc_console_present_and_poll();
  if (pc_break_take()) return Progress::STOP;
  if (!graphics_open) return Progress::GO_ON;
  setcolor(WHITE);
  if (state.working_showing) {
    bar(box_left(state.maxx), BOX_TOP, box_right(state.maxx), BOX_BOTTOM);
    state.working_showing = false;
  } else {
    outtextxy(box_text_x(state.maxx), BOX_TOP, "Working");
    state.working_showing = true;
  }
  return Progress::GO_ON;
}

ChartSession* running_chart() { return running; }

void chart_ready_status() { chart_status(CHART_READY_TEXT); }

void chart_status(const char* text) {
  pc_console_key_waiting();
  if (!running) return;
  setwritemode(COPY_PUT);
  bar(1, running->layout().status_top, running->state.maxx - 1, running->layout().status_bottom);
  setcolor(LIGHTRED);
  outtextxy(running->state.maxx / 2, running->layout().status_top, text);
}

void set_chart_text_style(int font, int direction, int size) {
  graphresult();
  settextstyle(font, direction, size);
  const int code = graphresult();
  if (code != grOk) graphics_fatal(code);
}

ChartState run_chart(Program& prog) {
  ChartSession session(prog, current_input(prog.app), prog.app.place_name);
  if (registerfarbgidriver(EGAVGA_driver_far) < 0 || registerfarbgidriver(CGA_driver_far) < 0 ||
      registerfarbgifont(triplex_font_far) < 0 || registerfarbgifont(sansserif_font_far) < 0 ||
      registerfarbgifont(small_font_far) < 0)
    throw ChartFatal{"", 1};

  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  const int code = graphresult();
  if (code != grOk) throw graphics_error(code);
  session.graphics_open = true;

  ChartState& st = session.state;
  cleardevice();
  st.text_height = textheight("H");
  st.maxx = getmaxx();
  st.maxy = getmaxy();
  st.display_class = chart_display_class(st.maxy);

  while (drawing_pass(session) == LoopEnd::TOGGLE) {
    st.species_toggle = !st.species_toggle;
    cleardevice();
    st.working_showing = false;
    setwritemode(COPY_PUT);
  }
  session.close_graphics();
  return st;
}
