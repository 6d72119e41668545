// The real program in a real terminal: tmux at 80 x 25.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <sstream>

#include "tmux_session.h"

using e2e::run;
using e2e::Tmux;
namespace fs = std::filesystem;

TEST_F(Tmux, StartsOnTheBlueMainScreenAndEscapeRestoresTheTerminal) {
  start();
  ASSERT_TRUE(wait_for("Quit")) << screen();
  std::string s = screen();
  // The double frame around the whole screen.
  std::istringstream rows(s);
  std::string first, line, last;
  std::getline(rows, first);
  while (std::getline(rows, line))
    if (!line.empty()) last = line;
  EXPECT_EQ(first.rfind("╔", 0), 0u) << s;
  EXPECT_NE(first.find("╗"), std::string::npos) << s;
  EXPECT_EQ(last.rfind("╚", 0), 0u) << s;
  // On blue: CGA 1 is index 19 of the 256-colour palette, or ANSI blue 44
  // where the terminal description tmux gives has 8 or 16 colours.
  std::string colours = screen(true);
  EXPECT_TRUE(colours.find("48;5;19m") != std::string::npos || colours.find("44m") != std::string::npos)
      << colours.substr(0, 300);
  EXPECT_EQ(flags().substr(0, 1), "1");  // on the alternate screen
  EXPECT_EQ(s.find("shell before"), std::string::npos);

  run(tmux + "send-keys Escape");
  ASSERT_TRUE(wait_file(dir / "status")) << screen();
  std::ifstream st(dir / "status");
  int status = -1;
  st >> status;
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(wait_for("shell before", 2000)) << screen();  // the user's screen is back
  EXPECT_EQ(flags(), "0 1 0\n");                            // main screen, cursor shown, mouse reporting off
  EXPECT_TRUE(fs::exists(dir / "userpro.fil"));
}

TEST_F(Tmux, ClosingTheTerminalShutsDownInOrder) {
  start();
  ASSERT_TRUE(wait_for("Quit")) << screen();
  // SIGHUP as when the window closes; the profile is still written.
  signal("HUP");
  ASSERT_TRUE(wait_file(dir / "status")) << screen();
  EXPECT_TRUE(fs::exists(dir / "userpro.fil"));
  EXPECT_TRUE(wait_for("shell before", 2000)) << screen();
}

TEST_F(Tmux, ProfileMessageAppearsOnTheRestoredScreen) {
  fs::create_directory(dir / "userpro.fil");  // in the way: the profile cannot be created
  start();
  ASSERT_TRUE(wait_file(dir / "status")) << screen();
  std::ifstream st(dir / "status");
  int status = 0;
  st >> status;
  EXPECT_NE(status, 0) << screen();
  // Printed after the alternate screen was left, so it stays on the user's screen.
  std::string s = screen();
  size_t before = s.find("shell before"), message = s.find("Sorry, couldn't create a file named \"USERPRO.FIL\"!");
  ASSERT_NE(message, std::string::npos) << s;
  EXPECT_LT(before, message);
}

TEST(NotATerminal, FailsAtOnceWithAMessage) {
  std::string bin = std::string(LUNAFIN_BINARY_DIR) + "/lunafin";
  std::string out = run("'" + bin + "' </dev/null 2>&1 >/dev/null; echo status=$?");
  EXPECT_NE(out.find("terminal"), std::string::npos) << out;
  EXPECT_EQ(out.find("status=0"), std::string::npos) << out;
}

TEST_F(Tmux, ChartOpensFromTheMenuAndComesBackToTheSameScreen) {
  start();
  ASSERT_TRUE(wait_for("Quit")) << screen();
  const std::string menu = screen();
  run(tmux + "send-keys c");
  // The chart replaces the text screen with its picture (symbols in tmux).
  for (int t = 0; t < 10000 && screen().find("Quit") != std::string::npos; t += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(screen().find("Quit"), std::string::npos) << screen();
  run(tmux + "send-keys Escape");
  EXPECT_TRUE(wait_screen(menu)) << screen();
  run(tmux + "send-keys h");
  EXPECT_EQ(status(), 0);
}

TEST_F(Tmux, SmallerTerminalShowsANoticeThenTheScreenAsItWas) {
  start();
  ASSERT_TRUE(wait_for("Quit")) << screen();
  const std::string menu = screen();
  run(tmux + "resize-window -x 60 -y 20");
  EXPECT_TRUE(wait_for("of 80 x 25 characters.")) << screen();
  run(tmux + "resize-window -x 80 -y 25");
  EXPECT_TRUE(wait_screen(menu)) << screen();
  run(tmux + "send-keys Escape");
  EXPECT_EQ(status(), 0);
}

TEST_F(Tmux, TerminationInADialogWritesTheProfileAndRestoresTheTerminal) {
  start();
  ASSERT_TRUE(wait_for("Quit")) << screen();
  run(tmux + "send-keys f");  // the printer pages
  ASSERT_TRUE(wait_for("'Enter' Keeps 'ESC' Exits")) << screen();
  signal("TERM");
  status();
  EXPECT_TRUE(wait_file(dir / "userpro.fil"));
  EXPECT_TRUE(wait_for("shell before", 2000)) << screen();
  EXPECT_EQ(flags(), "0 1 0\n");
}

TEST_F(Tmux, TerminationWhileAPrinterTakesNothingEndsAsQuitDoes) {
  // A FIFO held open but never read: a chart print fills it and the
  // printer stalls. SIGTERM still ends the run in order, profile written.
  ASSERT_EQ(mkfifo((dir / "lp.fifo").c_str(), 0600), 0);
  ASSERT_EQ(std::system(("sh -c 'exec 3<>\"" + (dir / "lp.fifo").string() + "\"; sleep 30' >/dev/null 2>&1 &").c_str()),
            0);
  start("LUNAFIN_LPT1=lp.fifo");
  ASSERT_TRUE(wait_for("Quit")) << screen();
  run(tmux + "send-keys c");
  for (int t = 0; t < 10000 && screen().find("Quit") != std::string::npos; t += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Prints until one stalls: the program then waits for the output (the
  // FIFO, the terminal and its wake pipe) a slice at a time. Until then each
  // print is taken whole and the chart waits for keys again, polling the
  // terminal and its wake pipe between its clock's ticks.
  int fifo = open((dir / "lp.fifo").c_str(), O_RDONLY | O_NONBLOCK);  // sees what is queued, reads nothing
  ASSERT_GE(fifo, 0);
  auto queued = [&] {
    int n = -1;
    return ioctl(fifo, FIONREAD, &n) == 0 ? n : -1;
  };
  const pid_t pid = program();
  auto stalled = [&] { return poll_limit(pid, 3) > 0; };
  auto in_chart = [&] { return poll_limit(pid, 2) > 0; };
  for (int i = 0; i < 4 && !stalled(); ++i) {
    const int before = queued();
    run(tmux + "send-keys p");
    for (int t = 0; t < 10000 && !stalled() && !(queued() > before && in_chart()); t += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(stalled()) << queued() << " bytes queued\n" << screen();
  EXPECT_GT(queued(), 0);
  close(fifo);
  signal("TERM");
  EXPECT_EQ(status(), 0) << screen();
  EXPECT_TRUE(fs::exists(dir / "userpro.fil"));
  EXPECT_TRUE(wait_for("shell before", 2000)) << screen();
  EXPECT_EQ(flags(), "0 1 0\n");
}

TEST_F(Tmux, SignalsThatEndTheProcessRestoreTheTerminalAndLeaveTheProfile) {
  // A crash, and the signals whose default ends the process: the terminal
  // comes back and the profile is left as it was (here: none).
  for (const char* sig : {"SEGV", "QUIT", "USR1", "ALRM"}) {
    SCOPED_TRACE(sig);
    fs::remove(dir / "status");
    // A new server for every signal: one that is still going away can keep
    // the old socket name busy.
    run(tmux + "kill-server 2>/dev/null");
    tmux = "tmux -L " + dir.filename().string() + "-" + sig + " -f /dev/null ";
    start();
    ASSERT_TRUE(wait_for("Quit")) << screen();
    signal(sig);
    EXPECT_NE(status(), 0);
    EXPECT_TRUE(wait_for("shell before", 2000)) << screen();
    EXPECT_EQ(flags(), "0 1 0\n");
    EXPECT_FALSE(fs::exists(dir / "userpro.fil"));
  }
}

TEST_F(Tmux, NoQueryBecomesThePaneTitle) {
  start();
  ASSERT_TRUE(wait_for("Quit")) << screen();
  std::string title = run(tmux + "display -p '#{pane_title}'");
  EXPECT_EQ(title.find("Gi="), std::string::npos) << title;
  run(tmux + "send-keys h");
  EXPECT_EQ(status(), 0);
  title = run(tmux + "display -p '#{pane_title}'");
  EXPECT_EQ(title.find("Gi="), std::string::npos) << title;
}

TEST_F(Tmux, NoColorGivesTheMonochromeScreen) {
  start("NO_COLOR=1");
  ASSERT_TRUE(wait_for("Quit")) << screen();
  std::string colours = screen(true);
  // Monochrome attributes: no blue anywhere, the frame in normal video.
  EXPECT_EQ(colours.find("48;5;19m"), std::string::npos) << colours.substr(0, 300);
  EXPECT_EQ(colours.find("44m"), std::string::npos) << colours.substr(0, 300);
  run(tmux + "send-keys Escape");
  EXPECT_EQ(status(), 0);
}

// The year from LUNAFIN_YEAR reaches the title: choosing April 3 in a 2027
// run shows it with 2027, whose April starts on a Thursday in the calendar.
TEST_F(Tmux, DirectionPromptsShowOnceTheMilesAreKeyed) {
  // A place added by miles: after each distance its leg's prompt stands in
  // the sentence, right after "miles", while the direction key is awaited.
  start();
  ASSERT_TRUE(wait_for("Quit")) << screen();
  run(tmux + "send-keys e");
  ASSERT_TRUE(wait_for("Type 'A' to add")) << screen();
  run(tmux + "send-keys a");
  ASSERT_TRUE(wait_for("Please give this place a name")) << screen();
  run(tmux + "send-keys Pond Enter");
  ASSERT_TRUE(wait_for("[Y/n]?")) << screen();
  run(tmux + "send-keys y");
  ASSERT_TRUE(wait_for("│ Pond is 0   miles N/S of Almyra ")) << screen();
  run(tmux + "send-keys 12 Enter");
  EXPECT_TRUE(wait_for("│ Pond is 12  miles N/S of Almyra ")) << screen();
  run(tmux + "send-keys n");
  ASSERT_TRUE(wait_for("│ Pond is 0   miles E/W of Almyra ")) << screen();
  run(tmux + "send-keys 5 Enter");
  EXPECT_TRUE(wait_for("│ Pond is 5   miles E/W of Almyra ")) << screen();
  run(tmux + "send-keys w");
  ASSERT_TRUE(wait_for("Care to add another?")) << screen();
  run(tmux + "send-keys n q h");
  EXPECT_EQ(status(), 0);
}

TEST_F(Tmux, YearOfTheRunInTheCalendarAndTheTitle) {
  start("LUNAFIN_YEAR=2027");
  ASSERT_TRUE(wait_for("Quit")) << screen();
  EXPECT_NE(screen().find(", 2027 "), std::string::npos) << screen();
  run(tmux + "send-keys b");
  ASSERT_TRUE(wait_for("Enter the beginning day")) << screen();
  run(tmux + "send-keys Escape");  // back to the month list, once the Escape stands alone
  for (int t = 0; t < 10000 && screen().find("Enter the beginning day") != std::string::npos; t += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  run(tmux + "send-keys d");  // April
  ASSERT_TRUE(wait_for("│              1  2  3 │")) << screen();
  run(tmux + "send-keys 3 Enter");
  ASSERT_TRUE(wait_for("Predictions for Almyra on April 3, 2027")) << screen();
  run(tmux + "send-keys h");
  EXPECT_EQ(status(), 0);
}

// A terminal left in origin mode with a scroll region: the main screen still
// fills all 25 rows from the top, and the shell's screen comes back.
TEST_F(Tmux, OriginModeAndAScrollRegionLeftOnDoNotMoveTheScreen) {
  start("printf '\\033[?6h\\033[5;20r'\n");
  ASSERT_TRUE(wait_for("Quit")) << screen();
  std::string s = screen();
  std::istringstream rows(s);
  std::vector<std::string> lines;
  for (std::string line; std::getline(rows, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 25u) << s;
  EXPECT_EQ(lines[0].rfind("╔", 0), 0u) << s;
  EXPECT_EQ(lines[24].rfind("╚", 0), 0u) << s;
  run(tmux + "send-keys Escape");
  EXPECT_EQ(status(), 0);
  EXPECT_TRUE(wait_for("shell before", 2000)) << screen();
}

namespace {
// The background of every cell of a capture with escapes (-e -N): the last
// SGR background in force, "" for the terminal's own.
std::vector<std::vector<std::string>> backgrounds(const std::string& capture) {
  std::vector<std::vector<std::string>> rows(1);
  std::string bg;
  for (size_t i = 0; i < capture.size();) {
    unsigned char b = uint8_t(capture[i]);
    if (b == '\n') {
      rows.emplace_back();
      ++i;
    } else if (b == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = capture.find_first_of("ABCDEFGHJKSTfmhlr", i + 2);
      if (end == std::string::npos) break;
      if (capture[end] == 'm') {
        std::vector<std::string> p;
        std::istringstream in(capture.substr(i + 2, end - i - 2));
        for (std::string v; std::getline(in, v, ';');) p.push_back(v);
        if (p.empty()) p.push_back("0");
        for (size_t k = 0; k < p.size(); ++k) {
          if (p[k] == "0" || p[k] == "" || p[k] == "49")
            bg.clear();
          else if ((p[k] == "48" || p[k] == "38") && k + 1 < p.size()) {
            size_t n = p[k + 1] == "5" ? 2 : 4;
            std::string v = p[k];
            for (size_t j = 1; j <= n && k + j < p.size(); ++j) v += ";" + p[k + j];
            if (p[k] == "48") bg = v;
            k += n;
          } else if (p[k].size() == 2 && p[k][0] == '4') {
            bg = p[k];
          }
        }
      }
      i = end + 1;
    } else {
      size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      rows.back().push_back(bg);
      i += len;
    }
  }
  return rows;
}
}  // namespace

// In a terminal larger than the page the cells beside and under it are
// black, the border around the PC's screen, not the terminal's background.
TEST_F(Tmux, ALargerTerminalShowsBlackAroundThePage) {
  start("", 100, 30);
  ASSERT_TRUE(wait_for("Quit")) << screen();
  const auto bg = backgrounds(run(tmux + "capture-pane -p -e -N"));
  ASSERT_GE(bg.size(), 30u);
  const std::string page_blue = bg[1][1];
  EXPECT_FALSE(page_blue.empty());
  for (int r = 0; r < 30; ++r) {
    ASSERT_EQ(bg[size_t(r)].size(), 100u) << "row " << r;
    for (int c = r < 25 ? 80 : 0; c < 100; ++c) {
      const std::string& b = bg[size_t(r)][size_t(c)];
      ASSERT_TRUE(b == "40" || b == "48;5;16" || b == "48;2;0;0;0")
          << "row " << r << " column " << c << ": '" << b << "'";
    }
  }
  run(tmux + "send-keys Escape");
  EXPECT_EQ(status(), 0);
}
