// The editor of the user's special places: add a place by miles from the
// current place or by degrees and minutes, remove places, and the
// "Locations" list that shows them meanwhile.
#pragma once
#include <cstdint>

#include "state/program.h"

// Arc minutes of latitude per statute mile.
constexpr double MILES_TO_ARCMIN = 0.86887;
constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;

inline constexpr char EDITOR_FIRST_NOTICE[] = "Type 'A' to add a fishin hole. Anything else leaves.";
inline constexpr char EDITOR_QUESTION[] = "Do you wish to 'A'dd, 'D'elete or 'Q'uit?";
inline constexpr char EDITOR_FULL_NOTICE[] = "Sorry, selections are limited to 21 maximum.";
inline constexpr char EDITOR_EMPTY_NOTICE[] = "Sorry, there are no places to be removed!";
inline constexpr char EDITOR_NAME_PROMPT[] = "Please give this place a name: ";
inline constexpr char EDITOR_MILES_NOTICE[] = "Will input be in miles from %s [Y/n]?";
inline constexpr char EDITOR_ADD_ANOTHER[] = "Care to add another? Y/n:";
inline constexpr char EDITOR_DELETE_ANOTHER[] = "Care to DELETE another? y/N:";
inline constexpr char EDITOR_TOO_FAR[] = "\xB5Sorry, That's too far out of state.\xC6";
// A place by miles from a command-line place whose zone the profile cannot
// hold (it keeps 5 to 10 hours west).
inline constexpr char EDITOR_ZONE_NOT_KEPT[] = "\xB5Sorry, Time Zone must be 5 to 10.\xC6";
inline constexpr char LOCATIONS_TITLE[] = "Locations";

// The menu of the main menu's "Add or Remove a Special selection".
// place_changed (when given) is called whenever removing a place changed the
// current place, so the caller's banners follow at once.
void edit_special_places(Program& prog, void (*place_changed)(Program&) = nullptr);
// Adds places until the user stops, a place is cancelled or all slots are used.
void add_special_places(Program& prog);
// Removes places chosen from the "Locations" list until the user stops.
void delete_special_places(Program& prog, void (*place_changed)(Program&) = nullptr);
// Builds and opens the "Locations" list of the places in slot order.
void show_special_list(Program& prog);
// Moves a DDMM value by sign (+1 or -1) times a number of arc minutes,
// rounded to whole minutes, carrying and borrowing whole degrees.
void offset_by_minutes(int16_t& ddmm, int sign, double minutes);
// Writes "N/S" (leg 0) or "E/W" (leg 1) into the distance sentence.
void show_direction_prompt(Program& prog, int leg, int w);
