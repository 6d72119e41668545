#include "places/picker.h"

#include <algorithm>

#include "places/gazetteer.h"
#include "state/program.h"
#include "state/special_places.h"
#include "textui/pick_list.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace {
constexpr int REGION_COL = 4;
constexpr int AREA_COL = 12;
constexpr int PLACE_COL = 20;
constexpr char MORE_FOOTER[] = "   More   ";
constexpr char REGION_TITLE[] = " Select a Region ";
constexpr char AREA_TITLE[] = " Select an Area ";
constexpr char PLACE_TITLE[] = "ENT keeps ESC exits";

// The picker's highlights, alive while it is open. The upper levels pass
// through to the current selection the first time they are shown.
struct PickerState {
  int16_t region;
  int16_t area;
  int16_t place;
  bool region_first;
  bool area_first;
};

enum class PlaceExit { chosen, escape, back };

// Opens one level's list at the top of the screen with its footer and arrows.
int open_level(Program& prog, int col, const char* title, int n, const char* const* texts, int16_t kind) {
  int h = pick_create(prog, 0, col, title, n, texts, 1);
  if (h < 0) return -1;
  int win = prog.ui.pick_lists[h].window;
  win_footer(prog, win, MORE_FOOTER, 0);
  draw_nav_arrows(int16_t(col + (win_last_col(prog, win) - 5) / 2), int16_t(n + 1), kind);
  return h;
}

// The row the list had highlighted when pick_select returned.
int16_t highlighted_row(Program& prog, int h) { return prog.ui.pick_lists[h].previous; }

// Whether a framed list of these texts has a row that can be chosen.
bool any_choosable(int n, const char* const* texts) {
  for (int i = 0; i < n; ++i)
    if (pick_text_selectable(texts[i])) return true;
  return false;
}

PlaceExit place_level(Program& prog, const Region& region, PickerState& s, std::optional<PlaceSelection>& chosen) {
  const char* texts[MAX_PICK_ITEMS];
  int n;
  if (s.area == region.area_count) {
    n = std::min<int>(prog.special.count, MAX_PICK_ITEMS);
    for (int i = 0; i < n; ++i) texts[i] = prog.special.places[i].name;
  } else {
    const Area& area = region.areas[s.area];
    n = std::min<int>(area.place_count, MAX_PICK_ITEMS);
    for (int i = 0; i < n; ++i) texts[i] = area.places[i].name;
  }
  // A list with nothing to choose would only answer as Escape and end the
  // whole picker: the user stays in the area list instead, with a beep.
  if (n == 0 || !any_choosable(n, texts)) {
    error_beep();
    return PlaceExit::back;
  }
  int places = open_level(prog, PLACE_COL, PLACE_TITLE, n, texts, NAV_LEFT_OPEN);
  if (places < 0) return PlaceExit::back;
  if (s.place < 0 || s.place >= n) s.place = 0;
  for (;;) {
    pick_mouse_area(1, PLACE_COL + 1, n, texts);
    int r = pick_select(prog, places, -s.place - 1);
    s.place = highlighted_row(prog, places);
    if (r == PICK_RIGHT) continue;
    pick_close(prog, places);
    if (r == PICK_LEFT) return PlaceExit::back;
    if (r == PICK_ESCAPE) return PlaceExit::escape;
    chosen = PlaceSelection{s.region, s.area, int16_t(r)};
    return PlaceExit::chosen;
  }
}

// Runs the area list of the highlighted region. True when the picker is over
// (a place chosen or Escape), false for Left back to the region list.
bool area_level(Program& prog, PickerState& s, std::optional<PlaceSelection>& chosen) {
  const Region& region = gazetteer.regions[s.region];
  const int n = std::min<int>(region.area_count + 1, MAX_PICK_ITEMS);
  const char* texts[MAX_PICK_ITEMS];
  for (int i = 0; i < n - 1; ++i) texts[i] = region.areas[i].name;
  // The user's places come last; without any the row cannot be chosen.
  char special_row[] = " 'Special' Places";
  special_row[0] = prog.special.count > 0 ? ' ' : '#';
  texts[n - 1] = special_row;

  int areas = open_level(prog, AREA_COL, AREA_TITLE, n, texts, NAV_BOTH_OPEN);
  if (areas < 0) return false;
  if (s.area < 0 || s.area >= n) s.area = 0;
  for (;;) {
    pick_mouse_area(1, AREA_COL + 1, n, texts);
    int start = s.area_first ? s.area + PICK_CHOOSE : -s.area - 1;
    s.area_first = false;
    int r = pick_select(prog, areas, start);
    s.area = highlighted_row(prog, areas);
    if (r == PICK_LEFT || r == PICK_ESCAPE) {
      pick_close(prog, areas);
      return r == PICK_ESCAPE;
    }
    if (place_level(prog, region, s, chosen) != PlaceExit::back) {
      pick_close(prog, areas);
      return true;
    }
  }
}
}  // namespace

std::optional<PlaceSelection> pick_place(Program& prog) {
  std::optional<PlaceSelection> chosen;
  const int n = std::min<int>(gazetteer.region_count, MAX_PICK_ITEMS);
  const char* texts[MAX_PICK_ITEMS];
  for (int i = 0; i < n; ++i) texts[i] = gazetteer.regions[i].name;

  int regions = open_level(prog, REGION_COL, REGION_TITLE, n, texts, NAV_RIGHT_OPEN);
  if (regions >= 0) {
    // An out-of-range selection starts the walk at the first region.
    PickerState s{prog.app.region, prog.app.area, prog.app.place, true, true};
    if (s.region < 0 || s.region >= n) s.region = 0;
    for (;;) {
      pick_mouse_area(1, REGION_COL + 1, n, texts);
      int start = s.region_first ? s.region + PICK_CHOOSE : -s.region - 1;
      s.region_first = false;
      int r = pick_select(prog, regions, start);
      s.region = highlighted_row(prog, regions);
      if (r == PICK_ESCAPE) break;
      if (r == PICK_LEFT) continue;
      if (area_level(prog, s, chosen)) break;
    }
    pick_close(prog, regions);
  }
  return chosen;
}
