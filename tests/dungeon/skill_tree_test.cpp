// The skill tree during a run: availability and reach through connectors, what learning each kind
// of node gives and when it is refused, the course's resistance amounts, the cursor's choice of the
// next node, and the tree screen's controller and scroll.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/task.h"
#include "core/task_types.h"
#include "data/job_table.h"
#include "data/skill_table.h"
#include "dungeon/menu.h"
#include "dungeon/skill_tree.h"
#include "dungeon/skill_tree_menu.h"
#include "dungeon_fixture.h"
#include "files/replay.h"
#include "platform/kit.h"
#include "platform/kit_test_support.h"
#include "screen/skill_tree_screen.h"
#include "screen/startup.h"
#include "sound_probe.h"

namespace {

// Builds a node for a test tree. Prerequisites and children are numbers of other nodes, counted by
// position in the tree. Each list gets an explicit end mark, as 0 is a valid entry, so a list
// passed in has to leave one place free for the mark.
SkillNode node(int type, int id, int amount, int x, int y, std::initializer_list<int> prerequisites = {},
               std::initializer_list<int> children = {}) {
  SkillNode n{type, id, amount, x, y, {}, {}};
  int k = 0;
  for (int p : prerequisites) n.prerequisites[k++] = p;
  n.prerequisites[k] = NODE_LIST_END;
  k = 0;
  for (int c : children) n.children[k++] = c;
  n.children[k] = NODE_LIST_END;
  return n;
}

// Order matters here: the kit starts before the sound probe, because the probe loads its sound
// files through the kit, and TearDown undoes the steps in reverse. Tests that never call set_tree
// work on the tree the player got from the base fixture.
class SkillTree : public ProbeFixture {
 protected:
  void SetUp() override {
    select_headless_without_drawing();
    // The flag is already settled here, since a derived fixture sets it in its constructor, which
    // runs before SetUp.
    if (drawing) {
      HeadlessConfig config;
      headless_configure(config);
    }
    ASSERT_EQ(KitStartup(), 0);
    ProbeFixture::SetUp();
    sounds = std::make_unique<SoundProbe>();
    replay_state = REPLAY_RECORDING;
    help_line_on = 1;
  }
  void TearDown() override {
    // The probe's destructor puts the old sound handles back, so it runs before the base fixture
    // and the kit are taken down.
    sounds.reset();
    ProbeFixture::TearDown();
    replay_state = 0;
    KitShutdown();
  }

  // The player's tree becomes these nodes, nothing learned.
  void set_tree(const std::vector<SkillNode>& nodes) {
    PlayerData* p = player_unit->player;
    // Taken by reference, so sizeof covers the whole row of one node and not a pointer. Each row
    // is marked as an end first, so the tree stops right behind the last node copied in.
    for (auto& n : p->nodes) {
      std::memset(n, 0, sizeof n);
      n[0] = NODE_END;
    }
    // A raw copy: SkillNode has to keep the same layout as a row of the player's node table, with
    // the type first.
    for (size_t i = 0; i < nodes.size(); ++i) std::memcpy(p->nodes[i], &nodes[i], sizeof(SkillNode));
    // Skills, abilities and points are left alone, so they carry over when one test calls this
    // more than once.
    std::memset(p->node_learned, 0, sizeof p->node_learned);
  }

  std::unique_ptr<SoundProbe> sounds;
  bool drawing = false;
};

class SkillTreeDrawn : public SkillTree {
 protected:
  SkillTreeDrawn() { drawing = true; }
};

// 0 attribute; 1 skill 2 -> 2 bend -> 3 junction -> {4 ability, 5 the same skill again};
// 6 score points; 7 an ability behind a bend with no prerequisite; 8 a lone empty step.
std::vector<SkillNode> small_tree() {
  // Each link is entered on both sides, as a child of the upper node and as a prerequisite of the
  // lower one. Nodes 1 and 5 hold the same skill, 2.
  return {
      node(NODE_ATTRIBUTE, ATTR_MAX_HP, 8, 0, 0),
      node(NODE_SKILL, 2, 0, 0, 100, {}, {2}),
      node(NODE_BEND, 0, 0, 0, 150, {1}, {3}),
      node(NODE_JUNCTION, 0, 0, 0, 200, {2}, {4, 5}),
      node(NODE_ABILITY, 81, 0, 0, 250, {3}),
      node(NODE_SKILL, 2, 0, 100, 250, {3}),
      node(NODE_SCORE, 0, 0, 0, -100),
      node(NODE_ABILITY, 21, 5, 200, 100, {8}),
      node(NODE_BEND, 0, 0, 200, 50, {}, {7}),
      node(NODE_EMPTY, 0, 0, 300, 100),
  };
}

}  // namespace

TEST_F(SkillTree, AvailabilityAndReachPassThroughConnectors) {
  set_tree(small_tree());
  struct Row {
    int node;
    bool available, reached;
  };
  // Bend 8 has no prerequisite, so it counts as reached without being learned, and that opens node
  // 7. Bend 2 waits for node 1, which also keeps 3 and 4 shut.
  const Row before[] = {{0, true, false}, {1, true, false}, {2, false, false}, {3, false, false},
                        {4, false, false}, {7, true, false}, {8, true, true}, {9, true, false}};
  for (const Row& r : before) {
    EXPECT_EQ(skill_node_available(r.node), r.available) << "node " << r.node;
    EXPECT_EQ(skill_node_reached(r.node), r.reached) << "node " << r.node;
  }
  player_unit->player->node_learned[1] = 1;
  // One learned skill carries through the bend and the junction, neither of which is learned
  // itself. Nodes 4 and 5 become available but not reached, as an ability or a skill has to be
  // learned for that.
  const Row after[] = {{2, true, true}, {3, true, true}, {4, true, false}, {5, true, false}};
  for (const Row& r : after) {
    EXPECT_EQ(skill_node_available(r.node), r.available) << "node " << r.node << " after learning 1";
    EXPECT_EQ(skill_node_reached(r.node), r.reached) << "node " << r.node << " after learning 1";
  }
}

TEST_F(SkillTree, LearningGivesWhatTheNodeHolds) {
  set_tree(small_tree());
  Unit* u = player_unit;
  PlayerData* p = u->player;
  // Twice what the five lessons below cost, so no refusal here can come from a lack of points.
  p->skill_points = 10;
  const int max_hp = u->max_hp, score = p->score_points, per_floor = p->score_per_floor;

  // An attribute node can be learned again and again, adding its amount each time.
  ASSERT_TRUE(skill_tree_learn(0));
  ASSERT_TRUE(skill_tree_learn(0));
  EXPECT_EQ(u->max_hp, max_hp + 16);

  // A skill that stands twice in the tree: both nodes learned, the skill listed once.
  ASSERT_TRUE(skill_tree_learn(1));
  // Node 5 was never chosen; it is marked because it holds the same skill as node 1.
  EXPECT_EQ(p->node_learned[5], 1);
  EXPECT_EQ(p->skills[0], 2);
  EXPECT_EQ(p->skills[1], SKILL_NONE);

  // An ability node of amount 0 adds 1.
  ASSERT_TRUE(skill_tree_learn(4));
  // Node 4 can be learned at this point because node 1 was learned above, so the order of these
  // calls matters.
  EXPECT_EQ(p->base_abilities[81], 1);

  ASSERT_TRUE(skill_tree_learn(6));
  // The node's own amount is 0; the 10 points and the 1 per floor come from its type.
  EXPECT_EQ(p->score_points, score + 10);
  EXPECT_EQ(p->score_per_floor, per_floor + 1);
  // Five lessons at one point each: 10 - 5 = 5. Node 5, marked along with node 1, cost nothing.
  EXPECT_EQ(p->skill_points, 5);
  EXPECT_EQ(p->node_learned[6], 1);
  // Effect 28 sounds once per lesson, whatever the node's type.
  EXPECT_EQ(sounds->played(), (std::vector<int>{28, 28, 28, 28, 28}));
}

TEST_F(SkillTree, TheRemoteBombAbilityAlsoListsItsSkill) {
  // The four attributes have different amounts, 2 to 5, so a bonus added to the wrong one shows
  // up.
  set_tree({node(NODE_ABILITY, 199, 0, 0, 0), node(NODE_ATTRIBUTE, ATTR_STRENGTH, 2, 100, 0),
            node(NODE_ATTRIBUTE, ATTR_MAGIC, 3, 200, 0), node(NODE_ATTRIBUTE, ATTR_DEXTERITY, 4, 300, 0),
            node(NODE_ATTRIBUTE, ATTR_MAX_MP, 5, 400, 0)});
  PlayerData* p = player_unit->player;
  p->skill_points = 5;
  const int str = p->str, mag = p->mag, dex = p->dex, max_mp = player_unit->max_mp;
  for (int n = 0; n < 5; ++n) ASSERT_TRUE(skill_tree_learn(n)) << n;
  EXPECT_EQ(p->base_abilities[199], 1);
  // The ability node lists skill 140 as well, though no skill node stands in this tree.
  EXPECT_EQ(p->skills[0], 140);
  EXPECT_EQ(p->str, str + 2);
  EXPECT_EQ(p->mag, mag + 3);
  EXPECT_EQ(p->dex, dex + 4);
  EXPECT_EQ(player_unit->max_mp, max_mp + 5);
}

TEST_F(SkillTree, RefusedLearningChangesNothing) {
  struct Case {
    const char* what;
    int points, node, learned_first;
  };
  // A learned_first of -1 marks nothing beforehand. Learned attribute nodes are absent from the
  // refusals because they can be learned again.
  const Case cases[] = {
      {"no points", 0, 0, -1},
      {"not available", 3, 4, -1},
      {"a learned skill", 3, 1, 1},
      {"a learned ability", 3, 7, 7},
      {"a learned empty step", 3, 9, 9},
  };
  for (const Case& c : cases) {
    set_tree(small_tree());
    PlayerData* p = player_unit->player;
    p->skill_points = c.points;
    if (c.learned_first >= 0) p->node_learned[c.learned_first] = 1;
    const int max_hp = player_unit->max_hp;
    // Moves the probe's mark to the end of the log, so the check below hears this case alone.
    sounds->played();
    EXPECT_FALSE(skill_tree_learn(c.node)) << c.what;
    EXPECT_EQ(p->skill_points, c.points) << c.what;
    EXPECT_EQ(player_unit->max_hp, max_hp) << c.what;
    EXPECT_EQ(p->skills[0], SKILL_NONE) << c.what;
    // A refusal is heard too: effect 4, once.
    EXPECT_EQ(sounds->played(), std::vector<int>{4}) << c.what;
  }
}

TEST_F(SkillTree, ResistanceNodesGiveTheCoursesAmount) {
  const int amounts[9] = {100, 100, 60, 30, 60, 100, 60, 30, 30};
  for (int c = 0; c < 9; ++c) {
    course = c;
    // The amounts are written into nodes 5 to 14 of the player's own tree, so the call has to
    // follow each change of course.
    resistance_node_amounts();
    for (int n = 5; n <= 14; ++n) EXPECT_EQ(player_node(n).amount, amounts[c]) << "course " << c << " node " << n;
  }
  EXPECT_EQ(player_node(0).amount, 8) << "other nodes keep theirs";
  course = 3;
  PlayerData* p = player_unit->player;
  p->skill_points = 1;
  resistance_node_amounts();
  char help[1024];
  skill_tree_help_text(5, help, sizeof help);
  EXPECT_NE(std::string(help).find("30"), std::string::npos) << help;
  ASSERT_TRUE(skill_tree_learn(5));
  // The ability grows by the amount the course put into the node, 30 for course 3.
  EXPECT_EQ(p->base_abilities[55], 30);
}

// Moving right from (0, 0): an unlinked node at (+100, +100) weighs 100 x 100 + 200 x 100 =
// 30,000, a linked one there 49 x 200 = 9,800, so it beats an unlinked node straight ahead
// (10,000); a node 1,000 pixels off on both axes is never chosen.
TEST_F(SkillTree, CursorMoveWeighsLinksAndDistanceAcrossTheMove) {
  struct Case {
    const char* what;
    std::vector<SkillNode> tree;
    int dx, dy, expected;
  };
  // Unlinked nodes weigh 100 per pixel along the move and 200 per pixel across it; linked ones 49
  // per pixel both ways; the lowest weight wins. In the last case the junction at x 50 is nearer,
  // but the cursor cannot rest on it and goes on to node 2.
  const Case cases[] = {
      {"unlinked diagonal node", {node(5, 0, 1, 0, 0), node(5, 1, 1, 100, 100)}, 1, 0, 1},
      {"linked beats nearer unlinked",
       {node(5, 0, 1, 0, 0, {}, {2}), node(5, 1, 1, 100, 0), node(5, 2, 1, 100, 100, {0})}, 1, 0, 2},
      {"unlinked nearer wins over unlinked diagonal",
       {node(5, 0, 1, 0, 0), node(5, 1, 1, 100, 0), node(5, 2, 1, 100, 100)}, 1, 0, 1},
      {"too far", {node(5, 0, 1, 0, 0), node(5, 1, 1, 1000, 1000)}, 1, 0, -1},
      {"nothing that way", {node(5, 0, 1, 0, 0), node(5, 1, 1, 100, 0)}, -1, 0, -1},
      {"a diagonal moves sideways", {node(5, 0, 1, 0, 0), node(5, 1, 1, 0, 100), node(5, 2, 1, 100, 0)}, 1, 1, 2},
      {"connectors are passed over",
       {node(5, 0, 1, 0, 0, {}, {1}), node(NODE_JUNCTION, 0, 0, 50, 0, {0}, {2}), node(5, 2, 1, 200, 0, {1})},
       1, 0, 2},
  };
  for (const Case& c : cases) {
    set_tree(c.tree);
    // The arguments are the start node, the anchor node and the direction; -1 means no node
    // qualifies.
    EXPECT_EQ(skill_tree_next_node(0, 0, c.dx, c.dy), c.expected) << c.what;
  }
}

TEST_F(SkillTree, EqualMovesGoToTheNodeNearestTheAnchor) {
  // From (100, 0) moving down, (0, 100) and (200, 100) weigh the same.
  set_tree({node(5, 0, 1, 0, 0), node(5, 1, 1, 100, 0), node(5, 2, 1, 200, 0), node(5, 3, 1, 0, 100),
            node(5, 4, 1, 200, 100)});
  // Both candidates weigh 100 x 100 + 200 x 100 = 30,000. Anchor 0 at x 0 is nearer to node 3 at x
  // 0, and anchor 2 at x 200 is nearer to node 4 at x 200.
  EXPECT_EQ(skill_tree_next_node(1, 0, 0, 1), 3);
  EXPECT_EQ(skill_tree_next_node(1, 2, 0, 1), 4);
  // Equal anchor distance too (the anchor is the start itself): the smaller x wins.
  EXPECT_EQ(skill_tree_next_node(1, 1, 0, 1), 3);
}

TEST_F(SkillTree, TheRealTreesScorePointsLieAboveTheFirstRow) {
  // y grows downward, so a dy of -1 moves up.
  EXPECT_EQ(skill_tree_next_node(0, 0, 0, -1), 18);
  EXPECT_EQ(player_node(18).type, NODE_SCORE);
}

TEST_F(SkillTree, TheScreenOpensOnTheFirstNodeLearnsAndCloses) {
  set_tree(small_tree());
  PlayerData* p = player_unit->player;
  p->skill_points = 1;
  Task* tree = task_create(probe, &tas_ctr_skilltree, TASK_RUNNING, nullptr, 0);
  MenuState* m = static_cast<MenuState*>(tree->work);
  EXPECT_EQ(m->cursor, 0);
  // Centring node 0 would ask for 0 - 494 and 0 - 225; the scroll stops at its lower limits, -100
  // and -50.
  EXPECT_EQ(m->scroll_x, -100);
  EXPECT_EQ(m->target_y, -50);
  ASSERT_NE(task_find_child(tree, &tas_scr_skilltreeput), nullptr);
  ASSERT_NE(task_find_child(tree, &tas_ctr_selectinput), nullptr);

  // Outside a recorded or replayed run (the playback menu's tree) the screen only shows.
  replay_state = 0;
  task_send(nullptr, tree, MENU_DECIDE, nullptr, 0);
  EXPECT_EQ(p->node_learned[0], 0);
  replay_state = REPLAY_PLAYING;
  // The move message carries dx and dy as two 32-bit integers.
  const int32_t down[2] = {0, 1};
  task_send(nullptr, tree, MENU_MOVE, down, sizeof down);
  EXPECT_EQ(m->cursor, 1);
  task_send(nullptr, tree, MENU_DECIDE, nullptr, 0);
  EXPECT_EQ(p->node_learned[1], 1);
  EXPECT_EQ(m->aux_a, 1) << "the flash node";
  EXPECT_EQ(m->aux_b, 20) << "the flash frames";
  // Neither message closes the screen or sends a reply.
  task_send(nullptr, tree, MENU_DETAIL, nullptr, 0);
  task_send(nullptr, tree, MENU_PAGE_LEFT, nullptr, 0);
  EXPECT_TRUE(answers.empty());
  task_send(nullptr, tree, MENU_CANCEL, nullptr, 0);
  // Closing costs no turn, even though a skill was learned while the screen was open.
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
}

TEST_F(SkillTree, TheCursorMoveSetsAnchorAndScrollTarget) {
  set_tree({node(5, 0, 1, 0, 0), node(5, 1, 1, 600, 0), node(5, 2, 1, 600, 400)});
  // A bare state without a task: zeroed, it has cursor and anchor on node 0. The scroll is set to
  // where the screen opens.
  MenuState m{};
  m.scroll_x = m.target_x = -100;
  m.scroll_y = m.target_y = -50;
  ASSERT_TRUE(skill_tree_move(&m, 1, 0));
  EXPECT_EQ(m.cursor, 1);
  EXPECT_EQ(m.anchor, 0) << "a straight move keeps the anchor";
  // The target puts the node 494 pixels from the left edge and, further down, 225 from the top,
  // unless a lower limit stops it: here x is 106, while y would be -225 and stays at -50.
  EXPECT_EQ(m.target_x, 600 - 494);
  EXPECT_EQ(m.target_y, -50);
  ASSERT_TRUE(skill_tree_move(&m, 0, 1));
  EXPECT_EQ(m.cursor, 2);
  EXPECT_EQ(m.target_y, 400 - 225);
  EXPECT_EQ(m.anchor, 0) << "the same column";
  // A scroll caught halfway has no say in the target, which follows from the new node alone: 0 -
  // 494, stopped at -100.
  m.scroll_x = 300;
  ASSERT_TRUE(skill_tree_move(&m, -1, 0));
  EXPECT_EQ(m.cursor, 0);
  EXPECT_EQ(m.anchor, 2) << "a sideways move onto another row turns here";
  EXPECT_EQ(m.target_x, -100);
  // Nothing lies left of node 0, so the move reports failure and the cursor stays.
  EXPECT_FALSE(skill_tree_move(&m, -1, 0));
  EXPECT_EQ(m.cursor, 0);
}

TEST_F(SkillTree, TheScrollGlidesAFifthOfTheWayEachFrame) {
  MenuState m{};
  m.target_x = 100;
  m.target_y = -100;
  std::vector<int> xs, ys;
  for (int i = 0; i < 30; ++i) {
    skill_tree_screen_step(&m);
    xs.push_back(m.scroll_x);
    ys.push_back(m.scroll_y);
  }
  // Each step adds a fifth of what is left, rounded toward zero: 100 / 5 = 20, 80 / 5 = 16, 64 / 5
  // = 12, 52 / 5 = 10, 42 / 5 = 8.
  EXPECT_EQ(std::vector<int>(xs.begin(), xs.begin() + 5), (std::vector<int>{20, 36, 48, 58, 66}));
  // The glide halts 4 short of the target, because 4 / 5 is 0 in whole numbers; the negative side
  // mirrors it.
  EXPECT_EQ(xs.back(), 96);
  EXPECT_EQ(ys.back(), -96);
  EXPECT_EQ(m.frame_count, 30);
  // The field is signed but the limit lies above INT32_MAX, hence the casts both ways. At the
  // limit the step leaves the count as it is.
  m.frame_count = static_cast<int32_t>(4026531839u);
  skill_tree_screen_step(&m);
  EXPECT_EQ(static_cast<uint32_t>(m.frame_count), 4026531839u) << "the count stops";
}

TEST_F(SkillTree, HelpAndLabelsByNodeType) {
  set_tree({node(NODE_SKILL, 3, 0, 0, 0), node(NODE_ATTRIBUTE, ATTR_DEXTERITY, 2, 0, 0),
            node(NODE_SCORE, 0, 0, 0, 0), node(NODE_JUNCTION, 0, 0, 0, 0), node(NODE_EMPTY, 0, 0, 0, 0)});
  struct Row {
    int node;
    std::string help, label;
  };
  const Row rows[] = {
      {0, std::string(skill_table[3].name) + "?" + skill_table[3].description, skill_table[3].name},
      {1, "器用さ＋2", "器用さ＋2"},
      {2, "スコア集計時にボーナスが付く。?より多く、より早く、このポイントを取得する事でボーナスは増加する。",
       "スコアポイント"},
      {3, "", ""},
      {4, "", ""},
  };
  // Both buffers serve all rows, so a connector has to write an empty string, or the score node's
  // text would still stand there.
  char help[1024], label[256];
  for (const Row& r : rows) {
    skill_tree_help_text(r.node, help, sizeof help);
    skill_tree_node_label(r.node, label, sizeof label);
    EXPECT_EQ(help, r.help) << r.node;
    EXPECT_EQ(label, r.label) << r.node;
  }
}

// The whole screen with the real tree, a learned node and its flash: every frame draws and
// shows the cursor node's help.
TEST_F(SkillTreeDrawn, FramesDrawTheWholeTree) {
  PlayerData* p = player_unit->player;
  p->skill_points = 1;
  Task* tree = task_create(probe, &tas_ctr_skilltree, TASK_RUNNING, nullptr, 0);
  task_send(nullptr, tree, MENU_DECIDE, nullptr, 0);
  MenuState* m = static_cast<MenuState*>(tree->work);
  // The decision learned the node under the cursor, which starts the flash at 20 frames; five
  // frames later 15 are left.
  ASSERT_EQ(m->aux_b, 20);
  for (int i = 0; i < 5; ++i) task_run_frame();
  EXPECT_EQ(m->aux_b, 15) << "the flash fades by one a frame";
  EXPECT_EQ(m->frame_count, 5);
}

// Learned nodes are drawn bright and unblended, learnable ones bright over what lies beneath
// (additive), the rest dim.
TEST_F(SkillTreeDrawn, NodesAreBrightGlowingOrDim) {
  // Node 0 gets marked as learned below, 1 and 3 have no prerequisite, and 2 waits for 3, which
  // stays unlearned. That gives one learned, two learnable and one dim node.
  set_tree({node(NODE_ATTRIBUTE, ATTR_MAX_HP, 1, 0, 0), node(NODE_ATTRIBUTE, ATTR_MAX_MP, 1, 100, 0),
            node(NODE_SKILL, 2, 0, 200, 0, {3}), node(NODE_SKILL, 3, 0, 300, 0, {}, {2})});
  player_unit->player->node_learned[0] = 1;
  effects_on = 1;
  int saved[10];
  for (int c = 0; c < 10; ++c) {
    saved[c] = image_handles[1948 + c];
    // Bright cells red, dim cells blue.
    const uint32_t colour = c < 5 ? 0xC80000u : 0x0000C8u;
    // Cells of one flat colour make the checks independent of the exact spot sampled inside a
    // node.
    image_handles[1948 + c] = make_image(32, 32, std::vector<uint32_t>(32 * 32, colour));
  }
  Task* tree = task_create(probe, &tas_ctr_skilltree, TASK_RUNNING, nullptr, 0);
  // A grey ground instead of black, so that additive drawing differs from plain drawing.
  fill_screen(0x101010);
  task_run_frame();
  // The screen starts scrolled to (-100, -50): node x lands at x + 107, y at y + 114.
  EXPECT_EQ(pixel_at(0 + 110, 120), 0xC80000u) << "learned";
  // 200 x 100 / 255 is 78, and 16 + 78 = 94, or 0x5E. The mask keeps red alone, since green and
  // blue still carry the ground's 0x10.
  EXPECT_EQ(pixel_at(100 + 110, 120) & 0xFF0000u, 0x5E0000u) << "learnable: 0x10 + 0xC8 x 100 / 255";
  EXPECT_EQ(pixel_at(200 + 110, 120), 0x0000C8u) << "not learnable";
  EXPECT_EQ(pixel_at(300 + 110, 120) & 0xFF0000u, 0x5E0000u) << "learnable without prerequisites";
  task_kill(tree);
  // The image handles are global, so the borrowed ones go back once the tree's task is gone.
  for (int c = 0; c < 10; ++c) image_handles[1948 + c] = saved[c];
}
