// Effects that put new things on the floor or fling things across it: trap and floor sight,
// dolls, bombs set in place or in a line and their remote trigger, fire pillars, the gathering of
// every item or monster to the player, the aimed throws (a bomb, a star, two poisons) with their
// targeting in a 90-degree arc, the machine gun, bombs and sealing stones scattered around the
// player, and monster summons.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "actions/action.h"
#include "actions/element_effects.h"
#include "actions/formulas.h"
#include "core/memory.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "dungeon/conditions.h"
#include "dungeon/experience.h"
#include "dungeon/floor_entry.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/monster_plans.h"
#include "dungeon/player_actions.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/step_slide.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

namespace {


bool is_player(const Unit* unit) { return unit && unit->kind == UNIT_PLAYER; }
bool is_monster(const Unit* unit) { return unit && unit->kind == UNIT_MONSTER; }

void send_self(Task* task, int code) { task_send(nullptr, task, code, nullptr, 0); }

// The done code alone (the effects that move things send no enemy report).
void answer(Task* task) { task_send(task, task->parent, work_as<EffectParams>(task)->done_code, nullptr, 0); }

bool walkable(int x, int y) {
  if (!map_inside(x, y)) return false;
  const int t = map_terrain(x, y);
  return t == TERRAIN_ROOM_FLOOR || t == TERRAIN_CORRIDOR;
}

bool tagged_unique_or_boss(const Unit* unit) {
  const MonsterRow* row = is_monster(unit) ? unit_row(unit) : nullptr;
  return row && (row->grade == GRADE_UNIQUE || row->grade == GRADE_BOSS_CORE);
}


// A new monster of the row placed near the cell and entered in the acting order, with its sparks;
// none when every cell of the floor is taken.
Unit* place_new(int row, int x, int y) {
  Unit* unit = monster_create(row);
  if (!unit_place_near(unit, x, y)) {
    unit_discard(unit);
    return nullptr;
  }
  unit_list_add(unit);
  fx_spark_burst(unit->x, unit->y, 0xFFFFFF);
  return unit;
}

enum BombThrow { BOMB_SET, BOMB_SCATTERED };

// The fuse of a bomb the thrower makes: its power bonus, a remote bomb with no fuse for a thrower
// with remote bombs, else one turn more for the player's bombs (a fixed 4 for scattered ones).
void fuse_rules(Unit* bomb, const Unit* thrower, BombThrow how) {
  bomb->abilities[ABIL_BOMB_POWER] = thrower->abilities[ABIL_BOMB_POWER_UP];
  if (unit_has(thrower, ABIL_REMOTE_BOMBS)) {
    bomb->abilities[ABIL_TIME_BOMB] = 0;
    bomb->abilities[ABIL_REMOTE_CONTROLLED] = 1;
  } else if (is_player(thrower)) {
    if (how == BOMB_SET)
      bomb->abilities[ABIL_TIME_BOMB] += 1;
    else
      bomb->abilities[ABIL_TIME_BOMB] = 4;
  }
}

Unit* place_bomb(const Unit* thrower, int x, int y) {
  play_sound_effect(SE_TRANSFORM);
  Unit* bomb = monster_create(MONSTER_BOMB);
  if (!unit_place_near(bomb, x, y)) {
    unit_discard(bomb);
    return nullptr;
  }
  unit_list_add(bomb);
  fuse_rules(bomb, thrower, BOMB_SET);
  fx_spark_burst(bomb->x, bomb->y, 0xFFFFFF);
  return bomb;
}

// The longer work block of the effects that move things over several frames.
struct MoverWork {
  EffectParams base;
  PtrList* list;  // the things moved (units or floor objects)
  Unit* bomb;     // the aimed bomb in flight
  Unit* aim;      // the aimed throw's target, or none
  int32_t n;      // frames (counted 1 per frame) or frame steps (aimed throws)
  int32_t start_x, start_y;
  int32_t dest_x, dest_y;
};

MoverWork* mover(Task* task) { return work_as<MoverWork>(task); }

MoverWork* mover_init(Task* task) {
  MoverWork* w = static_cast<MoverWork*>(mem_resize(task->work, sizeof(MoverWork)));
  task->work = w;
  w->list = nullptr;
  w->bomb = nullptr;
  w->aim = nullptr;
  w->n = 0;
  w->start_x = w->start_y = w->dest_x = w->dest_y = 0;
  return w;
}

void mover_free_list(MoverWork* w) {
  if (!w->list) return;
  plist_free(w->list);
  w->list = nullptr;
}

int mover_end(Task* task) {
  if (task->work) mover_free_list(mover(task));
  return 0;
}

Unit* unit_item(PtrList* list, int i) { return static_cast<Unit*>(list->items[i]); }

// ---- sight --------------------------------------------------------------------------------------

int wanamie_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  fx_status_burst(t->x, t->y, ABIL_SEE_INVISIBLE);
  unit_apply_status(p->user, t, ABIL_TRAP_SIGHT, CONDITION_LASTING);
  char line[1200];
  std::snprintf(line, sizeof line, "%sは罠が見えるようになった。", unit_name(t));
  mes_add(line);
  effect_finish(task);
  return 0;
}

int tousi_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  fx_status_burst(t->x, t->y, ABIL_SEE_INVISIBLE);
  for (int id : {ABIL_ITEM_SIGHT, ABIL_MONSTER_SIGHT, ABIL_LIGHT})
    unit_apply_status(p->user, t, id, CONDITION_LASTING);
  for (int x = 0; x < MAP_W; x++) {
    for (int y = 0; y < MAP_H; y++) {
      const int terrain = map_terrain(x, y);
      if (terrain == TERRAIN_ROOM_FLOOR || terrain == TERRAIN_CORRIDOR)
        map_seen[y * MAP_W + x] = 0;
      else if (terrain == TERRAIN_WATER || terrain == TERRAIN_WATER_EDGE)
        map_seen[y * MAP_W + x] = 1;
    }
  }
  effect_finish(task);
  return 0;
}

// ---- dolls --------------------------------------------------------------------------------------

int doll_sk_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* u = p->user;
  play_sound_effect(SE_TRANSFORM);
  place_new(MONSTER_DOLL, u->x + unit_facing(u).dx, u->y + unit_facing(u).dy);
  effect_finish(task);
  return 0;
}

int doll_sc_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* u = p->user;
  play_sound_effect(SE_TRANSFORM);
  const Direction f = unit_facing(u);
  for (int dx = -1; dx <= 1; dx++) {
    for (int dy = -1; dy <= 1; dy++) {
      const int x = u->x + dx, y = u->y + dy;
      if ((dx == f.dx && dy == f.dy) || unit_at_cell(x, y, nullptr) || !walkable(x, y)) continue;
      place_new(MONSTER_DOLL, x, y);
    }
  }
  effect_finish(task);
  return 0;
}

int doll_st_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  play_sound_effect(SE_TRANSFORM);
  if (tagged_unique_or_boss(t)) {
    effect_finish(task);
    return 0;
  }
  if (is_monster(t)) unit_defeat(t);
  Unit* doll = place_new(MONSTER_DOLL, t->x, t->y);
  if (doll) report_enemy_hit(task, p->user, doll);
  answer(task);
  return 0;
}

// ---- bombs in place -----------------------------------------------------------------------------

int bombset_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* u = p->user;
  place_bomb(u, u->x + unit_facing(u).dx, u->y + unit_facing(u).dy);
  effect_finish(task);
  return 0;
}

// One bomb every 5 frame steps along the user's facing, up to the first wall, water or unit, at
// most 10.
int linebombset_init(Task* task) {
  MoverWork* w = mover_init(task);
  w->n = 0;
  wait_start(task, 5, ACT_EFFECT_DONE);
  return 0;
}

int linebombset_message(TaskMsg* msg) {
  if (msg->code != ACT_EFFECT_DONE) return 0;
  Task* task = msg->target;
  if (msg->sender) task_kill(msg->sender);
  MoverWork* w = mover(task);
  Unit* u = w->base.user;
  w->n += 1;
  const int x = u->x + w->n * unit_facing(u).dx, y = u->y + w->n * unit_facing(u).dy;
  if (!walkable(x, y) || w->n > 10 || unit_at_cell(x, y, nullptr)) {
    answer(task);
    return 0;
  }
  place_bomb(u, x, y);
  wait_start(task, 5, ACT_EFFECT_DONE);
  return 0;
}

// The latest remote bomb in the acting order goes off in this turn's explosion check.
int rimocon_init(Task* task) {
  play_sound_effect(SE_EQUIP_ARROW);
  for (int i = unit_list->count - 1; i >= 0; i--) {
    Unit* unit = unit_item(unit_list, i);
    if (unit_has(unit, ABIL_REMOTE_CONTROLLED)) {
      unit->burnt = 1;
      break;
    }
  }
  effect_finish(task);
  return 0;
}

// ---- fire pillars -------------------------------------------------------------------------------

int firetree_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  fire_pillar_add(p->target->x, p->target->y);
  elemental_hit(task, p, FIRE_WEAK, true);
  return 0;
}

int firetree_sc_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* u = p->user;
  for (int dx = -2; dx <= 2; dx++)
    for (int dy = -2; dy <= 2; dy++)
      if (dx != 0 || dy != 0) fire_pillar_add(u->x + dx, u->y + dy);
  play_sound_effect(SE_FIRE);
  effect_finish(task);
  return 0;
}

// ---- gathering to the player --------------------------------------------------------------------

int itemcollect_init(Task* task) {
  MoverWork* w = mover_init(task);
  play_sound_effect(SE_WARP);
  w->list = plist_new();
  for (int i = 0; i < floor_objects->count; i++) {
    FloorObject* object = static_cast<FloorObject*>(floor_objects->items[i]);
    if (object->class_ != OBJECT_ITEM) continue;
    if (item_category(object) == CAT_SPECIAL && item_kind(object) != ITEM_TORCH) continue;
    object->offset_dx = 0;
    object->offset_dy = -1;
    object->offset_dist = 0;
    plist_append(w->list, object);
  }
  return 0;
}

int monstercollect_init(Task* task) {
  MoverWork* w = mover_init(task);
  play_sound_effect(SE_WARP);
  w->list = plist_new();
  for (int i = 0; i < unit_list->count; i++) {
    Unit* unit = unit_item(unit_list, i);
    const int row = unit_row_index(unit);
    if (is_player(unit) || row == MONSTER_SHOPKEEPER || row == MONSTER_SHOP_SISTER) continue;
    unit->offset_dx = 0;
    unit->offset_dy = -1;
    unit->offset_dist = 0;
    monster_wake(unit);
    plist_append(w->list, unit);
  }
  return 0;
}

// A gathering to the player: what is gathered rises for 17 frames, lands around the player at
// frame 17 and comes down until 32. `Gathered` says how one of them (a `T`) rises, lands (false:
// it is gone and leaves the list) and comes down.
template <class T, class Gathered>
int collect_frame(Task* task) {
  MoverWork* w = mover(task);
  if (!w->list) return 0;
  const int n = w->n++;
  PtrList* list = w->list;
  auto at = [list](int i) { return static_cast<T*>(list->items[i]); };
  if (n <= 16) {
    for (int i = 0; i < list->count; i++) Gathered::rise(at(i), n);
  } else if (n < 32) {
    if (n == 17) {
      for (int i = 0; i < list->count;) {
        if (Gathered::land(at(i)))
          i++;
        else
          plist_remove_at(list, i);
      }
    }
    for (int i = 0; i < list->count; i++) Gathered::come_down(at(i), n);
  } else {
    for (int i = 0; i < list->count; i++) at(i)->offset_dist = 0;
    mover_free_list(w);
    answer(task);
  }
  return 0;
}

struct GatheredItem {
  static void rise(FloorObject* object, int n) { object->offset_dist += n + 16; }
  // An item with no free cell within reach is gone.
  static bool land(FloorObject* object) {
    plist_remove(floor_objects, object);
    const int before = floor_objects->count;
    item_drop(object, player_unit->x, player_unit->y, true);
    return floor_objects->count != before;
  }
  static void come_down(FloorObject* object, int n) { object->offset_dist += n - 48; }
};

// A unit that stays put (a weight) only bobs and stays where it is.
struct GatheredUnit {
  static void rise(Unit* unit, int n) {
    unit->offset_dist += unit_has(unit, ABIL_NO_WARP) ? (8 - n) * 2 : n + 16;
  }
  static bool land(Unit* unit) {
    if (!unit_has(unit, ABIL_NO_WARP)) unit_place_near(unit, player_unit->x, player_unit->y);
    return true;
  }
  static void come_down(Unit* unit, int n) {
    if (!unit_has(unit, ABIL_NO_WARP)) unit->offset_dist += n - 48;
  }
};

int itemcollect_frame(Task* task) { return collect_frame<FloorObject, GatheredItem>(task); }

int monstercollect_frame(Task* task) { return collect_frame<Unit, GatheredUnit>(task); }

// ---- aimed throws -------------------------------------------------------------------------------

constexpr Direction ARC_DIRECTIONS[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

// The unit at offset (dx, dy) from the thrower lies in the 90-degree arc around its facing and
// within its reach (8 plus its range bonus, on each axis).
bool in_arc(const Unit* thrower, int dx, int dy) {
  const int reach = thrower->abilities[ABIL_RANGE_UP] + 8;
  if (std::abs(dx) > reach || std::abs(dy) > reach) return false;
  const Direction f = unit_facing(thrower);
  int i = -1;
  for (int k = 0; k < 8; k++)
    if (ARC_DIRECTIONS[k].dx == f.dx && ARC_DIRECTIONS[k].dy == f.dy) i = k;
  if (i < 0) return false;
  const Direction lo = ARC_DIRECTIONS[i == 0 ? 7 : i - 1];
  const Direction hi = ARC_DIRECTIONS[i == 7 ? 0 : i + 1];
  double a = std::atan2(static_cast<double>(lo.dy), static_cast<double>(lo.dx));
  double h = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
  double b = std::atan2(static_cast<double>(hi.dy), static_cast<double>(hi.dx));
  // Facing up-left or left, the arc crosses the negative x axis: turn it into one interval.
  if (i == 0 || i == 7) {
    if (a < 0) a += 6.283184;
    if (h < 0) h += 6.283184;
    if (b < 0) b += 6.283184;
  }
  return a <= h && h <= b;
}

bool in_throw_range(const Unit* thrower, const Unit* target) {
  if (is_player(thrower) || !target || unit_has(target, ABIL_INVISIBLE)) return false;
  const int range = monster_throw_range(unit_row_index(thrower));
  if (range == 0) return false;
  return std::abs(target->x - thrower->x) <= range && std::abs(target->y - thrower->y) <= range;
}

// The player's aimed target: the nearest unit in the arc that may be hit.
Unit* player_aim(const Unit* player) {
  Unit* best = nullptr;
  int best_distance = 0;
  for (int i = 0; i < unit_list->count; i++) {
    Unit* unit = unit_item(unit_list, i);
    if (is_player(unit) || shop_keeper_peaceful(unit)) continue;
    const int row = unit_row_index(unit);
    if (row == MONSTER_BOMB || row == MONSTER_SEALING_STONE) continue;
    if (unit_has(unit, ABIL_CHARM) || unit_has(unit, ABIL_REVIVED)) continue;
    if (!in_arc(player, unit->x - player->x, unit->y - player->y)) continue;
    const int distance = unit_distance(player, unit);
    if (!best || distance < best_distance) {
      best = unit;
      best_distance = distance;
    }
  }
  return best;
}

// Sets the target and destination of an aimed throw; false when a monster cannot throw at its
// target (the effect has then answered).
bool aim_throw(Task* task) {
  MoverWork* w = mover(task);
  Unit* u = w->base.user;
  if (is_player(u)) {
    w->aim = player_aim(u);
    w->dest_x = u->x + 2 * unit_facing(u).dx;
    w->dest_y = u->y + 2 * unit_facing(u).dy;
  } else {
    w->aim = u->target;
    if (!in_throw_range(u, w->aim)) {
      answer(task);
      return false;
    }
  }
  if (w->aim) {
    w->dest_x = w->aim->x;
    w->dest_y = w->aim->y;
  }
  return true;
}

int bomb_one_throw_init(Task* task) {
  MoverWork* w = mover_init(task);
  if (!aim_throw(task)) return 0;
  Unit* u = w->base.user;
  w->n = 0;
  Unit* bomb = monster_create(MONSTER_BOMB);
  bomb->x = u->x;
  bomb->y = u->y;
  bomb->offset_dx = 0;
  bomb->offset_dy = 0;
  bomb->offset_dist = 1;
  unit_list_add(bomb);
  fuse_rules(bomb, u, BOMB_SET);
  w->bomb = bomb;
  play_sound_effect(SE_WHOOSH);
  return 0;
}

// The bomb flies in an arc 64 pixels high (with distance 1 the offsets are pixels); one throw in
// ten misses its target but the bomb still lands there.
int bomb_one_throw_frame(Task* task) {
  MoverWork* w = mover(task);
  Unit* u = w->base.user;
  const int total = w->n;
  w->n += frame_step;
  if (total < 32) {
    w->bomb->offset_dx = 2 * (w->dest_x - u->x) * total;
    w->bomb->offset_dy = (total - 16) * (total - 16) / 4 + 2 * (w->dest_y - u->y) * total - 64;
    return 0;
  }
  task_pause(task);
  if (!w->aim) {
    send_self(task, ACT_EFFECT_DONE);
    return 0;
  }
  int roll = random_between(0, 9);
  if (roll != 0) {
    effect_apply(task, &tas_exe_eff_normal_arrow, u, w->aim, nullptr, ACT_EFFECT_DONE, 0, 0);
  } else {
    fx_damage_number(w->aim->x, w->aim->y, DAMAGE_MISS);
    send_self(task, ACT_EFFECT_DONE);
  }
  return 0;
}

int bomb_one_throw_message(TaskMsg* msg) {
  if (msg->code != ACT_EFFECT_DONE) return 0;
  Task* task = msg->target;
  if (msg->sender) task_kill(msg->sender);
  MoverWork* w = mover(task);
  if (w->bomb) {
    w->bomb->offset_dx = w->bomb->offset_dy = w->bomb->offset_dist = 0;
    // A bomb that finds no cell on a full floor is lost.
    if (!unit_place_near(w->bomb, w->dest_x, w->dest_y)) unit_discard(w->bomb);
    w->bomb = nullptr;
  }
  answer(task);
  return 0;
}

int star_throw_init(Task* task) {
  MoverWork* w = mover_init(task);
  if (!aim_throw(task)) return 0;
  Unit* u = w->base.user;
  w->start_x = u->x;
  w->start_y = u->y;
  w->n = 0;
  return 0;
}

// The trail's point in the view at `total` frame steps of a flight from start to dest.
void trail_point(const MoverWork* w, int total, int* px, int* py) {
  const Unit* player = player_unit;
  *px = 64 * (w->start_x - player->x) + 2 * (w->dest_x - w->start_x) * total - step_counter * step_offset_x + 288;
  *py = 64 * (w->start_y - player->y) + 2 * (w->dest_y - w->start_y) * total + (total - 16) * (total - 16) / 4 -
        step_counter * step_offset_y + 144;
}

void star_lands(Task* task) {
  MoverWork* w = mover(task);
  Unit* thrower = w->base.user;
  Unit* t = w->aim;
  // A unit with the reflection ability, or a lucky roll against its reflection chance, sends
  // the star back at the thrower, which cannot send it back again.
  bool reflected = false;
  if (t != thrower) {
    if (unit_has(t, ABIL_REFLECT)) {
      reflected = true;
    } else {
      int roll = random_between(0, 99);
      reflected = roll < t->abilities[ABIL_MAGIC_REFLECT_CHANCE];
    }
  }
  if (reflected) {
    fx_barrier_flash(t->x, t->y, 0xFFFFFF);
    play_sound_effect(SE_REFLECT);
    w->n = frame_step;  // the flight starts again from the target (this frame's step included)
    w->start_x = t->x;
    w->start_y = t->y;
    w->dest_x = thrower->x;
    w->dest_y = thrower->y;
    w->aim = thrower;
    monster_wake(thrower);
    return;
  }
  task_pause(task);
  effect_apply(task, &tas_exe_eff_starlight, thrower, t, nullptr, ACT_EFFECT_DONE, 0, 0);
}

// Shared by the star and the poisons: the thrown thing's trail, then its effect.
int aimed_throw_frame(Task* task) {
  MoverWork* w = mover(task);
  const int total = w->n;
  w->n += frame_step;
  if (total < 32) {
    int px, py;
    trail_point(w, total, &px, &py);
    if (task->type == &tas_exe_eff_star_throw)
      fx_star_trail(px, py);
    else
      fx_throw_trail(px, py, task->type == &tas_exe_eff_conf_poison_throw ? 0xFF8080 : 0x8080FF);
    return 0;
  }
  if (!w->aim) {
    task_pause(task);
    send_self(task, ACT_EFFECT_DONE);
    return 0;
  }
  if (task->type == &tas_exe_eff_star_throw) {
    star_lands(task);
    return 0;
  }
  task_pause(task);
  play_sound_effect(SE_CORROSION);
  const TaskType* effect = task->type == &tas_exe_eff_conf_poison_throw ? &tas_exe_eff_confuse : &tas_exe_eff_sleep;
  effect_apply(task, effect, w->base.user, w->aim, nullptr, ACT_EFFECT_DONE, 0, 0);
  return 0;
}

int aimed_throw_message(TaskMsg* msg) {
  if (msg->code != ACT_EFFECT_DONE) return 0;
  Task* task = msg->target;
  if (msg->sender) task_kill(msg->sender);
  answer(task);
  return 0;
}

// ---- the machine gun ----------------------------------------------------------------------------

int machinegun_init(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  Unit* a = p->actor;
  p->targets = plist_new();
  p->flag_a = 0;  // started
  p->counter = a->abilities[ABIL_MACHINE_GUN_UP] + 7;
  for (int i = 0; i < unit_list->count; i++) {
    Unit* unit = unit_item(unit_list, i);
    if (unit == a || !is_monster(unit) || shop_keeper_peaceful(unit)) continue;
    if (!in_arc(a, unit->x - a->x, unit->y - a->y)) continue;
    plist_append(p->targets, unit);
  }
  if (p->targets->count == 0) p->counter = 0;
  play_sound_effect(SE_GUN);
  send_self(task, ACT_CONTINUE);
  return 0;
}

void machinegun_next_shot(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  Unit* a = p->actor;
  if (p->counter <= 0) {
    wait_start(task, view_wait_frames(5, a, 0, 0), ACT_LAST_STEP);
    return;
  }
  p->counter -= 1;
  int pick = random_between(0, p->targets->count - 1);
  Unit* target = unit_item(p->targets, pick);
  // A shot at a unit already down is lost.
  if (target->defeated) {
    wait_start(task, 1, ACT_EFFECT_DONE);
    return;
  }
  const Direction f = unit_facing(a);
  effect_apply(task, p->effect, a, target, nullptr, ACT_ROOM_EFFECT_DONE, f.dx, f.dy);
}

int machinegun_message(TaskMsg* msg) {
  Task* task = msg->target;
  ActionParams* p = work_as<ActionParams>(task);
  switch (msg->code) {
    case ACT_CONTINUE:
      p->flag_a = 1;
      machinegun_next_shot(task);
      break;
    case ACT_EFFECT_DONE:
      if (msg->sender) task_kill(msg->sender);
      machinegun_next_shot(task);
      break;
    case ACT_ROOM_EFFECT_DONE:
      if (msg->sender) task_kill(msg->sender);
      wait_start(task, view_wait_frames(10, p->actor, 0, 0), ACT_EFFECT_DONE);
      break;
    case ACT_LAST_STEP:
      if (msg->sender) task_kill(msg->sender);
      if (p->targets) plist_free(p->targets);
      p->targets = nullptr;
      task_send(task, task->parent, REPLY_TURN_SPENT, nullptr, 0);
      break;
    default: break;
  }
  return 0;
}

// ---- scattered throws ---------------------------------------------------------------------------

struct ScatterPlan {
  int row;
  int last_spawn;  // things are made every 10 frames from frame 0 up to this one
  int landing;     // the frame they land around the player
  int end;         // the frame the effect ends
};

constexpr ScatterPlan BOMB_SCATTER = {MONSTER_BOMB, 90, 117, 132};
constexpr ScatterPlan EGG_SCATTER = {MONSTER_SEALING_STONE, 20, 47, 62};

int scatter_init(Task* task) {
  MoverWork* w = mover_init(task);
  w->list = plist_new();
  w->n = 0;
  return 0;
}

void scatter_frame(Task* task, const ScatterPlan& plan) {
  MoverWork* w = mover(task);
  if (!w->list) return;
  const int n = w->n++;
  PtrList* list = w->list;
  if (n < plan.landing) {
    if (n % 10 == 0 && n <= plan.last_spawn) {
      Unit* t = w->base.target;
      Unit* thing = monster_create(plan.row);
      thing->x = t->x;
      thing->y = t->y;
      thing->offset_dx = 0;
      thing->offset_dy = -1;
      thing->offset_dist = 0;
      if (plan.row == MONSTER_BOMB) fuse_rules(thing, w->base.user, BOMB_SCATTERED);
      unit_list_add(thing);
      play_sound_effect(SE_WHOOSH);
      plist_append(list, thing);
    }
    for (int i = 0; i < list->count; i++) unit_item(list, i)->offset_dist += 16;
  } else if (n < plan.end) {
    if (n == plan.landing) {
      const int px = player_unit->x, py = player_unit->y;
      for (int i = 0; i < list->count; i++) {
        Unit* thing = unit_item(list, i);
        int y = random_between(py - 3, py + 3);
        int x = random_between(px - 3, px + 3);
        unit_place_near(thing, x, y);
        thing->offset_dist = 256 - 26 * i;
      }
      // Those that found no cell on a full floor are lost.
      for (int i = list->count - 1; i >= 0; i--) {
        Unit* thing = unit_item(list, i);
        if (thing->grid_x != -1) continue;
        plist_remove_at(list, i);
        unit_discard(thing);
      }
    }
    for (int i = 0; i < list->count; i++) {
      Unit* thing = unit_item(list, i);
      thing->offset_dist = thing->offset_dist > 16 ? thing->offset_dist - 16 : 0;
    }
  } else {
    for (int i = 0; i < list->count; i++) unit_item(list, i)->offset_dist = 0;
    mover_free_list(w);
    answer(task);
  }
}

int bomb_throw_frame(Task* task) {
  scatter_frame(task, BOMB_SCATTER);
  return 0;
}
int egg_throw_frame(Task* task) {
  scatter_frame(task, EGG_SCATTER);
  return 0;
}

// ---- summons ------------------------------------------------------------------------------------

int32_t scaled(int32_t value, int percent) {
  return static_cast<int32_t>((1 + percent * 0.01) * static_cast<double>(value));
}

void summon_four(Task* task, bool allies) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  play_sound_effect(SE_TRANSFORM);
  for (int k = 0; k < 4; k++) {
    const int row = random_floor_kind();
    if (row >= MONSTER_NONE) continue;  // 255 and MONSTER_NONE: no monster
    Unit* unit = monster_create(row);
    if (!unit_place_near(unit, t->x, t->y)) {
      unit_discard(unit);
      continue;
    }
    unit_list_add(unit);
    unit->plan[0] = unit->plan[1] = PLAN_NONE;
    fx_spark_burst(unit->x, unit->y, 0xFFFFFF);
    if (!allies) continue;
    unit->abilities[ABIL_REVIVED] = 1;
    unit->max_hp = scaled(unit->max_hp, t->abilities[ABIL_REVIVED_HP_UP]);
    unit->hp = unit->max_hp;
    unit->max_mp = scaled(unit->max_mp, t->abilities[ABIL_REVIVED_MP_UP]);
    unit->mp = unit->max_mp;
    const int attack_up = t->abilities[ABIL_REVIVED_ATTACK_UP];
    unit->attack = scaled(unit->attack, attack_up);
    unit->magic_attack = scaled(unit->magic_attack, attack_up);
    unit->ranged_attack = scaled(unit->ranged_attack, attack_up);
    unit_recompute_abilities(unit);
  }
  effect_finish(task);
}

int monster_sc_init(Task* task) {
  summon_four(task, false);
  return 0;
}
int syoukan_sc_init(Task* task) {
  summon_four(task, true);
  return 0;
}

}  // namespace

const TaskType tas_exe_eff_wanamie = {0, wanamie_init, nullptr, nullptr, nullptr, "tas_exe_eff_wanamie"};
const TaskType tas_exe_eff_tousi = {0, tousi_init, nullptr, nullptr, nullptr, "tas_exe_eff_tousi"};
const TaskType tas_exe_eff_doll_sk = {0, doll_sk_init, nullptr, nullptr, nullptr, "tas_exe_eff_doll_sk"};
const TaskType tas_exe_eff_doll_sc = {0, doll_sc_init, nullptr, nullptr, nullptr, "tas_exe_eff_doll_sc"};
const TaskType tas_exe_eff_doll_st = {0, doll_st_init, nullptr, nullptr, nullptr, "tas_exe_eff_doll_st"};
const TaskType tas_exe_eff_rimocon = {0, rimocon_init, nullptr, nullptr, nullptr, "tas_exe_eff_rimocon"};
const TaskType tas_exe_eff_bombset = {0, bombset_init, nullptr, nullptr, nullptr, "tas_exe_eff_bombset"};
const TaskType tas_exe_eff_linebombset = {0, linebombset_init, nullptr, mover_end, linebombset_message,
                                          "tas_exe_eff_linebombset"};
const TaskType tas_exe_eff_firetree = {0, firetree_init, nullptr, nullptr, nullptr, "tas_exe_eff_firetree"};
const TaskType tas_exe_eff_firetree_sc = {0, firetree_sc_init, nullptr, nullptr, nullptr, "tas_exe_eff_firetree_sc"};
const TaskType tas_exe_eff_itemcollect = {0, itemcollect_init, itemcollect_frame, mover_end, nullptr,
                                          "tas_exe_eff_itemcollect"};
const TaskType tas_exe_eff_monstercollect = {0, monstercollect_init, monstercollect_frame, mover_end, nullptr,
                                             "tas_exe_eff_monstercollect"};
const TaskType tas_exe_eff_bomb_one_throw = {0, bomb_one_throw_init, bomb_one_throw_frame, mover_end,
                                             bomb_one_throw_message, "tas_exe_eff_bomb_one_throw"};
const TaskType tas_exe_eff_star_throw = {0, star_throw_init, aimed_throw_frame, mover_end, aimed_throw_message,
                                         "tas_exe_eff_star_throw"};
const TaskType tas_exe_eff_conf_poison_throw = {0, star_throw_init, aimed_throw_frame, mover_end,
                                                aimed_throw_message, "tas_exe_eff_conf_poison_throw"};
const TaskType tas_exe_eff_sleep_poison_throw = {0, star_throw_init, aimed_throw_frame, mover_end,
                                                 aimed_throw_message, "tas_exe_eff_sleep_poison_throw"};
const TaskType tas_exe_eff_bomb_throw = {0, scatter_init, bomb_throw_frame, mover_end, nullptr,
                                         "tas_exe_eff_bomb_throw"};
const TaskType tas_exe_eff_egg_throw = {0, scatter_init, egg_throw_frame, mover_end, nullptr, "tas_exe_eff_egg_throw"};
const TaskType tas_exe_eff_monster_sc = {0, monster_sc_init, nullptr, nullptr, nullptr, "tas_exe_eff_monster_sc"};
const TaskType tas_exe_eff_syoukan_sc = {0, syoukan_sc_init, nullptr, nullptr, nullptr, "tas_exe_eff_syoukan_sc"};
const TaskType tas_exe_act_machinegun = {0, machinegun_init, nullptr, action_free_targets, machinegun_message,
                                         "tas_exe_act_machinegun"};
