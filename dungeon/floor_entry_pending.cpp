// Stand-ins for the new run and the floor change until they are built: the player set up for
// the job, a random floor with the player and a few monsters in its rooms, and the floor change
// recorded in the replay log (floor, seed, sync, snapshot) or read back from it, so that
// recording and playback already rebuild the same floor from the same seed.
#include "core/random.h"
#include "dungeon/floor_entry.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"
#include "files/replay.h"

void init_new_game() {
  floor_number = 0;
  unit_list_add(player_unit);
  player_new_game_setup();
}

void floor_enter_next(int arg) {
  // Monsters of the old floor go; the player stays.
  for (int i = unit_list->count - 1; i >= 0; --i) {
    Unit* unit = static_cast<Unit*>(unit_list->items[i]);
    if (unit == player_unit) continue;
    plist_remove_at(unit_list, i);
    unit_free(unit);
  }
  floor_number += 1;
  if (replay_state == REPLAY_PLAYING) {
    int32_t code, a, b;
    replay_next(&code, &a, &b);  // the floor
    replay_next(&code, &a, &b);  // its seed (applied) and the sync
    replay_next(&code, &a, &b);  // the snapshot, restored
  } else {
    replay_put(REPLAY_FLOOR, floor_number, arg);
    int seed = random_between(0, 32767);
    replay_put(REPLAY_SEED, seed, 0);
    SeedRandom(seed);
    replay_put(REPLAY_SYNC, 0, 0);
    replay_snapshot_save();
  }
  clear_floor_map();
  generate_random_floor();
  player_unit->grid_x = player_unit->grid_y = -1;
  unit_random_warp(player_unit);
  for (int i = 0; i < 4; ++i) {
    int row = random_between(1, 20);
    Unit* monster = monster_create(row);
    unit_list_add(monster);
    monster->grid_x = monster->grid_y = -1;
    unit_random_warp(monster);
  }
  player_unit->player->state = 0;
}

void hero_monologue(int) {}
void turn_finish() {}
