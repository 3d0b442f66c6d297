/*
 * Turns the stats and abilities of two units into a signed damage number or an amount of healing,
 * and closes effects with their answer to the parent. skill_damage takes a base from the attacker,
 * subtracts the defence the type calls for, scales by abilities, rolls a random extra and settles
 * absorption last. Healing uses the same channel in reverse: heal_unit hands a negated amount to
 * unit_apply_damage. The order of the steps decides the rounding and the random draws, so moving
 * one changes results.
 */
#include "actions/formulas.h"

#include "actions/action.h"
#include "core/random.h"
#include "core/sound.h"
#include "data/monster_table.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/experience.h"
#include "dungeon/units.h"
#include "screen/fx.h"

namespace {


enum Defence { DEF_NONE, DEF_PHYSICAL, DEF_MAGIC, DEF_RANGED };

// The cast drops the fraction: times(7, 1.8) is 12.6 and gives 12.
int32_t times(int32_t v, double factor) { return static_cast<int32_t>(v * factor); }

bool is_monster(const Unit* unit) { return unit && unit->kind == UNIT_MONSTER; }


// The magic types that magic rise, magic down and the magic barrier touch (the barrier also
// the fire arrow's two types).
bool magic_type(int t) { return (t >= 0 && t <= 6) || (t >= 9 && t <= 11) || (t >= 21 && t <= 23); }

bool fire_type(int t) { return (t >= 0 && t <= 4) || t == 17 || t == 18; }

int32_t base_value(const Unit* a, const Unit* d, int t) {
  const int32_t ma = a->magic_attack, ra = a->ranged_attack;
  switch (t) {
    case 0: return ma;
    case 1: return times(ma, 1.8);
    case 2: return times(ma, 2.5);
    case 3: return times(ma, 0.6);
    case 4: return ma;
    case 5: return times(ma, 1.8);
    case 6: return ma;
    case 7: return a->attack;
    case 8: return ra / 2;
    case 9:
    case 10:
    case 11: return ma;
    case 12: return ra / 3;
    case 13: return ra;
    case 14: return times(ra, 1.5);
    case 15: return unit_has(d, ABIL_UNDEAD) ? ra * 2 : ra;
    case 16: return times(ra, 0.8);
    case 17: return ra;
    case 18: return ra / 2;
    // Ranged attack 50 gives 80, and a boss core takes only 32 of it.
    case 20: {
      int32_t x = ra * 8 / 5;
      const MonsterRow* row = unit_row(d);
      if (row && row->grade == GRADE_BOSS_CORE) x = x * 2 / 5;
      return x;
    }
    case 21: return times(ma, 0.6);
    case 22:
    case 23: return ma;
    default: return 0;
  }
}

// Types 3, 4, 20, 22 and 23 fall to the default, so no defence value reduces them.
Defence defence_of(int t) {
  switch (t) {
    case 0: case 1: case 2: case 5: case 6: case 9: case 10: case 11: case 17: case 18: case 21:
      return DEF_MAGIC;
    case 7: return DEF_PHYSICAL;
    case 8: case 12: case 13: case 14: case 15: case 16: return DEF_RANGED;
    default: return DEF_NONE;
  }
}

int sign(int v) { return (v > 0) - (v < 0); }

// Whether a blow from A's cell comes from the three cells ahead of D (or from D's own cell).
bool from_front(const Unit* a, const Unit* d) {
  const Direction f = unit_facing(d);
  const int ax = a->x - d->x, ay = a->y - d->y;
  // Standing on the same cell counts as the front, whichever way D faces.
  if (ax == 0 && ay == 0) return true;
  if (f.dx == 1 && f.dy == -1) return ax > ay;
  if (f.dx == -1 && f.dy == 1) return ax < ay;
  if (f.dx == 1 && f.dy == 1) return ax + ay > 0;
  if (f.dx == -1 && f.dy == -1) return ax + ay < 0;
  return (f.dx != 0 && ax != 0 && sign(ax) == sign(f.dx)) || (f.dy != 0 && ay != 0 && sign(ay) == sign(f.dy));
}

}  // namespace

int skill_damage(const Unit* a, const Unit* d, int t) {
  const int32_t b = base_value(a, d, t);
  int32_t x = b;
  const Defence defence = defence_of(t);
  // Between two monsters defence is skipped, and the minimum of 1 with it. Otherwise base 40
  // against 25 percent gives 40 - 10 = 30.
  if (defence != DEF_NONE && !(is_monster(a) && is_monster(d))) {
    int32_t pct = defence == DEF_PHYSICAL ? d->defence : defence == DEF_MAGIC ? d->magic_defence : d->ranged_defence;
    x = b + static_cast<int32_t>(pct * b * -0.01);
    if (x < 1) x = 1;
    // Keeps the silver arrow's minimum at 2 where other types stop at 1.
    if (t == 15 && x == 1) x = 2;
  }
  // Each step rounds down on its own, so rise and down together do not cancel exactly: 5 becomes
  // 7, then 3.
  if (unit_has(a, ABIL_POWER_RISE) && t == 7) x = 3 * x / 2;
  if (unit_has(a, ABIL_MAGIC_RISE) && magic_type(t)) x = 3 * x / 2;
  if (unit_has(a, ABIL_POWER_DOWN) && t == 7) x = x / 2;
  if (unit_has(a, ABIL_MAGIC_DOWN) && magic_type(t)) x = x / 2;
  if (unit_has(d, ABIL_PHYS_BARRIER) && t == 7) x = x / 2;
  if (unit_has(d, ABIL_MAGIC_BARRIER) && (magic_type(t) || t == 17 || t == 18)) x = x / 2;
  if (x < 0) x = 0;
  // Adds up to a fifth: 50 becomes 50 to 60. The number is drawn even when x / 5 is 0.
  int extra = random_between(0, x / 5);
  x += extra;
  // The cap comes before the front guard, which can still double 999 to 1998.
  if (x > 999) x = 999;
  if (d->kind == UNIT_PLAYER && unit_has(d, ABIL_FRONT_GUARD) && ((t >= 0 && t <= 20) || t == 22))
    x = from_front(a, d) ? 3 * x / 4 : 2 * x;
  if (fire_type(t)) {
    bool absorbs = unit_has(d, ABIL_FIRE_ATTRIBUTE);
    if (!absorbs) {
      // The second draw happens only for a fire type against a unit without the fire attribute.
      int roll = random_between(0, 99);
      absorbs = roll < d->abilities[ABIL_FIRE_ABSORB];
    }
    if (absorbs) x = -x;
  }
  if (t == 9 && unit_has(d, ABIL_UNDEAD)) x = 0;
  if ((t == 10 || t == 11) && unit_has(d, ABIL_UNDEAD)) x = -x;
  // Only positive damage is blocked; an absorbed, negative result still passes through.
  if (unit_has(d, ABIL_INVINCIBLE) && x >= 1) return 0;
  return x;
}

void heal_unit(Unit* user, Unit* target, int kind) {
  play_sound_effect(kind == 8 ? SE_WARP : SE_RECOVERY);
  // Magic attack 70 adds 10, so kind 0 heals 80. Without a user only the fixed part remains.
  const int32_t power = user ? user->magic_attack / 7 : 0;
  int32_t amount = 0;
  switch (kind) {
    case 0:
    case 3: amount = power + 70; break;
    case 1:
    case 4: amount = power + 130; break;
    case 2:
    case 5: amount = power + 250; break;
    case 7: amount = target->max_hp; break;
    // Aimed at the undead: the sign flip below turns this 999 into damage for an undead monster.
    case 8: amount = unit_has(target, ABIL_UNDEAD) ? 999 : 0; break;
    case 9: amount = 50; break;
    default: break;
  }
  fx_heal_sparkle(target->x, target->y, kind);
  if (amount < 0) amount = 0;
  if (amount > 999) amount = 999;
  // Healing burns the undead; an undead player gets nothing.
  if (unit_has(target, ABIL_UNDEAD)) amount = target->kind == UNIT_MONSTER ? -amount : 0;
  // Runs after the undead flip, so it weakens real healing only: 100 becomes 80.
  if (unit_has(target, ABIL_FRAIL_HEALING) && amount > 0) amount = amount * 4 / 5;
  unit_apply_damage(user, target, -amount, false, kind >= 3 && kind <= 5);
}

int apply_heal(Task* effect, EffectParams* params, int kind) {
  heal_unit(params->user, params->target, kind);
  report_enemy_hit(effect, params->user, params->target);
  task_send(effect, effect->parent, params->done_code, nullptr, 0);
  return 0;
}

void directed_hit_spray(const EffectParams* params) {
  const Unit* u = params->user;
  const Unit* t = params->target;
  const bool hidden = u && u->abilities[ABIL_INVISIBLE] != 0 &&
                      !(player_unit && player_unit->abilities[ABIL_SEE_INVISIBLE] != 0);
  fx_hit_spray(t->x, t->y, hidden ? 0 : params->dx, hidden ? 0 : params->dy);
}

void report_enemy_hit(Task* sender, const Unit* user, const Unit* target) {
  if (!user || !target || user->kind != UNIT_PLAYER || target->kind != UNIT_MONSTER) return;
  // The payload is the pointer itself, so the message carries the unit's address, not a copy of
  // the unit.
  task_send(sender, dungeon_task, ENEMY_STATUS_SHOW, &target, sizeof target);
}

void effect_finish(Task* effect) {
  EffectParams* params = work_as<EffectParams>(effect);
  report_enemy_hit(effect, params->user, params->target);
  task_send(effect, effect->parent, params->done_code, nullptr, 0);
}
