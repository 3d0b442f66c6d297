// The monster-house and unique scrolls, which turn the reader's room into a monster house (a
// reader in a corridor is first lifted and warped into a random room), and the random miracle,
// which draws one of thirteen outcomes, two of them those scrolls' effects.
#include <cstdio>
#include <cstdlib>

#include "actions/action.h"
#include "core/memory.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "dungeon/conditions.h"
#include "dungeon/experience.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/monster_plans.h"
#include "dungeon/units.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

namespace {

constexpr int HOUSE_TRIES = 101;  // tries to put a monster or an item inside a room
const char* const NOTHING_HAPPENED = "しかし何も起きなかった・・・。";

void answer(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  task_send(task, task->parent, p->done_code, nullptr, 0);
}

void send_self(Task* task, int code) { task_send(nullptr, task, code, nullptr, 0); }

Unit* unit_at(int i) { return static_cast<Unit*>(unit_list->items[i]); }
FloorObject* carried(int i) { return static_cast<FloorObject*>(inventory->items[i]); }

// ---- the monster-house scrolls ----------------------------------------------------------------

struct HouseParams {
  EffectParams base;
  int32_t rise_frame;   // frames of the corridor rise so far
  uint8_t with_unique;  // the unique scroll
  uint8_t reserved[3];
};

void fill_monster_house(Task* task) {
  HouseParams* h = work_as<HouseParams>(task);
  const int r = room_at(player_unit->x, player_unit->y);
  if (r < 0 || rooms[r].kind == ROOM_SHOP) {
    mes_add(NOTHING_HAPPENED);
    answer(task);
    return;
  }
  Room& room = rooms[r];
  room.kind = ROOM_THEMED;
  themed_room_colour(room);
  room.name[0] = '\0';
  if (h->with_unique) settle_unique_in_room(room, HOUSE_TRIES);
  settle_house_members(room, HOUSE_TRIES);
  room_scatter_items(room, HOUSE_TRIES);
  // The room counts as newly entered, so that the house is announced and wakes by its rules.
  player_unit->player->room = -1;
  answer(task);
}

int house_init(Task* task, bool with_unique) {
  HouseParams* h = static_cast<HouseParams*>(mem_resize(task->work, sizeof(HouseParams)));
  task->work = h;
  h->rise_frame = 0;
  h->with_unique = with_unique ? 1 : 0;
  Unit* t = h->base.target;
  if (room_at(t->x, t->y) == -1) {
    // A reader in a corridor rises first (the frame callback) and is warped into a room.
    t->offset_dx = 0;
    t->offset_dy = -1;
    t->offset_dist = 0;
    play_sound_effect(SE_WARP);
    return 0;
  }
  task_pause(task);
  send_self(task, ACT_EFFECT_DONE);
  return 0;
}

int monsterhouse_init(Task* task) { return house_init(task, false); }
int uniqcome_init(Task* task) { return house_init(task, true); }

// One step of the rise per frame, whatever the frame step; a reader too heavy to warp bobs up
// and back down.
int house_frame(Task* task) {
  HouseParams* h = work_as<HouseParams>(task);
  Unit* t = h->base.target;
  const int n = h->rise_frame;
  if (n <= 16) {
    if (t->abilities[ABIL_NO_WARP] != 0)
      t->offset_dist += (8 - n) * 2;
    else
      t->offset_dist += n + 16;
    h->rise_frame = n + 1;
    return 0;
  }
  if (t->abilities[ABIL_NO_WARP] != 0)
    play_sound_effect(SE_THUD);
  else
    unit_random_warp(t);
  t->offset_dist = 0;
  task_pause(task);
  send_self(task, ACT_EFFECT_DONE);
  return 0;
}

int house_message(TaskMsg* msg) {
  if (msg->code == ACT_EFFECT_DONE) fill_monster_house(msg->target);
  return 0;
}

// ---- the random miracle -----------------------------------------------------------------------

// Every unit of the floor but the player, allies, shopkeepers and bosses included.
template <typename F>
void for_other_units(F f) {
  for (int i = 0; i < unit_list->count; i++)
    if (unit_at(i) != player_unit) f(unit_at(i));
}

void carried_counts_up(int category_a, int category_b) {
  for (int i = 0; i < inventory->count; i++) {
    FloorObject* item = carried(i);
    const int category = item_category(item);
    if (category != category_a && category != category_b) continue;
    item->item->count += 1;
    item_clamp_count(item);
  }
}

// Outcome o of the miracle; false when it started an effect whose answer is awaited.
bool miracle(Task* task, int o) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* u = p->user;
  Unit* t = p->target;
  Unit* player = player_unit;
  PlayerData* d = player->player;
  switch (o) {
    case 0:
      carried_counts_up(CAT_STAFF, CAT_STAFF);
      mes_add("所持している全ての杖の使用回数が１増えた。");
      break;
    case 1:
      carried_counts_up(CAT_WEAPON, CAT_SHIELD);
      mes_add("所持している全ての武器防具の修正値が１増えた。");
      break;
    case 2: {
      d->str += 1;
      d->dex += 1;
      d->mag += 1;
      player->max_hp += 1;
      player->hp += 1;
      player->max_mp += 1;
      player->mp += 1;
      unit_clamp_stats(player);
      char line[600];
      std::snprintf(line, sizeof line, "%sの全ての基本ステータスが１上がった。", unit_name(player));
      mes_add(line);
      break;
    }
    case 3:
      d->skill_points += 1;
      mes_add("ボーナスポイントが１増えた。");
      break;
    case 4:
      for_other_units([](Unit* unit) { unit->hp = 1; });
      mes_add("フロア中のモンスターのＨＰが１になった。");
      break;
    case 5:
      for (int id : {ABIL_POWER_RISE, ABIL_MAGIC_RISE, ABIL_PHYS_BARRIER, ABIL_MAGIC_BARRIER})
        unit_apply_status(u, t, id, 50);
      unit_apply_buff(u, t, ABIL_LIGHT_WALL, 5);
      unit_apply_buff(u, t, ABIL_STORED_POWER, 8);
      unit_apply_damage(u, t, -999, false, false);
      d->fullness = 100;
      mes_add("ＨＰ・満腹度が最大まで回復した。");
      break;
    case 6:
      for_other_units([](Unit* unit) { unit->abilities[ABIL_CHAIN] = 1; });
      mes_add("フロア中のモンスターを連鎖状態にした。");
      break;
    case 7: {
      bool any = false;
      for (int i = 0; i < inventory->count; i++) {
        FloorObject* item = carried(i);
        if (item->class_ != OBJECT_ITEM || item->item->cursed != 1) continue;
        fx_sparkle_fountain(t->x, t->y);
        play_sound_effect(SE_WARP);
        item->item->cursed = 0;
        any = true;
      }
      mes_add(any ? "所持アイテムの呪いを解き放った。" : NOTHING_HAPPENED);
      break;
    }
    case 8:
      // A negative count is never counted down: these last until the floor changes.
      for (int id : {ABIL_SEE_INVISIBLE, ABIL_TRAP_SIGHT, ABIL_ITEM_SIGHT, ABIL_MONSTER_SIGHT, ABIL_LIGHT})
        unit_apply_status(u, t, id, CONDITION_LASTING);
      for (int y = 0; y < MAP_H; y++) {
        for (int x = 0; x < MAP_W; x++) {
          const int terrain = map_terrain(x, y);
          if (terrain == TERRAIN_ROOM_FLOOR || terrain == TERRAIN_CORRIDOR) map_seen[y * MAP_W + x] = 0;
          if (terrain == TERRAIN_WATER || terrain == TERRAIN_WATER_EDGE) map_seen[y * MAP_W + x] = 1;
        }
      }
      break;
    case 9:
    case 10: {
      const Direction facing = unit_facing(u);
      effect_apply(task, o == 9 ? &tas_exe_eff_monsterhouse_sc : &tas_exe_eff_uniqcome_sc, u, t, nullptr,
                   REPLY_TURN_SPENT, facing.dx, facing.dy);
      return false;
    }
    case 11:
      for_other_units([](Unit* unit) {
        for (int code : {23, 24, 38}) fx_stat_aura(unit->x, unit->y, code);
        unit_apply_status(nullptr, unit, ABIL_POWER_RISE, 20);
        unit_apply_status(nullptr, unit, ABIL_MAGIC_RISE, 20);
        unit_apply_buff(nullptr, unit, ABIL_STORED_POWER, 3);
      });
      mes_add("フロア中のモンスターがライズ状態になった。");
      break;
    case 12:
      for_other_units([](Unit* unit) {
        for (uint32_t colour : {0xFF2020u, 0x2020FFu, 0xFFFF20u}) fx_barrier_flash(unit->x, unit->y, colour);
        unit_apply_status(nullptr, unit, ABIL_PHYS_BARRIER, 20);
        unit_apply_status(nullptr, unit, ABIL_MAGIC_BARRIER, 20);
        unit_apply_buff(nullptr, unit, ABIL_LIGHT_WALL, 3);
      });
      mes_add("フロア中のモンスターにバリアが張られた。");
      break;
    default: break;
  }
  return true;
}

int kyomupower_init(Task* task) {
  send_self(task, ACT_EFFECT_DONE);
  return 0;
}

int kyomupower_message(TaskMsg* msg) {
  Task* task = msg->target;
  if (msg->code == ACT_EFFECT_DONE) {
    int o = random_between(0, 12);
    if (miracle(task, o)) answer(task);
  } else if (msg->code == REPLY_TURN_SPENT) {
    answer(task);
  }
  return 0;
}

}  // namespace

const TaskType tas_exe_eff_monsterhouse_sc = {0, monsterhouse_init, house_frame, nullptr, house_message,
                                              "tas_exe_eff_monsterhouse_sc"};
const TaskType tas_exe_eff_uniqcome_sc = {0, uniqcome_init, house_frame, nullptr, house_message,
                                          "tas_exe_eff_uniqcome_sc"};
const TaskType tas_exe_eff_kyomupower = {0, kyomupower_init, nullptr, nullptr, kyomupower_message,
                                         "tas_exe_eff_kyomupower"};
