// The windows of the dungeon's menus and lists: each is a child task of its controller that draws
// the controller's state every frame (the command menu, the yes/no cursor, the item list, the
// action list, the one-item box of the underfoot command and the look cursor). The list windows
// also build their text and the objects on the visible page into the controller's MenuState.
#pragma once

#include "dungeon/menu.h"

// The item list's page for the state's mode and page: the page objects, the text and the label.
void item_list_build(MenuState* state);
// The command menu's information box: course, floor and play time.
void menu_info_text(char* text, int size);
// Draws a two-cell window picture (cell 1 the background, cell 0 the frame) at (x, y).
void window_draw(int image, int x, int y);
