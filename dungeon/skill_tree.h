// The player's skill tree during a run: which nodes can be learned (availability and the reach of
// the link lines pass through connectors), what learning a node gives, the resistance amounts of
// the current course and the cursor's jump to the best node in a direction; the tree screen's
// controller is in dungeon/skill_tree_menu.h. The tree itself is the player's copy of the job's
// nodes (PlayerData nodes and node_learned); the screen is drawn by tas_scr_skilltreeput
// (screen/skill_tree_screen.h).
#pragma once

#include <cstdint>

#include "data/job_table.h"
#include "dungeon/units.h"

struct PlayerData;
struct Unit;

// Node n of a player's tree as a record (a copy); player_node reads the player's.
SkillNode player_node_of(const PlayerData* p, int n);
SkillNode player_node(int n);
// The number of nodes before the first end node.
int skill_tree_node_count();

// Learned, or a connector with no prerequisites or with a reached prerequisite.
bool skill_node_reached(int n);
// Learned, without prerequisites, or with a learned prerequisite (or an available connector).
bool skill_node_available(int n);
// The resistance nodes give 100, 60 or 30 by course: the player's tree takes the run's amount when
// the tree screen opens; until then its nodes hold the job table's.
void resistance_node_amounts(PlayerNodes nodes, int course);
void resistance_node_amounts();

// Learns the node for a skill point: false (SE_BAD, nothing changes) without points, for a node
// that is not available, or for a learned node other than attributes and score points.
bool skill_tree_learn(int n);
// What learning node n gives the unit (the player): it is flagged as learned, and a skill is
// listed (every node of the same skill flagged too), an ability, attribute or score points added.
// No point is spent and the stats are not clamped: the callers do that.
void skill_node_grant(Unit* unit, int n);
// Lists the skill in the first empty entry of the skill list and flags every node of the tree
// that teaches it as learned (a magic stone teaches skills this way).
void skill_learn(PlayerData* p, int skill);

// The node the cursor moves to from `from` in direction (dx, dy) with `anchor` breaking ties
// (a diagonal moves sideways); -1 when no node lies that way.
int skill_tree_next_node(int from, int anchor, int dx, int dy);
