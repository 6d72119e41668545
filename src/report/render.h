// The month view and the table page in their formats: text that fits 80
// columns, CSV, JSON and one self-contained HTML page.
#pragma once
#include <string>

#include "report/report.h"

// A week-row calendar with each day's rating, the moon's month, the best
// days, then one block per day; no line longer than 80 characters.
std::string month_text(const ReportMonth& m);
// A header row and one row per day; CR LF line ends, RFC 4180 quoting.
std::string month_csv(const ReportMonth& m);
// One object: place, year, month, moon_events, best_days and days.
std::string month_json(const ReportMonth& m);
// One HTML file with inline CSS and SVG: the month grid, the moon's month,
// the best days and the day list with each day's curve.
std::string month_html(const ReportMonth& m);
// The same page for a table's days, without the month grid.
std::string table_html(const ReportTable& t);
