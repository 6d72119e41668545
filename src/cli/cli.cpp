#include "cli/cli.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>

#include "astro/calendar.h"
#include "atlas/atlas.h"
#include "chart/chart.h"
#include "cli/batch.h"
#include "cli/formats.h"
#include "cli/month.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/place_choice.h"
#include "cli/prediction.h"
#include "frontend/headless/headless.h"
#include "places/gazetteer.h"
#include "places/profile.h"
#include "platform/system.h"
#include "state/program.h"

namespace {

constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_OUTPUT = 1;

struct Context {
  std::string command;  // for messages: "lunafin table"
  int bad(const std::string& reason) const {
    std::fprintf(stderr, "%s: %s\n", command.c_str(), reason.c_str());
    return EXIT_BAD_INPUT;
  }
  int unwritable(const std::string& reason) const {
    std::fprintf(stderr, "%s: cannot write %s\n", command.c_str(), reason.c_str());
    return EXIT_OUTPUT;
  }
  void note(const std::string& text) const { std::fprintf(stderr, "%s: %s\n", command.c_str(), text.c_str()); }
};

CliDate next_day(const CliDate& d) {
  const CivilDate next = civil_from_days(days_since_1970(d.month - 1, d.day, d.year) + 1);
  return CliDate{int(next.year), next.month + 1, next.day};
}

int run_places(Program& prog, const Context& ctx, const CliOptions& o) {
  std::string pattern = o.pattern.value_or("");
  for (char& c : pattern)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  std::string out;
  for (const CliPlace& p : cli_all_places(prog)) {
    std::string name = cli_display_name(p), folded = name;
    for (char& c : folded)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (folded.find(pattern) == std::string::npos) continue;
    char coordinates[48];
    std::snprintf(coordinates, sizeof coordinates, "%.4f\t%.4f", cli_degrees(p.latitude), -cli_degrees(p.longitude));
    out += name + "\t" + cli_place_text(p, p.area) + "\t" + (p.region.empty() ? "-" : cli_place_text(p, p.region)) +
           "\t" + coordinates + (p.kind == CliPlace::SPECIAL ? "\tspecial\n" : "\tarkansas\n");
  }
  // A pattern also searches the US places and the world's cities (the
  // gazetteer's own places are listed above): name, state or country,
  // county or region, coordinates, set.
  if (!pattern.empty())
    for (const AtlasPlace& a : search_places(*o.pattern)) {
      if (a.set == PlaceSet::arkansas) continue;
      char coordinates[48];
      std::snprintf(coordinates, sizeof coordinates, "%.4f\t%.4f", a.latitude, a.longitude);
      out += std::string(a.name) + "\t" + std::string(a.state) + "\t" +
             (a.county.empty() ? "-" : std::string(a.county)) + "\t" + coordinates + "\t" +
             std::string(place_set_name(a.set)) + "\n";
    }
  std::string reason;
  if (!cli_write_output("", out, reason)) return ctx.unwritable(reason);
  return 0;
}

// table and ics: every place on every day, on a pool of threads, written
// as it is computed.
int run_answers(const Context& ctx, const CliOptions& o, std::vector<CliPlace> places, const CliDate& from) {
  BatchRun run;
  run.command = o.command;
  run.places = std::move(places);
  run.first = from;
  run.days = o.command == CliCommand::TABLE && !o.days_given ? 1 : o.days;
  run.format = o.format;
  run.min_level = o.min_level;
  run.curve = o.curve;
  run.jobs = o.jobs;
  run.solunar = settings_of(o);
  run.csv_periods = o.periods;
  run.csv_twilight = o.twilight;
  run.calendar.best = o.events_best;
  run.calendar.remind_minutes = o.remind.value_or(-1);
  run.events_major = o.events_major;
  run.events_minor = o.events_minor;
  CliDate last = from;
  for (int k = 1; k < run.days; ++k) last = next_day(last);
  if (!cli_year_supported(last.year))
    return ctx.bad(std::to_string(run.days) + " days from " + iso_date(from.year, from.month, from.day) + " run into " +
                   std::to_string(last.year) + "; predictions are made for " + CLI_YEARS_TEXT);
  run.stamp = int64_t(time(nullptr));
  // A fixed stamp makes the file reproducible.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) run.stamp = std::atoll(epoch);
  CliOutputStream out;
  std::string reason;
  if (!out.open(o.output, reason)) return ctx.unwritable(reason);
  if (!cli_run_batch(run, [&](const std::string& bytes) { return out.write(bytes, reason); }) || !out.finish(reason))
    return ctx.unwritable(reason);
  return 0;
}

int run_chart_picture(Program& prog, const Context& ctx, const CliOptions& o, const CliPlace& place,
                      const CliDate& date) {
  // The chart of the interactive program, drawn into the headless front end
  // of the chosen display class and saved as it stands when it waits for
  // its first key.
  // The chart draws code page 437; the atlas's names are UTF-8.
  const std::string name = place.kind == CliPlace::ATLAS ? cli_cp437(place.name) : place.name;
  struct NameHold {
    NameHold(AppState& a, const std::string& n, const CliPlace& p) : app(a) {
      app.place_name = n.c_str();
      cli_set_run_clock(app, p);
    }
    ~NameHold() {  // the name and the place live no longer than this call
      app.place_name = "";
      app.run_clock = nullptr;
      app.run_clock_context = nullptr;
    }
    AppState& app;
  } hold(prog.app, name, place);
  prog.app.latitude = place.latitude;
  prog.app.longitude = place.longitude;
  prog.app.time_zone = place.time_zone;
  prog.app.month = int16_t(date.month - 1);
  prog.app.day = int16_t(date.day);
  HeadlessFrontend fe(false, int(o.display_class));
  bool written = false;
  std::string reason;
  if (o.no_species) fe.key('T');
  fe.then([&] {
      written = cli_write_file_with(
          o.png, [&](const std::string& tmp) { return o.raw ? fe.write_png(tmp) : fe.write_display_png(tmp); }, reason);
    }).key(27);
  struct Attached {  // the PC is handed back however the chart ends
    explicit Attached(HeadlessFrontend& f) { pc_attach(&f); }
    ~Attached() { pc_attach(nullptr); }
  } attached(fe);
  try {
    run_chart(prog);
  } catch (const ChartFatal& fatal) {
    std::string message = fatal.message;  // " Graphics System Error: ...\n"
    while (!message.empty() && (message.back() == '\n' || message.front() == ' '))
      message.erase(message.back() == '\n' ? message.size() - 1 : 0, 1);
    ctx.note(message.empty() ? "the graphics could not start" : message);
    return EXIT_OUTPUT;
  } catch (const PcScriptEnd&) {
    return ctx.unwritable(o.png + ": the chart did not finish");
  }
  if (!written) return ctx.unwritable(reason);
  return 0;
}

}  // namespace

const char* cli_usage_summary() { return CLI_USAGE_SUMMARY; }

std::vector<std::string> cli_subcommand_args(const std::vector<std::string>& argv_after_name) {
  // General options may stand before the subcommand; they go after its name,
  // where the subcommand takes or refuses them as it takes its own (so a
  // duplicate before and after is refused as one).
  size_t k = 0;
  while (k < argv_after_name.size()) {
    const std::string& a = argv_after_name[k];
    const size_t eq = a.find('=');
    if (cli_is_general_option(a))
      k += 2;
    else if (eq != std::string::npos && cli_is_general_option(a.substr(0, eq)))
      k += 1;
    else
      break;
  }
  if (k >= argv_after_name.size() || !cli_is_command(argv_after_name[k])) return {};
  std::vector<std::string> args{argv_after_name[k]};
  args.insert(args.end(), argv_after_name.begin(), argv_after_name.begin() + long(k));
  args.insert(args.end(), argv_after_name.begin() + long(k) + 1, argv_after_name.end());
  return args;
}

namespace {

int run_command(const std::vector<std::string>& args, const CliDate& today) {
  const CliParse parsed = cli_parse(args, std::getenv("LUNAFIN_YEAR"), today);
  Context ctx{"lunafin" + (args.empty() ? std::string() : " " + args[0])};
  if (!parsed.error.empty()) return ctx.bad(parsed.error + " (lunafin " + args[0] + " --help)");
  const CliOptions& o = parsed.options;
  if (o.help) {
    std::fputs(cli_usage(o.command), stdout);
    return std::fflush(stdout) == 0 ? 0 : EXIT_OUTPUT;
  }

  // The profile is the interactive program's; no output may replace it.
  const bool chart = o.command == CliCommand::CHART;
  const std::string& output = chart ? o.png : o.output;
  // The picture's "-" is a file of that name, not standard output.
  if (cli_output_is(chart && output == "-" ? "./-" : output, PROFILE_FILE_NAME))
    return ctx.bad(
        (output.empty() || output == "-" ? std::string("standard output") : (chart ? "--png " : "-o ") + output) +
        " is the profile " + PROFILE_FILE_NAME + ", which the subcommands never write");

  Program prog(o.year);
  const CliProfile profile = cli_read_profile(prog, PROFILE_FILE_NAME);
  if (!profile.warning.empty()) ctx.note("warning: " + profile.warning);
  if (o.command == CliCommand::PLACES) return run_places(prog, ctx, o);

  if (o.command == CliCommand::CHART && o.place_items.size() > 1)
    return ctx.bad("chart draws one place; give one --place");
  std::vector<CliPlace> places;
  std::string reason, notice;
  std::vector<std::string> listing;
  if (!cli_batch_places(prog, o, places, reason, listing, notice)) {
    std::fprintf(stderr, "%s: %s\n", ctx.command.c_str(), reason.c_str());
    for (const std::string& line : listing) std::fprintf(stderr, "  %s\n", line.c_str());
    return EXIT_BAD_INPUT;
  }
  if (!notice.empty()) ctx.note(notice);
  if (!cli_year_supported(o.year))
    return ctx.bad("no predictions for " + std::to_string(o.year) + ": they are made for " + CLI_YEARS_TEXT);
  const CliDate& date = o.date;
  switch (o.command) {
    case CliCommand::TABLE:
      // CSV, with its columns of --periods and --twilight, and many answers
      // in JSON (each row with the moon's periods and twilight) are made in
      // one run; text with the moon's periods and the page for one place on
      // one day.
      if (!table_wants_solunar(o) || o.format == TableFormat::CSV ||
          (o.format == TableFormat::JSON && (places.size() > 1 || (o.days_given && o.days > 1))))
        return run_answers(ctx, o, std::move(places), date);
      if (places.size() > 1 || (o.days_given && o.days > 1))
        return ctx.bad("--periods and --twilight in text, and --format html, answer for one place on one day");
      return run_solunar_table(ctx.command, o, places.front(), date);
    case CliCommand::ICS: return run_answers(ctx, o, std::move(places), date);
    case CliCommand::MONTH: return run_month(ctx.command, o, places.front());
    case CliCommand::CHART: return run_chart_picture(prog, ctx, o, places.front(), date);
    case CliCommand::PLACES: break;
  }
  return 0;
}

}  // namespace

int cli_main(const std::vector<std::string>& args, const CliDate& today) {
  // A file size limit makes a write fail with EFBIG, told as any other
  // failed write, instead of killing the run with its temporary left.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return run_command(args, today);
  } catch (const std::bad_alloc&) {
    // Unwound: every temporary is gone. The message needs no memory.
    std::fprintf(stderr, "lunafin %s: out of memory\n", args.empty() ? "" : args[0].c_str());
    return EXIT_OUTPUT;
  }
}
