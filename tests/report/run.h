// Running a helper program (Python, Chromium) on files of a test: its exit
// status and what it printed.
#pragma once
#include <string>
#include <vector>

struct RunResult {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string out;  // standard output, then standard error unless apart
  std::string err;  // standard error when asked for apart
};
RunResult run_program(const std::vector<std::string>& argv, const std::string& directory, bool err_apart = false);

// Writes the bytes to the file; fails the test when it cannot.
void write_file(const std::string& path, const std::string& bytes);
// Debian's Python running one of this folder's scripts.
RunResult run_script(const std::string& script, const std::vector<std::string>& args, const std::string& directory);
