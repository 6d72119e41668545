#include "fixture.h"

#include <cstring>

#include "places/gazetteer.h"
#include "places/special_editor.h"
#include "state/special_places.h"
#include "state/app_state.h"
#include "textui/pick_list.h"
#include "textui/screen.h"
#include "textui/window.h"

PlaceIndex find_place(const char* name, const char* area) {
  for (int r = 0; r < gazetteer.region_count; ++r)
    for (int a = 0; a < gazetteer.regions[r].area_count; ++a) {
      const Area& ar = gazetteer.regions[r].areas[a];
      if (std::strcmp(ar.name, area) != 0) continue;
      for (int p = 0; p < ar.place_count; ++p)
        if (std::strcmp(ar.places[p].name, name) == 0) return {r, a, p};
    }
  return {};
}

void PlacesDialogTest::SetUp() {
  app_state_reset();
  screen_reset();
  win_reset();
  pick_reset();
  special_places_clear();
  special_list = -1;
  PlaceIndex lr = find_place("Little Rock", "Pulaski H-M");
  ASSERT_GE(lr.region, 0);
  app.region = int16_t(lr.region);
  app.area = int16_t(lr.area);
  app.place = int16_t(lr.place);
  derive_current_place();
}

void PlacesDialogTest::TearDown() {
  pick_reset();
  win_reset();
  special_list = -1;
}

std::string PlacesDialogTest::raw(int row, int col, int len) const {
  std::string s;
  for (int c = col; c < col + len; ++c) s += char(fe.char_at(row, c));
  return s;
}

bool PlacesDialogTest::screen_has(const std::string& text) const {
  for (int r = 0; r < 25; ++r)
    if (raw(r, 0, 80).find(text) != std::string::npos) return true;
  return false;
}
