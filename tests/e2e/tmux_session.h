// The real program in a real terminal: a tmux server of its own, 80 x 25,
// in a fresh directory for every test.
#pragma once
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace e2e {
namespace fs = std::filesystem;

inline std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

class Tmux : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    // A directory and a tmux server of its own for every test.
    static int serial = 0;
    std::string name = "lunafin-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    dir = fs::temp_directory_path() / name;
    fs::create_directories(dir);
    tmux = "tmux -L " + name + " -f /dev/null ";
    // The tmux server leaves its starter behind: it and the program it runs
    // become children of this process, so that /proc shows their state also
    // where only a process's descendants may be looked at.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
  }
  void TearDown() override {
    if (!tmux.empty()) run(tmux + "kill-server 2>/dev/null");
    if (!dir.empty()) fs::remove_all(dir);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }
  // args: the program's arguments, as the shell reads them.
  void start(const std::string& env = "", int cols = 80, int rows = 25, const std::string& args = "") {
    std::string bin = std::string(LUNAFIN_BINARY_DIR) + "/lunafin";
    // A script file, so that no shell on the way expands the exit status early.
    std::ofstream(dir / "run.sh") << "cd '" << dir.string() << "'\nprintf 'shell before\\n'\n"
                                  << env << " '" << bin << "' " << args << "\necho $? > status\nexec sleep 60\n";
    run(tmux + "new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " 'sh " +
        (dir / "run.sh").string() + "'");
  }
  std::string screen(bool escapes = false) { return run(tmux + "capture-pane -p" + (escapes ? " -e" : "")); }
  std::string flags() { return run(tmux + "display -p '#{alternate_on} #{cursor_flag} #{mouse_any_flag}'"); }
  // Waits until the screen shows the text (or time runs out).
  bool wait_for(const std::string& text, int ms = 10000) {
    for (int t = 0; t < ms; t += 50) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool wait_file(const fs::path& p, int ms = 10000) {
    for (int t = 0; t < ms; t += 50) {
      if (fs::exists(p) && fs::file_size(p) > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Waits until the screen is exactly the given one.
  bool wait_screen(const std::string& want, int ms = 10000) {
    for (int t = 0; t < ms; t += 50) {
      if (screen() == want) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  int status() {
    if (!wait_file(dir / "status")) return -1;
    std::ifstream st(dir / "status");
    int s = -1;
    st >> s;
    return s;
  }
  // The program's process: the child of the pane's shell (0 while there is none).
  pid_t program() {
    std::string pid = run(tmux + "display -p '#{pane_pid}'");
    std::string child = run("pgrep -P " + pid.substr(0, pid.find('\n')) + " lunafin");
    return pid_t(std::atol(child.c_str()));
  }
  void signal(const char* sig) {
    pid_t pid = program();
    ASSERT_GT(pid, 0);
    run(std::string("kill -") + sig + " " + std::to_string(pid));
  }
  // Bytes the process has read so far (rchar of /proc/<pid>/io), -1 if unknown.
  static long long bytes_read(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/io");
    std::string name;
    long long value;
    while (in >> name >> value)
      if (name == "rchar:") return value;
    return -1;
  }
  // How the process waits in poll (or ppoll) on that many descriptors: its
  // time limit in ms, UNTIMED for none, NOT_POLLING when it does not (or
  // /proc does not say: ppoll's limit is a pointer, shown as SOME_LIMIT).
  static constexpr long UNTIMED = -1, NOT_POLLING = -2, SOME_LIMIT = -3;
  static long poll_limit(pid_t pid, int descriptors) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    std::string nr, fds, nfds, timeout;
    if (!(in >> nr >> fds >> nfds >> timeout) || nfds != "0x" + std::to_string(descriptors)) return NOT_POLLING;
    const long call = std::stol(nr);
    const unsigned long long arg = std::stoull(timeout, nullptr, 16);
#ifdef SYS_poll
    if (call == SYS_poll) return int(arg) < 0 ? UNTIMED : long(int(arg));
#endif
    if (call == SYS_ppoll) return arg == 0 ? UNTIMED : SOME_LIMIT;
    return NOT_POLLING;
  }
  // The program waits for a key: it polls its terminal and its wake pipe
  // with no time limit, so no escape sequence is pending either (one that
  // is polls with the escape timeout).
  static bool waiting_for_key(pid_t pid) { return poll_limit(pid, 2) == UNTIMED; }
  // Sends the bytes and waits until the program has read all of them and
  // waits for the next key: whatever they left unfinished has been given
  // up or taken as a key once the escape timeout passed.
  bool send_and_settle(const std::string& bytes, int ms = 10000) {
    pid_t pid = program();
    long long before = pid > 0 ? bytes_read(pid) : -1;
    if (before < 0) {
      ADD_FAILURE() << "the program's /proc/<pid>/io cannot be read";
      return false;
    }
    send_bytes(bytes);
    for (int t = 0; t < ms; t += 10) {
      if (bytes_read(pid) >= before + (long long)bytes.size() && waiting_for_key(pid)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // The bytes as they are, straight into the program's input.
  void send_bytes(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string cmd = tmux + "send-keys -H";
    for (unsigned char c : bytes) {
      cmd += ' ';
      cmd += digits[c >> 4];
      cmd += digits[c & 15];
    }
    run(cmd);
  }
  fs::path dir;
  std::string tmux;
};
}  // namespace e2e
