// The sound effect id space, one line per id: the names code plays effects by, the stem of each
// effect's file (start-up loads "wav/" stem ".wav" in id order) and the names as strings for
// diagnostics. Every effect plays once through play_sound_effect, but for SE_WARNING, which
// warning_loop plays looped while the player's HP is low. The list is dense: line k is id k.
#pragma once

#include "core/id_lists.h"

// X(name, id, file stem); a comment says what the sound accompanies where the name leaves it
// open.
#define ZORVA_SOUND_EFFECT_IDS(X) \
  X(FIRE, 0, "fire") \
  X(ARROW_SHOOT, 1, "arrow_shoot") \
  X(ARROW_HIT, 2, "arrow_hit") \
  X(REFLECT, 3, "mag_return") /* magic turned back: reflections, barrier flashes, ice, the trap search */ \
  X(BAD, 4, "bad") /* a refused command */ \
  X(SELECT, 5, "select") /* a menu or list opens */ \
  X(RECOVERY, 6, "recovery") \
  X(NORMAL_ATTACK, 7, "normal_atack") \
  X(SWING, 8, "furu") /* a blade swung: the rows of slashes */ \
  X(WHOOSH, 9, "through") /* something sent through the air: thrown items, arrows, bombs, meteors */ \
  X(THUNDER, 10, "thunder") /* also a unit sinking in deadly water */ \
  X(DRINK, 11, "drink") \
  X(COIN, 12, "coin") \
  X(EQUIP_ARROW, 13, "equip_arrow") /* also a choice made in the skill menus */ \
  X(EXPLOSION, 14, "explosion") \
  X(WARP, 15, "warp") \
  X(THUD, 16, "colly") /* a dull bump: a warp that does not take, a landing */ \
  X(FLAP, 17, "flappy") /* flapping wings: a call for friends */ \
  X(GET, 18, "get") \
  X(EAT, 19, "eat") \
  X(BREAK, 20, "break") \
  X(TRANSFORM, 21, "division") /* a change by magic: splits, transformations, summons, stat auras */ \
  X(MERGE, 22, "composition") /* two things made one: rings merged */ \
  X(CURSE, 23, "curse") \
  X(CORROSION, 24, "fusyoku") /* also a thrown poison */ \
  X(JOB_CHANGE, 25, "jobchange") \
  X(BLIP, 26, "pui") /* a short blip: cursor moves, page turns, keys */ \
  X(LEVEL_UP, 27, "levelup") \
  X(SKILL_TREE, 28, "skilltree") /* a node of the skill tree learned */ \
  X(MAGIC_POWER, 29, "magicpower") /* MP drawn or poured, enchantments */ \
  X(GUN, 30, "gun") \
  X(WARNING, 31, "warning") /* loops while the player's HP is low */ \
  X(SHOP, 32, "shop")

#define ZORVA_SOUND_EFFECT_ENUM(name, id, stem) SE_##name = id,
// Unscoped, so that an id passes to play_sound_effect and indexes the handle array as it is.
enum SoundEffectId : int { ZORVA_SOUND_EFFECT_IDS(ZORVA_SOUND_EFFECT_ENUM) };
#undef ZORVA_SOUND_EFFECT_ENUM

namespace sound_ids_detail {
#define ZORVA_SOUND_EFFECT_ID(name, id, stem) id,
inline constexpr int listed[] = {ZORVA_SOUND_EFFECT_IDS(ZORVA_SOUND_EFFECT_ID)};
#undef ZORVA_SOUND_EFFECT_ID
static_assert(id_list_dense(listed) && sizeof listed / sizeof listed[0] == 33, "sound effect ids 0..32, one line each");
}  // namespace sound_ids_detail

constexpr int SOUND_EFFECT_COUNT =
    static_cast<int>(sizeof sound_ids_detail::listed / sizeof sound_ids_detail::listed[0]);

// "SE_FIRE" for 0; "?" for a number outside 0..32.
inline const char* sound_effect_id_name(int id) {
#define ZORVA_SOUND_EFFECT_NAME(name, id, stem) "SE_" #name,
  static const char* const names[] = {ZORVA_SOUND_EFFECT_IDS(ZORVA_SOUND_EFFECT_NAME)};
#undef ZORVA_SOUND_EFFECT_NAME
  return id >= 0 && id < SOUND_EFFECT_COUNT ? names[id] : "?";
}
