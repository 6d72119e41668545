// Many answers in one run: table and ics over several places and days, the
// models computed on a pool of threads and the output written in input
// order, piece by piece, the same bytes on any number of threads.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli/formats.h"
#include "cli/options.h"
#include "cli/place_choice.h"
#include "cli/solunar.h"
#include "state/program.h"

// What a run computes: every place (in order) on every day from the first
// date (in order), one answer for each.
struct BatchRun {
  CliCommand command = CliCommand::TABLE;  // TABLE or ICS
  std::vector<CliPlace> places;
  CliDate first;
  int days = 1;
  TableFormat format = TableFormat::TEXT;  // table
  double min_level = 50;
  bool curve = false;       // table, JSON
  int64_t stamp = 0;        // ics: the DTSTAMP instant, UTC seconds
  int jobs = 0;             // threads; 0: one per core
  SolunarSettings solunar;  // table, JSON: the moon's periods, twilight and legal light of each row
  // table, CSV: the columns of the moon's transits and periods, and of the
  // twilights and legal light (solunar_csv_columns)
  bool csv_periods = false, csv_twilight = false;
  // ics: the best periods or not and the alarms, and the moon's major and
  // minor periods as events
  CalendarChoice calendar;
  bool events_major = false, events_minor = false;
};

// The layout of the output:
// - table, one place and one day: the single table (text, CSV, JSON);
// - table, more than one answer: text is each table in turn, a blank line
//   between two; CSV is one header line and then, for each place and each
//   of its days, the date's own row; JSON is an array of the tables' objects;
// - ics: one calendar holding the events of every place and day, named by
//   the place (by the first place and how many more when there are several).
// The pieces are handed to `write` in order; the run stops when it answers
// false, and then returns false.
bool cli_run_batch(const BatchRun& run, const std::function<bool(const std::string&)>& write);

// The places of the options in order: each --place name, the lines of each
// --places file and every gazetteer place for --all, as the command line
// gives them; --at's point, or the profile's current place, when it names
// none. False with the reason (and the places to list after it) when one
// of them names no single place or a file cannot be read; a file's line is
// named "FILE:LINE" in the reason.
bool cli_batch_places(const Program& prog, const CliOptions& options, std::vector<CliPlace>& places,
                      std::string& reason, std::vector<std::string>& listing, std::string& notice);

// The places of a --places file's text: one name (as --place takes it) or
// LAT,LON (as --at takes it, the zone from the longitude) a line; blank
// lines and lines whose first non-blank character is '#' are skipped.
bool cli_places_from_text(const Program& prog, const std::string& file_name, const std::string& text,
                          std::vector<CliPlace>& places, std::string& reason, std::vector<std::string>& listing);

// The threads --jobs defaults to: the cores this process may run on.
int cli_default_jobs();
