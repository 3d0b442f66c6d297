// Monster behaviours on small fixture floors: stepping with wall sliding, wandering corridors and
// rooms, fleeing, the archer out of MP, the healer, the shark's burrow, once-only specials, the
// item picker, the shopkeeper guard and the ice and fire dragons.
#include "dungeon/monster_behaviours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "data/ai_records.h"
#include "data/monster_table.h"
#include "dungeon/monster_plans.h"
#include "dungeon_fixture.h"

namespace {

class Behaviours : public DungeonFixture {
 protected:
  void SetUp() override {
    DungeonFixture::SetUp();
    copies.clear();
    make_player();
  }

  // A monster of `row` whose special-skill rate is `rate`, awake, planning slot 1.
  Unit* monster(int row, int x, int y, int rate = -1) {
    Unit* unit = make_monster(row, x, y);
    if (rate >= 0) {
      copies.push_back(monster_table[row]);
      copies.back().special_rate = rate;
      unit->monster->row = &copies.back();
    }
    unit->slot = 1;
    unit->plan[1] = PLAN_UNDECIDED;
    return unit;
  }

  void corridor(int x1, int y1, int x2, int y2) {
    for (int x = x1; x <= x2; x++)
      for (int y = y1; y <= y2; y++) map_set_tile(x, y, TERRAIN_CORRIDOR);
  }

  // Rows with a changed special-skill rate; reserved so that the units' row pointers stay put.
  std::vector<MonsterRow> copies;

 public:
  Behaviours() { copies.reserve(16); }
};

TEST_F(Behaviours, StepTowardSlidesAlongBlockers) {
  struct Case {
    std::vector<std::pair<int, int>> blockers;  // slimes
    int wall_x, wall_y;                         // one wall cell, or 0
    int goal_x, goal_y;
    int step_x, step_y;
    int plan;
  };
  const Case cases[] = {
      {{}, 0, 0, 25, 25, -1, 0, PLAN_STEPPED},
      {{{29, 25}}, 0, 0, 25, 25, -1, 1, PLAN_STEPPED},              // around a blocker, lower side first
      {{{29, 25}, {29, 26}}, 0, 0, 25, 25, -1, -1, PLAN_STEPPED},   // then the upper side
      {{{29, 24}}, 0, 0, 26, 20, 0, -1, PLAN_STEPPED},             // longer on y: straight up first
      {{{29, 24}, {30, 24}}, 0, 0, 26, 20, -1, 0, PLAN_STEPPED},
      {{}, 29, 25, 29, 24, 0, -1, PLAN_STEPPED},                    // a diagonal never cuts a wall corner
      {{{29, 24}, {29, 25}, {29, 26}, {30, 24}, {30, 26}, {31, 24}, {31, 25}, {31, 26}}, 0, 0, 25, 25, 0, 0,
       PLAN_IDLE},                                                  // enclosed
      {{}, 0, 0, 30, 25, 0, 0, PLAN_IDLE},                          // its own cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "goal " << c.goal_x << "," << c.goal_y << " blockers " << c.blockers.size());
    TearDown();
    SetUp();
    if (c.wall_x) map_set_tile(c.wall_x, c.wall_y, TERRAIN_WALL);
    for (auto [x, y] : c.blockers) make_monster(1, x, y);
    Unit* u = monster(1, 30, 25);
    ai_step_toward(u, c.goal_x, c.goal_y);
    EXPECT_EQ(u->plan[1], c.plan);
    EXPECT_EQ(u->step[1].dx, c.step_x);
    EXPECT_EQ(u->step[1].dy, c.step_y);
    EXPECT_EQ(u->x, 30 + c.step_x);
    EXPECT_EQ(u->y, 25 + c.step_y);
    EXPECT_EQ(unit_grid[u->x * MAP_H + u->y], u);
    EXPECT_EQ(u->target_x, c.goal_x);
  }
}

TEST_F(Behaviours, ParalysedUnitsDoNotStep) {
  Unit* u = monster(1, 30, 25);
  u->abilities[ABIL_PARALYSIS] = 1;
  ai_step_toward(u, 25, 25);
  EXPECT_EQ(u->plan[1], PLAN_IDLE);
  EXPECT_EQ(u->x, 30);
}

TEST_F(Behaviours, CorridorWanderingNeverTurnsBackButInADeadEnd) {
  corridor(45, 40, 55, 40);
  Unit* u = monster(1, 48, 40);
  u->step[1] = {1, 0};  // came from the left
  u->last_step_slot = 1;
  u->last_plan_slot = 1;
  u->dir[1] = {1, 0};
  for (int turn = 0; turn < 7; turn++) {
    u->plan[1] = PLAN_UNDECIDED;
    ai_wander(u);
  }
  EXPECT_EQ(u->x, 55);  // ran to the end and stays there while it faces the dead end
  int turned = -1;
  for (int turn = 0; turn < 60 && turned < 0; turn++) {
    u->plan[1] = PLAN_UNDECIDED;
    ai_wander(u);
    if (u->x < 55) turned = turn;
  }
  EXPECT_GE(turned, 0);  // standing still clears its last step, and then it may go back
  EXPECT_EQ(u->step[1].dx, -1);
}

TEST_F(Behaviours, RoomWanderingAvoidsTheExitItCameBy) {
  corridor(30, 31, 30, 35);  // exit below the room
  corridor(41, 25, 45, 25);  // exit right of the room
  for (int seed = 1; seed <= 30; seed++) {
    SeedRandom(seed);
    Unit* u = monster(1, 30, 30);
    u->step[1] = {0, -1};  // just came up from (30, 31)
    u->last_step_slot = 1;
    ai_wander(u);
    EXPECT_EQ(u->target_x, 41) << seed;
    EXPECT_EQ(u->target_y, 25) << seed;
    unit_grid_remove(u);
    plist_remove(unit_list, u);
    unit_free(u);
  }
}

TEST_F(Behaviours, FleeingPicksAnExitThePlayerDoesNotBlock) {
  corridor(19, 25, 19, 25);  // exit left, beyond the player's side
  corridor(41, 28, 45, 28);  // exit right
  player_unit->x = 25;
  player_unit->y = 25;
  unit_grid_put(player_unit);
  Unit* u = monster(1, 30, 25);
  u->target = player_unit;
  ai_flee(u);
  EXPECT_EQ(u->target_x, 41);  // the nearer left exit lies past the player
  EXPECT_EQ(u->target_y, 28);
  EXPECT_EQ(u->x, 31);

  // With the player on the only exit's doorstep it runs to the far side.
  map_set_tile(41, 28, TERRAIN_WALL);
  player_unit->x = 20;
  unit_grid_put(player_unit);
  Unit* v = monster(1, 23, 22);
  v->target = player_unit;
  ai_flee(v);
  EXPECT_EQ(v->step[1].dx, 1);
  EXPECT_EQ(v->step[1].dy, -1);
}

TEST_F(Behaviours, ArcherWithoutMpFlees) {
  Unit* archer = monster(42, 30, 25, 100);  // record 5
  archer->mp = 0;
  player_unit->x = 25;
  player_unit->y = 25;
  unit_grid_put(player_unit);
  archer->dir[1] = {-1, 0};
  monster_decide(archer);
  EXPECT_EQ(archer->plan[1], PLAN_STEPPED);
  EXPECT_GT(archer->x, 30);

  Unit* full = monster(42, 30, 22, 100);
  full->dir[1] = {-1, 1};
  player_unit->x = 27;
  unit_grid_put(player_unit);
  monster_decide(full);
  EXPECT_EQ(full->plan[1], PLAN_SPECIAL_SKILL);  // the diagonal down-left line reaches the player
  EXPECT_EQ(full->dir[1].dx, -1);
  EXPECT_EQ(full->dir[1].dy, 1);
}

TEST_F(Behaviours, HealerNextToAlliesAndThePlayer) {
  struct Case {
    int who;  // 0 hurt slime, 1 unhurt slime, 2 the player
    int plan;
  };
  const Case cases[] = {{0, PLAN_SPECIAL_SKILL}, {1, PLAN_IDLE}, {2, PLAN_NORMAL_SKILL}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Unit* healer = monster(86, 22, 22, 100);
    Unit* slime = make_monster(1, 23, 22);
    if (c.who == 0) slime->hp = 1;
    healer->target = c.who == 2 ? player_unit : slime;
    ai_healer_adjacent(healer);
    EXPECT_EQ(healer->plan[1], c.plan) << c.who;
  }
}

TEST_F(Behaviours, SharkBurrowsPastItsTarget) {
  Unit* shark = monster(92, 25, 21);  // record 8
  shark->mp = shark->max_mp = 100;
  player_unit->x = 24;
  unit_grid_put(player_unit);
  make_monster(1, 26, 21);  // right behind it
  monster_decide(shark);
  EXPECT_EQ(shark->plan[1], PLAN_BURROW);
  EXPECT_EQ(shark->x, 23);
  EXPECT_EQ(shark->mp, 70);
  EXPECT_EQ(unit_grid[23 * MAP_H + 21], shark);

  // Nobody behind: a plain attack.
  Unit* other = monster(92, 30, 28);
  other->mp = other->max_mp = 100;
  player_unit->x = 29;
  player_unit->y = 28;
  unit_grid_put(player_unit);
  monster_decide(other);
  EXPECT_TRUE(other->plan[1] == PLAN_NORMAL_SKILL || other->plan[1] == PLAN_SPECIAL_SKILL);
  EXPECT_EQ(other->x, 30);
  EXPECT_EQ(other->mp, 100);
}

TEST_F(Behaviours, OnceOnlySpecialThenMelee) {
  Unit* u = monster(125, 30, 25, 0);  // record 25
  monster_decide(u);
  EXPECT_EQ(u->plan[1], PLAN_SPECIAL_SKILL);
  EXPECT_EQ(u->monster->boss_pattern, 1);
  u->plan[1] = PLAN_UNDECIDED;
  monster_decide(u);
  EXPECT_EQ(u->plan[1], PLAN_STEPPED);
}

TEST_F(Behaviours, ItemPickerGoesForItemsWhileItsBagIsEmpty) {
  Unit* goblin = monster(107, 30, 25);  // record 18
  FloorObject* item = item_create(1);
  item->x = 33;
  item->y = 25;
  plist_append(floor_objects, item);
  monster_decide(goblin);
  EXPECT_EQ(goblin->plan[1], PLAN_STEPPED);
  EXPECT_EQ(goblin->x, 31);
  goblin->x = 33;
  unit_grid_put(goblin);
  goblin->plan[1] = PLAN_UNDECIDED;
  monster_decide(goblin);
  EXPECT_EQ(goblin->plan[1], PLAN_PICK_UP);
  EXPECT_TRUE(plan_feasible(goblin));
}

class ShopGuard : public Behaviours {
 protected:
  void SetUp() override {
    Behaviours::SetUp();
    rooms[0].kind = ROOM_SHOP;
    shop_state.active = 1;
    shop_state.room = 0;
    shop_state.posts[0] = {35, 21};
    shop_state.entrances[0] = {40, 29};
  }
};

TEST_F(ShopGuard, KeeperStandsAsideUntilGoodsGoMissing) {
  struct Case {
    int stock_value, goods_count;
    bool alarm;
    int step_x, step_y;
  };
  const Case cases[] = {
      {0, 0, false, 1, -1},  // nothing taken: to its post
      {500, 1, false, 1, 1}, // goods missing: it blocks the entrance
      {0, 0, true, -1, -1},  // alarmed: after the player
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    shop_state.stock_value = c.stock_value;
    shop_state.goods_count = c.goods_count;
    shop_state.alarm = c.alarm ? 1 : 0;
    shop_state.shopkeeper_hostile = c.alarm ? 1 : 0;
    Unit* keeper = monster(MONSTER_SHOPKEEPER, 30, 25);
    monster_decide(keeper);
    EXPECT_EQ(keeper->plan[1], PLAN_STEPPED) << c.stock_value;
    EXPECT_EQ(keeper->step[1].dx, c.step_x) << c.stock_value;
    EXPECT_EQ(keeper->step[1].dy, c.step_y) << c.stock_value;
  }
}

TEST_F(ShopGuard, GoodsLyingInTheShopCountTowardTheStock) {
  FloorObject* ware = item_create(1);
  ware->item->shop_owned = 1;
  ware->x = 25;
  ware->y = 25;
  plist_append(floor_objects, ware);
  shop_state.stock_value = item_price(ware);
  shop_state.goods_count = 1;
  Unit* keeper = monster(MONSTER_SHOPKEEPER, 30, 25);
  shopkeeper_guard(keeper, 0);
  EXPECT_EQ(keeper->target_x, 35);  // its post
  ware->x = 45;  // carried out of the room
  shopkeeper_guard(keeper, 0);
  EXPECT_EQ(keeper->target_x, 40);  // the entrance
}

TEST_F(Behaviours, DragonsLowOnMpIdleOutOfReachAndStrikeNear) {
  struct Case {
    int row;
    int player_x;
    int plan, pattern;
  };
  const Case cases[] = {
      {MONSTER_ICE_DRAGON, 21, PLAN_IDLE, 9},          // far: idles, pattern untouched
      {MONSTER_ICE_DRAGON, 33, PLAN_SPECIAL_SKILL, 5}, // within x - 2..x + 4
      {MONSTER_FIRE_DRAGON, 21, PLAN_IDLE, 9},
      {MONSTER_FIRE_DRAGON, 33, PLAN_SPECIAL_SKILL, 5},
  };
  for (const Case& c : cases)
    for (int seed = 1; seed <= 8; seed++) {
      SCOPED_TRACE(testing::Message() << "row " << c.row << " player x " << c.player_x << " seed " << seed);
      TearDown();
      SetUp();
      SeedRandom(seed);
      player_unit->x = c.player_x;
      player_unit->y = 25;
      unit_grid_put(player_unit);
      Unit* dragon = monster(c.row, 30, 25);
      dragon->mp = 20;
      dragon->monster->boss_pattern = 9;
      monster_decide(dragon);
      EXPECT_EQ(dragon->plan[1], c.plan);
      EXPECT_EQ(dragon->monster->boss_pattern, c.pattern);
    }
}

TEST_F(Behaviours, DragonsAnswerThePlayersBuffs) {
  // An invincible player: the fire dragon either recovers (pattern 0) or keeps its last pattern;
  // over a few seeds both happen, and it always plans its special.
  int recovered = 0;
  for (int seed = 1; seed <= 12; seed++) {
    TearDown();
    SetUp();
    SeedRandom(seed);
    player_unit->player->timed_abilities[ABIL_INVINCIBLE] = 3;
    Unit* dragon = monster(MONSTER_FIRE_DRAGON, 30, 25);
    dragon->monster->boss_pattern = 9;
    monster_decide(dragon);
    EXPECT_EQ(dragon->plan[1], PLAN_SPECIAL_SKILL);
    EXPECT_TRUE(dragon->monster->boss_pattern == 0 || dragon->monster->boss_pattern == 9);
    recovered += dragon->monster->boss_pattern == 0;
  }
  EXPECT_GT(recovered, 0);
  EXPECT_LT(recovered, 12);

  // With monsters under bad conditions and full MP the ice dragon picks among its patterns.
  for (int seed = 1; seed <= 12; seed++) {
    TearDown();
    SetUp();
    SeedRandom(seed);
    Unit* dragon = monster(MONSTER_ICE_DRAGON, 30, 25);
    make_monster(1, 25, 28)->abilities[ABIL_POISON] = 1;
    monster_decide(dragon);
    int p = dragon->monster->boss_pattern;
    EXPECT_TRUE(p == 3 || p == 4 || p == 6) << seed;  // far from the player, not hurt
  }
}

}  // namespace
