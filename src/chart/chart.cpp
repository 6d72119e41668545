/*
 * Draws the prediction chart in graphics mode and runs its time cursor until the user leaves.
 * run_chart opens the graphics and repeats drawing_pass for as long as the key loop answers
 * TOGGLE; the first pass computes the event table and the curve, later ones redraw from what was
 * kept. Within a pass the order matters: frame_and_headings sets the display class, scale and
 * window start in the shared chart state, the column sweep draws the bands and fills the clock
 * texts, and key_loop then reads those texts. The break key and graphics errors leave by
 * exception, and ChartSession undoes the setup on every way out.
 */
#include "chart/chart.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "astro/event_table.h"
#include "astro/rise_set.h"
#include "astro/time_base.h"
#include "chart/activity.h"
#include "chart/print_flow.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"
#include "state/app_state.h"
#include "textui/mouse.h"

// One row per display class, in the order chart_display_class numbers them. The rows are
// positional, so a field added to or moved in ChartLayout must be matched in all three.
const ChartLayout CHART_LAYOUTS[3] = {
    {-76, 0, 18, 25, 25, 33, 34, 35, 36, 37, 44, 110, 153, 171, 177, 179, 178, 185, 186, 185, 191, 192, 192},
    {-122, 3, 41, 48, 62, 71, 72, 76, 81, 86, 91, 194, 244, 309, 316, 318, 319, 327, 328, 329, 337, 338, 340},
    {-183, 4, 49, 56, 70, 79, 80, 84, 89, 94, 99, 263, 366, 439, 446, 448, 449, 457, 458, 459, 467, 468, 470},
};

const char* const CHART_READY_TEXT = "Arrows move the time cursor   T: species   P: print   Other keys: leave";

ChartState chart;

namespace {

constexpr int32_t SECONDS_PER_DAY = 86400;
// Room for the longest text, "23:59", and its terminating zero.
constexpr int CLOCK_SLOT_BYTES = 6;
// The box of the "Working" indicator and of the cursor's clock, the same in
// every display class.
constexpr int BOX_TOP = 18, BOX_BOTTOM = 25;

const char* const WEEKDAY_NAMES[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const MONTH_ABBREVIATIONS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const int16_t DAYS_BEFORE_MONTH[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Clock text of every column, "%d:%2.2d", slot i - 1 for column i; one
// buffer per drawing pass.
struct ColumnClockSlot {
  char text[CLOCK_SLOT_BYTES];
};
using ColumnClock = std::unique_ptr<ColumnClockSlot[]>;

// Follows chart.display_class, so the class must be set before anything asks for a position.
const ChartLayout& layout() { return CHART_LAYOUTS[chart.display_class]; }

// Graphics are closed once, by whichever way the chart ends first.
bool graphics_open = false;
void close_chart_graphics() {
  if (graphics_open) {
    graphics_open = false;
    closegraph();
  }
}

// The end of the program for a graphics error code, with its console message.
ChartFatal graphics_error(int code) {
  return ChartFatal{std::string(" Graphics System Error: ") + grapherrormsg(code) + "\n", 1};
}

// Clears the flag before closing, so that the ChartSession destructor, which runs as the exception
// passes, does not close the graphics a second time.
[[noreturn]] void graphics_fatal(int code) {
  graphics_open = false;
  closegraph();
  throw graphics_error(code);
}

// Leaves by throwing, so whichever drawing or key-loop step polled the console is abandoned and
// the stack unwinds through ChartSession.
void chart_break_handler() {
  chart.working_showing = false;
  close_chart_graphics();
  throw ChartBreak{};
}

// Everything run_chart sets up is undone however it ends: a normal return,
// the break key, a fatal error, or the front end going away.
struct ChartSession {
  ChartSession() {
    pc_break_set_handler(chart_break_handler);
    set_toggle_working_hook(chart_toggle_working);
  }
  // Also resets both redraw flags: an exception during a redraw skips the reset at the end of
  // drawing_pass, and the next chart would otherwise start with activity_redraw_only still set.
  ~ChartSession() {
    set_toggle_working_hook(nullptr);
    close_chart_graphics();
    pc_break_set_handler(nullptr);
    activity_redraw_only = false;
    chart.redraw_only = false;
  }
  // The destructor of a copy would remove the hooks and close the graphics while the chart is
  // still running.
  ChartSession(const ChartSession&) = delete;
  ChartSession& operator=(const ChartSession&) = delete;
};

void header_style() {
  if (chart.display_class == 0) {
    set_chart_text_style(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(1, 1, 3, 4);
  } else {
    set_chart_text_style(DEFAULT_FONT, HORIZ_DIR, 1);
  }
}

void day_label_style() {
  if (chart.display_class == 0) {
    set_chart_text_style(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(2, 1, 3, 4);
  } else {
    set_chart_text_style(SANS_SERIF_FONT, HORIZ_DIR, 1);
  }
}

// The place's name as the shell shows it: without a leading '.', trimmed.
void place_display_name(char* out, size_t size) {
  const char* name = app.place_name ? app.place_name : "";
  if (*name == '.') ++name;
  while (*name == ' ') ++name;
  size_t n = std::strlen(name);
  while (n > 0 && name[n - 1] == ' ') --n;
  if (n >= size) n = size - 1;
  std::memcpy(out, name, n);
  out[n] = '\0';
}

// "am Sun Apr 03 pm" for the day starting at t.
void make_day_label(char* out, int32_t t) {
  const LocalClock c = local_clock(t);
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%s %s %02d %02d:%02d:%02d %4d\n", WEEKDAY_NAMES[c.weekday % 7],
                MONTH_ABBREVIATIONS[c.month % 12], c.mday, c.hour, c.minute, c.second, c.year);
  // Only the first ten characters of the stamp are used, "Sun Apr 03"; with "am ", " pm" and the
  // terminating zero that makes 17 bytes, which out must hold.
  std::snprintf(out, 17, "am %10.10s pm", stamp);
}

// Starts every pass. The display class comes first because all positions depend on it, and the
// window start must be known before the event table is computed. A redraw keeps the curve and the
// table of the first pass.
void frame_and_headings() {
  chart.maxy = getmaxy();
  chart.maxx = getmaxx();
  chart.display_class = chart_display_class(chart.maxy);
  chart.pixels_per_point = float(layout().axis_scale) / 100.0f;
  if (!chart.redraw_only) clear_activity_curve();
  pc_sleep_ms(500);

  settextjustify(CENTER_TEXT, TOP_TEXT);
  header_style();
  setcolor(WHITE);
  char name[64];
  place_display_name(name, sizeof name);
  char title[128];
  std::snprintf(title, sizeof title, "Chart of %s Predictions { %d }", name, prediction_year);
  outtextxy(chart.maxx / 2, 0, title);

  setfillstyle(EMPTY_FILL, 0);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  rectangle(0, chart.display_class == 0 ? 8 : 10, chart.maxx, chart.maxy);

  const int32_t midnight = chart_date_midnight(app.month, app.day);
  // The sweep picks a label by its day index at each midnight. Entries 1 and 2 are the two full
  // days; entry 3 belongs to the last midnight, where only the start of a day is visible, and
  // stays blank.
  chart.day_labels[0][0] = '\0';
  make_day_label(chart.day_labels[1], midnight);
  make_day_label(chart.day_labels[2], midnight + SECONDS_PER_DAY);
  chart.day_labels[3][0] = '\0';
  chart.window_start = midnight - SECONDS_PER_DAY + 16 * 3600;
  activity_window_start = chart.window_start;

  set_chart_text_style(TRIPLEX_FONT, HORIZ_DIR, layout().brand_size);
  if (chart.display_class == 0) setusercharsize(1, 1, 1, 4);
  outtextxy(chart.maxx / 2, chart.display_class == 0 ? 9 : 16, "Lunafin");
  line(1, layout().footer_rule_y, chart.maxx - 1, layout().footer_rule_y);

  header_style();
  chart_status("Performing Astronomy Calculations ...");
  if (!chart.redraw_only)
    compute_event_table(chart.window_start,
                        EventTableInput{app.month, app.day, app.latitude, app.longitude, app.time_zone});
}

// The note for day d against its neighbours: "FULL and ", "nearest and " ...
void moon_note(char* out, size_t size, int d) {
  out[0] = '\0';
  // Reads the days on both sides, so d must have a neighbour each way. The comparisons are strict:
  // a day that ties with a neighbour gets no note. Both parts can apply, as in "FULL and nearest
  // and ".
  if (illumination[d] > illumination[d - 1] && illumination[d] > illumination[d + 1])
    std::snprintf(out, size, "FULL and ");
  else if (illumination[d] < illumination[d - 1] && illumination[d] < illumination[d + 1])
    std::snprintf(out, size, "NEW and ");
  const size_t n = std::strlen(out);
  if (nearness[d] > nearness[d - 1] && nearness[d] > nearness[d + 1])
    std::snprintf(out + n, size - n, "nearest and ");
  else if (nearness[d] < nearness[d - 1] && nearness[d] < nearness[d + 1])
    std::snprintf(out + n, size - n, "farthest and ");
}

void moon_notes() {
  char note1[32], note2[32], text[160];
  moon_note(note1, sizeof note1, 1);
  moon_note(note2, sizeof note2, 2);
  std::snprintf(text, sizeof text, "Moon is %s%2d%% illuminated   \xB3   Moon is %s%2d%% illuminated", note1,
                int(illumination[1]), note2, int(illumination[2]));
  setcolor(LIGHTMAGENTA);
  // The wider letters are for this line only; the header size is put back below for the texts that
  // follow.
  if (chart.display_class == 0) setusercharsize(3, 2, 3, 4);
  outtextxy(chart.maxx / 2, layout().moon_notes_y, text);
  if (chart.display_class == 0) setusercharsize(1, 1, 3, 4);
}

// The drawing the chart hangs on the column sweep.
struct ChartSweep : SweepEvents {
  // Borrowed from drawing_pass, which keeps the buffer alive for the key loop after the sweep is
  // done.
  ColumnClockSlot* clocks;
  explicit ChartSweep(ColumnClockSlot* c) : clocks(c) {}

  void begin() override {
    const ChartLayout& l = layout();
    setcolor(YELLOW);
    outtextxy(58, l.moon_label_y, "MOON");
    outtextxy(582, l.moon_label_y, "MOON");
    setcolor(LIGHTRED);
    outtextxy(54, l.sun_text_y, "SUN");
    outtextxy(586, l.sun_text_y, "SUN");
    setwritemode(XOR_PUT);
  }

  void column(int i, const LocalClock& c) override {
    pc_console_key_waiting();  // lets the break key through while the sweep runs
    // The remainders keep each number to two digits, so the text always fits its slot.
    std::snprintf(clocks[i - 1].text, CLOCK_SLOT_BYTES, "%u:%2.2u", unsigned(c.hour) % 24u, unsigned(c.minute) % 60u);
  }

  static void short_tick(int i) { line(i, layout().tick_top, i, layout().short_tick_bottom); }
  static void long_tick(int i) { line(i, layout().tick_top, i, layout().long_tick_bottom); }

  // Midnight gets the day label, a thick line and "M", noon gets "N", and hours 4, 8, 16 and 20
  // get their 12-hour digit with a long tick. The remaining even hours get a short tick only.
  void even_hour(int i, int hour, int day) override {
    const ChartLayout& l = layout();
    setwritemode(COPY_PUT);
    setcolor(YELLOW);
    switch (hour) {
      case 0:
        day_label_style();
        settextjustify(LEFT_TEXT, TOP_TEXT);
        outtextxy(i + 35, l.status_bottom, chart.day_labels[day]);
        header_style();
        if (i > 50) {
          setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
          line(i, l.midnight_top, i, l.baseline);
          setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        }
        settextjustify(CENTER_TEXT, TOP_TEXT);
        outtextxy(i, l.long_tick_bottom, "M");
        short_tick(i);
        break;
      case 12:
        outtextxy(i, l.long_tick_bottom, "N");
        short_tick(i);
        break;
      case 4:
      case 16:
        outtextxy(i, l.hour_digit_y, "4");
        long_tick(i);
        break;
      case 8:
      case 20:
        outtextxy(i, l.hour_digit_y, "8");
        long_tick(i);
        break;
      default: short_tick(i); break;
    }
    // The midnight case changes font and justification, and later hooks count on XOR mode, centred
    // text and the header font.
    setwritemode(XOR_PUT);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    header_style();
  }

  void moon_up(int i) override {
    setcolor(YELLOW);
    setwritemode(XOR_PUT);
    line(i, layout().moon_band_top, i, layout().moon_band_bottom);
  }

  // Called once the band's columns are drawn, so the times go on top of it. Rise and set are read
  // from different rows because the moon can stay up past midnight. A window that closes by column
  // 80 omits the rise time, and one that opens at column 560 or later omits the set time.
  void moon_window(int s, int e, int rise_day, int day) override {
    const int y = layout().moon_text_y;
    setcolor(BLACK);
    setwritemode(COPY_PUT);
    if (e > 80) outtextxy(s + 22, y, format_clock_time(event_table[rise_day].moonrise));
    if (s < 560) outtextxy(e - 24, y, format_clock_time(event_table[day].moonset));
    setcolor(YELLOW);
    outtextxy(s - 22, y, "Rise");
    outtextxy(e + 16, y, "Set");
    setwritemode(XOR_PUT);
  }

  void sun_up(int i) override {
    setcolor(LIGHTRED);
    setwritemode(XOR_PUT);
    line(i, layout().sun_band_top, i, layout().sun_band_bottom);
  }

  void sun_window(int s, int e, int day) override {
    // A window that closes this early, such as the sun already up at 16:00 and setting that
    // evening, gets no captions.
    if (e <= 80) return;
    const int y = layout().sun_text_y;
    setcolor(BLACK);
    setwritemode(COPY_PUT);
    outtextxy(s + 16, y, format_clock_time(event_table[day].sunrise));
    outtextxy(e - 24, y, format_clock_time(event_table[day].sunset));
    setcolor(LIGHTRED);
    outtextxy(s - 26, y, "Rise");
    outtextxy(e + 16, y, "Set");
    setwritemode(XOR_PUT);
  }
};

void scale_and_species() {
  const ChartLayout& l = layout();
  setcolor(LIGHTGREEN);
  header_style();
  settextjustify(LEFT_TEXT, TOP_TEXT);
  line(2, l.tick_top, 2, l.tick_top);
  outtextxy(4, l.best_y, "Best");
  for (int k = 0; k < 8; ++k) {
    char label[16];
    std::snprintf(label, sizeof label, "%2.1f", 100.0 - 12.5 * k);
    // Each step is 12.5 on the label and 25 on the scale: k = 0 writes 100.0 at the full scale and
    // k = 4 writes 50.0 at axis_middle itself.
    const float y = float(l.axis_middle) + float(100 - 25 * k) * chart.pixels_per_point;
    outtextxy(3, int(y), label);
  }
  if (chart.species_toggle == 0) {
    const int w = textwidth("Largemouth Bass");
    const int h = chart.text_height;
    int order[SPECIES_COUNT], levels[SPECIES_COUNT];
    rank_species(species_ranking_day(), order, levels);
    auto row_y = [&](int r, double offset) { return int(l.axis_middle + l.axis_scale + (1.5 * r + offset) * h); };
    for (int r = 0; r < SPECIES_COUNT; ++r) {
      const int y = row_y(r, 3);
      bar(550, y, 562, int(y + 1.5 * h));
      outtextxy(636 - w, y, SPECIES_SEASONS[order[r]].name);
    }
    setcolor(LIGHTCYAN);
    setwritemode(COPY_PUT);
    for (int r = 0; r < SPECIES_COUNT; ++r) {
      // Uses the same scale as the axis labels: level 100 maps to +100, level 50 to the middle and
      // level 0 to -100.
      int y = int(float(2 * (levels[r] - 50)) * chart.pixels_per_point) + l.axis_middle;
      if (chart.display_class == 0) y += 5;
      moveto(80, y);
      // The level part of each line ends ten pixels further right than that of the rank above, so
      // the slanted parts to the names start staggered.
      lineto(80 + 546 - w - 10 * (8 - r), y);
      lineto(626 - w, row_y(r, 4));
    }
    setwritemode(XOR_PUT);
  }
  settextjustify(CENTER_TEXT, TOP_TEXT);
}

void draw_curve() {
  const int baseline = layout().baseline;
  setcolor(WHITE);
  setwritemode(COPY_PUT);
  moveto(1, baseline);
  for (int i = 1; i <= chart.maxx - 1; ++i) {
    const int y = int(float(baseline) - activity_curve[i]);
    // Read before the line reaches this point and put back afterwards, so the background colour is
    // restored at the line's end.
    const unsigned kept = getpixel(i, y);
    lineto(i, y);
    putpixel(i, y, int(kept));
  }
}

// Drawing in XOR mode twice at the same column removes the line and restores what was under it,
// which is how move_cursor erases the old position.
void draw_cursor() {
  setwritemode(XOR_PUT);
  setcolor(WHITE);
  line(chart.cursor_column, layout().baseline, chart.cursor_column, layout().rule_y);
}

void move_cursor(int n, const ColumnClockSlot* clocks) {
  draw_cursor();
  chart.cursor_column += n;
  draw_cursor();
  bar(chart.maxx - 66, BOX_TOP, chart.maxx - 2, BOX_BOTTOM);
  // Moves in step with the column, so the slot stays the column minus 1.
  chart.cursor_slot += n;
  // The key loop limits keyboard moves but passes mouse distances on as they come, so this test
  // keeps the slot within the buffer. Outside these columns, and at column 638 where the cursor
  // starts, the clock box is left blank.
  if (chart.cursor_column >= 1 && chart.cursor_column <= SWEEP_LAST_COLUMN - 1) {
    setwritemode(XOR_PUT);
    setcolor(WHITE);
    outtextxy(chart.maxx - 34, BOX_TOP, clocks[chart.cursor_slot].text);
  }
}

enum class LoopEnd { LEAVE, TOGGLE };

// Waits without spinning: the front end wakes the loop on input.
constexpr int KEY_LOOP_WAIT_MS = 100;

LoopEnd key_loop(const ColumnClockSlot* clocks) {
  chart.cursor_column = SWEEP_LAST_COLUMN;
  chart.cursor_slot = SWEEP_LAST_COLUMN - 1;
  draw_cursor();
  int h = 0, v = 0;
  mouse_read_motion(h, v);
  for (;;) {
    if (app.mouse_event.condition == MOUSE_MOVED) {
      mouse_read_motion(h, v);
      app.mouse_event.condition = 0;
      if (h != 0) move_cursor(h, clocks);
      continue;
    }
    // Any mouse event beyond plain movement ends the chart; it is cleared first so that it is not
    // handled again later.
    if (app.mouse_event.condition > MOUSE_MOVED) {
      app.mouse_event.condition = 0;
      return LoopEnd::LEAVE;
    }
    if (!pc_console_key_waiting()) {
      pc_console_wait(KEY_LOOP_WAIT_MS);
      continue;
    }
    const ConsoleKey pressed = pc_console_read_keystroke();
    if (pressed.extended) {
      switch (pressed.code) {
        case SCAN_LEFT:
          if (chart.cursor_column > 1) move_cursor(-1, clocks);
          break;
        case SCAN_RIGHT:
          if (chart.cursor_column < SWEEP_LAST_COLUMN) move_cursor(1, clocks);
          break;
        case SCAN_CTRL_LEFT:
          // A ten-column step is taken only if it ends at column 2 or beyond: from 12 the cursor
          // goes to 2, from 11 it stays.
          if (chart.cursor_column > 11) move_cursor(-10, clocks);
          break;
        case SCAN_CTRL_RIGHT:
          if (chart.cursor_column < SWEEP_LAST_COLUMN - 10) move_cursor(10, clocks);
          break;
        default: return LoopEnd::LEAVE;
      }
      continue;
    }
    const int key = std::toupper(pressed.code);
    if (key == 'P') {
      // The chart stays as it is: the print flow rewrites the status line
      // only after a printer message.
      if (!chart_print_flow(chart.display_class, {chart_status, chart_ready_status})) return LoopEnd::LEAVE;
      continue;
    }
    if (key == 'T') return LoopEnd::TOGGLE;
    return LoopEnd::LEAVE;
  }
}

// One complete drawing pass with its key loop.
LoopEnd drawing_pass() {
  ++chart.passes;
  activity_redraw_only = chart.redraw_only;
  // The trailing parentheses zero the buffer, so a slot the sweep does not reach holds an empty
  // text.
  ColumnClock clocks(new ColumnClockSlot[CURVE_COLUMNS]());
  frame_and_headings();
  moon_notes();
  chart_status("Calculating Predictions ...");
  setcolor(YELLOW);
  line(1, layout().rule_y, chart.maxx - 1, layout().rule_y);

  ChartSweep sweep(clocks.get());
  compute_activity_curve(&sweep);
  scale_and_species();
  chart_status("Computing and Smoothing Fishing Prediction Curve ...");
  // On a redraw the kept curve is already smoothed; another round would flatten it further.
  if (!chart.redraw_only) smooth_activity_curve(1.5 * layout().smoothing_height);
  draw_curve();
  chart_ready_status();
  const LoopEnd end = key_loop(clocks.get());
  if (end == LoopEnd::LEAVE) chart.redraw_only = false;
  return end;
}

}  // namespace

void chart_ready_status() { chart_status(CHART_READY_TEXT); }

// A maximum y of 199 gives class 0, 349 gives 1 and 479 gives 2.
int chart_display_class(int maxy) { return maxy > 350 ? 2 : maxy > 200 ? 1 : 0; }

// Takes a month from 0 and a day from 1, and counts whole days from 1990, so prediction_year must
// not be earlier. The leap day is added from March on: 1 March is day 59 of 1990 but day 60 of
// 1992. The zone offset is added because midnight west of Greenwich comes later in UT. The 32-bit
// result reaches into January 2038.
int32_t chart_date_midnight(int month, int day) {
  int32_t t = 631152000;  // 1990-01-01 00:00 UTC
  for (int year = 1990; year < prediction_year; ++year) t += (is_leap_year(year) ? 366 : 365) * SECONDS_PER_DAY;
  t += local_clock_zone_seconds();
  t += (DAYS_BEFORE_MONTH[month] + day - 1) * SECONDS_PER_DAY;
  if (is_leap_year(prediction_year) && month > 1) t += SECONDS_PER_DAY;
  return t;
}

// The bar wipes the previous message first. COPY_PUT and LIGHTRED stay in force afterwards, so
// callers set their own mode and colour.
void chart_status(const char* text) {
  pc_console_key_waiting();
  setwritemode(COPY_PUT);
  bar(1, layout().status_top, chart.maxx - 1, layout().status_bottom);
  setcolor(LIGHTRED);
  outtextxy(chart.maxx / 2, layout().status_top, text);
}

void chart_toggle_working() {
  pc_console_key_waiting();
  // The hook is installed before the graphics are opened, so a call can come when there is nothing
  // to draw on.
  if (!graphics_open) return;
  setcolor(WHITE);
  if (chart.working_showing) {
    bar(chart.maxx - 66, BOX_TOP, chart.maxx - 2, BOX_BOTTOM);
    chart.working_showing = false;
  } else {
    outtextxy(chart.maxx - 34, BOX_TOP, "Working");
    chart.working_showing = true;
  }
}

void set_chart_text_style(int font, int direction, int size) {
  // Reading the result also clears it, so the code read after settextstyle belongs to that call
  // and not to an earlier one.
  graphresult();
  settextstyle(font, direction, size);
  const int code = graphresult();
  if (code != grOk) graphics_fatal(code);
}

void run_chart() {
  ChartSession session;
  // A negative result means the driver or font could not be registered. The graphics are not open
  // yet, so nothing has to be closed before the throw.
  if (registerfarbgidriver(EGAVGA_driver_far) < 0 || registerfarbgidriver(CGA_driver_far) < 0 ||
      registerfarbgifont(triplex_font_far) < 0 || registerfarbgifont(sansserif_font_far) < 0 ||
      registerfarbgifont(small_font_far) < 0)
    throw ChartFatal{"", 1};

  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  const int code = graphresult();
  if (code != grOk) throw graphics_error(code);
  graphics_open = true;

  cleardevice();
  // Measured in the font in force right after opening, before any style is set; the species rows
  // are spaced by it.
  chart.text_height = textheight("H");
  chart.maxx = getmaxx();
  chart.maxy = getmaxy();
  chart.display_class = chart_display_class(chart.maxy);
  chart.species_toggle = 0;
  chart.redraw_only = false;
  chart.working_showing = false;
  chart.passes = 0;

  while (drawing_pass() == LoopEnd::TOGGLE) {
    chart.species_toggle = !chart.species_toggle;
    cleardevice();
    chart.working_showing = false;
    // From the second pass on, only the drawing is repeated.
    chart.redraw_only = true;
    setwritemode(COPY_PUT);
  }
  close_chart_graphics();
}
