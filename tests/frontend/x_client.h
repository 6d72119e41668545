// Another X client, as a desktop's tools are (xwininfo, xkill, a window
// manager): each call opens its own connection to the display and closes it.
#pragma once
#include <string>

// The top-level window of that title, 0 while there is none.
unsigned long x_find_window(const std::string& display, const std::string& title);
// xkill: the server closes the connection of the window's client.
bool x_kill_client(const std::string& display, unsigned long window);
// The window destroyed under its client.
bool x_destroy_window(const std::string& display, unsigned long window);
// The share of the window's pixels in the colour (0xRRGGBB) in its band of
// rows from top to bottom (fractions of its height); -1 if it cannot be read.
double x_colour_share(const std::string& display, unsigned long window, unsigned colour, double top, double bottom);
