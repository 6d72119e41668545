// The month subcommand and the moon's periods, twilight and page of table
// and ics, as whole processes: a month of days with their ratings in text
// and in HTML (read by Python's html.parser and by headless Chromium), the
// transits and twilight against an independent ephemeris (python3-ephem),
// the calendar's moon periods and alarms as a real iCalendar parser reads
// them, and the bad inputs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

bool have_python_module(const std::string& module) {
  return run_python("import " + module + "\n", "/dev/null").status == 0;
}

// The date and rating of every day the JSON month lists, read by Python's
// json module: "2027-04-01 1" a line.
std::map<std::string, int> json_ratings(const std::string& json_file) {
  const Outcome r = run_python(
      "import json, sys\n"
      "m = json.load(open(sys.argv[1]))\n"
      "for d in m['days']:\n"
      "    print(d['date'], d['rating']['value'])\n",
      json_file);
  EXPECT_EQ(r.status, 0) << r.err;
  std::map<std::string, int> ratings;
  for (const std::string& line : lines_of(r.out)) ratings[line.substr(0, 10)] = std::stoi(line.substr(11));
  return ratings;
}

TEST(Month, TextListsEveryDayOfAprilWithItsRating) {
  Outcome r = run_lunafin({"month", "--place", "Little Rock", "--month", "2027-04"}, {{}, {CENTRAL}, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Each day's block opens with its weekday, date, marks, rating and word.
  const std::regex head(
      "^(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (2027-04-\\d\\d) ([*.]{4}) ([1-4]) (fair|good|very good|excellent), peak \\d+$");
  const char* words[] = {"", "fair", "good", "very good", "excellent"};
  std::vector<std::string> dates;
  for (const std::string& line : lines_of(r.out)) {
    EXPECT_LE(line.size(), 80u) << line;
    std::smatch m;
    if (!std::regex_match(line, m, head)) continue;
    dates.push_back(m[2]);
    const int rating = std::stoi(m[4]);
    EXPECT_EQ(std::count(m[3].first, m[3].second, '*'), rating) << line;
    EXPECT_EQ(m[5], words[rating]) << line;
  }
  ASSERT_EQ(dates.size(), 30u) << r.out;
  for (int d = 1; d <= 30; ++d)
    EXPECT_EQ(dates[size_t(d - 1)], "2027-04-" + std::string(d < 10 ? "0" : "") + std::to_string(d));
  EXPECT_TRUE(has(r.out, "Best days: 1. ")) << r.out;
}

TEST(Month, CsvHasARowPerDayAndLeapFebruaryIts29th) {
  // February of a leap year has its 29th; --year alone puts today's month
  // in that year.
  Outcome r =
      run_lunafin({"month", "--place", "Little Rock", "--month", "2028-02", "--format", "csv"}, {{}, {CENTRAL}, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 1u + 29u) << r.out;
  EXPECT_EQ(lines[0].substr(0, 32), "place,area,date,weekday,rating,r");
  EXPECT_TRUE(has(lines[29], ",2028-02-29,Tuesday,")) << lines[29];
  Outcome year =
      run_lunafin({"month", "--place", "Little Rock", "--year", "2030", "--format", "csv"}, {{}, {CENTRAL}, {}});
  ASSERT_EQ(year.status, 0) << year.err;
  const auto rows = lines_of(year.out);
  ASSERT_GE(rows.size(), 29u);
  EXPECT_TRUE(has(rows[1], ",2030-")) << rows[1];
}

TEST(Month, HtmlHasThirtyDayCellsWithTheRatingsOfTheJson) {
  TempDir dir;
  Outcome html =
      run_lunafin({"month", "--place", "Little Rock", "--month", "2027-04", "--format", "html", "-o", "april.html"},
                  {dir.path, {CENTRAL}, {}});
  ASSERT_EQ(html.status, 0) << html.err;
  EXPECT_EQ(html.out, "");
  Outcome json =
      run_lunafin({"month", "--place", "Little Rock", "--month", "2027-04", "--format", "json", "-o", "april.json"},
                  {dir.path, {CENTRAL}, {}});
  ASSERT_EQ(json.status, 0) << json.err;
  // The grid's cells: an element with data-rating around a <time datetime>.
  const Outcome cells = run_python(
      "import sys\n"
      "from html.parser import HTMLParser\n"
      "class P(HTMLParser):\n"
      "    def __init__(self):\n"
      "        super().__init__(); self.stack = []; self.cells = {}\n"
      "    def handle_starttag(self, tag, attrs):\n"
      "        a = dict(attrs)\n"
      "        if tag == 'time':\n"
      "            for t, b in reversed(self.stack):\n"
      "                if t == 'li' and 'data-rating' in b:\n"
      "                    self.cells[a['datetime']] = b['data-rating']; break\n"
      "        self.stack.append((tag, a))\n"
      "    def handle_endtag(self, tag):\n"
      "        while self.stack and self.stack.pop()[0] != tag: pass\n"
      "p = P(); p.feed(open(sys.argv[1]).read())\n"
      "for d in sorted(p.cells): print(d, p.cells[d])\n",
      dir.file("april.html"));
  ASSERT_EQ(cells.status, 0) << cells.err;
  std::map<std::string, int> grid;
  for (const std::string& line : lines_of(cells.out)) grid[line.substr(0, 10)] = std::stoi(line.substr(11));
  EXPECT_EQ(grid.size(), 30u) << cells.out;
  EXPECT_EQ(grid, json_ratings(dir.file("april.json")));
  // Written whole: the two files and no temporary beside them.
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"april.html", "april.json"}));
}

TEST(Month, ChromiumShowsThirtyDaysOfApril) {
  std::string browser;
  for (const char* p : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (access(p, X_OK) == 0) browser = p;
  if (browser.empty())
    GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it): the page is not opened in a browser";
  TempDir dir;
  Outcome html =
      run_lunafin({"month", "--place", "Little Rock", "--month", "2027-04", "--format", "html", "-o", "april.html"},
                  {dir.path, {CENTRAL}, {}});
  ASSERT_EQ(html.status, 0) << html.err;
  const std::string home = dir.file("home");
  Outcome dom =
      run_binary("/usr/bin/env",
                 {"HOME=" + home, "XDG_CACHE_HOME=" + home + "/.cache", "XDG_CONFIG_HOME=" + home + "/.config",
                  "timeout", "300", browser, "--headless", "--no-sandbox", "--disable-gpu",
                  "--user-data-dir=" + dir.file("profile"), "--dump-dom", "file://" + dir.file("april.html")},
                 {dir.path, {}, {}});
  ASSERT_EQ(dom.status, 0) << dom.err;
  // The grid holds one <time> per day of the month, and the day list another.
  std::set<std::string> grid;
  const std::regex cell("data-rating=\"[1-4]\"><a href=\"#d[0-9-]+\"><time datetime=\"(2027-04-\\d\\d)\">");
  for (auto it = std::sregex_iterator(dom.out.begin(), dom.out.end(), cell); it != std::sregex_iterator(); ++it)
    grid.insert((*it)[1]);
  EXPECT_EQ(grid.size(), 30u) << dom.out.substr(0, 2000);
  const std::regex any("<time datetime=\"2027-04-\\d\\d\">");
  EXPECT_GE(std::distance(std::sregex_iterator(dom.out.begin(), dom.out.end(), any), std::sregex_iterator()), 60);
}

// The transits, their altitude and the twilights of 3 April 2027 at Little
// Rock against PyEphem (no refraction: pressure 0; twilights by the sun's
// centre).
TEST(Solunar, TransitsAndTwilightAgreeWithAnIndependentEphemeris) {
  if (!have_python_module("ephem"))
    GTEST_SKIP() << "python3-ephem is not installed (scripts/setup.sh installs it): the transits are not compared";
  TempDir dir;
  Outcome r =
      run_lunafin({"table", "--place", "Little Rock", "--date", "2027-04-03", "--format", "json", "-o", "day.json"},
                  {dir.path, {CENTRAL}, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  const Outcome check = run_python(
      "import json, sys, ephem, datetime\n"
      "t = json.load(open(sys.argv[1]))\n"
      "row = [x for x in t['rows'] if x['date'] == '2027-04-03'][0]\n"
      "def utc(s): return ephem.Date(datetime.datetime.strptime(s, '%Y-%m-%dT%H:%M:%SZ'))\n"
      "o = ephem.Observer(); o.lat = str(t['place']['latitude']); o.lon = str(t['place']['longitude'])\n"
      "o.pressure = 0; o.elevation = 0\n"
      "start = ephem.Date('2027/4/3 05:00')  # 00:00 CDT\n"
      "def near(name, ours, theirs, minutes):\n"
      "    d = abs(ours - theirs) * 1440\n"
      "    print(name, round(d, 3), 'ok' if d <= minutes else 'FAR')\n"
      "o.date = start; up = o.next_transit(ephem.Moon())\n"
      "o.date = start; down = o.next_antitransit(ephem.Moon())\n"
      "near('overhead', utc(row['moon_overhead']['utc']), up, 0.5)\n"
      "near('underfoot', utc(row['moon_underfoot']['utc']), down, 0.5)\n"
      "o.date = up; m = ephem.Moon(o)\n"
      "alt = float(m.alt) * 180 / ephem.pi\n"
      "print('altitude', round(abs(alt - row['moon_overhead']['altitude']), 4), 'ok' if abs(alt - "
      "row['moon_overhead']['altitude']) < 0.05 else 'FAR')\n"
      "for kind, depth in (('civil', '-6'), ('nautical', '-12'), ('astronomical', '-18')):\n"
      "    o.horizon = depth; o.date = start\n"
      "    dawn = o.next_rising(ephem.Sun(), use_center=True)\n"
      "    o.date = start; dusk = o.next_setting(ephem.Sun(), use_center=True)\n"
      "    tw = row['twilight'][kind]\n"
      "    near(kind + ' dawn', utc(tw['dawn']['utc']), dawn, 1.0)\n"
      "    near(kind + ' dusk', utc(tw['dusk']['utc']), dusk, 1.0)\n"
      "for p in row['major_periods']:\n"
      "    c = utc(p['centre_utc'])\n"
      "    print('major centred on a transit', 'ok' if min(abs(c - up), abs(c - down)) * 1440 <= 0.5 else 'FAR')\n",
      dir.file("day.json"));
  ASSERT_EQ(check.status, 0) << check.err;
  const auto lines = lines_of(check.out);
  EXPECT_EQ(lines.size(), 3u + 6u + 2u) << check.out;
  for (const std::string& line : lines) EXPECT_TRUE(line.size() >= 2 && line.substr(line.size() - 2) == "ok") << line;
}

// Near 60 degrees north at midsummer civil dusk comes after midnight and
// nautical twilight lasts all night: the day's dusk is the one after its
// dawn, and the depths the sun never reaches are all day.
TEST(Solunar, MidsummerDuskAfterMidnightAgreesWithAnIndependentEphemeris) {
  if (!have_python_module("ephem"))
    GTEST_SKIP() << "python3-ephem is not installed (scripts/setup.sh installs it): the twilight is not compared";
  TempDir dir;
  Outcome r = run_lunafin(
      {"table", "--at", "59.9,10.7", "--zone", "-1", "--date", "2027-06-21", "--format", "json", "-o", "day.json"},
      {dir.path, {CENTRAL}, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  const Outcome check = run_python(
      "import json, sys, ephem, datetime\n"
      "row = [x for x in json.load(open(sys.argv[1]))['rows'] if x['date'] == '2027-06-21'][0]\n"
      "def utc(s): return ephem.Date(datetime.datetime.strptime(s, '%Y-%m-%dT%H:%M:%SZ'))\n"
      "o = ephem.Observer(); o.lat = '59.9'; o.lon = '10.7'; o.pressure = 0; o.elevation = 0; o.horizon = '-6'\n"
      "o.date = ephem.Date('2027/6/20 22:00')  # 00:00 on the clock of UTC+2\n"
      "dawn = o.next_rising(ephem.Sun(), use_center=True)\n"
      "o.date = dawn; dusk = o.next_setting(ephem.Sun(), use_center=True)\n"
      "tw = row['twilight']\n"
      "print(abs(utc(tw['civil']['dawn']['utc']) - dawn) * 1440 <= 1, abs(utc(tw['civil']['dusk']['utc']) - dusk) * "
      "1440 <= 1,\n"
      "      dusk > ephem.Date('2027/6/21 22:00'), tw['nautical']['dawn']['state'], tw['nautical']['dusk']['state'])\n",
      dir.file("day.json"));
  ASSERT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, "True True True all_day all_day\n");
}

// Per row of the table: the periods' lengths and centres, their sunrise and
// sunset flags and legal light, for the default lengths and for others.
TEST(Solunar, PeriodsAndLegalLightFollowTheirDefinitions) {
  struct Case {
    std::vector<std::string> extra;
    int major, minor, legal;
  } cases[] = {{{}, 120, 60, 30},
               {{"--major-minutes", "90", "--minor-minutes", "40", "--legal-light", "0"}, 90, 40, 0},
               {{"--legal-light", "180"}, 120, 60, 180}};
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> args{"table",    "--place", "Little Rock", "--date",  "2027-04-05",
                                  "--format", "json",    "-o",          "day.json"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    Outcome r = run_lunafin(args, {dir.path, {CENTRAL}, {}});
    ASSERT_EQ(r.status, 0) << r.err;
    const Outcome check = run_python(
        "import json, sys, datetime\n"
        "major, minor, legal = " +
            std::to_string(c.major) + ", " + std::to_string(c.minor) + ", " + std::to_string(c.legal) +
            "\n"
            "def utc(s): return datetime.datetime.strptime(s, '%Y-%m-%dT%H:%M:%SZ').timestamp()\n"
            "t = json.load(open(sys.argv[1]))\n"
            "for row in t['rows']:\n"
            "    rise, sets = utc(row['sunrise']['utc']), utc(row['sunset']['utc'])\n"
            "    transits = [utc(row[k]['utc']) for k in ('moon_overhead', 'moon_underfoot') if row[k]]\n"
            "    moon = [utc(row[k]['utc']) for k in ('moonrise', 'moonset') if row[k]]\n"
            "    for kind, length, centres in (('major', major, transits), ('minor', minor, moon)):\n"
            "        ps = row[kind + '_periods']\n"
            "        assert len(ps) == len(centres), (row['date'], kind)\n"
            "        for p in ps:\n"
            "            s, c, e = utc(p['start_utc']), utc(p['centre_utc']), utc(p['end_utc'])\n"
            "            assert p['kind'] == kind and abs(e - s - length * 60) <= 1 and abs(c - (s + e) / 2) <= 1, p\n"
            "            assert min(abs(c - x) for x in centres) <= 30, p\n"
            "            assert p['near_sunrise'] == (s <= rise + 3600 and e >= rise - 3600), p\n"
            "            assert p['near_sunset'] == (s <= sets + 3600 and e >= sets - 3600), p\n"
            "        print(row['date'], kind, len(ps))\n"
            "    ll = row['legal_light']\n"
            "    assert abs(utc(ll['start']['utc']) - (rise - legal * 60)) <= 1, ll\n"
            "    assert abs(utc(ll['end']['utc']) - (sets + legal * 60)) <= 1, ll\n",
        dir.file("day.json"));
    ASSERT_EQ(check.status, 0) << check.err << check.out;
    EXPECT_EQ(lines_of(check.out).size(), 8u) << check.out;
  }
}

TEST(Solunar, TableTextAddsPeriodsAndTwilightOnRequest) {
  Outcome plain = run_lunafin({"table", "--place", "Little Rock", "--date", "2027-04-03"}, {{}, {CENTRAL}, {}});
  Outcome more = run_lunafin({"table", "--place", "Little Rock", "--date", "2027-04-03", "--periods", "--twilight"},
                             {{}, {CENTRAL}, {}});
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(more.status, 0) << more.err;
  // The table as it was, then the two sections.
  ASSERT_EQ(more.out.substr(0, plain.out.size()), plain.out);
  const std::string added = more.out.substr(plain.out.size());
  for (const std::string& line : lines_of(added)) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_TRUE(
      has(added, "\n2027-04-03  overhead 10:45 (altitude 45.9), underfoot 23:06\n  major 9:45-11:45, 22:06-0:06\n"))
      << added;
  EXPECT_TRUE(has(added,
                  "\n2027-04-03  civil 6:28-19:57, nautical 5:58-20:27\n  astronomical 5:28-20:58, legal light "
                  "6:24-20:02\n"))
      << added;
}

// --periods and --twilight add columns to the CSV: each line is the plain
// CSV's line and then the added fields, which are the JSON's figures of
// that row (a missing event an empty field).
TEST(Solunar, TableCsvAddsTheColumnsOfPeriodsAndTwilightOnRequest) {
  TempDir dir;
  const RunSetting s{dir.path, {CENTRAL}, {}};
  const std::vector<std::string> day{"table", "--place", "Little Rock", "--date", "2027-04-05"};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = day;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  const Outcome plain = run_lunafin(with({"--format", "csv"}), s);
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(run_lunafin(with({"--format", "json", "-o", "day.json"}), s).status, 0);
  const std::string periods = "moon_overhead,moon_altitude,moon_underfoot,major_periods,minor_periods";
  const std::string twilight =
      "civil_dawn,civil_dusk,nautical_dawn,nautical_dusk,astronomical_dawn,astronomical_dusk,legal_light_start,"
      "legal_light_end";
  struct Case {
    std::vector<std::string> flags;
    std::string columns;
  } cases[] = {
      {{"--periods"}, periods}, {{"--twilight"}, twilight}, {{"--twilight", "--periods"}, periods + "," + twilight}};
  for (const Case& c : cases) {
    std::vector<std::string> extra{"--format", "csv", "-o", "day.csv"};
    extra.insert(extra.end(), c.flags.begin(), c.flags.end());
    const Outcome r = run_lunafin(with(extra), s);
    ASSERT_EQ(r.status, 0) << r.err;
    // Lines without their CR.
    auto records = [](const std::string& text) {
      std::vector<std::string> ls = lines_of(text);
      for (std::string& l : ls)
        if (!l.empty() && l.back() == '\r') l.pop_back();
      return ls;
    };
    const auto lines = records(slurp(dir.file("day.csv"))), plain_lines = records(plain.out);
    ASSERT_EQ(lines.size(), plain_lines.size());
    EXPECT_EQ(lines[0], plain_lines[0] + "," + c.columns);
    for (size_t i = 1; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].substr(0, plain_lines[i].size() + 1), plain_lines[i] + ",");
    const Outcome check = run_python(
        "import csv, json, sys\n"
        "rows = {r['date']: r for r in json.load(open(sys.argv[1] + '/day.json'))['rows']}\n"
        "def clock(t): return t['clock'] if t else ''\n"
        "def edge(e): return e['clock'] if e['state'] == 'time' else e['state'].replace('_', ' ')\n"
        "def spans(ps): return ' '.join(p['start'] + '-' + p['end'] for p in ps)\n"
        "n = 0\n"
        "for line in csv.DictReader(open(sys.argv[1] + '/day.csv', newline='')):\n"
        "    j = rows[line['date']]; n += 1\n"
        "    want = {'moon_overhead': clock(j['moon_overhead']),\n"
        "            'moon_altitude': repr(j['moon_overhead']['altitude']) if j['moon_overhead'] else '',\n"
        "            'moon_underfoot': clock(j['moon_underfoot']),\n"
        "            'major_periods': spans(j['major_periods']), 'minor_periods': spans(j['minor_periods']),\n"
        "            'legal_light_start': clock(j['legal_light']['start']),\n"
        "            'legal_light_end': clock(j['legal_light']['end'])}\n"
        "    for kind in ('civil', 'nautical', 'astronomical'):\n"
        "        for side in ('dawn', 'dusk'): want[kind + '_' + side] = edge(j['twilight'][kind][side])\n"
        "    for k, v in line.items():\n"
        "        if k in want: assert v == want[k], (line['date'], k, v, want[k])\n"
        "    print(line['date'], line.get('moon_underfoot', '-') or 'none')\n"
        "assert n == 4\n",
        dir.path);
    ASSERT_EQ(check.status, 0) << check.err << check.out;
    // 2027-04-05 has no lower transit: its field is empty.
    if (c.columns.find("moon_underfoot") != std::string::npos) {
      EXPECT_TRUE(has(check.out, "2027-04-05 none\n")) << check.out;
    }
  }
}

TEST(Solunar, TableHtmlIsAPageOfTheTablesDays) {
  TempDir dir;
  Outcome r =
      run_lunafin({"table", "--place", "Little Rock", "--date", "2027-04-03", "--format", "html", "-o", "t.html"},
                  {dir.path, {CENTRAL}, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  const Outcome days = run_python(
      "import sys\n"
      "from html.parser import HTMLParser\n"
      "class P(HTMLParser):\n"
      "    def __init__(self):\n"
      "        super().__init__(); self.days = []\n"
      "    def handle_starttag(self, tag, attrs):\n"
      "        a = dict(attrs)\n"
      "        if tag == 'article' and 'data-rating' in a: self.days.append(a['id'])\n"
      "p = P(); p.feed(open(sys.argv[1]).read()); print(' '.join(p.days))\n",
      dir.file("t.html"));
  ASSERT_EQ(days.status, 0) << days.err;
  EXPECT_EQ(days.out, "d2027-04-02 d2027-04-03 d2027-04-04 d2027-04-05\n");
}

TEST(Calendar, MajorAndMinorPeriodsWithAlarmsReadByAnICalendarParser) {
  if (!have_python_module("icalendar"))
    GTEST_SKIP() << "python3-icalendar is not installed (scripts/setup.sh installs it)";
  TempDir dir;
  const RunSetting s{dir.path, {CENTRAL, {"SOURCE_DATE_EPOCH", "1000000000"}}, {}};
  Outcome r = run_lunafin({"ics", "--place", "Little Rock", "--from", "2027-04-01", "--days", "7", "--events",
                           "major,minor", "--remind", "20", "-o", "moon.ics"},
                          s);
  ASSERT_EQ(r.status, 0) << r.err;
  Outcome table =
      run_lunafin({"table", "--place", "Little Rock", "--date", "2027-04-03", "--format", "json", "-o", "day.json"}, s);
  ASSERT_EQ(table.status, 0) << table.err;
  const Outcome check = run_python(
      "import sys, json, icalendar, datetime\n"
      "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
      "uids = set()\n"
      "for e in cal.walk('VEVENT'):\n"
      "    s, t = e.decoded('DTSTART'), e.decoded('DTEND')\n"
      "    kind = str(e['SUMMARY']).split(' ')[0]\n"
      "    assert kind in ('Major', 'Minor'), e['SUMMARY']\n"
      "    assert (t - s) == datetime.timedelta(minutes=120 if kind == 'Major' else 60), (s, t)\n"
      "    alarms = e.walk('VALARM')\n"
      "    assert len(alarms) == 1 and alarms[0].decoded('TRIGGER') == datetime.timedelta(minutes=-20)\n"
      "    assert str(alarms[0]['ACTION']) == 'DISPLAY'\n"
      "    assert str(e['UID']) not in uids; uids.add(str(e['UID']))\n"
      "    print(kind, s.strftime('%Y-%m-%dT%H:%M:%SZ'))\n",
      dir.file("moon.ics"));
  ASSERT_EQ(check.status, 0) << check.err << check.out;
  // The events of 3 April are the periods the table gives that day.
  const Outcome periods = run_python(
      "import json, sys\n"
      "row = [x for x in json.load(open(sys.argv[1]))['rows'] if x['date'] == '2027-04-03'][0]\n"
      "for p in sorted(row['major_periods'] + row['minor_periods'], key=lambda p: p['centre_utc']):\n"
      "    print(p['kind'].capitalize(), p['start_utc'])\n",
      dir.file("day.json"));
  ASSERT_EQ(periods.status, 0) << periods.err;
  std::string april3;
  for (const std::string& line : lines_of(check.out)) {
    // A period of 3 April local time starts after 05:00 UTC less its half.
    const std::string at = line.substr(line.find(' ') + 1);
    if (at >= "2027-04-03T03:00" && at < "2027-04-04T04:00") april3 += line + "\n";
  }
  EXPECT_TRUE(has(april3, periods.out)) << april3 << "--\n" << periods.out;
  EXPECT_GE(lines_of(check.out).size(), 7u * 3u);
}

TEST(BadInput, OneLineNamingWhatIsAccepted) {
  struct Case {
    std::vector<std::string> args;
    std::string names;  // what the reason must name
  } cases[] = {
      {{"month", "--month", "2027-13"}, "a month from 1900-01 to 2100-12"},
      {{"month", "--month", "1899-12"}, "a month from 1900-01 to 2100-12"},
      {{"month", "--month", "2101-01"}, "a month from 1900-01 to 2100-12"},
      {{"month", "--month", "2027-4"}, "give YYYY-MM"},
      {{"month", "--legal-light", "-5"}, "minutes from 0 to 180"},
      {{"month", "--legal-light", "181"}, "minutes from 0 to 180"},
      {{"table", "--legal-light", "-5"}, "minutes from 0 to 180"},
      {{"month", "--month", "2027-04", "--year", "2028"}, "is not in --year 2028"},
      {{"month", "--format", "png"}, "text, csv, json or html"},
      {{"ics", "--events", "best,sunrise"}, "best, major, minor"},
      {{"ics", "--events", ""}, "best, major, minor"},
      {{"ics", "--remind", "-1"}, "minutes from 0 to 1440"},
      {{"month", "--major-minutes", "5"}, "minutes from 10 to 360"},
      {{"month", "--curve", "--format", "json"}, "--curve does not go with month"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> args = c.args;
    args.insert(args.begin() + 1, {"--place", "Little Rock"});
    args.insert(args.end(), {"-o", "out"});
    Outcome r = run_lunafin(args, {dir.path, {CENTRAL}, {}});
    const std::string line = c.args[0] + " " + c.args[1] + " " + c.args[2];
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_EQ(r.out, "") << line;
    EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    EXPECT_TRUE(has(r.err, c.names)) << line << ": " << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out"))) << line;
  }
}

}  // namespace
