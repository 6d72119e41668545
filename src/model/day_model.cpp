#include "model/day_model.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <utility>

#include "astro/calendar.h"

MoonNote moon_note(const EventTable& table, int d) {
  const float* ill = table.illumination;
  const float* near = table.nearness;
  MoonNote note;
  if (ill[d] > ill[d - 1] && ill[d] > ill[d + 1])
    note.phase = MoonNote::FULL;
  else if (ill[d] < ill[d - 1] && ill[d] < ill[d + 1])
    note.phase = MoonNote::NEW;
  if (near[d] > near[d - 1] && near[d] > near[d + 1])
    note.distance = MoonNote::NEAREST;
  else if (near[d] < near[d - 1] && near[d] < near[d + 1])
    note.distance = MoonNote::FARTHEST;
  note.percent = int(ill[d]);
  return note;
}

const DayEvent* DayModel::crossing_at(Luminary body, HorizonCrossing kind, int step) const {
  if (step < 1) return nullptr;
  const double from = double(window.step_instant(step - 1)), to = double(window.step_instant(step));
  for (const RowDay& d : days) {
    const BodyDay& b = body == Luminary::SUN ? d.sun : d.moon;
    for (int k = 0; k < b.count; ++k)
      if (b.events[k].kind == kind && b.events[k].instant > from && b.events[k].instant <= to) return &b.events[k];
  }
  return nullptr;
}

namespace {

// The instant of a row's clock hours (the row's date `date`, days since
// 1970): the day's start plus the hours, once corrected by what the clock
// shows there (on a switch day an hour more or less).
double instant_of_hours(const RowDay& d, int64_t date, double hours, const ClockZone& clock) {
  const double t = double(d.start) + hours * 3600;
  const double whole = std::floor(t);
  const LocalClock c = local_clock(int64_t(whole), clock);
  const double shown = double(days_since_1970(c.month, c.mday, c.year) - date) * 24 + c.hour + c.minute / 60.0 +
                       (c.second + (t - whole)) / 3600;
  return t + (hours - shown) * 3600;
}

// A row's body as the table's rise and set hours give it.
BodyDay body_of_row(const RowDay& d, int64_t date, double rise, double set, const ClockZone& clock) {
  BodyDay b;
  if (rise != 0.0) b.events[b.count++] = {instant_of_hours(d, date, rise, clock), rise, HorizonCrossing::RISE};
  if (set != 24.0) b.events[b.count++] = {instant_of_hours(d, date, set, clock), set, HorizonCrossing::SET};
  if (b.count == 2 && b.events[1].hours < b.events[0].hours) std::swap(b.events[0], b.events[1]);
  b.state = b.count > 0 ? HorizonState::CROSSINGS : HorizonState::DOWN_ALL_DAY;
  b.up_at_start = b.count > 0 && b.events[0].kind == HorizonCrossing::SET;
  return b;
}

// The table, its days, window and row clocks; false when the hook stopped
// it.
bool fill_day_table(DayModel& m, const PredictionInput& input, const ProgressHook& progress) {
  std::optional<EventTable> table = compute_event_table(input, progress);
  if (!table) return false;
  m.input = input;
  m.table = *table;
  m.window = {event_window_start(input), input.clock};
  for (int i = 0; i < 4; ++i) m.row_clocks[i] = local_clock(m.window.start + int64_t(i) * SECONDS_PER_DAY, input.clock);
  m.crossing_rows = uses_day_events(input.latitude);
  if (m.crossing_rows) {
    std::optional<std::array<RowDay, 4>> days = compute_row_days(input, progress);
    if (!days) return false;
    m.days = *days;
    apply_row_days(m.table, m.days);
    return true;
  }
  const int64_t first = days_since_1970(input.month, input.day, input.year) - 1;
  for (int i = 0; i < 4; ++i) {
    RowDay& d = m.days[size_t(i)];
    d.start = clock_midnight(input.clock, first + i);
    d.end = clock_midnight(input.clock, first + i + 1);
    const EventRow& row = m.table.rows[i];
    d.sun = body_of_row(d, first + i, row.sunrise, row.sunset, input.clock);
    d.moon = body_of_row(d, first + i, row.moonrise, row.moonset, input.clock);
    d.nearness = m.table.nearness[i];
  }
  return true;
}

// Computes the model of the input into m (a model is some 40 kB: it is
// written in place, not copied); false when the hook stopped it.
bool fill_day_model(DayModel& m, const PredictionInput& input, const ProgressHook& progress) {
  if (!fill_day_table(m, input, progress)) return false;
  if (m.crossing_rows)
    sweep_activity(m.table, m.days, m.window, m.sweep);
  else
    sweep_activity(m.table, m.window, m.sweep);
  for (int k = 0; k < ACTIVITY_STEPS; ++k) m.instants[k] = m.window.step_instant(k);
  for (int d = 1; d <= 2; ++d) m.notes[d - 1] = moon_note(m.table, d);
  m.ranking_day = species_ranking_day(m.window);
  rank_species(m.ranking_day, m.species_order, m.species_levels);
  std::optional<SmoothedCurve> smoothed = smooth_activity(m.sweep.raw, progress);
  if (!smoothed) return false;
  m.smoothed = *smoothed;
  return true;
}

}  // namespace

std::optional<DayModel> compute_day_model(const PredictionInput& input, const ProgressHook& progress) {
  std::optional<DayModel> m(std::in_place);
  if (!fill_day_model(*m, input, progress)) m.reset();
  return m;
}

DayModel compute_day_table(const PredictionInput& input) {
  DayModel m;
  fill_day_table(m, input, ProgressHook{});
  return m;
}

DayModel compute_day_model(const PredictionInput& input) {
  DayModel m;
  fill_day_model(m, input, ProgressHook{});
  return m;
}

std::vector<DayModel> compute_day_models(std::span<const PredictionInput> inputs, int threads) {
  std::vector<DayModel> models(inputs.size());
  if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
  threads = int(std::min<size_t>(size_t(threads), inputs.size()));
  if (threads <= 1) {
    for (size_t k = 0; k < inputs.size(); ++k) fill_day_model(models[k], inputs[k], ProgressHook{});
    return models;
  }
  // Each worker takes the next input not yet taken and writes only its slot.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next.fetch_add(1)) < inputs.size();) fill_day_model(models[k], inputs[k], ProgressHook{});
  };
  {
    std::vector<std::jthread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
  }  // every worker has joined here
  return models;
}
