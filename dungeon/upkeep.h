// The end of every game turn for the units: the player's timed conditions and buffs run down with
// their messages, fire pillars burn down, the light guard and fragile equipment are rolled, the
// player regenerates, grows hungry (warnings, starvation) and, as the hero, needs a torch; every
// unit refreshes its target and forgets its plans, poisoned monsters suffer, defeated monsters
// leave the floor, this turn's bombs are freed, and the last floor ends when its bosses are down.
// turn_finish is the last step of every turn, once the player's step or the monsters' action
// phase is over and the room entry and experience are settled: the player's hit mark clears, a
// monster may appear, the upkeep runs, and the map memory around the player is refreshed.
#pragma once

void turn_finish();
void turn_end_upkeep();

// The message shown when the player's timed ability `id` runs out, empty for none.
const char* timed_ability_end_text(int id);
