// What a missile, a thrown item or an arrow does to the unit it hits; the effects that start one
// effect drawn from a fixed pool; the damage of an explosion to each unit in its blast; and the
// two MP-damage effects. Each finishes in its init, except the pools, which answer when the
// effect they drew answers.
#include "actions/hits.h"

#include "actions/action.h"
#include "actions/element_effects.h"
#include "actions/formulas.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "dungeon/conditions.h"
#include "dungeon/experience.h"
#include "dungeon/floor_objects.h"
#include "dungeon/units.h"
#include "screen/fx.h"

// panic_init draws an index over the whole array, so each entry has the same chance. The array
// must hold exactly CHAOS_POOL_SIZE entries, since a shorter list would leave null pointers at the
// end that a draw could pick. The last entry is itself a pool, so its answer passes through
// relay_child_done twice. Reordering the entries changes which effect a given random number
// starts.
const TaskType* const chaos_pool[CHAOS_POOL_SIZE] = {
    &tas_exe_eff_poison,
    &tas_exe_eff_stan,
    &tas_exe_eff_sleep,
    &tas_exe_eff_confuse,
    &tas_exe_eff_charm,
    &tas_exe_eff_berserk,
    &tas_exe_eff_tokugifuuinn,
    &tas_exe_eff_nouryokufuuinn,
    &tas_exe_eff_enemy_curese_object,
    &tas_exe_eff_fire1,
    &tas_exe_eff_fire2,
    &tas_exe_eff_fire3,
    &tas_exe_eff_darkfire,
    &tas_exe_eff_starlight,
    &tas_exe_eff_thunder_little,
    &tas_exe_eff_thunder,
    &task_exe_eff_mpdamage,
    &task_exe_eff_c_place,
    &task_exe_eff_henge,
    &task_exe_eff_hp_stolen,
    &task_exe_eff_mp_stolen,
    &tas_exe_eff_rize_me,
    &tas_exe_eff_meisou,
    &tas_exe_eff_concentrate,
    &tas_exe_eff_power_rize,
    &tas_exe_eff_magic_rize,
    &tas_exe_eff_power_down_skill,
    &tas_exe_eff_magic_down_skill,
    &tas_exe_eff_recovery1,
    &tas_exe_eff_recovery2,
    &tas_exe_eff_recovery3,
    &tas_exe_eff_warp,
    &tas_exe_eff_level_up1,
    &tas_exe_eff_level_up2,
    &tas_exe_eff_level_dw1,
    &tas_exe_eff_level_dw2,
    &tas_exe_eff_fusyoku,
    &tas_exe_eff_chain,
    &tas_exe_eff_doll_st,
    &tas_exe_eff_toumei,
    &tas_exe_eff_timerbombset,
    &tas_exe_eff_dualmove,
    &tas_exe_eff_mpbarrier,
    &tas_exe_eff_c_color,
    &tas_exe_eff_powdef,
    &tas_exe_eff_magdef,
    &tas_exe_eff_lightbarrier,
    &tas_exe_eff_power_stock,
    &tas_exe_eff_fixdam_50,
    &tas_exe_eff_fixdam_100,
    &tas_exe_eff_fixdam_150,
    &tas_exe_eff_status_down_rand,
};

const TaskType* const status_arrow_pool[STATUS_ARROW_POOL_SIZE] = {
    &tas_exe_eff_poison,  &tas_exe_eff_stan,          &tas_exe_eff_sleep,
    &tas_exe_eff_confuse, &tas_exe_eff_tokugifuuinn, &tas_exe_eff_nouryokufuuinn,
};

// Entries 0-1 are the weakening pool, entries 2-11 the bad-food pool.
const TaskType* const bad_food_table[BAD_FOOD_TABLE_SIZE] = {
    &tas_exe_eff_hp_down, &tas_exe_eff_mp_down,    &tas_exe_eff_hp_down,       &tas_exe_eff_mp_down,
    &tas_exe_eff_poison,  &tas_exe_eff_stan,       &tas_exe_eff_sleep,         &tas_exe_eff_confuse,
    &tas_exe_eff_charm,   &tas_exe_eff_tokugifuuinn, &tas_exe_eff_nouryokufuuinn, &tas_exe_eff_berserk,
};

namespace {

constexpr int ITEM_RARITY_UNIQUE = 2;
constexpr int UNIQUE_ITEM_SURE_KILL = 25;  // the unique item whose throw always deals 999


// Only answers the parent. Callers that want the enemy status popup call report_enemy_hit first,
// while the pools leave that to the effect they drew.
void answer(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  task_send(task, task->parent, p->done_code, nullptr, 0);
}

// ---- missiles, thrown items and arrows ----------------------------------------------------------

void missile_hit(Task* task, int type) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  // The formula runs even when the sure-kill item replaces its result below, so a throw uses up
  // the same random draw either way.
  int damage = skill_damage(p->user, t, type);
  // The rarity is tested before unique_index, so the number 25 counts only for a unique item. The
  // 999 replaces whatever the formula gave, including the 0 for an invincible target.
  if (type == DAMAGE_THROWN && p->item && p->item->item && p->item->item->rarity == ITEM_RARITY_UNIQUE &&
      p->item->item->unique_index == UNIQUE_ITEM_SURE_KILL)
    damage = 999;
  fx_hit_spray(t->x, t->y, p->dx, p->dy);
  play_sound_effect(SE_NORMAL_ATTACK);
  unit_apply_damage(p->user, t, damage, false, false);
  report_enemy_hit(task, p->user, t);
  answer(task);
}

struct MissileKind {
  const TaskType* type;
  int damage_type;
};

// Maps each task type that uses missile_init to its damage type. A new missile needs a row here as
// well as its TaskType: without a match missile_init does nothing and the parent gets no answer.
const MissileKind missile_kinds[] = {
    {&tas_exe_eff_throwitem, DAMAGE_THROWN},         {&tas_exe_eff_puti_arrow, DAMAGE_WEAKEST_ARROW},
    {&tas_exe_eff_normal_arrow, DAMAGE_ARROW},       {&tas_exe_eff_silver_arrow, DAMAGE_SILVER_ARROW},
    {&tas_exe_eff_iron_arrow, DAMAGE_IRON_ARROW},    {&tas_exe_eff_pentration_arrow, DAMAGE_PIERCING_ARROW},
};

int missile_init(Task* task) {
  // Compares addresses, not names. The loop does not stop at a match, so a type listed twice would
  // hit twice and answer twice.
  for (const MissileKind& kind : missile_kinds)
    if (kind.type == task->type) missile_hit(task, kind.damage_type);
  return 0;
}

// The fire arrow burns the unit it hits and the units around it.
int firearrow_center_init(Task* task) {
  // elemental_hit already ends with the answer to the parent, so a second answer here would report
  // the effect as done twice.
  elemental_hit(task, work_as<EffectParams>(task), FIRE_ARROW_CENTRE, false);
  return 0;
}
int firearrow_other_init(Task* task) {
  elemental_hit(task, work_as<EffectParams>(task), FIRE_ARROW_RING, false);
  return 0;
}

// ---- pools --------------------------------------------------------------------------------------

// Starts the entry drawn from pool[first..last]; the child answers with 20, which
// relay_child_done turns into this task's own answer.
void pool_draw(Task* task, const TaskType* const* pool, int first, int last) {
  EffectParams* p = work_as<EffectParams>(task);
  // Both ends are included, which is why callers pass the size minus one as the last index.
  int index = random_between(first, last);
  effect_apply(task, pool[index], p->user, p->target, nullptr, REPLY_TURN_SPENT, p->dx, p->dy);
}

int panic_init(Task* task) {
  pool_draw(task, chaos_pool, 0, CHAOS_POOL_SIZE - 1);
  return 0;
}
int status_arrow_init(Task* task) {
  pool_draw(task, status_arrow_pool, 0, STATUS_ARROW_POOL_SIZE - 1);
  return 0;
}
int status_down_rand_init(Task* task) {
  // Draws from the first two entries only, HP down or MP down with equal chance. The rest of the
  // table belongs to eat_bad_init.
  pool_draw(task, bad_food_table, 0, 1);
  return 0;
}
int eat_bad_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  // An iron stomach ends the effect before any number is drawn. No child is started, so the answer
  // must be sent here rather than by relay_child_done.
  if (unit_has(p->target, ABIL_IRON_STOMACH)) {
    answer(task);
    return 0;
  }
  // A draw of 0 to 9 is shifted past the two weakening entries to 2 to 11. HP down and MP down
  // appear there again, so a draw of 0 picks HP down and 9 picks berserk, each with one chance in
  // ten.
  int index = random_between(0, 9);
  effect_apply(task, bad_food_table[index + 2], p->user, p->target, nullptr, REPLY_TURN_SPENT, p->dx, p->dy);
  return 0;
}

// ---- explosions ---------------------------------------------------------------------------------

void blast_player(Unit* t) {
  // The divisor sets what is left, not what is lost: 3 leaves about a third, 6 about a sixth.
  const int divisor = unit_has(t, ABIL_FRAIL_BLAST) ? 6 : 3;
  if (unit_has(t, ABIL_MP_BARRIER)) {
    // The barrier takes the blast instead of HP.
    fx_bar_loss(nullptr, t, t->mp - t->mp / divisor, true);
    // MP 90 drops to 30. With MP below the divisor, such as 2 / 3, the division gives 0 and the
    // barrier breaks.
    t->mp = t->mp / divisor;
    if (t->mp <= 0) unit_break_mp_barrier(t);
    return;
  }
  // The blast leaves a third (a sixth) of HP and shield together, plus one: it never kills.
  const int pool = t->hp + t->shield;
  // With HP and shield at 90 together, the loss is 90 - 30 - 1 = 59 and 31 remain. With only 1
  // left the loss is 0.
  const int loss = pool - pool / divisor - 1;
  fx_bar_loss(nullptr, t, loss, false);
  // The unit is passed as its own attacker, so the loss is not credited to anyone else.
  unit_apply_damage(t, t, loss, false, false);
}

void blast_monster(Task* task, Unit* t) {
  // The barrier takes the whole blast: it breaks, MP falls to 0 and HP is not touched here. The
  // early return also skips the status popup.
  if (unit_has(t, ABIL_MP_BARRIER)) {
    unit_break_mp_barrier(t);
    t->mp = 0;
    return;
  }
  // A bomb monster is defeated directly, without a damage roll or popup. bombin_init has already
  // marked it burnt by then.
  if (unit_row_index(t) == MONSTER_BOMB) {
    t->hp = 0;
    unit_defeat(t);
    return;
  }
  Unit* player = player_unit;
  // With this ability the damage is the player's magic attack after the formula, so a sturdy
  // monster can survive it. Otherwise a flat 999 is dealt in nobody's name.
  if (player && unit_has(player, ABIL_BLAST_EXPERIENCE)) {
    // Dealt in the player's name, so that the defeat pays experience.
    int damage = skill_damage(player, t, DAMAGE_BLAST);
    unit_apply_damage(player, t, damage, false, false);
  } else {
    unit_apply_damage(nullptr, t, 999, false, false);
  }
  // A null player is fine here, since report_enemy_hit checks both pointers before it reads them.
  report_enemy_hit(task, player, t);
}

int bombin_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  // Burnt: a monster that explodes itself goes off in the next explosion check.
  t->burnt = 1;
  // blast_pending stays set until the whole explosion wave is over, so overlapping blasts of
  // one wave hurt a unit once.
  if (!t->defeated && !t->blast_pending && !unit_has(t, ABIL_BLAST_IMMUNE) && !unit_has(t, ABIL_INVINCIBLE)) {
    // Set before the damage is dealt, so it already holds if the defeat leads to another blast on
    // this unit.
    t->blast_pending = 1;
    if (t->kind == UNIT_PLAYER)
      blast_player(t);
    else
      blast_monster(task, t);
  }
  // Sent for skipped units too, because the parent waits for an answer from every blast it starts.
  answer(task);
  return 0;
}

// ---- MP damage ----------------------------------------------------------------------------------

int kotei_mpdamage_init(Task* task) {
  // Takes a fixed 50 without asking skill_damage, so no defence, ability or random draw from the
  // formula changes the amount. The spray gets no direction either.
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  fx_mp_spray(t->x, t->y, 0, 0);
  play_sound_effect(SE_NORMAL_ATTACK);
  unit_mp_damage(p->user, t, 50);
  report_enemy_hit(task, p->user, t);
  answer(task);
  return 0;
}

int mpdamage_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  fx_mp_spray(t->x, t->y, p->dx, p->dy);
  play_sound_effect(SE_NORMAL_ATTACK);
  // This type builds on the user's ranged attack and ignores defence: 50 gives 80, plus up to 16
  // at random, before abilities such as front guard.
  int damage = skill_damage(p->user, t, DAMAGE_MP);
  unit_mp_damage(p->user, t, damage);
  report_enemy_hit(task, p->user, t);
  answer(task);
  return 0;
}

}  // namespace

// Closes a pool effect once the effect it drew has replied. Messages with another code are
// ignored, so the pool keeps waiting. The child is killed first, then the pool sends its own done
// code, which may differ from the code the child used.
int relay_child_done(TaskMsg* msg) {
  if (msg->code != REPLY_TURN_SPENT) return 0;
  Task* task = msg->target;
  if (msg->sender) task_kill(msg->sender);
  task_send(task, task->parent, work_as<EffectParams>(task)->done_code, nullptr, 0);
  return 0;
}

// The six missile types share one init and differ only in their address, which missile_init looks
// up in missile_kinds.
const TaskType tas_exe_eff_throwitem = {0, missile_init, nullptr, nullptr, nullptr, "tas_exe_eff_throwitem"};
const TaskType tas_exe_eff_puti_arrow = {0, missile_init, nullptr, nullptr, nullptr, "tas_exe_eff_puti_arrow"};
const TaskType tas_exe_eff_normal_arrow = {0, missile_init, nullptr, nullptr, nullptr,
                                           "tas_exe_eff_normal_arrow"};
const TaskType tas_exe_eff_silver_arrow = {0, missile_init, nullptr, nullptr, nullptr,
                                           "tas_exe_eff_silver_arrow"};
const TaskType tas_exe_eff_iron_arrow = {0, missile_init, nullptr, nullptr, nullptr, "tas_exe_eff_iron_arrow"};
const TaskType tas_exe_eff_pentration_arrow = {0, missile_init, nullptr, nullptr, nullptr,
                                               "tas_exe_eff_pentration_arrow"};
const TaskType tas_exe_eff_firearrow_center_arrow = {0, firearrow_center_init, nullptr, nullptr, nullptr,
                                                     "tas_exe_eff_firearrow_center_arrow"};
const TaskType tas_exe_eff_firearrow_other_arrow = {0, firearrow_other_init, nullptr, nullptr, nullptr,
                                                    "tas_exe_eff_firearrow_other_arrow"};
// The four pool types carry relay_child_done as their message callback. Without it the child's
// reply would end here and the pool's parent would wait for good.
const TaskType tas_exe_eff_panic = {0, panic_init, nullptr, nullptr, relay_child_done, "tas_exe_eff_panic"};
const TaskType tas_exe_eff_status_arrow = {0, status_arrow_init, nullptr, nullptr, relay_child_done,
                                           "tas_exe_eff_status_arrow"};
const TaskType tas_exe_eff_status_down_rand = {0, status_down_rand_init, nullptr, nullptr, relay_child_done,
                                               "tas_exe_eff_status_down_rand"};
const TaskType tas_exe_eff_eat_bad = {0, eat_bad_init, nullptr, nullptr, relay_child_done, "tas_exe_eff_eat_bad"};
const TaskType tas_exe_eff_bombin = {0, bombin_init, nullptr, nullptr, nullptr, "tas_exe_eff_bombin"};
const TaskType task_exe_eff_kotei_mpdamage = {0, kotei_mpdamage_init, nullptr, nullptr, nullptr,
                                              "task_exe_eff_kotei_mpdamage"};
const TaskType task_exe_eff_mpdamage = {0, mpdamage_init, nullptr, nullptr, nullptr, "task_exe_eff_mpdamage"};
