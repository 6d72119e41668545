// Program entry: runs the program on the terminal front end, or with
// --window (or LUNAFIN_FRONTEND=window) in a window of its own; or runs a
// subcommand, which needs neither.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/place_choice.h"
#include "frontend/terminal/terminal.h"
#include "frontend/window/window_module.h"
#include "platform/system.h"
#include "shell/banners.h"
#include "shell/program.h"
#include "state/dates.h"

#ifndef LUNAFIN_VERSION
#define LUNAFIN_VERSION "unknown"
#endif

// SDL's D-Bus connection (the window module's) is left for the process's end,
// which LeakSanitizer would report. Its hook is looked up in the program at
// start, before the module is loaded, so the suppression is here.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

const char USAGE_HEAD[] =
    "Usage: lunafin [--year YYYY] [--window] [--display cga|ega|vga] [PLACE]\n"
    "       lunafin [--year YYYY] table | ics | chart | month | places [OPTIONS]\n"
    "       lunafin --help | --version\n"
    "\n"
    "Lunafin predicts when fish and game are most active: for a place (the menus\n"
    "hold Arkansas's; PLACE: any US place, world city or point) and a date it\n"
    "charts four days of sun and moon times and an activity curve. The menus choose\n"
    "the rest, starting at PLACE if given (a letter or arrows, Enter; Esc: back).\n"
    "\n";
const char USAGE_TAIL[] =
    "\n"
    "  --year YYYY            the year of the predictions, 1900-2100 (menus: 1994)\n"
    "  --window               show the PC in a window of its own (X11 or Wayland):\n"
    "                         the chart in full detail at any size; Alt+Enter\n"
    "                         toggles full screen, closing the window quits\n"
    "  --display cga|ega|vga  the chart at 640x200 (two colours), 640x350 or 640x480\n"
    "\n"
    "Keys of the chart:\n"
    "  Left, Right            move the time cursor by 6 minutes\n"
    "  Ctrl+Left, Ctrl+Right  move it by an hour\n"
    "  T                      hide or show the fish species ranking\n"
    "  P                      print the chart\n"
    "  any other key          back to the menu\n"
    "\n"
    "Files, in the current directory:\n"
    "  userpro.fil  the profile: place, printer, output and your own places;\n"
    "               read at start, written when you quit; never takes a PLACE given\n"
    "  Fmmdd.DAT    printer output into a file\n"
    "\n"
    "Environment:\n"
    "  LUNAFIN_YEAR                the year when --year is not given\n"
    "  TZ                          CST6CDT or unset: daylight saving time; CST6: none\n"
    "  LUNAFIN_LPT1..LUNAFIN_LPT3  devices of LPT1-3 (default /dev/lp0-2)\n"
    "  LUNAFIN_COM1..LUNAFIN_COM4  devices of COM1-4 (default /dev/ttyS0-3)\n"
    "  NO_COLOR                    a monochrome screen\n"
    "  LUNAFIN_FRONTEND            window: as --window; terminal (the default)\n"
    "\n"
    "Terminals: 80 x 25 or larger, UTF-8. The chart shows in full detail where the\n"
    "terminal displays images (kitty graphics: kitty, WezTerm, Konsole; sixel:\n"
    "xterm -ti vt340, foot, mlterm; iTerm2 images), elsewhere as text and symbols.\n"
    "\n"
    "More in lunafin(1).\n";

void print_usage(FILE* to) {
  std::fputs(USAGE_HEAD, to);
  std::fputs(cli_usage_summary(), to);
  std::fputs(USAGE_TAIL, to);
}

// Runs a fresh program object for the year on the front end make() opens
// for it; a front end that cannot open (std::runtime_error) ends the run
// with open_failure_status.
int run(const std::function<std::unique_ptr<PcFrontend>(const Program&)>& make, int open_failure_status, int year,
        const RunPlace* place) {
  std::string console;
  int status = 1;
  try {
    Program prog(year);
    std::unique_ptr<PcFrontend> fe;
    try {
      fe = make(prog);
    } catch (const std::runtime_error& e) {
      std::fprintf(stderr, "lunafin: %s\n", e.what());
      return open_failure_status;
    }
    pc_attach(fe.get());
    try {
      status = program_main(prog, &console, place);
    } catch (...) {
      pc_attach(nullptr);
      throw;
    }
    pc_attach(nullptr);
  } catch (const std::exception& e) {
    // The terminal is back by now (and the profile written, when the error
    // came from the running program): say what went wrong.
    std::fputs(console.c_str(), stdout);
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

// A file installed with the program: in `installed`, a folder relative to
// the program's own directory (found through /proc/self/exe), or in the
// build tree beside the program. Empty when neither holds it; `where` is the
// installed place either way.
std::filesystem::path program_file(const char* installed, const char* name, std::filesystem::path& where) {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  where = (dir / installed / name).lexically_normal();
  for (const std::filesystem::path& p : {where, dir / name})
    if (!ec && std::filesystem::exists(p, ec)) return p;
  return {};
}

// The version, the licence and where its text and the notices are.
void print_version() {
  std::filesystem::path installed;
  const std::filesystem::path notices = program_file(LUNAFIN_DOC_DIR, "THIRD-PARTY", installed);
  std::printf("lunafin " LUNAFIN_VERSION
              "\nWorld cities: GeoNames, https://www.geonames.org/ (CC BY 4.0)"
              "\nMIT licence. The licence (LICENSE) and the notices of the fonts, place data\n"
              "and libraries it uses (THIRD-PARTY) are in %s\n",
              (notices.empty() ? installed : notices).parent_path().c_str());
}

// The window front end, from the module lunafin-window.so installed in
// LUNAFIN_MODULE_DIR: loaded here only, and kept to the end.
std::unique_ptr<PcFrontend> open_window(int display_mode, const Program& prog) {
  std::filesystem::path installed;
  const std::filesystem::path path = program_file(LUNAFIN_MODULE_DIR, WINDOW_MODULE_FILE, installed);
  if (path.empty())
    throw std::runtime_error("--window needs the window front end, " + installed.string() + ", which is not installed");
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto* open_module = module ? reinterpret_cast<WindowModuleOpen*>(dlsym(module, WINDOW_MODULE_ENTRY)) : nullptr;
  if (!open_module) throw std::runtime_error(std::string("cannot load the window front end: ") + dlerror());
  char error[512] = "";
  const WindowModuleRequest request{WINDOW_MODULE_BUILD, display_mode, [&prog] { return chart_caption(prog.app); },
                                    error, sizeof error};
  std::unique_ptr<PcFrontend> fe(open_module(&request));
  if (!fe) throw std::runtime_error(error);
  return fe;
}

// A refused command line: the reason on one line, then the usage.
int refuse(const std::string& reason) {
  std::fprintf(stderr, "lunafin: %s\n", reason.c_str());
  print_usage(stderr);
  return 2;
}

// "a year from 1900 to 2100"
std::string year_range() {
  return "a year from " + std::to_string(PREDICTION_YEAR_MIN) + " to " + std::to_string(PREDICTION_YEAR_MAX);
}

std::string year_reason(const char* source, const char* text) {
  return std::string(source) + " must be " + year_range() + ", not '" + text + "'";
}

}  // namespace

int main(int argc, char** argv) {
  // A subcommand answers without a terminal, for today unless told a date
  // or year; --year and --display may stand before it.
  if (const std::vector<std::string> sub = cli_subcommand_args(std::vector<std::string>(argv + 1, argv + argc));
      !sub.empty())
    return cli_main(sub, cli_today());
  // --help and --version only answer; --year (or LUNAFIN_YEAR) chooses the
  // year of the run's predictions, --window the front end, --display the chart's graphics mode.
  const ProgramParse parsed = cli_parse_program(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) return refuse(parsed.error);
  const ProgramOptions& options = parsed.options;
  if (options.help) {
    print_usage(stdout);
    return 0;
  }
  if (options.version) {
    print_version();
    return 0;
  }
  int year = options.year.value_or(DEFAULT_PREDICTION_YEAR);
  const bool year_given = options.year.has_value();
  bool window = options.window;
  // The chart's graphics mode: the display class's, or -1 for the front end's choice.
  const int display_mode = options.display_class ? int(*options.display_class) : -1;
  // An empty LUNAFIN_YEAR counts as unset.
  const char* env_year = std::getenv("LUNAFIN_YEAR");
  if (!year_given && env_year && *env_year && !parse_prediction_year(env_year, year))
    return refuse(year_reason("LUNAFIN_YEAR", env_year));
  if (!window) {
    const char* fe = std::getenv("LUNAFIN_FRONTEND");
    if (fe && std::strcmp(fe, "window") == 0) {
      window = true;
    } else if (fe && *fe && std::strcmp(fe, "terminal") != 0) {
      std::fprintf(stderr, "lunafin: LUNAFIN_FRONTEND is %s; it may be terminal or window\n", fe);
      return 2;
    }
  }
  // A place from the command line, found before the terminal is touched.
  RunPlace run_place;
  const RunPlace* place = nullptr;
  if (options.has_place()) {
    std::string reason, notice;
    std::vector<std::string> listing;
    if (!cli_program_place(options.place, year, nullptr, run_place, reason, listing, notice)) {
      std::fprintf(stderr, "lunafin: %s\n", reason.c_str());
      for (const std::string& line : listing) std::fprintf(stderr, "  %s\n", line.c_str());
      return 2;
    }
    if (!notice.empty()) std::fprintf(stderr, "lunafin: %s\n", notice.c_str());
    place = &run_place;
  }
  if (window)
    return run([display_mode](const Program& prog) { return open_window(display_mode, prog); }, 2, year, place);
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "lunafin: standard input and output must be a terminal\n");
    return 2;
  }
  // Whatever the program prints goes out only after the terminal is restored:
  // held in stdio's buffer until the end (also through exit(), whose handler
  // restores the terminal before stdio is flushed).
  static char out_buffer[1 << 16];
  std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  return run(
      [display_mode](const Program&) {
        auto fe = std::make_unique<TerminalFrontend>();
        fe->set_display_mode(display_mode);
        return fe;
      },
      1, year, place);
}
