// The skill table: every skill the player learns from a skill tree and that monsters use as
// their normal and special skills. A row names the skill, its base MP cost and element, the
// action task that carries it out, the effect that action starts on its target, and the effect
// a normal attack carries while the skill is enchanted onto the weapon.
// A few costs and descriptions differ by rule version: read mp_cost and description through
// rules_skill (files/rules.h).
#pragma once

#include <cstdint>

#include "core/task.h"

enum {
  SKILL_COUNT = 146,
  SKILL_NONE = 146,  // the empty entry of a skill list

  // Skills the rules name.
  SKILL_NORMAL_ATTACK = 0,
  SKILL_BURROW = 14,             // 潜行: under the unit in front, two cells on
  SKILL_MAKE_DOLL = 32,          // ドール作成
  SKILL_CHARM = 66,              // 魅了
  SKILL_PICK_UP_ITEM = 67,       // アイテムを拾う: what lies underfoot
  SKILL_EAT_ITEM = 68,           // 落ちているアイテムを食べる: what lies underfoot
  SKILL_MIMIC = 70,              // ものまね: stands for the skill last remembered
  SKILL_OFFERING_TO_VOID = 74,   // 虚無への供物
  SKILL_DOUBLE_CAST = 123,       // 連続魔法
  SKILL_REMOTE = 140,            // リモコン: sets off the last remote bomb
};

// Elements of a skill; the last letter of its description names it. No skill has element 4 or
// 5, and neither has a cost cut.
enum { ELEMENT_FIRE = 0, ELEMENT_WIND = 1, ELEMENT_WATER = 2, ELEMENT_EARTH = 3, ELEMENT_NONE = 6 };

struct SkillRow {
  int32_t id;
  int32_t mp_cost;
  int32_t element;
  const TaskType* action;
  const TaskType* effect;          // for the meteor showers: the single meteor's action type
  const TaskType* enchant_effect;  // null: the skill cannot be enchanted
  char name[256];
  char description[256];
  char use_message[256];           // appended to the user's name; empty for most skills
};

extern const SkillRow skill_table[SKILL_COUNT];
