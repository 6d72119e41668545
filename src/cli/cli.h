// The subcommands: table, ics, chart and places answer without a terminal,
// from the same pipeline as the chart, and never write the profile.
#pragma once
#include <string>
#include <vector>

// True when the word names a subcommand.
bool cli_is_subcommand(const char* word);

// Runs a subcommand; args[0] is its name. Exit status: 0 done, 2 bad input
// (one line of reason on standard error), 1 an output could not be written.
int cli_main(const std::vector<std::string>& args);

// The lines of the program's usage that list the subcommands.
const char* cli_usage_summary();
