// The information pages: the character sheet of a unit, the description of a floor object and the
// detail page of an item. Each is a window task of its controller that builds its text into the
// controller's MenuState (the sheet on every WINDOW_REBUILD, the other two once) and draws it.
#pragma once

#include "dungeon/menu.h"

void chara_sheet_text(MenuState* state);
void object_description_text(MenuState* state);
void item_detail_text(MenuState* state);
