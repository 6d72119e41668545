// Where the chart's parts sit in each display class.
#pragma once
#include <cstdint>

// One row per display class (0: 640 x 200, 1: 640 x 350, 2: 640 x 480).
struct ChartLayout {
  int16_t axis_scale;  // hundredths of a pixel per point of the scale (negative: up)
  int16_t brand_size;  // triplex character size of the product name (0 = user size)
  int16_t status_top;
  int16_t status_bottom;  // also the day labels' y
  int16_t best_y;
  int16_t rule_y;    // yellow rule; top of the time cursor
  int16_t tick_top;  // the 100 level of the scale
  int16_t short_tick_bottom;
  int16_t long_tick_bottom;  // also "M" and "N"
  int16_t hour_digit_y;      // "4" and "8"
  int16_t midnight_top;
  int16_t axis_middle;  // the 50 level of the scale
  int16_t smoothing_height;
  int16_t moon_label_y;
  int16_t baseline;  // zero of the curve
  int16_t moon_band_top;
  int16_t moon_text_y;
  int16_t moon_band_bottom;
  int16_t sun_band_top;
  int16_t sun_text_y;
  int16_t sun_band_bottom;
  int16_t footer_rule_y;
  int16_t moon_notes_y;
};
extern const ChartLayout CHART_LAYOUTS[3];

// The scale the activity curve is smoothed with: pixels per unit of the
// smoothed score divided by 15.
inline double chart_curve_scale(const ChartLayout& layout) { return 1.5 * layout.smoothing_height; }

// The display class for a screen's maximum y coordinate.
int chart_display_class(int maxy);

// The box of the "Working" indicator and of the cursor's clock, the same in
// every display class, from maxx - 66 to maxx - 2; its text is centred at
// maxx - 34.
constexpr int BOX_TOP = 18, BOX_BOTTOM = 25;
inline int box_left(int maxx) { return maxx - 66; }
inline int box_right(int maxx) { return maxx - 2; }
inline int box_text_x(int maxx) { return maxx - 34; }
