#include "run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/files.h"

RunResult run_program(const std::vector<std::string>& argv, const std::string& directory, bool err_apart) {
  RunResult r;
  const std::string out = directory + "/.run-output", err = directory + "/.run-errors";
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = err_apart ? open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600) : o;
    if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 ||
        chdir(directory.c_str()) != 0)
      _exit(127);
    execvp(args[0], args.data());
    _exit(127);
  }
  int ws = 0;
  if (pid > 0 && waitpid(pid, &ws, 0) == pid && WIFEXITED(ws)) r.status = WEXITSTATUS(ws);
  r.out = read_file(out);
  if (err_apart) r.err = read_file(err);
  return r;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
  f.close();
  ASSERT_TRUE(f) << "cannot write " << path;
}

RunResult run_script(const std::string& script, const std::vector<std::string>& args, const std::string& directory) {
  std::vector<std::string> argv{"/usr/bin/python3", std::string(LUNAFIN_SOURCE_DIR) + "/tests/report/" + script};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, directory);
}
