#include "actions/buff_effects.h"

#include <cstdio>
#include <initializer_list>

#include "actions/action.h"
#include "actions/formulas.h"
#include "core/sound.h"
#include "core/task_types.h"
#include "dungeon/conditions.h"
#include "dungeon/units.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

namespace {

constexpr int ABIL_LOWERING_IMMUNE = 68;
constexpr int BUFF_TURNS = 15;
constexpr int BERSERK_SKILL_TURNS = 20;

// Auras of the two lowering conditions.
constexpr int AURA_POWER_DOWN = 28;
constexpr int AURA_MAGIC_DOWN = 29;
constexpr int STREAKS_STORED_POWER = 38;

constexpr uint32_t FLASH_RED = 0xFF2020;
constexpr uint32_t FLASH_BLUE = 0x2020FF;
constexpr uint32_t FLASH_YELLOW = 0xFFFF20;
constexpr uint32_t FLASH_CYAN = 0x20FFFF;

constexpr int HEAL_SMALL = 0, HEAL_MIDDLE = 1, HEAL_LARGE = 2;
constexpr int HEAL_OVER_SMALL = 3, HEAL_OVER_MIDDLE = 4, HEAL_OVER_LARGE = 5;
constexpr int HEAL_FULL = 7, HEAL_PURIFY = 8, HEAL_FIXED = 9;

EffectParams* params_of(Task* task) { return work_as<EffectParams>(task); }

// The unit's name followed by the fragment.
void say(const Unit* unit, const char* fragment) {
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

const TimedBuff timed_buffs[] = {
    {&tas_exe_eff_power_rize, {STAT_UP_STR, 0}, {ABIL_POWER_RISE, 0}},
    {&tas_exe_eff_magic_rize, {STAT_UP_MAG, 0}, {ABIL_MAGIC_RISE, 0}},
    {&tas_exe_eff_power_down_skill, {AURA_POWER_DOWN, 0}, {ABIL_POWER_DOWN, 0}},
    {&tas_exe_eff_magic_down_skill, {AURA_MAGIC_DOWN, 0}, {ABIL_MAGIC_DOWN, 0}},
    {&tas_exe_eff_double_down_skill, {AURA_POWER_DOWN, AURA_MAGIC_DOWN}, {ABIL_POWER_DOWN, ABIL_MAGIC_DOWN}},
};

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

// The player's spell (colour 0) grants all three parts; a coloured caster only its colour's.
bool colour_part(const EffectParams* p, int colour) {
  const int own = p->user ? p->user->colour : 0;
  return own == 0 || own == colour;
}

int all_rize_init(Task* task) {
  EffectParams* p = params_of(task);
  Unit* t = p->target;
  if (colour_part(p, 1)) {
    aura(t, STAT_UP_STR);
    timed(p, ABIL_POWER_RISE);
  }
  if (colour_part(p, 2)) {
    aura(t, STAT_UP_MAG);
    timed(p, ABIL_MAGIC_RISE);
  }
  if (colour_part(p, 3)) {
    fx_stat_streaks(t->x, t->y, STREAKS_STORED_POWER);
    unit_apply_buff(p->user, t, ABIL_STORED_POWER, 3);
  }
  effect_finish(task);
  return 0;
}

int all_barrier_init(Task* task) {
  EffectParams* p = params_of(task);
  Unit* t = p->target;
  if (colour_part(p, 1)) {
    flash(t, FLASH_RED);
    timed(p, ABIL_PHYS_BARRIER);
  }
  if (colour_part(p, 2)) {
    flash(t, FLASH_BLUE);
    timed(p, ABIL_MAGIC_BARRIER);
  }
  if (colour_part(p, 3)) {
    flash(t, FLASH_YELLOW);
    unit_apply_buff(p->user, t, ABIL_LIGHT_WALL, 3);
  }
  effect_finish(task);
  return 0;
}

// Meditation and concentration: conditions first, then the heal, whose answer ends the effect.
int meisou_init(Task* task) {
  EffectParams* p = params_of(task);
  aura(p->target, STAT_UP_STR);
  flash(p->target, FLASH_RED);
  timed(p, ABIL_POWER_RISE);
  timed(p, ABIL_PHYS_BARRIER);
  return apply_heal(task, p, HEAL_SMALL);
}

int concentrate_init(Task* task) {
  EffectParams* p = params_of(task);
  aura(p->target, STAT_UP_MAG);
  flash(p->target, FLASH_BLUE);
  timed(p, ABIL_MAGIC_RISE);
  timed(p, ABIL_MAGIC_BARRIER);
  return apply_heal(task, p, HEAL_SMALL);
}

// ---- berserk skills and the magic counter ---------------------------------------------------

void berserk(Task* task, int heal_kind) {
  EffectParams* p = params_of(task);
  Unit* t = p->target;
  aura(t, STAT_UP_STR);
  flash(t, FLASH_RED);
  if (t->kind == UNIT_PLAYER) {
    // The skill's own frenzy: no resistance applies.
    t->player->timed_abilities[ABIL_BERSERK] = BERSERK_SKILL_TURNS;
    unit_recompute_abilities(t);
    say(t, "は狂戦士化した。");
  }
  heal_unit(p->user, t, heal_kind);
  timed(p, ABIL_POWER_RISE);
  timed(p, ABIL_PHYS_BARRIER);
  unit_apply_buff(p->user, t, ABIL_STORED_POWER, 3);
  effect_finish(task);
}

int berserk_skill_init(Task* task) {
  berserk(task, HEAL_SMALL);
  return 0;
}
int berserk2_skill_init(Task* task) {
  berserk(task, HEAL_MIDDLE);
  return 0;
}
int berserk3_skill_init(Task* task) {
  berserk(task, HEAL_LARGE);
  return 0;
}

// Cast by the player while the counter is on, it switches the counter off (an innate one stays);
// otherwise it switches it on.
int magiccounter_init(Task* task) {
  EffectParams* p = params_of(task);
  Unit* t = p->target;
  if (t->abilities[ABIL_MAGIC_COUNTER] != 0 && t->kind == UNIT_PLAYER) {
    play_sound_effect(21);
    if (t->player->base_abilities[ABIL_MAGIC_COUNTER] == 0) {
      mes_add("マジックカウンター状態を解除した。");
      t->player->charge_abilities[ABIL_MAGIC_COUNTER] = 0;
      unit_recompute_abilities(t);
    }
  } else {
    play_sound_effect(3);
    flash(t, FLASH_CYAN);
    unit_apply_buff(p->user, t, ABIL_MAGIC_COUNTER, 1);
  }
  effect_finish(task);
  return 0;
}

// ---- permanent stat changes -------------------------------------------------------------------

int stat_init(Task* task, int code) {
  change_stat(params_of(task), code);
  effect_finish(task);
  return 0;
}
int power_up_init(Task* task) { return stat_init(task, STAT_UP_STR); }
int magic_up_init(Task* task) { return stat_init(task, STAT_UP_MAG); }
int dex_up_init(Task* task) { return stat_init(task, STAT_UP_DEX); }
int hp_down_init(Task* task) { return stat_init(task, STAT_DOWN_MAX_HP); }
int mp_down_init(Task* task) { return stat_init(task, STAT_DOWN_MAX_MP); }

// ---- heals --------------------------------------------------------------------------------------

int recovery1_init(Task* task) { return apply_heal(task, params_of(task), HEAL_SMALL); }
int recovery2_init(Task* task) { return apply_heal(task, params_of(task), HEAL_MIDDLE); }
int recovery3_init(Task* task) { return apply_heal(task, params_of(task), HEAL_LARGE); }
int overrecovery1_init(Task* task) { return apply_heal(task, params_of(task), HEAL_OVER_SMALL); }
int overrecovery2_init(Task* task) { return apply_heal(task, params_of(task), HEAL_OVER_MIDDLE); }
int overrecovery3_init(Task* task) { return apply_heal(task, params_of(task), HEAL_OVER_LARGE); }
int medical_s_init(Task* task) { return apply_heal(task, params_of(task), HEAL_FULL); }
int jyouka_init(Task* task) { return apply_heal(task, params_of(task), HEAL_PURIFY); }
int meet_recovery_init(Task* task) { return apply_heal(task, params_of(task), HEAL_FIXED); }

int maika_recovery_init(Task* task) {
  EffectParams* p = params_of(task);
  Unit* t = p->target;
  if (t->kind == UNIT_PLAYER) {
    t->player->fullness += 35;
    unit_clamp_stats(t);
  }
  return apply_heal(task, p, HEAL_FIXED);
}

int superrost_recovery_init(Task* task) {
  EffectParams* p = params_of(task);
  Unit* t = p->target;
  t->mp = t->max_mp;
  if (t->kind == UNIT_PLAYER) t->player->fullness = 100;
  unit_clamp_stats(t);
  return apply_heal(task, p, HEAL_FULL);
}

}  // namespace

void change_stat(EffectParams* params, int code) {
  Unit* t = params->target;
  play_sound_effect(21);
  aura(t, code);
  if (t->abilities[ABIL_LOWERING_IMMUNE] != 0 && code >= 28 && code <= 32) {
    say(t, "はステータス低下の効果を無効化した。");
    return;
  }
  const char* fragment = nullptr;
  if (t->kind == UNIT_PLAYER) {
    PlayerData* pd = t->player;
    switch (code) {
      case STAT_UP_STR: pd->str += 1, fragment = "の腕力が１上がった。"; break;
      case STAT_UP_MAG: pd->mag += 1, fragment = "の魔力が１上がった。"; break;
      case STAT_UP_DEX: pd->dex += 1, fragment = "の器用さが１上がった。"; break;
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
  unit_clamp_stats(t);
  if (fragment) say(t, fragment);
}

#define ZORVA_EFFECT(name, init) const TaskType name = {0, init, nullptr, nullptr, nullptr, #name}
ZORVA_EFFECT(tas_exe_eff_power_rize, timed_buff_init);
ZORVA_EFFECT(tas_exe_eff_magic_rize, timed_buff_init);
ZORVA_EFFECT(tas_exe_eff_power_down_skill, timed_buff_init);
ZORVA_EFFECT(tas_exe_eff_magic_down_skill, timed_buff_init);
ZORVA_EFFECT(tas_exe_eff_double_down_skill, timed_buff_init);
ZORVA_EFFECT(tas_exe_eff_rize_me, rize_me_init);
ZORVA_EFFECT(tas_exe_eff_all_rize, all_rize_init);
ZORVA_EFFECT(tas_exe_eff_all_barrier, all_barrier_init);
ZORVA_EFFECT(tas_exe_eff_meisou, meisou_init);
ZORVA_EFFECT(tas_exe_eff_concentrate, concentrate_init);
ZORVA_EFFECT(tas_exe_eff_berserk_skill, berserk_skill_init);
ZORVA_EFFECT(tas_exe_eff_berserk2_skill, berserk2_skill_init);
ZORVA_EFFECT(tas_exe_eff_berserk3_skill, berserk3_skill_init);
ZORVA_EFFECT(tas_exe_eff_magiccounter, magiccounter_init);
ZORVA_EFFECT(tas_exe_eff_power_up, power_up_init);
ZORVA_EFFECT(tas_exe_eff_magic_up, magic_up_init);
ZORVA_EFFECT(tas_exe_eff_dex_up, dex_up_init);
ZORVA_EFFECT(tas_exe_eff_hp_down, hp_down_init);
ZORVA_EFFECT(tas_exe_eff_mp_down, mp_down_init);
ZORVA_EFFECT(tas_exe_eff_recovery1, recovery1_init);
ZORVA_EFFECT(tas_exe_eff_recovery2, recovery2_init);
ZORVA_EFFECT(tas_exe_eff_recovery3, recovery3_init);
ZORVA_EFFECT(tas_exe_eff_overrecovery1, overrecovery1_init);
ZORVA_EFFECT(tas_exe_eff_overrecovery2, overrecovery2_init);
ZORVA_EFFECT(tas_exe_eff_overrecovery3, overrecovery3_init);
ZORVA_EFFECT(tas_exe_eff_medical_s, medical_s_init);
ZORVA_EFFECT(tas_exe_eff_jyouka, jyouka_init);
ZORVA_EFFECT(tas_exe_eff_meet_recovery, meet_recovery_init);
ZORVA_EFFECT(tas_exe_eff_maika_recovery, maika_recovery_init);
ZORVA_EFFECT(tas_exe_eff_superrost_recovery, superrost_recovery_init);
#undef ZORVA_EFFECT
