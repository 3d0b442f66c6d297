// The lists and commands the command menu opens: the look cursor with its two information pages,
// the underfoot command, the item command, the item list (also opened by item commands and
// effects to pick an item), the action list of one item or trap, and the yes/no box.
#pragma once

#include <cstdint>

#include "dungeon/menu.h"

struct FloorObject;
struct Task;

// The creation data of tas_ctr_actionselect.
struct ActionListArgs {
  FloorObject* object;
  uint8_t carried;  // 1 in the inventory, 0 underfoot
};

// Fills the look task's object and unit for the cell under the look cursor and describes it.
void look_describe(MenuState* state, Task* look);
// Sorts the inventory by category (meat, grass, scrolls, staffs, bread, mana, weapons, shields,
// rings, magic stones, orbs, special; others first), keeping the order within a category.
void sort_inventory();
// The help line of an object; text holds at least ITEM_HELP_SIZE bytes.
constexpr int ITEM_HELP_SIZE = 512;
void item_help_text(const FloorObject* object, char* text);
// The player's attack, hit, defence and evasion with put_on worn and take_off taken off (either
// may be null); the player is unchanged afterwards.
void equipment_stats_pair(FloorObject* put_on, FloorObject* take_off, int32_t* attack, int32_t* hit,
                          int32_t* defence, int32_t* evasion);
// The action list of an object: its action numbers in ascending order, and the equipment preview
// (four -1 when none applies).
int action_list_build(const FloorObject* object, bool carried, int32_t actions[MENU_ACTIONS_MAX]);
void equipment_preview(FloorObject* object, int32_t preview[4]);
