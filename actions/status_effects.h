// Effects that put a condition on their target (poison, sleep, paralysis, confusion, berserk,
// charm, seals, chain, invincibility, the time bomb, undead), that take things from it (gold, an
// item, an equipped item knocked away, an item swallowed), that rot the player's food, and two
// staff hits (the stone breaker and the blank).
#pragma once

struct EffectParams;

// The params' user steals from its target: a random carried item that is not worn from the
// player (nothing, silently, when none is drawn), or from a monster its last bag item or its drop
// item (a message tells success or failure). A player thief gets arrows onto their stack.
void steal_random_item(EffectParams* params);
