// Stand-in until the mid-game save exists: there is nothing to resume, so a fresh run starts.
#include "dungeon/floor_entry.h"
#include "dungeon/units.h"
#include "files/suspend.h"

void suspend_load() {
  player_unit = player_create();
  init_new_game();
  floor_enter_next(0);
}

// Stand-in until the mid-game save exists: nothing is written.
void suspend_save() {}
