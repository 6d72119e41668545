// The chart in real terminals: its texts read back from tmux as text, and a
// sixel terminal given one picture when the chart opens.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>

#include <cctype>
#include <sstream>
#include <vector>

#include "tmux_session.h"

using e2e::run;
using e2e::Tmux;
namespace fs = std::filesystem;

namespace {
// Little Rock as one of the user's places.
void write_little_rock(const fs::path& dir) {
  std::ofstream(dir / "userpro.fil") << "A U A  46 LPT1        LAT    LON  TimeZone \n"
                                     << "........NAME........ ##,## ###,## ##\n"
                                     << "Little Rock          34,45  92,17  6\n";
}
int count_lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

size_t count_of(const std::string& s, const std::string& text) {
  size_t n = 0;
  for (size_t at = 0; (at = s.find(text, at)) != std::string::npos; at += text.size()) ++n;
  return n;
}

// The chart of Little Rock on 3 April: its texts, each whole.
void expect_every_text(const std::string& s) {
  for (const char* text : {"Chart of Little Rock Predictions { 1994 }",
                           "Lunafin",
                           "Arrows move the time cursor",
                           "Other keys: leave",
                           "Best",
                           "am Sun Apr 03 pm",
                           "am Mon Apr 04 pm",
                           "100.0",
                           "87.5",
                           "75.0",
                           "62.5",
                           "50.0",
                           "37.5",
                           "25.0",
                           "12.5",
                           "Striped Bass",
                           "Trout",
                           "Walleye",
                           "White Bass",
                           "Crappie",
                           "Largemouth Bass",
                           "Catfish",
                           "Sunfish",
                           "1:22",
                           "Moon is 46% illuminated",
                           "Moon is 40% illuminated"})
    EXPECT_NE(s.find(text), std::string::npos) << text << " in\n" << s;
  EXPECT_EQ(count_of(s, "MOON"), 2u) << s;
  EXPECT_EQ(count_of(s, "SUN"), 2u) << s;
  EXPECT_GE(count_of(s, "Rise"), 4u) << s;
  EXPECT_GE(count_of(s, "Set"), 4u) << s;
}

// Between the top line and the bottom line no letter or digit stands on the
// frame's first or last column.
void expect_frame_sides_clear(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GT(lines.size(), 3u);
  for (size_t r = 2; r + 1 < lines.size(); ++r) {
    const std::string& l = lines[r];
    if (l.empty()) continue;
    const unsigned char first = uint8_t(l.front()), last = uint8_t(l.back());
    EXPECT_FALSE(std::isalnum(first)) << "row " << r << ": " << l;
    EXPECT_FALSE(std::isalnum(last)) << "row " << r << ": " << l;
  }
}
}  // namespace

TEST_F(Tmux, TheChartReadsAsTextAt80x25) {
  write_little_rock(dir);
  start("TERM=xterm-256color");
  ASSERT_TRUE(wait_for("Quit")) << screen();
  // 3 April: the date field first, Escape back to the months (once the
  // screen shows it was taken alone, not as Alt with the next key), D for
  // April, then the day.
  run(tmux + "send-keys b");
  ASSERT_TRUE(wait_for("Enter the beginning day")) << screen();
  run(tmux + "send-keys Escape");
  for (int t = 0; t < 10000 && screen().find("Enter the beginning day") != std::string::npos; t += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  run(tmux + "send-keys d 3 Enter");
  ASSERT_TRUE(wait_for("April 3, 1994")) << screen();
  run(tmux + "send-keys c");
  ASSERT_TRUE(wait_for("Other keys: leave")) << screen();
  // Every text of the chart whole, and none on the frame's sides, at 80 x 25
  // and in a larger terminal.
  for (int size : {0, 1}) {
    SCOPED_TRACE(size ? "200 x 60" : "80 x 25");
    if (size) {
      run(tmux + "resize-window -x 200 -y 60");
      for (int t = 0; t < 10000 && count_lines(screen()) != 60; t += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ASSERT_TRUE(wait_for("Chart of Little Rock")) << screen();
    }
    const std::string s = screen();
    expect_every_text(s);
    expect_frame_sides_clear(s);
  }
  run(tmux + "resize-window -x 80 -y 25");
  ASSERT_TRUE(wait_for("Other keys: leave")) << screen();
  // Back at 80 x 25 every text reads again.
  const std::string s = screen();
  expect_every_text(s);
  expect_frame_sides_clear(s);
  // The title in white, the species in light green.
  const std::string c = screen(true);
  auto ink_of = [&c](const std::string& text) {
    size_t at = c.find(text), sgr = c.rfind("\x1b[38;5;", at);
    return at == std::string::npos || sgr == std::string::npos ? std::string()
                                                               : c.substr(sgr + 7, c.find('m', sgr) - sgr - 7);
  };
  EXPECT_EQ(ink_of("Chart"), "231");
  EXPECT_EQ(ink_of("White"), "83");
  run(tmux + "send-keys Escape");
  ASSERT_TRUE(wait_for("Quit")) << screen();
  run(tmux + "send-keys h");
  EXPECT_EQ(status(), 0);
}

// The real program in a pty that answers as a sixel terminal: from the
// chart's key to its key loop the terminal gets one picture.
TEST(ChartPicture, OpeningTheChartSendsOnePicture) {
  fs::path dir = fs::temp_directory_path() / ("lunafin-e2e-frames-" + std::to_string(getpid()));
  fs::create_directories(dir);
  write_little_rock(dir);
  winsize ws{};
  ws.ws_row = 50;
  ws.ws_col = 100;
  ws.ws_xpixel = 800;
  ws.ws_ypixel = 800;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    std::string bin = std::string(LUNAFIN_BINARY_DIR) + "/lunafin";
    execl(bin.c_str(), "lunafin", nullptr);
    _exit(127);
  }
  std::string seen;
  // Reads until the output holds `text` and then stays quiet for quiet_ms.
  auto read_until = [&](const std::string& text, int quiet_ms) {
    size_t from = seen.size();
    for (int waited = 0; waited < 10000;) {
      pollfd p{master, POLLIN, 0};
      int r = poll(&p, 1, quiet_ms);
      if (r <= 0) {
        if (seen.find(text, from) != std::string::npos) return true;
        waited += quiet_ms;
        continue;
      }
      char buf[65536];
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return false;
      seen.append(buf, size_t(n));
    }
    return false;
  };
  auto type = [&](const std::string& s) { ASSERT_EQ(write(master, s.data(), s.size()), ssize_t(s.size())); };
  ASSERT_TRUE(read_until("Quit", 100));
  type("\x1b[?62;4c");  // a VT340 with sixel graphics answers the query
  read_until("", 100);
  size_t before = seen.size();
  type("c");
  ASSERT_TRUE(read_until("\x1bP", 1500));
  std::string chart = seen.substr(before);
  size_t pictures = 0;
  for (size_t p = 0; (p = chart.find("\x1bP", p)) != std::string::npos; ++p) ++pictures;
  EXPECT_EQ(pictures, 1u);
  EXPECT_NE(chart.find("\"1;1;800;592"), std::string::npos);  // the whole VGA box, 800 x 592 pixels
  type("\x1b");
  ASSERT_TRUE(read_until("Quit", 100));
  type("h");
  for (;;) {
    char buf[4096];
    if (read(master, buf, sizeof buf) <= 0) break;
  }
  int status = -1;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  fs::remove_all(dir);
}
