// The end of every game turn for the units: the player's timed conditions and buffs run down with
// their messages, fire pillars burn down, the light guard and fragile equipment are rolled, the
// player regenerates, grows hungry (warnings, starvation) and, as the hero, needs a torch; every
// unit refreshes its target and forgets its plans, poisoned monsters suffer, defeated monsters
// leave the floor, this turn's bombs are freed, and the last floor ends when its bosses are down.
#pragma once

void turn_end_upkeep();

// The message shown when the player's timed ability `id` runs out, empty for none.
const char* timed_ability_end_text(int id);
