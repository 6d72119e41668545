#include "dialog_fixture.h"

#include "places/special_editor.h"
#include "state/app_state.h"
#include "state/special_places.h"
#include "textui/pick_list.h"
#include "textui/screen.h"
#include "textui/window.h"

void PlacesDialogTest::SetUp() {
  app_state_reset();
  screen_reset();
  win_reset();
  pick_reset();
  special_places_clear();
  special_list = -1;
  ASSERT_GE(select_little_rock().region, 0);
}

void PlacesDialogTest::TearDown() {
  pick_reset();
  win_reset();
  special_list = -1;
}
