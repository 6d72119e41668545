// The text UI tests' fixture: a headless PC with a mouse driver whose events
// reach the program's callback, and a fresh program object.
#include "textui_fixture.h"

#include "platform/mouse_driver.h"
#include "state/app_state.h"
#include "support/screen.h"
#include "textui/mouse.h"
#include "textui/pick_list.h"
#include "textui/screen.h"
#include "textui/window.h"

void TextUiTest::SetUp() {
  int buttons = 0;
  mouse_reset(prog, buttons);
  mouse_set_handler(prog, 0x55);
  mouse_set_ratio(8, 8);
}

void TextUiTest::TearDown() { pc_mouse_set_handler(0, nullptr); }  // the callback holds this test's program
