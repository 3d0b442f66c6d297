// Rule versions: each version writes its own values into the skill and job tables, and a later
// run under another version puts that version's values back.
#include "files/rules.h"

#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace

TEST(Rules, SkillValuesFollowTheVersion) {
  // The tables are shared with every other test: put them back afterwards.
  const int32_t saved_version = rules_version;
  static SkillRow saved_skills[SKILL_COUNT];
  std::memcpy(saved_skills, skill_table, sizeof saved_skills);
  for (const Expected& e : SEQUENCE) {
    SCOPED_TRACE(e.version);
    rules_version = e.version;
    rules_apply();
    EXPECT_EQ(skill_table[108].mp_cost, e.cost_108);
    EXPECT_EQ(skill_table[109].mp_cost, e.cost_109);
    EXPECT_STREQ(skill_table[96].description, e.staff_text);
    EXPECT_STREQ(skill_table[97].description, e.staff_text);
    EXPECT_STREQ(skill_table[102].description, e.bone_text);
    EXPECT_STREQ(skill_table[104].description, e.iron_text);
  }
  EXPECT_EQ(std::memcmp(&skill_table[100], &saved_skills[100], sizeof(SkillRow)), 0);
  std::memcpy(skill_table, saved_skills, sizeof saved_skills);
  rules_version = saved_version;
}
