// The month subcommand, and the table and calendar with the moon's periods,
// twilight and the page: each returns the exit status (0 done, 1 an output
// could not be written, 2 bad input), its reason on standard error after
// `command` ("lunafin month").
#pragma once
#include <string>

#include "cli/options.h"
#include "cli/place_choice.h"
#include "cli/solunar.h"

int run_month(const std::string& command, const CliOptions& o, const CliPlace& place);

// Whether the table asks for more than its default text, CSV and JSON:
// html, --periods, --twilight, or JSON (whose rows carry the transits,
// periods and twilight).
// The solunar options of a command line.
SolunarSettings settings_of(const CliOptions& o);
bool table_wants_solunar(const CliOptions& o);
int run_solunar_table(const std::string& command, const CliOptions& o, const CliPlace& place, const CliDate& date);
