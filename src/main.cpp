// Program entry: runs the program on the terminal front end.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "frontend/terminal/terminal.h"
#include "platform/system.h"
#include "shell/program.h"

int main() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "lunafin: standard input and output must be a terminal\n");
    return 2;
  }
  // Whatever the program prints goes out only after the terminal is restored:
  // held in stdio's buffer until the end (also through exit(), whose handler
  // restores the terminal before stdio is flushed).
  static char out_buffer[1 << 16];
  std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);

  std::string console;
  int status = 1;
  try {
    TerminalFrontend terminal;
    pc_attach(&terminal);
    try {
      status = program_main(&console);
    } catch (...) {
      pc_attach(nullptr);
      throw;
    }
    pc_attach(nullptr);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "lunafin: %s\n", e.what());
    return 1;
  } catch (const PcShutdownRequest&) {
    status = 1;
  }
  std::fputs(console.c_str(), stdout);
  std::fflush(stdout);
  return status;
}
