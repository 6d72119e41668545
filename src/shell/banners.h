// The banners of the main screen (title, area, printer, location), the
// version labels and the information window.
#pragma once

#include <string>

#include "state/program.h"

constexpr int MAIN_ATTR = 0x1E;  // yellow on blue, the main screen

// Draws the text centred in a framed three-row strip around the row.
void banner(Program& prog, const char* text, int row);
// The location banner's text: " Located 34°24' N, 91°25' W; Time Zone 6 ",
// north or south and west or east by the signs; a run place with a zone of
// its own shows the zone's name ("Time Zone Europe/Paris").
std::string location_text(const AppState& app);
// Title, area and location banners and the Version/Release labels.
void show_status(Program& prog);
// The printer banner.
void show_printer_line(Program& prog);
// A name whose first character is '.' gets a blank there and is trimmed in
// place.
void strip_leading_dot(char* name);
// The place and date of the predictions, for a window's title while the
// chart is shown: "Little Rock, April 3, 1994" (a special place's name
// without its leading dot).
std::string chart_caption(const AppState& app);
// The information window, until a key or a mouse button.
void show_information(Program& prog);

// The labels' values at the bottom left and right of the main screen.
extern const char* const RELEASE_LABEL_VALUE;
