// The damage and healing formulas every damaging or healing effect shares: skill_damage, the one
// damage formula (by damage type 0..23), apply_heal with its heal kinds, which also finishes the
// healing effect, and report_enemy_hit, which shows the enemy status popup when the player's
// effect reached a monster.
#pragma once

struct Unit;
struct Task;
struct EffectParams;

// Damage types of skill_damage.
enum DamageType {
  DAMAGE_WEAK_FIRE = 0,
  DAMAGE_MIDDLE_FIRE = 1,
  DAMAGE_STRONG_FIRE = 2,
  DAMAGE_DARK_OTHER = 3,
  DAMAGE_DARK_FIRE = 4,
  DAMAGE_THUNDER = 5,
  DAMAGE_SMALL_THUNDER = 6,
  DAMAGE_MELEE = 7,
  DAMAGE_THROWN = 8,
  DAMAGE_DRAIN_SPARING_UNDEAD = 9,
  DAMAGE_HP_DRAIN = 10,
  DAMAGE_MP_DRAIN = 11,
  DAMAGE_WEAKEST_ARROW = 12,
  DAMAGE_ARROW = 13,
  DAMAGE_IRON_ARROW = 14,
  DAMAGE_SILVER_ARROW = 15,
  DAMAGE_PIERCING_ARROW = 16,
  DAMAGE_FIRE_ARROW_CENTRE = 17,
  DAMAGE_FIRE_ARROW_OTHER = 18,
  DAMAGE_MP = 20,
  DAMAGE_MAGIC_COUNTER = 21,
  DAMAGE_STAR_LIGHT = 22,
  DAMAGE_BLAST = 23,
};

// The damage A deals D; negative when D absorbs it as healing. Draws one or two numbers from the
// game generator.
int skill_damage(const Unit* a, const Unit* d, int type);
// Heals the target for the user by the heal kind (0..9): sound, sparkle and the HP change only.
void heal_unit(Unit* user, Unit* target, int kind);
// Heals the params' target for the params' user by the heal kind (0..9), then finishes the
// effect by sending its done code to its parent; callers must not answer again.
int apply_heal(Task* effect, EffectParams* params, int kind);
// The hit spray at the effect's target in the hit's direction; an invisible user the player
// cannot see gives no direction away.
void directed_hit_spray(const EffectParams* params);
// Shows the enemy status popup when the user is the player and the target a monster.
void report_enemy_hit(Task* sender, const Unit* user, const Unit* target);
// The usual end of an effect's init: report_enemy_hit for its user and target, then its done
// code to its parent.
void effect_finish(Task* effect);
