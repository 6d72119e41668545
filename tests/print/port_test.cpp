// The printer ports as Linux plays them, the status check and its messages,
// and the output channel's failures as the engine sees them.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/printer_port.h"
#include "print/printer_output.h"
#include "print/printer_status.h"
#include "print_fixture.h"
#include "support/stalled_fifo.h"
#include "support/tz_guard.h"

namespace {

TEST(PrinterStatus, MessagesInTheOrderOfTheChecks) {
  struct {
    int status;
    const char* message;
  } cases[] = {
      {0x90, nullptr},          // not busy and selected
      {0x96, nullptr},          // the unused bits are masked off
      {0x10, PRINTER_MSG_OFF},  // neither time-out nor error
      {0x19, PRINTER_MSG_OFF_LINE},
      {0x39, PRINTER_MSG_PAPER},
      {0x38, PRINTER_MSG_PAPER},
      {0x59, PRINTER_MSG_IO_ERROR},
      {0x99, PRINTER_MSG_OFF},  // not busy with error bits
      {0x00, PRINTER_MSG_OFF},
  };
  for (auto& c : cases) EXPECT_EQ(printer_status_message(uint8_t(c.status)), c.message) << c.status;
  EXPECT_STREQ(PRINTER_MSG_OFF, "Printer is off or not connected to designated port.");
  EXPECT_STREQ(PRINTER_MSG_OFF_LINE, "Printer is not on line.");
  EXPECT_STREQ(PRINTER_MSG_PAPER, "Printer is out of paper or warming up.");
  EXPECT_STREQ(PRINTER_MSG_IO_ERROR, "I/O ERROR");
}

TEST(PrinterStatus, LpDriverLinesMapOntoTheBiosByte) {
  // The lp status register: 0x80 not busy, 0x40 /ACK (low active), 0x20
  // paper end, 0x10 select, 0x08 /ERROR (low active).
  struct {
    int lp, bios;
    const char* message;
  } cases[] = {
      {0xD8, 0x90, nullptr},               // idle printer on line
      {0x70, 0x38, PRINTER_MSG_PAPER},     // busy, paper end, error line low
      {0x40, 0x08, PRINTER_MSG_OFF_LINE},  // busy, deselected, error line low
      {0x00, 0x48, PRINTER_MSG_IO_ERROR},  // acknowledge and error, nothing else
      {0xDF, 0x90, nullptr},               // the low three bits are not status lines
  };
  for (auto& c : cases) {
    EXPECT_EQ(pc_printer_status_from_lp(c.lp), c.bios) << c.lp;
    EXPECT_EQ(printer_status_message(pc_printer_status_from_lp(c.lp)), c.message) << c.lp;
  }
}

TEST(PrinterStatus, OnlyParallelPortsAreChecked) {
  EnvVar lpt2("LUNAFIN_LPT2", "/nonexistent/lp");
  EnvVar com1("LUNAFIN_COM1", "/nonexistent/tty");
  EXPECT_EQ(printer_port_status("LPT2"), PRINTER_MSG_OFF);  // cannot be opened
  EXPECT_EQ(printer_port_status("COM1"), nullptr);
  EXPECT_EQ(printer_port_status("F0704.DAT"), nullptr);
  select_printer_description(printer_description_id(46), "LPT1");
  EXPECT_EQ(printer_port_status("LPT4"), nullptr);
  EXPECT_EQ(printer_error(), PRINT_ERR_BAD_PORT);
}

TEST(PrinterStatus, OutputsThatAreNoPrinterReadOff) {
  ScratchDir scratch("status", false);
  const std::string dir = scratch.path();
  { std::ofstream(dir + "/spool.prn") << "x"; }
  ASSERT_EQ(mkfifo((dir + "/lp.fifo").c_str(), 0600), 0);
  struct {
    std::string path;
    const char* message;
  } cases[] = {
      {dir + "/missing", PRINTER_MSG_OFF},
      {dir, PRINTER_MSG_OFF},         // a directory
      {dir + "/spool.prn", nullptr},  // a file: the user's choice
      {"/dev/null", nullptr},         // a device without printer status lines
      {dir + "/lp.fifo", nullptr},    // its reader is looked for when the job opens it
  };
  for (auto& c : cases) {
    EnvVar over("LUNAFIN_LPT2", c.path);
    EXPECT_EQ(printer_port_status("LPT2"), c.message) << c.path;
  }
}

TEST(PrinterPorts, NamesAndTheirPaths) {
  EnvVar over("LUNAFIN_LPT1", "/dev/usb/lp0");
  struct {
    const char* name;
    bool ok;
    const char* path;
    bool device;
  } cases[] = {
      {"LPT1", true, "/dev/usb/lp0", true},
      {"LPT3", true, "/dev/lp2", true},
      {"COM1", true, "/dev/ttyS0", true},
      {"COM4", true, "/dev/ttyS3", true},
      {"F0704.DAT", true, "F0704.DAT", false},
      {"F1231.DAT", true, "F1231.DAT", false},
      {"LPT4", false, "", false},
      {"LPT0", false, "", false},
      {"COM5", false, "", false},
      {"lpt1", false, "", false},
      {"F1301.DAT", false, "", false},
      {"F0700.DAT", false, "", false},
      {"F07a4.DAT", false, "", false},
      {"../F0704.DAT", false, "", false},
      {"/etc/passwd", false, "", false},
      {"F0704.DAT/", false, "", false},
      {"PRN", false, "", false},
      {"", false, "", false},
  };
  for (auto& c : cases) {
    std::string path;
    bool device = false;
    EXPECT_EQ(pc_printer_path(c.name, path, device), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(path, c.path) << c.name;
    EXPECT_EQ(device, c.device) << c.name;
  }
}

TEST(PrinterPorts, TerminalDeviceIsRawForTheJobAndRestoredAfter) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::string slave = ptsname(master);
  int watch = open(slave.c_str(), O_RDWR | O_NOCTTY);  // keeps the pty up and shows its settings
  ASSERT_GE(watch, 0);
  struct termios before;
  ASSERT_EQ(tcgetattr(watch, &before), 0);
  ASSERT_TRUE(before.c_oflag & OPOST);  // a fresh pty translates newlines
  {
    EnvVar over("LUNAFIN_COM2", slave);
    PcPrinterChannel channel;
    ASSERT_TRUE(channel.open("COM2"));
    struct termios during;
    ASSERT_EQ(tcgetattr(watch, &during), 0);
    EXPECT_FALSE(during.c_oflag & OPOST);
    EXPECT_EQ(during.c_cflag, before.c_cflag);  // speed and framing untouched
    const uint8_t data[] = {'a', '\n', 0x1A, 0x03, 'b'};
    EXPECT_EQ(channel.write(data, 5), 5);
    char got[16];
    ssize_t n = read(master, got, sizeof got);
    EXPECT_EQ(std::string(got, size_t(n > 0 ? n : 0)), std::string(reinterpret_cast<const char*>(data), 5));
  }
  struct termios after;
  ASSERT_EQ(tcgetattr(watch, &after), 0);
  EXPECT_TRUE(after.c_oflag & OPOST);
  close(watch);
  close(master);
}

TEST_F(PrintTest, DatedFileIsReplacedByEachJob) {
  { std::ofstream(OUT) << std::string(5000, 'x'); }
  set_print_options(1, 0, 0, 0, 1, 1);
  putpixel(0, 0, WHITE);
  std::string first = job(46, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(hex(first), hex(bytes({27, 'A', 8, 27, 'K', 1, 0, 0x80, 13, 10, 27, '2', 12, 27, '@'})));
  putpixel(0, 0, BLACK);
  std::string second = job(46, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(second.size(), first.size());
  EXPECT_EQ(second[7], 0);
}

TEST_F(PrintTest, OutputThatCannotBeOpenedOrTakesTooLittle) {
  set_print_options(0, -1, -1, 1, 1, 1);
  {
    EnvVar over("LUNAFIN_LPT3", "/nonexistent/lp");
    select_printer_description(printer_description_id(46), "LPT3");
    EXPECT_EQ(print_screen_area(0, 0, 639, 479, 800, 0, 100, 100), 0);
    EXPECT_EQ(printer_error(), PRINT_ERR_OPEN);
  }
  for (const char* name : {"../F0101.DAT", "F0101.DAT/x", "userpro.fil"}) {
    select_printer_description(printer_description_id(46), name);
    EXPECT_EQ(print_screen_area(0, 0, 639, 479, 800, 0, 100, 100), 0) << name;
    EXPECT_EQ(printer_error(), PRINT_ERR_OPEN) << name;
  }
  EXPECT_FALSE(std::filesystem::exists("userpro.fil"));
  {
    EnvVar over("LUNAFIN_COM1", "/dev/full");  // every write fails
    select_printer_description(printer_description_id(46), "COM1");
    EXPECT_EQ(print_screen_area(0, 0, 639, 479, 800, 0, 100, 100), 0);
    EXPECT_EQ(printer_error(), PRINT_ERR_SHORT_WRITE);
  }
}

// What a job gives on outputs that are no printer or fail part-way.
TEST_F(PrintTest, JobOnOutputsThatAreNoPrinter) {
  ASSERT_EQ(mkfifo("lp.fifo", 0600), 0);
  std::filesystem::create_directory("spool.d");
  struct {
    const char* path;
    uint16_t error;
  } cases[] = {
      {"spool.d", PRINT_ERR_OPEN},      // a directory
      {"lp.fifo", PRINT_ERR_OPEN},      // a FIFO without a reader
      {"missing.prn", PRINT_ERR_OPEN},  // a port's file is never created
      {"/dev/full", PRINT_ERR_SHORT_WRITE}, {"/dev/null", PRINT_ERR_NONE},
  };
  set_print_options(0, -1, -1, 1, 1, 1);
  for (auto& c : cases) {
    EnvVar over("LUNAFIN_LPT3", c.path);
    select_printer_description(printer_description_id(46), "LPT3");
    EXPECT_EQ(print_screen_area(0, 0, 639, 479, 800, 0, 100, 100), c.error == PRINT_ERR_NONE) << c.path;
    EXPECT_EQ(printer_error(), c.error) << c.path;
  }
  EXPECT_FALSE(std::filesystem::exists("missing.prn"));
}

TEST_F(PrintTest, PortFileHoldsTheLatestJobOnly) {
  // A long earlier spool file: the job replaces all of it, and a job that
  // fails leaves the file empty rather than a torn job.
  putpixel(3, 3, WHITE);
  set_print_options(0, -1, -1, 1, 1, 1);
  const std::string want = job(46, 0, 0, 639, 479, 800, 0, 100, 100);
  { std::ofstream("spool.prn") << std::string(100000, 'x'); }
  EnvVar over("LUNAFIN_LPT1", "spool.prn");
  select_printer_description(printer_description_id(46), "LPT1");
  ASSERT_EQ(print_screen_area(0, 0, 639, 479, 800, 0, 100, 100), 1);
  EXPECT_EQ(read_file("spool.prn").size(), want.size());
  EXPECT_TRUE(read_file("spool.prn") == want);
  select_printer_description(printer_description_id(85), "LPT1");  // its <WB> tag stops the job
  EXPECT_EQ(print_screen_area(0, 0, 639, 479, 800, 0, 100, 100), 0);
  EXPECT_EQ(read_file("spool.prn"), "");
}

std::vector<std::string> directory_entries(const std::string& dir) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PrintTest, DatedFileIsNeverOpenedThroughALink) {
  // The job runs in a subdirectory; the victim lies beside it.
  std::filesystem::create_directory("work");
  std::filesystem::current_path("work");
  { std::ofstream("../victim.txt") << "precious"; }
  struct {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"link to a file", [] { std::filesystem::create_symlink("../victim.txt", OUT); }},
      {"dangling link", [] { std::filesystem::create_symlink("../created.txt", OUT); }},
      {"directory", [] { std::filesystem::create_directory(OUT); }},
  };
  set_print_options(0, -1, -1, 1, 1, 1);
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant();
    select_printer_description(printer_description_id(46), OUT);
    EXPECT_EQ(print_screen_area(0, 0, 639, 479, 800, 0, 100, 100), 0);
    EXPECT_EQ(printer_error(), PRINT_ERR_OPEN);
    EXPECT_EQ(read_file("../victim.txt"), "precious");
    EXPECT_FALSE(std::filesystem::exists("../created.txt"));
    EXPECT_EQ(directory_entries("."), std::vector<std::string>{OUT});  // what was planted, nothing more
    std::filesystem::remove(OUT);
  }
}

TEST_F(PrintTest, DatedFileThatCannotBeWrittenWhollyIsNotLeft) {
  // A file size limit plays the full disk: writes stop after 4096 bytes.
  { std::ofstream(OUT) << "an earlier job"; }
  struct sigaction ignore {
  }, old_action{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old_action);
  struct rlimit old_limit;
  getrlimit(RLIMIT_FSIZE, &old_limit);
  struct rlimit limit = old_limit;
  limit.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &limit);
  for (int c = 0; c < 16; ++c) {
    setfillstyle(SOLID_FILL, c);
    bar(c * 40, 0, c * 40 + 39, 479);
  }
  set_print_options(0, -1, -1, 1, 1, 1);
  select_printer_description(printer_description_id(46), OUT);
  const int16_t result = print_screen_area(0, 0, 639, 479, 800, 0, 100, 100);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &old_action, nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(printer_error(), PRINT_ERR_SHORT_WRITE);
  EXPECT_TRUE(directory_entries(".").empty()) << "neither a torn job nor the earlier one under its name";
}

struct RecordingWatch : PrinterWatch {
  std::vector<std::string> stalls;
  std::vector<int64_t> stalled_at;
  int resumes = 0;
  void stalled(const char* status) override {
    stalls.push_back(status);
    stalled_at.push_back(pc_monotonic_ms());
  }
  void resumed() override { ++resumes; }
};

TEST_F(PrintTest, StalledOutputIsShownAndGivenUpOnEscapeOrAfterThirtySeconds) {
  struct {
    const char* what;
    std::function<void(HeadlessFrontend&)> script;
    uint16_t error;
    int64_t min_wait, max_wait;
  } cases[] = {
      {"nobody presses a key", [](HeadlessFrontend&) {}, PRINT_ERR_TIMED_OUT, 30000, 30100},
      {"Escape", [](HeadlessFrontend& front) { front.idle(1500).key('x').key(27); }, PRINT_ERR_ABANDONED, 1500, 1700},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    StalledFifo fifo("lp.fifo");
    EnvVar over("LUNAFIN_LPT1", "lp.fifo");
    c.script(fe);
    RecordingWatch watch;
    const int64_t start = pc_monotonic_ms();
    select_printer_description(printer_description_id(46), "LPT1");
    set_print_options(0, -1, -1, 1, 1, 1);
    EXPECT_EQ(print_screen_area(0, 0, 639, 479, 800, 0, 100, 100, ScreenSnapshot(), &watch), 0);
    EXPECT_EQ(printer_error(), c.error);
    const int64_t waited = pc_monotonic_ms() - start;
    EXPECT_GE(waited, c.min_wait);
    EXPECT_LE(waited, c.max_wait);
    ASSERT_EQ(watch.stalls.size(), 1u);
    EXPECT_EQ(watch.stalls[0], PRINTER_MSG_OFF_LINE);
    EXPECT_EQ(watch.stalled_at[0] - start, PRINTER_STALL_SHOWN_MS);
    EXPECT_EQ(fe.pending(), 0u);
    std::filesystem::remove("lp.fifo");
  }
}

TEST_F(PrintTest, StalledOutputThatDrainsGetsTheWholeJob) {
  putpixel(100, 100, WHITE);
  set_print_options(0, -1, -1, 1, 1, 1);
  const std::string want = job(46, 0, 0, 639, 479, 800, 0, 100, 100);
  StalledFifo fifo("lp.fifo");
  EnvVar over("LUNAFIN_LPT1", "lp.fifo");
  std::string filler;
  fe.idle(2000).then([&] { filler = fifo.drain(); });
  RecordingWatch watch;
  select_printer_description(printer_description_id(46), "LPT1");
  EXPECT_EQ(print_screen_area(0, 0, 639, 479, 800, 0, 100, 100, ScreenSnapshot(), &watch), 1);
  EXPECT_EQ(watch.stalls.size(), 1u);
  EXPECT_EQ(watch.resumes, 1);
  EXPECT_EQ(filler.find_first_not_of('f'), std::string::npos);
  EXPECT_TRUE(fifo.drain() == want);
}

TEST_F(PrintTest, ShutdownWhileTheOutputStallsEndsTheJob) {
  StalledFifo fifo("lp.fifo");
  EnvVar over("LUNAFIN_LPT1", "lp.fifo");
  fe.idle(500).shutdown();
  select_printer_description(printer_description_id(46), "LPT1");
  EXPECT_THROW(print_screen_area(0, 0, 639, 479, 800, 0, 100, 100), PcShutdownRequest);
  EXPECT_EQ(fe.pending(), 0u);
}

// A sink that takes `room` bytes, then fails with the error it is given.
struct LimitedSink : PrinterSink {
  std::string got;
  size_t room;
  uint16_t error;
  int writes_after_error = 0;
  LimitedSink(size_t r, uint16_t e) : room(r), error(e) {}
  uint16_t write(const uint8_t* data, int count) override {
    if (got.size() >= room) {
      ++writes_after_error;
      return error;
    }
    got.append(reinterpret_cast<const char*>(data), size_t(count));
    return got.size() > room ? error : 0;
  }
};

TEST_F(PrintTest, SinkGetsTheJobAndItsErrorEndsTheOutput) {
  putpixel(10, 10, WHITE);
  set_print_options(0, -1, -1, 1, 1, 1);
  const std::string want = job(46, 0, 0, 639, 479, 800, 0, 100, 100);
  const ScreenSnapshot screen;
  LimitedSink whole(want.size(), PRINT_ERR_SHORT_WRITE);
  select_printer_description(printer_description_id(46), "LPT1");
  EXPECT_EQ(print_to_sink(whole, screen, 0, 0, 639, 479, 800, 0, 100, 100), 1);
  EXPECT_TRUE(whole.got == want);
  LimitedSink part(3000, PRINT_ERR_ABANDONED);
  select_printer_description(printer_description_id(46), "LPT1");
  EXPECT_EQ(print_to_sink(part, screen, 0, 0, 639, 479, 800, 0, 100, 100), 0);
  EXPECT_EQ(printer_error(), PRINT_ERR_ABANDONED);
  EXPECT_EQ(part.got.size(), 3072u);  // three 1024-byte blocks, then nothing more
  EXPECT_EQ(part.writes_after_error, 0);
}

TEST_F(PrintTest, NothingToPrintGivesZeroAndLeavesNoFile) {
  { std::ofstream(OUT) << "an earlier job"; }
  set_print_options(0, -1, -1, 1, 1, 1);
  struct {
    const char* what;
    int x1, y1, x2, y2, w, h;
  } cases[] = {
      {"rectangle right of the screen", 700, 0, 800, 10, 0, 0},
      {"rectangle below the screen", 0, 500, 10, 600, 0, 0},
      {"a size below one dot", 0, 0, 639, 479, -100, -100},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    select_printer_description(printer_description_id(46), OUT);
    EXPECT_EQ(
        print_screen_area(int16_t(c.x1), int16_t(c.y1), int16_t(c.x2), int16_t(c.y2), int16_t(c.w), int16_t(c.h), 0, 0),
        0);
    EXPECT_EQ(printer_error(), PRINT_ERR_NONE);
    EXPECT_TRUE(directory_entries(".").empty());
    LimitedSink sink(100000, PRINT_ERR_SHORT_WRITE);
    EXPECT_EQ(print_to_sink(sink, ScreenSnapshot(), int16_t(c.x1), int16_t(c.y1), int16_t(c.x2), int16_t(c.y2),
                            int16_t(c.w), int16_t(c.h), 0, 0),
              0);
    EXPECT_EQ(sink.got, "");
  }
}

}  // namespace
