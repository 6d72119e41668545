// The place picker: cascading region, area and place lists that make the
// chosen place the current one.
#pragma once
#include <optional>

#include "places/gazetteer.h"
#include "state/program.h"

// Lets the user walk the gazetteer (or the user's places), starting at the
// current place: the place chosen, nullopt after Escape. The caller makes it
// current and redraws the status banners.
std::optional<PlaceSelection> pick_place(Program& prog);
