#include "shell/banners.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "places/gazetteer.h"
#include "print/printer_models.h"
#include "state/program.h"
#include "state/run_place.h"
#include "state/special_places.h"
#include "textui/screen.h"
#include "textui/window.h"

const char* const RELEASE_LABEL_VALUE = "'H'";

namespace {
constexpr int LABEL_ATTR = 0x1F;        // bright white on blue
constexpr int BANNER_TEXT_ATTR = 0x6F;  // bright white on brown

const char* const INFORMATION_TEXT[] = {
    "                   Welcome to Lunafin\n",
    " This program finds and graphically displays astronomic data needed to\n",
    " predict optimum wildlife activity times. Location, month and day can be\n",
    " changed.\n",
    "       See the accompanying READ.ME file for more operating details.\n",
    " Areas under the lower curve indicate predicted game activity. Higher is\n",
    " better. The predictions account for MOONRISE, SUNRISE, MOONSET,\n",
    " MOONPHASE, MOON_TRANSIT, EARTH-MOON_DISTANCE, SEASON, and SUNSET.\n",
    " The prediction curve is then mathematically smoothed. ESC, Enter, Arrows,\n",
    " Keys, and SpaceBar perform as expected. Typing a 'P', while viewing the\n",
    " graphics display, will format the display for the printer and send it to\n",
    " the selected output. A 'T' toggles the display. Each state has a version.\n",
    "                           Good Luck Fishin' !",
};

// The stored name of the current place is writable only when it is one of
// the user's places; gazetteer names are constant.
char* writable_place_name(Program& prog) {
  for (int i = 0; i < MAX_SPECIAL_PLACES; ++i)
    if (prog.app.place_name == prog.special.places[i].name) return prog.special.places[i].name;
  return nullptr;
}
}  // namespace

std::string location_text(const AppState& app) {
  const int lat = std::abs(int(app.latitude)), lon = std::abs(int(app.longitude));
  const RunPlace* run = app.run_place;
  const std::string zone = run && !run->zone_name.empty() ? run->zone_name : std::to_string(app.time_zone);
  char text[160];
  std::snprintf(text, sizeof text, " Located %d\xF8%02d' %c, %d\xF8%02d' %c; Time Zone %s ", lat / 100, lat % 100,
                app.latitude < 0 ? 'S' : 'N', lon / 100, lon % 100, app.longitude < 0 ? 'E' : 'W', zone.c_str());
  return text;
}

void banner(Program& prog, const char* text, int row) {
  int n = int(std::strlen(text));
  for (int r = row - 1; r <= row + 1; ++r) {
    set_cursor(r, 1);
    for (int i = 0; i < 78; ++i) put_char_advance(' ', MAIN_ATTR);
  }
  set_text_attr(prog, MAIN_ATTR);
  draw_box(prog, row - 1, (80 - n) / 2 - 1, row + 1, (n + 80) / 2, 2);
  set_cursor(row, (80 - n) / 2);
  put_string(text, BANNER_TEXT_ATTR);
}

void strip_leading_dot(char* name) {
  if (name[0] != '.') return;
  name[0] = ' ';
  trim_text(name, name);
}

void show_status(Program& prog) {
  char place[64];
  char* stored = writable_place_name(prog);
  if (stored) strip_leading_dot(stored);
  std::snprintf(place, sizeof place, "%s", prog.app.place_name ? prog.app.place_name : "");
  if (!stored) strip_leading_dot(place);  // a constant gazetteer name is shown without it as well

  char text[160];
  std::snprintf(text, sizeof text, " \x10 Predictions for %s on %s %d, %d \x11 ", place,
                prog.app.month_names[prog.app.month], prog.app.day, int(prog.app.prediction_year));
  banner(prog, text, 2);
  const RunPlace* run = prog.app.run_place;
  if (run)  // its area text names its state or country
    std::snprintf(text, sizeof text, " %s ", prog.app.area_name ? prog.app.area_name : "");
  else
    std::snprintf(text, sizeof text, " %s, %s ", prog.app.area_name ? prog.app.area_name : "", gazetteer.state_name);
  banner(prog, text, 5);
  banner(prog, location_text(prog.app).c_str(), 22);

  set_cursor(22, 2);
  put_string("Version:", MAIN_ATTR);
  set_cursor(23, 2);
  put_string(gazetteer.state_name, LABEL_ATTR);
  set_cursor(22, 70);
  put_string("Release:", MAIN_ATTR);
  set_cursor(23, 72);
  put_string(RELEASE_LABEL_VALUE, LABEL_ATTR);
}

void show_printer_line(Program& prog) {
  char name[64] = "";
  if (prog.app.printer_model >= 0 && prog.app.printer_model < PRINTER_MODEL_COUNT) {
    std::snprintf(name, sizeof name, "%s", PRINTER_MODEL_NAMES[prog.app.printer_model]);
    trim_text(name, name);
  }
  char text[160];
  std::snprintf(text, sizeof text, " \x10 Printer output styled for %s \xAF %s \x11 ", name, prog.app.printer_port);
  banner(prog, text, 19);
}

void show_information(Program& prog) {
  set_text_attr(prog, LABEL_ATTR);
  int h = win_open(prog, 1, 1, 23, 78, 1);
  if (h < 0) return;
  for (const char* line : INFORMATION_TEXT) win_write(prog, h, line);
  win_footer(prog, h, "<<< Strike a key when ready to proceed >>>", 0);
  int key = 0;
  read_key(prog, key, false);
  win_close(prog, h);
}

std::string chart_caption(const AppState& app) {
  if (!app.place_name || !app.month_names || app.month < 0 || app.month > 11) return {};
  const char* name = app.place_name[0] == '.' ? app.place_name + 1 : app.place_name;
  return std::string(name) + ", " + app.month_names[app.month] + " " + std::to_string(app.day) + ", " +
         std::to_string(app.prediction_year);
}
