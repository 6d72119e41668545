// The month in each format, read back by real parsers (Python's csv, json
// and html.parser) and, for text, measured.
#include "report/render.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "report/format.h"
#include "run.h"
#include "support/files.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

size_t columns(const std::string& s) {
  size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string ratings_json(const std::vector<ReportDay>& days) {
  std::string s = "{";
  for (const ReportDay& d : days)
    s += (s.size() > 1 ? "," : "") + report_json_string(report_date(d)) + ":" + std::to_string(d.rating.value);
  return s + "}";
}

std::string list_json(const std::vector<std::string>& items) {
  std::string s = "[";
  for (const std::string& i : items) s += (s.size() > 1 ? "," : "") + report_json_string(i);
  return s + "]";
}

TEST(MonthFixture, HoldsEveryRatingAndTheAbsentEvents) {
  const ReportMonth m = fixture_month();
  ASSERT_EQ(m.days.size(), 31u);
  std::set<int> ratings;
  bool no_moonrise = false, no_overhead = false, never = false;
  for (const ReportDay& d : m.days) {
    ratings.insert(d.rating.value);
    no_moonrise |= !d.moonrise;
    no_overhead |= !d.moon_overhead;
    never |= d.astronomical.dawn.state == TwilightState::never;
  }
  EXPECT_EQ(ratings, (std::set<int>{1, 2, 3, 4})) << "the renderers are tested on every rating";
  EXPECT_TRUE(no_moonrise && no_overhead && never);
}

TEST(MonthText, FitsEightyColumnsWhateverTheNames) {
  ReportMonth m = fixture_month();
  std::string long_words;
  for (int i = 0; i < 12; ++i) long_words += "Extraordinarily ";
  for (const std::string& name : {std::string(FIXTURE_PLACE), long_words + "Reservoir", std::string(130, 'W')}) {
    m.place.name = name;
    m.days[3].species[0].name = name;
    const std::vector<std::string> lines = lines_of(month_text(m));
    ASSERT_GT(lines.size(), 31u * 8);
    for (const std::string& l : lines) EXPECT_LE(columns(l), 80u) << l;
  }
}

TEST(MonthText, CalendarRowsPutEachDayUnderItsWeekdayWithItsMarks) {
  const ReportMonth m = fixture_month();
  const std::vector<std::string> lines = lines_of(month_text(m));
  size_t head = 0;
  while (head < lines.size() && lines[head].find("Sun") == std::string::npos) ++head;
  ASSERT_LT(head, lines.size());
  EXPECT_EQ(lines[head].find("Sat"), 6u * 11 + 3);
  size_t row = head + 1;
  for (const ReportDay& d : m.days) {
    if (d.day > 1 && d.weekday == 0) ++row;
    ASSERT_LT(row, lines.size());
    const std::string line = lines[row] + std::string(80, ' ');
    const std::string cell = line.substr(size_t(d.weekday) * 11, 7);
    char want[16];
    std::snprintf(want, sizeof want, "%2d %s", d.day,
                  (std::string(size_t(d.rating.value), '*') + std::string(size_t(4 - d.rating.value), '.')).c_str());
    EXPECT_EQ(cell, want) << "day " << d.day;
  }
  // The block of each day starts with its date and rating.
  const std::string text = month_text(m);
  for (const ReportDay& d : m.days) {
    const std::string head_line = std::string(weekday_name(d.weekday)).substr(0, 3) + " " + report_date(d) + " ";
    const size_t at = text.find("\n" + head_line);
    ASSERT_NE(at, std::string::npos) << head_line;
    EXPECT_EQ(text.substr(at + 1 + head_line.size() + 5, 1), std::to_string(d.rating.value));
  }
}

TEST(MonthText, NoControlCharacterOfANameReachesTheTerminal) {
  ReportMonth m = fixture_month();
  m.place.name =
      "Evil\x1B]0;title\x07 Pond\r\nfake\tline\xC2\x9B"
      "2J";
  m.days[0].species[0].name = "Bass\x1B[31m";
  for (const char c : month_text(m)) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

struct Files {
  ScratchDir dir{"report", false};
  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
};

TEST(MonthCsv, ReadsBackWithPythonCsv) {
  const ReportMonth m = fixture_month();
  Files f;
  write_file(f.path("month.csv"), month_csv(m));
  std::vector<std::string> dates, ratings;
  std::string r = "[";
  for (const ReportDay& d : m.days) {
    dates.push_back(report_date(d));
    r += (r.size() > 1 ? "," : "") + std::to_string(d.rating.value);
  }
  const std::vector<std::string> header = {"place",
                                           "area",
                                           "date",
                                           "weekday",
                                           "rating",
                                           "rating_reasons",
                                           "peak_level",
                                           "best_periods",
                                           "major_periods",
                                           "minor_periods",
                                           "sunrise",
                                           "sunset",
                                           "moonrise",
                                           "moonset",
                                           "moon_overhead",
                                           "moon_altitude",
                                           "moon_underfoot",
                                           "civil_dawn",
                                           "civil_dusk",
                                           "nautical_dawn",
                                           "nautical_dusk",
                                           "astronomical_dawn",
                                           "astronomical_dusk",
                                           "legal_light_start",
                                           "legal_light_end",
                                           "phase",
                                           "illumination",
                                           "nearness",
                                           "species"};
  write_file(f.path("expected.json"), "{\"header\":" + list_json(header) + ",\"dates\":" + list_json(dates) +
                                          ",\"ratings\":" + r +
                                          "],\"place\":" + report_json_string(report_clean(FIXTURE_PLACE)) + "}");
  const RunResult run =
      run_script("check_tables.py", {"csv", f.path("month.csv"), f.path("expected.json")}, f.path(""));
  EXPECT_EQ(run.status, 0) << run.out;
}

// The month's JSON objects and their keys, by path.
const std::map<std::string, std::vector<std::string>> JSON_KEYS = {
    {"", {"place", "year", "month", "moon_events", "best_days", "days"}},
    {"place", {"name", "area", "latitude", "longitude", "zone"}},
    {"moon_events[]", {"kind", "name", "date", "clock", "utc"}},
    {"best_days[]", {"rank", "date", "rating", "peak_level"}},
    {"days[]",
     {"date", "weekday", "rating", "peak_level", "best_periods", "sunrise", "sunset", "moonrise", "moonset",
      "moon_overhead", "moon_underfoot", "major_periods", "minor_periods", "twilight", "legal_light", "moon", "species",
      "curve"}},
    {"days[].rating", {"value", "word", "reasons"}},
    {"days[].rating.reasons[]", {"code", "points", "text"}},
    {"days[].best_periods[]",
     {"start", "peak", "end", "peak_level", "start_utc", "peak_utc", "end_utc", "cut_at_start", "cut_at_end"}},
    {"days[].sunrise", {"clock", "utc"}},
    {"days[].sunset", {"clock", "utc"}},
    {"days[].moonrise", {"clock", "utc"}},
    {"days[].moonset", {"clock", "utc"}},
    {"days[].moon_overhead", {"clock", "utc", "altitude"}},
    {"days[].moon_underfoot", {"clock", "utc"}},
    {"days[].major_periods[]",
     {"kind", "start", "centre", "end", "start_utc", "centre_utc", "end_utc", "near_sunrise", "near_sunset"}},
    {"days[].minor_periods[]",
     {"kind", "start", "centre", "end", "start_utc", "centre_utc", "end_utc", "near_sunrise", "near_sunset"}},
    {"days[].twilight", {"civil", "nautical", "astronomical"}},
    {"days[].twilight.civil", {"dawn", "dusk"}},
    {"days[].twilight.nautical", {"dawn", "dusk"}},
    {"days[].twilight.astronomical", {"dawn", "dusk"}},
    {"days[].twilight.civil.dawn", {"state", "clock", "utc"}},
    {"days[].twilight.civil.dusk", {"state", "clock", "utc"}},
    {"days[].twilight.nautical.dawn", {"state", "clock", "utc"}},
    {"days[].twilight.nautical.dusk", {"state", "clock", "utc"}},
    {"days[].twilight.astronomical.dawn", {"state", "clock", "utc"}},
    {"days[].twilight.astronomical.dusk", {"state", "clock", "utc"}},
    {"days[].legal_light", {"start", "end"}},
    {"days[].legal_light.start", {"clock", "utc"}},
    {"days[].legal_light.end", {"clock", "utc"}},
    {"days[].moon", {"phase", "illumination", "nearness"}},
    {"days[].species[]", {"name", "level"}},
};

TEST(MonthJson, ReadsBackWithPythonJsonWithTheKeysOfItsSchema) {
  const ReportMonth m = fixture_month();
  Files f;
  write_file(f.path("month.json"), month_json(m));
  std::string keys = "{", dates = "[", ratings = "[";
  for (const auto& [path, names] : JSON_KEYS)
    keys += (keys.size() > 1 ? "," : "") + report_json_string(path) + ":" + list_json(names);
  for (const ReportDay& d : m.days) {
    dates += (dates.size() > 1 ? "," : "") + report_json_string(report_date(d));
    ratings += (ratings.size() > 1 ? "," : "") + std::to_string(d.rating.value);
  }
  write_file(f.path("expected.json"),
             "{\"keys\":" + keys + "},\"dates\":" + dates + "],\"ratings\":" + ratings +
                 "],\"curve\":240,\"place\":" + report_json_string(report_clean(FIXTURE_PLACE)) + "}");
  const RunResult run =
      run_script("check_tables.py", {"json", f.path("month.json"), f.path("expected.json")}, f.path(""));
  EXPECT_EQ(run.status, 0) << run.out;
}

TEST(MonthJson, TheManualNamesEveryKey) {
  const std::string man = read_file(std::string(LUNAFIN_SOURCE_DIR) + "/docs/lunafin.1");
  const size_t from = man.find("\n.SS MONTH JSON");
  ASSERT_NE(from, std::string::npos) << "lunafin(1) has no MONTH JSON section";
  const size_t to = man.find("\n.S", from + 1);
  const std::string section = man.substr(from, to - from);
  std::set<std::string> documented;
  // The words of the font lines (.B, .BR, .RB), where the manual sets names.
  const std::regex font_line(R"(\n\.(?:B|BR|RB) ([^\n]*))"), word("[a-z_]+");
  for (std::sregex_iterator i(section.begin(), section.end(), font_line), e; i != e; ++i) {
    const std::string line = (*i)[1];
    for (std::sregex_iterator w(line.begin(), line.end(), word); w != e; ++w) documented.insert(w->str());
  }
  for (const auto& [path, names] : JSON_KEYS)
    for (const std::string& k : names)
      EXPECT_TRUE(documented.count(k)) << k << " (" << path << ") is not in MONTH JSON";
}

std::string html_expected(const std::vector<ReportDay>& days, bool grid, const std::string& name) {
  return "{\"days\":" + ratings_json(days) + ",\"grid\":" + (grid ? "true" : "false") +
         ",\"h1\":" + report_json_string(report_clean(name)) + ",\"title\":" + report_json_string(report_clean(name)) +
         ",\"min_svg\":" + std::to_string(days.size() * (grid ? 2 : 1)) + "}";
}

TEST(MonthHtml, WellFormedSelfContainedWithEveryDayAndItsRating) {
  const ReportMonth m = fixture_month();
  Files f;
  write_file(f.path("month.html"), month_html(m));
  write_file(f.path("expected.json"), html_expected(m.days, true, FIXTURE_PLACE));
  const RunResult run = run_script("check_html.py", {f.path("month.html"), f.path("expected.json")}, f.path(""));
  EXPECT_EQ(run.status, 0) << run.out;
}

TEST(MonthHtml, TheCheckerCatchesBrokenPages) {
  const ReportMonth m = fixture_month();
  const std::string page = month_html(m);
  const std::string date = report_date(m.days[4]);
  const std::string rated = "data-rating=\"" + std::to_string(m.days[4].rating.value) + "\"><a href=\"#d" + date;
  struct {
    const char* what;
    std::string from, to;
    const char* problem;
  } cases[] = {
      {"an unclosed element", "<dl>\n", "<dl>\n<div>", "closes <div>"},
      {"a remote picture", "<section class=\"summary\">",
       "<section class=\"summary\"><img src=\"https://x.test/a.png\">", "external reference"},
      {"a protocol-relative link", "<footer>", "<footer><a href=\"//x.test/\">x</a>", "external reference"},
      {"a wrong rating", rated, "data-rating=\"9\"><a href=\"#d" + date, "rated 9 in the month grid"},
      {"a day missing", "<time datetime=\"" + date + "\">", "<time>", "missing from"},
      {"a name not escaped", report_html(report_clean(FIXTURE_PLACE)), report_clean(FIXTURE_PLACE), "> reads"},
  };
  Files f;
  write_file(f.path("expected.json"), html_expected(m.days, true, FIXTURE_PLACE));
  for (const auto& c : cases) {
    std::string broken = page;
    const size_t at = broken.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.what;
    broken.replace(at, c.from.size(), c.to);
    write_file(f.path("broken.html"), broken);
    const RunResult run = run_script("check_html.py", {f.path("broken.html"), f.path("expected.json")}, f.path(""));
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.out.find(c.problem), std::string::npos) << c.what << ": " << run.out;
  }
}

TEST(TableHtml, TheTablesDaysOnTheSamePage) {
  const ReportMonth m = fixture_month();
  ReportTable t{m.place, {m.days.begin() + 9, m.days.begin() + 13}, 1};
  Files f;
  const std::string page = table_html(t);
  write_file(f.path("table.html"), page);
  write_file(f.path("expected.json"), html_expected(t.days, false, FIXTURE_PLACE));
  const RunResult run = run_script("check_html.py", {f.path("table.html"), f.path("expected.json")}, f.path(""));
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(page.find("class=\"day r" + std::to_string(t.days[1].rating.value) + " sel\" id=\"d" +
                      report_date(t.days[1]) + "\""),
            std::string::npos)
      << "the table's own date is marked";
  EXPECT_EQ(page.find("class=\"cal\""), std::string::npos) << "no month grid";
}

}  // namespace
