#include "zones/time_zone.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Seconds since 1970 of a UTC civil time (days from civil, proleptic Gregorian).
int64_t utc(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t days = era * 146097 + doe - 719468;
  return days * 86400 + hh * 3600 + mm * 60 + ss;
}

TimeZone zone(const char* name) {
  TimeZoneLoad l = load_time_zone(name);
  EXPECT_TRUE(l.ok) << name << ": " << l.error;
  return l.zone;
}

constexpr int H = 3600, M = 60;

struct ClockCase {
  const char* zone;
  int64_t at;
  int offset;
  bool dst;
  const char* abbreviation;
};

TEST(TimeZone, clocks_of_fractional_far_east_and_southern_zones) {
  const ClockCase cases[] = {
      {"Asia/Kolkata", utc(2027, 1, 15, 12), 5 * H + 30 * M, false, "IST"},
      {"Asia/Kolkata", utc(2027, 7, 15, 12), 5 * H + 30 * M, false, "IST"},
      {"Asia/Kathmandu", utc(2027, 6, 1), 5 * H + 45 * M, false, "+0545"},
      {"Pacific/Chatham", utc(2027, 1, 15), 13 * H + 45 * M, true, "+1345"},
      {"Pacific/Chatham", utc(2027, 7, 15), 12 * H + 45 * M, false, "+1245"},
      {"America/St_Johns", utc(2027, 1, 15), -(3 * H + 30 * M), false, "NST"},
      {"America/St_Johns", utc(2027, 7, 15), -(2 * H + 30 * M), true, "NDT"},
      {"Australia/Adelaide", utc(2027, 7, 15), 9 * H + 30 * M, false, "ACST"},
      {"Australia/Adelaide", utc(2027, 1, 15), 10 * H + 30 * M, true, "ACDT"},
      {"Pacific/Kiritimati", utc(2027, 1, 1), 14 * H, false, "+14"},
      {"Pacific/Marquesas", utc(2027, 1, 1), -(9 * H + 30 * M), false, "-0930"},
      {"Australia/Sydney", utc(2027, 1, 15), 11 * H, true, "AEDT"},
      {"Australia/Sydney", utc(2027, 7, 15), 10 * H, false, "AEST"},
      // Past 2037 the zoneinfo files carry only a rule string.
      {"America/Chicago", utc(2050, 7, 1), -5 * H, true, "CDT"},
      {"America/Chicago", utc(2099, 12, 31), -6 * H, false, "CST"},
      {"Europe/London", utc(2100, 7, 1), 1 * H, true, "BST"},
      {"Australia/Sydney", utc(2080, 1, 10), 11 * H, true, "AEDT"},
      // Before 1901 (the 32-bit limit of old zoneinfo files): local mean time.
      {"Europe/London", utc(1900, 1, 1), 0, false, "GMT"},
      {"Europe/London", utc(1840, 1, 1), -75, false, "LMT"},
      {"America/Chicago", utc(1880, 6, 1), -(5 * H + 50 * M + 36), false, "LMT"},
  };
  for (const ClockCase& c : cases) {
    ZoneClock clock = zone_clock(zone(c.zone), c.at);
    EXPECT_EQ(clock.offset_seconds, c.offset) << c.zone << " at " << c.at;
    EXPECT_EQ(clock.is_dst, c.dst) << c.zone << " at " << c.at;
    EXPECT_EQ(clock.abbreviation, c.abbreviation) << c.zone << " at " << c.at;
  }
}

TEST(TimeZone, switches_at_the_second_they_happen) {
  struct Switch {
    const char* zone;
    int64_t at;  // the first second of the new clock
    int before, after;
  };
  const Switch switches[] = {
      {"Europe/London", utc(2027, 3, 28, 1), 0, 1 * H},           // 1:00 GMT -> 2:00 BST
      {"Europe/London", utc(2027, 10, 31, 1), 1 * H, 0},          // 2:00 BST -> 1:00 GMT
      {"America/Chicago", utc(2027, 3, 14, 8), -6 * H, -5 * H},   // 2:00 CST -> 3:00 CDT
      {"America/Chicago", utc(2027, 11, 7, 7), -5 * H, -6 * H},   // 2:00 CDT -> 1:00 CST
      {"Australia/Sydney", utc(2027, 4, 3, 16), 11 * H, 10 * H},  // 3:00 AEDT -> 2:00 AEST
  };
  for (const Switch& s : switches) {
    TimeZone z = zone(s.zone);
    EXPECT_EQ(zone_clock(z, s.at - 1).offset_seconds, s.before) << s.zone << " " << s.at;
    EXPECT_EQ(zone_clock(z, s.at).offset_seconds, s.after) << s.zone << " " << s.at;
    EXPECT_NE(zone_clock(z, s.at - 1).is_dst, zone_clock(z, s.at).is_dst) << s.zone;
  }
  // London on 20 March 2027 is still on Greenwich time.
  ZoneClock march20 = zone_clock(zone("Europe/London"), utc(2027, 3, 20, 6));
  EXPECT_EQ(march20.offset_seconds, 0);
  EXPECT_FALSE(march20.is_dst);
}

TEST(TimeZone, bad_names_and_a_missing_database_give_one_line) {
  for (const char* name : {"Mars/Olympus", "", "Europe/", "../zoneinfo/UTC", "/usr/share/zoneinfo/UTC", "localtime",
                           "Europe//London", "Europe/London\n"}) {
    TimeZoneLoad l = load_time_zone(name);
    EXPECT_FALSE(l.ok) << name;
    EXPECT_NE(l.error.find("unknown time zone"), std::string::npos) << l.error;
    EXPECT_EQ(l.error.find('\n'), std::string::npos) << l.error;
  }

  char dir[] = "/tmp/lf_tzdir_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const char* old = getenv("TZDIR");
  std::string saved = old ? old : "";
  setenv("TZDIR", dir, 1);
  // A zone no other test loads (cctz keeps what it has loaded).
  TimeZoneLoad l = load_time_zone("Africa/Nairobi");
  if (old)
    setenv("TZDIR", saved.c_str(), 1);
  else
    unsetenv("TZDIR");
  rmdir(dir);
  EXPECT_FALSE(l.ok);
  EXPECT_NE(l.error.find("no time-zone database at " + std::string(dir)), std::string::npos) << l.error;
  EXPECT_EQ(l.error.find('\n'), std::string::npos);
}

TEST(TimeZone, civil_times_in_gaps_and_overlaps) {
  TimeZone london = zone("Europe/London");
  CivilInstant gap = civil_to_instant(london, {2027, 3, 28, 1, 30, 0});
  EXPECT_EQ(gap.kind, CivilKind::skipped);
  EXPECT_EQ(gap.unix_seconds, utc(2027, 3, 28, 1));  // when the clock resumes at 2:00 BST
  CivilInstant overlap = civil_to_instant(london, {2027, 10, 31, 1, 30, 0});
  EXPECT_EQ(overlap.kind, CivilKind::repeated);
  EXPECT_EQ(overlap.unix_seconds, utc(2027, 10, 31, 0, 30));  // the first 1:30, on BST
  CivilInstant plain = civil_to_instant(london, {2027, 6, 1, 12, 0, 0});
  EXPECT_EQ(plain.kind, CivilKind::unique);
  EXPECT_EQ(plain.unix_seconds, utc(2027, 6, 1, 11));

  // Havana springs forward at midnight: 14 March 2027 begins at 1:00 CDT.
  TimeZone havana = zone("America/Havana");
  int64_t start = local_midnight(havana, 2027, 3, 14);
  EXPECT_EQ(start, utc(2027, 3, 14, 5));
  CivilTime shown = civil_time(havana, start);
  EXPECT_EQ(shown.day, 14);
  EXPECT_EQ(shown.hour, 1);
  EXPECT_EQ(shown.minute, 0);
  EXPECT_EQ(civil_time(havana, start - 1).day, 13);

  // Samoa skipped 30 December 2011 whole: its "midnight" is the first
  // instant of the 31st.
  TimeZone apia = zone("Pacific/Apia");
  int64_t skipped = local_midnight(apia, 2011, 12, 30);
  CivilTime after = civil_time(apia, skipped);
  EXPECT_EQ(after.day, 31);
  EXPECT_EQ(after.hour, 0);
  EXPECT_EQ(civil_time(apia, skipped - 1).day, 29);

  // Far east: Kiritimati's new year comes at 10:00 UTC the day before;
  // noon of a day in Kathmandu is 6:15 UTC.
  EXPECT_EQ(local_midnight(zone("Pacific/Kiritimati"), 2027, 1, 1), utc(2026, 12, 31, 10));
  EXPECT_EQ(local_noon(zone("Asia/Kathmandu"), 2027, 6, 1), utc(2027, 6, 1, 6, 15));
  // Day 32 of January is 1 February.
  EXPECT_EQ(local_midnight(london, 2027, 1, 32), utc(2027, 2, 1));
}

TEST(TimeZone, one_zone_shared_by_threads) {
  TimeZone z = zone("America/New_York");
  std::vector<int64_t> at;
  for (int64_t t = utc(1900, 1, 1); t < utc(2100, 1, 1); t += 86400 * 13 + 3607) at.push_back(t);
  std::vector<int32_t> expected;
  for (int64_t t : at) expected.push_back(zone_clock(z, t).offset_seconds);
  std::array<int, 4> mismatches{};
  std::vector<std::thread> threads;
  for (int k = 0; k < 4; ++k)
    threads.emplace_back([&, k] {
      for (size_t i = 0; i < at.size(); ++i)
        if (zone_clock(z, at[i]).offset_seconds != expected[i]) ++mismatches[k];
    });
  for (std::thread& t : threads) t.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
}

// An independent reading of the same database: Python's zoneinfo, on a grid
// of instants 1900-2100 and zones of every kind.
TEST(TimeZone, agrees_with_python_zoneinfo) {
  if (system("python3 -c 'import zoneinfo' 2>/dev/null") != 0) GTEST_SKIP() << "no python3 zoneinfo";
  const char* zones[] = {"Asia/Kolkata",       "Asia/Kathmandu",     "Pacific/Chatham",  "America/St_Johns",
                         "Australia/Adelaide", "Pacific/Kiritimati", "Australia/Sydney", "Europe/London",
                         "America/Chicago",    "America/Anchorage",  "Europe/Oslo",      "Pacific/Apia",
                         "America/Sao_Paulo",  "Asia/Tehran",        "America/Adak",     "Pacific/Honolulu"};
  std::vector<int64_t> at;
  for (int64_t t = utc(1900, 1, 1); t < utc(2100, 12, 31); t += 86400 * 41 + 4111) at.push_back(t);
  char path[] = "/tmp/lf_zoneinfo_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  std::string script =
      "import sys, zoneinfo, datetime as d\n"
      "u = d.timezone.utc\n"
      "for line in sys.stdin:\n"
      "  z, t = line.split()\n"
      "  x = d.datetime.fromtimestamp(int(t), u).astimezone(zoneinfo.ZoneInfo(z))\n"
      "  print(z, t, int(x.utcoffset().total_seconds()), int(bool(x.dst())), x.tzname())\n";
  std::string input_path = std::string(path) + ".in";
  {
    FILE* in = fopen(input_path.c_str(), "w");
    ASSERT_NE(in, nullptr);
    for (const char* z : zones)
      for (int64_t t : at) fprintf(in, "%s %lld\n", z, (long long)t);
    fclose(in);
  }
  std::string script_path = std::string(path) + ".py";
  {
    FILE* py = fopen(script_path.c_str(), "w");
    ASSERT_NE(py, nullptr);
    fputs(script.c_str(), py);
    fclose(py);
  }
  std::string command = "python3 " + script_path + " < " + input_path + " > " + path;
  ASSERT_EQ(system(command.c_str()), 0);
  FILE* out = fopen(path, "r");
  ASSERT_NE(out, nullptr);
  char zname[64], abbr[16];
  long long t;
  int offset, dst;
  size_t compared = 0, offset_diffs = 0, abbr_diffs = 0;
  std::map<std::string, TimeZone> loaded;
  while (fscanf(out, "%63s %lld %d %d %15s", zname, &t, &offset, &dst, abbr) == 5) {
    auto it = loaded.find(zname);
    if (it == loaded.end()) it = loaded.emplace(zname, zone(zname)).first;
    ZoneClock c = zone_clock(it->second, t);
    ++compared;
    if (c.offset_seconds != offset) {
      if (++offset_diffs < 10) ADD_FAILURE() << zname << " " << t << ": " << c.offset_seconds << " vs " << offset;
    }
    if (c.abbreviation != abbr) {
      if (++abbr_diffs < 10) ADD_FAILURE() << zname << " " << t << ": " << c.abbreviation << " vs " << abbr;
    }
  }
  fclose(out);
  unlink(path);
  unlink(input_path.c_str());
  unlink(script_path.c_str());
  EXPECT_EQ(compared, at.size() * std::size(zones));
}

}  // namespace
