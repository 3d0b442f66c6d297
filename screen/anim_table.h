// The animation table: which image indices each animation row shows and for how long.
// Rows are fixed by the game's pictures: 107 + d walking and 114 + 3d + pose attacking
// (d a keypad direction), 200 to 317 the monsters (as monster_table's picture column points
// at them), 320 to 407 the floor objects and the animated window pieces (344 key prompt,
// 347/348 page arrows, 405 tree cursor, 406 flame). Every row ends with ANIM_END and every
// row shows at least one loaded picture.
#pragma once

#include <cstdint>

#include "data/picture_counts.h"  // ANIM_ROWS
#include "data/picture_ids.h"

constexpr int ANIM_PAIRS = 11;    // at most 10 frames and the end marker
constexpr int32_t ANIM_END = IMAGE_COUNT;  // one past the last picture

struct AnimFrame {
  int32_t image;  // index into image_handles, or ANIM_END
  int32_t ms;     // how long the frame shows
};

extern const AnimFrame (&anim_table)[ANIM_ROWS][ANIM_PAIRS];

// Floor object rows (the `picture` of items and traps).
enum {
  ANIM_ITEM_COIN = 320, ANIM_ITEM_SCROLL = 321, ANIM_ITEM_ARROW = 322, ANIM_ITEM_STAFF = 323,
  ANIM_ITEM_GRASS = 324, ANIM_ITEM_BREAD = 325, ANIM_ITEM_STONE = 326, ANIM_ITEM_RING = 327,
  ANIM_ITEM_MEAT = 328, ANIM_ITEM_MANA = 329, ANIM_ITEM_ORB = 330, ANIM_STAIRS_UP = 331,
  ANIM_STAIRS_DOWN = 332, ANIM_MAGIC_CIRCLE = 333, ANIM_TRAP_FIRST = 334, ANIM_KEY_PROMPT = 344,
  ANIM_PAGE_RIGHT = 347, ANIM_PAGE_LEFT = 348, ANIM_ITEM_MIRUNE = 392, ANIM_WEAPON_LIGHT = 401,
  ANIM_WEAPON_BLADE = 402, ANIM_WEAPON_HEAVY = 403, ANIM_SHIELD = 404, ANIM_TREE_CURSOR = 405,
  ANIM_FLAME = 406, ANIM_TORCH = 407,
};
