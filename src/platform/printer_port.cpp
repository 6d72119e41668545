#include "platform/printer_port.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// "LPT1".."LPT3" -> 'L' and 0..2, "COM1".."COM4" -> 'C' and 0..3.
bool port_name(const char* name, char& kind, int& number) {
  if (std::strlen(name) != 4) return false;
  if (std::strncmp(name, "LPT", 3) == 0 && name[3] >= '1' && name[3] <= '3') {
    kind = 'L';
  } else if (std::strncmp(name, "COM", 3) == 0 && name[3] >= '1' && name[3] <= '4') {
    kind = 'C';
  } else {
    return false;
  }
  number = name[3] - '1';
  return true;
}

// "Fmmdd.DAT" with month 01..12 and day 01..31, as the output list makes it.
bool dated_file_name(const char* name) {
  if (std::strlen(name) != 9 || name[0] != 'F' || std::strcmp(name + 5, ".DAT") != 0) return false;
  for (int i = 1; i <= 4; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  int month = (name[1] - '0') * 10 + (name[2] - '0');
  int day = (name[3] - '0') * 10 + (name[4] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string device_path(char kind, int number) {
  std::string var = std::string("LUNAFIN_") + (kind == 'L' ? "LPT" : "COM") + char('1' + number);
  const char* over = std::getenv(var.c_str());
  if (over && *over) return over;
  return (kind == 'L' ? "/dev/lp" : "/dev/ttyS") + std::to_string(number);
}

}  // namespace

bool pc_printer_path(const char* name, std::string& path, bool& is_device) {
  if (!name || std::strchr(name, '/')) return false;
  char kind;
  int number;
  if (port_name(name, kind, number)) {
    path = device_path(kind, number);
    is_device = true;
    return true;
  }
  if (dated_file_name(name)) {
    path = name;
    is_device = false;
    return true;
  }
  return false;
}

bool PcPrinterChannel::open(const char* name) {
  close();
  std::string path;
  bool is_device = false;
  if (!pc_printer_path(name, path, is_device)) return false;
  // A device is opened as it is; a file is created or emptied. A device is
  // opened without waiting (a serial line without carrier would block the
  // open) and then put back to blocking writes.
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (is_device ? O_NONBLOCK : O_CREAT | O_TRUNC);
  do {
    fd_ = ::open(path.c_str(), flags, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) return false;
  if (is_device) {
    int fl = fcntl(fd_, F_GETFL);
    if (fl < 0 || fcntl(fd_, F_SETFL, fl & ~O_NONBLOCK) < 0) {
      close();
      return false;
    }
  }
  // Raw mode for a terminal device: no byte of printer data is translated or
  // taken as a control character, and nothing the printer sends is echoed.
  // Speed, framing and XON/XOFF flow control stay as they are set up.
  struct termios tio;
  if (isatty(fd_) && tcgetattr(fd_, &tio) == 0) {
    saved_ = tio;
    tio.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL);
    tio.c_oflag &= ~tcflag_t(OPOST);
    tio.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(fd_, TCSANOW, &tio) == 0) restore_termios_ = true;
  }
  return true;
}

int PcPrinterChannel::write(const uint8_t* data, int count) {
  if (fd_ < 0 || count <= 0) return 0;
  ssize_t n;
  do {
    n = ::write(fd_, data, size_t(count));
  } while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : int(n);
}

void PcPrinterChannel::close() {
  if (fd_ < 0) return;
  if (restore_termios_) tcsetattr(fd_, TCSADRAIN, &saved_);
  restore_termios_ = false;
  ::close(fd_);
  fd_ = -1;
}

uint8_t pc_printer_status_from_lp(int lp_status) {
  return uint8_t(((lp_status & 0xF8) ^ (LP_PACK | LP_PERRORP)) & 0xFF);
}

uint8_t pc_printer_status(int port) {
  if (port < 0 || port > 2) return 0;
  std::string path = device_path('L', port);
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  int status = 0;
  int rc = ioctl(fd, LPGETSTATUS, &status);
  int err = errno;
  ::close(fd);
  if (rc == 0) return pc_printer_status_from_lp(status);
  // A device that has no printer status lines (a port pointed at something
  // other than a parallel printer) cannot be asked: it counts as ready.
  if (err == ENOTTY || err == EINVAL) return PC_LPT_NOT_BUSY | PC_LPT_SELECTED;
  return 0;
}
