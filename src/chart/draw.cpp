#include "chart/draw.h"

#include <algorithm>
#include <iterator>

#include "platform/graphics.h"
#include "platform/graphics_texts.h"
#include "platform/system.h"

void chart_header_style(const ChartSession& c) {
  if (c.state.display_class == 0) {
    set_chart_text_style(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(1, 1, 3, 4);
  } else {
    set_chart_text_style(DEFAULT_FONT, HORIZ_DIR, 1);
  }
}

void chart_day_label_style(const ChartSession& c) {
  if (c.state.display_class == 0) {
    set_chart_text_style(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(2, 1, 3, 4);
  } else {
    set_chart_text_style(SANS_SERIF_FONT, HORIZ_DIR, 1);
  }
}

void draw_frame_and_headings(ChartSession& c) {
  ChartState& st = c.state;
  st.maxy = getmaxy();
  st.maxx = getmaxx();
  st.display_class = chart_display_class(st.maxy);
  st.pixels_per_point = float(c.layout().axis_scale) / 100.0f;
  pc_sleep_ms(500);

  settextjustify(CENTER_TEXT, TOP_TEXT);
  chart_header_style(c);
  setcolor(WHITE);
  outtextxy(st.maxx / 2, 0, chart_title(c.place_name, c.input.year).c_str());

  setfillstyle(EMPTY_FILL, 0);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  rectangle(0, st.display_class == 0 ? 8 : 10, st.maxx, st.maxy);

  const int64_t midnight = c.window.start + SECONDS_PER_DAY - 16 * 3600;
  st.day_labels[0][0] = '\0';
  const DayLabel first = make_day_label(midnight, c.input.clock);
  const DayLabel second = make_day_label(midnight + SECONDS_PER_DAY, c.input.clock);
  static_assert(sizeof first.text == sizeof st.day_labels[1]);
  std::copy(std::begin(first.text), std::end(first.text), st.day_labels[1]);
  std::copy(std::begin(second.text), std::end(second.text), st.day_labels[2]);
  st.day_labels[3][0] = '\0';
  st.window_start = c.window.start;

  set_chart_text_style(TRIPLEX_FONT, HORIZ_DIR, c.layout().brand_size);
  if (st.display_class == 0) setusercharsize(1, 1, 1, 4);
  outtextxy(st.maxx / 2, st.display_class == 0 ? 9 : 16, "Lunafin");
  line(1, c.layout().footer_rule_y, st.maxx - 1, c.layout().footer_rule_y);
  chart_header_style(c);
}

void draw_moon_notes(const ChartSession& c) {
  setcolor(LIGHTMAGENTA);
  if (c.state.display_class == 0) setusercharsize(3, 2, 3, 4);
  outtextxy(c.state.maxx / 2, c.layout().moon_notes_y, moon_notes_line(c.model->notes).c_str());
  if (c.state.display_class == 0) setusercharsize(1, 1, 3, 4);
}

void draw_curve(const ChartSession& c) {
  const ActivityCurve heights = scaled_curve(c.model->smoothed, chart_curve_scale(c.layout()));
  const int baseline = c.layout().baseline;
  const int top = c.layout().tick_top;
  setcolor(WHITE);
  setwritemode(COPY_PUT);
  moveto(1, baseline);
  for (int i = 1; i <= c.state.maxx - 1; ++i) {
    // The curve stays in its plot, from the baseline to the scale's 100
    // level: where it would rise above (into the header, the title or the
    // frame), it runs along that top edge. Its values stay as computed.
    const int y = std::clamp(int(float(baseline) - heights[i]), top, baseline);
    const unsigned kept = getpixel(i, y);
    lineto(i, y);
    putpixel(i, y, int(kept));
  }
}

void draw_cursor(const ChartSession& c) {
  setwritemode(XOR_PUT);
  setcolor(WHITE);
  line(c.state.cursor_column, c.layout().baseline, c.state.cursor_column, c.layout().rule_y);
  // Noted for the front ends, which show it wider than one pixel.
  graph_cursor_toggle(c.state.cursor_column, c.layout().rule_y, c.layout().baseline, WHITE);
}
