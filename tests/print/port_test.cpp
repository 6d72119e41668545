// The printer ports as Linux plays them, the status check and its messages,
// and the output channel's failures as the engine sees them.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "platform/printer_port.h"
#include "print/printer_status.h"
#include "print_fixture.h"

namespace {

// Sets an environment variable for the life of the object.
struct EnvVar {
  std::string name;
  EnvVar(const std::string& n, const std::string& value) : name(n) { setenv(n.c_str(), value.c_str(), 1); }
  ~EnvVar() { unsetenv(name.c_str()); }
};

TEST(PrinterStatus, MessagesInTheOrderOfTheChecks) {
  struct { int status; const char* message; } cases[] = {
      {0x90, nullptr},                  // not busy and selected
      {0x96, nullptr},                  // the unused bits are masked off
      {0x10, PRINTER_MSG_OFF},          // neither time-out nor error
      {0x19, PRINTER_MSG_OFF_LINE},
      {0x39, PRINTER_MSG_PAPER},
      {0x38, PRINTER_MSG_PAPER},
      {0x59, PRINTER_MSG_IO_ERROR},
      {0x99, PRINTER_MSG_OFF},          // not busy with error bits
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
  struct { int lp, bios; const char* message; } cases[] = {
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

TEST(PrinterPorts, NamesAndTheirPaths) {
  EnvVar over("LUNAFIN_LPT1", "/dev/usb/lp0");
  struct { const char* name; bool ok; const char* path; bool device; } cases[] = {
      {"LPT1", true, "/dev/usb/lp0", true}, {"LPT3", true, "/dev/lp2", true},
      {"COM1", true, "/dev/ttyS0", true},   {"COM4", true, "/dev/ttyS3", true},
      {"F0704.DAT", true, "F0704.DAT", false}, {"F1231.DAT", true, "F1231.DAT", false},
      {"LPT4", false, "", false},  {"LPT0", false, "", false},      {"COM5", false, "", false},
      {"lpt1", false, "", false},  {"F1301.DAT", false, "", false}, {"F0700.DAT", false, "", false},
      {"F07a4.DAT", false, "", false}, {"../F0704.DAT", false, "", false}, {"/etc/passwd", false, "", false},
      {"F0704.DAT/", false, "", false}, {"PRN", false, "", false}, {"", false, "", false},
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

}  // namespace
