// Rule versions: each version gives the run its own skill and job values, and a later run under
// another version gets that version's values.
#include "files/rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "data/job_table.h"
#include "data/skill_table.h"

namespace {

struct Expected {
  int32_t version;
  int32_t cost_108, cost_109;
  const char* staff_text;  // skills 96 and 97
  const char* bone_text;   // skill 102
  const char* iron_text;   // skill 104
};

const char* const STAFF_1 = "ＭＰ交換の杖以外の杖に魔力を抽入して使用回数を＋１する。";
const char* const STAFF_2 = "ＭＰ交換の杖、分裂の杖以外の杖に魔力を抽入して使用回数を＋１する。";
const char* const BONE_1 = "手持ちの肉から骨の矢を４本作り出す。";
const char* const BONE_2 = "手持ちの肉から骨の矢を３本作り出す。";
const char* const IRON_1 = "手持ちの装備していない装備品から鉄の矢を４本作り出す。";
const char* const IRON_2 = "手持ちの装備していない装備品から鉄の矢を３本作り出す。";

// In the order runs could happen: a version 3 run, a version 1 replay, back to version 3, and
// values outside 1..3 that select the nearest version.
const Expected SEQUENCE[] = {
    {3, 35, 55, STAFF_2, BONE_2, IRON_2}, {1, 45, 70, STAFF_1, BONE_1, IRON_1},
    {3, 35, 55, STAFF_2, BONE_2, IRON_2}, {2, 35, 55, STAFF_2, BONE_2, IRON_2},
    {0, 45, 70, STAFF_1, BONE_1, IRON_1}, {7, 35, 55, STAFF_2, BONE_2, IRON_2},
};

// Puts the version back after a test.
class Rules : public ::testing::Test {
 protected:
  void SetUp() override { saved_version_ = rules_version; }
  void TearDown() override { rules_version = saved_version_; }
  int32_t saved_version_ = 0;
};

}  // namespace

TEST_F(Rules, SkillValuesFollowTheVersion) {
  for (const Expected& e : SEQUENCE) {
    SCOPED_TRACE(e.version);
    rules_version = e.version;
    rules_apply();
    EXPECT_EQ(rules_skill(108).mp_cost, e.cost_108);
    EXPECT_EQ(rules_skill(109).mp_cost, e.cost_109);
    EXPECT_STREQ(rules_skill(96).description, e.staff_text);
    EXPECT_STREQ(rules_skill(97).description, e.staff_text);
    EXPECT_STREQ(rules_skill(102).description, e.bone_text);
    EXPECT_STREQ(rules_skill(104).description, e.iron_text);
  }
  EXPECT_EQ(std::memcmp(&rules_skill(100), &skill_table[100], sizeof(SkillRow)), 0);
}

TEST_F(Rules, JobValuesFollowTheVersion) {
  struct Gift {
    int32_t type, id, amount;
  };
  struct Job {
    int32_t version;
    int32_t strength_2, dexterity_2, mp_per_level_6, base_mp_12;
    int32_t amount_8_37, id_8_59, amount_8_66;
    Gift node_18_61, node_18_80;
  };
  const Job sequence[] = {
      {3, 6, 10, 4, 130, 8, 180, 5, {NODE_ABILITY, 114, 10}, {NODE_ABILITY, 199, 0}},
      {1, 8, 8, 3, 120, 7, 67, 4, {NODE_ABILITY, 199, 0}, {NODE_SKILL, 5, 0}},
      {2, 6, 10, 3, 120, 8, 180, 5, {NODE_ABILITY, 114, 10}, {NODE_ABILITY, 199, 0}},
      {3, 6, 10, 4, 130, 8, 180, 5, {NODE_ABILITY, 114, 10}, {NODE_ABILITY, 199, 0}},
  };
  const SkillNode before_61 = rules_job(18).nodes[61];
  for (const Job& e : sequence) {
    SCOPED_TRACE(e.version);
    rules_version = e.version;
    rules_apply();
    EXPECT_EQ(rules_job(2).strength, e.strength_2);
    EXPECT_EQ(rules_job(2).magic, 19);
    EXPECT_EQ(rules_job(2).dexterity, e.dexterity_2);
    EXPECT_EQ(rules_job(6).mp_per_level, e.mp_per_level_6);
    EXPECT_EQ(rules_job(12).base_mp, e.base_mp_12);
    EXPECT_EQ(rules_job(8).nodes[37].amount, e.amount_8_37);
    EXPECT_EQ(rules_job(8).nodes[59].id, e.id_8_59);
    EXPECT_EQ(rules_job(8).nodes[66].amount, e.amount_8_66);
    for (auto [node, expected] : {std::pair{61, e.node_18_61}, std::pair{80, e.node_18_80}}) {
      const SkillNode& n = rules_job(18).nodes[node];
      EXPECT_EQ(n.type, expected.type) << "node " << node;
      EXPECT_EQ(n.id, expected.id) << "node " << node;
      EXPECT_EQ(n.amount, expected.amount) << "node " << node;
    }
  }
  // Only what the node gives changes; its place in the tree stays.
  const SkillNode& after_61 = rules_job(18).nodes[61];
  EXPECT_EQ(after_61.x, before_61.x);
  EXPECT_EQ(after_61.y, before_61.y);
  EXPECT_EQ(std::memcmp(after_61.prerequisites, before_61.prerequisites, sizeof before_61.prerequisites), 0);
  EXPECT_EQ(std::memcmp(after_61.children, before_61.children, sizeof before_61.children), 0);
}

// The tables hold the version 1 values, so version 1 changes nothing but the four descriptions.
TEST_F(Rules, CompiledInTablesAreVersionOne) {
  rules_version = 1;
  rules_apply();
  for (int job = 0; job < JOB_COUNT; job++)
    EXPECT_EQ(std::memcmp(&rules_job(job), &job_table[job], sizeof(JobRow)), 0) << "job " << job;
  for (int skill : {108, 109}) EXPECT_EQ(rules_skill(skill).mp_cost, skill_table[skill].mp_cost);
}
