// Places beyond the gazetteer as whole processes: each on its own zone's
// clock, found by name with a state or country, and the bad inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

int clock_seconds(int h, int m, int s) { return h * 3600 + m * 60 + s; }

// Sunrise and sunset on the zones' own clocks. The expected times come from
// PyEphem 4.1.4 (Debian python3-ephem) with zoneinfo for the clock: an
// observer at the coordinates the program prints (the place's to the
// minute), pressure 0, horizon -0:50 and use_center=True (the program's
// sun horizon), next_rising and next_setting from the date's local
// midnight, converted with zoneinfo.ZoneInfo(zone). The program agrees with
// that ephemeris within 0.3 minute in Arkansas; 0.5 minute is allowed here.
TEST(ZonePlaces, SunTimesOffsetsAndDaylightFollowTheZone) {
  struct Case {
    const char* place;
    const char* date;  // the selected date: row 1
    int row;           // the row checked
    bool daylight;
    const char* offset;
    int sunrise, sunset;  // seconds after local midnight
  } cases[] = {
      // Paris goes onto CEST at 01:00 UTC on 2027-03-28: the row before is
      // on CET, the date on CEST and its sunrise an hour later on the clock.
      {"Paris, France", "2027-03-28", 0, false, "+01:00", clock_seconds(6, 39, 31), clock_seconds(19, 13, 28)},
      {"Paris, France", "2027-03-28", 1, true, "+02:00", clock_seconds(7, 37, 24), clock_seconds(20, 14, 58)},
      // London stays on GMT until 2027-03-28 (the US rule would have had
      // daylight time from 03-14: sunrise 7:04).
      {"London, United Kingdom", "2027-03-20", 1, false, "+00:00", clock_seconds(6, 3, 58), clock_seconds(18, 13, 8)},
      // Sydney in January: summer time, 11 hours east.
      {"Sydney, Australia", "2027-01-15", 1, true, "+11:00", clock_seconds(5, 59, 19), clock_seconds(20, 9, 4)},
      // Kathmandu: 5:45 east, all year.
      {"Kathmandu, Nepal", "2027-01-15", 1, false, "+05:45", clock_seconds(6, 55, 46), clock_seconds(17, 30, 22)},
  };
  for (const Case& c : cases) {
    Outcome r = run_lunafin({"table", "--place", c.place, "--date", c.date, "--format", "json"});
    ASSERT_EQ(r.status, 0) << c.place << ": " << r.err;
    TempDir dir;
    spit(dir.file("t.json"), r.out);
    Outcome py = run_python(
        "import json, sys, datetime\n"
        "d = json.load(open(sys.argv[1]))\n"
        "row = d['rows'][" +
            std::to_string(c.row) +
            "]\n"
            "def utc(e):\n"
            "    return int(datetime.datetime.strptime(e['utc'], '%Y-%m-%dT%H:%M:%SZ')"
            ".replace(tzinfo=datetime.timezone.utc).timestamp())\n"
            "local = datetime.datetime.strptime(row['date'], '%Y-%m-%d').replace(tzinfo=datetime.timezone.utc)\n"
            "sign = 1 if row['utc_offset'][0] == '+' else -1\n"
            "offset = sign * (int(row['utc_offset'][1:3]) * 3600 + int(row['utc_offset'][4:6]) * 60)\n"
            "midnight = int(local.timestamp()) - offset\n"
            "print(d['place']['tz'], row['daylight'], row['utc_offset'],"
            " round(row['sunrise']['hours'] * 3600), round(row['sunset']['hours'] * 3600),"
            " utc(row['sunrise']) - midnight, utc(row['sunset']) - midnight)\n",
        dir.file("t.json"));
    std::istringstream in(py.out);
    std::string tz, daylight, offset;
    long rise = 0, set = 0, rise_utc = 0, set_utc = 0;
    in >> tz >> daylight >> offset >> rise >> set >> rise_utc >> set_utc;
    ASSERT_FALSE(in.fail()) << c.place << ": " << py.out << py.err;
    EXPECT_EQ(daylight, c.daylight ? "True" : "False") << c.place << " row " << c.row;
    EXPECT_EQ(offset, c.offset) << c.place;
    EXPECT_LE(std::labs(rise - c.sunrise), 30) << c.place << " row " << c.row;
    EXPECT_LE(std::labs(set - c.sunset), 30) << c.place << " row " << c.row;
    // The UTC instants are the clock times less the zone's offset.
    EXPECT_LE(std::labs(rise_utc - c.sunrise), 31) << c.place;
    EXPECT_LE(std::labs(set_utc - c.sunset), 31) << c.place;
  }
  // The text table says the same: no daylight time on 03-27, yes from 03-28.
  Outcome t = run_lunafin({"table", "--place", "Paris, France", "--date", "2027-03-28"});
  ASSERT_EQ(t.status, 0) << t.err;
  const auto lines = lines_of(t.out);
  ASSERT_GE(lines.size(), 8u) << t.out;
  EXPECT_EQ(lines[0], "Paris, France (Île-de-France): 48.8500 N, 2.3500 E, zone Europe/Paris");
  EXPECT_TRUE(lines[4].starts_with("2027-03-27     6:40   19:13") && has(lines[4], " no ")) << lines[4];
  EXPECT_TRUE(lines[5].starts_with("2027-03-28     7:37   20:15") && has(lines[5], " yes ")) << lines[5];
}

// A point with --tz runs on that zone as the named place does; TZ does not
// move it.
TEST(ZonePlaces, PointWithTzIsThePlacesClockWhateverTzSays) {
  Outcome named = run_lunafin({"table", "--place", "Paris, France", "--date", "2027-03-28"});
  for (const char* tz : {"CST6CDT", "EST5EDT"}) {
    Outcome at = run_lunafin({"table", "--at", "48.85,2.35", "--tz", "Europe/Paris", "--date", "2027-03-28"},
                             {{}, {{"TZ", tz}}, {}});
    ASSERT_EQ(at.status, 0) << at.err;
    EXPECT_EQ(at.err, "");
    EXPECT_EQ(lines_of(at.out)[0], "48.8500 N, 2.3500 E, zone Europe/Paris");
    // Everything below the heading is the named place's.
    EXPECT_EQ(at.out.substr(at.out.find('\n')), named.out.substr(named.out.find('\n'))) << tz;
  }
}

// The moon's periods of a place on a zone's own clock are read on that
// clock: a minor period is the hour centred on the moonrise the table shows
// (Paris, 2027-04-03: moonrise 5:58 CEST), and the month page names the zone.
TEST(ZonePlaces, SolunarPeriodsAreOnTheZonesClock) {
  Outcome r = run_lunafin({"table", "--place", "Paris, France", "--date", "2027-04-03", "--periods"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("2027-04-03     7:25   20:24      5:58    16:44"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("minor 5:28-6:28"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("16:14-17:14"), std::string::npos) << r.out;
  Outcome m = run_lunafin({"month", "--place", "Paris, France", "--month", "2027-04"});
  ASSERT_EQ(m.status, 0) << m.err;
  EXPECT_NE(m.out.find("Europe/Paris"), std::string::npos) << m.out.substr(0, 300);
}

TEST(ZonePlaces, NamesWithStateOrCountryAndTheMostPopulous) {
  struct Case {
    const char* name;
    int status;
    const char* heading;  // the first line of the table; nullptr: none
    std::vector<std::string> err_has;
  } cases[] = {
      {"Springfield, IL", 0, "Springfield, Illinois (Sangamon): 39.8000 N, 89.6500 W, zone America/Chicago", {}},
      {"Springfield, Illinois", 0, "Springfield, Illinois (Sangamon): 39.8000 N, 89.6500 W, zone America/Chicago", {}},
      {"paris, france", 0, "Paris, France (Île-de-France): 48.8500 N, 2.3500 E, zone Europe/Paris", {}},
      // A name in the gazetteer keeps today's meaning.
      {"Little Rock", 0, "Little Rock, Pulaski H-M (Poinsett - Saline): 34.7500 N, 92.2833 W, zone 6", {}},
      // A name alone: the most populous, the others on stderr with how to choose.
      {"Sydney",
       0,
       "Sydney, Australia (New South Wales):",
       {"is taken as Sydney, New South Wales, Australia, the most populous of", "Sydney, Nova Scotia, Canada",
        "--place \"NAME, STATE\""}},
      // No population tells them apart: every one listed, exit 2.
      {"Quakertown",
       2,
       nullptr,
       {"--place \"Quakertown\" names 6 places", "Quakertown, Bucks County, Pennsylvania",
        "Quakertown, Union County, Indiana"}},
      // North of 60 degrees: the place is predicted as any other.
      {"Anchorage",
       0,
       "Anchorage, Alaska (Anchorage):",
       {"is taken as Anchorage, Anchorage County, Alaska, the most populous of"}},
  };
  for (const Case& c : cases) {
    for (const char* command : {"table", "ics"}) {
      std::vector<std::string> args{command, "--place", c.name};
      if (std::string(command) == "ics")
        args.insert(args.end(), {"--from", "2027-06-01", "--days", "1"});
      else
        args.insert(args.end(), {"--date", "2027-06-01"});
      Outcome r = run_lunafin(args);
      ASSERT_EQ(r.status, c.status) << command << " " << c.name << ": " << r.err;
      if (c.heading && std::string(command) == "table") {
        EXPECT_TRUE(lines_of(r.out)[0].starts_with(c.heading)) << r.out;
      }
      if (std::string(command) == "ics" && c.status == 0) {
        EXPECT_TRUE(has(r.out, "BEGIN:VCALENDAR")) << r.out;
      }
      for (const std::string& part : c.err_has) EXPECT_TRUE(has(r.err, part)) << c.name << ": " << r.err;
      if (c.err_has.empty()) {
        EXPECT_EQ(r.err, "") << c.name;
      }
      if (c.status != 0) {
        EXPECT_EQ(r.out, "") << c.name;
      }
    }
  }
}

TEST(ZonePlaces, PlacesSearchesEverySetAndSaysWhichEachRowIsFrom) {
  Outcome r = run_lunafin({"places", "Springfield"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::set<std::string> states, sets;
  for (const std::string& line : lines_of(r.out)) {
    std::vector<std::string> columns;
    std::istringstream in(line);
    for (std::string column; std::getline(in, column, '\t');) columns.push_back(column);
    ASSERT_EQ(columns.size(), 6u) << line;
    sets.insert(columns[5]);
    if (columns[5] == "us") states.insert(columns[1]);
  }
  EXPECT_GE(states.size(), 20u);
  EXPECT_EQ(sets, (std::set<std::string>{"arkansas", "us", "world"}));
  // The gazetteer's own rows come first, with their columns of before.
  EXPECT_TRUE(r.out.starts_with("Springfield\tConway L-W\tClay - Cross\t35.2667\t-92.5500\tarkansas\n")) << r.out;
}

// Bad zones and a missing database: exit 2, one line naming what was
// wrong, nothing written.
TEST(ZonePlaces, BadZonesAndAMissingDatabase) {
  struct Case {
    std::vector<std::string> args;
    bool empty_tzdir;
    const char* err;
  } cases[] = {
      {{"table", "--at", "48.85,2.35", "--tz", "Mars/Olympus"}, false, "--tz: unknown time zone 'Mars/Olympus'"},
      {{"table", "--at", "48.85,2.35", "--tz", "../etc/passwd"}, false, "--tz: unknown time zone"},
      {{"table", "--place", "Paris", "--tz", "Europe/Paris"}, false, "--tz goes with --at"},
      {{"table", "--at", "48.85,2.35", "--tz", "Europe/Paris", "--zone", "-1"},
       false,
       "--tz and --zone both set the zone"},
      {{"table", "--at", "90.5,-149.9", "--tz", "America/Anchorage"}, false, "--at latitude 90.5 is out of range"},
      {{"table", "--at", "40,190"}, false, "--at longitude 190 is out of range"},
      {{"table", "--place", "Paris, France"}, true, "no time-zone database at "},
      {{"ics", "--at", "48.85,2.35"}, true, "no time-zone database at "},
  };
  for (const Case& c : cases) {
    TempDir tzdir;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", "out.txt"});
    RunSetting setting;
    if (c.empty_tzdir) setting.env = {{"TZDIR", tzdir.path}};
    Outcome r = run_lunafin(args, setting);
    EXPECT_EQ(r.status, 2) << c.err << ": " << r.err;
    EXPECT_TRUE(has(r.err, c.err)) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(r.wrote) << c.err;
  }
  // The gazetteer's places need no database.
  TempDir tzdir;
  Outcome lr =
      run_lunafin({"table", "--place", "Little Rock", "--date", "1994-04-03"}, {{}, {{"TZDIR", tzdir.path}}, {}});
  EXPECT_EQ(lr.status, 0) << lr.err;
}

}  // namespace

namespace {

// The chart of a zone place is drawn on the zone's clock: TZ does not
// change a pixel of it (on 2027-07-15 CST6CDT keeps daylight time, EST5 not).
TEST(ZonePlaces, ChartIsOnTheZonesClockWhateverTzSays) {
  TempDir dir;
  for (const char* tz : {"CST6CDT", "EST5"}) {
    Outcome r = run_lunafin(
        {"chart", "--place", "Sydney, Australia", "--date", "2027-07-15", "--png", dir.file(std::string(tz) + ".png")},
        {{}, {{"TZ", tz}}, {}});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  const std::string a = slurp(dir.file("CST6CDT.png")), b = slurp(dir.file("EST5.png"));
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

}  // namespace
