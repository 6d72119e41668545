// Cost of one fresh chart's astronomy: the four-day event table for one place
// and date (eight rise/set searches and four illumination evaluations).
#include <benchmark/benchmark.h>

#include "astro/event_table.h"
#include "astro/horizon_events.h"
#include "astro/phases.h"
#include "astro/transit.h"
#include "astro/twilight.h"

static void BM_ComputeEventTable(benchmark::State& state) {
  EventTableInput in{3, 3, 3430, 9133, 6, 1994};  // April 3 at 34 30' N 91 33' W
  in.clock = parse_clock_zone("CST6CDT");
  for (auto _ : state) {
    EventTable t = compute_event_table(in);
    benchmark::DoNotOptimize(t);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputeEventTable)->Unit(benchmark::kMicrosecond);

static void BM_ComputeEventTableAcrossDates(benchmark::State& state) {
  // Different dates each time.
  int day = 0;
  const ClockZone clock = parse_clock_zone("CST6CDT");
  for (auto _ : state) {
    EventTableInput in{int16_t(day % 12), int16_t(1 + day % 28), 3545, 9307, 6, 1994};
    in.clock = clock;
    EventTable t = compute_event_table(in);
    benchmark::DoNotOptimize(t);
    ++day;
  }
}
BENCHMARK(BM_ComputeEventTableAcrossDates)->Unit(benchmark::kMicrosecond);

// A month of solunar astronomy for one place: each local day's moon
// transits, three twilights and phase name, and the month's principal
// phases, perigee and apogee (Little Rock, April 2027, days from 05:00 UT).
static void BM_SolunarMonth(benchmark::State& state) {
  const Observer little_rock{34.5 * ASTRO_PI / 180, -91.55 * ASTRO_PI / 180};
  const double first = day_number_from_date(4, 1.0, 2027) + 5.0 / 24;
  for (auto _ : state) {
    for (int day = 0; day < 30; ++day) {
      const double start = first + day;
      MoonTransits t = moon_transits(little_rock, start, start + 1);
      TwilightDay tw = twilight_day(little_rock, start, start + 1);
      MoonPhaseName name = moon_phase_name(start, start + 1);
      benchmark::DoNotOptimize(t);
      benchmark::DoNotOptimize(tw);
      benchmark::DoNotOptimize(name);
    }
    LunarEvents e = lunar_events(first, first + 30);
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_SolunarMonth)->Unit(benchmark::kMicrosecond);

// The parts of one day, to show where a month's time goes.
static void BM_SolunarDayParts(benchmark::State& state) {
  const Observer little_rock{34.5 * ASTRO_PI / 180, -91.55 * ASTRO_PI / 180};
  const double start = day_number_from_date(4, 3.0, 2027) + 5.0 / 24;
  const int part = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (part == 0) {
      MoonTransits t = moon_transits(little_rock, start, start + 1);
      benchmark::DoNotOptimize(t);
    } else if (part == 1) {
      TwilightDay tw = twilight_day(little_rock, start, start + 1);
      benchmark::DoNotOptimize(tw);
    } else {
      MoonPhaseName name = moon_phase_name(start, start + 1);
      benchmark::DoNotOptimize(name);
    }
  }
  state.SetLabel(part == 0 ? "moon transits" : part == 1 ? "twilight" : "phase name");
}
BENCHMARK(BM_SolunarDayParts)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A local day of risings and settings of both bodies from horizon_day:
// Little Rock (a plain day), Tromso at midsummer (the sun up all day, the
// moon crossing near its highest) and 75 S in midwinter, a day ending on
// dates spread over 1900-2100 so that every phase and season is met.
static void BM_HorizonDayBothBodies(benchmark::State& state) {
  const struct {
    const char* name;
    double latitude, longitude;
  } sites[] = {{"Little Rock", 34.5, -91.55}, {"Tromso", 69.65, 18.96}, {"75 S", -75.0, 0.0}};
  const auto& s = sites[state.range(0)];
  const Observer o{s.latitude * ASTRO_PI / 180, s.longitude * ASTRO_PI / 180};
  const double june = day_number_from_date(6, 21.0, 2027) - s.longitude / 360;
  int k = 0;
  for (auto _ : state) {
    const double start = june + 365.2422 * (k % 200 - 127) + (k % 29);  // midsummer +- a lunar month
    HorizonDay sun = horizon_day(Luminary::SUN, o, start, start + 1);
    HorizonDay moon = horizon_day(Luminary::MOON, o, start, start + 1);
    benchmark::DoNotOptimize(sun);
    benchmark::DoNotOptimize(moon);
    ++k;
  }
  state.SetLabel(s.name);
}
BENCHMARK(BM_HorizonDayBothBodies)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
