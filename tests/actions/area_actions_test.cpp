// The area tasks, meteor showers, blast rows, bomb ring and room attacks under a probe parent that
// kills what answers it: who each one reaches and in what order, how many meteors fall, where the
// rows' blasts land, and the split of a chain bomb. Effects are replaced by a recorder where the
// test can choose them.
#include <gtest/gtest.h>

#include <vector>

#include "actions/action.h"
#include "actions/area_actions.h"
#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/shop.h"
#include "files/settings.h"
#include "screen/fx.h"
#include "../dungeon/dungeon_fixture.h"
#include "action_probe.h"

namespace {

// A single meteor that only counts itself and is over at once.
int meteors = 0;
// Answers from its init, so a shower never waits for a meteor to fall. The reply goes to the task
// that started it, which is why the probe still hears only one answer per shower.
int meteor_init(Task* task) {
  meteors += 1;
  task_send(task, task->parent, REPLY_TURN_SPENT, nullptr, 0);
  return 0;
}
const TaskType counted_meteor = {0, meteor_init, nullptr, nullptr, nullptr, "counted meteor"};

class AreaActions : public KillingProbeFixture {
 protected:
  void SetUp() override {
    KillingProbeFixture::SetUp();
    // reset() calls the virtual SetUp, so the count also starts at 0 for each case of a table.
    meteors = 0;
    frame_step = 1;
  }
  Unit* monster(int x, int y, int row = 1) {
    Unit* u = make_monster(row, x, y);
    // Abilities from the monster table, such as a reflection or a light wall, would change who is
    // struck; a test sets just the ones it needs. The direction (1, 0) lays the blast rows along
    // x.
    for (int k = 0; k < ABILITY_SLOTS; k++) u->abilities[k] = 0;
    u->dir[0] = {1, 0};
    u->slot = 0;
    return u;
  }
  // Runs a frame before it looks, so the result is at least 1, and -1 means that no answer came
  // within the limit. The replies must be empty beforehand, or an old one ends the count on the
  // first frame.
  int frames_to_answer(int limit = 2000) {
    for (int i = 1; i <= limit; i++) {
      task_run_frame();
      if (!replies.empty()) return i;
    }
    return -1;
  }
  // Keeps the order of the hits and any repeats, so comparing the list checks the sequence as well
  // as the units.
  std::vector<Unit*> targets() const {
    std::vector<Unit*> out;
    for (const RecordedHit& h : hits) out.push_back(h.target);
    return out;
  }

};

TEST_F(AreaActions, AShowerDropsAMeteorPerFifteenCellsOfTheAreaAtMostThirty) {
  struct Case {
    int x1, y1, x2, y2;  // the actor's room, or none (x1 < 0): a corridor
    int row;
    bool stronger;
    int meteors;
  };
  // The area is the room widened by one cell on each side. For the 50 x 30 room that is 52 x 32 =
  // 1664 cells, 1664 / 15 + 1 = 111, cut to 30. The stronger form doubles after the cut, giving
  // 60. The boss showers ignore the area: the room that gives 9 gives 15 and 10 there.
  const Case cases[] = {
      {-1, 0, 0, 0, 1, false, 1},          {-1, 0, 0, 0, 1, true, 2},
      {20, 20, 29, 27, 1, false, 9},        // a 10 x 8 room: 12 x 10 cells / 15 + 1
      {11, 11, 60, 40, 1, false, 30},       {11, 11, 60, 40, 1, true, 60},
      {20, 20, 29, 27, MONSTER_ICE_DRAGON, false, 15}, {20, 20, 29, 27, MONSTER_FIRE_DRAGON, false, 10},
  };
  for (const Case& c : cases) {
    reset();
    player_away();
    const bool boss = c.row != 1;
    if (c.x1 < 0) {
      rooms[0].kind = ROOM_NONE;
      map_set_tile(24, 13, TERRAIN_CORRIDOR);
    } else {
      rooms[0] = Room{ROOM_NORMAL, c.x1, c.y1, c.x2, c.y2, 0, 0, ""};
    }
    // Cell (25, 25) lies inside every room of the table; without a room the actor stands on the
    // corridor cell laid above.
    Unit* a = monster(c.x1 < 0 ? 24 : 25, c.x1 < 0 ? 13 : 25, c.row);
    a->abilities[196] = c.stronger;
    action_start(probe, a, boss ? &tas_exe_act_meteo_boss : &tas_exe_act_meteo, &counted_meteor);
    ASSERT_GT(frames_to_answer(), 0);
    EXPECT_EQ(meteors, c.meteors) << c.x1 << "," << c.y1 << " row " << c.row << (c.stronger ? " stronger" : "");
    // One answer however many meteors fell: the shower gathers their replies itself.
    EXPECT_EQ(replies, std::vector<int>{REPLY_TURN_SPENT});
  }
}

TEST_F(AreaActions, TheBlastSparesItsUserOnTheRingAndNeverStrikesTheSkippedOrALimb) {
  Unit* user = monster(30, 24);
  Unit* centre = monster(30, 25);
  Unit* ring = monster(31, 26);
  Unit* skipped = monster(29, 25);
  // Stands outside the square, but on the floor, so that an effect on the limb would have a core
  // to be passed on to and would show among the hits.
  Unit* core = monster(35, 22, MONSTER_FIRE_DRAGON);
  Unit* limb = monster(29, 26, 159);
  monster(32, 25);  // outside the square
  blast_start(probe, 30, 25, user, skipped, &recorder, &ring_recorder, fx_blast_fire);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_EQ(replies, std::vector<int>{ACT_BIGFIRE_DONE});
  // Five units stand in the 3 x 3 square, and the user, the skipped unit and the limb are left
  // out. The centre comes first with its own effect, then the ring.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].effect, &recorder);
  EXPECT_EQ(hits[0].target, centre);
  EXPECT_EQ(hits[0].user, user);
  EXPECT_EQ(hits[1].effect, &ring_recorder);
  EXPECT_EQ(hits[1].target, ring);
  (void)core;
  (void)limb;

  // The centre's own unit is struck even when it is the user; a limb on the centre is not.
  replies.clear();
  hits.clear();
  blast_start(probe, 30, 24, user, nullptr, &recorder, &ring_recorder, fx_blast_fire);
  ASSERT_GT(frames_to_answer(), 0);
  int user_hits = 0;
  for (const RecordedHit& h : hits) {
    // The units at (30, 25) and (29, 25) now lie on the ring and are struck too; only the hits on
    // the user matter here.
    if (h.target != user) continue;
    user_hits += 1;
    EXPECT_EQ(h.effect, &recorder);
  }
  EXPECT_EQ(user_hits, 1);
  replies.clear();
  hits.clear();
  blast_start(probe, 29, 26, user, nullptr, &recorder, &ring_recorder, fx_blast_fire);
  ASSERT_GT(frames_to_answer(), 0);
  // effect_apply passes an effect on a limb to its core, so a recorded hit on the core would mean
  // that the limb had been struck.
  for (const RecordedHit& h : hits) EXPECT_NE(h.target, core) << "not through the limb";
}

TEST_F(AreaActions, AreaMagicReachesEveryUnitOfTheSquare) {
  Unit* user = monster(30, 25);
  Unit* near = monster(31, 24);
  monster(32, 25);
  area_magic_start(probe, 30, 25, user, &recorder);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_EQ(replies, std::vector<int>{ACT_AREAMAGIC_DONE});
  // The user is struck like anybody else, with the same effect, and comes first from the centre;
  // the unit two cells away is not reached.
  EXPECT_EQ(targets(), (std::vector<Unit*>{user, near}));
}

TEST_F(AreaActions, AChainBombSplitsIntoFourSmallerOnes) {
  Unit* bomb = monster(30, 25, MONSTER_BOMB);
  bomb->abilities[202] = 2;
  bomb_start(probe, 30, 25);
  // The split happens while the bomb starts, before any frame runs. The count is asserted because
  // the loop below reads four items.
  ASSERT_EQ(blast_bombs->count, 4);
  const int offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int i = 0; i < 4; i++) {
    const Unit* b = static_cast<const Unit*>(blast_bombs->items[i]);
    EXPECT_EQ(b->x, 30 + offsets[i][0]);
    EXPECT_EQ(b->y, 25 + offsets[i][1]);
    EXPECT_EQ(b->bomb_dx, offsets[i][0]);
    EXPECT_EQ(b->bomb_dy, offsets[i][1]);
    // Each small bomb carries one less than the bomb it came from, 2 - 1 = 1.
    EXPECT_EQ(b->abilities[202], 1);
  }
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_EQ(replies, std::vector<int>{ACT_BOMB_DONE});
  EXPECT_EQ(bomb->burnt, 1) << "its own blast reached it";
  // The small bombs stay readable in blast_bombs after the answer, and each has been burnt as
  // well.
  for (int i = 0; i < 4; i++) EXPECT_EQ(static_cast<const Unit*>(blast_bombs->items[i])->burnt, 1);
}

TEST_F(AreaActions, TheBlastRowsFallFromSevenBehindToSevenAhead) {
  player_away();
  // The bomb row spares nobody: everything within 8 cells on its line burns, its actor too.
  Unit* a = monster(30, 25);
  // The blast centres run from 30 - 7 = 23 to 30 + 7 = 37 and each reaches one cell further, so x
  // 22 and x 38 burn and x 39 does not. The unit ahead is also one row off the line, which the
  // square still covers.
  Unit* behind = monster(22, 25);
  Unit* ahead = monster(38, 24);
  Unit* beyond = monster(39, 25);
  action_start(probe, a, &tas_exe_act_bakuenken, nullptr);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_EQ(a->burnt, 1);
  EXPECT_EQ(behind->burnt, 1);
  EXPECT_EQ(ahead->burnt, 1);
  EXPECT_EQ(beyond->burnt, 0);
  for (int i = 0; i < unit_list->count; i++)
    EXPECT_EQ(static_cast<const Unit*>(unit_list->items[i])->blast_pending, 0) << "cleared after each blast";

  // The dark row spares its actor.
  reset();
  player_away();
  // reset() has rebuilt the floor, so the earlier unit pointers are stale; a and ahead are made
  // anew and behind and beyond must not be used again.
  a = monster(30, 25);
  ahead = monster(37, 26);
  // The dark row is judged by lost HP, so both units start from the same known number.
  for (Unit* u : {a, ahead}) u->hp = u->max_hp = 5000;
  action_start(probe, a, &tas_exe_act_anenken, nullptr);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_EQ(a->hp, 5000);
  EXPECT_LT(ahead->hp, 5000);
}

TEST_F(AreaActions, TheBombRingReachesSixCellsOutInEveryDirection) {
  player_away();
  Unit* a = monster(30, 25);
  Unit* diagonal = monster(37, 32);  // beside the last ring's bomb at (36, 31)
  // Straight down the last bomb falls at (30, 31) and reaches y 32, one cell short of this unit.
  Unit* beyond = monster(30, 33);
  action_start(probe, a, &tas_exe_act_bomb_chain, nullptr);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_EQ(replies, std::vector<int>{REPLY_TURN_SPENT});
  EXPECT_EQ(a->burnt, 1);
  EXPECT_EQ(diagonal->burnt, 1);
  EXPECT_EQ(beyond->burnt, 0);
}

TEST_F(AreaActions, RoomAttacksTreatTheRoomLastGatheredFirst) {
  struct Case {
    const TaskType* action;
    bool angered;
    int expected;  // which of the cases below
  };
  // The acting order is the player, then the newer monster first: the keeper, the mirror.
  enum { REFLECTED_ONLY, REFLECTED_THEN_SHOPKEEPER, DIRECT, ALL_BUT_PLAYER, EVERYONE };
  const Case cases[] = {
      {&tas_exe_act_roomatack, false, REFLECTED_ONLY},
      {&tas_exe_act_roomatack, true, REFLECTED_THEN_SHOPKEEPER},
      {&tas_exe_act_noreflex_roomatack, false, DIRECT},
      {&tas_exe_act_nomychara_roomatack, false, ALL_BUT_PLAYER},
      {&tas_exe_act_hakai_sc_roomatack, false, EVERYONE},
  };
  for (const Case& c : cases) {
    reset();
    Unit* p = player_unit;
    Unit* mirror = monster(25, 25);
    // A reflected effect is recorded with the player as its target, so the mirror itself shows up
    // only under the action that ignores reflection.
    mirror->abilities[ABIL_REFLECT] = 1;
    Unit* keeper = monster(30, 22, MONSTER_SHOPKEEPER);
    monster(45, 25);  // outside the room
    // The shopkeeper is a target of the plain room attack only while hostile; the two actions with
    // the widest reach strike it in either state.
    shop_state.shopkeeper_hostile = c.angered;
    action_start(probe, p, c.action, &recorder);
    ASSERT_GT(frames_to_answer(), 0);
    std::vector<Unit*> expected;
    switch (c.expected) {
      case REFLECTED_ONLY: expected = {p}; break;
      case REFLECTED_THEN_SHOPKEEPER: expected = {p, keeper}; break;
      case DIRECT: expected = {mirror}; break;
      case ALL_BUT_PLAYER: expected = {p, keeper}; break;  // the mirror turns it back on the player
      // Read backwards from the acting order: the mirror's turned back effect hits the player,
      // then the keeper is struck, then the player in person, who therefore appears twice.
      case EVERYONE: expected = {p, keeper, p}; break;
    }
    EXPECT_EQ(targets(), expected) << c.action->name;
  }
}

TEST_F(AreaActions, AnEmptyRoomGoesStraightToTheClosingWait) {
  action_start(probe, player_unit, &tas_exe_act_roomatack, &recorder);
  // The fifth frame is where a five-frame wait answers at a frame_step of 1: 5 - 5 = 0, which is
  // below 1.
  EXPECT_EQ(frames_to_answer(), 5);
  EXPECT_TRUE(hits.empty());
}

TEST_F(AreaActions, TheRoomItemActionTakesTheRoomsItemsButOnlyTheTorchOfTheSpecials) {
  Unit* p = player_unit;
  for (int kind : {3, int{ITEM_STAIRS}, int{ITEM_TORCH}}) {
    FloorObject* o = item_create(kind);
    // The count grows with each append, so the three objects lie side by side on cells of their
    // own.
    o->x = 22 + static_cast<int>(floor_objects->count);
    o->y = 22;
    plist_append(floor_objects, o);
  }
  FloorObject* away = item_create(3);
  away->x = 50;
  away->y = 22;
  plist_append(floor_objects, away);
  action_start(probe, p, &tas_exe_act_room_object, &recorder);
  ASSERT_GT(frames_to_answer(), 0);
  ASSERT_EQ(hits.size(), 2u);
  // The torch was laid last and is treated first, as the room attacks treat their units. The
  // stairs are passed over, and the item at x 50 lies outside the room.
  EXPECT_EQ(hits[0].item_kind, ITEM_TORCH);
  EXPECT_EQ(hits[1].item_kind, 3);
  for (const RecordedHit& h : hits) {
    EXPECT_EQ(h.user, p);
    EXPECT_EQ(h.target, p);
  }
}

}  // namespace
