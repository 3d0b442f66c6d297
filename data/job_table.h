// The job table: for each of the nineteen jobs its names, base stats and growth per level, a
// five-line description and its skill tree of up to 200 nodes. A run copies the job's tree (and
// the second job's) into the player's record; the tree screen reads and learns from that copy.
// A few stats and tree nodes differ by rule version: read them through rules_job (files/rules.h).
#pragma once

#include <cstdint>

enum {
  JOB_COUNT = 19,
  JOB_NONE = 19,  // second job: none
  JOB_HERO = 17,  // carries a torch, dies in the dark, talks to himself
  JOB_TREE_NODES = 200,
  NODE_LINKS = 10,
  NODE_LIST_END = 401,  // ends a prerequisite or child list
};

// Node types. Bends and junctions are connectors: points of the link lines, never learned.
enum {
  NODE_SKILL = 0,
  NODE_ABILITY = 1,
  NODE_EMPTY = 2,  // learnable, gives nothing
  NODE_BEND = 3,
  NODE_JUNCTION = 4,
  NODE_ATTRIBUTE = 5,
  NODE_SCORE = 6,
  NODE_END = 7,  // the first node of this type ends a tree
};

// Attributes raised by attribute nodes.
enum { ATTR_MAX_HP = 0, ATTR_MAX_MP = 1, ATTR_STRENGTH = 2, ATTR_MAGIC = 3, ATTR_DEXTERITY = 4 };

struct SkillNode {
  int32_t type;
  int32_t id;      // skill number, ability id or attribute, by type
  int32_t amount;  // ability value or attribute increase; 0 on an ability node means 1
  int32_t x;       // position on the tree screen in pixels; y grows downward
  int32_t y;
  int32_t prerequisites[NODE_LINKS];  // node numbers up to NODE_LIST_END
  int32_t children[NODE_LINKS];
};
static_assert(sizeof(SkillNode) == 25 * 4, "a tree node is 25 words");

struct JobRow {
  char name[256];
  char short_name[11];   // exactly 10 bytes, padded with spaces
  char abbreviation[5];  // two full-width characters
  int32_t base_hp;
  int32_t base_mp;
  int32_t hp_per_level;
  int32_t mp_per_level;
  int32_t strength;
  int32_t magic;
  int32_t dexterity;
  char description[5][256];
  SkillNode nodes[JOB_TREE_NODES];
};
static_assert(sizeof(JobRow) == 256 + 11 + 5 + 7 * 4 + 5 * 256 + JOB_TREE_NODES * 100,
              "job rows have no padding");

extern const JobRow (&job_table)[JOB_COUNT];
