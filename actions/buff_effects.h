// Effects that strengthen, weaken or heal a unit: timed rises, downs and barriers, counted buffs
// (stored power, light wall, magic counter), the berserk skills, meditation and concentration,
// the permanent stat changes of the stat grasses and level changes, and every heal of herbs,
// meat, skills and staffs. Each changes its target in its init and answers at once.
#pragma once

struct EffectParams;

// Stat codes of change_stat; the same numbers pick the colours of fx_stat_aura.
enum StatCode {
  STAT_UP_STR = 23,
  STAT_UP_MAG = 24,
  STAT_UP_DEX = 25,
  STAT_UP_MAX_HP = 26,
  STAT_UP_MAX_MP = 27,
  STAT_DOWN_MAX_HP = 31,
  STAT_DOWN_MAX_MP = 32,
};

// The permanent stat change of the code on the params' target: the player gains or loses a
// point of a base stat or of a maximum, a monster doubles (or loses) the matching value.
// Lowering codes are refused by a target immune to lowering. Sound, aura and message included.
void change_stat(EffectParams* params, int code);
