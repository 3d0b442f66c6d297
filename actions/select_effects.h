// Skills that first let the player pick one of his items or one of his skills, then act on it:
// breaking, merging and uncursing a chosen item (handed on to the item effects), drawing MP out of
// an item, recharging a staff, making arrows, reviving a monster from a piece of meat, casting two
// skills in one turn and enchanting the weapon with a chosen skill. Each opens its list as a child
// and answers its done code once the choice is carried out, cancelled or impossible, so the whole
// exchange happens inside the player's turn. Also the random enchantment, which draws its skill
// from enchant_skill_pool by itself and is used by the player and by the three monster boxes.
#pragma once

#include <cstdint>

constexpr int ENCHANT_SKILL_POOL_SIZE = 44;

// The skills a random enchantment draws from, with equal weight (skill 3 nine times over).
extern const int32_t enchant_skill_pool[ENCHANT_SKILL_POOL_SIZE];
