// The terminal front end on a pseudo-terminal: keys go in as an xterm sends
// them, and a thread drains what the front end writes so a large picture
// never blocks it.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "frontend/terminal/terminal.h"
#include "harness.h"
#include "platform/cp437.h"
#include "platform/system.h"

namespace {
// What xterm sends for a named key; the modifier parameter is 1 + (shift 1 |
// alt 2 | ctrl 4).
std::string xterm_key(PcKey key, int mods) {
  int m = 1 + ((mods & PC_MOD_SHIFT) ? 1 : 0) + ((mods & PC_MOD_ALT) ? 2 : 0) + ((mods & PC_MOD_CTRL) ? 4 : 0);
  std::string mod = m > 1 ? "1;" + std::to_string(m) : "";
  auto csi_letter = [&](char f) { return "\x1b[" + mod + f; };
  auto tilde = [&](int n) { return "\x1b[" + std::to_string(n) + (m > 1 ? ";" + std::to_string(m) : "") + "~"; };
  switch (key) {
    case PcKey::UP: return csi_letter('A');
    case PcKey::DOWN: return csi_letter('B');
    case PcKey::RIGHT: return csi_letter('C');
    case PcKey::LEFT: return csi_letter('D');
    case PcKey::HOME: return csi_letter('H');
    case PcKey::END: return csi_letter('F');
    case PcKey::INS: return tilde(2);
    case PcKey::DEL: return tilde(3);
    case PcKey::PGUP: return tilde(5);
    case PcKey::PGDN: return tilde(6);
    case PcKey::F1:
    case PcKey::F2:
    case PcKey::F3:
    case PcKey::F4:
      return m > 1 ? "\x1b[1;" + std::to_string(m) + char('P' + int(key) - int(PcKey::F1))
                   : std::string("\x1bO") + char('P' + int(key) - int(PcKey::F1));
    case PcKey::F5: return tilde(15);
    case PcKey::F6: return tilde(17);
    case PcKey::F7: return tilde(18);
    case PcKey::F8: return tilde(19);
    case PcKey::F9: return tilde(20);
    case PcKey::F10: return tilde(21);
    case PcKey::F11: return tilde(23);
    case PcKey::F12: return tilde(24);
    case PcKey::ENTER: return "\r";
    case PcKey::ESCAPE: return "\x1b";
    case PcKey::BACKSPACE: return "\x7f";
    case PcKey::TAB: return (mods & PC_MOD_SHIFT) ? "\x1b[Z" : "\t";
  }
  return "";
}

class TerminalHarness : public FrontendHarness {
 public:
  TerminalHarness() {
    setenv("TERM", "xterm-256color", 1);
    unsetenv("COLORTERM");
    unsetenv("NO_COLOR");
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
    reader_ = std::thread([this] { drain(); });
    fe_ = std::make_unique<TerminalFrontend>(slave_, slave_);
    send("\x1b[?62;4c");  // a sixel terminal's answer ends the start-up queries
    fe_->poll_input();
    pc_attach(fe_.get());
    shown();
  }
  ~TerminalHarness() override {
    pc_attach(nullptr);
    fe_.reset();
    stop_ = true;
    reader_.join();
    close(master_);
    close(slave_);
  }
  PcFrontend& fe() override { return *fe_; }
  void press(PcKey key, int mods) override { send(xterm_key(key, mods)); }
  void type(char32_t ch, int mods) override {
    std::string s;
    if (mods & PC_MOD_CTRL) {
      s += char(ch & 0x1F);
    } else {
      if (mods & PC_MOD_ALT) s += '\x1b';
      utf8_append(s, ch);
    }
    send(s);
  }
  void pointer_at(int col, int row) override { send(sgr(35, col, row, 'M')); }  // motion, no button
  void click(int driver_button) override {
    static const int TERM_BUTTON[3] = {0, 2, 1};  // driver left, right, middle
    int b = TERM_BUTTON[driver_button];
    send(sgr(b, col_, row_, 'M') + sgr(b, col_, row_, 'm'));
  }
  void request_shutdown() override { raise(SIGTERM); }
  void deliver() override {
    // What was sent arrives in one read; a lone Escape once its timeout passed.
    fe_->wait_input(500);
    fe_->poll_input();
  }
  bool shown() override {
    const std::string out = take_output();
    for (char c : out) bells_ += c == '\a';
    return !out.empty() && out.find_first_not_of('\a') != std::string::npos;
  }
  int bells() override {
    for (char c : take_output()) bells_ += c == '\a';
    return bells_;
  }
  bool real_time() const override { return true; }
  int64_t slept_ms() override { return 0; }

 private:
  std::string sgr(int cb, int col, int row, char fin) {
    col_ = col;
    row_ = row;
    return "\x1b[<" + std::to_string(cb) + ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + fin;
  }
  void send(const std::string& s) {
    if (write(master_, s.data(), s.size()) != ssize_t(s.size())) throw std::runtime_error("pty write");
  }
  // Everything the front end has written so far. Its writes are done when
  // its calls return, but the pty hands them on later; a mark written to the
  // terminal behind them comes out after them, so what precedes the mark is
  // all of it, however long the machine takes.
  std::string take_output() {
    const std::string mark = "\x1b_harness mark " + std::to_string(++marks_) + "\x1b\\";
    for (size_t done = 0; done < mark.size();) {
      ssize_t n = write(slave_, mark.data() + done, mark.size() - done);
      if (n > 0) {
        done += size_t(n);
      } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        pollfd p{slave_, POLLOUT, 0};
        poll(&p, 1, 100);
      } else {
        throw std::runtime_error("pty write");
      }
    }
    std::unique_lock<std::mutex> lock(mutex_);
    size_t at = std::string::npos;
    if (!arrived_.wait_for(lock, std::chrono::seconds(30), [&] { return (at = out_.find(mark)) != std::string::npos; }))
      throw std::runtime_error("the terminal's output did not arrive");
    std::string out = out_.substr(0, at);
    out_.erase(0, at + mark.size());
    return out;
  }
  void drain() {
    char buf[65536];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      out_.append(buf, size_t(n));
      arrived_.notify_all();
    }
  }
  int master_ = -1, slave_ = -1;
  std::unique_ptr<TerminalFrontend> fe_;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string out_;
  int bells_ = 0, marks_ = 0;
  int col_ = 0, row_ = 0;
};
}  // namespace

std::unique_ptr<FrontendHarness> make_terminal_harness() { return std::make_unique<TerminalHarness>(); }
