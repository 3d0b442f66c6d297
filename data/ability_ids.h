// The ability id space, one line per id: the names rule code uses for `AbilityId`, and their
// names as strings for diagnostics. One id space covers abilities, resistances, conditions and
// buffs; it indexes every unit's ability array, the player's four ability tables, item ability
// slots and the innate ids of a monster row. The ranges: 0..18 extra effects of a normal
// attack, 19..20 regain on attack, 21..32 criticals and slayers, 33..49 counter effects, 50..54
// regain when struck and guards, 55..64 resistances, 65..69 immunities, 70..76 drop boosters,
// 77..93 equipment and stat bonuses, 94..112 field abilities, 113..135 growth, 136..151
// attributes and speed, 152..176 conditions and buffs, 177..212 equipment specials, 213..217
// praise. The list is dense: line k is id k.
#pragma once

#include <cstdint>

#include "core/id_lists.h"

// X(name, id); a comment says what the name leaves out.
#define ZORVA_ABILITY_IDS(X) \
  X(EXTRA_CHAOS, 0) \
  X(EXTRA_POISON, 1) \
  X(EXTRA_PARALYSIS, 2) \
  X(EXTRA_SLEEP, 3) \
  X(EXTRA_CONFUSION, 4) \
  X(EXTRA_CHARM, 5) \
  X(EXTRA_BERSERK, 6) \
  X(EXTRA_SKILL_SEAL, 7) \
  X(EXTRA_ABILITY_SEAL, 8) \
  X(EXTRA_DOWN, 9) /* power and magic down */ \
  X(EXTRA_UNDEAD, 10) \
  X(EXTRA_BLAST, 11) \
  X(EXTRA_HASTE, 12) \
  X(EXTRA_WARP, 13) \
  X(EXTRA_HEAL, 14) \
  X(EXTRA_ICE, 15) \
  X(EXTRA_THUNDER, 16) \
  X(EXTRA_FIRE, 17) \
  X(EXTRA_IDENTIFY, 18) \
  X(HP_ON_ATTACK, 19) \
  X(MP_ON_ATTACK, 20) \
  X(CRITICAL_HIT, 21) \
  X(SHOPKEEPER_SLAYER, 22) \
  X(TREE_SLAYER, 23) \
  X(DAMAGE_ONE, 24) /* every normal attack does 1 damage */ \
  X(CUTS_SOFT_BODIES, 25) /* damage reaches soft bodies */ \
  X(RED_SLAYER, 26) \
  X(UNIQUE_SLAYER, 27) \
  X(DRAGON_SLAYER, 28) \
  X(UNDEAD_SLAYER, 29) \
  X(STONE_BREAKER, 30) \
  X(SNEAK_ATTACK, 31) /* more damage to a sleeping foe */ \
  X(VITAL_STRIKE, 32) /* now and then 999 damage */ \
  X(COUNTER_CHAOS, 33) \
  X(COUNTER_POISON, 34) \
  X(COUNTER_PARALYSIS, 35) \
  X(COUNTER_SLEEP, 36) \
  X(COUNTER_CONFUSION, 37) \
  X(COUNTER_CHARM, 38) \
  X(COUNTER_BERSERK, 39) \
  X(COUNTER_SKILL_SEAL, 40) \
  X(COUNTER_ABILITY_SEAL, 41) \
  X(COUNTER_DOWN, 42) \
  X(COUNTER_UNDEAD, 43) \
  X(COUNTER_BLAST, 44) \
  X(COUNTER_HASTE, 45) \
  X(COUNTER_WARP, 46) \
  X(COUNTER_HEAL, 47) \
  X(COUNTER_FIRE, 48) \
  X(COUNTER_IDENTIFY, 49) \
  X(HP_ON_DAMAGE, 50) \
  X(MP_ON_DAMAGE, 51) \
  X(CRITICAL_GUARD, 52) \
  X(BLUE_SLAYER, 53) \
  X(COUNTER_ATTACK, 54) /* percent of a normal attack's damage struck back */ \
  X(POISON_RESIST, 55) \
  X(PARALYSIS_RESIST, 56) \
  X(SLEEP_RESIST, 57) \
  X(CONFUSION_RESIST, 58) \
  X(CHARM_RESIST, 59) \
  X(BERSERK_RESIST, 60) \
  X(SKILL_SEAL_RESIST, 61) \
  X(ABILITY_SEAL_RESIST, 62) \
  X(DOWN_RESIST, 63) /* guards power down and magic down */ \
  X(UNDEAD_RESIST, 64) \
  X(BLAST_IMMUNE, 65) \
  X(CURSE_IMMUNE, 66) \
  X(CORROSION_IMMUNE, 67) \
  X(LOWERING_IMMUNE, 68) \
  X(NO_WARP, 69) /* weight: warps and lifts leave the unit where it is */ \
  X(YELLOW_SLAYER, 70) \
  X(BREAD_DROP, 71) \
  X(MANA_DROP, 72) \
  X(MANA_DROP_TENTHS, 73) /* in tenths of a percent */ \
  X(COIN_DROP, 74) \
  X(ARROW_DROP, 75) \
  X(MEAT_DROP, 76) \
  X(WEAPON_ATTACK_UP, 77) \
  X(WEAPON_HIT_UP, 78) \
  X(SHIELD_DEFENCE_UP, 79) \
  X(SHIELD_EVASION_UP, 80) \
  X(MAX_HP_UP, 81) \
  X(MAX_MP_UP, 82) \
  X(STRENGTH_UP, 83) \
  X(DEXTERITY_UP, 84) \
  X(MAGIC_UP, 85) \
  X(STRENGTH_SHARPENED, 86) \
  X(MAGIC_SHARPENED, 87) \
  X(DEXTERITY_SHARPENED, 88) \
  X(STRENGTH_HARDENED, 89) \
  X(MAGIC_HARDENED, 90) \
  X(DEXTERITY_HARDENED, 91) \
  X(HP_REGEN_UP, 92) /* tenths of an HP a turn */ \
  X(MP_REGEN_UP, 93) \
  X(EXPLODES, 94) \
  X(THREE_WAY_ATTACK, 95) \
  X(CORNER_STRIKE, 96) /* strikes past wall corners */ \
  X(PSYCHIC_REACH, 97) /* longer reach for short spells and blows */ \
  X(WATER_WALKING, 98) \
  X(STRIKES_THROUGH_WALLS, 99) /* strikes foes inside walls */ \
  X(RANGE_UP, 100) /* cells added to a throw or shot */ \
  X(ITEM_SIGHT, 101) \
  X(MONSTER_SIGHT, 102) \
  X(TRAP_SIGHT, 103) \
  X(TRAP_SETTING, 104) /* may set traps */ \
  X(SEE_INVISIBLE, 105) \
  X(TRAP_AVOIDANCE, 106) \
  X(SCROLL_LORE, 107) \
  X(STAFF_LORE, 108) \
  X(HUNGRY, 109) /* grows hungry faster */ \
  X(SATED, 110) /* grows hungry slower */ \
  X(IRON_STOMACH, 111) /* eats rotten food unharmed */ \
  X(HAGGLE, 112) \
  X(EXPERIENCE_UP, 113) /* percent more experience */ \
  X(FIRE_COST_CUT, 114) \
  X(WATER_COST_CUT, 115) \
  X(WIND_COST_CUT, 116) \
  X(EARTH_COST_CUT, 117) \
  X(NO_ELEMENT_COST_CUT, 118) \
  X(WEAPON_MASTERY, 119) \
  X(BLUNT_MASTERY, 120) \
  X(SWORD_MASTERY, 121) \
  X(AXE_MASTERY, 122) \
  X(SHIELD_MASTERY, 123) \
  X(MAGIC_MASTERY, 124) \
  X(ARROW_MASTERY, 125) \
  X(HIT_BOOST, 126) \
  X(EVASION_BOOST, 127) \
  X(DEFENCE_BOOST, 128) \
  X(ARROW_DEFENCE_BOOST, 129) \
  X(MAGIC_DEFENCE_BOOST, 130) \
  X(MP_GAIN_RATE, 131) /* percent more MP drawn from items */ \
  X(REVIVED_HP_UP, 132) /* percent more HP, MP and attack for the monsters one revives */ \
  X(REVIVED_MP_UP, 133) \
  X(REVIVED_ATTACK_UP, 134) \
  X(FRONT_GUARD, 135) /* strong in front, weak behind */ \
  X(FULLNESS_ON_DAMAGE, 136) /* tenths of fullness regained when damaged */ \
  X(SOFT_BODY, 137) \
  X(DOLL, 138) /* a stand-in doll */ \
  X(SHOPKEEPER, 139) \
  X(TREE, 140) \
  X(FIRE_ATTRIBUTE, 141) \
  X(STONE, 142) \
  X(DRAGON, 143) \
  X(DARK_STALKER_MAKING, 144) /* a monster that falls leaves dark stalkers */ \
  X(SPLITS, 145) \
  X(TWO_MOVES_ONE_ATTACK, 146) \
  X(TWO_ACTIONS, 147) \
  X(ITEM_SYNTHESIS, 148) \
  X(SMELL_IMMUNE, 149) \
  X(PASS_WALLS, 150) \
  X(INVISIBLE, 151) \
  X(POISON, 152) \
  X(SLEEP, 153) \
  X(PARALYSIS, 154) \
  X(CONFUSION, 155) \
  X(BERSERK, 156) \
  X(CHARM, 157) \
  X(REVIVED, 158) \
  X(POWER_RISE, 159) \
  X(MAGIC_RISE, 160) \
  X(POWER_DOWN, 161) \
  X(MAGIC_DOWN, 162) \
  X(PHYS_BARRIER, 163) \
  X(MAGIC_BARRIER, 164) \
  X(LIGHT_WALL, 165) \
  X(MP_BARRIER, 166) \
  X(STORED_POWER, 167) \
  X(MAGIC_COUNTER, 168) \
  X(UNDEAD, 169) \
  X(CHAIN, 170) \
  X(INVINCIBLE, 171) \
  X(SKILL_SEAL, 172) \
  X(ABILITY_SEAL, 173) \
  X(REFLECT, 174) \
  X(LIGHT, 175) \
  X(REVIVE, 176) \
  X(FIRE_ABSORB, 177) \
  X(MAGIC_REFLECT_CHANCE, 178) /* percent chance of reflecting a spell */ \
  X(LIGHT_GUARD, 179) /* now and then raises a light wall */ \
  X(REVIVED_STEADFAST, 180) /* revived monsters are immune to lowering */ \
  X(TIME_BOMB, 181) \
  X(SEALING_STONE, 182) /* turns until a sealing stone opens */ \
  X(TWO_WEAPONS, 183) \
  X(TWO_SHIELDS, 184) \
  X(THREE_RINGS, 185) \
  X(FRAGILE, 186) /* the item may break at the end of a turn */ \
  X(RECKLESS, 187) /* worn: the MP stays 0 */ \
  X(WALL_BREAKING, 188) \
  X(TRADES_PLACES, 189) /* trades places with monsters */ \
  X(ALL_ROUND_ATTACK, 190) \
  X(GRUDGE, 191) /* worn: the item curses itself */ \
  X(ATTACKS_ALLIES, 192) /* also strikes allies beside it */ \
  X(STRONG_BOW, 193) \
  X(STEALTH, 194) /* monsters wake less */ \
  X(MONSTER_LURE, 195) /* draws monsters */ \
  X(METEOR_UP, 196) /* twice the meteors */ \
  X(ENCHANT, 197) \
  X(CHARISMA, 198) /* charm costs half the MP */ \
  X(REMOTE_BOMBS, 199) /* its bombs go off by remote control (teaches that skill) */ \
  X(REMOTE_CONTROLLED, 200) /* a bomb that goes off by remote control */ \
  X(BOMB_POWER_UP, 201) /* added to the power of the bombs one sets */ \
  X(BOMB_POWER, 202) /* a bomb's power: how many more times a chain bomb splits */ \
  X(BLAST_EXPERIENCE, 203) \
  X(SELF_COMMAND, 204) /* offers the item command that uses an item on oneself */ \
  X(NO_MONOLOGUE, 205) /* the hero keeps his monologue to himself */ \
  X(FRAIL_HEALING, 206) /* healing does four fifths */ \
  X(FRAIL_PIT, 207) /* a pit leaves 1 HP */ \
  X(FRAIL_BLAST, 208) /* explosions hurt more */ \
  X(FRAIL_HUNGER, 209) /* starves twice as fast */ \
  X(LED, 210) /* the status line shows the lamp */ \
  X(LED_BLINKS, 211) /* the lamp blinks */ \
  X(MACHINE_GUN_UP, 212) /* more machine-gun shots */ \
  X(PRAISE_1, 213) \
  X(PRAISE_2, 214) \
  X(PRAISE_3, 215) \
  X(PRAISE_4, 216) \
  X(PRAISE_5, 217) \
  X(NONE, 218) /* no ability: empty slots and innate lists */

#define ZORVA_ABILITY_ENUM(name, id) ABIL_##name = id,
// Unscoped so an id still indexes an ability array, but a bare number never converts to one:
// a rule that means an id by its number casts it on purpose.
enum AbilityId : int32_t { ZORVA_ABILITY_IDS(ZORVA_ABILITY_ENUM) };
#undef ZORVA_ABILITY_ENUM

namespace ability_ids_detail {
#define ZORVA_ABILITY_ID(name, id) id,
inline constexpr int32_t listed[] = {ZORVA_ABILITY_IDS(ZORVA_ABILITY_ID)};
#undef ZORVA_ABILITY_ID
static_assert(id_list_dense(listed) && sizeof listed / sizeof listed[0] == 219, "ability ids 0..218, one line each");
}  // namespace ability_ids_detail

// "ABIL_POISON" for 152; "?" for a number outside 0..218.
inline const char* ability_id_name(int32_t id) {
#define ZORVA_ABILITY_NAME(name, id) "ABIL_" #name,
  static const char* const names[] = {ZORVA_ABILITY_IDS(ZORVA_ABILITY_NAME)};
#undef ZORVA_ABILITY_NAME
  return id >= 0 && id <= ABIL_NONE ? names[id] : "?";
}
