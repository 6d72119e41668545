#include "model/day_model.h"

#include <algorithm>
#include <atomic>
#include <thread>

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

namespace {

// Computes the model of the input into m (a model is some 40 kB: it is
// written in place, not copied); false when the hook stopped it.
bool fill_day_model(DayModel& m, const PredictionInput& input, const ProgressHook& progress) {
  std::optional<EventTable> table = compute_event_table(input, progress);
  if (!table) return false;
  m.input = input;
  m.table = *table;
  m.window = {event_window_start(input), input.clock};
  for (int i = 0; i < 4; ++i) m.row_clocks[i] = local_clock(m.window.start + int64_t(i) * SECONDS_PER_DAY, input.clock);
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
