// Two threads computing different event tables at the same time get exactly
// the tables one thread computes alone: the computation keeps no state of its
// own between calls. Under ThreadSanitizer (build-tsan/) a shared write would
// also be reported as a race.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "astro/event_table.h"

namespace {

struct Job {
  EventTableInput input;
  EventTable table{};
  int toggles = 0;  // progress calls, counted per table
};

// Places and dates that differ in every field the search uses: latitudes from
// 30 to 50 north, three zones, both clock settings, three years.
std::vector<Job> jobs(int first) {
  const int16_t places[][3] = {{3430, 9133, 6}, {3545, 9307, 6}, {4042, 7400, 5}, {4736, 12220, 8}, {3005, 9005, 6}};
  const ClockZone zones[] = {parse_clock_zone("CST6CDT"), parse_clock_zone("EST5")};
  std::vector<Job> v;
  for (int k = first; k < first + 24; ++k) {
    const int16_t* p = places[k % 5];
    Job j;
    j.input = EventTableInput{int16_t(k % 12), int16_t(1 + (k * 7) % 28), p[0], p[1], p[2], 1993 + k % 3};
    j.input.clock = zones[k % 2];
    v.push_back(j);
  }
  return v;
}

void run(std::vector<Job>& list) {
  for (Job& j : list) {
    const ProgressHook count{[](void* n) {
                               ++*static_cast<int*>(n);
                               return Progress::GO_ON;
                             },
                             &j.toggles};
    j.table = *compute_event_table(j.input, count);
  }
}

bool same(const EventTable& a, const EventTable& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(EventTableThreads, TwoThreadsGetTheSingleThreadedTables) {
  std::vector<Job> alone_a = jobs(0), alone_b = jobs(24);
  run(alone_a);
  run(alone_b);
  for (int round = 0; round < 3; ++round) {
    std::vector<Job> a = jobs(0), b = jobs(24);
    std::thread ta([&] { run(a); });
    std::thread tb([&] { run(b); });
    ta.join();
    tb.join();
    for (size_t k = 0; k < a.size(); ++k) {
      EXPECT_TRUE(same(a[k].table, alone_a[k].table)) << "round " << round << " job " << k;
      EXPECT_TRUE(same(b[k].table, alone_b[k].table)) << "round " << round << " job " << 24 + k;
      EXPECT_EQ(a[k].toggles, alone_a[k].toggles) << k;
      EXPECT_EQ(b[k].toggles, alone_b[k].toggles) << 24 + k;
    }
  }
  // The two lists are different tables, not one table twice.
  EXPECT_FALSE(same(alone_a[0].table, alone_b[0].table));
  EXPECT_GT(alone_a[0].toggles, 0);
}
