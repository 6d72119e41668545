// The bands, ticks, hour labels and event times the chart draws from the
// model's sweep, column by column.
#include "chart/draw.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "state/dates.h"

namespace {
void short_tick(const ChartLayout& l, int i) { line(i, l.tick_top, i, l.short_tick_bottom); }
void long_tick(const ChartLayout& l, int i) { line(i, l.tick_top, i, l.long_tick_bottom); }

struct ChartSweep {
  const ChartSession& c;
  const EventTable& table;
  void begin();
  void even_hour(int i, int hour, int day);
  void moon_up(int i);
  void moon_window(const MoonWindow& w);
  void sun_up(int i);
  void sun_window(const SunWindow& w);
};

void ChartSweep::begin() {
  const ChartLayout& l = c.layout();
  setcolor(YELLOW);
  outtextxy(58, l.moon_label_y, "MOON");
  outtextxy(582, l.moon_label_y, "MOON");
  setcolor(LIGHTRED);
  outtextxy(54, l.sun_text_y, "SUN");
  outtextxy(586, l.sun_text_y, "SUN");
  setwritemode(XOR_PUT);
}

void ChartSweep::even_hour(int i, int hour, int day) {
  const ChartLayout& l = c.layout();
  setwritemode(COPY_PUT);
  setcolor(YELLOW);
  switch (hour) {
    case 0:
      chart_day_label_style(c);
      settextjustify(LEFT_TEXT, TOP_TEXT);
      outtextxy(i + 35, l.status_bottom, c.state.day_labels[day]);
      chart_header_style(c);
      if (i > 50) {
        setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
        line(i, l.midnight_top, i, l.baseline);
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
      }
      settextjustify(CENTER_TEXT, TOP_TEXT);
      outtextxy(i, l.long_tick_bottom, "M");
      short_tick(l, i);
      break;
    case 12:
      outtextxy(i, l.long_tick_bottom, "N");
      short_tick(l, i);
      break;
    case 4:
    case 16:
      outtextxy(i, l.hour_digit_y, "4");
      long_tick(l, i);
      break;
    case 8:
    case 20:
      outtextxy(i, l.hour_digit_y, "8");
      long_tick(l, i);
      break;
    default: short_tick(l, i); break;
  }
  setwritemode(XOR_PUT);
  settextjustify(CENTER_TEXT, TOP_TEXT);
  chart_header_style(c);
}

void ChartSweep::moon_up(int i) {
  setcolor(YELLOW);
  setwritemode(XOR_PUT);
  line(i, c.layout().moon_band_top, i, c.layout().moon_band_bottom);
}

void ChartSweep::moon_window(const MoonWindow& w) {
  const int s = w.rise_step, e = w.set_step;
  const int y = c.layout().moon_text_y;
  setcolor(BLACK);
  setwritemode(COPY_PUT);
  if (c.model->crossing_rows) {
    // The window's own rising and setting; none where it runs into an edge.
    const DayEvent* rise = c.model->crossing_at(Luminary::MOON, HorizonCrossing::RISE, s);
    const DayEvent* set = c.model->crossing_at(Luminary::MOON, HorizonCrossing::SET, e);
    if (e > 80 && rise) outtextxy(s + 22, y, format_clock_time(rise->hours).text);
    if (s < 560 && set) outtextxy(e - 24, y, format_clock_time(set->hours).text);
  } else {
    if (e > 80) outtextxy(s + 22, y, format_clock_time(table.rows[w.rise_day].moonrise).text);
    if (s < 560) outtextxy(e - 24, y, format_clock_time(table.rows[w.set_day].moonset).text);
  }
  setcolor(YELLOW);
  outtextxy(s - 22, y, "Rise");
  outtextxy(e + 16, y, "Set");
  setwritemode(XOR_PUT);
}

void ChartSweep::sun_up(int i) {
  setcolor(LIGHTRED);
  setwritemode(XOR_PUT);
  line(i, c.layout().sun_band_top, i, c.layout().sun_band_bottom);
}

void ChartSweep::sun_window(const SunWindow& w) {
  const int s = w.rise_step, e = w.set_step;
  if (e <= 80) return;
  const int y = c.layout().sun_text_y;
  setcolor(BLACK);
  setwritemode(COPY_PUT);
  if (c.model->crossing_rows) {
    const DayEvent* rise = c.model->crossing_at(Luminary::SUN, HorizonCrossing::RISE, s);
    const DayEvent* set = c.model->crossing_at(Luminary::SUN, HorizonCrossing::SET, e);
    if (rise) outtextxy(s + 16, y, format_clock_time(rise->hours).text);
    if (set) outtextxy(e - 24, y, format_clock_time(set->hours).text);
  } else {
    outtextxy(s + 16, y, format_clock_time(table.rows[w.day].sunrise).text);
    outtextxy(e - 24, y, format_clock_time(table.rows[w.day].sunset).text);
  }
  setcolor(LIGHTRED);
  outtextxy(s - 26, y, "Rise");
  outtextxy(e + 16, y, "Set");
  setwritemode(XOR_PUT);
}

}  // namespace

void draw_sweep(const ChartSession& c, ColumnClockSlot* clocks) {
  const ActivitySweep& sweep = c.model->sweep;
  ChartSweep draw{c, c.model->table};
  size_t moon = 0, sun = 0;  // the next window of each body to close
  draw.begin();
  for (int i = 1; i <= LAST_SWEPT_STEP; ++i) {
    pc_console_key_waiting();  // lets the break key through while the sweep is drawn
    const LocalClock& clock = sweep.clocks[i];
    clocks[i - 1] = column_clock_text(clock);
    if (clock.minute == 0 && clock.hour % 2 == 0) draw.even_hour(i, clock.hour, sweep.day[i]);
    if (sweep.moon_up[i])
      draw.moon_up(i);
    else if (moon < sweep.moon_windows.size() && sweep.moon_windows[moon].set_step == i)
      draw.moon_window(sweep.moon_windows[moon++]);
    if (sweep.sun_up[i])
      draw.sun_up(i);
    else if (sun < sweep.sun_windows.size() && sweep.sun_windows[sun].set_step == i)
      draw.sun_window(sweep.sun_windows[sun++]);
  }
}
