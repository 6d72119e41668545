#include "run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

Outcome run(const std::string& binary, const std::vector<std::string>& args, const RunSetting& setting) {
  TempDir scratch;
  const bool fresh = setting.directory.empty();
  const std::string dir = fresh ? scratch.file("cwd") : setting.directory;
  if (fresh) std::filesystem::create_directory(dir);
  const std::string out = setting.stdout_path.empty() ? scratch.file(".out") : setting.stdout_path;
  const std::string err = scratch.file(".err");
  Outcome r;
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const struct passwd* account = setting.user >= 0 ? getpwuid(uid_t(setting.user)) : nullptr;
  const gid_t group = account ? account->pw_gid : gid_t(setting.user);
  int pipe_ends[2] = {-1, -1};
  // No reader at all, so the first write meets a closed pipe.
  if (setting.closed_pipe && (pipe(pipe_ends) != 0 || close(pipe_ends[0]) != 0)) return r;
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int o = setting.closed_pipe
                      ? pipe_ends[1]
                      : open(out.c_str(), O_WRONLY | O_CREAT | (setting.append ? O_APPEND : O_TRUNC), 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(dir.c_str()) != 0)
      _exit(127);
    for (const auto& [resource, limit] : setting.limits) {
      const rlimit l{rlim_t(limit), rlim_t(limit)};
      if (setrlimit(resource, &l) != 0) _exit(127);
    }
    if (setting.user >= 0 && (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(uid_t(setting.user)) != 0))
      _exit(127);
    signal(SIGPIPE, SIG_DFL);
    for (const auto& [name, value] : setting.env) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  if (setting.closed_pipe) close(pipe_ends[1]);
  int ws = 0;
  if (pid > 0 && waitpid(pid, &ws, 0) == pid) {
    if (WIFEXITED(ws)) r.status = WEXITSTATUS(ws);
    if (WIFSIGNALED(ws)) r.signal = WTERMSIG(ws);
  }
  if (setting.stdout_path.empty()) r.out = slurp(out);
  r.err = slurp(err);
  r.wrote = fresh && !std::filesystem::is_empty(dir);
  return r;
}

}  // namespace

void spit(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

Outcome run_lunafin(const std::vector<std::string>& args, const RunSetting& setting) {
  return run(std::string(LUNAFIN_BINARY_DIR) + "/lunafin", args, setting);
}

Outcome run_binary(const std::string& binary, const std::vector<std::string>& args, const RunSetting& setting) {
  return run(binary, args, setting);
}

Outcome run_python(const std::string& script, const std::string& file) {
  TempDir dir;
  spit(dir.file("script.py"), script);
  return run("/usr/bin/python3", {dir.file("script.py"), file}, RunSetting{dir.path, {}, {}});
}

Outcome run_python_on(const std::string& script, const std::string& text) {
  TempDir dir;
  spit(dir.file("input"), text);
  return run_python(script, dir.file("input"));
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
