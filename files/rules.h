// Rule versions: the game has played under three sets of rules, and a recorded run replays
// under the rules it was recorded with. rules_version selects the set; rules_apply writes the
// chosen set's values into the skill and job tables before each run. Rule differences in
// behaviour are branches on rules_version where those rules live.
#pragma once

#include <cstdint>

extern int32_t rules_version;  // <= 1 version 1, 2 version 2, >= 3 version 3

// Writes the current version's skill descriptions and costs and job values into the tables.
void rules_apply();
// The current rules (version 3), as every start of the program begins.
void rules_reset();
