// Computes the benchmark's event table (April 3 at 34 30' N 91 33' W, zone 6,
// CST6CDT) the given number of times, for counting the maths library's calls
// per table with libm_count:
//
//   LD_PRELOAD=build/tools/libm_count/libm_count.so build/tools/libm_count/one_table 1000
#include <cstdio>
#include <cstdlib>

#include "astro/event_table.h"

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  EventTableInput in{3, 3, 3430, 9133, 6, 1994};
  in.clock = parse_clock_zone("CST6CDT");
  double sum = 0;
  for (long i = 0; i < n; ++i) {
    const EventTable t = compute_event_table(in);
    sum += t.rows[1].sunrise;
  }
  std::printf("%ld tables, row 1 sunrise %.9f\n", n, n ? sum / double(n) : 0.0);
  return 0;
}
