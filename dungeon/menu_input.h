// The menu input task tas_ctr_selectinput and the messages it sends: every menu controller, in
// the dungeon and in the scenes around it, creates one as its passive child, which reads the
// reader's commands (keys, or the replay log) and turns them into these codes for its parent.
// Also the messages the dungeon's menus send each other and their openers.
#pragma once

enum MenuInput {
  MENU_PAGE_LEFT = 6,
  MENU_PAGE_RIGHT = 7,
  MENU_DECIDE = 77,
  MENU_CANCEL = 80,
  MENU_MOVE = 83,           // data: {dx, dy}
  MENU_MOVE_REPEAT = 84,    // data: {dx, dy}
  MENU_YES = 85,            // a yes/no box's answer to its parent
  MENU_NO = 86,
  MENU_DETAIL = 90,
  MENU_DECIDE_DELAYED = 131,
};

// Messages of the menus between controllers (the item list's answers are read by the turn's
// phases too), and the window's rebuild request.
enum MenuMsg {
  INFO_PAGE_CLOSED = 39,    // information page to its opener
  MENU_ITEM_CHOSEN = 78,    // item list to its parent, data: FloorObject*
  MENU_ACTION_CHOSEN = 79,  // action list to its parent (which reads the cursor)
  MENU_ITEM_CANCELLED = 81,
  MENU_ACTION_BACK = 82,
  MENU_ITEM_NONE = 87,      // item list to its parent, from its init: the first page is empty
  MENU_LIST_HIDE = 88,      // the item list gives up the input focus
  MENU_LIST_SHOW = 89,      // and takes it back
  MENU_ITEM_DETAILS = 92,   // action list to its parent: the menu button was pressed
  WINDOW_REBUILD = 93,      // controller to its window
};
