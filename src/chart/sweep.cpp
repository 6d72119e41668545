// The bands, ticks, hour labels and event times the chart draws while the
// sweep walks the columns.
#include "chart/draw.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "state/dates.h"

namespace {
void short_tick(const ChartLayout& l, int i) { line(i, l.tick_top, i, l.short_tick_bottom); }
void long_tick(const ChartLayout& l, int i) { line(i, l.tick_top, i, l.long_tick_bottom); }
}  // namespace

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

void ChartSweep::column(int i, const LocalClock& clock) {
  pc_console_key_waiting();  // lets the break key through while the sweep runs
  clocks[i - 1] = column_clock_text(clock);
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

void ChartSweep::moon_window(int s, int e, int rise_day, int day) {
  const int y = c.layout().moon_text_y;
  setcolor(BLACK);
  setwritemode(COPY_PUT);
  if (e > 80) outtextxy(s + 22, y, format_clock_time(c.table.rows[rise_day].moonrise).text);
  if (s < 560) outtextxy(e - 24, y, format_clock_time(c.table.rows[day].moonset).text);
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

void ChartSweep::sun_window(int s, int e, int day) {
  if (e <= 80) return;
  const int y = c.layout().sun_text_y;
  setcolor(BLACK);
  setwritemode(COPY_PUT);
  outtextxy(s + 16, y, format_clock_time(c.table.rows[day].sunrise).text);
  outtextxy(e - 24, y, format_clock_time(c.table.rows[day].sunset).text);
  setcolor(LIGHTRED);
  outtextxy(s - 26, y, "Rise");
  outtextxy(e + 16, y, "Set");
  setwritemode(XOR_PUT);
}
