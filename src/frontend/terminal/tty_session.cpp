#include "frontend/terminal/tty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/system.h"

namespace {
// State the signal handlers reach: flags, a wake-up pipe and the reset
// sequence prepared in advance.
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_active = 0;  // the terminal is in our modes
int g_wake[2] = {-1, -1};
int g_out_fd = -1;
int g_in_fd = -1;
char g_reset[512];
volatile sig_atomic_t g_reset_len = 0;
termios g_saved;
TtySession* g_session = nullptr;
std::string g_exit_reset;  // what restore() writes when exit() ends the run

const int QUIT_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};
// A terminal that went away (SIGPIPE) and a file that reached the size
// limit (SIGXFSZ) show as a failed write, which the printing and the profile
// save report, instead of ending the run.
const int IGNORED_SIGNALS[] = {SIGPIPE, SIGXFSZ};
// Signals whose default action ends the process and that a handler may
// catch; SIGKILL and SIGSTOP cannot be caught.
const int FATAL_SIGNALS[] = {
    SIGSEGV,   SIGABRT, SIGBUS,  SIGFPE,  SIGILL,    SIGQUIT, SIGTRAP, SIGSYS,
    SIGXCPU,   SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

std::vector<int> fatal_signals() {
  std::vector<int> v(std::begin(FATAL_SIGNALS), std::end(FATAL_SIGNALS));
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) v.push_back(s);
  return v;
}

void wake() {
  if (g_wake[1] >= 0) {
    char b = 1;
    ssize_t r = write(g_wake[1], &b, 1);
    (void)r;
  }
}

void on_quit(int) {
  int e = errno;
  pc_shutdown_request();
  wake();
  errno = e;
}

void on_resize(int) {
  int e = errno;
  g_resized = 1;
  wake();
  errno = e;
}

// Puts the terminal back as far as a signal handler can, then lets the
// signal end the process as it would have.
void on_fatal(int sig) {
  if (g_active) {
    g_active = 0;
    ssize_t r = write(g_out_fd, g_reset, size_t(g_reset_len));
    (void)r;
    tcsetattr(g_in_fd, TCSANOW, &g_saved);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void restore_at_exit() {
  if (g_session) g_session->restore(g_exit_reset);
}

// The dispositions the session found, given back when it ends.
struct sigaction g_before[NSIG];

std::vector<int> handled_signals() {
  std::vector<int> v(std::begin(QUIT_SIGNALS), std::end(QUIT_SIGNALS));
  v.push_back(SIGWINCH);
  for (int s : IGNORED_SIGNALS) v.push_back(s);
  for (int s : fatal_signals()) v.push_back(s);
  return v;
}

// A signal the process was started with ignored (nohup, a background job)
// stays ignored: it would not have ended the run before either.
void install(int sig, void (*handler)(int), int flags) {
  if (g_before[sig].sa_handler == SIG_IGN && sig != SIGWINCH) return;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

void install_handlers() {
  for (int s : handled_signals()) sigaction(s, nullptr, &g_before[s]);
  for (int s : QUIT_SIGNALS) install(s, on_quit, 0);
  install(SIGWINCH, on_resize, 0);
  for (int s : IGNORED_SIGNALS) install(s, SIG_IGN, 0);
  for (int s : fatal_signals()) install(s, on_fatal, SA_RESETHAND | SA_NODEFER);
}

void restore_handlers() {
  for (int s : handled_signals()) sigaction(s, &g_before[s], nullptr);
}
}  // namespace

int64_t tty_monotonic_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

TtySession::TtySession(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
  if (g_session) throw std::runtime_error("the terminal is already in use");
  if (!isatty(in_fd) || !isatty(out_fd)) throw std::runtime_error("not a terminal");
  if (tcgetattr(in_fd, &saved_) != 0) throw std::runtime_error(std::strerror(errno));
  if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error(std::strerror(errno));
  // Output goes through a file description of its own, non-blocking, so a
  // terminal that takes nothing cannot hold the program in write() (the
  // shell's description of the terminal keeps its flags).
  std::string self = "/proc/self/fd/" + std::to_string(out_fd);
  own_out_fd_ = open(self.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (own_out_fd_ >= 0) out_fd_ = own_out_fd_;

  g_saved = saved_;
  g_in_fd = in_fd_;
  g_out_fd = out_fd_;
  g_resized = 0;
  g_reset_len = 0;
  pc_shutdown_reset();
  g_session = this;
  install_handlers();
  static bool at_exit_registered = false;
  if (!at_exit_registered) std::atexit(restore_at_exit);
  at_exit_registered = true;

  // Raw input: every byte as typed, Ctrl+C included (no ISIG), no flow control.
  termios raw = saved_;
  raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~tcflag_t(OPOST);
  raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag = (raw.c_cflag & ~tcflag_t(CSIZE | PARENB)) | CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(in_fd, TCSANOW, &raw);
  g_active = 1;
}

TtySession::~TtySession() {
  restore(g_exit_reset);
  restore_handlers();
  for (int& fd : g_wake) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  if (own_out_fd_ >= 0) close(own_out_fd_);
  g_exit_reset.clear();
  g_session = nullptr;
}

void TtySession::set_reset(const std::string& reset) {
  g_exit_reset = reset;
  // CAN first: it ends a sequence the program may have been writing.
  std::string s = "\x18" + reset;
  if (s.size() > sizeof g_reset) s.resize(sizeof g_reset);
  g_reset_len = 0;
  std::memcpy(g_reset, s.data(), s.size());
  g_reset_len = sig_atomic_t(s.size());
}

void TtySession::restore(const std::string& last) {
  if (restored_) return;
  restored_ = true;
  write(last);
  g_active = 0;
  // A terminal that takes nothing would hold a draining tcsetattr for good.
  tcsetattr(in_fd_, dead_ ? TCSANOW : TCSADRAIN, &saved_);
  tcflush(in_fd_, TCIFLUSH);
}

void TtySession::write(const std::string& s) {
  size_t done = 0;
  int64_t progress_ms = tty_monotonic_ms();
  while (!dead_ && done < s.size()) {
    ssize_t n = ::write(out_fd_, s.data() + done, s.size() - done);
    if (n > 0) {
      done += size_t(n);
      progress_ms = tty_monotonic_ms();
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      if (pc_shutdown_requested() && tty_monotonic_ms() - progress_ms >= STALL_MS) {
        dead_ = true;  // asked to end and the terminal takes nothing: give the output up
        break;
      }
      pollfd p{out_fd_, POLLOUT, 0};
      poll(&p, 1, 100);
    } else {
      dead_ = true;  // the terminal went away
    }
  }
}

int TtySession::wake_fd() const { return g_wake[0]; }

void TtySession::drain_wake() {
  char buf[64];
  while (read(g_wake[0], buf, sizeof buf) > 0) {
  }
}

bool TtySession::take_resized() {
  bool r = g_resized != 0;
  g_resized = 0;
  return r;
}

bool TtySession::resize_pending() const { return g_resized != 0; }
