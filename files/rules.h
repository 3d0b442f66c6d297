// Rule versions: the game has played under three sets of rules, and a recorded run replays
// under the rules it was recorded with. rules_version selects the set (1, 2 or 3).
#pragma once

#include <cstdint>

extern int32_t rules_version;  // <= 1 version 1, 2 version 2, >= 3 version 3
