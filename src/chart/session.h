// The chart session: everything one run of the chart owns, from entering it
// to leaving it (the event table, the activity curve, what is on the screen),
// and the break and progress hooks it installs while it runs.
#pragma once

#include "astro/event_table.h"
#include "chart/activity.h"
#include "chart/chart.h"
#include "chart/layout.h"

struct ChartSession {
  // Installs the break handler and marks this session as the running one.
  ChartSession(Program& prog, const EventTableInput& input, const char* place_name);
  // Closes graphics if open and removes the handlers.
  ~ChartSession();
  ChartSession(const ChartSession&) = delete;
  ChartSession& operator=(const ChartSession&) = delete;

  const ChartLayout& layout() const { return CHART_LAYOUTS[state.display_class]; }
  // The hook astro and the smoothing call: blinks "Working".
  ProgressHook progress() { return {[](void* s) { static_cast<ChartSession*>(s)->toggle_working(); }, this}; }
  void toggle_working();
  void close_graphics();

  Program& prog;  // the program the chart was entered from
  const EventTableInput input;
  const char* const place_name;
  const ActivityWindow window;
  ChartState state{};
  EventTable table{};
  ActivityCurve curve{};  // the smoothed heights a redraw draws again
  bool graphics_open = false;
};

// The session of the chart that runs now; nullptr when none runs.
ChartSession* running_chart();
