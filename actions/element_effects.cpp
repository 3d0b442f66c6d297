/*
 * Deals the damage of fire, star light and thunder effects to one target. Fire types look up a
 * kind and pass it to elemental_hit, which also burns the target, reports the hit and answers the
 * parent task itself. Star light and the thunders go through strike_init, which shows a picture,
 * applies the damage and closes with effect_finish. Both paths get their amount from skill_damage,
 * by the damage type in a table row.
 */
#include "actions/element_effects.h"

#include "actions/action.h"
#include "actions/formulas.h"
#include "core/sound.h"
#include "core/task_types.h"
#include "dungeon/experience.h"
#include "dungeon/hero_monologue.h"
#include "dungeon/units.h"
#include "screen/fx.h"

namespace {

constexpr int MONOLOGUE_FIRE = 5;

struct FireRow {
  int kind;
  int damage_type;
  void (*hit)(int x, int y);  // none: the kind has no animation of its own
  // Handed to fx_fire_sparks as its last argument; 1 for the two dark kinds.
  int dark;
};

// The arrow kinds carry a damage type but no hit function, so even with visuals on they give only
// the fire sound.
const FireRow fire_rows[] = {
    {FIRE_WEAK, DAMAGE_WEAK_FIRE, fx_fire_hit_1, 0},
    {FIRE_MIDDLE, DAMAGE_MIDDLE_FIRE, fx_fire_hit_2, 0},
    {FIRE_STRONG, DAMAGE_STRONG_FIRE, fx_fire_hit_3, 0},
    {FIRE_DARK_RING, DAMAGE_DARK_OTHER, fx_dark_fire_hit, 1},
    {FIRE_DARK, DAMAGE_DARK_FIRE, fx_dark_fire_hit, 1},
    {FIRE_ARROW_CENTRE, DAMAGE_FIRE_ARROW_CENTRE, nullptr, 0},
    {FIRE_ARROW_RING, DAMAGE_FIRE_ARROW_OTHER, nullptr, 0},
};

// Returns null for a kind without a row, which callers must check.
const FireRow* fire_row(int kind) {
  for (const FireRow& row : fire_rows)
    if (row.kind == kind) return &row;
  return nullptr;
}

EffectParams* params_of(Task* task) { return work_as<EffectParams>(task); }

// The fire effects: their kind, and whether they draw their own hit.
struct FireEffect {
  const TaskType* type;
  int kind;
  bool visuals;
};

// The bigfire rows have visuals off, so they deal damage without a hit picture, sparks or sound of
// their own. The centre burns one step stronger than the ring: FIRE_MIDDLE against FIRE_WEAK.
const FireEffect fire_effects[] = {
    {&tas_exe_eff_fire1, FIRE_WEAK, true},
    {&tas_exe_eff_fire2, FIRE_MIDDLE, true},
    {&tas_exe_eff_fire3, FIRE_STRONG, true},
    {&tas_exe_eff_darkfire, FIRE_DARK, true},
    {&tas_exe_eff_bigfire_center, FIRE_MIDDLE, false},
    {&tas_exe_eff_bigfire_other, FIRE_WEAK, false},
    {&tas_exe_eff_darkbigfire_center, FIRE_DARK, false},
    {&tas_exe_eff_darkbigfire_other, FIRE_DARK_RING, false},
};

// No effect_finish here, because elemental_hit already sends the answer.
int fire_init(Task* task) {
  for (const FireEffect& f : fire_effects)
    if (f.type == task->type) elemental_hit(task, params_of(task), f.kind, f.visuals);
  return 0;
}

// Star light and the three thunders: a sound, their picture, then the damage of their type.
struct Strike {
  const TaskType* type;
  int sound;
  void (*show)(const Unit* target);
  int damage_type;
};

const Strike strikes[] = {
    {&tas_exe_eff_starlight, SE_BREAK, [](const Unit* t) { fx_star_burst(t->x, t->y); }, DAMAGE_STAR_LIGHT},
    {&tas_exe_eff_thunder_little, SE_THUNDER, [](const Unit* t) { fx_shatter(t->x, t->y); }, DAMAGE_SMALL_THUNDER},
    {&tas_exe_eff_thunder, SE_THUNDER, [](const Unit* t) { fx_shatter(t->x, t->y); }, DAMAGE_THUNDER},
    // The storm's bolt falls from ten rows above the target straight onto it.
    {&tas_exe_eff_seireiou_thunder, SE_THUNDER,
     [](const Unit* t) {
       // For a target at (12, 20) the bolt starts at (12, 10) and runs down the column, with 0, 1
       // as its step.
       fx_thunder_bolt(t->x, t->y - 10, 0, 1, t->x, t->y);
       fx_shatter(t->x, t->y);
     },
     DAMAGE_SMALL_THUNDER},
};

// The picture is drawn from the target's cell before the damage lands. Unlike fire, a strike
// neither sets burnt nor calls report_enemy_hit.
int strike_init(Task* task) {
  EffectParams* p = params_of(task);
  for (const Strike& s : strikes) {
    if (s.type != task->type) continue;
    play_sound_effect(s.sound);
    s.show(p->target);
    int damage = skill_damage(p->user, p->target, s.damage_type);
    unit_apply_damage(p->user, p->target, damage, false, false);
  }
  effect_finish(task);
  return 0;
}

}  // namespace

// The amount is worked out first, before the burn and level-up marks are set, and applied only
// after the visuals.
void elemental_hit(Task* effect, EffectParams* params, int kind, bool visuals) {
  Unit* u = params->user;
  Unit* t = params->target;
  const FireRow* row = fire_row(kind);
  // An unknown kind falls back to weak fire damage; with visuals on it plays the sound but draws
  // nothing.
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
    play_sound_effect(SE_FIRE);
  }
  unit_apply_damage(u, t, damage, false, false);
  report_enemy_hit(effect, u, t);
  // The parent receives done_code last, once the damage and the hit report are through.
  task_send(effect, effect->parent, params->done_code, nullptr, 0);
}

#define ZORVA_EFFECT(name, init) const TaskType name = {0, init, nullptr, nullptr, nullptr, #name}
ZORVA_EFFECT(tas_exe_eff_fire1, fire_init);
ZORVA_EFFECT(tas_exe_eff_fire2, fire_init);
ZORVA_EFFECT(tas_exe_eff_fire3, fire_init);
ZORVA_EFFECT(tas_exe_eff_darkfire, fire_init);
ZORVA_EFFECT(tas_exe_eff_bigfire_center, fire_init);
ZORVA_EFFECT(tas_exe_eff_bigfire_other, fire_init);
ZORVA_EFFECT(tas_exe_eff_darkbigfire_center, fire_init);
ZORVA_EFFECT(tas_exe_eff_darkbigfire_other, fire_init);
ZORVA_EFFECT(tas_exe_eff_starlight, strike_init);
ZORVA_EFFECT(tas_exe_eff_thunder_little, strike_init);
ZORVA_EFFECT(tas_exe_eff_thunder, strike_init);
ZORVA_EFFECT(tas_exe_eff_seireiou_thunder, strike_init);
#undef ZORVA_EFFECT
