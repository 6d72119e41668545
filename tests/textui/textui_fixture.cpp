// The text UI tests' fixture: a headless PC with a mouse driver whose events
// reach the program's callback, and the program state as start-up leaves it.
#include "textui_fixture.h"

#include "platform/mouse_driver.h"
#include "support/screen.h"
#include "state/app_state.h"
#include "textui/mouse.h"
#include "textui/pick_list.h"
#include "textui/screen.h"
#include "textui/window.h"

void TextUiTest::SetUp() {
  app_state_reset();
  screen_reset();
  win_reset();
  pick_reset();
  int buttons = 0;
  mouse_reset(buttons);
  mouse_set_handler(0x55, mouse_event_handler);
  mouse_set_ratio(8, 8);
}

void TextUiTest::TearDown() {
  pick_reset();
  win_reset();
}

