// Effects that finish in their init: the split family (a unit brings forth a new one beside it),
// the barriers and counted buffs, and the fixed and multiple damage hits. Each ends by showing
// the enemy popup and answering its done code.
#include "actions/action.h"
#include "actions/formulas.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "dungeon/conditions.h"
#include "dungeon/experience.h"
#include "dungeon/units.h"
#include "screen/fx.h"

namespace {

// ---- splits -----------------------------------------------------------------------------------

// What a split of a monster brings forth: a copy of its own row, or small fry of a fixed row
// (splitting uniques and bosses); other uniques and boss parts bring forth nothing.
struct Offspring {
  int row;            // MONSTER_NONE for nothing
  bool copy;          // of the splitter's own row: generations and MP are shared out
  bool keeps_colour;  // the same-colour split may pass the splitter's colour on
};

// The switch comes before the grade test, so the rows named there bring forth their small fry
// whatever their grade. Every other row has to pass the grade test and, unless the split is a
// same-colour one, the generation limit.
Offspring split_offspring(const Unit* t, bool same_colour) {
  const int row = unit_row_index(t);
  switch (row) {
    case MONSTER_MOTHER_SLIME:
    case monster_copy_of(MONSTER_MOTHER_SLIME): return {MONSTER_SLIME, false, true};
    case MONSTER_GRAND_MOTHER_SLIME:
    case monster_copy_of(MONSTER_GRAND_MOTHER_SLIME): return {MONSTER_SLIME_ELITE, false, true};
    case MONSTER_QUEEN_ANT:
    case monster_copy_of(MONSTER_QUEEN_ANT): {
      // An even chance between the two ants; neither takes on the splitter's colour.
      const int coin = random_between(0, 1);
      return {coin == 0 ? MONSTER_CAPTAIN_ANT : MONSTER_SOLDIER_ANT, false, false};
    }
    default: break;
  }
  const int grade = unit_row(t)->grade;
  if (grade == GRADE_UNIQUE || grade == GRADE_BOSS_CORE) return {MONSTER_NONE, false, false};
  // A monster of generation 3 still splits and both halves become generation 4, after which this
  // line refuses them. The same-colour split skips the limit and can go on without end.
  if (!same_colour && t->monster->generation > 3) return {MONSTER_NONE, false, false};
  return {row, true, true};
}

// Takes over the newcomer: it ends up either on the unit list or freed, so the caller must not
// touch it afterwards. It joins the list only once it has a cell, and the sparks use the position
// that placing gave it.
void place_newcomer(Unit* newcomer, const Unit* beside) {
  if (!unit_place_near(newcomer, beside->x, beside->y)) {
    unit_free(newcomer);  // no free cell anywhere on the floor
    return;
  }
  unit_list_add(newcomer);
  fx_spark_burst(newcomer->x, newcomer->y, 0xFFFFFF);
}

// The common part of the three splitting effects. A target already defeated, or one that may not
// split, brings forth nothing, but effect_finish still runs so that the parent gets its answer.
// The player has no monster data to share out, so he is handled apart and gets a doll.
void split_unit(Task* task, bool same_colour) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  if (!t->defeated) {
    if (t->kind == UNIT_PLAYER) {
      place_newcomer(monster_create(MONSTER_DOLL), t);
    } else {
      const Offspring o = split_offspring(t, same_colour);
      if (o.row != MONSTER_NONE) {
        Unit* newcomer = monster_create(o.row);
        // Both conditions count: the ants keep the colour they were created with even in a
        // same-colour split.
        if (same_colour && o.keeps_colour) monster_set_colour(newcomer, t->colour);
        if (o.copy) {
          // The splitter changes first and the copy then takes its values, so the two end up
          // equal: generation 1 with 10 MP becomes two monsters of generation 2 with 5 MP each.
          // This precedes the placing, so the splitter pays even when no cell is free.
          t->monster->generation += 1;
          newcomer->monster->generation = t->monster->generation;
          t->mp = t->mp / 2;
          newcomer->mp = t->mp;
        }
        place_newcomer(newcomer, t);
      }
    }
  }
  effect_finish(task);
}

// The same-colour split: the offspring may take the splitter's colour and no generation limit
// applies.
int bunretu_init(Task* task) {
  const Unit* t = work_as<EffectParams>(task)->target;
  play_sound_effect(SE_TRANSFORM);
  fx_spark_burst(t->x, t->y, 0xFFFFFF);
  split_unit(task, true);
  return 0;
}

// Looks the same as the split above, but the offspring keeps the colour it was created with and
// the generation limit holds.
int bunretu_difcolor_init(Task* task) {
  const Unit* t = work_as<EffectParams>(task)->target;
  play_sound_effect(SE_TRANSFORM);
  fx_spark_burst(t->x, t->y, 0xFFFFFF);
  split_unit(task, false);
  return 0;
}

// Follows the same rules as the different-colour split, MP sharing included; only the sound
// differs and the target itself gives off no sparks.
int callfriend_init(Task* task) {
  play_sound_effect(SE_FLAP);
  split_unit(task, false);
  return 0;
}

// ---- barriers and counted buffs ---------------------------------------------------------------

void barrier_flash(Task* task, uint32_t colour) {
  const Unit* t = work_as<EffectParams>(task)->target;
  play_sound_effect(SE_REFLECT);
  fx_barrier_flash(t->x, t->y, colour);
}

void give_status(Task* task, int id) {
  EffectParams* p = work_as<EffectParams>(task);
  // Both barriers last 15 turns, whether given singly or together.
  unit_apply_status(p->user, p->target, id, 15);
}

int doubledef_init(Task* task) {
  barrier_flash(task, 0xFFFFFF);
  // Two separate conditions rather than a combined one, so each matches what the single barrier
  // effects give.
  give_status(task, ABIL_PHYS_BARRIER);
  give_status(task, ABIL_MAGIC_BARRIER);
  effect_finish(task);
  return 0;
}

int powdef_init(Task* task) {
  barrier_flash(task, 0xFF2020);
  give_status(task, ABIL_PHYS_BARRIER);
  effect_finish(task);
  return 0;
}

int magdef_init(Task* task) {
  barrier_flash(task, 0x2020FF);
  give_status(task, ABIL_MAGIC_BARRIER);
  effect_finish(task);
  return 0;
}

int lightbarrier_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  barrier_flash(task, 0xFFFF20);
  // A counted buff takes a number of charges here, 3 for the light wall, where give_status passes
  // turns.
  unit_apply_buff(p->user, p->target, ABIL_LIGHT_WALL, 3);
  effect_finish(task);
  return 0;
}

int power_stock_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  fx_stat_streaks(p->target->x, p->target->y, 38);
  unit_apply_buff(p->user, p->target, ABIL_STORED_POWER, 4);
  effect_finish(task);
  return 0;
}

// ---- fixed and multiple damage ----------------------------------------------------------------

void fixed_damage_hit(Task* task, int amount) {
  // The amount is used as it stands: no damage formula and no stat of the user or target enters
  // here.
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  fx_hit_spray(t->x, t->y, 0, 0);
  play_sound_effect(SE_NORMAL_ATTACK);
  // An invincible target is still sent through the damage call, with 0 in place of the amount.
  unit_apply_damage(p->user, t, t->abilities[ABIL_INVINCIBLE] != 0 ? 0 : amount, false, false);
  effect_finish(task);
}

int fixdam_50_init(Task* task) {
  fixed_damage_hit(task, 50);
  return 0;
}

int fixdam_100_init(Task* task) {
  fixed_damage_hit(task, 100);
  return 0;
}

int fixdam_150_init(Task* task) {
  fixed_damage_hit(task, 150);
  return 0;
}

// A blow worth `times` normal attacks.
void multiple_blow(Task* task, int times) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* u = p->user;
  Unit* t = p->target;
  // The formula is evaluated once and its result multiplied, then dealt as a single hit: a result
  // of 12 with times 3 gives one blow of 36, not three separate blows.
  const int damage = times * skill_damage(u, t, DAMAGE_MELEE);
  directed_hit_spray(p);
  play_sound_effect(SE_NORMAL_ATTACK);
  fx_spin_circle(t->x, t->y, 0xFFFFFF);
  unit_apply_damage(u, t, damage, false, false);
  effect_finish(task);
}

int bougyomusi_init(Task* task) {
  multiple_blow(task, 2);
  return 0;
}

int tyobougyomusi_init(Task* task) {
  multiple_blow(task, 3);
  return 0;
}

}  // namespace

// None of these types has a frame or message function, so the init must reach effect_finish on
// every path; otherwise the parent would go on waiting for its done code.
const TaskType tas_exe_eff_bunretu = {0, bunretu_init, nullptr, nullptr, nullptr, "tas_exe_eff_bunretu"};
const TaskType tas_exe_eff_bunretu_difcolor = {0, bunretu_difcolor_init, nullptr, nullptr, nullptr,
                                               "tas_exe_eff_bunretu_difcolor"};
const TaskType tas_exe_eff_callfriend = {0, callfriend_init, nullptr, nullptr, nullptr, "tas_exe_eff_callfriend"};
const TaskType tas_exe_eff_doubledef = {0, doubledef_init, nullptr, nullptr, nullptr, "tas_exe_eff_doubledef"};
const TaskType tas_exe_eff_powdef = {0, powdef_init, nullptr, nullptr, nullptr, "tas_exe_eff_powdef"};
const TaskType tas_exe_eff_magdef = {0, magdef_init, nullptr, nullptr, nullptr, "tas_exe_eff_magdef"};
const TaskType tas_exe_eff_lightbarrier = {0, lightbarrier_init, nullptr, nullptr, nullptr,
                                           "tas_exe_eff_lightbarrier"};
const TaskType tas_exe_eff_power_stock = {0, power_stock_init, nullptr, nullptr, nullptr, "tas_exe_eff_power_stock"};
const TaskType tas_exe_eff_fixdam_50 = {0, fixdam_50_init, nullptr, nullptr, nullptr, "tas_exe_eff_fixdam_50"};
const TaskType tas_exe_eff_fixdam_100 = {0, fixdam_100_init, nullptr, nullptr, nullptr, "tas_exe_eff_fixdam_100"};
const TaskType tas_exe_eff_fixdam_150 = {0, fixdam_150_init, nullptr, nullptr, nullptr, "tas_exe_eff_fixdam_150"};
const TaskType tas_exe_eff_bougyomusi = {0, bougyomusi_init, nullptr, nullptr, nullptr, "tas_exe_eff_bougyomusi"};
const TaskType tas_exe_eff_tyobougyomusi = {0, tyobougyomusi_init, nullptr, nullptr, nullptr,
                                            "tas_exe_eff_tyobougyomusi"};
