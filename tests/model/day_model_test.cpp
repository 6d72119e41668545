// The day's model: many places and days on several threads give the same
// bytes as one at a time, in input order; a STOP from the hook ends the
// computation without a model.
#include "model/day_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

template <class T>
void put(std::string& out, const T& v) {
  static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
  char b[sizeof v];
  std::memcpy(b, &v, sizeof v);
  out.append(b, sizeof v);
}

void put_clock(std::string& out, const LocalClock& c) {
  for (int v : {c.year, c.yday, c.month, c.mday, c.hour, c.minute, c.second, c.weekday}) put(out, v);
  put(out, c.daylight);
}

// Every field of a model as bytes (field by field: no padding compared).
std::string bytes(const DayModel& m) {
  std::string out;
  const PredictionInput& in = m.input;
  for (int16_t v : {in.month, in.day, in.latitude, in.longitude, in.time_zone}) put(out, v);
  put(out, in.year);
  put(out, in.clock.zone_seconds);
  put(out, in.clock.daylight);
  for (int i = 0; i < 4; ++i) {
    const EventRow& r = m.table.rows[i];
    for (double v : {r.sunrise, r.sunset, r.moonrise, r.moonset}) put(out, v);
    put(out, m.table.illumination[i]);
    put(out, m.table.nearness[i]);
    put(out, m.table.daylight[i]);
    put_clock(out, m.row_clocks[i]);
  }
  put(out, m.window.start);
  for (int k = 0; k < ACTIVITY_STEPS; ++k) {
    put(out, m.sweep.raw[k]);
    put_clock(out, m.sweep.clocks[k]);
    put(out, m.sweep.day[k]);
    put(out, m.sweep.moon_up[k]);
    put(out, m.sweep.sun_up[k]);
    put(out, m.instants[k]);
    put(out, m.smoothed[k]);
  }
  for (const MoonWindow& w : m.sweep.moon_windows)
    for (int v : {w.rise_step, w.set_step, w.rise_day, w.set_day}) put(out, v);
  put(out, -1);
  for (const SunWindow& w : m.sweep.sun_windows)
    for (int v : {w.rise_step, w.set_step, w.day}) put(out, v);
  put(out, -1);
  for (const MoonNote& n : m.notes) {
    put(out, n.phase);
    put(out, n.distance);
    put(out, n.percent);
  }
  put(out, m.ranking_day);
  for (int k = 0; k < SPECIES_COUNT; ++k) {
    put(out, m.species_order[k]);
    put(out, m.species_levels[k]);
  }
  return out;
}

// Places and dates that differ in every field the model uses: latitudes from
// 30 to 65 north, four zones, both kinds of clock setting, several years,
// switch days among them.
std::vector<PredictionInput> inputs() {
  const int16_t places[][3] = {{3430, 9133, 6}, {4042, 7400, 5}, {4736, 12220, 8}, {3005, 9005, 6}, {6450, 14745, 9}};
  const ClockZone zones[] = {ClockZone{6 * 3600, true}, ClockZone{5 * 3600, false}};
  const int16_t dates[][2] = {{3, 3}, {9, 30}, {0, 1}, {5, 21}, {11, 31}, {2, 14}, {10, 7}};
  std::vector<PredictionInput> v;
  for (int k = 0; k < 35; ++k) {
    const int16_t* p = places[k % 5];
    v.push_back({dates[k % 7][0], dates[k % 7][1], p[0], p[1], p[2], 1994 + 11 * (k % 4), zones[k % 2]});
  }
  return v;
}

TEST(DayModels, ThreadsGiveTheSameBytesAsOneAtATimeInInputOrder) {
  const std::vector<PredictionInput> in = inputs();
  std::vector<std::string> alone;
  for (const PredictionInput& i : in) alone.push_back(bytes(compute_day_model(i)));
  // The inputs give different models: a batch that mixed them up would show.
  for (size_t k = 1; k < alone.size(); ++k) ASSERT_NE(alone[k], alone[k - 1]) << k;
  for (int threads : {1, 2, 3, 8, 0}) {
    const std::vector<DayModel> batch = compute_day_models(in, threads);
    ASSERT_EQ(batch.size(), in.size()) << threads;
    for (size_t k = 0; k < in.size(); ++k) EXPECT_EQ(bytes(batch[k]), alone[k]) << threads << " threads, input " << k;
  }
  EXPECT_TRUE(compute_day_models({}, 4).empty());
}

TEST(DayModel, StopFromTheHookGivesNoModel) {
  struct Counter {
    int calls = 0, stop_at = 0;
  };
  const ProgressHook::Fn count = [](void* c) {
    Counter& n = *static_cast<Counter*>(c);
    ++n.calls;
    return n.stop_at > 0 && n.calls >= n.stop_at ? Progress::STOP : Progress::GO_ON;
  };
  const PredictionInput in = inputs()[0];
  Counter all;
  const std::optional<DayModel> whole = compute_day_model(in, {count, &all});
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(bytes(*whole), bytes(compute_day_model(in)));
  // A stop in the astronomy, at its last call, and in the smoothing (the last
  // six calls): no model, and the hook is not called again.
  for (int stop_at : {1, all.calls - 6, all.calls - 5, all.calls}) {
    Counter n;
    n.stop_at = stop_at;
    EXPECT_FALSE(compute_day_model(in, {count, &n}).has_value()) << stop_at;
    EXPECT_EQ(n.calls, stop_at);
  }
}

}  // namespace
