// Menus in the dungeon: the state record MenuState that a menu controller shares with its window
// (the menu messages are in dungeon/menu_input.h), and the command menu tas_ctr_menu (the 3 x 3 grid the dispatcher opens on TURN_MENU)
// with its two small entries, save-and-end and trap search. The lists, the look cursor and the
// underfoot and item commands are in dungeon/menu_lists.cpp; the windows in screen/.
#pragma once

#include <cstdint>

#include "dungeon/menu_input.h"
#include "screen/anim.h"

struct Direction;
struct FloorObject;
struct Task;
struct TaskMsg;
struct TaskType;
struct Unit;

constexpr int MENU_TEXT_SIZE = 4096;
constexpr int MENU_LABEL_SIZE = 64;
constexpr int MENU_PAGE_ROWS = 11;
constexpr int MENU_ACTIONS_MAX = 18;
constexpr int MENU_NAME_SIZE = 256;

// The state of a dungeon menu controller, its work block; the window gets a pointer to it.
struct MenuState {
  int32_t mode;        // item list mode
  int32_t page;        // from 0
  int32_t page_count;  // item-kind name list: pages; skill list: its last page
  int32_t cursor;      // list row 0..10, tree node, yes/no choice (0 yes, 1 no)
  // Look cursor: offset (dx, dy) from the player; skill list: held page and row; skill tree:
  // last learned node and flash counter; settings: column and row.
  int32_t aux_a, aux_b;
  int32_t scroll_x, scroll_y;
  int32_t target_x, target_y;
  uint8_t active;      // item list: has the focus; skill list: an entry is held
  char text[MENU_TEXT_SIZE];  // built by the window; the yes/no box's question
  char label[MENU_LABEL_SIZE];
  int32_t action_count;
  int32_t actions[MENU_ACTIONS_MAX];
  FloorObject* object;  // what a page, the action list, underfoot or the look cursor show
  Unit* unit;
  AnimState arrow_left, arrow_right;  // page arrows
  FloorObject* page_objects[MENU_PAGE_ROWS];  // item list: the visible page, null past the end
  uint8_t carried;      // action list: the object is in the inventory
  uint8_t price_row;
  char kind_names[MENU_PAGE_ROWS][MENU_NAME_SIZE];
  int32_t preview[4];   // attack, hit, defence, evasion after the swap; -1 each: none
  int32_t shortcut_rows[3];
  int32_t skill_mode;
  int32_t frame_count;
  int32_t anchor;       // skill tree: ties of a cursor move go to the node nearest this one
};

// 1: menus write help lines into the message window.
extern uint8_t help_line_on;
void menu_reset();  // help lines on, as every start of the program begins

// The command menu's nine entries and their help lines, in cursor order.
constexpr int MENU_ENTRIES = 9;
constexpr int MENU_START_CURSOR = 4;
extern const char* const menu_help_lines[MENU_ENTRIES];

// Moves the command menu's cursor (0..8, row-major 3 x 3) by {dx, dy}: the column first, then the
// row; a move off the grid leaves that axis unchanged.
int32_t menu_cursor_move(int32_t cursor, int32_t dx, int32_t dy);


// The pieces every list controller is made of. A controller's MenuState replaces its creation
// data as its work block (freed with the controller); its window gets a pointer to the state, and
// its passive tas_ctr_selectinput child reads the keys.
MenuState* menu_state_create(Task* controller);
void menu_open(Task* controller, const TaskType* window, MenuState* state);
// The {dx, dy} of a MENU_MOVE or MENU_MOVE_REPEAT message.
Direction menu_move_of(const TaskMsg* msg);
// A list position moved past either end comes round to the other end.
int32_t menu_wrap(int32_t value, int32_t count);

// Appends printf-style text to the state's text.
void menu_text_add(MenuState* state, const char* format, ...) __attribute__((format(printf, 2, 3)));
