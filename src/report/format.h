// The figures and quoting the month renderers share: levels, per cents and
// nearness as every page shows them, dates, and text made safe for UTF-8,
// JSON, CSV and HTML.
#pragma once
#include <cstdint>
#include <string>

#include "report/report.h"

// A level on the 0-100 scale as shown: rounded, cut to 0-100.
int report_level(double level);
// A per cent as shown: rounded.
int report_percent(double percent);
// Nearness in hundredths, rounded, and as text ("0.82").
long report_hundredths(double nearness);
std::string report_nearness(double nearness);

// "2027-04-03".
std::string report_date(int year, int month, int day);
std::string report_date(const ReportDay& day);
// "2027-04-03T11:54:00Z".
std::string report_utc(int64_t utc);
// "34.7500 N, 92.2833 W".
std::string report_coordinates(double latitude, double longitude);
// The clock text or "-" without the time.
std::string report_clock(const OptTime& t);
// The clock text of a body's first rise or set, or the body's state when
// it stays up or down all day, or "-"; with " (again 23:41)" when it rises
// or sets so again that day.
std::string report_event(const OptTime& t, const std::string& state, const std::vector<ReportDay::Crossing>& events,
                         bool rise);
// "never", "all day" or the clock.
std::string report_edge(const TwilightEdge& e);
// Dawn and dusk joined by `dash` ("5:31-19:02"), or the one word when
// neither happens for the same reason ("never").
std::string report_twilight(const Twilight& t, const char* dash);
// "5:40-7:40".
std::string report_span(const ReportTime& start, const ReportTime& end);

// The text as valid UTF-8: every byte that does not belong to a well-formed
// character becomes U+FFFD, and control characters other than tab become a
// space, so that no byte of a name can end a line or drive a terminal.
std::string report_clean(const std::string& text);
// A JSON string literal of the cleaned text.
std::string report_json_string(const std::string& text);
// Shortest decimal that reads back as the same double; finite values only
// (others print as 0).
std::string report_json_number(double v);
// One CSV field of the cleaned text, quoted when it holds a comma, a quote,
// CR or LF, with quotes doubled.
std::string report_csv_field(const std::string& text);
// The cleaned text with & < > " ' as character references.
std::string report_html(const std::string& text);
