#include "files/rules.h"

#include <cstring>

#include "data/skill_table.h"

int32_t rules_version = 3;

namespace {

// Column 0, 1 or 2 of the version tables below.
int version_column() {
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

}  // namespace

void rules_apply() {
  const int v = version_column();
  for (const SkillText& patch : SKILL_TEXTS) {
    char* description = skill_table[patch.skill].description;
    std::strncpy(description, patch.text[v], sizeof skill_table[0].description - 1);
    description[sizeof skill_table[0].description - 1] = '\0';
  }
  for (const SkillCost& patch : SKILL_COSTS) skill_table[patch.skill].mp_cost = patch.mp_cost[v];
}
