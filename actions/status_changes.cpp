// Small changes to a unit that its own effect makes at once: an item knocked off a monster, a
// pitfall that takes the player down a floor, invisibility, reflection and double speed for a
// while, recovery from every bad condition, the MP barrier and a change of colour.
#include <cstdio>

#include "actions/action.h"
#include "actions/formulas.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "dungeon/conditions.h"
#include "dungeon/experience.h"
#include "dungeon/floor_entry.h"
#include "dungeon/floor_objects.h"
#include "dungeon/monster_plans.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

namespace {

// Both tests accept null and answer false, so a caller may pass a user or target that is not
// there.
bool is_player(const Unit* unit) { return unit && unit->kind == UNIT_PLAYER; }
bool is_monster(const Unit* unit) { return unit && unit->kind == UNIT_MONSTER; }

// The done code alone.
void answer(Task* task) { task_send(task, task->parent, work_as<EffectParams>(task)->done_code, nullptr, 0); }


// A monster loses one random item of its bag to the floor, or nothing when the bag is missing or
// empty. The player loses no item: everything he wears is taken off and stays in his inventory.
int equipout_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  if (is_monster(t)) {
    PtrList* bag = t->monster->bag;
    if (bag && bag->count > 0) {
      int pick = random_between(0, bag->count - 1);
      // The item leaves the bag before it is dropped, so it never belongs to both the monster and
      // the floor.
      FloorObject* item = static_cast<FloorObject*>(plist_remove_at(bag, pick));
      item_drop(item, t->x, t->y, true);
    }
    answer(task);
    return 0;
  }
  bool any = false;
  for (int i = 0; i < inventory->count; i++) {
    FloorObject* object = static_cast<FloorObject*>(inventory->items[i]);
    const int category = item_category(object);
    // The worn categories lie in one run from CAT_RING to CAT_SHIELD, which this range test relies
    // on. Anything outside it is passed over, whatever its equipped flag says.
    if (category < CAT_RING || category > CAT_SHIELD || !object->item->equipped) continue;
    object->item->equipped = 0;
    any = true;
  }
  // Has to follow the loop, so that the player's equipment abilities are worked out with all the
  // flags already cleared.
  player_equip_abilities();
  char line[1200];
  if (any) {
    play_sound_effect(SE_EQUIP_ARROW);
    std::snprintf(line, sizeof line, "%sの装備が外れてしまった。", unit_name(t));
    mes_add(line);
  } else {
    mes_add("しかし装備している物が無かった。");
  }
  answer(task);
  return 0;
}

// Only prepares the sinking; otosiana_frame carries it out and answers. On the last floor there is
// nothing to fall to, so the answer goes out at once.
int otosiana_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  if (floor_number == last_floor) {
    mes_add("しかし罠は発動しなかった。");
    // Keeps the frame function idle, which would otherwise move the unit and answer a second time.
    p->scratch1 = 1;  // over
    answer(task);
    return 0;
  }
  // The drawing offset starts at zero and points straight down; the frame function then lengthens
  // it.
  t->sunk = 1;
  t->offset_dx = 0;
  t->offset_dy = 1;
  t->offset_dist = 0;
  return 0;
}

// The unit sinks out of sight; a monster is gone, the player falls to the next floor.
int otosiana_frame(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  if (p->scratch1) return 0;
  Unit* t = p->target;
  // The distance grows by 4 for each unit of frame_step, so at a step of 1 the fall takes 24
  // frames to reach 96.
  t->offset_dist += 4 * frame_step;
  if (t->offset_dist < 96) return 0;
  // Set before the outcome is carried out, so that the fall ends once only.
  p->scratch1 = 1;
  // The unit's drawing state is put back before it is defeated or changes floor; the player would
  // otherwise arrive still shifted by 96.
  t->sunk = 0;
  t->offset_dx = t->offset_dy = t->offset_dist = 0;
  // A unit with this ability is left with exactly 1 HP by the fall, however much it had.
  if (unit_has(t, ABIL_FRAIL_PIT)) t->hp = 1;
  if (is_monster(t))
    unit_defeat(t);
  else
    floor_enter_next(1);
  answer(task);
  return 0;
}

// Invisibility, magic reflection and two actions a turn: a timed condition with its visuals.
struct TimedStatus {
  // The key of the row: timed_status_init compares it by address with the type of the running
  // task.
  const TaskType* type;
  int ability;
  int turns;
  void (*show)(const Unit* target);
};

// The order of the rows does not matter, but a type that uses timed_status_init needs a row here,
// or it finishes without giving anything.
const TimedStatus timed_statuses[] = {
    {&tas_exe_eff_toumei, ABIL_INVISIBLE, 15, [](const Unit* t) { fx_status_burst(t->x, t->y, ABIL_INVISIBLE); }},
    {&tas_exe_eff_hansya, ABIL_REFLECT, 20,
     [](const Unit* t) {
       play_sound_effect(SE_REFLECT);
       fx_barrier_flash(t->x, t->y, 0xFFFFFF);
     }},
    {&tas_exe_eff_dualmove, ABIL_TWO_ACTIONS, 15, [](const Unit* t) { fx_stat_streaks(t->x, t->y, 37); }},
};

// Shared by three task types; the row matching the task's own type decides the visuals, the
// condition and its length.
int timed_status_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  for (const TimedStatus& s : timed_statuses) {
    if (s.type != task->type) continue;
    s.show(p->target);
    unit_apply_status(p->user, p->target, s.ability, s.turns);
  }
  // The monsters lose track of a player that turns invisible.
  if (task->type == &tas_exe_eff_toumei && is_player(p->user)) monsters_forget_target_cell();
  // The test looks at the user, not the target, so a monster's use of the effect leaves the other
  // monsters' plans alone.
  effect_finish(task);
  return 0;
}

int status_recovery_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  fx_heal_sparkle(t->x, t->y, 10);
  unit_cure_conditions(p->user, t);
  effect_finish(task);
  return 0;
}

int mpbarrier_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  play_sound_effect(SE_REFLECT);
  fx_barrier_flash(t->x, t->y, 0x20FF20);
  // A single charge, where the light wall gets 3.
  unit_apply_buff(p->user, t, ABIL_MP_BARRIER, 1);
  effect_finish(task);
  return 0;
}

// A monster takes the player's present colour, while the player gets a random one. The sound and
// sparks come first and show even when the colour then stays as it was.
int c_color_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  play_sound_effect(SE_TRANSFORM);
  fx_rising_sparks(t->x, t->y);
  if (is_monster(t)) {
    const MonsterRow* row = unit_row(t);
    // Boss cores keep their colour, and without a player there is no colour to copy.
    if (player_unit && !(row && row->grade == GRADE_BOSS_CORE)) monster_set_colour(t, player_unit->colour);
  } else {
    // Drawn from 1 to 3 with no look at the present colour, so the player may get the same one
    // again.
    int colour = random_between(1, 3);
    monster_set_colour(t, colour);
  }
  effect_finish(task);
  return 0;
}

}  // namespace

const TaskType tas_exe_eff_equipout = {0, equipout_init, nullptr, nullptr, nullptr, "tas_exe_eff_equipout"};
const TaskType tas_exe_eff_otosiana = {0, otosiana_init, otosiana_frame, nullptr, nullptr, "tas_exe_eff_otosiana"};
const TaskType tas_exe_eff_toumei = {0, timed_status_init, nullptr, nullptr, nullptr, "tas_exe_eff_toumei"};
const TaskType tas_exe_eff_hansya = {0, timed_status_init, nullptr, nullptr, nullptr, "tas_exe_eff_hansya"};
const TaskType tas_exe_eff_dualmove = {0, timed_status_init, nullptr, nullptr, nullptr, "tas_exe_eff_dualmove"};
const TaskType tas_exe_eff_status_recovery = {0, status_recovery_init, nullptr, nullptr, nullptr,
                                              "tas_exe_eff_status_recovery"};
const TaskType tas_exe_eff_mpbarrier = {0, mpbarrier_init, nullptr, nullptr, nullptr, "tas_exe_eff_mpbarrier"};
const TaskType tas_exe_eff_c_color = {0, c_color_init, nullptr, nullptr, nullptr, "tas_exe_eff_c_color"};
