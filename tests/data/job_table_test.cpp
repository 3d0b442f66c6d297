// The job table against the game's fixed values, and the skill trees' shape: the tree screen
// draws links from both ends, the set-up copies trees up to their end node, and a player must be
// able to reach every node by learning from the top.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/job_table.h"
#include "data/sjis_fields.h"
#include "data/skill_table.h"

namespace {

// Counts the nodes before the end node, which is itself not counted. The result -1 means that the
// array has no end node, so a tree may fill at most JOB_TREE_NODES - 1 entries.
int tree_size(const JobRow& job) {
  for (int i = 0; i < JOB_TREE_NODES; ++i)
    if (job.nodes[i].type == NODE_END) return i;
  return -1;
}

// NODE_EMPTY is not among the connectors, so the reachability test treats an empty node as one to
// be learned.
bool is_connector(const SkillNode& n) { return n.type == NODE_BEND || n.type == NODE_JUNCTION; }

// Stops at the end mark, whose value never reaches the caller. A list without the mark yields all
// NODE_LINKS entries, which looks like a full list, so terminated has to be checked separately.
std::vector<int> links(const int32_t (&list)[NODE_LINKS]) {
  std::vector<int> out;
  for (int32_t v : list) {
    if (v == NODE_LIST_END) break;
    out.push_back(v);
  }
  return out;
}

bool terminated(const int32_t (&list)[NODE_LINKS]) {
  for (int32_t v : list)
    if (v == NODE_LIST_END) return true;
  return false;
}

struct JobFacts {
  const char* name;
  const char* short_name;
  int hp, mp, hp_level, mp_level, strength, magic, dexterity, nodes;
};

// In job order, since entry j is compared with job_table[j]. Short names must come to ten bytes:
// longer names are cut to five full-width characters and shorter ones padded, so the spaces inside
// the quotes count.
const JobFacts kJobs[JOB_COUNT] = {
    {"ゴッドハンド", "ゴッドハン", 150, 150, 4, 4, 13, 13, 13, 70},
    {"ブラックナイト", "ブラックナ", 160, 130, 5, 3, 14, 9, 11, 112},
    {"アークウィザード", "アークウィ", 120, 160, 3, 5, 8, 19, 8, 88},
    {"アサシン", " アサシン ", 140, 140, 4, 4, 11, 8, 15, 108},
    {"パラディン", "パラディン", 150, 120, 4, 3, 10, 14, 10, 133},
    {"ルーンメイデン", "ルーンメイ", 130, 150, 3, 4, 11, 13, 10, 87},
    {"スカウト", " スカウト ", 140, 120, 3, 3, 10, 9, 18, 69},
    {"モンク", "　モンク　", 160, 130, 5, 5, 12, 10, 7, 87},
    {"ネクロマンサー", "ネクロマン", 110, 160, 2, 4, 8, 15, 12, 90},
    {"スキルマスター", "スキルマス", 120, 150, 3, 3, 9, 14, 10, 121},
    {"アーチャー", "アーチャー", 140, 110, 4, 2, 10, 8, 18, 124},
    {"バーサーカー", "バーサーカ", 180, 100, 5, 2, 17, 5, 10, 127},
    {"シーフ", "　シーフ　", 130, 120, 3, 3, 10, 8, 15, 72},
    {"ファイター", "ファイター", 150, 100, 4, 2, 15, 6, 11, 90},
    {"マジシャン", "マジシャン", 100, 160, 2, 4, 5, 16, 10, 87},
    {"プリンセス", "プリンセス", 120, 120, 3, 2, 10, 10, 10, 89},
    {"スペランカー", "スペランカ", 80, 180, 1, 5, 16, 13, 11, 90},
    {"しんのゆうしゃ", "しんのゆう", 150, 150, 3, 3, 14, 10, 10, 80},
    {"ボンバーマン", "ボンバーマ", 130, 150, 3, 4, 6, 10, 12, 107},
};

TEST(JobTable, RowsMatchTheGameData) {
  for (int j = 0; j < JOB_COUNT; ++j) {
    const JobRow& row = job_table[j];
    const JobFacts& f = kJobs[j];
    SCOPED_TRACE(j);
    EXPECT_STREQ(row.name, f.name);
    EXPECT_STREQ(row.short_name, f.short_name);
    EXPECT_EQ(row.base_hp, f.hp);
    EXPECT_EQ(row.base_mp, f.mp);
    EXPECT_EQ(row.hp_per_level, f.hp_level);
    EXPECT_EQ(row.mp_per_level, f.mp_level);
    EXPECT_EQ(row.strength, f.strength);
    EXPECT_EQ(row.magic, f.magic);
    EXPECT_EQ(row.dexterity, f.dexterity);
    EXPECT_EQ(tree_size(row), f.nodes);
  }
}

TEST(JobTable, LabelsAndTextsFitTheirFields) {
  for (const JobRow& row : job_table) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(std::strlen(row.short_name), 10u);
    EXPECT_EQ(std::strlen(row.abbreviation), 4u);
    EXPECT_TRUE(sjis_fields::full_width_only(row.abbreviation));  // two full-width characters
    EXPECT_TRUE(sjis_text_well_formed(row.name));
    EXPECT_TRUE(sjis_text_well_formed(row.short_name));
    EXPECT_TRUE(sjis_text_well_formed(row.abbreviation));
    for (const char* line : row.description) {
      // The end must be found first, because the next check takes the line as a C string and has
      // no length to stop at.
      ASSERT_NE(std::memchr(line, 0, 256), nullptr);
      EXPECT_TRUE(sjis_text_well_formed(line));
    }
  }
  // Short names are padded: half-width spaces around jobs 3 and 6, full-width around 7 and 12.
  EXPECT_EQ(job_table[3].short_name[0], ' ');
  EXPECT_EQ(job_table[6].short_name[9], ' ');
  EXPECT_EQ(std::string(job_table[7].short_name, 2), "　");
  EXPECT_EQ(std::string(job_table[12].short_name + 8, 2), "　");
  for (int j = 0; j < JOB_COUNT; ++j) {
    // Jobs 0 and 17 have no description, so all their lines must be blank; for the other jobs not
    // one line may be.
    const bool blank = j == 0 || j == 17;
    for (const char* line : job_table[j].description) EXPECT_EQ(line[0] == 0, blank) << j;
  }
}

TEST(JobTable, TreeNodeTotalsAcrossAllJobs) {
  std::map<int, int> counts;
  for (const JobRow& row : job_table) {
    const int n = tree_size(row);
    ASSERT_GT(n, 0);
    for (int i = 0; i < n; ++i) ++counts[row.nodes[i].type];
  }
  // The seven totals add up to 1831, the sum of the node counts in kJobs, so adding a node to a
  // tree means changing one number here and one there. The 19 score nodes are one for each job.
  EXPECT_EQ(counts[NODE_SKILL], 525);
  EXPECT_EQ(counts[NODE_ABILITY], 924);
  EXPECT_EQ(counts[NODE_EMPTY], 29);
  EXPECT_EQ(counts[NODE_BEND], 37);
  EXPECT_EQ(counts[NODE_JUNCTION], 180);
  EXPECT_EQ(counts[NODE_ATTRIBUTE], 117);
  EXPECT_EQ(counts[NODE_SCORE], 19);
}

// Every tree starts with the five attributes in a row, has one score-point node above them and
// the ten resistances, and names only skills, abilities and attributes that exist.
TEST(JobTable, EveryTreeHasTheCommonShapeAndValidIds) {
  for (int j = 0; j < JOB_COUNT; ++j) {
    const JobRow& row = job_table[j];
    const int n = tree_size(row);
    SCOPED_TRACE(j);
    for (int k = 0; k < 5; ++k) {
      const SkillNode& a = row.nodes[k];
      EXPECT_EQ(a.type, NODE_ATTRIBUTE);
      EXPECT_EQ(a.id, k);
      EXPECT_EQ(a.x, 100 * k);
      EXPECT_EQ(a.y, 0);
      EXPECT_TRUE(links(a.prerequisites).empty());
    }
    int score = 0;
    // A multiset, so that a resistance placed twice shows up as a mismatch at the end; a set would
    // hide it.
    std::multiset<int> resistances;
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < n; ++i) {
      const SkillNode& node = row.nodes[i];
      EXPECT_TRUE(cells.insert({node.x, node.y}).second) << "two nodes on one spot, node " << i;
      switch (node.type) {
        case NODE_SKILL:
          // ASSERT ends the test here, because the id is used to index skill_table just below.
          ASSERT_GE(node.id, 0);
          ASSERT_LT(node.id, SKILL_COUNT);
          // Every learnable skill is one the player can carry out (the mimic stands for another).
          EXPECT_TRUE(skill_table[node.id].action != nullptr || node.id == SKILL_MIMIC) << i;
          break;
        case NODE_ABILITY:
          EXPECT_GE(node.id, 0);
          EXPECT_LE(node.id, 217) << i;
          // An ability may have amount 0, as node 61 of job 18 does, whereas an attribute node
          // needs more than 0.
          EXPECT_GE(node.amount, 0) << i;
          if (node.id >= 55 && node.id <= 64) resistances.insert(node.id);
          break;
        case NODE_ATTRIBUTE:
          EXPECT_GE(node.id, ATTR_MAX_HP);
          EXPECT_LE(node.id, ATTR_DEXTERITY);
          EXPECT_GT(node.amount, 0) << i;
          break;
        case NODE_SCORE:
          ++score;
          EXPECT_EQ(node.x, 0);
          EXPECT_EQ(node.y, -100);
          EXPECT_TRUE(links(node.prerequisites).empty());
          EXPECT_TRUE(links(node.children).empty());
          break;
        case NODE_EMPTY:
        case NODE_BEND:
        case NODE_JUNCTION:
          break;
        default:
          ADD_FAILURE() << "unknown node type " << node.type << " at " << i;
      }
    }
    EXPECT_EQ(score, 1);
    EXPECT_EQ(resistances, (std::multiset<int>{55, 56, 57, 58, 59, 60, 61, 62, 63, 64}));
  }
}

// Links stand in both nodes, end with 401 within ten entries and point inside the tree.
TEST(JobTable, LinksAreTerminatedInRangeAndSymmetric) {
  for (int j = 0; j < JOB_COUNT; ++j) {
    const JobRow& row = job_table[j];
    const int n = tree_size(row);
    SCOPED_TRACE(j);
    for (int i = 0; i < n; ++i) {
      const SkillNode& node = row.nodes[i];
      // Termination comes first, for links cannot tell an unterminated list from a full one. The
      // range checks below are ASSERTs too, because the numbers are used as indexes right after.
      ASSERT_TRUE(terminated(node.prerequisites)) << i;
      ASSERT_TRUE(terminated(node.children)) << i;
      for (int p : links(node.prerequisites)) {
        ASSERT_GE(p, 0);
        ASSERT_LT(p, n);
        EXPECT_NE(p, i);
        // The link must stand at the other end as well: in job 0, node 17 lists 16 as a child and
        // node 16 lists 17 as its prerequisite. The loop over children repeats this the other way,
        // since each loop alone misses links that are entered only on the far side.
        const std::vector<int> back = links(row.nodes[p].children);
        EXPECT_NE(std::find(back.begin(), back.end(), i), back.end()) << "Parents Error " << i;
      }
      for (int c : links(node.children)) {
        ASSERT_GE(c, 0);
        ASSERT_LT(c, n);
        const std::vector<int> back = links(row.nodes[c].prerequisites);
        EXPECT_NE(std::find(back.begin(), back.end(), i), back.end()) << "Children Error " << i;
      }
    }
  }
}

// Learning from nothing, with unlimited points, reaches every node: a node is available when it
// has no prerequisites or one of them is learned, connectors passing availability through.
TEST(JobTable, EveryNodeCanBeReachedByLearning) {
  for (int j = 0; j < JOB_COUNT; ++j) {
    const JobRow& row = job_table[j];
    const int n = tree_size(row);
    std::vector<char> learned(n, 0);
    std::vector<char> open(n, 0);  // available (learnable nodes) or reached (connectors)
    // Passes repeat until one opens nothing. Nodes are visited in array order, so a node whose
    // prerequisite stands later waits for the next pass: in job 0, 16 follows 17, which follows
    // 31. A pass that leads to another has opened at least one node, so the loop ends after at
    // most n + 1 passes.
    bool changed = true;
    while (changed) {
      changed = false;
      for (int i = 0; i < n; ++i) {
        if (open[i]) continue;
        const std::vector<int> pre = links(row.nodes[i].prerequisites);
        bool ok = pre.empty();
        // One prerequisite is enough. A connector counts when it is open, because it is never
        // marked learned; any other node counts only once learned.
        for (int p : pre) ok = ok || (is_connector(row.nodes[p]) ? open[p] : learned[p]);
        if (!ok) continue;
        open[i] = 1;
        if (!is_connector(row.nodes[i])) learned[i] = 1;
        changed = true;
      }
    }
    // A closed ring of nodes that need only each other would never open and fails here.
    for (int i = 0; i < n; ++i) EXPECT_TRUE(open[i]) << "job " << j << " node " << i;
  }
}

TEST(JobTable, FirstJobsTellingNodes) {
  const JobRow& god = job_table[0];
  const int amounts[5] = {8, 8, 1, 1, 1};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(god.nodes[k].amount, amounts[k]);
  // Nodes 5 to 14 carry resistances 55 to 64 in one column, from y = 100 to y = 550 in steps of
  // 50, without links; having no prerequisites, they are open from the start.
  for (int k = 0; k < 10; ++k) {
    const SkillNode& r = god.nodes[5 + k];
    EXPECT_EQ(r.type, NODE_ABILITY);
    EXPECT_EQ(r.id, 55 + k);
    EXPECT_EQ(r.x, 900);
    EXPECT_EQ(r.y, 100 + 50 * k);
    EXPECT_TRUE(links(r.prerequisites).empty());
    EXPECT_TRUE(links(r.children).empty());
  }
  struct Telling {
    int node, skill, x, y;
    std::vector<int> pre, children;
  };
  // Each row gives node, skill id, x, y, prerequisites and children. The lists are compared as
  // vectors, so their order counts too.
  const Telling telling[] = {
      {15, 3, 0, 100, {}, {65}},
      {16, 4, 0, 350, {17}, {}},
      {17, 9, 0, 300, {31}, {16}},
  };
  for (const Telling& t : telling) {
    const SkillNode& node = god.nodes[t.node];
    SCOPED_TRACE(t.node);
    EXPECT_EQ(node.type, NODE_SKILL);
    EXPECT_EQ(node.id, t.skill);
    EXPECT_EQ(node.x, t.x);
    EXPECT_EQ(node.y, t.y);
    EXPECT_EQ(links(node.prerequisites), t.pre);
    EXPECT_EQ(links(node.children), t.children);
  }
  EXPECT_STREQ(skill_table[god.nodes[15].id].name, "ファイヤーボール２");
}

// The nodes that rule versions rewrite hold the first version's values in the compiled table.
TEST(JobTable, RuleVersionNodesStartAtTheFirstVersion) {
  struct Expect {
    int job, node, type, id, amount;
  };
  // The nodes are addressed by position, so inserting a node before one of them shifts it and
  // fails here.
  const Expect rows[] = {
      {8, 37, NODE_ABILITY, 76, 7}, {8, 66, NODE_ABILITY, 76, 4},
      {18, 61, NODE_ABILITY, 199, 0}, {18, 80, NODE_SKILL, 5, 0},
      {18, 86, NODE_ABILITY, 94, 0}, {18, 105, NODE_ABILITY, 99, 0},
  };
  for (const Expect& e : rows) {
    const SkillNode& node = job_table[e.job].nodes[e.node];
    SCOPED_TRACE(e.node);
    EXPECT_EQ(node.type, e.type);
    EXPECT_EQ(node.id, e.id);
    EXPECT_EQ(node.amount, e.amount);
  }
  // Node 59 is checked for type and id only; its amount is not pinned by this test.
  EXPECT_EQ(job_table[8].nodes[59].type, NODE_ABILITY);
  EXPECT_EQ(job_table[8].nodes[59].id, 67);
}

}  // namespace
