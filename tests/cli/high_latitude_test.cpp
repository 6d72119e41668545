// Places beyond 60 degrees: days on which the sun or the moon stays up or
// down, bodies that rise or set twice in a day, and the events the table's
// own search would miss there, through the whole program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

constexpr long clock_seconds(int h, int m, int s) { return h * 3600L + m * 60L + s; }

struct Crossing {
  const char* kind;  // "rise" or "set"
  long seconds;      // after the local date's midnight
};

// One body on one row of `table --format json`: its state, and each event
// as its kind, its clock hours in seconds and its UTC instant in seconds
// after the row's local midnight.
struct RowBody {
  std::string state, first_rise, first_set;
  std::vector<std::string> kinds;
  std::vector<long> seconds, utc_seconds;
};

RowBody row_body(const std::string& json, int row, const char* body) {
  Outcome py = run_python_on(
      "import json, sys, datetime\n"
      "d = json.load(open(sys.argv[1]))\n"
      "row = d['rows'][" +
          std::to_string(row) +
          "]\n"
          "b = row['" +
          body +
          "']\n"
          "local = datetime.datetime.strptime(row['date'], '%Y-%m-%d').replace(tzinfo=datetime.timezone.utc)\n"
          "sign = 1 if row['utc_offset'][0] == '+' else -1\n"
          "offset = sign * (int(row['utc_offset'][1:3]) * 3600 + int(row['utc_offset'][4:6]) * 60)\n"
          "midnight = int(local.timestamp()) - offset\n"
          "def utc(e):\n"
          "    return int(datetime.datetime.strptime(e['utc'], '%Y-%m-%dT%H:%M:%SZ')"
          ".replace(tzinfo=datetime.timezone.utc).timestamp())\n"
          "def first(key):\n"
          "    return 'null' if row[key] is None else row[key]['clock']\n"
          "print(b['state'].replace(' ', '_'), first('" +
          (std::string(body) == "sun" ? "sunrise" : "moonrise") + "'), first('" +
          (std::string(body) == "sun" ? "sunset" : "moonset") +
          "'), len(b['events']))\n"
          "for e in b['events']:\n"
          "    print(e['kind'], round(e['hours'] * 3600), utc(e) - midnight)\n",
      json);
  std::istringstream in(py.out);
  RowBody r;
  size_t n = 0;
  in >> r.state >> r.first_rise >> r.first_set >> n;
  EXPECT_FALSE(in.fail()) << py.out << py.err;
  for (size_t k = 0; k < n; ++k) {
    std::string kind;
    long s = 0, u = 0;
    in >> kind >> s >> u;
    r.kinds.push_back(kind);
    r.seconds.push_back(s);
    r.utc_seconds.push_back(u);
  }
  return r;
}

// The reference values are PyEphem's (python3-ephem 4.1, Debian's
// /usr/bin/python3), computed once: an observer at the coordinates the
// program prints (the place's to the minute), elevation 0, pressure 0,
// horizon -0:50; the sun with use_center=True, the moon with its upper limb
// (use_center=False); next_rising and next_setting repeated from the local
// date's midnight to the next, converted with zoneinfo.ZoneInfo of the
// place's zone. A day without any is AlwaysUpError or NeverUpError there.
TEST(HighLatitude, StatesAndEveryCrossingAgreeWithAnIndependentEphemeris) {
  struct Case {
    std::vector<std::string> where;  // --place NAME or --at LAT,LON
    const char* date;
    const char* body;
    const char* state;
    std::vector<Crossing> crossings;
  } cases[] = {
      // Polar night and midnight sun at Tromsø (69.65 N, 18.95 E).
      {{"--place", "Tromsø"}, "2026-12-21", "sun", "down_all_day", {}},
      {{"--place", "Tromsø"}, "2027-06-21", "sun", "up_all_day", {}},
      // The moon rises twice on one day there.
      {{"--place", "Tromsø"},
       "2026-06-11",
       "moon",
       "crossings",
       {{"rise", clock_seconds(0, 20, 21)}, {"set", clock_seconds(18, 53, 38)}, {"rise", clock_seconds(23, 32, 45)}}},
      // Anchorage (61.2167 N, 149.9 W) on America/Anchorage's clock.
      {{"--place", "Anchorage"},
       "2027-06-21",
       "sun",
       "crossings",
       {{"rise", clock_seconds(4, 20, 15)}, {"set", clock_seconds(23, 42, 37)}}},
      // At 65 N in June the sun sets just after midnight and rises two
      // hours later, on the same date: a search around noon finds only one.
      {{"--at", "65,25.5", "--tz", "Europe/Helsinki"},
       "2027-06-14",
       "sun",
       "crossings",
       {{"set", clock_seconds(0, 11, 25)}, {"rise", clock_seconds(2, 24, 41)}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"table"};
    args.insert(args.end(), c.where.begin(), c.where.end());
    args.insert(args.end(), {"--date", c.date, "--format", "json"});
    Outcome r = run_lunafin(args);
    ASSERT_EQ(r.status, 0) << c.where[1] << ": " << r.err;
    const RowBody b = row_body(r.out, 1, c.body);
    const std::string what = c.where[1] + " " + c.date + " " + c.body;
    EXPECT_EQ(b.state, c.state) << what;
    ASSERT_EQ(b.kinds.size(), c.crossings.size()) << what;
    const char* first_rise = "null";
    const char* first_set = "null";
    for (size_t k = 0; k < c.crossings.size(); ++k) {
      EXPECT_EQ(b.kinds[k], c.crossings[k].kind) << what << " " << k;
      EXPECT_LE(std::labs(b.seconds[k] - c.crossings[k].seconds), 30) << what << " " << k;
      // The UTC instant is the clock time less the zone's offset.
      EXPECT_LE(std::labs(b.utc_seconds[k] - c.crossings[k].seconds), 31) << what << " " << k;
      if (std::string(c.crossings[k].kind) == "rise" && std::string(first_rise) == "null") first_rise = "";
      if (std::string(c.crossings[k].kind) == "set" && std::string(first_set) == "null") first_set = "";
    }
    // The event fields hold the first of each kind, null where there is none.
    EXPECT_EQ(b.first_rise == "null", std::string(first_rise) == "null") << what << " " << b.first_rise;
    EXPECT_EQ(b.first_set == "null", std::string(first_set) == "null") << what << " " << b.first_set;
  }
}

// The line of a date in the text table.
std::string text_row(const std::string& out, const std::string& date) {
  for (const std::string& line : lines_of(out))
    if (line.starts_with(date)) return line;
  return "";
}

TEST(HighLatitude, TextAndCsvSayTheStateAndMarkASecondRising) {
  struct Case {
    const char* date;
    std::vector<std::string> text_has;  // in the row of the date
    std::vector<std::string> notes;     // lines under the table
    const char* csv_events;             // sunrise,sunset,moonrise,moonset of the date
  } cases[] = {
      {"2026-12-21", {"down all day", "up all day"}, {}, "down all day,down all day,up all day,up all day"},
      {"2027-06-21", {"up all day", "down all day"}, {}, "up all day,up all day,down all day,down all day"},
      // The moon of 2026-06-11 rises at 0:20 and again at 23:33 (see above).
      {"2026-06-11",
       {"up all day", "0:20*", "18:54"},
       {"* 2026-06-11: the moon rises again at 23:33"},
       "up all day,up all day,0:20,18:54"},
  };
  for (const Case& c : cases) {
    Outcome t = run_lunafin({"table", "--place", "Tromsø", "--date", c.date});
    ASSERT_EQ(t.status, 0) << t.err;
    const std::string row = text_row(t.out, c.date);
    ASSERT_FALSE(row.empty()) << t.out;
    for (const std::string& part : c.text_has) EXPECT_TRUE(has(row, part)) << row;
    // No midnight stands in for an event that does not happen.
    EXPECT_FALSE(has(row, " 0:00")) << row;
    EXPECT_FALSE(has(row, "24:00")) << row;
    for (const std::string& note : c.notes) {
      const std::vector<std::string> lines = lines_of(t.out);
      EXPECT_NE(std::find(lines.begin(), lines.end(), note), lines.end()) << t.out;
    }
    if (c.notes.empty()) {
      EXPECT_FALSE(has(t.out, "*")) << t.out;
    }
    // Every row keeps the table's 80 columns.
    for (const std::string& line : lines_of(t.out)) EXPECT_LE(line.size(), 80u) << line;

    Outcome csv = run_lunafin({"table", "--place", "Tromsø", "--date", c.date, "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> lines = lines_of(csv.out);
    ASSERT_EQ(lines.size(), 5u) << csv.out;
    EXPECT_TRUE(has(lines[2], std::string(",") + c.date + "," + c.csv_events + ",")) << lines[2];
  }
}

// Legal light on days without a sunrise or a sunset, and on days whose
// spells of sun join across midnight: the word, in text and JSON.
TEST(HighLatitude, LegalLightOfDaysWithoutSunriseOrSunset) {
  struct Case {
    const char* date;
    const char* text;   // after "legal light " in the date's twilight line
    const char* state;  // legal_light.state of the date's JSON row
  } cases[] = {
      {"2027-06-21", "all day", "all day"},
      {"2026-12-21", "none", "none"},
      // The sun sets at 0:19 and rises at 1:01: 30 minutes each way close
      // the gap.
      {"2027-05-18", "all day", "all day"},
      // Risen at 1:21, it sets again only after midnight.
      {"2027-05-17", "0:51--", "-"},
  };
  for (const Case& c : cases) {
    Outcome t = run_lunafin({"table", "--place", "Tromsø", "--date", c.date, "--twilight"});
    ASSERT_EQ(t.status, 0) << t.err;
    EXPECT_TRUE(has(t.out, std::string(c.date) + "  civil")) << t.out;
    const std::string tail = t.out.substr(t.out.find(std::string(c.date) + "  civil"));
    EXPECT_EQ(tail.substr(tail.find("legal light ") + 12, std::string(c.text).size() + 1), std::string(c.text) + "\n")
        << tail;
    Outcome j = run_lunafin({"table", "--place", "Tromsø", "--date", c.date, "--format", "json"});
    ASSERT_EQ(j.status, 0) << j.err;
    Outcome py = run_python_on(
        "import json, sys\n"
        "l = json.load(open(sys.argv[1]))['rows'][1]['legal_light']\n"
        "print(l.get('state', '-'), l['start'] is None, l['end'] is None)\n",
        j.out);
    const bool worded = std::string(c.state) != "-";
    EXPECT_EQ(py.out, std::string(c.state) + (worded ? " True True\n" : " False True\n")) << py.err;
  }
}

// The month and the solunar periods of such days: each minor period is
// centred on one of the moon's crossings, every one of them; the sun's
// state stands where its times would.
TEST(HighLatitude, MonthAndSolunarPeriodsUseEveryCrossing) {
  Outcome j = run_lunafin({"month", "--place", "Tromsø", "--month", "2026-06", "--format", "json"});
  ASSERT_EQ(j.status, 0) << j.err;
  Outcome py = run_python_on(
      "import json, sys\n"
      "d = [x for x in json.load(open(sys.argv[1]))['days'] if x['date'] == '2026-06-11'][0]\n"
      "print(d['sun_crossings']['state'].replace(' ', '_'), d['sunrise'] is None,\n"
      "      ' '.join(e['kind'] + '@' + e['clock'] for e in d['moon_crossings']['events']),\n"
      "      ' '.join(p['centre'] for p in d['minor_periods']))\n",
      j.out);
  std::istringstream in(py.out);
  std::string sun, sunrise_null, moon_rise1, moon_set, moon_rise2, c1, c2, c3;
  in >> sun >> sunrise_null >> moon_rise1 >> moon_set >> moon_rise2 >> c1 >> c2 >> c3;
  ASSERT_FALSE(in.fail()) << py.out << py.err;
  EXPECT_EQ(sun, "up_all_day");
  EXPECT_EQ(sunrise_null, "True");
  EXPECT_EQ(moon_rise1 + " " + moon_set + " " + moon_rise2, "rise@0:20 set@18:54 rise@23:33");
  EXPECT_EQ(c1 + " " + c2 + " " + c3, "0:20 18:54 23:33");

  Outcome t = run_lunafin({"month", "--place", "Tromsø", "--month", "2026-06"});
  ASSERT_EQ(t.status, 0) << t.err;
  EXPECT_TRUE(has(t.out, "Sun       up all day")) << t.out;
  EXPECT_TRUE(has(t.out, "rise 0:20 (again 23:33), set 18:54")) << t.out;
  Outcome csv = run_lunafin({"month", "--place", "Tromsø", "--month", "2026-12", "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_TRUE(has(csv.out, ",2026-12-21,")) << csv.out;
  EXPECT_TRUE(has(csv.out, "down all day,down all day,")) << csv.out;
}

// A period near a day's second sunset is flagged as near sunset: on
// 2026-07-27 the sun sets at 0:13, rises at 1:29 and sets again at 23:59,
// and the major period 22:32-0:32 holds that last setting.
TEST(HighLatitude, PeriodsAreFlaggedNearEverySunriseAndSunset) {
  Outcome j = run_lunafin({"table", "--place", "Tromsø", "--date", "2026-07-27", "--format", "json"});
  ASSERT_EQ(j.status, 0) << j.err;
  Outcome py = run_python_on(
      "import json, sys\n"
      "r = json.load(open(sys.argv[1]))['rows'][1]\n"
      "print(' '.join(e['kind'] + '@' + e['clock'] for e in r['sun']['events']))\n"
      "for p in r['major_periods']:\n"
      "    print(p['start'], p['end'], p['near_sunrise'], p['near_sunset'])\n",
      j.out);
  EXPECT_EQ(py.out,
            "set@0:13 rise@1:29 set@23:59\n"
            "10:07 12:07 False False\n"
            "22:32 0:32 False True\n")
      << py.err;
}

// Every latitude to the poles is taken; beyond them is refused.
TEST(HighLatitude, EveryLatitudeToThePolesIsPredicted) {
  for (const char* at : {"90,0", "-90,0", "89.99,10", "-77.85,166.67", "60.01,10", "78.22,15.65"}) {
    for (const char* date : {"2027-03-20", "2027-06-21", "2027-12-21"}) {
      Outcome r = run_lunafin({"table", "--at", at, "--date", date, "--format", "json"});
      ASSERT_EQ(r.status, 0) << at << " " << date << ": " << r.err;
      EXPECT_TRUE(has(r.out, "\"state\": ")) << at;
    }
  }
  // The calendar's description says each body's state or every crossing.
  Outcome ics = run_lunafin({"ics", "--place", "Tromsø", "--from", "2026-06-11", "--days", "1"});
  ASSERT_EQ(ics.status, 0) << ics.err;
  EXPECT_TRUE(has(ics.out, "Sun up all day. Moon rises 0:20\\, sets 18:54\\, rises 23:33.")) << ics.out;
}

}  // namespace
