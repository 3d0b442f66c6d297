// Effects that hand their work to an area task or an action and answer once that child is over:
// the two area fires, the two area recoveries, the explosions of a unit and of an object on the
// floor, a monster picking up or eating what lies under it, and the dragons' special attack.
// The area children answer with their own codes (37, 38, 40); the effect passes its done code on
// and leaves the child to die with it when the parent kills the effect.
#include "actions/action.h"
#include "actions/area_actions.h"
#include "actions/formulas.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "dungeon/floor_objects.h"
#include "dungeon/units.h"
#include "screen/fx.h"

namespace {

void answer(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  task_send(task, task->parent, p->done_code, nullptr, 0);
}

// The shared message callbacks: the area child's one code becomes this effect's answer.
int on_code(TaskMsg* msg, int code) {
  if (msg->code == code) answer(msg->target);
  return 0;
}
int blast_over(TaskMsg* msg) { return on_code(msg, ACT_BIGFIRE_DONE); }
int area_magic_over(TaskMsg* msg) { return on_code(msg, ACT_AREAMAGIC_DONE); }
int effect_over(TaskMsg* msg) { return on_code(msg, REPLY_TURN_SPENT); }

int bomb_over(TaskMsg* msg) {
  if (msg->code != ACT_BOMB_DONE) return 0;
  // The next explosion of the turn may hit the same units again.
  for (int i = 0; i < unit_list->count; i++) static_cast<Unit*>(unit_list->items[i])->blast_pending = 0;
  answer(msg->target);
  return 0;
}

int darkbigfire_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  blast_start(task, p->target->x, p->target->y, p->user, nullptr, &tas_exe_eff_darkbigfire_center,
              &tas_exe_eff_darkbigfire_other, fx_blast_dark);
  return 0;
}

int bigfire_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  blast_start(task, p->target->x, p->target->y, p->user, nullptr, &tas_exe_eff_bigfire_center,
              &tas_exe_eff_bigfire_other, fx_blast_fire);
  return 0;
}

int meat_area_recovery_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  area_magic_start(task, p->target->x, p->target->y, p->user, &tas_exe_eff_meet_recovery);
  return 0;
}

int area_recovery_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  area_magic_start(task, p->target->x, p->target->y, p->user, &tas_exe_eff_recovery2);
  return 0;
}

int bomb_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  p->target->exploded = 1;
  bomb_start(task, p->target->x, p->target->y);
  return 0;
}

// The item explodes where it lies and is used up by it.
int object_bomb_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  FloorObject* item = p->item;
  const int x = item->x, y = item->y;
  plist_remove(floor_objects, item);
  floor_object_free(item);
  p->item = nullptr;
  bomb_start(task, x, y);
  return 0;
}

// ---- what lies under a monster ------------------------------------------------------------------

int gather_item_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  FloorObject* object = floor_object_at(t->x, t->y);
  if (object && object->class_ == OBJECT_ITEM && t->monster && t->monster->bag &&
      (item_category(object) != CAT_SPECIAL || item_kind(object) == ITEM_TORCH)) {
    plist_remove(floor_objects, object);
    plist_append(t->monster->bag, object);
  }
  effect_finish(task);
  return 0;
}

int eat_item_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  FloorObject* object = floor_object_at(t->x, t->y);
  if (!object || object->class_ != OBJECT_ITEM) {
    answer(task);
    return 0;
  }
  plist_remove(floor_objects, object);
  const int category = item_category(object);
  const TaskType* effect = object->item->cursed ? &tas_exe_eff_throwitem : object->item->kind_row->use_effect;
  if (category == CAT_BREAD || category == CAT_MANA || !effect) {
    answer(task);  // simply eaten
  } else {
    // The hit comes from the direction the player faces in the eater's current slot.
    const Direction d = player_unit ? player_unit->dir[t->slot] : Direction{0, 0};
    effect_apply(task, effect, p->user, t, nullptr, REPLY_TURN_SPENT, d.dx, d.dy);
  }
  floor_object_free(object);
  return 0;
}

// ---- the dragons' special attack ----------------------------------------------------------------

struct BossMove {
  const TaskType* action;
  const TaskType* effect;
  uint32_t circles;  // colour of the magic circles drawn first, 0 none
};

// Per pattern 0..6: the ice dragon's move, then the flame dragon's.
const BossMove boss_moves[7][2] = {
    {{&tas_exe_act_boss_me, &tas_exe_eff_status_recovery, 0}, {&tas_exe_act_boss_me, &tas_exe_eff_status_recovery, 0}},
    {{&tas_exe_act_me, &tas_exe_eff_power_stock, 0}, {nullptr, nullptr, 0}},
    {{&tas_exe_act_boss_me, &tas_exe_eff_fukitobasi, 0}, {&tas_exe_act_bomb_chain, nullptr, 0}},
    {{&tas_exe_act_meteo_boss, &tas_exe_act_icemeteo_one, 0x0000FF},
     {&tas_exe_act_meteo_boss, &tas_exe_act_meteo2_one, 0xFF0000}},
    {{&tas_exe_act_boss_me, &tas_exe_eff_ice_prison, 0}, {&tas_exe_act_boss_me, &tas_exe_eff_star_throw, 0}},
    {{&tas_exe_act_boss_me, &tas_exe_eff_normalat, 0}, {&tas_exe_act_boss_me, &tas_exe_eff_normalat, 0}},
    {{&tas_exe_act_nomychara_roomatack, &tas_exe_eff_status_recovery, 0},
     {&tas_exe_act_nomychara_roomatack, &tas_exe_eff_status_recovery, 0}},
};

int boss_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* u = p->user;
  const int pattern = u->monster ? u->monster->boss_pattern : -1;
  const int dragon = unit_row_index(u) == MONSTER_FIRE_DRAGON ? 1 : 0;
  if (pattern < 0 || pattern > 6) {
    answer(task);
    return 0;
  }
  // Every move but the plain blow costs the core 20 MP, whatever it has left: a dragon low on MP
  // that keeps an earlier move (the player stays invincible, hasted or invisible) goes below 0,
  // where it cannot act again until its stats are next clamped.
  if (pattern != 5) u->mp -= 20;
  const BossMove& move = boss_moves[pattern][dragon];
  if (!move.action) {
    answer(task);  // the flame dragon never chooses this pattern
    return 0;
  }
  if (move.circles) fx_magic_circles(u->x + 1, u->y, move.circles);
  action_start(task, u, move.action, move.effect);
  return 0;
}

}  // namespace

const TaskType tas_exe_eff_darkbigfire = {0, darkbigfire_init, nullptr, nullptr, blast_over, "tas_exe_eff_darkbigfire"};
const TaskType tas_exe_eff_bigfire = {0, bigfire_init, nullptr, nullptr, blast_over, "tas_exe_eff_bigfire"};
const TaskType tas_exe_eff_meet_arearecovery = {0, meat_area_recovery_init, nullptr, nullptr, area_magic_over,
                                                "tas_exe_eff_meet_arearecovery"};
const TaskType tas_exe_eff_arearecovery = {0, area_recovery_init, nullptr, nullptr, area_magic_over,
                                           "tas_exe_eff_arearecovery"};
const TaskType tas_exe_eff_bomb = {0, bomb_init, nullptr, nullptr, bomb_over, "tas_exe_eff_bomb"};
const TaskType tas_exe_eff_objectbomb = {0, object_bomb_init, nullptr, nullptr, bomb_over, "tas_exe_eff_objectbomb"};
const TaskType tas_exe_eff_gatheritem = {0, gather_item_init, nullptr, nullptr, nullptr, "tas_exe_eff_gatheritem"};
const TaskType tas_exe_eff_dropeatitem = {0, eat_item_init, nullptr, nullptr, effect_over, "tas_exe_eff_dropeatitem"};
const TaskType tas_exe_eff_boss = {0, boss_init, nullptr, nullptr, relay_child_done, "tas_exe_eff_boss"};
