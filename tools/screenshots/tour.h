// The README's tour of the program, as a person would take it: search for
// Little Rock, look at the main screen, open the place picker, show the
// chart, leave. Front ends replay it with their own kind of input; the
// clock stands on 3 April 2026 18:00 with TZ=CST6CDT where they can set it.
#pragma once
#include <vector>

#include "platform/keys.h"

struct TourStep {
  enum Kind { TYPE, PRESS, SHOT } kind;
  const char* text = nullptr;  // TYPE: the characters typed; SHOT: the picture's file name
  PcKey key = PcKey::ENTER;    // PRESS
};

inline const std::vector<TourStep>& little_rock_tour() {
  static const std::vector<TourStep> tour = {
      // The name search: "Little Rock" lists four places, the third is the city.
      {TourStep::TYPE, "d"},
      {TourStep::TYPE, "Little Rock"},
      {TourStep::PRESS, nullptr, PcKey::ENTER},
      {TourStep::TYPE, "c"},
      {TourStep::SHOT, "main-screen.png"},
      // The place picker opens on the current area's place list; Escape leaves.
      {TourStep::TYPE, "a"},
      {TourStep::SHOT, "place-picker.png"},
      {TourStep::PRESS, nullptr, PcKey::ESCAPE},
      // The chart; Escape leaves it, a second Escape quits the program.
      {TourStep::TYPE, "c"},
      {TourStep::SHOT, "chart.png"},
      {TourStep::PRESS, nullptr, PcKey::ESCAPE},
      {TourStep::PRESS, nullptr, PcKey::ESCAPE},
  };
  return tour;
}
