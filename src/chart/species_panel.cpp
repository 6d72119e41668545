// The scale labels and the species panel: the eight species ranked for the
// season with a leader line from each level to its name.
#include <cstdio>

#include "chart/draw.h"
#include "platform/graphics.h"

void draw_scale_and_species(const ChartSession& c) {
  const ChartLayout& l = c.layout();
  const ChartState& st = c.state;
  setcolor(LIGHTGREEN);
  chart_header_style(c);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  line(2, l.tick_top, 2, l.tick_top);
  outtextxy(4, l.best_y, "Best");
  for (int k = 0; k < 8; ++k) {
    char label[16];
    std::snprintf(label, sizeof label, "%2.1f", 100.0 - 12.5 * k);
    const float y = float(l.axis_middle) + float(100 - 25 * k) * st.pixels_per_point;
    outtextxy(3, int(y), label);
  }
  if (st.species_toggle == 0) {
    const int w = textwidth("Largemouth Bass");
    const int h = st.text_height;
    const int* order = c.model->species_order;
    const int* levels = c.model->species_levels;
    auto row_y = [&](int r, double offset) { return int(l.axis_middle + l.axis_scale + (1.5 * r + offset) * h); };
    for (int r = 0; r < SPECIES_COUNT; ++r) {
      const int y = row_y(r, 3);
      bar(550, y, 562, int(y + 1.5 * h));
      outtextxy(636 - w, y, SPECIES_SEASONS[order[r]].name);
    }
    setcolor(LIGHTCYAN);
    setwritemode(COPY_PUT);
    for (int r = 0; r < SPECIES_COUNT; ++r) {
      int y = int(float(2 * (levels[r] - 50)) * st.pixels_per_point) + l.axis_middle;
      if (st.display_class == 0) y += 5;
      moveto(80, y);
      lineto(80 + 546 - w - 10 * (8 - r), y);
      lineto(626 - w, row_y(r, 4));
    }
    setwritemode(XOR_PUT);
  }
  settextjustify(CENTER_TEXT, TOP_TEXT);
}
