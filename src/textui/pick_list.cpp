#include "textui/pick_list.h"
PickList pick_lists[MAX_PICK_LISTS];
void pick_reset() {}
