#include "platform/printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/stale_files.h"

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

void pc_printer_remove_stale_temporaries() {
  const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  // "." + a dated name + "." + six letters or digits, as PcPrinterChannel::open makes it.
  pc_remove_stale_files(dir, [](const char* name) {
    return name[0] == '.' && std::strlen(name) == 17 && name[10] == '.' &&
           dated_file_name(std::string(name + 1, 9).c_str()) && pc_mkstemp_tail(name + 11);
  });
  ::close(dir);
}

namespace {

int open_retrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

bool PcPrinterChannel::open(const char* name) {
  discard();
  std::string path;
  bool is_device = false;
  if (!pc_printer_path(name, path, is_device)) return false;
  path_ = path;

  if (!is_device) {
    // The dated file: never through a link, and only a regular file we may
    // write is replaced. The job goes to a temporary beside it.
    struct stat st;
    mode_t mode = pc_new_file_mode();
    if (lstat(path.c_str(), &st) == 0) {
      if (!S_ISREG(st.st_mode)) return false;
      int probe = open_retrying(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (probe < 0) return false;
      ::close(probe);
      mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
      return false;
    }
    if (!dated_.create(path, mode, "." + path + ".")) return false;
    fd_ = dated_.fd();
    kind_ = Kind::DATED_FILE;
    return true;
  }

  // A port: opened without waiting (a serial line without carrier would
  // block the open, a FIFO without a reader fails at once), and kept that
  // way so that no write blocks.
  fd_ = open_retrying(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return false;
  struct stat st;
  if (fstat(fd_, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode))) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  if (S_ISREG(st.st_mode)) {
    // A file named for a port gets the job alone: what an earlier, longer
    // job left is cut off. Devices are never truncated.
    kind_ = Kind::PORT_FILE;
    if (ftruncate(fd_, 0) != 0) {
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    return true;
  }
  kind_ = Kind::DEVICE;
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
  if (fd_ < 0) return -1;
  if (count <= 0) return 0;
  ssize_t n;
  do {
    n = ::write(fd_, data, size_t(count));
  } while (n < 0 && errno == EINTR);
  if (n >= 0) return int(n);
  if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
  // A parallel printer written without waiting answers an empty or
  // off-line printer with an error instead of blocking: it takes nothing at
  // the moment, and its status says why.
  uint8_t status;
  if ((errno == ENOSPC || errno == EIO) && printer_status(status)) return 0;
  return -1;
}

bool PcPrinterChannel::ready_now() const {
  pollfd p{fd_, POLLOUT, 0};
  return fd_ >= 0 && poll(&p, 1, 0) > 0 && (p.revents & POLLOUT);
}

bool PcPrinterChannel::printer_status(uint8_t& status) const {
  int lp = 0;
  if (fd_ < 0 || kind_ != Kind::DEVICE || ioctl(fd_, LPGETSTATUS, &lp) != 0) return false;
  status = pc_printer_status_from_lp(lp);
  return true;
}

void PcPrinterChannel::release_device() {
  // The output's settings come back at once: bytes already queued were
  // translated (or not) when they were written.
  if (restore_termios_) tcsetattr(fd_, TCSANOW, &saved_);
  restore_termios_ = false;
  ::close(fd_);
  fd_ = -1;
}

bool PcPrinterChannel::finish() {
  if (fd_ < 0) return false;
  if (kind_ != Kind::DATED_FILE) {
    release_device();
    return true;
  }
  fd_ = -1;
  return dated_.commit();
}

void PcPrinterChannel::discard() {
  if (fd_ < 0) return;
  switch (kind_) {
    case Kind::DEVICE:
      if (isatty(fd_)) tcflush(fd_, TCOFLUSH);
      release_device();
      return;
    case Kind::PORT_FILE:
      if (ftruncate(fd_, 0) != 0) {
        // Nothing more can be done: the job's error is reported anyway.
      }
      release_device();
      return;
    case Kind::DATED_FILE: {
      fd_ = -1;
      dated_.discard();
      struct stat st;
      if (lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path_.c_str());
      return;
    }
  }
}

uint8_t pc_printer_status_from_lp(int lp_status) {
  return uint8_t(((lp_status & 0xF8) ^ (LP_PACK | LP_PERRORP)) & 0xFF);
}

uint8_t pc_printer_status(int port) {
  if (port < 0 || port > 2) return 0;
  std::string path = device_path('L', port);
  constexpr uint8_t READY = PC_LPT_NOT_BUSY | PC_LPT_SELECTED;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  // A file is the user's explicit choice; a FIFO's reader is only known when
  // the job opens it (opening it here would end a reader at our close).
  if (S_ISREG(st.st_mode)) return access(path.c_str(), W_OK) == 0 ? READY : 0;
  if (S_ISFIFO(st.st_mode)) return READY;
  if (!S_ISCHR(st.st_mode)) return 0;  // a directory, a block device, a socket
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  int status = 0;
  int rc = ioctl(fd, LPGETSTATUS, &status);
  int err = errno;
  ::close(fd);
  if (rc == 0) return pc_printer_status_from_lp(status);
  // A device that has no printer status lines (a port pointed at something
  // other than a parallel printer) cannot be asked: it counts as ready.
  if (err == ENOTTY || err == EINVAL) return READY;
  return 0;
}
