// What the subcommands print: the table as text, CSV or JSON, and the
// iCalendar file of best periods; with the quoting rules of each format.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/place_choice.h"
#include "cli/prediction.h"

// Shortest decimal text that reads back as exactly the same value.
std::string json_number(double v);
std::string json_number(float v);
// A JSON string literal of UTF-8 text.
std::string json_string(const std::string& utf8);
// One CSV field: quoted when it holds a comma, a quote, CR or LF, with quotes
// doubled.
std::string csv_field(const std::string& text);
// iCalendar TEXT value escaping (backslash, semicolon, comma, newline).
std::string ics_text(const std::string& utf8);
// One content line folded at 75 octets (never inside a UTF-8 character),
// each piece ended by CRLF.
std::string ics_fold(const std::string& line);

// "1994-04-03".
std::string iso_date(int year, int month, int day);

struct TableReport {
  CliPlace place;
  // Per row (four or none): the moon's transits, periods, twilight and
  // legal light as JSON members (solunar_json_members), added to each row.
  std::vector<std::string> row_members;
  // The CSV's added columns: header names and, per row (four or none), the
  // fields, each preceded by "," (solunar_csv_columns, solunar_csv_fields).
  std::string csv_columns;
  std::vector<std::string> row_csv;
  DayPrediction prediction;
  std::vector<BestPeriod> periods;
  double min_level = 50;
  bool with_curve = false;
};
std::string table_text(const TableReport& r);
std::string table_csv(const TableReport& r);
// The CSV's header line, and the line of one row (0-3) of the report's
// event table; table_csv is the header and the four rows. The header ends
// with the added columns' names (TableReport::csv_columns), the row with
// its added fields.
std::string table_csv_header(const std::string& added_columns = {});
std::string table_csv_row(const TableReport& r, int row);
std::string table_json(const TableReport& r);

// The calendar: one event per best period of each day. stamp is the
// DTSTAMP instant (UTC seconds).
// A major or minor period of the moon as a calendar event; clock texts
// on the place's local clock.
struct CalendarPeriod {
  bool major = true;
  std::string start, centre, end;
  int64_t start_utc = 0, centre_utc = 0, end_utc = 0;
  bool near_sunrise = false, near_sunset = false;
};
struct CalendarDay {
  DayPrediction prediction;
  std::vector<BestPeriod> periods;
  std::vector<CalendarPeriod> moon_periods;  // the major and minor periods asked for, in time order
};
// What the calendar holds besides the moon periods of its days: the best
// periods or not, and an alarm this many minutes before each event (none
// when negative).
struct CalendarChoice {
  bool best = true;
  int remind_minutes = -1;
};
// The calendar in pieces: its opening lines (named "Lunafin - NAME"), the
// events of one day of a place, and its closing line; a calendar is the
// start, the events of each place's days and the end.
std::string ics_calendar_start(const std::string& name);
std::string ics_day_events(const CliPlace& place, const CalendarDay& day, int64_t stamp,
                           const CalendarChoice& choice = {});
std::string ics_calendar_end();
// The UID of the event of a period: the same place, date and start give the
// same UID, so that a calendar updates the event on a second import.
std::string ics_uid(const CliPlace& place, const DayPrediction& p, const BestPeriod& b);
