// The terminal front end on a pseudo-terminal: what the program sees of the
// bytes typed, what the terminal receives, signals and the restored state.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "frontend/terminal/terminal.h"
#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"
#include "platform/video.h"

namespace {
class Pty : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TERM", "xterm-256color", 1);
    unsetenv("TMUX");
    unsetenv("STY");
    unsetenv("COLORTERM");
    unsetenv("NO_COLOR");
    open_pty(80, 25);
  }
  void TearDown() override {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
  void open_pty(int cols, int rows) {
    winsize ws{};
    ws.ws_col = uint16_t(cols);
    ws.ws_row = uint16_t(rows);
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
    fcntl(master, F_SETFL, O_NONBLOCK);
  }
  // Everything the front end wrote: the pty hands it on a moment later, so
  // up to 200 ms for the first bytes, then until 20 ms pass without more.
  std::string output() {
    std::string s;
    char buf[65536];
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, s.empty() ? 200 : 20) <= 0) break;
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, size_t(n));
    }
    return s;
  }
  // A VGA picture in the framebuffer, every pixel `colour`.
  PcFramebuffer& vga_picture(uint8_t colour) {
    PcFramebuffer& fb = pc_framebuffer();
    fb.active = true;
    fb.width = 640;
    fb.height = 480;
    fb.colours = 16;
    std::memset(fb.pixels, colour, sizeof fb.pixels);
    ++fb.generation;
    return fb;
  }
  void type(const std::string& s) { ASSERT_EQ(write(master, s.data(), s.size()), ssize_t(s.size())); }
  std::vector<int> queued() {
    std::vector<int> v;
    while (pc_console_queued() > 0) v.push_back(pc_console_read_key());
    return v;
  }
  int master = -1, slave = -1;
};
}  // namespace

TEST_F(Pty, TakesOverTheTerminalAndGivesItBack) {
  termios before{};
  tcgetattr(slave, &before);
  {
    TerminalFrontend fe(slave, slave);
    pc_attach(&fe);
    std::string init = output();
    EXPECT_NE(init.find("\x1b[?1049h"), std::string::npos);  // alternate screen
    EXPECT_NE(init.find("\x1b[?1003h"), std::string::npos);  // any-motion mouse
    EXPECT_NE(init.find("\x1b[?1006h"), std::string::npos);  // SGR reports
    EXPECT_NE(init.find("\x1b[c"), std::string::npos);       // device attributes asked
    termios raw{};
    tcgetattr(slave, &raw);
    EXPECT_EQ(raw.c_lflag & (ISIG | ICANON | ECHO), 0u);  // Ctrl+C must arrive as a byte
    EXPECT_EQ(fe.colour_mode(), ColourMode::INDEXED);
    EXPECT_TRUE(fe.has_mouse());
    type("\x1b[?62;4c");  // a sixel terminal answers
    fe.poll_input();
    pc_attach(nullptr);
  }
  std::string done = output();
  EXPECT_NE(done.find("\x1b[?1049l"), std::string::npos);
  EXPECT_NE(done.find("\x1b[?1003l"), std::string::npos);
  EXPECT_NE(done.find("\x1b[?25h"), std::string::npos);
  termios after{};
  tcgetattr(slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

// A terminal left in origin mode with a scroll region would put every cursor
// move inside the region: both are reset when the terminal is taken, and
// given back at the end where the terminal told what they were.
TEST_F(Pty, OriginModeAndScrollRegionAreResetAndGivenBack) {
  struct Case {
    const char* answers;  // what the terminal answers to the start-up queries
    const char* back;     // what the end gives back before leaving the alternate screen
  };
  const Case cases[] = {
      {"\x1b[?6;1$y\x1bP1$r5;20r\x1b\\\x1b[?62;4c", "\x1b[5;20r\x1b[?6h"},
      {"\x1b[?6;2$y\x1bP1$r3;25r\x1b\\\x1b[?62;4c", "\x1b[3;25r"},
      {"\x1b[?6;2$y\x1bP1$r1;25r\x1b\\\x1b[?62;4c", ""},  // the defaults: nothing to give back
      {"\x1b[?62;4c", ""},                                // a terminal that cannot tell
  };
  for (const Case& c : cases) {
    std::string done;
    {
      TerminalFrontend fe(slave, slave);
      pc_attach(&fe);
      std::string init = output();
      size_t queries = init.find("\x1b[?6$p\x1bP$qr\x1b\\"), alternate = init.find("\x1b[?1049h");
      size_t reset = init.find("\x1b[?6l\x1b[r");
      ASSERT_NE(queries, std::string::npos);
      ASSERT_NE(reset, std::string::npos);
      EXPECT_LT(queries, alternate);  // asked before anything changes them
      EXPECT_LT(alternate, reset);
      type(c.answers);
      fe.wait_input(100);
      fe.poll_input();
      pc_attach(nullptr);
    }
    done = output();
    size_t leave = done.find("\x1b[?1049l");
    ASSERT_NE(leave, std::string::npos) << c.answers;
    std::string before_leaving = done.substr(0, leave);
    if (*c.back) {
      EXPECT_NE(before_leaving.find(c.back), std::string::npos) << c.answers;
    } else {
      EXPECT_EQ(before_leaving.find("r\x1b"), std::string::npos) << c.answers;
      EXPECT_EQ(before_leaving.find("\x1b[?6h"), std::string::npos) << c.answers;
    }
  }
}

TEST_F(Pty, KeysReachTheConsoleQueue) {
  TerminalFrontend fe(slave, slave);
  pc_attach(&fe);
  type("a\x1b[A\r\x7f\x1b[1;5D");
  fe.wait_input(500);
  fe.poll_input();
  EXPECT_EQ(queued(), (std::vector<int>{'a', 0, 72, 13, 8, 0, 115}));

  // A wait with a timeout and no input returns with nothing.
  fe.wait_input(30);
  EXPECT_EQ(queued(), std::vector<int>{});

  // A lone Escape is delivered once the short timeout has passed.
  type("\x1b");
  fe.wait_input(1000);
  EXPECT_EQ(queued(), std::vector<int>{27});

  // Ctrl+C without a break handler is the key 3; with one it calls it.
  type("\x03");
  fe.wait_input(500);
  EXPECT_EQ(queued(), std::vector<int>{3});
  static int breaks = 0;
  pc_break_set_handler([] { ++breaks; });
  type("\x03");
  fe.wait_input(500);
  pc_break_check();
  EXPECT_EQ(breaks, 1);
  pc_break_set_handler(nullptr);
  pc_attach(nullptr);
}

TEST_F(Pty, PresentsOnlyChangesAndHoldsWhileTheDisplayIsOff) {
  TerminalFrontend fe(slave, slave);
  pc_attach(&fe);
  output();
  fe.present(true);
  std::string first = output();
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos);  // the first paint is whole
  fe.present(true);
  EXPECT_EQ(output(), "");  // nothing changed
  pc_video_display_off();
  pc_video_set_cursor(5, 5);
  pc_video_write_char_attr('Z', 0x1E, 1);
  fe.present(true);
  EXPECT_EQ(output(), "");  // held during a restacking
  pc_video_display_on();
  fe.present(true);
  std::string change = output();
  EXPECT_NE(change.find('Z'), std::string::npos);
  EXPECT_LT(change.size(), 40u);
  pc_attach(nullptr);
}

TEST_F(Pty, TerminationSignalsEndTheProgramAsQuitDoes) {
  for (int sig : {SIGTERM, SIGHUP}) {
    TerminalFrontend fe(slave, slave);
    pc_attach(&fe);
    raise(sig);
    EXPECT_THROW(fe.wait_input(-1), PcShutdownRequest) << sig;
    pc_attach(nullptr);
  }
}

TEST_F(Pty, TerminationEndsTheRunWhileTheTerminalTakesNothing) {
  // Nobody reads the terminal, so output stops; SIGTERM comes while the
  // program is writing. The output is given up, the run ends as Quit does
  // and the terminal's modes come back. In a child, so a hang shows as one.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int code = 1;
    {
      TerminalFrontend fe(slave, slave);
      pc_attach(&fe);
      // SIGTERM once the terminal takes nothing more: the pty's buffer is
      // full, so the program's output waits.
      std::thread term([this] {
        for (int t = 0; t < 10000; ++t) {
          pollfd p{slave, POLLOUT, 0};
          if (poll(&p, 1, 0) == 0) break;
          usleep(1000);
        }
        kill(getpid(), SIGTERM);
      });
      try {
        for (int i = 0;; ++i) {
          for (int row = 0; row < PC_ROWS; ++row) {
            pc_video_set_cursor(row, 0);
            pc_video_write_char_attr(uint8_t('A' + i % 26), uint8_t(0x10 + i % 7), PC_COLS);
          }
          fe.present(true);
          fe.poll_input();
        }
      } catch (const PcShutdownRequest&) {
        code = 0;
      }
      term.join();
      pc_attach(nullptr);
    }
    _exit(code);
  }
  int status = -1;
  for (int t = 0; t < 100 && waitpid(pid, &status, WNOHANG) == 0; ++t) usleep(100000);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "still writing 10 s after SIGTERM";
    return;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(Pty, HangupEndsTheProgram) {
  TerminalFrontend fe(slave, slave);
  pc_attach(&fe);
  close(master);
  master = -1;
  EXPECT_THROW(fe.wait_input(-1), PcShutdownRequest);
  pc_attach(nullptr);
}

TEST_F(Pty, SmallTerminalIsAskedToGrowThenShowsANotice) {
  close(master);
  close(slave);
  open_pty(60, 20);
  TerminalFrontend fe(slave, slave);
  pc_attach(&fe);
  std::string init = output();
  EXPECT_NE(init.find("\x1b[8;25;80t"), std::string::npos);
  fe.present(true);
  std::string notice = output();
  EXPECT_NE(notice.find("80 x 25"), std::string::npos);
  // Resized to fit: the screen comes back, whole.
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  ioctl(master, TIOCSWINSZ, &ws);
  raise(SIGWINCH);
  fe.present(true);
  std::string back = output();
  EXPECT_NE(back.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(back.find("80 x 25"), std::string::npos);
  pc_attach(nullptr);
}

TEST_F(Pty, ColoursAsTheTerminalAnswersBeyondItsDescription) {
  // TERM=xterm describes 8 colours; xterm itself answers that it has more.
  struct Case {
    const char* term;
    const char* colorterm;
    const char* answer;  // before the device attributes
    ColourMode mode;
    bool asked;
  } cases[] = {
      {"xterm", nullptr, "", ColourMode::ANSI16, true},  // no answer: as the description says
      {"xterm", nullptr, "\x1bP1+r636f6c6f7273=323536\x1b\\", ColourMode::INDEXED, true},
      {"xterm", nullptr, "\x1bP1+r636f6c6f7273=323536;524742=38\x1b\\", ColourMode::DIRECT, true},
      {"xterm", nullptr, "\x1bP1+r636f6c6f7273=3136\x1b\\", ColourMode::ANSI16, true},  // 16: no more than before
      {"xterm", nullptr, "\x1bP0+r636f6c6f7273\x1b\\", ColourMode::ANSI16, true},       // not known
      // What xterm answers: no XTGETTCAP, but palette entry 255 and the direct colour kept.
      {"xterm", nullptr, "\x1b]4;255;rgb:eeee/eeee/eeee\x07", ColourMode::INDEXED, true},
      {"xterm", nullptr, "\x1b]4;255;rgb:eeee/eeee/eeee\x07\x1bP1$r0;38:2::1:2:3m\x1b\\", ColourMode::DIRECT, true},
      {"xterm-256color", nullptr, "\x1bP1+r636f6c6f7273=323536;524742=38\x1b\\", ColourMode::DIRECT, true},
      {"xterm", "truecolor", "", ColourMode::DIRECT, false},  // COLORTERM says it: nothing to ask
      {"xterm", "24bit", "", ColourMode::DIRECT, false},
  };
  for (const Case& c : cases) {
    setenv("TERM", c.term, 1);
    if (c.colorterm) setenv("COLORTERM", c.colorterm, 1);
    TerminalFrontend fe(slave, slave);
    pc_attach(&fe);
    std::string init = output();
    EXPECT_EQ(init.find("\x1bP+q636f6c6f7273") != std::string::npos, c.asked) << c.term << " " << c.answer;
    type(std::string(c.answer) + "\x1b[?1;2c");
    fe.poll_input();
    EXPECT_EQ(fe.colour_mode(), c.mode) << c.term << " " << c.answer;
    // The first screen was painted in the old colours: all of it again, at
    // once (the program may be waiting for a key).
    const std::string repaint = output();
    if (c.mode == ColourMode::DIRECT && c.asked) {
      EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos) << c.answer;
      EXPECT_NE(repaint.find("48;2;"), std::string::npos) << c.answer;
    }
    if (c.mode == ColourMode::INDEXED) {
      EXPECT_NE(repaint.find("48;5;"), std::string::npos) << c.answer;
    }
    // An answer after the device attributes changes nothing.
    type("\x1bP1+r636f6c6f7273=323536;524742=38\x1b\\");
    fe.poll_input();
    EXPECT_EQ(fe.colour_mode(), c.mode) << "late answer, " << c.term << " " << c.answer;
    pc_attach(nullptr);
    output();
    unsetenv("COLORTERM");
  }
  setenv("TERM", "xterm-256color", 1);
}

TEST_F(Pty, ColourAnswerThatComesAsTheChartOpensTakesEffectInTheChart) {
  // A slow link: the chart opens before the terminal answered, and the
  // colour answer arrives while the chart waits for the answers.
  setenv("TERM", "xterm", 1);
  {
    TerminalFrontend fe(slave, slave);
    pc_attach(&fe);
    output();
    type("\x1b]4;255;rgb:eeee/eeee/eeee\x07\x1b[?1;2c");
    PcFramebuffer& fb = vga_picture(1);
    fe.graphics_changed(true);
    EXPECT_EQ(fe.colour_mode(), ColourMode::INDEXED);
    EXPECT_EQ(fe.graphics_protocol(), GraphicsProtocol::SYMBOLS);
    fe.present(true);
    EXPECT_NE(output().find("48;5;"), std::string::npos);  // the chart in the answered colours
    fe.graphics_changed(false);
    fb.active = false;
    fe.present(true);
    EXPECT_NE(output().find("48;5;"), std::string::npos);  // and the text page after it
    pc_attach(nullptr);
  }
  setenv("TERM", "xterm-256color", 1);
}

// On the chart one framebuffer pixel of pointer motion is one mickey: the
// time cursor, which moves a column a mickey, stays under the pointer. The
// menus keep counting 8 pixels a cell through the program's ratio.
TEST_F(Pty, OnTheChartThePointerMovesByFramebufferPixels) {
  for (int cols : {80, 160}) {
    winsize ws{};
    ws.ws_col = uint16_t(cols);
    ws.ws_row = 25;
    ioctl(master, TIOCSWINSZ, &ws);
    TerminalFrontend fe(slave, slave);
    pc_attach(&fe);
    int buttons = 0;
    pc_mouse_reset(buttons);
    pc_mouse_set_ratio(48, 48);  // the program's ratio: 48 mickeys a cell
    type("\x1b[?1;2c");          // no pictures: text and symbols over the whole terminal
    fe.poll_input();
    auto moved = [&](const std::string& reports) {
      int h = 0, v = 0;
      pc_mouse_read_motion(h, v);
      type(reports);
      fe.poll_input();
      pc_mouse_read_motion(h, v);
      return h;
    };
    EXPECT_EQ(moved("\x1b[<35;11;5M\x1b[<35;12;5M"), 48) << cols;  // the menus: a cell is 8 pixels
    PcFramebuffer& fb = pc_framebuffer();
    fb.active = true, fb.width = 640, fb.height = 480, fb.colours = 16;
    ++fb.generation;
    fe.graphics_changed(true);
    output();
    EXPECT_EQ(moved("\x1b[<35;11;5M"), 0) << "the first report only places the pointer";
    EXPECT_EQ(moved("\x1b[<35;12;5M"), 640 / cols) << cols;       // one cell: its framebuffer pixels
    EXPECT_EQ(moved("\x1b[<35;2;5M"), -10 * 640 / cols) << cols;  // ten back
    EXPECT_EQ(moved("\x1b[<35;" + std::to_string(cols) + ";5M"), (cols - 2) * 640 / cols) << cols;
    fe.graphics_changed(false);
    fb.active = false;
    EXPECT_EQ(moved("\x1b[<35;11;5M"), 0);
    EXPECT_EQ(moved("\x1b[<35;12;5M"), 48) << "the menus again";
    pc_attach(nullptr);
    output();
  }
}

TEST_F(Pty, NoColorMakesAMonochromePc) {
  setenv("NO_COLOR", "1", 1);
  TerminalFrontend fe(slave, slave);
  pc_attach(&fe);
  EXPECT_EQ(pc_video_mode(), 7);
  EXPECT_EQ(fe.colour_mode(), ColourMode::MONO);
  pc_attach(nullptr);
  unsetenv("NO_COLOR");
}

TEST_F(Pty, GraphicsUseWhatTheTerminalAnswered) {
  struct Case {
    const char* answer;
    GraphicsProtocol protocol;
    const char* frame_start;
  } cases[] = {
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", GraphicsProtocol::KITTY, "\x1b_G"},
      {"\x1b[?62;4;22c", GraphicsProtocol::SIXEL, "\x1bP"},
      {"\x1b[?1;2c", GraphicsProtocol::SYMBOLS, nullptr},
  };
  for (const Case& c : cases) {
    TerminalFrontend fe(slave, slave);
    pc_attach(&fe);
    type(c.answer);
    PcFramebuffer& fb = vga_picture(0);
    for (int x = 0; x < 640; ++x) fb.pixels[240 * 640 + x] = 14;
    fe.graphics_changed(true);
    EXPECT_EQ(fe.graphics_protocol(), c.protocol);
    output();
    // While keys wait in the queue a polling present skips the frame...
    pc_console_push_key('x');
    fe.present(false);
    EXPECT_EQ(output(), "");
    pc_console_clear();
    // ...and a waiting one always shows it, once.
    fe.present(true);
    std::string frame = output();
    EXPECT_GT(frame.size(), 30u);
    if (c.frame_start) {
      EXPECT_NE(frame.find(c.frame_start), std::string::npos);
    }
    fe.present(true);
    EXPECT_EQ(output(), "");
    fe.graphics_changed(false);
    fb.active = false;
    fe.present(true);
    EXPECT_NE(output().find("\x1b[2J"), std::string::npos);  // the text page again, whole
    pc_attach(nullptr);
    output();
  }
}

TEST_F(Pty, EverySignalThatEndsTheProcessRestoresTheTerminalFirst) {
  // Crashes and the signals whose default ends the process: the terminal is
  // put back, then the signal ends the process as it would have.
  for (int sig : {SIGABRT, SIGSEGV, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGPROF, SIGRTMIN + 2}) {
    termios before{};
    tcgetattr(slave, &before);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      TerminalFrontend fe(slave, slave);
      ssize_t n = write(slave, "RUNNING", 7);
      (void)n;
      raise(sig);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);  // re-raised, not swallowed
    std::string out = output();
    size_t running = out.find("RUNNING");
    ASSERT_NE(running, std::string::npos) << sig;
    std::string after = out.substr(running + 7);
    EXPECT_NE(after.find("\x1b[?1049l"), std::string::npos) << sig;  // off the alternate screen
    EXPECT_NE(after.find("\x1b[?25h"), std::string::npos) << sig;    // cursor back
    EXPECT_NE(after.find("\x1b[?1003l"), std::string::npos) << sig;  // mouse off
    termios now{};
    tcgetattr(slave, &now);
    EXPECT_EQ(now.c_lflag, before.c_lflag) << sig;
  }
}

TEST_F(Pty, SignalsStartedIgnoredStayIgnoredAndAllAreGivenBack) {
  // Started with SIGUSR1 and SIGHUP ignored (nohup, a background job): they
  // end nothing during the run. Afterwards every signal is handled as before.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGUSR1, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    signal(SIGALRM, SIG_DFL);
    int code = 0;
    {
      TerminalFrontend fe(slave, slave);
      pc_attach(&fe);
      raise(SIGUSR1);
      raise(SIGHUP);
      if (pc_shutdown_requested()) code |= 1;
      pc_attach(nullptr);
    }
    auto handler = [](int sig) {
      struct sigaction sa {};
      sigaction(sig, nullptr, &sa);
      return sa.sa_handler;
    };
    if (handler(SIGUSR1) != SIG_IGN || handler(SIGHUP) != SIG_IGN) code |= 2;
    for (int s : {SIGPIPE, SIGXFSZ, SIGALRM, SIGTERM})
      if (handler(s) != SIG_DFL) code |= 4;
    _exit(code);
  }
  int status = -1;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a shutdown asked, 2: ignored signals not kept, 4: others not given back";
}

TEST_F(Pty, AFileSizeLimitFailsTheWriteInsteadOfEndingTheRun) {
  // Past RLIMIT_FSIZE (ulimit -f) the kernel sends SIGXFSZ. With the
  // terminal up, the write fails with EFBIG as on a full disk and the run
  // goes on, so a print or a save can say so and the profile is not lost.
  char path[] = "/tmp/lunafin-fsize-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  unlink(path);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    TerminalFrontend fe(slave, slave);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    char block[8192] = {};
    ssize_t first = write(fd, block, sizeof block);  // cut at the limit
    ssize_t second = write(fd, block, sizeof block);
    _exit(first == 4096 && second < 0 && errno == EFBIG ? 0 : 3);
  }
  close(fd);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit " + std::to_string(WEXITSTATUS(status)));
}

TEST_F(Pty, AnswersCountOnlyWhileTheyAreAwaited) {
  // After the device attributes answered, a kitty or sixel answer, or a
  // window or cell size, is no answer to us: nothing changes.
  for (const char* late : {"\x1b_Gi=31;OK\x1b\\", "\x1b[?62;4c", "\x1b[4;340;1200t"}) {
    TerminalFrontend fe(slave, slave);
    pc_attach(&fe);
    type("\x1b[?1;2c");
    fe.wait_input(50);
    type(late);
    fe.wait_input(50);
    EXPECT_EQ(fe.best_graphics_mode(), 2) << late;  // the window's pixels are still unknown
    fe.graphics_changed(true);
    EXPECT_EQ(fe.graphics_protocol(), GraphicsProtocol::SYMBOLS) << late;
    fe.graphics_changed(false);
    pc_attach(nullptr);
  }
  // Sizes beyond any real terminal's count for nothing even when awaited: the
  // chart's frame stays small and is drawn at once.
  TerminalFrontend fe(slave, slave);
  pc_attach(&fe);
  type("\x1b[6;100000;100000t\x1b[4;99999;99999t\x1b[?62;4c");
  PcFramebuffer& fb = vga_picture(1);
  fe.graphics_changed(true);
  EXPECT_EQ(fe.graphics_protocol(), GraphicsProtocol::SIXEL);
  EXPECT_EQ(fe.best_graphics_mode(), 2);
  output();
  fe.present(true);
  std::string frame = output();
  EXPECT_GT(frame.size(), 100u);
  EXPECT_LT(frame.size(), 4u << 20);
  fe.graphics_changed(false);
  fb.active = false;
  pc_attach(nullptr);
}

TEST_F(Pty, EscapeWaitsForTheRestOfASplitSequence) {
  // An arrow split by 60 ms (a slow link) is still the arrow; ESCDELAY sets
  // the wait as it does for ncurses programs.
  struct Case {
    const char* escdelay;
    int delay_ms, gap_ms;
    std::vector<int> keys;
  } cases[] = {
      {nullptr, 150, 60, {0, 80}},  // Down
      {"400", 400, 200, {0, 80}},
      {"20", 20, 300, {27, '[', 'B'}},  // the user asked for a short wait
  };
  for (const Case& c : cases) {
    if (c.escdelay)
      setenv("ESCDELAY", c.escdelay, 1);
    else
      unsetenv("ESCDELAY");
    // A loaded machine may hold the second half back longer than the wait:
    // such a try shows nothing and is made again.
    std::vector<int> got;
    for (int attempt = 0; attempt < 3; ++attempt) {
      TerminalFrontend fe(slave, slave);
      pc_attach(&fe);
      // The rest comes while the program waits for a key.
      type("\x1b");
      const auto sent = std::chrono::steady_clock::now();
      std::chrono::steady_clock::duration gap{};
      std::thread rest([&] {
        usleep(useconds_t(c.gap_ms) * 1000);
        type("[B");
        gap = std::chrono::steady_clock::now() - sent;
      });
      fe.wait_input(1000);
      rest.join();
      fe.wait_input(500);
      fe.poll_input();
      got = queued();
      pc_attach(nullptr);
      const bool joined = c.keys.size() == 2;
      if (got == c.keys || !joined || gap < std::chrono::milliseconds(c.delay_ms)) break;
    }
    EXPECT_EQ(got, c.keys) << (c.escdelay ? c.escdelay : "default") << " " << c.gap_ms;
  }
  unsetenv("ESCDELAY");
  EXPECT_EQ(escape_delay_ms(nullptr), 150);
  EXPECT_EQ(escape_delay_ms("25"), 25);
  EXPECT_EQ(escape_delay_ms("x"), 150);
  EXPECT_EQ(escape_delay_ms("99999999999"), 10000);
}

TEST_F(Pty, NoImageQueryInsideAMultiplexer) {
  // tmux and screen take an APC string as the pane's title.
  for (const char* var : {"TMUX", "STY"}) {
    setenv(var, "/tmp/tmux-1000/default,1,0", 1);
    {
      TerminalFrontend fe(slave, slave);
      std::string init = output();
      EXPECT_EQ(init.find("\x1b_G"), std::string::npos) << var;
      EXPECT_NE(init.find("\x1b[c"), std::string::npos) << var;
      type("\x1b_Gi=31;OK\x1b\\\x1b[?1;2c");
      fe.graphics_changed(true);
      EXPECT_EQ(fe.graphics_protocol(), GraphicsProtocol::SYMBOLS) << var;
    }
    unsetenv(var);
  }
  TerminalFrontend fe(slave, slave);
  EXPECT_NE(output().find("\x1b_Gi=31,s=1,v=1,a=q"), std::string::npos);  // outside one it is asked
}

TEST_F(Pty, GraphicsAreVgaAtAnyWindowSizeUnlessAnotherClassIsAsked) {
  // Small windows get the VGA picture scaled down, never the two-colour class.
  for (auto [xpixel, ypixel] : {std::pair{0, 0}, {1000, 600}, {640, 400}, {1200, 340}, {400, 600}}) {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    ws.ws_xpixel = uint16_t(xpixel);
    ws.ws_ypixel = uint16_t(ypixel);
    ioctl(master, TIOCSWINSZ, &ws);
    TerminalFrontend fe(slave, slave);
    EXPECT_EQ(fe.best_graphics_mode(), 2) << xpixel << "x" << ypixel;
    for (int mode : {0, 1, 2}) {
      fe.set_display_mode(mode);
      EXPECT_EQ(fe.best_graphics_mode(), mode);
    }
  }
}
