// The subcommands as whole processes: what they print, the calendar file as
// a real iCalendar parser reads it, CSV as a real CSV reader reads it, bad
// input, outputs that cannot be written, and the profile left alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

// A profile whose current place is its first special place (region A, the
// 'Special' Places pseudo-area U of region 0, place A). Names are 20 columns.
const char PROFILE[] =
    "A U A  46 LPT1        LAT    LON  TimeZone \n"
    "........NAME........ ##,## ###,## ##\n"
    "Bo \"Hole\", Pond      34,05  92,30  6\n"
    "Lake Hole            35,10  93,01  6\n"
    ".Dot Pond            36,00  91,00  6\n";

TEST(Table, RowOneOfLittleRockIsWhatTheChartShows) {
  Outcome r = run_lunafin({"table", "--place", "Little Rock", "--date", "1994-04-03"}, {{}, {CENTRAL}, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto lines = lines_of(r.out);
  ASSERT_GE(lines.size(), 9u) << r.out;
  EXPECT_EQ(lines[0], "Little Rock, Pulaski H-M (Poinsett - Saline): 34.7500 N, 92.2833 W, zone 6");
  EXPECT_EQ(lines[1], "Sunday April 3, 1994");
  // Row 0 is the day before, on standard time; row 1 the date, on daylight
  // time, with its moonrise at 1:22 CST, before the 2:00 switch.
  EXPECT_TRUE(lines[4].rfind("1994-04-02 ", 0) == 0 && has(lines[4], " no ")) << lines[4];
  EXPECT_EQ(lines[5].substr(0, 51), "1994-04-03     6:54   19:32      1:22    13:02  yes") << lines[5];
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_TRUE(has(r.out, "Best periods of 1994-04-03 (activity 50 or more of 100):\n")) << r.out;
}

TEST(Table, LongNamesLeaveTheCoordinatesALineOfTheirOwn) {
  // The longest label of the gazetteer with its region: 59 columns.
  Outcome r = run_lunafin({"table", "--place", "McClendons Corner", "--date", "1994-04-03"}, {{}, {CENTRAL}, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = lines_of(r.out);
  ASSERT_GE(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0], "McClendons Corner, Mississippi M-P (Lincoln - Mississippi):");
  EXPECT_EQ(lines[1], "  35.5333 N, 90.2333 W, zone 6");
  EXPECT_EQ(lines[2], "Sunday April 3, 1994");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

TEST(Table, TextMarksADayWithoutMoonrise) {
  // On 1 April 1994 the moon rises after the following midnight.
  Outcome r = run_lunafin({"table", "--place", "Little Rock", "--date", "1994-04-01"}, {{}, {CENTRAL}, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = lines_of(r.out);
  EXPECT_EQ(lines[5].substr(0, 10), "1994-04-01");
  EXPECT_EQ(lines[5].substr(29, 8), "    none") << lines[5];
}

TEST(Table, CsvQuotesNamesAsRfc4180AndAPythonReaderGetsThemBack) {
  TempDir dir;
  spit(dir.file("userpro.fil"), PROFILE);
  Outcome r = run_lunafin({"table", "--date", "1994-04-03", "--format", "csv"}, {dir.path, {CENTRAL}, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  // The profile's current place is the special place with a comma and quotes.
  const auto lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  EXPECT_EQ(lines[0], "place,area,date,sunrise,sunset,moonrise,moonset,daylight,illumination,nearness\r");
  EXPECT_EQ(lines[2].substr(0, 48), "\"Bo \"\"Hole\"\", Pond\",'Special' Places,1994-04-03,") << lines[2];
  for (const std::string& line : lines) EXPECT_EQ(line.back(), '\r');  // CRLF records
  spit(dir.file("t.csv"), r.out);
  Outcome py = run_python(
      "import csv, sys\n"
      "rows = list(csv.reader(open(sys.argv[1], newline='')))\n"
      "print(len(rows), len(set(len(r) for r in rows)), rows[2][0], rows[2][1], rows[2][2], sep='|')\n",
      dir.file("t.csv"));
  EXPECT_EQ(py.out, "5|1|Bo \"Hole\", Pond|'Special' Places|1994-04-03\n") << py.err;
}

TEST(Table, JsonParsesAndCarriesEveryField) {
  Outcome r = run_lunafin({"table", "--at", "40.71,-74.01", "--date", "1994-06-21", "--format", "json", "--curve"},
                          {{}, {CENTRAL}, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  // Outside the state: the zone of the nearest known place, said once; the
  // window runs on that zone's clock (EDT, 4 hours west on that day), not TZ's.
  EXPECT_TRUE(r.err.starts_with("lunafin table: zone America/New_York of the nearest known place, ")) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  TempDir dir;
  spit(dir.file("t.json"), r.out);
  Outcome py = run_python(
      "import json, sys\n"
      "d = json.load(open(sys.argv[1]))\n"
      "p = d['place']\n"
      "print(p['kind'], p['latitude_ddmm'], p['longitude_ddmm'], p['zone'], repr(p['latitude']), d['date'])\n"
      "print(sorted(d['rows'][1].keys()))\n"
      "print(len(d['rows']), len(d['species']), len(d['curve']), d['curve'][1]['clock'])\n"
      "print(all(b['start'] <= b['peak'] or b['cut_at_start'] for b in d['best_periods']))\n",
      dir.file("t.json"));
  EXPECT_EQ(py.out,
            "coordinates 4043 7401 4 40.71666666666667 1994-06-21\n"
            "['abbreviation', 'date', 'daylight', 'illumination', 'legal_light', 'major_periods', 'minor_periods', "
            "'moon_overhead', 'moon_rises', 'moon_sets', 'moon_underfoot', 'moonrise', 'moonset', 'nearness', 'phase', "
            "'sunrise', 'sunset', 'twilight', 'utc_offset']\n"
            "4 8 640 16:00\n"
            "True\n")
      << py.err;
}

// A curve above the chart's 100 line: the chart cuts it there, and so do the
// levels of the text, the calendar and the JSON's level fields; the JSON
// keeps the uncut value beside them. Little Rock, 22 January 2027, peaks
// above 100 at dawn.
TEST(Level, AtMost100ExceptTheJsonUncutValues) {
  const std::vector<std::string> where{"--place", "Little Rock"};
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin() + 1, where.begin(), where.end());
    Outcome r = run_lunafin(args, {{}, {CENTRAL}, {}});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  };
  TempDir dir;
  spit(dir.file("t.json"), run({"table", "--date", "2027-01-22", "--format", "json", "--curve"}));
  Outcome py = run_python(
      "import json, sys\n"
      "d = json.load(open(sys.argv[1]))\n"
      "b = d['best_periods']; c = d['curve']\n"
      "print(max(x['peak_level_uncut'] for x in b) > 100, max(x['level_uncut'] for x in c) > 100)\n"
      "print(all(x['peak_level'] == min(x['peak_level_uncut'], 100) for x in b),\n"
      "      all(x['level'] == min(x['level_uncut'], 100) for x in c))\n"
      "print(' '.join('%.0f' % x['peak_level'] for x in b))\n",
      dir.file("t.json"));
  const auto facts = lines_of(py.out);
  ASSERT_EQ(facts.size(), 3u) << py.out << py.err;
  EXPECT_EQ(facts[0], "True True");  // the date does go above the line
  EXPECT_EQ(facts[1], "True True");
  // The text's peaks are the JSON's cut levels, in the same order.
  std::string peaks;
  for (const std::string& line : lines_of(run({"table", "--date", "2027-01-22"}))) {
    const size_t at = line.find("   peak ");
    if (at != std::string::npos) peaks += (peaks.empty() ? "" : " ") + std::to_string(std::stoi(line.substr(at + 8)));
  }
  EXPECT_EQ(peaks, facts[2]);
  // Every level the calendar names over the days around it is 100 at most.
  std::string ics = run({"ics", "--from", "2027-01-15", "--days", "62"});
  for (size_t fold; (fold = ics.find("\r\n ")) != std::string::npos;) ics.erase(fold, 3);  // unfold
  size_t titles = 0;
  for (const std::string& line : lines_of(ics)) {
    for (const char* head : {"SUMMARY:Best activity ", " peak "}) {
      const size_t at = line.find(head);
      if (at == std::string::npos) continue;
      ++titles;
      EXPECT_LE(std::stoi(line.substr(at + std::string(head).size())), 100) << line;
    }
  }
  EXPECT_GT(titles, 60u);
}

// A day without moonrise is null in the JSON, where the text and CSV say
// "none"; every event carries its UTC instant, every curve column too, and
// a best period's peak as well as its ends.
TEST(Table, JsonHasNullForAnAbsentEventAndUtcForEveryInstant) {
  // 30 December 2026 has no moonrise at Little Rock.
  const std::vector<std::string> args{"table", "--place", "Little Rock", "--date", "2026-12-31"};
  auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> all = args;
    all.insert(all.end(), extra.begin(), extra.end());
    Outcome r = run_lunafin(all, {{}, {CENTRAL}, {}});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  };
  TempDir dir;
  spit(dir.file("t.json"), run({"--format", "json", "--curve"}));
  spit(dir.file("t.csv"), run({"--format", "csv"}));
  Outcome py = run_python(
      "import csv, json, sys, datetime as dt\n"
      "d = json.load(open(sys.argv[1]))\n"
      "rows = list(csv.DictReader(open(sys.argv[1][:-4] + 'csv', newline='')))\n"
      "utc = lambda t: dt.datetime.strptime(t, '%Y-%m-%dT%H:%M:%SZ')\n"
      "for r, c in zip(d['rows'], rows):\n"
      "    off = dt.timedelta(hours=5 if r['daylight'] else 6)\n"
      "    for k in ('sunrise', 'sunset', 'moonrise', 'moonset'):\n"
      "        e = r[k]\n"
      "        if e is None:\n"
      "            print(r['date'], k, 'null', c[k]); continue\n"
      "        h, m = map(int, e['clock'].split(':'))\n"
      "        local = dt.datetime.fromisoformat(r['date']) + dt.timedelta(hours=h, minutes=m)\n"
      "        if abs((utc(e['utc']) - off - local).total_seconds()) > 30 or c[k] != e['clock']: print('bad', k, e)\n"
      "for b in d['best_periods']:\n"
      "    for k in ('start', 'peak'):\n"
      "        col = [c for c in d['curve'] if c['date'] == d['date'] and c['clock'] == b[k]]\n"
      "        if len(col) != 1 or col[0]['utc'] != b[k + '_utc']: print('bad', k, b)\n"
      "print(len(d['best_periods']) > 0, all('utc' in c for c in d['curve']))\n",
      dir.file("t.json"));
  EXPECT_EQ(py.out, "2026-12-30 moonrise null none\nTrue True\n") << py.err;
  const std::string json = slurp(dir.file("t.json"));
  EXPECT_TRUE(has(json, "\"moonrise\": null")) << json.substr(0, 800);
  EXPECT_FALSE(has(json, "\"hours\": 0,")) << json.substr(0, 800);
}

// On a daylight-saving switch day an event before 2:00 standard time is
// shown on the clock in force at its instant, and its UTC form follows that
// clock, not the row's. The instants are PyEphem's (moon's upper limb 50'
// below the horizon) for Little Rock; the program's search stops within a
// minute of them.
TEST(Table, JsonUtcOfSwitchDayEventsFollowsTheirOwnClock) {
  struct Case {
    const char* date;
    const char* clock;
    const char* utc_minute;
  } cases[] = {
      {"2027-03-14", "0:11", "2027-03-14T06:1"},  // 06:10:45 UT, before the spring switch: CST
      {"2027-11-07", "1:17", "2027-11-07T06:1"},  // 06:17:18 UT, before the autumn switch: CDT
  };
  for (const Case& c : cases) {
    Outcome r =
        run_lunafin({"table", "--place", "Little Rock", "--date", c.date, "--format", "json"}, {{}, {CENTRAL}, {}});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string want = std::string("\"moonset\": {\"clock\": \"") + c.clock + "\"";
    const size_t at = r.out.find(want);
    ASSERT_NE(at, std::string::npos) << c.date;
    const size_t utc = r.out.find("\"utc\": \"", at);
    ASSERT_NE(utc, std::string::npos);
    EXPECT_EQ(r.out.substr(utc + 8, 15), c.utc_minute) << c.date << ": " << r.out.substr(at, 120);
  }
}

TEST(Ics, RealParserReadsItAndASecondImportUpdatesTheSameEvents) {
  TempDir dir;
  RunSetting s{dir.path, {CENTRAL, {"SOURCE_DATE_EPOCH", "1000000000"}}, {}};
  Outcome first =
      run_lunafin({"ics", "--place", "little rock", "--from", "1994-04-01", "--days", "10", "-o", "a.ics"}, s);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "");
  // Again later, overlapping: days 3-12.
  s.env[1].second = "1000086400";
  Outcome second =
      run_lunafin({"ics", "--place", "Little Rock", "--from", "1994-04-03", "--days", "10", "-o", "b.ics"}, s);
  ASSERT_EQ(second.status, 0) << second.err;

  const std::string a = slurp(dir.file("a.ics"));
  for (size_t at = 0; at < a.size();) {
    size_t end = a.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "a line without CRLF at " << at;
    EXPECT_LE(end - at, 75u) << a.substr(at, end - at);
    EXPECT_EQ(a.substr(at, end - at).find('\n'), std::string::npos);
    at = end + 2;
  }
  const char* script =
      "import sys, icalendar, datetime\n"
      "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
      "for e in cal.walk('VEVENT'):\n"
      "    s, t = e.decoded('DTSTART'), e.decoded('DTEND')\n"
      "    assert s.utcoffset() == datetime.timedelta(0) and t > s\n"
      "    print(str(e['UID']), s.strftime('%Y%m%dT%H%M'), str(e['SUMMARY']), str(e['DESCRIPTION']).split('\\n')[0],\n"
      "          sep='|')\n";
  Outcome pa = run_python(script, dir.file("a.ics")), pb = run_python(script, dir.file("b.ics"));
  ASSERT_EQ(pa.status, 0) << pa.err;
  ASSERT_EQ(pb.status, 0) << pb.err;
  const auto ea = lines_of(pa.out), eb = lines_of(pb.out);
  ASSERT_GE(ea.size(), 10u);
  // The calendar as an importer keeps it: events by UID.
  std::set<std::string> uids_a, merged;
  std::vector<std::string> overlap_a, overlap_b;
  for (const std::string& e : ea) {
    const std::string uid = e.substr(0, e.find('|'));
    EXPECT_TRUE(uids_a.insert(uid).second) << "two events share " << uid;
    merged.insert(uid);
    if (uid >= "19940403") overlap_a.push_back(e);
    EXPECT_TRUE(has(e, "|Best activity ") && has(e, "% - Little Rock|Sunrise ")) << e;
  }
  for (const std::string& e : eb) {
    merged.insert(e.substr(0, e.find('|')));
    if (e.substr(0, 8) <= "19940410") overlap_b.push_back(e);
  }
  // Days 3-10 are in both files with the same UIDs, times and texts, so the
  // second import adds only days 11 and 12.
  EXPECT_EQ(overlap_a, overlap_b);
  EXPECT_EQ(merged.size(), uids_a.size() + (eb.size() - overlap_b.size()));
  // 3 April: the first period 6:30-8:18 CDT starts at 11:30 UTC; the day's
  // description gives its sun times.
  bool found = false;
  for (const std::string& e : ea)
    found |= e.rfind("19940403T0630-Little-Rock-Pulaski-H-M@lunafin|19940403T1130|", 0) == 0 &&
             has(e, "|Sunrise 6:54, sunset 19:32. Moonrise 1:22, moonset 13:02.");
  EXPECT_TRUE(found) << pa.out;
}

TEST(Places, PatternListsMatchesWithAreaRegionAndCoordinates) {
  TempDir dir;
  spit(dir.file("userpro.fil"), PROFILE);
  Outcome r = run_lunafin({"places", "HOLE"}, {dir.path, {}, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  // The user's places first; then the US places and world cities whose
  // names hold the pattern, each row saying its set.
  EXPECT_TRUE(
      r.out.starts_with("Bo \"Hole\", Pond\t'Special' Places\t-\t34.0833\t-92.5000\tspecial\n"
                        "Lake Hole\t'Special' Places\t-\t35.1667\t-93.0167\tspecial\n"))
      << r.out;
  const auto found = lines_of(r.out);
  for (size_t k = 2; k < found.size(); ++k)
    EXPECT_TRUE(found[k].ends_with("\tus") || found[k].ends_with("\tworld")) << found[k];
  EXPECT_TRUE(has(r.out, "Woods Hole\tMassachusetts\tBarnstable\t41.5265\t-70.6731\tus\n")) << r.out;
  Outcome all = run_lunafin({"places"}, {dir.path, {}, {}});
  const auto lines = lines_of(all.out);
  ASSERT_EQ(lines.size(), 3030u + 3u);
  EXPECT_EQ(lines.back(), "Dot Pond\t'Special' Places\t-\t36.0000\t-91.0000\tspecial");  // shown without its dot
  EXPECT_EQ(lines[0], "Almyra\tArkansas A-H\tArkansas - Clark\t34.4000\t-91.4167\tarkansas");
}

TEST(Places, NamesResolveByCaseAreaOrSoundAlike) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> err_has;
  } cases[] = {
      {{"--place", "LITTLE RIVER, mississippi g-l"}, 0, {}},
      {{"--place", "lake hole"}, 0, {}},
      {{"--place", "DOT POND, 'special' places"}, 0, {}},
      {{"--place", ".dot pond"}, 0, {}},
      {{"Little Rock"}, 0, {}},
      {{"--place", "Oak Grove"},
       2,
       {"lunafin table: --place \"Oak Grove\" names 14 places; say which with --place \"NAME, AREA\":\n",
        "\n  Oak Grove, Benton N-W\n", "\n  Oak Grove, Yell H-P\n"}},
      {{"--place", "Litle Rok"},
       2,
       {"lunafin table: no place is named \"Litle Rok\"; places that sound like it:\n"
        "  Little Arkansaw, Boone K-Z\n  Little River, Mississippi G-L\n  Little Rock, Pulaski H-M\n"
        "  Little Red, White H-N\n"}},
      {{"--place", "Smyth"}, 2, {"  Sandy, "}},
      {{"--place", "S"}, 2, {"  Sulphur Springs, Yell Q-Y\n  ... and more: type more of the name\n"}},
      {{"--place", "1234"}, 2, {"no place is named \"1234\", and none sounds like it\n"}},
  };
  TempDir dir;
  spit(dir.file("userpro.fil"), PROFILE);
  for (const Case& c : cases) {
    std::vector<std::string> args{"table", "--date", "1994-04-03"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome r = run_lunafin(args, {dir.path, {}, {}});
    EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
    EXPECT_EQ(r.out.empty(), c.status != 0) << c.args.back();
    for (const std::string& part : c.err_has) EXPECT_TRUE(has(r.err, part)) << c.args.back() << ":\n" << r.err;
  }
}

TEST(BadInput, OneLineReasonAndStatus2) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"table", "--date", "1994-02-30"}, "--date '1994-02-30': February 1994 has 28 days"},
      {{"table", "--date", "13-01"}, "there is no month 13"},
      {{"table", "--date", "1994/04/03"}, "is not a date: YYYY-MM-DD or MM-DD"},
      {{"ics", "--days", "0"}, "--days '0': give a number of days from 1 to 366"},
      {{"ics", "--days", "367"}, "from 1 to 366"},
      {{"table", "--at", "95,0"}, "--at latitude 95 is out of range: from -90 to 90 degrees"},
      {{"table", "--at", "36.37"}, "give LAT,LON in decimal degrees"},
      {{"table", "--at", "36,200"}, "longitude 200 is out of range"},
      {{"table", "--at", "36,-94", "--zone", "30"}, "zone 30 is out of range: from -8 to 12 hours west"},
      {{"table", "--at", "-33.87,151.21", "--zone", "-10"}, "zone -10 is out of range"},
      {{"--year", "2027", "table", "--year=2027"}, "--year is given twice"},
      {{"--display", "ega", "table"}, "option --display does not go with table"},
      {{"table", "--zone", "6"}, "--zone goes with --at"},
      {{"table", "--frobnicate"}, "unknown option '--frobnicate' for table"},
      {{"table", "--window"}, "unknown option '--window' for table"},
      {{"chart", "--version"}, "unknown option '--version' for chart"},
      {{"table", "--png", "x.png"}, "option --png does not go with table"},
      {{"table", "--date"}, "--date needs a value"},
      {{"ics", "-o"}, "-o needs a value"},
      {{"table", "--format", "xml"}, "--format 'xml': text, csv, json or html"},
      {{"table", "--curve"}, "--curve goes with --format json"},
      {{"table", "--min", "101"}, "give a level from 0 to 100"},
      {{"ics", "--days", "2", "--days=3"}, "--days is given twice"},
      {{"table", "--year", "1899"}, "give a year from 1900 to 2100"},
      {{"table", "--place", "Almyra", "--at", "34,-92"}, "give one"},
      {{"table", "Almyra", "De Witt"}, "unexpected argument 'De Witt'"},
      {{"chart", "--date", "1994-04-03"}, "chart needs --png FILE"},
      {{"chart", "--png", "x.png", "--display", "hercules"}, "cga, ega or vga"},
      {{"places", "a", "b"}, "places takes one PATTERN"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Outcome r = run_lunafin(c.args, {dir.path, {}, {}});
    const std::string what = c.args[0] + " " + c.args[1];
    EXPECT_EQ(r.status, 2) << what << ": " << r.err;
    EXPECT_EQ(r.out, "") << what;
    EXPECT_TRUE(has(r.err, c.reason)) << what << ":\n" << r.err;
    // Named by its subcommand, also when general options stand before it.
    const std::string command = *std::find_if(c.args.begin(), c.args.end(), [](const std::string& a) {
      return a == "table" || a == "ics" || a == "chart" || a == "places";
    });
    EXPECT_EQ(r.err.rfind("lunafin " + command + ": ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(files_in(dir.path).empty()) << what;
  }
}

TEST(Output, UnwritableOutputIsStatus1AndLeavesNothingBehind) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("taken"));
  spit(dir.file("old.ics"), "old");
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"table", "--date", "1994-04-03", "-o", "missing/t.txt"}, "cannot write missing/t.txt: no such directory"},
      {{"ics", "--from", "1994-04-03", "--days", "2", "-o", "missing/t.ics"}, "no such directory"},
      {{"chart", "--date", "1994-04-03", "--png", "missing/c.png"}, "no such directory"},
      {{"ics", "--from", "1994-04-03", "--days", "2", "-o", "taken"}, "cannot write taken: Is a directory"},
  };
  for (const Case& c : cases) {
    Outcome r = run_lunafin(c.args, {dir.path, {}, {}});
    EXPECT_EQ(r.status, 1) << c.args[0] << ": " << r.err;
    EXPECT_TRUE(has(r.err, c.reason)) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Only what was there before: no temporaries, no profile.
  auto names = files_in(dir.path);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"old.ics", "taken"}));
  EXPECT_TRUE(files_in(dir.file("taken")).empty());

  // Standard output that takes nothing.
  Outcome full = run_lunafin({"table", "--date", "1994-04-03"}, {dir.path, {}, "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(has(full.err, "cannot write standard output: No space left on device")) << full.err;

  // A good write replaces the file whole, with the mode of a new file.
  Outcome ok = run_lunafin({"ics", "--from", "1994-04-03", "--days", "1", "-o", "old.ics"}, {dir.path, {}, {}});
  ASSERT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(slurp(dir.file("old.ics")).rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
  struct stat st {};
  ASSERT_EQ(stat(dir.file("old.ics").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // the test runs with umask 022
  EXPECT_EQ(files_in(dir.path).size(), 2u);
}

TEST(Output, LinksAreWrittenThroughAndDevicesInPlace) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("store"));
  // A link to a file and a dangling link: the target gets the calendar, the
  // link stays a link.
  spit(dir.file("store/old.ics"), "old");
  std::filesystem::create_symlink("store/old.ics", dir.file("link.ics"));
  std::filesystem::create_symlink("store/new.ics", dir.file("dangling.ics"));
  for (const char* name : {"link.ics", "dangling.ics"}) {
    Outcome r = run_lunafin({"ics", "--from", "1994-04-03", "--days", "1", "-o", name}, {dir.path, {}, {}});
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(name))) << name;
  }
  EXPECT_EQ(slurp(dir.file("store/old.ics")).rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
  EXPECT_EQ(slurp(dir.file("store/new.ics")).rfind("BEGIN:VCALENDAR\r\n", 0), 0u);

  // A FIFO (as a device would be) is written as it is, never replaced by a
  // file renamed over it.
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Held open for reading, so the program's open does not wait; its output
  // (a few hundred bytes) waits in the pipe until read after it ended.
  const int in = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(in, 0);
  Outcome r = run_lunafin({"table", "--date", "1994-04-03", "-o", "pipe"}, {dir.path, {}, {}});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = read(in, buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
  close(in);
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(has(got, "Best periods of 1994-04-03")) << got;
}

// A name of the program's own standard output or error goes through the
// descriptor the shell opened: into a pipe, or appended to a file that ">>"
// opened, whose earlier lines stay.
TEST(Output, StandardOutputByNameIsWrittenAsTheShellOpenedIt) {
  TempDir dir;
  const std::string log = dir.file("log");
  spit(log, "earlier\n");
  const RunSetting appended{dir.path, {}, log, true};
  Outcome table = run_lunafin({"table", "--date", "1994-04-03", "-o", "/dev/stdout"}, appended);
  ASSERT_EQ(table.status, 0) << table.err;
  Outcome chart = run_lunafin({"chart", "--date", "1994-04-03", "--png", "/dev/fd/1"}, appended);
  ASSERT_EQ(chart.status, 0) << chart.err;
  const std::string got = slurp(log);
  const size_t png = got.find("\x89PNG\r\n");
  EXPECT_EQ(got.rfind("earlier\nAlmyra, Arkansas A-H", 0), 0u) << got.substr(0, 80);
  ASSERT_NE(png, std::string::npos);
  EXPECT_TRUE(has(got.substr(0, png), "Best periods of 1994-04-03"));
  EXPECT_EQ(files_in(dir.path), std::vector<std::string>{"log"});

  Outcome err = run_lunafin({"ics", "--from", "1994-04-03", "--days", "1", "-o", "/dev/stderr"}, {dir.path, {}, {}});
  EXPECT_EQ(err.status, 0) << err.err;
  EXPECT_EQ(err.err.rfind("BEGIN:VCALENDAR\r\n", 0), 0u) << err.err;
}

TEST(Profile, ReadOnlyWithWarningsForDamageAndDefaultsWithoutIt) {
  // Damaged place lines are skipped with a warning; the good one still counts.
  TempDir dir;
  const std::string damaged = std::string(PROFILE) + "Far Away             45,00  92,00  6\nnot a place line\n";
  spit(dir.file("userpro.fil"), damaged);
  struct stat before {};
  stat(dir.file("userpro.fil").c_str(), &before);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"table", "--place", "Lake Hole", "--date", "1994-04-03"},
        {"ics", "--from", "1994-04-03", "--days", "1", "-o", "x.ics"},
        {"chart", "--date", "1994-04-03", "--png", "x.png"},
        {"places", "hole"}}) {
    Outcome r = run_lunafin(args, {dir.path, {}, {}});
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
    EXPECT_EQ(r.err, "lunafin " + args[0] + ": warning: userpro.fil: 2 lines that hold no valid place skipped\n");
  }
  EXPECT_EQ(slurp(dir.file("userpro.fil")), damaged);
  struct stat after {};
  stat(dir.file("userpro.fil").c_str(), &after);
  EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);

  // A profile that cannot be read: a warning, no special places, Almyra.
  TempDir odd;
  std::filesystem::create_directory(odd.file("userpro.fil"));
  Outcome r = run_lunafin({"table", "--date", "1994-04-03"}, {odd.path, {}, {}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "lunafin table: warning: userpro.fil is not a regular file; its places are skipped\n");
  EXPECT_EQ(r.out.rfind("Almyra, Arkansas A-H", 0), 0u) << r.out;
  Outcome missing = run_lunafin({"table", "--place", "Lake Hole", "--date", "1994-04-03"}, {odd.path, {}, {}});
  EXPECT_EQ(missing.status, 2);

  // No profile: Almyra, and none is created.
  TempDir none;
  Outcome plain = run_lunafin({"table", "--date", "1994-04-03"}, {none.path, {}, {}});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(plain.out.rfind("Almyra, Arkansas A-H (Arkansas - Clark)", 0), 0u);
  EXPECT_TRUE(files_in(none.path).empty());
}

TEST(Year, AFullDateOrTheYearOfTheRunChoosesIt) {
  struct Case {
    std::vector<std::string> args;
    const char* year_variable;
    const char* heading;  // the date line of the text table
    const char* row1;     // the start of row 1
  } cases[] = {
      // 2027: daylight saving time since 14 March.
      {{"--date", "2027-04-03"}, nullptr, "Saturday April 3, 2027", "2027-04-03 "},
      {{"--year", "2027", "--date", "04-03"}, nullptr, "Saturday April 3, 2027", "2027-04-03 "},
      {{"--date", "04-03"}, "2027", "Saturday April 3, 2027", "2027-04-03 "},
      {{"--date", "1994-04-03"}, "2027", "Sunday April 3, 1994", "1994-04-03     6:54"},
      {{"--date", "2000-02-29"}, nullptr, "Tuesday February 29, 2000", "2000-02-29 "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"table", "--place", "Little Rock"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunSetting s{{}, {CENTRAL, {"LUNAFIN_YEAR", c.year_variable ? c.year_variable : ""}}, {}};
    Outcome r = run_lunafin(args, s);
    ASSERT_EQ(r.status, 0) << c.heading << ": " << r.err;
    const auto lines = lines_of(r.out);
    EXPECT_EQ(lines[1], c.heading);
    EXPECT_EQ(lines[5].rfind(c.row1, 0), 0u) << lines[5];
    if (std::string(c.heading).find("2027") != std::string::npos) {
      for (int row = 4; row < 8; ++row) EXPECT_TRUE(has(lines[size_t(row)], " yes ")) << lines[size_t(row)];
    }
  }
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--year", "2027", "--date", "1994-04-03"},
                                              {"--date", "1900-02-29"},
                                              {"--date", "2101-01-01"}}) {
    std::vector<std::string> args{"table"};
    args.insert(args.end(), bad.begin(), bad.end());
    Outcome r = run_lunafin(args);
    EXPECT_EQ(r.status, 2) << bad.back();
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // A calendar runs on into the next year; not past 2100.
  Outcome turn = run_lunafin({"ics", "--from", "1994-12-31", "--days", "2"}, {{}, {CENTRAL}, {}});
  EXPECT_EQ(turn.status, 0) << turn.err;
  EXPECT_TRUE(has(turn.out, "UID:19950101T")) << turn.out;
  Outcome end = run_lunafin({"ics", "--from", "2100-12-31", "--days", "2"});
  EXPECT_EQ(end.status, 2);
  EXPECT_TRUE(has(end.err, "run into 2101")) << end.err;
}

// --year and --display mean the same before the subcommand as after it.
TEST(GeneralOptions, BeforeOrAfterTheSubcommandTheSame) {
  TempDir dir;
  const std::vector<std::string> place{"--place", "Little Rock"};
  struct Case {
    std::vector<std::string> before, after;  // the same run, both ways
  } cases[] = {
      {{"--year", "2027", "table", "--date", "04-03"}, {"table", "--date", "04-03", "--year", "2027"}},
      {{"--year=2027", "ics", "--from", "04-03", "--days", "2"},
       {"ics", "--from", "04-03", "--days", "2", "--year=2027"}},
      {{"--display", "ega", "--year", "2027", "chart", "--date", "04-03", "--raw", "--png", "/dev/stdout"},
       {"chart", "--date", "04-03", "--raw", "--png", "/dev/stdout", "--display", "ega", "--year", "2027"}},
  };
  for (const Case& c : cases) {
    auto run = [&](std::vector<std::string> args) {
      args.insert(args.end(), place.begin(), place.end());
      Outcome r = run_lunafin(args, {dir.path, {CENTRAL, {"SOURCE_DATE_EPOCH", "0"}}, {}});
      EXPECT_EQ(r.status, 0) << c.after[0] << ": " << r.err;
      return r.out;
    };
    const std::string before = run(c.before), after = run(c.after);
    EXPECT_EQ(before, after) << c.after[0];
    ASSERT_GT(before.size(), 24u);
    if (c.after[0] == "chart") {
      // The EGA chart's own pixels: 640 x 350 in the PNG's header.
      EXPECT_EQ(before.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x5e", 8));
    } else {
      EXPECT_TRUE(has(before, "2027-04-03") || has(before, "20270403T")) << before.substr(0, 400);
    }
  }
  // --window is for the interactive program only.
  Outcome window = run_lunafin({"--window", "table"});
  EXPECT_EQ(window.status, 2);
  EXPECT_TRUE(has(window.err, "--window goes with the interactive program, not with 'table'")) << window.err;
}

// A point given by --at is named by its coordinates once; east of 127.5 E
// and on 180 E it takes the nearest zone the search handles.
TEST(Table, AtHeadingAndZonesAcrossTheGlobe) {
  struct Case {
    const char* at;
    const char* heading;
  } cases[] = {
      {"47.6167,-122.3333", "47.6167 N, 122.3333 W, zone America/Los_Angeles"},
      {"35.68,139.69", "35.6833 N, 139.6833 E, zone Asia/Tokyo"},
      {"0,180", "0.0000 N, 180.0000 W, zone Etc/GMT+12"},
      {"0,-180", "0.0000 N, 180.0000 W, zone Etc/GMT+12"},
  };
  for (const Case& c : cases) {
    Outcome r = run_lunafin({"table", "--at", c.at, "--date", "2027-01-01"}, {{}, {CENTRAL}, {}});
    ASSERT_EQ(r.status, 0) << c.at << ": " << r.err;
    EXPECT_EQ(lines_of(r.out)[0], c.heading) << c.at;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;  // the zone's notice
    EXPECT_TRUE(has(r.err, "--tz or --zone sets another)")) << r.err;
  }
}

TEST(Help, EachCommandHasItsUsage) {
  for (const char* command : {"table", "ics", "chart", "places"}) {
    Outcome r = run_lunafin({command, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind(std::string("Usage: lunafin ") + command, 0), 0u) << r.out;
    for (const std::string& line : lines_of(r.out)) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(r.err, "");
    // The date a command answers for without one, and the menus' year.
    if (std::string(command) == "places") continue;
    for (const char* rule : {"it answers for today's date\nand year", "(the menus keep 1994)"})
      EXPECT_TRUE(has(r.out, rule)) << r.out;
  }
  const Outcome general = run_lunafin({"--help"});
  for (const char* rule : {"No D, --year or LUNAFIN_YEAR: today's date and year", "(menus: 1994)"})
    EXPECT_TRUE(has(general.out, rule)) << general.out;
}

}  // namespace
