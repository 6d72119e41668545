// The real program in a real terminal: a tmux server of its own, 80 x 25,
// in a fresh directory for every test.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  }
  void TearDown() override {
    if (!tmux.empty()) run(tmux + "kill-server 2>/dev/null");
    if (!dir.empty()) fs::remove_all(dir);
  }
  void start(const std::string& env = "", int cols = 80, int rows = 25) {
    std::string bin = std::string(LUNAFIN_BINARY_DIR) + "/lunafin";
    // A script file, so that no shell on the way expands the exit status early.
    std::ofstream(dir / "run.sh") << "cd '" << dir.string() << "'\nprintf 'shell before\\n'\n" << env << " '" << bin
                                  << "'\necho $? > status\nexec sleep 60\n";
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
  void signal(const char* sig) {
    std::string pid = run(tmux + "display -p '#{pane_pid}'");
    std::string child = run("pgrep -P " + pid.substr(0, pid.find('\n')) + " lunafin");
    ASSERT_FALSE(child.empty());
    run(std::string("kill -") + sig + " " + child.substr(0, child.find('\n')));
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
