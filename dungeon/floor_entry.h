// A new run and each floor change: the run's set-up, the floor entered in its fixed order with
// the floor change recorded in (or read from) the replay log, the hero's lines, and the
// end-of-turn upkeep that closes every turn.
#pragma once

void init_new_game();
// Leaves the current floor (if any) and builds the next one; arg is recorded with the change.
void floor_enter_next(int arg);
void hero_monologue(int kind);
void turn_finish();
