// Rule versions: the game has played under three sets of rules, and a recorded run replays
// under the rules it was recorded with. rules_version selects the set; rules_apply fixes the
// chosen set for the run before it starts: the run's copies of the skill and job rows carry
// that set's skill descriptions and costs and job values. Rule differences in behaviour are
// branches on rules_version where those rules live.
#pragma once

#include <cstdint>

#include "data/job_table.h"
#include "data/skill_table.h"

extern int32_t rules_version;  // <= 1 version 1, 2 version 2, >= 3 version 3

// Builds the run's skill and job rows under the current version.
void rules_apply();
// The current rules (version 3), as every start of the program begins.
void rules_reset();

// A skill's and a job's row as the run's rules give them: read a skill's mp_cost and
// description and a job's stats and tree through these. Before the first rules_apply, the
// tables' own rows.
const SkillRow& rules_skill(int skill);
const JobRow& rules_job(int job);
