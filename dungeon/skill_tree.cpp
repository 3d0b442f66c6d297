/*
 * Answers questions about the player's skill tree and applies what learning a node changes. Two
 * recursive walks along the prerequisites decide whether a node is reached or available, passing
 * through connectors. skill_tree_learn relies on the second, takes a point, has skill_node_grant
 * apply the effect and only then settles the unit's stats and abilities. The cursor search scores
 * the nodes by weighted distance and changes nothing. Functions that go through player_unit need
 * it and its player record to exist.
 */
#include "dungeon/skill_tree.h"

#include <cstdlib>
#include <cstring>

#include "core/sound.h"
#include "data/skill_table.h"
#include "dungeon/conditions.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"

namespace {

constexpr int NO_CANDIDATE = 16777215;
// Scores from here on are dropped: at weight 100 an unlinked node 1500 units straight ahead
// (150000) is already out.
constexpr int TOO_FAR = 150000;

bool is_connector(int type) { return type == NODE_BEND || type == NODE_JUNCTION; }
bool valid_node(int n) { return n >= 0 && n < PLAYER_NODES; }
bool learned(int n) { return valid_node(n) && player_unit->player->node_learned[n] == 1; }

bool lists(const int32_t (&links)[NODE_LINKS], int n) {
  for (int32_t link : links) {
    if (link == NODE_LIST_END) return false;
    if (link == n) return true;
  }
  return false;
}

// A connector counts through its own prerequisites; the depth guard keeps a malformed tree (a
// loop of connectors in a damaged save) from recursing without end.
bool reached(int n, int depth) {
  if (!valid_node(n) || depth > PLAYER_NODES) return false;
  if (learned(n)) return true;
  const SkillNode node = player_node(n);
  if (!is_connector(node.type)) return false;
  if (node.prerequisites[0] == NODE_LIST_END) return true;
  for (int32_t p : node.prerequisites) {
    if (p == NODE_LIST_END) break;
    // The && binds before the ?:, so an invalid prerequisite falls to learned(), which answers
    // false.
    if (valid_node(p) && is_connector(player_node(p).type) ? reached(p, depth + 1) : learned(p)) return true;
  }
  return false;
}

// Unlike reached(), this looks through the prerequisites of any node type. With A, then a bend,
// then B, B is available once A is learned; A being merely available is not enough, as only
// connectors are recursed into.
bool available(int n, int depth) {
  if (!valid_node(n) || depth > PLAYER_NODES) return false;
  const SkillNode node = player_node(n);
  if (learned(n) || node.prerequisites[0] == NODE_LIST_END) return true;
  for (int32_t p : node.prerequisites) {
    if (p == NODE_LIST_END) break;
    if (valid_node(p) && is_connector(player_node(p).type) ? available(p, depth + 1) : learned(p)) return true;
  }
  return false;
}

void add_skill(PlayerData* p, int skill) {
  for (int32_t& entry : p->skills) {
    if (entry == SKILL_NONE) {
      entry = skill;
      return;
    }
  }
}

}  // namespace

// n is not range-checked, so it must already be valid; writing to the returned copy leaves the
// tree unchanged.
SkillNode player_node_of(const PlayerData* p, int n) {
  SkillNode node;
  std::memcpy(&node, p->nodes[n], sizeof node);
  return node;
}

SkillNode player_node(int n) { return player_node_of(player_unit->player, n); }

int skill_tree_node_count() {
  const PlayerData* p = player_unit->player;
  int n = 0;
  while (n < PLAYER_NODES && p->nodes[n][0] != NODE_END) ++n;
  return n;
}

bool skill_node_reached(int n) { return reached(n, 0); }
bool skill_node_available(int n) { return available(n, 0); }

void resistance_node_amounts(PlayerNodes nodes, int course) {
  static const int32_t AMOUNT_BY_COURSE[] = {100, 100, 60, 30, 60, 100, 60, 30, 30};
  if (course < 0 || course >= static_cast<int>(sizeof AMOUNT_BY_COURSE / sizeof AMOUNT_BY_COURSE[0])) return;
  for (int i = 0; i < PLAYER_NODES && nodes[i][0] != NODE_END; ++i) {
    int32_t* node = nodes[i];
    // Relies on the resistance ability ids being contiguous. Only the node's amount changes, not
    // what was already granted.
    if (node[0] == NODE_ABILITY && node[1] >= ABIL_POISON_RESIST && node[1] <= ABIL_UNDEAD_RESIST)
      node[2] = AMOUNT_BY_COURSE[course];
  }
}

void resistance_node_amounts() { resistance_node_amounts(player_unit->player->nodes, course); }

bool skill_tree_learn(int n) {
  Unit* unit = player_unit;
  PlayerData* p = unit->player;
  if (!valid_node(n)) return false;
  const SkillNode node = player_node(n);
  const bool repeatable = node.type == NODE_ATTRIBUTE || node.type == NODE_SCORE;
  // A learned node passes the availability test, so repeatable nodes need their own exception.
  // That test ignores the node's own type, hence the separate check for end nodes.
  if (p->skill_points <= 0 || !skill_node_available(n) || (learned(n) && !repeatable) ||
      node.type == NODE_END) {
    play_sound_effect(SE_BAD);
    return false;
  }
  play_sound_effect(SE_SKILL_TREE);
  p->skill_points -= 1;
  skill_node_grant(unit, n);
  // Must follow the grant, which adds raw amounts.
  unit_clamp_stats(unit);
  unit_recompute_abilities(unit);
  return true;
}

void skill_learn(PlayerData* p, int skill) {
  add_skill(p, skill);
  // The same skill elsewhere in the tree (the second job's tree too) counts as learned.
  for (int i = 0; i < PLAYER_NODES; ++i)
    if (p->nodes[i][0] == NODE_SKILL && p->nodes[i][1] == skill) p->node_learned[i] = 1;
}

void skill_node_grant(Unit* unit, int n) {
  PlayerData* p = unit->player;
  const SkillNode node = player_node_of(p, n);
  p->node_learned[n] = 1;
  switch (node.type) {
    case NODE_SKILL:
      skill_learn(p, node.id);
      break;
    case NODE_ABILITY:
      // An amount of 0 counts as one level: a base of 2 becomes 3.
      if (node.id >= 0 && node.id < ABILITY_SLOTS) p->base_abilities[node.id] += node.amount == 0 ? 1 : node.amount;
      if (node.id == ABIL_REMOTE_BOMBS) add_skill(p, SKILL_REMOTE);
      break;
    case NODE_ATTRIBUTE:
      switch (node.id) {
        case ATTR_MAX_HP: unit->max_hp += node.amount; break;
        case ATTR_MAX_MP: unit->max_mp += node.amount; break;
        case ATTR_STRENGTH: p->str += node.amount; break;
        case ATTR_MAGIC: p->mag += node.amount; break;
        case ATTR_DEXTERITY: p->dex += node.amount; break;
        default: break;
      }
      break;
    case NODE_SCORE:
      // Each such node also adds to the points of every later floor change.
      p->score_points += 10;
      p->score_per_floor += 1;
      break;
    default: break;
  }
}

int skill_tree_next_node(int from, int anchor, int dx, int dy) {
  if (!valid_node(from)) return -1;
  if (dx != 0 && dy != 0) dy = 0;  // a diagonal moves sideways
  if (dx == 0 && dy == 0) return -1;
  const SkillNode k = player_node(from);
  const SkillNode a = player_node(valid_node(anchor) ? anchor : 0);
  // Distance across the move costs double: going right, a node 30 across and 10 down scores 100 *
  // 30 + 200 * 10 = 5000, or 49 * 40 = 1960 if linked.
  const int wx = dx != 0 ? 100 : 200;
  const int wy = dy != 0 ? 100 : 200;
  int best = -1, best_d = NO_CANDIDATE, best_anchor = 0, best_x = 0, best_y = 0;
  const int count = skill_tree_node_count();
  for (int i = 0; i < count; ++i) {
    const SkillNode n = player_node(i);
    if (is_connector(n.type)) continue;
    // Only nodes strictly ahead qualify, which also rules out the starting node.
    if ((dx < 0 && n.x >= k.x) || (dx > 0 && n.x <= k.x) || (dy < 0 && n.y >= k.y) || (dy > 0 && n.y <= k.y))
      continue;
    const int ax = std::abs(n.x - k.x), ay = std::abs(n.y - k.y);
    // Linked nodes are near whatever the direction across the move.
    const bool linked = lists(k.prerequisites, i) || lists(k.children, i);
    const int d = linked ? 49 * (ax + ay) : wx * ax + wy * ay;
    if (d >= TOO_FAR) continue;
    const int to_anchor = std::abs(a.x - n.x) + std::abs(a.y - n.y);
    bool better = d < best_d;
    if (d == best_d) {
      // Equal scores go to the node nearer the anchor, then to a smaller x or larger y; otherwise
      // the lower index stays.
      better = to_anchor < best_anchor || (to_anchor == best_anchor && (n.x < best_x || n.y > best_y));
    }
    if (!better) continue;
    best = i;
    best_d = d;
    best_anchor = to_anchor;
    best_x = n.x;
    best_y = n.y;
  }
  return best;
}
