// Effects that change what a unit is or holds: possession, the level changes (a monster moves
// along its species chain, the player gains a level or stat points), transformation into another
// species of the floor, the exchange of places, the HP and MP drains and the HP and MP
// exchanges. Each finishes in its init.
#include <cstdio>
#include <utility>

#include "actions/action.h"
#include "actions/buff_effects.h"
#include "actions/formulas.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "dungeon/conditions.h"
#include "dungeon/experience.h"
#include "dungeon/hero_monologue.h"
#include "dungeon/monster_plans.h"
#include "dungeon/units.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

namespace {

// Level change kinds; the same numbers pick the aura's colours.
enum LevelKind {
  LEVEL_TO_TOP = 18,
  LEVEL_UP_ONE = 19,
  LEVEL_UP_TWO = 20,
  LEVEL_DOWN_ONE = 21,
  LEVEL_DOWN_TWO = 22,
};

bool is_monster(const Unit* unit) { return unit && unit->kind == UNIT_MONSTER; }

// Uniques and the dragons' cores refuse the exchanges and transformations.
bool unique_or_boss(const Unit* unit) {
  const MonsterRow* row = is_monster(unit) ? unit_row(unit) : nullptr;
  return row && (row->grade == GRADE_UNIQUE || row->grade == GRADE_BOSS_CORE);
}

// unit_name's buffer is shared; a message naming two units keeps a copy of the first.
void copy_name(char (&out)[512], const Unit* unit) { std::snprintf(out, sizeof out, "%s", unit_name(unit)); }

// The row a monster of `row` reaches by the kind, or MONSTER_NONE when it cannot move that way.
int level_target_row(const MonsterRow& row, int kind) {
  const bool up = kind <= LEVEL_UP_TWO;
  const int first = up ? row.level_up_row : row.level_down_row;
  if (first == MONSTER_NONE) return MONSTER_NONE;
  auto next = [up](int r) { return up ? monster_table[r].level_up_row : monster_table[r].level_down_row; };
  int target = first;
  if (kind == LEVEL_TO_TOP) {
    while (next(target) != MONSTER_NONE) target = next(target);
  } else if (kind == LEVEL_UP_TWO || kind == LEVEL_DOWN_TWO) {
    if (next(first) != MONSTER_NONE) target = next(first);
  }
  return target;
}

void player_level_change(EffectParams* p, int kind) {
  Unit* player = p->target;
  PlayerData* d = player->player;
  switch (kind) {
    case LEVEL_TO_TOP:
      // Exactly the experience of the next level, and that level.
      d->exp = static_cast<int32_t>(exp_for_next_level(d->level));
      fx_level_up(player->x, player->y);
      play_sound_effect(SE_LEVEL_UP);
      hero_monologue(9, nullptr);
      player_raise_level();
      break;
    case LEVEL_UP_TWO: {
      int code = random_between(STAT_UP_MAX_HP, STAT_UP_MAX_MP);
      change_stat(p, code);
    }
      [[fallthrough]];
    case LEVEL_UP_ONE: {
      int code = random_between(STAT_UP_MAX_HP, STAT_UP_MAX_MP);
      change_stat(p, code);
      break;
    }
    case LEVEL_DOWN_TWO: {
      int code = random_between(STAT_DOWN_MAX_HP, STAT_DOWN_MAX_MP);
      change_stat(p, code);
    }
      [[fallthrough]];
    case LEVEL_DOWN_ONE: {
      int code = random_between(STAT_DOWN_MAX_HP, STAT_DOWN_MAX_MP);
      change_stat(p, code);
      break;
    }
    default: break;
  }
}

void level_change(EffectParams* p, int kind) {
  Unit* t = p->target;
  fx_stat_aura(t->x, t->y, kind);
  if (!is_monster(t)) {
    player_level_change(p, kind);
    return;
  }
  const int row = level_target_row(*unit_row(t), kind);
  if (row == MONSTER_NONE) return;
  char before[512];
  copy_name(before, t);
  monster_change_species(t, row);
  char line[1200];
  std::snprintf(line, sizeof line, kind <= LEVEL_UP_TWO ? "%sはレベルが上がって%sになった。" : "%sはレベルが下がって%sになった。",
                before, unit_name(t));
  mes_add(line);
}

int level_init(Task* task, int kind) {
  level_change(work_as<EffectParams>(task), kind);
  effect_finish(task);
  return 0;
}
int level_upmax_init(Task* task) { return level_init(task, LEVEL_TO_TOP); }
int level_up1_init(Task* task) { return level_init(task, LEVEL_UP_ONE); }
int level_up2_init(Task* task) { return level_init(task, LEVEL_UP_TWO); }
int level_dw1_init(Task* task) { return level_init(task, LEVEL_DOWN_ONE); }
int level_dw2_init(Task* task) { return level_init(task, LEVEL_DOWN_TWO); }

// The possessor leaves its body (a defeat) before the possessed monster rises a level.
int noriuturi_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  char user[512];
  copy_name(user, p->user);
  char line[1200];
  std::snprintf(line, sizeof line, "%sは%sに憑依した。", user, unit_name(p->target));
  mes_add(line);
  unit_defeat(p->user);
  level_change(p, LEVEL_UP_ONE);
  effect_finish(task);
  return 0;
}

int henge_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  play_sound_effect(SE_TRANSFORM);
  fx_spark_burst(t->x, t->y, 0xFFFFFF);
  if (is_monster(t) && unit_row_index(t) != MONSTER_DOLL && !unique_or_boss(t)) {
    if (t->colour == 0) {
      int colour = random_between(1, 3);
      t->colour = colour;
    }
    const int row = random_floor_kind();
    if (row < MONSTER_NONE) monster_change_species(t, row);  // 255 and MONSTER_NONE: no monster
  }
  effect_finish(task);
  return 0;
}

bool dragon(const Unit* unit) {
  const int row = is_monster(unit) ? unit_row_index(unit) : -1;
  return row >= MONSTER_ICE_DRAGON && row <= MONSTER_FIRE_DRAGON + 2;
}

int c_place_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* u = p->user;
  Unit* t = p->target;
  if (!u) {
    effect_finish(task);
    return 0;
  }
  // A dragon or its limbs stay put; both units are only placed again on their own cells.
  if (!dragon(u) && !dragon(t)) {
    std::swap(u->x, t->x);
    std::swap(u->y, t->y);
  }
  play_sound_effect(SE_WARP);
  unit_grid_remove(u);
  unit_grid_remove(t);
  unit_place_near(u, u->x, u->y);
  unit_place_near(t, t->x, t->y);
  fx_spark_burst(u->x, u->y, 0xFFFFFF);
  fx_spark_burst(t->x, t->y, 0xFFFFFF);
  effect_finish(task);
  return 0;
}

// The user gains what the target loses, never more than the target has; a negative result
// (the target absorbs) runs the other way, never more than the user has.
void hp_drain(Task* task, int type) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* u = p->user;
  Unit* t = p->target;
  int d = skill_damage(u, t, type);
  if (d > 0 && d > t->hp + t->shield) d = t->hp + t->shield;
  if (d < 0 && u->hp + u->shield + d < 0) d = -(u->hp + u->shield);
  unit_apply_damage(nullptr, u, -d, false, false);
  unit_apply_damage(u, t, d, false, false);
  effect_finish(task);
}

int hp_stolen_d_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  fx_spark_burst_dark(p->user->x, p->user->y, 0xFFFFFF);
  fx_spark_burst_dark(p->target->x, p->target->y, 0xFFFFFF);
  hp_drain(task, DAMAGE_DRAIN_SPARING_UNDEAD);
  return 0;
}

int hp_stolen_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  fx_spark_burst(p->user->x, p->user->y, 0xFF0000);
  fx_spark_burst(p->target->x, p->target->y, 0xFF0000);
  hp_drain(task, DAMAGE_HP_DRAIN);
  return 0;
}

// The user gains half of what the target loses (rounded toward zero).
int mp_stolen_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* u = p->user;
  Unit* t = p->target;
  fx_spark_burst(u->x, u->y, 0x0000FF);
  fx_spark_burst(t->x, t->y, 0x0000FF);
  int d = skill_damage(u, t, DAMAGE_MP_DRAIN);
  if (d > 0 && t->mp < d) d = t->mp;
  if (d < 0 && u->mp + d < 0) d = -u->mp;
  if (d >= 0) {
    unit_mp_damage(nullptr, u, -(d / 2));
    unit_mp_damage(u, t, d);
  } else {
    unit_mp_damage(nullptr, u, -d);
    unit_mp_damage(u, t, d / 2);
  }
  effect_finish(task);
  return 0;
}

int hp_change_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* u = p->user;
  Unit* t = p->target;
  fx_spark_burst(u->x, u->y, 0xFF0000);
  fx_spark_burst(t->x, t->y, 0xFF0000);
  if (!unique_or_boss(u) && !unique_or_boss(t)) {
    const int target_hp = t->hp + t->shield;
    t->hp = u->hp + u->shield;
    u->hp = target_hp;
    u->shield = t->shield = 0;
    unit_clamp_stats(t);
    unit_clamp_stats(u);
  }
  effect_finish(task);
  return 0;
}

int mp_change_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* u = p->user;
  Unit* t = p->target;
  fx_spark_burst(u->x, u->y, 0x0000FF);
  fx_spark_burst(t->x, t->y, 0x0000FF);
  if (!unique_or_boss(u) && !unique_or_boss(t)) {
    std::swap(u->mp, t->mp);
    unit_clamp_stats(t);
    unit_clamp_stats(u);
  }
  effect_finish(task);
  return 0;
}

}  // namespace

const TaskType tas_exe_eff_noriuturi = {0, noriuturi_init, nullptr, nullptr, nullptr, "tas_exe_eff_noriuturi"};
const TaskType tas_exe_eff_level_upmax = {0, level_upmax_init, nullptr, nullptr, nullptr, "tas_exe_eff_level_upmax"};
const TaskType tas_exe_eff_level_up1 = {0, level_up1_init, nullptr, nullptr, nullptr, "tas_exe_eff_level_up1"};
const TaskType tas_exe_eff_level_up2 = {0, level_up2_init, nullptr, nullptr, nullptr, "tas_exe_eff_level_up2"};
const TaskType tas_exe_eff_level_dw1 = {0, level_dw1_init, nullptr, nullptr, nullptr, "tas_exe_eff_level_dw1"};
const TaskType tas_exe_eff_level_dw2 = {0, level_dw2_init, nullptr, nullptr, nullptr, "tas_exe_eff_level_dw2"};
const TaskType task_exe_eff_henge = {0, henge_init, nullptr, nullptr, nullptr, "task_exe_eff_henge"};
const TaskType task_exe_eff_c_place = {0, c_place_init, nullptr, nullptr, nullptr, "task_exe_eff_c_place"};
const TaskType task_exe_eff_hp_stolen_d = {0, hp_stolen_d_init, nullptr, nullptr, nullptr, "task_exe_eff_hp_stolen_d"};
const TaskType task_exe_eff_hp_stolen = {0, hp_stolen_init, nullptr, nullptr, nullptr, "task_exe_eff_hp_stolen"};
const TaskType task_exe_eff_mp_stolen = {0, mp_stolen_init, nullptr, nullptr, nullptr, "task_exe_eff_mp_stolen"};
const TaskType task_exe_eff_hp_change = {0, hp_change_init, nullptr, nullptr, nullptr, "task_exe_eff_hp_change"};
const TaskType task_exe_eff_mp_change = {0, mp_change_init, nullptr, nullptr, nullptr, "task_exe_eff_mp_change"};
