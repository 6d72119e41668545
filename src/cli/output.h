// Writing a subcommand's output whole or not at all: a file is written to a
// temporary beside it and renamed over it (through links, to their target,
// keeping its mode); a device or FIFO is written as it is, and a name of the
// program's standard output or error (/dev/stdout, or the file it goes to)
// through that descriptor.
#pragma once
#include <functional>
#include <memory>
#include <string>

// True when an output (a file name; empty or "-": standard output) is the
// file guarded: the same file when it exists, whatever link, hard link or
// spelling names it; otherwise the same path once links and dots are
// resolved.
bool cli_output_is(const std::string& output, const std::string& guarded);

// Writes the bytes to the file (empty path or "-": standard output). False
// with the reason when they could not all be written; a file is then left as
// it was, and no temporary stays behind.
bool cli_write_output(const std::string& path, const std::string& bytes, std::string& reason);

// The same for an output that a function writes to a path of its own
// choosing (such as a PNG writer): the function writes the temporary and
// returns false when it fails.
bool cli_write_file_with(const std::string& path, const std::function<bool(const std::string&)>& write,
                         std::string& reason);

// An output written piece by piece, with the same routes and guarantees as
// cli_write_output: a file is replaced only when finish() succeeds (the
// temporary is removed when the stream ends unfinished); standard output, a
// device or a FIFO get each piece as it is written.
class CliOutputStream {
 public:
  CliOutputStream();
  ~CliOutputStream();
  CliOutputStream(const CliOutputStream&) = delete;
  CliOutputStream& operator=(const CliOutputStream&) = delete;

  // Opens the output (empty path or "-": standard output). False with the
  // reason when it cannot be.
  bool open(const std::string& path, std::string& reason);
  // False with the reason when the bytes could not all be written.
  bool write(const std::string& bytes, std::string& reason);
  // Ends the output: a file takes its new contents. False with the reason.
  bool finish(std::string& reason);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
