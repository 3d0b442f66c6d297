/*
 * Starts a run and carries it from floor to floor. init_new_game resets the run's state and leaves
 * floor_number at 0, so the first floor_enter_next builds floor 1. A floor change updates the
 * player, frees the units and objects of the old floor, passes through the replay log, and then
 * builds either a random layout or the arena that fixed_floor_for names. The order of random draws
 * is part of the behaviour: the logged seed governs what is drawn after it, so moving a draw
 * across that point changes what playback rebuilds.
 */
#include "dungeon/floor_entry.h"

#include <cstdio>
#include <cstring>

#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "data/course_table.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "dungeon/conditions.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/monster_plans.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/state_hash.h"
#include "dungeon/units.h"
#include "files/replay.h"

namespace {

constexpr int FIXED_MAPS = 14;

struct FixedFloor {
  int32_t map;
  int32_t course;
  int32_t floor;
};

// Every course ends on an arena; the short courses (4 and 5) never reach floor 50.
constexpr FixedFloor FIXED_FLOORS[9] = {
    {0, 0, 50}, {0, 1, 50}, {0, 2, 50}, {0, 3, 50}, {0, 4, 50},
    {0, 5, 50}, {0, 6, 50}, {0, 7, 50}, {0, 8, 40},
};

// Both column ends are inclusive. In every entry the two rows add up to 61 and the two columns to
// 78, for example 23 + 38 and 35 + 43. The outermost values are also the room bounds, 23..55 by
// 23..38, that load_fixed_floor writes, so the two must change together.
struct ArenaRow {
  int y_top, y_bottom, x_from, x_to;
};
// The oval arena of map 0: row pairs mirrored around its middle.
constexpr ArenaRow ARENA_ROWS[] = {
    {23, 38, 35, 43}, {24, 37, 32, 46}, {25, 36, 29, 49}, {26, 35, 27, 51},
    {27, 34, 25, 53}, {28, 33, 24, 54}, {29, 32, 23, 55}, {30, 31, 23, 55},
};

struct FixedMaps {
  int32_t arena[MAP_W * MAP_H];
  int32_t wall[MAP_W * MAP_H];
};

// Built on the first call and then kept, so pointers into it stay valid. Cells are row-major by y,
// unlike floor_map, and load_fixed_floor converts between the two. Only arena cells are written;
// everything else keeps the zero of the value-initialisation.
const FixedMaps& fixed_maps() {
  static FixedMaps maps = [] {
    FixedMaps m{};
    for (const ArenaRow& row : ARENA_ROWS) {
      for (int x = row.x_from; x <= row.x_to; x++) {
        m.arena[row.y_top * MAP_W + x] = TERRAIN_ROOM_FLOOR;
        m.arena[row.y_bottom * MAP_W + x] = TERRAIN_ROOM_FLOOR;
      }
    }
    return m;
  }();
  return maps;
}

struct Placed {
  int row, x, y, colour;  // colour 0: the row's own
};

// Both plan slots are cleared after creation, so a listed monster starts without a plan whatever
// monster_create gave it. Monsters join unit_list in array order, behind the player whom
// clear_old_floor put there.
void place_monsters(const Placed* list, int count) {
  for (int i = 0; i < count; i++) {
    const Placed& p = list[i];
    Unit* monster = monster_create(p.row);
    unit_place_near(monster, p.x, p.y);
    monster->plan[0] = PLAN_NONE;
    monster->plan[1] = PLAN_NONE;
    if (p.colour != 0) monster_set_colour(monster, p.colour);
    unit_list_add(monster);
  }
}

// A dragon is three consecutive monster rows side by side at x 38 to 40, but
// place_last_floor_monsters counts it as one boss.
constexpr Placed ICE_DRAGON[] = {
    {MONSTER_ICE_DRAGON, 38, 27, 0}, {MONSTER_ICE_DRAGON + 1, 39, 27, 0},
    {MONSTER_ICE_DRAGON + 2, 40, 27, 0},
};
constexpr Placed COURSE1_GUARDS[] = {{94, 39, 30, 2}, {85, 39, 28, 2}};
constexpr Placed COURSE2_GUARDS[] = {{36, 37, 24, 2}, {36, 41, 24, 2}};
constexpr Placed COURSE3_GUARDS[] = {{76, 35, 32, 2}, {76, 43, 32, 2}};
constexpr Placed COURSE6_GUARDS[] = {
    {69, 32, 34, 1}, {69, 46, 34, 1}, {73, 38, 29, 1}, {73, 39, 29, 1}, {73, 40, 29, 1},
    {MONSTER_FIRE_DRAGON, 38, 27, 0}, {MONSTER_FIRE_DRAGON + 1, 39, 27, 0},
    {MONSTER_FIRE_DRAGON + 2, 40, 27, 0},
};
constexpr Placed COURSE7_GUARDS[] = {{56, 39, 31, 1}, {53, 37, 32, 1}, {53, 41, 32, 1}};
constexpr Placed COURSE8_ALL[] = {
    {MONSTER_ICE_DRAGON, 38, 27, 0}, {MONSTER_ICE_DRAGON + 1, 39, 27, 0},
    {MONSTER_ICE_DRAGON + 2, 40, 27, 0}, {MONSTER_FIRE_DRAGON, 38, 36, 0},
    {MONSTER_FIRE_DRAGON + 1, 39, 36, 0}, {MONSTER_FIRE_DRAGON + 2, 40, 36, 0}, {76, 35, 32, 2},
    {76, 43, 32, 2}, {36, 37, 24, 2}, {36, 41, 24, 2}, {53, 37, 32, 1}, {53, 41, 32, 1}, {73, 38, 29, 1},
    {73, 39, 29, 1}, {73, 40, 29, 1},
};

template <int N>
void place(const Placed (&list)[N]) {
  place_monsters(list, N);
}

// Lists the kinds of one category in table order and exchanges the unidentified names of two
// drawn positions 5 x n times (a position may meet itself).
void shuffle_unidentified_names(int category) {
  // Positions in item_table index item_knowledge here, while init_new_game uses row.id for the
  // same entries; the two agree only while each row's id equals its position.
  int kinds[ITEM_KIND_COUNT];
  int n = 0;
  for (int k = 0; k < ITEM_KIND_COUNT; k++)
    if (item_table[k].category == category) kinds[n++] = k;
  if (n == 0) return;
  // A round makes two draws even when both name the same position, so the draws used depend only
  // on the number of kinds: 12 kinds take 60 rounds and 120 draws.
  for (int i = 0; i < 5 * n; i++) {
    int e = random_between(0, n - 1);
    int f = random_between(0, n - 1);
    char held[sizeof item_knowledge[0].unidentified_name];
    std::memcpy(held, item_knowledge[kinds[e]].unidentified_name, sizeof held);
    std::memcpy(item_knowledge[kinds[e]].unidentified_name, item_knowledge[kinds[f]].unidentified_name, sizeof held);
    std::memcpy(item_knowledge[kinds[f]].unidentified_name, held, sizeof held);
  }
}

// The player's record as the words the floor change addresses by number.
int32_t player_word(int word) {
  int32_t value;
  // Words are 4 bytes, so word 1416 is read from byte 5664. Copying the bytes keeps the read valid
  // whatever type the record holds there.
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(player_unit->player) + 4 * word, 4);
  return value;
}

void clear_old_floor() {
  // Walking backwards keeps the indices still to be visited valid while entries are removed. The
  // player is taken out as well and added again below, which leaves it as the only and first
  // entry.
  for (int i = unit_list->count - 1; i >= 0; i--) {
    Unit* unit = static_cast<Unit*>(unit_list->items[i]);
    plist_remove_at(unit_list, i);
    if (unit == player_unit) continue;
    // Leaves the grid before being freed, so unit_grid keeps no pointer to released memory.
    unit_grid_remove(unit);
    unit_free(unit);
  }
  unit_list_add(player_unit);
  // The unit a berserk or charmed player was aiming at is gone with the floor. Playback rebuilds
  // the player from its snapshot aiming at nobody, so the live run must aim at nobody too.
  player_unit->target = nullptr;
  for (PtrList* list : {fire_pillars, blast_bombs}) {
    while (list->count > 0) {
      Unit* unit = static_cast<Unit*>(plist_pop(list));
      unit_grid_remove(unit);
      unit_free(unit);
    }
  }
  while (floor_objects->count > 0) floor_object_free(static_cast<FloorObject*>(plist_pop(floor_objects)));
}

// The floor change in the replay log: recorded with a fresh seed, or read back with its seed
// and the snapshot of the player as it was recorded.
void floor_change_replay(int argument) {
  // In any other replay state nothing is logged and the generator runs on without a reseed. When
  // recording, the new seed is drawn from the running generator, and the snapshot is saved last so
  // that it holds what floor_enter_next has already changed in the player.
  if (replay_state == REPLAY_RECORDING) {
    replay_put(REPLAY_FLOOR, floor_number, argument);
    int seed = random_between(0, 32767);
    replay_put(REPLAY_SEED, seed, 0);
    SeedRandom(seed);
    replay_put(REPLAY_SYNC, 0, 0);
    replay_snapshot_save();
  } else if (replay_state == REPLAY_PLAYING) {
    int32_t code, a, b;
    replay_next(&code, &a, &b);  // the floor record
    replay_next(&code, &a, &b);  // the seed (applied by the log) and the sync record
    // The snapshot; a log without one (recorded while snapshots were not kept) must not lose
    // the command that follows.
    if (replay_peek() == REPLAY_SNAPSHOT) replay_next(&code, &a, &b);
  }
}

}  // namespace

// Course and floor must both match: course 8 gives 0 at floor 40 but -1 at floor 50.
int fixed_floor_for(int course_index, int floor) {
  for (const FixedFloor& f : FIXED_FLOORS)
    if (f.course == course_index && f.floor == floor) return f.map;
  return -1;
}

// Indices 1 to 13 share the map without an arena. Any other index gives nullptr, which
// load_fixed_floor does not test for, so floor_enter_next asks only when the index is not
// negative.
const int32_t* fixed_floor_map(int index) {
  if (index < 0 || index >= FIXED_MAPS) return nullptr;
  return index == 0 ? fixed_maps().arena : fixed_maps().wall;
}

void course_set_last_floor() { last_floor = course_table[course].floors; }

// The course must be set before this call, since the last floor and the identification rule below
// both depend on it.
void init_new_game() {
  run_play_ms = 0;
  player_new_game_setup();
  for (const ItemRow& row : item_table) {
    int c = row.category;
    item_knowledge[row.id].kind_identified = (c == CAT_STAFF || c == CAT_GRASS || c == CAT_SCROLL) ? 0 : 1;
    item_knowledge[row.id].kind_named = 0;
  }
  for (int category : {CAT_GRASS, CAT_STAFF, CAT_SCROLL}) shuffle_unidentified_names(category);
  for (MonsterRunFlags& flags : monster_run_flags) {
    flags.defeated = 0;
    flags.ability_sealed = 0;
    flags.skill_sealed = 0;
  }
  std::memset(price_name_counters, 0, sizeof price_name_counters);
  course_set_last_floor();
  floor_number = 0;
  bosses_defeated = 0;
  final_boss_count = COURSE_BOSS_COUNT_UNSET;
  // Comes after the shuffle, so courses 0 and 5 take the same draws as the others and only then
  // have every kind identified.
  if (course == 0 || course == 5)
    for (ItemKnowledge& known : item_knowledge) known.kind_identified = 1;
}

void floor_enter_next(int argument) {
  Unit* player = player_unit;
  PlayerData* p = player->player;
  fx_set_bright(0, 0, 0);

  player_clear_timed_abilities();
  player->shield = 0;
  p->room = -1;
  p->score_points += p->score_per_floor;

  clear_old_floor();
  collect_arrows();

  floor_number += 1;
  std::memset(&shop_state, 0, sizeof shop_state);

  // The counter is redrawn when it falls below zero, so a tile set lasts one floor more than the
  // number drawn: a draw of 3 is followed by 2, 1 and 0 before the fourth change redraws. The
  // music counter below works the same way.
  p->tile_set_floors -= 1;
  if (p->tile_set_floors < 0) {
    int floors = random_between(3, 6);
    p->tile_set_floors = floors;
    int tiles = random_between(0, 5);
    p->tile_set = tiles;
  }
  p->alarm_track = 0;
  p->music_floors -= 1;
  if (p->music_floors < 0) {
    int floors = random_between(3, 6);
    p->music_floors = floors;
    int slot = random_between(0, 5);
    p->music_slot = slot;
  }

  // The tile and music draws above come before the logged seed, and the snapshot carries their
  // results; the layout below is drawn after it.
  floor_change_replay(argument);
  // The snapshot may have rebuilt the player.
  player = player_unit;
  p = player->player;

  // Course 5 replaces the seed just set with one from the player's record, word 1416 for floor 1.
  // It must be read after the snapshot has been restored.
  if (course == 5) SeedRandom(player_word(1415 + floor_number));

  int map = fixed_floor_for(course, floor_number);
  if (map >= 0) {
    load_fixed_floor(fixed_floor_map(map));
    // Items, monsters and the whole floor are visible on the last floor.
    unit_apply_status(player, player, ABIL_ITEM_SIGHT, CONDITION_LASTING);
    unit_apply_status(player, player, ABIL_MONSTER_SIGHT, CONDITION_LASTING);
    unit_apply_status(player, player, ABIL_LIGHT, CONDITION_LASTING);
    place_last_floor_monsters(map);
  } else {
    // The layout has to exist before the player is put down, because building it empties
    // unit_grid.
    generate_random_floor();
    unit_random_warp(player);
    player->dir[0] = {0, 1};
    place_floor_items();
    floor_populate();
  }

  player->anim_frame_index = 0;
  player->anim_time = 0;
  p->floor_turn = p->turn;
  // Needs the player's final position and the floor's objects, so it follows both branches.
  reveal_around_player();
  player->mp += 100 + player->abilities[ABIL_MP_REGEN_UP];
  unit_clamp_stats(player);
  bgm_for_floor();
  item_record_seen();
  p->state = 0;
  task_send(nullptr, dungeon_task, STATUS_HIDE_GAIN, nullptr, 0);
  task_send(nullptr, dungeon_task, ENEMY_STATUS_HIDE, nullptr, 0);
  run_trace(TRACE_FLOOR);
}

void place_last_floor_monsters(int map) {
  (void)map;  // only the arena is ever used
  if (course == 8) {
    final_boss_count = 2;
    // Course 8 starts the player between its dragons at y 27 and y 36; the other courses start at
    // y 35, facing up.
    unit_place_near(player_unit, 39, 31);
  } else {
    final_boss_count = 1;
    unit_place_near(player_unit, 39, 35);
  }
  player_unit->dir[0] = {0, -1};
  // The cases fall through so that courses add up: course 3 places its own guards, those of 2 and
  // 1, and the ice dragon, 9 entries in all. Course 7 adds 3 to the 8 of course 6. Courses 4 and 5
  // place nothing.
  switch (course) {
    case 3: place(COURSE3_GUARDS); [[fallthrough]];
    case 2: place(COURSE2_GUARDS); [[fallthrough]];
    case 1: place(COURSE1_GUARDS); [[fallthrough]];
    case 0: place(ICE_DRAGON); break;
    case 7: place(COURSE7_GUARDS); [[fallthrough]];
    case 6: place(COURSE6_GUARDS); break;
    case 8: place(COURSE8_ALL); break;
    default: break;
  }
}

void reveal_around_player() {
  const Unit* player = player_unit;
  int x1, y1, x2, y2;
  surroundings_box(player->x, player->y, &x1, &y1, &x2, &y2);
  // The box covers the whole room with its border, or the 3 x 3 cells around a player outside any
  // room. It can reach past the map, hence the test. Walls keep their unseen -1.
  for (int x = x1; x <= x2; x++) {
    for (int y = y1; y <= y2; y++) {
      if (!map_inside(x, y)) continue;
      int t = map_terrain(x, y);
      if (t == TERRAIN_WATER || t == TERRAIN_WATER_EDGE) map_seen[y * MAP_W + x] = 1;
      if (t == TERRAIN_ROOM_FLOOR || t == TERRAIN_CORRIDOR) map_seen[y * MAP_W + x] = 0;
    }
  }
  for (int i = 0; i < floor_objects->count; i++) {
    FloorObject* object = static_cast<FloorObject*>(floor_objects->items[i]);
    // Traps are passed over, so being near one does not make it noticed.
    if (object->class_ == OBJECT_TRAP) continue;
    if (object->x >= x1 && object->x <= x2 && object->y >= y1 && object->y <= y2) object->noticed = 1;
  }
}
