// Monster planning: every monster decides its turn and takes its steps, and the decision of one
// unit by its behaviour record (also used for the player while charmed, berserk or revived).
#pragma once

struct Unit;

void monsters_plan_turn();
void monster_decide(Unit* unit);
