// The subcommands: table, ics, chart and places answer without a terminal,
// from the same pipeline as the chart, and never write the profile.
#pragma once
#include <string>
#include <vector>

#include "cli/options.h"

// Runs a subcommand; args[0] is its name. today is the local date it answers
// for when the command line names no date or year (cli_today() in a real run).
// Exit status: 0 done, 2 bad input (one line of reason on standard error),
// 1 an output could not be written.
int cli_main(const std::vector<std::string>& args, const CliDate& today);

// The subcommand's arguments when the command line names one: args[0] is its
// name, then the general options written before it (--year, --display), then
// the rest. Empty when the first argument that is not a general option (or
// its value) is no subcommand.
std::vector<std::string> cli_subcommand_args(const std::vector<std::string>& argv_after_name);

// The lines of the program's usage that list the subcommands.
const char* cli_usage_summary();
