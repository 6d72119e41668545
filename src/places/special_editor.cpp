#include "places/special_editor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "places/gazetteer.h"
#include "places/text_field.h"
#include "platform/console.h"
#include "state/program.h"
#include "state/special_places.h"
#include "textui/date_picker.h"
#include "textui/pick_list.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace {
constexpr int NAME_FIELD_COL = 32;
constexpr char NAME_FIELD_INITIAL[] = "....................";
constexpr int DEGREE_FIELD_COL = 54;
constexpr int DIRECTION_DOTS_ATTR = 0x4E;

int upper_key(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

void close_special_list(Program& prog) {
  if (prog.dialogs.special_list >= 0) pick_close(prog, prog.dialogs.special_list);
  prog.dialogs.special_list = -1;
}

// One keystroke from the keyboard alone; extended keys come back as 0.
int read_plain_key() {
  ConsoleKey k = pc_console_read_keystroke();
  return k.extended ? 0 : k.code;
}

// Writes text at column 1 of the window's line, cut to what the line holds,
// so a long sentence never wraps and scrolls itself away (writing the last
// column already wraps, so it stays free).
void write_line(Program& prog, int w, const char* text) {
  int room = win_last_col(prog, w) - 1;  // columns 1 .. last - 1
  std::string line(text);
  if (room >= 0 && int(line.size()) > room) line.resize(size_t(room));
  win_goto(prog, w, 0, 1);
  win_write(prog, w, line.c_str());
}

// The state box message in the window's footer, one key, and the place is off.
void refuse_out_of_state(Program& prog, int w) {
  win_footer(prog, w, EDITOR_TOO_FAR, 0);
  read_plain_key();
}

// The distance legs: true when the place was given, false when cancelled.
bool add_by_miles(Program& prog, int w, SpecialPlace& place) {
  int len = int(std::strlen(place.name));
  for (int leg = 0; leg < 2; ++leg) {
    win_clear(prog, w);
    std::string sentence = std::string(place.name) + " is ___ miles     of " + prog.app.place_name;
    write_line(prog, w, sentence.c_str());
    show_direction_prompt(prog, leg, w);
    int16_t miles = 0;
    if (number_entry(prog, w, 0, len + 5, 3, miles, 0, 999, 0, false) == NUMBER_ENTRY_CANCEL) return false;
    show_direction_prompt(prog, leg, w);
    int sign = 0;
    while (sign == 0) {
      int key = upper_key(read_plain_key());
      if (key == KEY_ESCAPE) return false;
      if (leg == 0 && key == 'N') sign = 1;
      if (leg == 0 && key == 'S') sign = -1;
      if (leg == 1 && key == 'W') sign = 1;
      if (leg == 1 && key == 'E') sign = -1;
    }
    if (leg == 0) {
      place.latitude = prog.app.latitude;
      offset_by_minutes(place.latitude, sign, miles * MILES_TO_ARCMIN);
    } else {
      place.longitude = prog.app.longitude;
      double phi = place.latitude / 100 + (place.latitude % 100) / 60.0;
      offset_by_minutes(place.longitude, sign, miles * MILES_TO_ARCMIN / std::cos(phi * DEGREES_TO_RADIANS));
    }
  }
  place.time_zone = prog.app.time_zone;
  if (outside_state_box(place.latitude, place.longitude)) {
    refuse_out_of_state(prog, w);
    return false;
  }
  // A place started from the command line may carry any zone; the profile
  // reader drops a place outside 5 to 10 hours, so it is refused here
  // rather than lost at the next start.
  if (place.time_zone < 5 || place.time_zone > 10) {
    win_footer(prog, w, EDITOR_ZONE_NOT_KEPT, 0);
    read_plain_key();
    return false;
  }
  return true;
}

// The five prompts of whole degrees and minutes: true when the place was
// given, false when cancelled or outside the state box.
bool add_by_degrees(Program& prog, int w, SpecialPlace& place) {
  struct Prompt {
    const char* text;
    int width, lowest, highest, shown;
  };
  const Prompt prompts[5] = {
      {"Please input the Time Zone for this area :            ", 2, 5, 10, 5},
      {"Please input the whole number DEGREES of Latitude :   ", 2, gazetteer.lat_min / 100, gazetteer.lat_max / 100,
       (gazetteer.lat_min + gazetteer.lat_max) / 200},
      {"Please input the whole number MINUTES of Latitude :   ", 2, 0, 59, 30},
      {"Please input the whole number DEGREES of Longitude :   ", 3, gazetteer.lon_min / 100, gazetteer.lon_max / 100,
       (gazetteer.lon_min + gazetteer.lon_max) / 200},
      {"Please input the whole number MINUTES of Longitude :   ", 2, 0, 59, 30},
  };
  int16_t values[5] = {};
  for (int i = 0; i < 5; ++i) {
    const Prompt& p = prompts[i];
    if (i == 4) win_clear(prog, w);
    write_line(prog, w, p.text);
    if (number_entry(prog, w, 0, DEGREE_FIELD_COL, p.width, values[i], p.lowest, p.highest, p.shown, false) ==
        NUMBER_ENTRY_CANCEL)
      return false;
  }
  place.time_zone = values[0];
  place.latitude = int16_t(values[1] * 100 + values[2]);
  place.longitude = int16_t(values[3] * 100 + values[4]);
  // The profile reader drops places outside the box at the next start, so
  // such a place is refused here rather than lost later.
  if (outside_state_box(place.latitude, place.longitude)) {
    refuse_out_of_state(prog, w);
    return false;
  }
  return true;
}

// One place into slot special_count: true when it was given.
bool add_one_place(Program& prog) {
  SpecialPlace& place = prog.special.places[prog.special.count];
  int w = win_open(prog, 11, 10, 13, 70, 2);
  if (w < 0) return false;
  write_line(prog, w, EDITOR_NAME_PROMPT);
  bool given = false;
  if (edit_text_field(prog, w, 0, NAME_FIELD_COL, SPECIAL_NAME_MAX, place.name, NAME_FIELD_INITIAL) != KEY_ESCAPE) {
    char notice[80];
    std::snprintf(notice, sizeof notice, EDITOR_MILES_NOTICE, prog.app.place_name);
    int key = show_notice(prog, notice);
    given = key == 'N' || key == 'n' ? add_by_degrees(prog, w, place) : add_by_miles(prog, w, place);
  }
  win_close(prog, w);
  return given;
}
}  // namespace

void offset_by_minutes(int16_t& ddmm, int sign, double minutes) {
  int value = ddmm;
  int m = int(std::floor(minutes + 0.5));
  while (m > 59) {
    value += sign * 100;
    m -= 60;
  }
  if (sign == -1 && value % 100 < m) value -= 40;
  value += sign * m;
  if (value % 100 > 59) value += 40;
  ddmm = int16_t(value);
}

void show_direction_prompt(Program& prog, int leg, int w) {
  int len = int(std::strlen(prog.special.places[prog.special.count].name));
  win_goto(prog, w, 0, len + 15);
  put_chars('.', DIRECTION_DOTS_ATTR, 3);
  put_string(leg == 0 ? "N/S" : "E/W", ENTRY_ATTR);
}

namespace {
// The "Locations" list. For removal every place is an entry: a name that
// begins with '#' or '-' (a place the picker hides or a separator line) is
// shown after a blank (code page 437 0xFF, which a pick list neither trims
// nor reads as a mark), so it can be chosen like any other.
void open_special_list(Program& prog, bool for_removal) {
  close_special_list(prog);
  if (prog.special.count <= 0) return;
  char shown[MAX_SPECIAL_PLACES][sizeof prog.special.places[0].name + 1];
  const char* names[MAX_SPECIAL_PLACES];
  for (int i = 0; i < prog.special.count; ++i) {
    const char* name = prog.special.places[i].name;
    if (for_removal && !pick_text_selectable(name)) {
      size_t n = strnlen(name, sizeof shown[i] - 2);
      shown[i][0] = '\xFF';
      std::memcpy(shown[i] + 1, name, n);
      shown[i][n + 1] = '\0';
      name = shown[i];
    }
    names[i] = name;
  }
  prog.dialogs.special_list = int16_t(pick_create(prog, 1, 20, LOCATIONS_TITLE, prog.special.count, names, 2));
}
}  // namespace

void show_special_list(Program& prog) { open_special_list(prog, false); }

void add_special_places(Program& prog) {
  while (prog.special.count < MAX_SPECIAL_PLACES) {
    if (!add_one_place(prog)) return;
    close_special_list(prog);
    ++prog.special.count;
    show_special_list(prog);
    if (prog.special.count == MAX_SPECIAL_PLACES) return;
    int key = show_notice(prog, EDITOR_ADD_ANOTHER);
    if (key == 'N' || key == 'n') return;
  }
}

namespace {
// A current special place stays current as it moves up a slot; when it is the
// one removed, the selection falls back to the first place of the region's
// first area. Either way the place fields are derived again, so the current
// name and position always belong to the same place. While a run place is
// current only the indices follow: they are the profile's place, not the one
// shown.
void follow_current_place(Program& prog, int removed, void (*place_changed)(Program&)) {
  if (prog.app.area != gazetteer.regions[prog.app.region].area_count) return;
  if (prog.app.place > removed) {
    --prog.app.place;
  } else if (prog.app.place == removed) {
    prog.app.area = 0;
    prog.app.place = 0;
  }
  if (prog.app.run_place) return;
  derive_current_place(prog);
  if (place_changed) place_changed(prog);
}
}  // namespace

void delete_special_places(Program& prog, void (*place_changed)(Program&)) {
  while (prog.special.count > 0 && prog.dialogs.special_list >= 0) {
    open_special_list(prog, true);
    int i = pick_select(prog, prog.dialogs.special_list, 0);
    if (i < 0 || i >= prog.special.count) {
      show_special_list(prog);
      return;
    }
    for (int j = i + 1; j < prog.special.count; ++j) {
      SpecialPlace& to = prog.special.places[j - 1];
      const SpecialPlace& from = prog.special.places[j];
      std::memcpy(to.name, from.name, sizeof to.name);
      to.latitude = from.latitude;
      to.longitude = from.longitude;
      to.time_zone = from.time_zone;
    }
    close_special_list(prog);
    --prog.special.count;
    follow_current_place(prog, i, place_changed);
    if (prog.special.count == 0) return;
    show_special_list(prog);
    int key = show_notice(prog, EDITOR_DELETE_ANOTHER);
    if (key != 'Y' && key != 'y') return;
  }
}

void edit_special_places(Program& prog, void (*place_changed)(Program&)) {
  pick_colors(prog, 0x70, 0x3F, 0x4E);
  win_set_colors(prog, 0x70, 0x3F);
  if (prog.special.count > 0) {
    show_special_list(prog);
  } else {
    int key = show_notice(prog, EDITOR_FIRST_NOTICE);
    if (key != 'A' && key != 'a') return;
    add_special_places(prog);
  }
  for (;;) {
    int key = upper_key(show_notice(prog, EDITOR_QUESTION));
    if (key == KEY_ENTER || key == KEY_ESCAPE || key == 'Q') break;
    if (key == 'A') {
      if (prog.special.count == MAX_SPECIAL_PLACES)
        show_notice(prog, EDITOR_FULL_NOTICE);
      else
        add_special_places(prog);
    } else if (key == 'D') {
      if (prog.special.count > 0)
        delete_special_places(prog, place_changed);
      else
        show_notice(prog, EDITOR_EMPTY_NOTICE);
    }
  }
  close_special_list(prog);
}
