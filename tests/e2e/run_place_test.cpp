// The interactive program started on a place of the command line: its
// banners, its chart on the place's own clock, and a profile Quit leaves as
// it was.
#include <cctype>
#include <sstream>
#include <vector>

#include "tmux_session.h"

using e2e::run;
using e2e::Tmux;
namespace fs = std::filesystem;

namespace {

// A profile as the program writes it: one of the user's places current.
const char PROFILE[] =
    "A U A  46 LPT1        LAT    LON  TimeZone \n"
    "........NAME........ ##,## ###,## ##\n"
    "Little Rock          34,45  92,17  6\n";

std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The sun and moon times the table gives for a date, as the chart labels
// them: "7:37", "20:15". The table reads the profile only.
std::vector<std::string> table_times(const fs::path& dir, const std::string& place, const std::string& date) {
  const std::string bin = std::string(LUNAFIN_BINARY_DIR) + "/lunafin";
  std::istringstream out(run("cd '" + dir.string() + "' && '" + bin + "' table " + place + " --date " + date));
  std::vector<std::string> times;
  for (std::string line; std::getline(out, line);) {
    if (line.rfind(date, 0) != 0) continue;
    std::istringstream fields(line.substr(date.size()));
    std::string t;
    for (int k = 0; k < 4 && fields >> t; ++k)
      if (t.find(':') != std::string::npos) times.push_back(t);
  }
  return times;
}

// Whether the time stands on the screen as a whole, not as part of another
// ("7:37" is not in "17:37").
bool shows_time(const std::string& screen, const std::string& time) {
  for (size_t at = screen.find(time); at != std::string::npos; at = screen.find(time, at + 1)) {
    const bool digit_before = at > 0 && std::isdigit(static_cast<unsigned char>(screen[at - 1]));
    const size_t end = at + time.size();
    const bool digit_after = end < screen.size() && std::isdigit(static_cast<unsigned char>(screen[end]));
    if (!digit_before && !digit_after) return true;
  }
  return false;
}

}  // namespace

// Each place: its banners as the program shows them, then the chart of a
// date on which its clock changes (Paris goes onto summer time on 28 March
// 2027, Sydney off it on 4 April), whose times must be the table's for that
// date and the next on the place's own clock; Quit then leaves the profile
// byte for byte as it was.
TEST_F(Tmux, StartsOnAPlaceOfTheCommandLineOnItsOwnClock) {
  struct Case {
    const char* args;         // the place, as the shell reads it
    const char* located;      // the location banner
    const char* area;         // part of the area banner
    const char *month, *day;  // the date picker's keys: month letter, day
    const char* title;        // the title banner after the date is chosen
    const char *date, *next;  // the date and the day after, as the table names them
  } cases[] = {
      {"--place 'Paris, France'", "Located 48°51' N, 2°21' E; Time Zone Europe/Paris", "le-de-France, France", "c",
       "28", "Predictions for Paris on March 28, 2027", "2027-03-28", "2027-03-29"},
      {"--at -33.87,151.21 --tz Australia/Sydney", "Located 33°52' S, 151°13' E; Time Zone Australia/Sydney",
       "A point given by its coordinates", "d", "4", "on April 4, 2027", "2027-04-04", "2027-04-05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    if (!tmux.empty()) run(tmux + "kill-server 2>/dev/null");
    fs::remove(dir / "status");
    std::ofstream(dir / "userpro.fil", std::ios::binary) << PROFILE;
    start("TERM=xterm-256color", 80, 25, std::string("--year 2027 ") + c.args);
    ASSERT_TRUE(wait_for("Quit")) << screen();
    const std::string menu = screen();
    EXPECT_NE(menu.find(c.located), std::string::npos) << menu;
    EXPECT_NE(menu.find(c.area), std::string::npos) << menu;
    EXPECT_EQ(menu.find("Little Rock"), std::string::npos) << menu;  // the profile's place is not shown

    // The date: its field first, Escape back to the months once the field
    // shows (so that it is not taken as Alt with the next key), the month's
    // letter, the day.
    run(tmux + "send-keys b");
    ASSERT_TRUE(wait_for("Enter the beginning day")) << screen();
    run(tmux + "send-keys Escape");
    for (int t = 0; t < 10000 && screen().find("Enter the beginning day") != std::string::npos; t += 50)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    run(tmux + "send-keys " + c.month + " " + c.day + " Enter");
    ASSERT_TRUE(wait_for(c.title)) << screen();
    EXPECT_NE(screen().find(c.located), std::string::npos) << screen();

    run(tmux + "send-keys c");
    ASSERT_TRUE(wait_for("Other keys: leave")) << screen();
    const std::string chart = screen();
    std::string place = c.args;
    std::vector<std::string> times = table_times(dir, place, c.date);
    const std::vector<std::string> next = table_times(dir, place, c.next);
    ASSERT_EQ(times.size(), 4u) << c.date;
    ASSERT_EQ(next.size(), 4u) << c.next;
    times.insert(times.end(), next.begin(), next.end());
    for (const std::string& t : times) EXPECT_TRUE(shows_time(chart, t)) << t << " in\n" << chart;

    run(tmux + "send-keys Escape");
    ASSERT_TRUE(wait_for("Quit")) << screen();
    run(tmux + "send-keys h");
    EXPECT_EQ(status(), 0) << screen();
    EXPECT_EQ(file_bytes(dir / "userpro.fil"), PROFILE);
  }
}

// A place that cannot be had ends the run before the terminal is touched:
// status 2, the reason on the first line of standard error, no profile.
TEST_F(Tmux, BadPlacesOfTheCommandLineEndWithStatusTwo) {
  struct Case {
    const char* args;
    const char* reason;  // part of the first line
  } cases[] = {
      {"--place 'Nowhere At All, Mars'", "no place is named \"Nowhere At All, Mars\""},
      {"--at 12,200", "--at longitude 200 is out of range"},
      {"--at 10,10 --tz Mars/Olympus", "--tz: unknown time zone 'Mars/Olympus'"},
      {"--place Paris --tz Europe/Paris", "--tz goes with --at"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    if (!tmux.empty()) run(tmux + "kill-server 2>/dev/null");
    fs::remove(dir / "status");
    start("", 80, 25, std::string(c.args) + " 2>err");
    EXPECT_EQ(status(), 2) << screen();
    const std::string err = file_bytes(dir / "err");
    const std::string first = err.substr(0, err.find('\n'));
    EXPECT_EQ(first.rfind("lunafin: ", 0), 0u) << err;
    EXPECT_NE(first.find(c.reason), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "userpro.fil"));
  }
}
