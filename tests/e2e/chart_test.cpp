// The chart in real terminals: its texts read back from tmux as text, and a
// sixel terminal given one picture when the chart opens.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>

#include "tmux_session.h"

using e2e::Tmux;
using e2e::run;
namespace fs = std::filesystem;

namespace {
// Little Rock as one of the user's places.
void write_little_rock(const fs::path& dir) {
  std::ofstream(dir / "userpro.fil") << "A U A  46 LPT1        LAT    LON  TimeZone \n"
                                     << "........NAME........ ##,## ###,## ##\n"
                                     << "Little Rock          34,45  92,17  6\n";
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
  const std::string s = screen();
  for (const char* text : {"Chart of Little Rock Predictions", "White Bass", "Rise", "1:22", "Moon is 46% illuminated",
                           "am Sun Apr 03 pm", "100.0", "Largemouth Bass"})
    EXPECT_NE(s.find(text), std::string::npos) << text << " in\n" << s;
  // The title in white, the species in light green.
  const std::string c = screen(true);
  auto ink_of = [&c](const std::string& text) {
    size_t at = c.find(text), sgr = c.rfind("\x1b[38;5;", at);
    return at == std::string::npos || sgr == std::string::npos ? std::string() : c.substr(sgr + 7, c.find('m', sgr) - sgr - 7);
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
