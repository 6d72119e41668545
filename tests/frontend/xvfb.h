// A private X server (Xvfb) for the window front end's tests, started once
// per test program and stopped at its end. DISPLAY points at it while it
// runs; WAYLAND_DISPLAY is cleared so SDL takes the X server. A test that
// takes a server away starts one of its own (XvfbProcess).
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// One Xvfb process: running after construction unless why() says why not.
class XvfbProcess {
 public:
  XvfbProcess() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
      why_ = "Xvfb is not installed (scripts/setup.sh installs xvfb)";
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      why_ = "pipe failed";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
            "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      why_ = "Xvfb did not start";
      stop();
      return;
    }
    display_ = ":" + number;
  }
  ~XvfbProcess() { stop(); }
  XvfbProcess(const XvfbProcess&) = delete;
  XvfbProcess& operator=(const XvfbProcess&) = delete;
  bool running() const { return pid_ > 0; }
  const std::string& display() const { return display_; }
  const std::string& why() const { return why_; }
  // Ends the server (its clients lose their connection).
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string display_, why_;
};

class Xvfb {
 public:
  // The running server, or null with the reason in why (no Xvfb installed,
  // or it did not start).
  static Xvfb* get(std::string& why) {
    static Xvfb server;
    why = server.x_.why();
    return server.x_.running() ? &server : nullptr;
  }
  const std::string& display() const { return x_.display(); }

 private:
  Xvfb() {
    if (!x_.running()) return;
    setenv("DISPLAY", x_.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  XvfbProcess x_;
};
