#include "actions/element_effects.h"

#include "actions/action.h"
#include "actions/formulas.h"
#include "core/sound.h"
#include "core/task_types.h"
#include "dungeon/experience.h"
#include "dungeon/floor_entry.h"
#include "dungeon/units.h"
#include "screen/fx.h"

namespace {

constexpr int MONOLOGUE_FIRE = 5;

struct FireRow {
  int kind;
  int damage_type;
  void (*hit)(int x, int y);  // none: the kind has no animation of its own
  int dark;
};

const FireRow fire_rows[] = {
    {FIRE_WEAK, DAMAGE_WEAK_FIRE, fx_fire_hit_1, 0},
    {FIRE_MIDDLE, DAMAGE_MIDDLE_FIRE, fx_fire_hit_2, 0},
    {FIRE_STRONG, DAMAGE_STRONG_FIRE, fx_fire_hit_3, 0},
    {FIRE_DARK_RING, DAMAGE_DARK_OTHER, fx_dark_fire_hit, 1},
    {FIRE_DARK, DAMAGE_DARK_FIRE, fx_dark_fire_hit, 1},
    {FIRE_ARROW_CENTRE, DAMAGE_FIRE_ARROW_CENTRE, nullptr, 0},
    {FIRE_ARROW_RING, DAMAGE_FIRE_ARROW_OTHER, nullptr, 0},
};

const FireRow* fire_row(int kind) {
  for (const FireRow& row : fire_rows)
    if (row.kind == kind) return &row;
  return nullptr;
}

EffectParams* params_of(Task* task) { return work_as<EffectParams>(task); }

// The damage of the type dealt at once, then the answer.
void strike(Task* task, int type) {
  EffectParams* p = params_of(task);
  int damage = skill_damage(p->user, p->target, type);
  unit_apply_damage(p->user, p->target, damage, false, false);
  effect_finish(task);
}

int fire1_init(Task* task) {
  elemental_hit(task, params_of(task), FIRE_WEAK, true);
  return 0;
}
int fire2_init(Task* task) {
  elemental_hit(task, params_of(task), FIRE_MIDDLE, true);
  return 0;
}
int fire3_init(Task* task) {
  elemental_hit(task, params_of(task), FIRE_STRONG, true);
  return 0;
}
int darkfire_init(Task* task) {
  elemental_hit(task, params_of(task), FIRE_DARK, true);
  return 0;
}
int bigfire_center_init(Task* task) {
  elemental_hit(task, params_of(task), FIRE_MIDDLE, false);
  return 0;
}
int bigfire_other_init(Task* task) {
  elemental_hit(task, params_of(task), FIRE_WEAK, false);
  return 0;
}
int darkbigfire_center_init(Task* task) {
  elemental_hit(task, params_of(task), FIRE_DARK, false);
  return 0;
}
int darkbigfire_other_init(Task* task) {
  elemental_hit(task, params_of(task), FIRE_DARK_RING, false);
  return 0;
}

int starlight_init(Task* task) {
  const Unit* t = params_of(task)->target;
  play_sound_effect(20);
  fx_star_burst(t->x, t->y);
  strike(task, DAMAGE_STAR_LIGHT);
  return 0;
}

int thunder_little_init(Task* task) {
  const Unit* t = params_of(task)->target;
  play_sound_effect(10);
  fx_shatter(t->x, t->y);
  strike(task, DAMAGE_SMALL_THUNDER);
  return 0;
}

int thunder_init(Task* task) {
  const Unit* t = params_of(task)->target;
  play_sound_effect(10);
  fx_shatter(t->x, t->y);
  strike(task, DAMAGE_THUNDER);
  return 0;
}

// The storm's bolt falls from ten rows above the target straight onto it.
int seireiou_thunder_init(Task* task) {
  const Unit* t = params_of(task)->target;
  play_sound_effect(10);
  fx_thunder_bolt(t->x, t->y - 10, 0, 1, t->x, t->y);
  fx_shatter(t->x, t->y);
  strike(task, DAMAGE_SMALL_THUNDER);
  return 0;
}

}  // namespace

void elemental_hit(Task* effect, EffectParams* params, int kind, bool visuals) {
  Unit* u = params->user;
  Unit* t = params->target;
  const FireRow* row = fire_row(kind);
  int damage = skill_damage(u, t, row ? row->damage_type : DAMAGE_WEAK_FIRE);
  if (t->kind == UNIT_PLAYER) hero_monologue(MONOLOGUE_FIRE, nullptr);
  t->burnt = 1;
  // Fire feeds a fire-attribute monster (the damage itself heals it): it grows at the next
  // level-up phase.
  if (t->kind == UNIT_MONSTER && t->abilities[ABIL_FIRE_ATTRIBUTE] != 0) t->monster->level_up = 1;
  if (visuals) {
    if (row && row->hit) {
      row->hit(t->x, t->y);
      fx_fire_sparks(t->x, t->y, kind, row->dark);
    }
    play_sound_effect(0);
  }
  unit_apply_damage(u, t, damage, false, false);
  report_enemy_hit(effect, u, t);
  task_send(effect, effect->parent, params->done_code, nullptr, 0);
}

#define ZORVA_EFFECT(name, init) const TaskType name = {0, init, nullptr, nullptr, nullptr, #name}
ZORVA_EFFECT(tas_exe_eff_fire1, fire1_init);
ZORVA_EFFECT(tas_exe_eff_fire2, fire2_init);
ZORVA_EFFECT(tas_exe_eff_fire3, fire3_init);
ZORVA_EFFECT(tas_exe_eff_darkfire, darkfire_init);
ZORVA_EFFECT(tas_exe_eff_bigfire_center, bigfire_center_init);
ZORVA_EFFECT(tas_exe_eff_bigfire_other, bigfire_other_init);
ZORVA_EFFECT(tas_exe_eff_darkbigfire_center, darkbigfire_center_init);
ZORVA_EFFECT(tas_exe_eff_darkbigfire_other, darkbigfire_other_init);
ZORVA_EFFECT(tas_exe_eff_starlight, starlight_init);
ZORVA_EFFECT(tas_exe_eff_thunder_little, thunder_little_init);
ZORVA_EFFECT(tas_exe_eff_thunder, thunder_init);
ZORVA_EFFECT(tas_exe_eff_seireiou_thunder, seireiou_thunder_init);
#undef ZORVA_EFFECT
