// Many places and days in one run: the same bytes on any number of threads,
// each answer what a run of its own place and date prints, in the order
// asked, the places file read line by line, and the bounds of --days and
// --jobs.
#include "cli/batch.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/prediction.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

// Places out of table order, a point by its coordinates, a name with its
// area after a comma, and a place twice.
const char PLACES_FILE[] =
    "# places to fish\n"
    "Hope\n"
    "\n"
    "  Almyra  \r\n"
    "36.5, -94.2\n"
    "Little Rock, Pulaski H-M\n"
    "   # an indented comment\n"
    "Hope\n";
const char* const PLACE_NAMES[] = {"Hope", "Almyra", nullptr, "Little Rock, Pulaski H-M", "Hope"};

// A run's standard output, which must succeed.
std::string run_ok(const std::vector<std::string>& args, const std::string& dir) {
  Outcome r = run_lunafin(args, {dir, {CENTRAL, {"SOURCE_DATE_EPOCH", "86400"}}, {}});
  EXPECT_EQ(r.status, 0) << args[0] << " " << args[1] << ": " << r.err;
  return r.out;
}

// The arguments that name the k-th place of PLACES_FILE on its own.
std::vector<std::string> one_place(int k) {
  if (PLACE_NAMES[k]) return {"--place", PLACE_NAMES[k]};
  return {"--at", "36.5,-94.2"};
}

TEST(Batch, AnyNumberOfThreadsWritesTheSameBytes) {
  TempDir dir;
  spit(dir.file("p.txt"), PLACES_FILE);
  // 5 places x 12 days is 60 answers: several pieces for the threads to race on.
  const std::vector<std::vector<std::string>> runs = {
      {"table", "--places", "p.txt", "--date", "1994-03-30", "--days", "12", "--format", "csv"},
      {"table", "--places", "p.txt", "--date", "1994-03-30", "--days", "12", "--format", "csv", "--periods",
       "--twilight"},
      {"table", "--places", "p.txt", "--date", "1994-03-30", "--days", "12", "--format", "json"},
      {"table", "--places", "p.txt", "--date", "1994-03-30", "--days", "12"},
      {"ics", "--places", "p.txt", "--from", "1994-03-30", "--days", "12", "--min", "40"},
      {"ics", "--places", "p.txt", "--from", "1994-03-30", "--days", "12", "--events", "best,major,minor", "--remind",
       "15"},
  };
  for (const std::vector<std::string>& args : runs) {
    std::vector<std::string> with_one = args;
    with_one.insert(with_one.end(), {"--jobs", "1"});
    const std::string alone = run_ok(with_one, dir.path);
    ASSERT_GT(alone.size(), 1000u) << args.back();
    for (const char* jobs : {"2", "7"}) {
      std::vector<std::string> with = args;
      with.insert(with.end(), {"--jobs", jobs});
      EXPECT_EQ(run_ok(with, dir.path), alone) << args[0] << " " << args.back() << " --jobs " << jobs;
    }
  }
}

TEST(Batch, EachAnswerIsThatOfItsPlaceAndDateInTheOrderAsked) {
  TempDir dir;
  spit(dir.file("p.txt"), PLACES_FILE);
  // Over the switch to daylight time (1994-04-03) and a month's end.
  const std::vector<std::string> dates = {"1994-03-31", "1994-04-01", "1994-04-02", "1994-04-03"};
  const std::string from = dates[0], days = std::to_string(dates.size());
  const std::string csv = run_ok(
      {"table", "--places", "p.txt", "--date", from, "--days", days, "--format", "csv", "--jobs", "3"}, dir.path);
  const std::string text =
      run_ok({"table", "--places", "p.txt", "--date", from, "--days", days, "--jobs", "3"}, dir.path);
  const std::string json = run_ok(
      {"table", "--places", "p.txt", "--date", from, "--days", days, "--format", "json", "--jobs", "3"}, dir.path);
  // The CSV's columns of the moon's periods and twilight, as each single
  // table's CSV has them; the JSON has them in every row, asked or not.
  const std::string csv_more = run_ok({"table", "--places", "p.txt", "--date", from, "--days", days, "--format", "csv",
                                       "--periods", "--twilight", "--jobs", "3"},
                                      dir.path);
  EXPECT_EQ(run_ok({"table", "--places", "p.txt", "--date", from, "--days", days, "--format", "json", "--periods",
                    "--jobs", "2"},
                   dir.path),
            json);

  std::vector<std::string> want_csv, want_csv_more;
  std::string want_text, want_json = "[\n";
  for (int k = 0; k < 5; ++k)
    for (const std::string& date : dates) {
      std::vector<std::string> args = {"table", "--date", date};
      const std::vector<std::string> place = one_place(k);
      args.insert(args.end(), place.begin(), place.end());
      std::vector<std::string> csv_args = args;
      csv_args.insert(csv_args.end(), {"--format", "csv"});
      const std::vector<std::string> single = lines_of(run_ok(csv_args, dir.path));
      ASSERT_EQ(single.size(), 5u);
      if (want_csv.empty()) want_csv.push_back(single[0]);
      want_csv.push_back(single[2]);  // the date's own row
      csv_args.insert(csv_args.end(), {"--periods", "--twilight"});
      const std::vector<std::string> more = lines_of(run_ok(csv_args, dir.path));
      ASSERT_EQ(more.size(), 5u);
      if (want_csv_more.empty()) want_csv_more.push_back(more[0]);
      want_csv_more.push_back(more[2]);
      want_text += (want_text.empty() ? "" : "\n") + run_ok(args, dir.path);
      std::vector<std::string> json_args = args;
      json_args.insert(json_args.end(), {"--format", "json"});
      std::string object = run_ok(json_args, dir.path);
      object.pop_back();
      want_json += (want_json.size() > 2 ? ",\n" : "") + object;
    }
  want_json += "\n]\n";
  EXPECT_EQ(lines_of(csv), want_csv);
  EXPECT_EQ(lines_of(csv_more), want_csv_more);
  EXPECT_NE(want_csv_more[0], want_csv[0]);
  EXPECT_EQ(text, want_text);
  EXPECT_EQ(json, want_json);

  // The array is JSON, and the places are in the file's order.
  spit(dir.file("t.json"), json);
  Outcome py = run_python(
      "import json, sys\n"
      "d = json.load(open(sys.argv[1]))\n"
      "print(len(d), [o['place']['name'] for o in d[::4]], [o['date'] for o in d[:4]])\n",
      dir.file("t.json"));
  EXPECT_EQ(py.out,
            "20 ['Hope', 'Almyra', '36.5000N 94.2000W', 'Little Rock', 'Hope'] "
            "['1994-03-31', '1994-04-01', '1994-04-02', '1994-04-03']\n")
      << py.err;
}

// The calendar of several places is one calendar: the events of each place
// as its own calendar has them, in order; the moon's periods and the alarms
// too.
TEST(Batch, SeveralPlacesShareOneCalendar) {
  TempDir dir;
  auto events = [](const std::string& ics) {
    const size_t first = ics.find("BEGIN:VEVENT"), last = ics.rfind("END:VCALENDAR");
    return first == std::string::npos ? std::string() : ics.substr(first, last - first);
  };
  const std::vector<std::vector<std::string>> spans = {
      {"--from", "1994-06-01", "--days", "9", "--min", "30"},
      {"--from", "2027-04-01", "--days", "5", "--events", "major,minor", "--remind", "20"},
  };
  for (const std::vector<std::string>& span : spans) {
    SCOPED_TRACE(span[1]);
    std::string want;
    for (const char* place : {"Hope", "Almyra", "Hope"}) {
      std::vector<std::string> args = {"ics", "--place", place};
      args.insert(args.end(), span.begin(), span.end());
      want += events(run_ok(args, dir.path));
    }
    std::vector<std::string> args = {"ics", "--place", "Hope", "--place", "Almyra", "--place", "Hope"};
    args.insert(args.end(), span.begin(), span.end());
    const std::string ics = run_ok(args, dir.path);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(events(ics), want);
    EXPECT_EQ(ics.find("BEGIN:VCALENDAR"), 0u);
    EXPECT_EQ(ics.find("BEGIN:VCALENDAR", 1), std::string::npos);
    EXPECT_TRUE(has(ics, "X-WR-CALNAME:Lunafin - Hope and 2 more places\r\n")) << ics.substr(0, 300);
  }
  // The moon's periods are there, each with its alarm.
  const std::string moon = run_ok({"ics", "--place", "Hope", "--place", "Almyra", "--from", "2027-04-01", "--days", "5",
                                   "--events", "major,minor", "--remind", "20"},
                                  dir.path);
  EXPECT_TRUE(has(moon, "SUMMARY:Major period - Almyra")) << moon.substr(0, 400);
  EXPECT_TRUE(has(moon, "TRIGGER:-PT20M")) << moon.substr(0, 400);
}

TEST(Batch, AllIsEveryGazetteerPlaceInTableOrder) {
  TempDir dir;
  const std::vector<std::string> listed = lines_of(run_ok({"places"}, dir.path));
  const std::vector<std::string> rows =
      lines_of(run_ok({"table", "--all", "--date", "1994-04-03", "--format", "csv"}, dir.path));
  ASSERT_EQ(rows.size(), listed.size() + 1);
  for (size_t k = 0; k < listed.size(); k += 97)
    EXPECT_EQ(rows[k + 1].substr(0, rows[k + 1].find(',')), listed[k].substr(0, listed[k].find('\t'))) << k;
}

TEST(Batch, ABadLineOfThePlacesFileIsNamedByFileAndLine) {
  struct Case {
    const char* text;
    const char* reason;  // a part of the one line of reason
  } cases[] = {
      {"Hope\n\nNowhereville\n", "p.txt:3: no place is named \"Nowhereville\""},
      {"# only a comment\n\n", "--places p.txt names no place"},
      {"Hope\n95,10\n", "p.txt:2: latitude 95 is out of range"},
      {"Hope\n30,-200\n", "p.txt:2: longitude -200 is out of range"},
      {"Alpine\n", "p.txt:1: \"Alpine\" names"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    spit(dir.file("p.txt"), c.text);
    Outcome r = run_lunafin({"table", "--places", "p.txt", "--date", "1994-04-03"}, {dir.path, {CENTRAL}, {}});
    EXPECT_EQ(r.status, 2) << c.text;
    EXPECT_TRUE(has(lines_of(r.err).at(0), c.reason)) << r.err;
    EXPECT_EQ(r.out, "");
  }
  Outcome missing = run_lunafin({"table", "--places", "none.txt"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "lunafin table: --places none.txt: No such file or directory\n");
}

TEST(Batch, DaysAndJobsBounds) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;  // empty: the run answers
  } cases[] = {
      {{"table", "--days", "0"}, "--days '0': give a number of days from 1 to 366"},
      {{"table", "--days", "367"}, "from 1 to 366"},
      {{"table", "--date", "2100-12-31", "--days", "2"}, "2 days from 2100-12-31 run into 2101"},
      {{"table", "--date", "2100-12-30", "--days", "2", "--format", "csv"}, ""},
      {{"table", "--date", "1994-01-01", "--days", "366", "--format", "csv"}, ""},
      {{"table", "--jobs", "0"}, "--jobs '0': give a number of threads from 1 to 1024"},
      {{"ics", "--jobs", "1025"}, "from 1 to 1024"},
      {{"ics", "--jobs=two"}, "from 1 to 1024"},
      {{"table", "--date", "1994-04-03", "--jobs", "1024"}, ""},
      {{"table", "--all", "--all"}, "--all is given twice"},
      {{"chart", "--place", "Hope", "--place", "Almyra", "--png", "x.png"}, "chart draws one place"},
      {{"table", "--at", "34,-92", "--place", "Hope"}, "--place and --at both name a place"},
      {{"table", "--at", "34,-92", "--all"}, "--at names one place"},
  };
  for (const Case& c : cases) {
    Outcome r = run_lunafin(c.args, {{}, {CENTRAL}, {}});
    if (*c.reason) {
      EXPECT_EQ(r.status, 2) << c.args.back();
      EXPECT_TRUE(has(r.err, c.reason)) << r.err;
      continue;
    }
    EXPECT_EQ(r.status, 0) << r.err;
    if (c.args.size() > 4 && c.args[4] == "366") {
      EXPECT_EQ(lines_of(r.out).size(), 367u);
    }
  }
}

// The places in the order of the command line, whatever option names them.
TEST(Batch, PlaceOptionsKeepTheirOrder) {
  const CliParse p =
      cli_parse({"table", "--place", "B", "--places", "f.txt", "--all", "--place", "A"}, nullptr, CliDate{1994, 4, 3});
  ASSERT_EQ(p.error, "");
  const std::vector<CliPlaceItem>& items = p.options.place_items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].kind, CliPlaceItem::NAME);
  EXPECT_EQ(items[0].text, "B");
  EXPECT_EQ(items[1].kind, CliPlaceItem::FILE);
  EXPECT_EQ(items[1].text, "f.txt");
  EXPECT_EQ(items[2].kind, CliPlaceItem::ALL);
  EXPECT_EQ(items[3].text, "A");
  EXPECT_EQ(p.options.place, "B");
}

// Several CSV answers compute only the event table: its rows, window and
// row clocks are those of the whole model, on standard and daylight days,
// around both switches and at the year's ends.
TEST(Batch, TheTableAloneIsTheModelsTable) {
  setenv("TZ", "CST6CDT", 1);
  CliPlace place;
  place.latitude = 3445;
  place.longitude = 9217;
  place.time_zone = 6;
  const int dates[][3] = {{1994, 1, 1}, {1994, 4, 2}, {1994, 4, 3}, {1994, 10, 30}, {2027, 3, 14}, {2100, 12, 31}};
  for (const auto& d : dates) {
    const DayPrediction whole = predict_day(place, d[0], d[1], d[2]);
    const DayPrediction table = predict_day_table(place, d[0], d[1], d[2]);
    for (int i = 0; i < 4; ++i) {
      const EventRow &a = whole.model.table.rows[i], &b = table.model.table.rows[i];
      EXPECT_EQ(a.sunrise, b.sunrise);
      EXPECT_EQ(a.sunset, b.sunset);
      EXPECT_EQ(a.moonrise, b.moonrise);
      EXPECT_EQ(a.moonset, b.moonset);
      EXPECT_EQ(whole.model.table.daylight[i], table.model.table.daylight[i]);
      EXPECT_EQ(whole.model.table.illumination[i], table.model.table.illumination[i]);
      EXPECT_EQ(whole.model.table.nearness[i], table.model.table.nearness[i]);
      EXPECT_EQ(whole.model.row_clocks[i].mday, table.model.row_clocks[i].mday) << d[1] << "-" << d[2];
      EXPECT_EQ(whole.model.row_clocks[i].month, table.model.row_clocks[i].month);
      EXPECT_EQ(whole.model.row_clocks[i].year, table.model.row_clocks[i].year);
    }
    EXPECT_EQ(whole.model.window.start, table.model.window.start);
  }
}

// Written block by block, a file that cannot take the whole output is left
// as it was, with no temporary beside it.
TEST(Batch, AnOutputCutShortLeavesTheOldFile) {
  TempDir dir, tmp;
  spit(dir.file("old.csv"), "old");
  RunSetting setting{dir.path, {CENTRAL, {"TMPDIR", tmp.path}}, {}};
  setting.limits = {{RLIMIT_FSIZE, 1536 * 1024}};  // past the first block of a megabyte
  Outcome r = run_lunafin(
      {"table", "--all", "--date", "1994-04-03", "--days", "10", "--format", "csv", "-o", "old.csv"}, setting);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "lunafin table: cannot write old.csv: File too large\n");
  EXPECT_EQ(slurp(dir.file("old.csv")), "old");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"old.csv"});
}

}  // namespace
