// The chart session: everything one run of the chart owns, from entering it
// to leaving it (the day's model, what is on the screen),
// and the break and progress hooks it installs while it runs.
#pragma once

#include <optional>

#include "chart/chart.h"
#include "chart/layout.h"
#include "model/day_model.h"

struct Program;

struct ChartSession {
  // Installs the break handler (for the key loops and sleeps) and marks this
  // session as the running one.
  ChartSession(Program& prog, const PredictionInput& input, const char* place_name);
  // Closes graphics if open and removes the handlers.
  ~ChartSession();
  ChartSession(const ChartSession&) = delete;
  ChartSession& operator=(const ChartSession&) = delete;

  const ChartLayout& layout() const { return CHART_LAYOUTS[state.display_class]; }
  // The hook astro and the smoothing call: blinks "Working", and answers
  // STOP when the break key was pressed.
  ProgressHook progress() {
    return {[](void* s) { return static_cast<ChartSession*>(s)->working_step(); }, this};
  }
  Progress working_step();
  // A computation stopped by the break key: graphics close and the chart
  // ends (ChartBreak, caught by run_chart's caller).
  [[noreturn]] void stopped();
  void close_graphics();

  Program& prog;  // the program the chart was entered from
  const PredictionInput input;
  const char* const place_name;
  const ActivityWindow window;
  ChartState state{};
  // Computed by the first drawing pass; every later pass draws it again.
  std::optional<DayModel> model;
  bool graphics_open = false;
};

// The session of the chart that runs now; nullptr when none runs.
ChartSession* running_chart();
