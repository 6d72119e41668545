// The place picker: cascading region, area and place lists that make the
// chosen place the current one.
#pragma once
#include "state/program.h"

// Lets the user walk the gazetteer (or the user's places) and choose a place.
// Changes AppState's selection and derived place fields only when a place is
// chosen. The caller redraws the status banners.
void pick_place(Program& prog);
