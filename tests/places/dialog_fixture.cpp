#include "dialog_fixture.h"

#include "places/special_editor.h"
#include "state/app_state.h"
#include "state/special_places.h"
#include "textui/pick_list.h"
#include "textui/screen.h"
#include "textui/window.h"

void PlacesDialogTest::SetUp() { ASSERT_GE(select_little_rock(prog).region, 0); }
