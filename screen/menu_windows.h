// The windows of the dungeon's menus and lists: each is a child task of its controller that draws
// the controller's state every frame (the command menu, the playback menu, the yes/no cursor, the
// item, action, arrow, skill and item-kind name lists, the settings, the naming box, the one-item
// box of the underfoot command and the look cursor). The list windows
// also build their text and the objects on the visible page into the controller's MenuState.
#pragma once

#include "dungeon/menu.h"

// The item list's page for the state's mode and page: the page objects, the text and the label.
void item_list_build(MenuState* state);
// The arrow list: the six arrow stacks with their counts.
void arrow_list_build(MenuState* state);
// The skill list's page: rows, the rows of the shortcut skills and the label.
void skill_list_build(MenuState* state);
// The item-kind names offered for naming the state's object (with the shop's price row).
void item_kind_list_build(MenuState* state);
// The command menu's information box: course, floor and play time.
void menu_info_text(char* text, int size);
// Draws a two-cell window picture (cell 1 the background, cell 0 the frame) at (x, y).
void window_draw(int image, int x, int y);
