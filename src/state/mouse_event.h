// The last mouse event as the driver's callback left it.
#pragma once
#include <cstdint>

struct MouseEvent {
  int16_t condition;  // 1 moved, 4 left released, 16 right released, 64 middle released
  int16_t buttons;
  int16_t x;  // pixels
  int16_t y;
};
