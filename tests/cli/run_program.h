// Running the built program as a whole process: arguments, working
// directory and environment in; exit status, standard output and standard
// error out. Standard input is /dev/null, so no terminal is anywhere.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"

struct Outcome {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  int signal = 0;   // the signal that ended it, if one did
  std::string out, err;
  bool wrote = false;  // something appeared in a fresh working directory
};

struct RunSetting {
  std::string directory;                                 // working directory; empty: a fresh empty one
  std::vector<std::pair<std::string, std::string>> env;  // set (empty value: unset)
  std::string stdout_path;                               // standard output into this file instead of capturing it
  bool append = false;                                   // stdout_path opened for appending, as ">>" does
  bool closed_pipe = false;                              // standard output a pipe whose reader is gone
  std::vector<std::pair<int, long>> limits{};            // setrlimit(resource, soft and hard limit)
  int user = -1;                                         // run as this user id (and its group) when >= 0
};

Outcome run_lunafin(const std::vector<std::string>& args, const RunSetting& setting = {});
// The same for another program file (a copy of the program elsewhere).
Outcome run_binary(const std::string& binary, const std::vector<std::string>& args, const RunSetting& setting = {});

// A scratch directory (not entered), removed with everything in it.
struct TempDir {
  ScratchDir scratch{"cli", false};
  const std::string path = scratch.path().string();
  std::string file(const std::string& name) const { return path + "/" + name; }
};

inline std::string slurp(const std::string& path) { return read_file(path); }
// The lines of a text, without their newlines.
std::vector<std::string> lines_of(const std::string& text);
// The environment of a run on Central time with US daylight saving.
inline const std::pair<std::string, std::string> CENTRAL{"TZ", "CST6CDT"};
void spit(const std::string& path, const std::string& bytes);
bool has(const std::string& text, const std::string& part);
// Debian's Python (the one with python3-icalendar), running a script on a
// file; its standard output.
Outcome run_python(const std::string& script, const std::string& file);
// The same on a text (an output of the program), put in a file for it.
Outcome run_python_on(const std::string& script, const std::string& text);
