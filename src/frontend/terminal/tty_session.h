// The terminal's session: raw input, the signal handlers, output that never
// blocks for good, and the way back: the terminal is put back as it was when
// the session ends, at exit(), and on any signal that ends the process.
//
// Signals: SIGTERM, SIGHUP and SIGINT ask the run to end as Quit does
// (pc_shutdown_request). Every other catchable signal whose default ends the
// process (crashes, SIGQUIT, SIGUSR1, SIGALRM, real-time signals, ...) puts
// the terminal back and then ends the process as that signal does. SIGPIPE and
// SIGXFSZ are ignored: a terminal that went away and a file at the size limit
// show as a failed write.
#pragma once
#include <termios.h>

#include <cstdint>
#include <string>

class TtySession {
 public:
  // Takes the terminal on in_fd/out_fd (both must be terminals) into raw
  // input and installs the signal handlers. Throws std::runtime_error when
  // the terminal cannot be set up or another session is running.
  TtySession(int in_fd, int out_fd);
  ~TtySession();
  TtySession(const TtySession&) = delete;
  TtySession& operator=(const TtySession&) = delete;

  // What undoes the screen set-up (mouse off, cursor back, the alternate
  // screen left); written on a fatal signal and at exit() as it stands.
  void set_reset(const std::string& reset);
  // Writes the last bytes (the reset and whatever the front end adds) and
  // gives the terminal its modes back. Later calls do nothing.
  void restore(const std::string& last);
  bool restored() const { return restored_; }

  // Writes all of s. Waits while the terminal takes nothing, but after a
  // shutdown request at most STALL_MS without progress: then, as when the
  // terminal went away, output is given up (dead()).
  void write(const std::string& s);
  bool dead() const { return dead_; }
  void mark_dead() { dead_ = true; }
  static constexpr int STALL_MS = 2000;

  int in_fd() const { return in_fd_; }
  int out_fd() const { return out_fd_; }
  // Readable when a signal arrived; drain() empties it.
  int wake_fd() const;
  void drain_wake();
  // SIGWINCH arrived since the last call.
  bool take_resized();
  bool resize_pending() const;

 private:
  int in_fd_, out_fd_;
  int own_out_fd_ = -1;  // the terminal opened again for non-blocking output
  termios saved_{};
  bool restored_ = false;
  bool dead_ = false;
};
