// The menu input task tas_ctr_selectinput and the messages it sends: every menu controller, in
// the dungeon and in the scenes around it, creates one as its passive child, which reads the
// reader's commands (keys, or the replay log) and turns them into these codes for its parent.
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
