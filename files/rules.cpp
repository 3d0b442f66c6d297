/*
 * Adjusts the skill and job tables to the rules version in force. rules_apply copies the base
 * tables, then overwrites the entries that differ between versions, taking one column of each
 * patch table. rules_skill and rules_job read those copies once they exist and the base tables
 * before that. Setting rules_version alone changes nothing in them: rules_apply must run
 * afterwards.
 */
#include "files/rules.h"

#include <cstring>

#include "data/ability_ids.h"

int32_t rules_version = 3;

namespace {

SkillRow run_skills[SKILL_COUNT];
JobRow run_jobs[JOB_COUNT];
bool applied = false;

// Column 0, 1 or 2 of the version tables below.
int version_column() {
  // Values outside 1..3 also get a column: 0 or less reads as version 1, 4 or more as version 3.
  if (rules_version <= 1) return 0;
  if (rules_version == 2) return 1;
  return 2;
}

const char* const STAFF_CHARGE_V1 = "ＭＰ交換の杖以外の杖に魔力を抽入して使用回数を＋１する。";
const char* const STAFF_CHARGE_V2 =
    "ＭＰ交換の杖、分裂の杖以外の杖に魔力を抽入して使用回数を＋１する。";
const char* const BONE_ARROWS_V1 = "手持ちの肉から骨の矢を４本作り出す。";
const char* const BONE_ARROWS_V2 = "手持ちの肉から骨の矢を３本作り出す。";
const char* const IRON_ARROWS_V1 = "手持ちの装備していない装備品から鉄の矢を４本作り出す。";
const char* const IRON_ARROWS_V2 = "手持ちの装備していない装備品から鉄の矢を３本作り出す。";

struct SkillText {
  int skill;
  const char* text[3];
};
const SkillText SKILL_TEXTS[] = {
    {96, {STAFF_CHARGE_V1, STAFF_CHARGE_V2, STAFF_CHARGE_V2}},
    {97, {STAFF_CHARGE_V1, STAFF_CHARGE_V2, STAFF_CHARGE_V2}},
    {102, {BONE_ARROWS_V1, BONE_ARROWS_V2, BONE_ARROWS_V2}},
    {104, {IRON_ARROWS_V1, IRON_ARROWS_V2, IRON_ARROWS_V2}},
};

struct SkillCost {
  int skill;
  int32_t mp_cost[3];
};
const SkillCost SKILL_COSTS[] = {
    {108, {45, 35, 35}},
    {109, {70, 55, 55}},
};

struct JobStat {
  int job;
  // A pointer to member lets one loop patch different columns of the row, as long as each is an
  // int32_t.
  int32_t JobRow::*field;
  int32_t value[3];
};
const JobStat JOB_STATS[] = {
    {2, &JobRow::strength, {8, 6, 6}},
    {2, &JobRow::magic, {19, 19, 19}},
    {2, &JobRow::dexterity, {8, 10, 10}},
    {6, &JobRow::mp_per_level, {3, 3, 4}},
    {12, &JobRow::base_mp, {120, 120, 130}},
};

// One word of a tree node.
struct NodeWord {
  int job, node;
  int32_t SkillNode::*field;
  int32_t value[3];
};
// Only the named word changes; the node's other words stay as job_table has them.
const NodeWord NODE_WORDS[] = {
    {8, 37, &SkillNode::amount, {7, 8, 8}},
    {8, 59, &SkillNode::id, {ABIL_CORROSION_IMMUNE, ABIL_REVIVED_STEADFAST, ABIL_REVIVED_STEADFAST}},
    {8, 66, &SkillNode::amount, {4, 5, 5}},
};

// What a tree node gives; its position and links stay.
struct NodeGift {
  int32_t type, id, amount;
};
struct NodeChange {
  int job, node;
  NodeGift value[3];
};
// Type, id and amount change together because the type decides how the id is read: node 80 gives
// skill 5 in version 1 but an ability from version 2 on.
const NodeChange NODE_CHANGES[] = {
    {18, 61,
     {{NODE_ABILITY, ABIL_REMOTE_BOMBS, 0}, {NODE_ABILITY, ABIL_FIRE_COST_CUT, 10}, {NODE_ABILITY, ABIL_FIRE_COST_CUT, 10}}},
    {18, 80,
     {{NODE_SKILL, 5, 0}, {NODE_ABILITY, ABIL_REMOTE_BOMBS, 0}, {NODE_ABILITY, ABIL_REMOTE_BOMBS, 0}}},
    {18, 86,
     {{NODE_ABILITY, ABIL_EXPLODES, 0}, {NODE_ABILITY, ABIL_ALL_ROUND_ATTACK, 0}, {NODE_ABILITY, ABIL_ALL_ROUND_ATTACK, 0}}},
    {18, 105,
     {{NODE_ABILITY, ABIL_STRIKES_THROUGH_WALLS, 0}, {NODE_ABILITY, ABIL_THREE_RINGS, 0}, {NODE_ABILITY, ABIL_THREE_RINGS, 0}}},
};

}  // namespace

void rules_apply() {
  const int v = version_column();
  // Starting from the base tables each time keeps patches of an earlier version from lingering.
  std::memcpy(run_skills, skill_table, sizeof run_skills);
  std::memcpy(run_jobs, job_table, sizeof run_jobs);
  for (const SkillText& patch : SKILL_TEXTS) {
    char* description = run_skills[patch.skill].description;
    std::strncpy(description, patch.text[v], sizeof run_skills[0].description - 1);
    // strncpy writes no terminator when the text fills the whole count.
    description[sizeof run_skills[0].description - 1] = '\0';
  }
  for (const SkillCost& patch : SKILL_COSTS) run_skills[patch.skill].mp_cost = patch.mp_cost[v];
  for (const JobStat& patch : JOB_STATS) run_jobs[patch.job].*patch.field = patch.value[v];
  for (const NodeWord& patch : NODE_WORDS)
    run_jobs[patch.job].nodes[patch.node].*patch.field = patch.value[v];
  for (const NodeChange& patch : NODE_CHANGES) {
    SkillNode& node = run_jobs[patch.job].nodes[patch.node];
    node.type = patch.value[v].type;
    node.id = patch.value[v].id;
    node.amount = patch.value[v].amount;
  }
  applied = true;
}

void rules_reset() {
  // The copies keep their old contents, but nothing reads them until rules_apply refills them.
  rules_version = 3;
  applied = false;
}

// The index is not checked. A reference obtained before rules_apply still points at the base row
// afterwards, so fetch it again.
const SkillRow& rules_skill(int skill) { return applied ? run_skills[skill] : skill_table[skill]; }

const JobRow& rules_job(int job) { return applied ? run_jobs[job] : job_table[job]; }
