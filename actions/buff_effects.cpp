/*
 * Carries out one-shot effects that strengthen, weaken or heal a target. The task types at the
 * bottom bind each effect to an init, and types that share an init are told apart by comparing
 * task->type with the addresses in a table. The init takes user and target from the task's
 * EffectParams, shows auras or flashes and changes the unit. It then ends the task in exactly one
 * way: by effect_finish, or by returning apply_heal, which answers for the task itself.
 * change_stat ends no task, so effects elsewhere can call it, even several times in a row.
 */
#include "actions/buff_effects.h"

#include <cstdio>
#include <initializer_list>
#include <iterator>

#include "actions/action.h"
#include "actions/formulas.h"
#include "core/sound.h"
#include "core/task_types.h"
#include "dungeon/conditions.h"
#include "dungeon/units.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

namespace {

// Length of the conditions applied through timed and of the uncounted rows in the colour tables.
constexpr int BUFF_TURNS = 15;
// Length of the frenzy that berserk_init writes straight into the player's timers.
constexpr int BERSERK_SKILL_TURNS = 20;

// Auras of the two lowering conditions.
constexpr int AURA_POWER_DOWN = 28;
constexpr int AURA_MAGIC_DOWN = 29;
constexpr int STREAKS_STORED_POWER = 38;

constexpr uint32_t FLASH_RED = 0xFF2020;
constexpr uint32_t FLASH_BLUE = 0x2020FF;
constexpr uint32_t FLASH_YELLOW = 0xFFFF20;
constexpr uint32_t FLASH_CYAN = 0x20FFFF;

// Kinds handed to heal_unit and apply_heal. HEAL_SMALL is 0, which is also what value_of returns
// for a type it does not find, so an effect bound to heal_init or berserk_init without a table row
// would heal as HEAL_SMALL.
constexpr int HEAL_SMALL = 0, HEAL_MIDDLE = 1, HEAL_LARGE = 2;
constexpr int HEAL_OVER_SMALL = 3, HEAL_OVER_MIDDLE = 4, HEAL_OVER_LARGE = 5;
constexpr int HEAL_FULL = 7, HEAL_PURIFY = 8, HEAL_FIXED = 9;

EffectParams* params_of(Task* task) { return work_as<EffectParams>(task); }

// The unit's name followed by the fragment.
void say(const Unit* unit, const char* fragment) {
  // snprintf cuts a line longer than 511 bytes and still ends it with a null.
  char line[512];
  std::snprintf(line, sizeof line, "%s%s", unit_name(unit), fragment);
  mes_add(line);
}

void aura(const Unit* unit, int code) { fx_stat_aura(unit->x, unit->y, code); }
void flash(const Unit* unit, uint32_t colour) { fx_barrier_flash(unit->x, unit->y, colour); }
void timed(EffectParams* p, int id) { unit_apply_status(p->user, p->target, id, BUFF_TURNS); }

// ---- timed rises, downs and barriers ------------------------------------------------------------

// The effects that are an aura (or two) and timed conditions, nothing else.
struct TimedBuff {
  const TaskType* type;
  int auras[2];       // 0: none
  int conditions[2];  // 0: none
};

// The two slots of a pair are read separately and zeros are skipped, so the double row gives two
// auras and two conditions while the others give one of each.
const TimedBuff timed_buffs[] = {
    {&tas_exe_eff_power_rize, {STAT_UP_STR, 0}, {ABIL_POWER_RISE, 0}},
    {&tas_exe_eff_magic_rize, {STAT_UP_MAG, 0}, {ABIL_MAGIC_RISE, 0}},
    {&tas_exe_eff_power_down_skill, {AURA_POWER_DOWN, 0}, {ABIL_POWER_DOWN, 0}},
    {&tas_exe_eff_magic_down_skill, {AURA_MAGIC_DOWN, 0}, {ABIL_MAGIC_DOWN, 0}},
    {&tas_exe_eff_double_down_skill, {AURA_POWER_DOWN, AURA_MAGIC_DOWN}, {ABIL_POWER_DOWN, ABIL_MAGIC_DOWN}},
};

// The loop does not stop at a match, but each type stands in one row, so one row applies at most.
// effect_finish sits outside the loop and ends the task whether or not a row matched.
int timed_buff_init(Task* task) {
  EffectParams* p = params_of(task);
  for (const TimedBuff& b : timed_buffs) {
    if (b.type != task->type) continue;
    for (int code : b.auras)
      if (code) aura(p->target, code);
    for (int id : b.conditions)
      if (id) timed(p, id);
  }
  effect_finish(task);
  return 0;
}

// Grants both rises and both barriers for 15 turns each, whatever the user's colour, unlike
// colour_spell.
int rize_me_init(Task* task) {
  EffectParams* p = params_of(task);
  aura(p->target, STAT_UP_STR);
  aura(p->target, STAT_UP_MAG);
  flash(p->target, FLASH_RED);
  flash(p->target, FLASH_BLUE);
  for (int id : {ABIL_POWER_RISE, ABIL_MAGIC_RISE, ABIL_PHYS_BARRIER, ABIL_MAGIC_BARRIER}) timed(p, id);
  effect_finish(task);
  return 0;
}

// The all-rise and all-barrier spells: three parts, each with its colour. The player's spell
// (colour 0) grants all three, a coloured caster's only its colour's part.
struct ColourPart {
  int colour;
  // A plain function pointer: the captureless lambdas in the tables convert to it, so each row can
  // pick an aura, a flash or streaks.
  void (*show)(const Unit* target);
  int id;
  int amount;    // turns of a timed condition, or charges of a counted buff
  // Decides how amount is read: true passes it to unit_apply_buff as charges, false to
  // unit_apply_status as turns.
  bool counted;
};

const ColourPart rise_parts[] = {
    {1, [](const Unit* t) { aura(t, STAT_UP_STR); }, ABIL_POWER_RISE, BUFF_TURNS, false},
    {2, [](const Unit* t) { aura(t, STAT_UP_MAG); }, ABIL_MAGIC_RISE, BUFF_TURNS, false},
    {3, [](const Unit* t) { fx_stat_streaks(t->x, t->y, STREAKS_STORED_POWER); }, ABIL_STORED_POWER, 3, true},
};
const ColourPart barrier_parts[] = {
    {1, [](const Unit* t) { flash(t, FLASH_RED); }, ABIL_PHYS_BARRIER, BUFF_TURNS, false},
    {2, [](const Unit* t) { flash(t, FLASH_BLUE); }, ABIL_MAGIC_BARRIER, BUFF_TURNS, false},
    {3, [](const Unit* t) { flash(t, FLASH_YELLOW); }, ABIL_LIGHT_WALL, 3, true},
};

// Taking the table by reference to an array of three keeps its length for the loop; a table with
// another number of rows would not compile here.
int colour_spell(Task* task, const ColourPart (&parts)[3]) {
  EffectParams* p = params_of(task);
  // An effect without a user counts as colour 0 and so grants all three parts.
  const int own = p->user ? p->user->colour : 0;
  for (const ColourPart& part : parts) {
    // For example, a user of colour 2 casting from rise_parts skips rows 1 and 3, and the target
    // gets only ABIL_MAGIC_RISE for 15 turns.
    if (own != 0 && own != part.colour) continue;
    part.show(p->target);
    if (part.counted)
      unit_apply_buff(p->user, p->target, part.id, part.amount);
    else
      unit_apply_status(p->user, p->target, part.id, part.amount);
  }
  effect_finish(task);
  return 0;
}

int all_rize_init(Task* task) { return colour_spell(task, rise_parts); }
int all_barrier_init(Task* task) { return colour_spell(task, barrier_parts); }

// Meditation and concentration: a rise and its barrier first, then the small heal, whose
// answer ends the effect.
struct Meditation {
  const TaskType* type;
  int aura;
  uint32_t flash;
  int rise, barrier;
};

const Meditation meditations[] = {
    {&tas_exe_eff_meisou, STAT_UP_STR, FLASH_RED, ABIL_POWER_RISE, ABIL_PHYS_BARRIER},
    {&tas_exe_eff_concentrate, STAT_UP_MAG, FLASH_BLUE, ABIL_MAGIC_RISE, ABIL_MAGIC_BARRIER},
};

// The conditions must be applied before the return, because apply_heal answers for the task. That
// is also why there is no effect_finish here.
int meditation_init(Task* task) {
  EffectParams* p = params_of(task);
  for (const Meditation& m : meditations) {
    if (m.type != task->type) continue;
    aura(p->target, m.aura);
    flash(p->target, m.flash);
    timed(p, m.rise);
    timed(p, m.barrier);
  }
  return apply_heal(task, p, HEAL_SMALL);
}

// ---- berserk skills and the magic counter ---------------------------------------------------

struct TypeValue {
  const TaskType* type;
  int value;
};

// Searches by address and returns the first match, or 0 if there is none. The pointer does not
// carry the table's length, so callers pass std::size of the array itself.
int value_of(const TypeValue* rows, int count, const TaskType* type) {
  for (int i = 0; i < count; i++)
    if (rows[i].type == type) return rows[i].value;
  return 0;
}

const TypeValue berserk_heals[] = {
    {&tas_exe_eff_berserk_skill, HEAL_SMALL},
    {&tas_exe_eff_berserk2_skill, HEAL_MIDDLE},
    {&tas_exe_eff_berserk3_skill, HEAL_LARGE},
};

// The berserk skills: rises, a guard, stored power and a heal; on the player also a frenzy
// that no resistance stops.
int berserk_init(Task* task) {
  EffectParams* p = params_of(task);
  const int heal_kind = value_of(berserk_heals, std::size(berserk_heals), task->type);
  Unit* t = p->target;
  aura(t, STAT_UP_STR);
  flash(t, FLASH_RED);
  // A monster target gets the rest of the skill but no frenzy and no message.
  if (t->kind == UNIT_PLAYER) {
    // The skill's own frenzy: no resistance applies.
    t->player->timed_abilities[ABIL_BERSERK] = BERSERK_SKILL_TURNS;
    // Must follow the direct write to the timer, so that the abilities are worked out from the new
    // value.
    unit_recompute_abilities(t);
    say(t, "は狂戦士化した。");
  }
  // heal_unit rather than apply_heal, since the task is not over: two conditions and three charges
  // of stored power still follow, and effect_finish ends it.
  heal_unit(p->user, t, heal_kind);
  timed(p, ABIL_POWER_RISE);
  timed(p, ABIL_PHYS_BARRIER);
  unit_apply_buff(p->user, t, ABIL_STORED_POWER, 3);
  effect_finish(task);
  return 0;
}

// Cast by the player while the counter is on, it switches the counter off (an innate one stays);
// otherwise it switches it on.
int magiccounter_init(Task* task) {
  EffectParams* p = params_of(task);
  Unit* t = p->target;
  // The test looks at the target, not the user. A monster target takes the other branch even when
  // its counter is already on.
  if (t->abilities[ABIL_MAGIC_COUNTER] != 0 && t->kind == UNIT_PLAYER) {
    play_sound_effect(SE_TRANSFORM);
    // A nonzero base value means the counter is innate: the sound plays, but nothing is cleared
    // and no message appears.
    if (t->player->base_abilities[ABIL_MAGIC_COUNTER] == 0) {
      mes_add("マジックカウンター状態を解除した。");
      // Clears only the charges, then recomputes so that the effective ability follows.
      t->player->charge_abilities[ABIL_MAGIC_COUNTER] = 0;
      unit_recompute_abilities(t);
    }
  } else {
    play_sound_effect(SE_REFLECT);
    flash(t, FLASH_CYAN);
    unit_apply_buff(p->user, t, ABIL_MAGIC_COUNTER, 1);
  }
  effect_finish(task);
  return 0;
}

// ---- permanent stat changes -------------------------------------------------------------------

const TypeValue stat_changes[] = {
    {&tas_exe_eff_power_up, STAT_UP_STR},     {&tas_exe_eff_magic_up, STAT_UP_MAG},
    {&tas_exe_eff_dex_up, STAT_UP_DEX},       {&tas_exe_eff_hp_down, STAT_DOWN_MAX_HP},
    {&tas_exe_eff_mp_down, STAT_DOWN_MAX_MP},
};

// change_stat leaves the task open, so this init has to finish it.
int stat_init(Task* task) {
  change_stat(params_of(task), value_of(stat_changes, std::size(stat_changes), task->type));
  effect_finish(task);
  return 0;
}

// ---- heals --------------------------------------------------------------------------------------

const TypeValue heals[] = {
    {&tas_exe_eff_recovery1, HEAL_SMALL},          {&tas_exe_eff_recovery2, HEAL_MIDDLE},
    {&tas_exe_eff_recovery3, HEAL_LARGE},          {&tas_exe_eff_overrecovery1, HEAL_OVER_SMALL},
    {&tas_exe_eff_overrecovery2, HEAL_OVER_MIDDLE}, {&tas_exe_eff_overrecovery3, HEAL_OVER_LARGE},
    {&tas_exe_eff_medical_s, HEAL_FULL},           {&tas_exe_eff_jyouka, HEAL_PURIFY},
    {&tas_exe_eff_meet_recovery, HEAL_FIXED},
};

int heal_init(Task* task) {
  return apply_heal(task, params_of(task), value_of(heals, std::size(heals), task->type));
}

int maika_recovery_init(Task* task) {
  EffectParams* p = params_of(task);
  Unit* t = p->target;
  if (t->kind == UNIT_PLAYER) {
    // The sum is not limited here, so the clamp comes directly after it.
    t->player->fullness += 35;
    unit_clamp_stats(t);
  }
  return apply_heal(task, p, HEAL_FIXED);
}

int superrost_recovery_init(Task* task) {
  EffectParams* p = params_of(task);
  Unit* t = p->target;
  // MP and fullness are set before apply_heal, which restores the HP and ends the effect.
  t->mp = t->max_mp;
  if (t->kind == UNIT_PLAYER) t->player->fullness = 100;
  unit_clamp_stats(t);
  return apply_heal(task, p, HEAL_FULL);
}

}  // namespace

// Works in three steps: sound and aura, the change by code, then clamp and message. The aura comes
// before the immunity test, so a refused lowering is still seen and heard, but no stat changes.
void change_stat(EffectParams* params, int code) {
  Unit* t = params->target;
  play_sound_effect(SE_TRANSFORM);
  aura(t, code);
  // The range takes in STAT_DOWN_MAX_HP (31) and STAT_DOWN_MAX_MP (32); the rising codes 23 to 27
  // pass through.
  if (t->abilities[ABIL_LOWERING_IMMUNE] != 0 && code >= 28 && code <= 32) {
    say(t, "はステータス低下の効果を無効化した。");
    return;
  }
  // Stays null for a code that the switches do not handle, and then no message is shown.
  const char* fragment = nullptr;
  if (t->kind == UNIT_PLAYER) {
    PlayerData* pd = t->player;
    switch (code) {
      case STAT_UP_STR: pd->str += 1, fragment = "の腕力が１上がった。"; break;
      case STAT_UP_MAG: pd->mag += 1, fragment = "の魔力が１上がった。"; break;
      case STAT_UP_DEX: pd->dex += 1, fragment = "の器用さが１上がった。"; break;
      // Only the maximum moves for the player: 40 of 50 HP becomes 40 of 52.
      case STAT_UP_MAX_HP: t->max_hp += 2, fragment = "の最大ＨＰが２上がった。"; break;
      case STAT_UP_MAX_MP: t->max_mp += 2, fragment = "の最大ＭＰが２上がった。"; break;
      case STAT_DOWN_MAX_HP: t->max_hp -= 5, fragment = "の最大ＨＰが５下がった。"; break;
      case STAT_DOWN_MAX_MP: t->max_mp -= 5, fragment = "の最大ＭＰが５下がった。"; break;
      default: break;
    }
  } else {
    switch (code) {
      case STAT_UP_STR: t->attack *= 2, fragment = "の腕力が２倍になった。"; break;
      case STAT_UP_MAG: t->magic_attack *= 2, fragment = "の魔力が２倍になった。"; break;
      case STAT_UP_DEX: t->ranged_attack *= 2, fragment = "の器用さが２倍になった。"; break;
      case STAT_UP_MAX_HP:
        // The old maximum is added before it doubles, so the missing HP stays the same: 20 of 30
        // becomes 50 of 60. In the reverse order the unit would gain 60 instead of 30.
        t->hp += t->max_hp;
        t->max_hp *= 2;
        fragment = "の最大ＨＰが上がった。";
        break;
      case STAT_UP_MAX_MP:
        t->mp += t->max_mp;
        t->max_mp *= 2;
        fragment = "の最大ＭＰが上がった。";
        break;
      case STAT_DOWN_MAX_HP:
        // A monster drops to 1 of 1 HP whatever it had, while the player loses 5 from the maximum.
        t->hp = t->max_hp = 1;
        fragment = "の最大ＨＰが下がった。";
        break;
      case STAT_DOWN_MAX_MP:
        t->mp = t->max_mp = 1;
        fragment = "の最大ＭＰが下がった。";
        break;
      default: break;
    }
  }
  // Has to come after the switches: a player at 48 of 50 HP who loses 5 from the maximum stands at
  // 48 of 45 until this call.
  unit_clamp_stats(t);
  if (fragment) say(t, fragment);
}

// Fills in only the init and, through #name, the type's own identifier as text; the three other
// callbacks stay null, as the work is done in the init.
#define ZORVA_EFFECT(name, init) const TaskType name = {0, init, nullptr, nullptr, nullptr, #name}
ZORVA_EFFECT(tas_exe_eff_power_rize, timed_buff_init);
ZORVA_EFFECT(tas_exe_eff_magic_rize, timed_buff_init);
ZORVA_EFFECT(tas_exe_eff_power_down_skill, timed_buff_init);
ZORVA_EFFECT(tas_exe_eff_magic_down_skill, timed_buff_init);
ZORVA_EFFECT(tas_exe_eff_double_down_skill, timed_buff_init);
ZORVA_EFFECT(tas_exe_eff_rize_me, rize_me_init);
ZORVA_EFFECT(tas_exe_eff_all_rize, all_rize_init);
ZORVA_EFFECT(tas_exe_eff_all_barrier, all_barrier_init);
ZORVA_EFFECT(tas_exe_eff_meisou, meditation_init);
ZORVA_EFFECT(tas_exe_eff_concentrate, meditation_init);
ZORVA_EFFECT(tas_exe_eff_berserk_skill, berserk_init);
ZORVA_EFFECT(tas_exe_eff_berserk2_skill, berserk_init);
ZORVA_EFFECT(tas_exe_eff_berserk3_skill, berserk_init);
ZORVA_EFFECT(tas_exe_eff_magiccounter, magiccounter_init);
ZORVA_EFFECT(tas_exe_eff_power_up, stat_init);
ZORVA_EFFECT(tas_exe_eff_magic_up, stat_init);
ZORVA_EFFECT(tas_exe_eff_dex_up, stat_init);
ZORVA_EFFECT(tas_exe_eff_hp_down, stat_init);
ZORVA_EFFECT(tas_exe_eff_mp_down, stat_init);
ZORVA_EFFECT(tas_exe_eff_recovery1, heal_init);
ZORVA_EFFECT(tas_exe_eff_recovery2, heal_init);
ZORVA_EFFECT(tas_exe_eff_recovery3, heal_init);
ZORVA_EFFECT(tas_exe_eff_overrecovery1, heal_init);
ZORVA_EFFECT(tas_exe_eff_overrecovery2, heal_init);
ZORVA_EFFECT(tas_exe_eff_overrecovery3, heal_init);
ZORVA_EFFECT(tas_exe_eff_medical_s, heal_init);
ZORVA_EFFECT(tas_exe_eff_jyouka, heal_init);
ZORVA_EFFECT(tas_exe_eff_meet_recovery, heal_init);
ZORVA_EFFECT(tas_exe_eff_maika_recovery, maika_recovery_init);
ZORVA_EFFECT(tas_exe_eff_superrost_recovery, superrost_recovery_init);
#undef ZORVA_EFFECT
