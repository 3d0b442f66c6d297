// Monster behaviours on small fixture floors: stepping with wall sliding, wandering corridors and
// rooms, fleeing, the archer out of MP, the healer, the shark's burrow, once-only specials, the
// item picker, the shopkeeper guard, the ice and fire dragons, and the records that step at
// random, support their allies, steal, throw, eat, enchant, follow a smell or shoot by chance.
#include "dungeon/monster_behaviours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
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

// The first seed under which `draws`, which makes the draws a behaviour makes in the order it
// makes them, answers true; the generator is left seeded with it.
void seed_where(const std::function<bool()>& draws) {
  for (int seed = 1; seed < 100000; seed++) {
    SeedRandom(seed);
    if (draws()) {
      SeedRandom(seed);
      return;
    }
  }
  ADD_FAILURE() << "no seed gives those draws";
}

enum Callback { ADJACENT, APPROACH, FALLBACK };

void call(int record, Callback which, Unit* unit) {
  const AiRecord& r = ai_records[record];
  (which == ADJACENT ? r.adjacent : which == APPROACH ? r.approach : r.fallback)(unit);
}

// The player where each callback finds its target: beside the monster at (30, 25) on (29, 25),
// further in the room on (27, 25), or lost to it far down a corridor on (60, 25).
void player_for(Callback which) {
  if (which == FALLBACK)
    for (int x = 41; x <= 60; x++) map_set_tile(x, 25, TERRAIN_CORRIDOR);
  unit_grid_remove(player_unit);
  player_unit->x = which == ADJACENT ? 29 : which == APPROACH ? 27 : 60;
  player_unit->y = 25;
  unit_grid_put(player_unit);
}

// True when the target cell lies on the ring just outside room 0 (20..40 x 20..30): a wandering
// monster's chosen exit.
bool heads_for_an_exit(const Unit* u) {
  return u->target_x == 19 || u->target_x == 41 || u->target_y == 19 || u->target_y == 31;
}

TEST_F(Behaviours, ErraticRecordsTakeARandomStepOneTimeInTwo) {
  // Records 10 and 11 first draw 0..1; a 0 (1 in 2) takes the first move named, a 1 the other.
  // Beside the target: the random step (dx, then dy, each -1..1) or an attack. In the room: the
  // random step or an approach, toward the player when there is no target. Lost, record 10
  // wanders or steps at random; record 11 does as in the room.
  enum Move { RANDOM_STEP, ATTACK, APPROACH_PLAYER, WANDER };
  struct Case {
    int record;
    Callback callback;
    int first_draw;
    Move move;
  };
  const Case cases[] = {
      {10, ADJACENT, 0, RANDOM_STEP},  {10, ADJACENT, 1, ATTACK},     {10, APPROACH, 0, RANDOM_STEP},
      {10, APPROACH, 1, APPROACH_PLAYER}, {10, FALLBACK, 0, WANDER}, {10, FALLBACK, 1, RANDOM_STEP},
      {11, ADJACENT, 1, ATTACK},       {11, FALLBACK, 0, RANDOM_STEP}, {11, FALLBACK, 1, APPROACH_PLAYER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record " << c.record << " callback " << c.callback << " draw "
                                    << c.first_draw);
    TearDown();
    SetUp();
    // The player beside it (31, 25), further in the room (34, 25), or lost to it in a corridor.
    if (c.callback == FALLBACK) corridor(41, 25, 60, 25);
    place(player_unit, c.callback == ADJACENT ? 31 : c.callback == APPROACH ? 34 : 60, 25);
    Unit* u = monster(5, 30, 25, 0);
    if (c.callback == ADJACENT) u->target = player_unit;
    int dx = 0, dy = 0;
    seed_where([&] {
      if (random_between(0, 1) != c.first_draw) return false;
      if (c.move != RANDOM_STEP) return true;
      dx = random_between(-1, 1);
      dy = random_between(-1, 1);
      return (dx != 0 || dy != 0) && !(dx == 1 && dy == 0 && c.callback == ADJACENT);
    });
    call(c.record, c.callback, u);
    switch (c.move) {
      case RANDOM_STEP:
        EXPECT_EQ(u->plan[1], PLAN_STEPPED);
        EXPECT_EQ(u->x, 30 + dx);
        EXPECT_EQ(u->y, 25 + dy);
        break;
      case ATTACK:
        EXPECT_EQ(u->plan[1], PLAN_NORMAL_SKILL);
        EXPECT_EQ(u->x, 30);
        break;
      case APPROACH_PLAYER:
        EXPECT_EQ(u->target, player_unit);
        EXPECT_EQ(u->plan[1], PLAN_STEPPED);
        EXPECT_EQ(u->x, 31);
        EXPECT_EQ(u->y, 25);
        break;
      case WANDER:
        EXPECT_EQ(u->plan[1], PLAN_STEPPED);
        EXPECT_TRUE(heads_for_an_exit(u)) << u->target_x << "," << u->target_y;
        break;
    }
  }
}

TEST_F(Behaviours, SupportersBuffAlliesThatLackTheBuffAndStrikeEnemies) {
  // Beside its target a supporter attacks (rate 100: the special; rate 0: the normal skill),
  // then: an ally keeps the special only while it lacks the buff (record 12 the colour's rise,
  // 1: 159, 2: 160, 3: 167; record 13 two actions, 147; record 14 the colour's barrier, 1: 163,
  // 2: 164, 3: 165), else the supporter idles; the player is struck with the normal skill.
  struct Case {
    int record, colour, rate;
    bool at_player;
    int ally_has;  // an ability the ally already has, or 0
    int plan;
  };
  const Case cases[] = {
      {12, 1, 100, false, 0, PLAN_SPECIAL_SKILL},
      {12, 1, 100, false, 159, PLAN_IDLE},
      {12, 2, 100, false, 159, PLAN_SPECIAL_SKILL},
      {12, 2, 100, false, 160, PLAN_IDLE},
      {12, 3, 100, false, 167, PLAN_IDLE},
      {12, 1, 0, false, 0, PLAN_IDLE},
      {12, 1, 100, true, 0, PLAN_NORMAL_SKILL},
      {13, 1, 100, false, 0, PLAN_SPECIAL_SKILL},
      {13, 1, 100, false, 147, PLAN_IDLE},
      {14, 1, 100, false, 163, PLAN_IDLE},
      {14, 2, 100, false, 163, PLAN_SPECIAL_SKILL},
      {14, 3, 100, false, 165, PLAN_IDLE},
      {14, 3, 0, true, 0, PLAN_NORMAL_SKILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record " << c.record << " colour " << c.colour << " rate " << c.rate
                                    << " player " << c.at_player << " has " << c.ally_has);
    TearDown();
    SetUp();
    place(player_unit, 29, 25);
    Unit* ally = make_monster(1, 31, 25);
    if (c.ally_has) ally->abilities[c.ally_has] = 1;
    Unit* u = monster(17, 30, 25, c.rate);
    u->colour = c.colour;
    u->target = c.at_player ? player_unit : ally;
    call(c.record, ADJACENT, u);
    EXPECT_EQ(u->plan[1], c.plan);
    EXPECT_EQ(u->x, 30);
  }
}

TEST_F(Behaviours, SupportersLostInARoomGoToItsCentre) {
  // Room 0 spans 20..40 x 20..30: its centre is ((20 + 40) / 2, (20 + 30) / 2) = (30, 25). In a
  // corridor the supporter wanders instead.
  for (int record : {12, 13, 14}) {
    SCOPED_TRACE(record);
    TearDown();
    SetUp();
    Unit* u = monster(17, 35, 22, 0);
    call(record, FALLBACK, u);
    EXPECT_EQ(u->target_x, 30);
    EXPECT_EQ(u->target_y, 25);
    EXPECT_EQ(u->x, 34);
    EXPECT_EQ(u->y, 23);
  }
  corridor(45, 40, 55, 40);
  Unit* u = monster(17, 50, 40, 0);
  u->dir[1] = {1, 0};
  call(12, FALLBACK, u);
  EXPECT_EQ(u->plan[1], PLAN_STEPPED);
  EXPECT_EQ(u->y, 40) << "along the corridor";
}

TEST_F(Behaviours, ThievesAndThrowersMindTheirBags) {
  // The thief (record 17) walks up while its bag is empty and shoots along a line once it holds
  // something. The thrower (record 19) with an empty bag goes for the nearest item in its room
  // and takes it when on it (from beside its target too); with an empty bag and no item it
  // attacks or approaches; holding something it attacks beside the target and in the room plans
  // its special at its special rate, else approaches.
  enum Setting { EMPTY, ITEM_AHEAD, ITEM_UNDER, FULL };
  struct Case {
    int record;
    Callback callback;
    Setting setting;
    int rate;
    int plan;
    int x;  // where it stands afterwards (it starts at 30)
  };
  const Case cases[] = {
      {17, APPROACH, EMPTY, 100, PLAN_STEPPED, 29},
      {17, APPROACH, FULL, 100, PLAN_SPECIAL_SKILL, 30},
      {19, ADJACENT, ITEM_AHEAD, 100, PLAN_STEPPED, 31},
      {19, ADJACENT, ITEM_UNDER, 100, PLAN_PICK_UP, 30},
      {19, ADJACENT, EMPTY, 100, PLAN_SPECIAL_SKILL, 30},
      {19, ADJACENT, FULL, 0, PLAN_NORMAL_SKILL, 30},
      {19, APPROACH, ITEM_AHEAD, 100, PLAN_STEPPED, 31},
      {19, APPROACH, EMPTY, 100, PLAN_STEPPED, 29},
      {19, APPROACH, FULL, 100, PLAN_SPECIAL_SKILL, 30},
      {19, APPROACH, FULL, 0, PLAN_STEPPED, 29},
      {19, FALLBACK, ITEM_AHEAD, 0, PLAN_STEPPED, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record " << c.record << " callback " << c.callback << " setting "
                                    << c.setting << " rate " << c.rate);
    TearDown();
    SetUp();
    player_for(c.callback);
    Unit* u = monster(c.record == 17 ? 80 : 109, 30, 25, c.rate);
    u->target = player_unit;
    u->dir[1] = {-1, 0};
    u->mp = u->max_mp = 200;
    if (c.setting == FULL) plist_append(u->monster->bag, item_create(1));
    if (c.setting == ITEM_AHEAD || c.setting == ITEM_UNDER) {
      FloorObject* item = item_create(1);
      item->x = c.setting == ITEM_AHEAD ? 33 : 30;
      item->y = 25;
      plist_append(floor_objects, item);
    }
    call(c.record, c.callback, u);
    EXPECT_EQ(u->plan[1], c.plan);
    EXPECT_EQ(u->x, c.x);
  }
}

TEST_F(Behaviours, ItemEatersSwallowOnlyWhileSynthesisHasRoom) {
  // Record 16 (row 20: item synthesis 148, item limit 1). With an empty bag it attacks; its
  // special stays only while it has 148 and has taken in fewer items than the limit, else the
  // normal skill. With something in its bag it draws 0..1: 0 (1 in 2) attacks unless the target
  // is the player, and then flees; 1 attacks. In the room it flees while holding something.
  struct Case {
    Callback callback;
    bool holding;
    int first_draw;  // -1: no draw
    bool synthesis;
    int received;
    int plan;
    int x;
  };
  const Case cases[] = {
      {ADJACENT, false, -1, true, 0, PLAN_SPECIAL_SKILL, 30},
      {ADJACENT, false, -1, true, 1, PLAN_NORMAL_SKILL, 30},
      {ADJACENT, false, -1, false, 0, PLAN_NORMAL_SKILL, 30},
      {ADJACENT, true, 0, true, 0, PLAN_STEPPED, 31},
      {ADJACENT, true, 1, true, 0, PLAN_SPECIAL_SKILL, 30},
      {APPROACH, true, -1, true, 0, PLAN_STEPPED, 31},
      {APPROACH, false, -1, true, 0, PLAN_STEPPED, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "callback " << c.callback << " holding " << c.holding << " draw "
                                    << c.first_draw << " synthesis " << c.synthesis << " received " << c.received);
    TearDown();
    SetUp();
    player_for(c.callback);
    Unit* u = monster(20, 30, 25, 100);
    u->target = player_unit;
    u->abilities[ABIL_ITEM_SYNTHESIS] = c.synthesis;
    u->monster->items_received = c.received;
    ASSERT_EQ(monster_item_limit(*unit_row(u)), 1);
    if (c.holding) plist_append(u->monster->bag, item_create(1));
    if (c.first_draw >= 0) seed_where([&] { return random_between(0, 1) == c.first_draw; });
    call(16, c.callback, u);
    EXPECT_EQ(u->plan[1], c.plan);
    EXPECT_EQ(u->x, c.x);
  }
}

int first_kind_of_category(int category) {
  for (const ItemRow& row : item_table)
    if (row.category == category) return row.id;
  return -1;
}

TEST_F(Behaviours, MeatAndSmellDrawEatersToWhatLiesInTheirRoom) {
  // Record 20 goes for meat, record 22 for a smelly item, lying in its room on no other unit: it
  // steps toward it, and on it plans to eat; with none it does its usual move (attack, approach,
  // wander). Meat does not draw record 22, nor a smelly loaf record 20.
  enum Lying { NOTHING, MEAT, SMELLY };
  struct Case {
    int record;
    Callback callback;
    Lying lying;
    bool under;  // it lies under the eater
    int plan;
    int x;
  };
  const Case cases[] = {
      {20, ADJACENT, MEAT, false, PLAN_STEPPED, 31},   {20, ADJACENT, MEAT, true, PLAN_EAT, 30},
      {20, APPROACH, MEAT, false, PLAN_STEPPED, 31},   {20, FALLBACK, MEAT, false, PLAN_STEPPED, 31},
      {20, ADJACENT, NOTHING, false, PLAN_NORMAL_SKILL, 30}, {20, APPROACH, NOTHING, false, PLAN_STEPPED, 29},
      {20, ADJACENT, SMELLY, false, PLAN_NORMAL_SKILL, 30},
      {22, ADJACENT, SMELLY, false, PLAN_STEPPED, 31}, {22, APPROACH, SMELLY, true, PLAN_EAT, 30},
      {22, ADJACENT, MEAT, false, PLAN_NORMAL_SKILL, 30}, {22, APPROACH, NOTHING, false, PLAN_STEPPED, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record " << c.record << " callback " << c.callback << " lying "
                                    << c.lying << " under " << c.under);
    TearDown();
    SetUp();
    player_for(c.callback);
    Unit* u = monster(110, 30, 25, 0);
    u->target = player_unit;
    if (c.lying != NOTHING) {
      FloorObject* item = item_create(first_kind_of_category(c.lying == MEAT ? CAT_MEAT : CAT_BREAD));
      item->item->smell = c.lying == SMELLY;
      item->x = c.under ? 30 : 34;
      item->y = 25;
      plist_append(floor_objects, item);
    }
    call(c.record, c.callback, u);
    EXPECT_EQ(u->plan[1], c.plan);
    EXPECT_EQ(u->x, c.x);
  }
}

TEST_F(Behaviours, EnchantersEnchantThemselvesWhileUnenchanted) {
  // Record 21 draws 0..99 first: below 31, and not yet enchanted (197), it plans its special;
  // else its usual move (here an attack with the normal skill, or an approach).
  struct Case {
    Callback callback;
    int draw;
    bool enchanted;
    int plan;
  };
  const Case cases[] = {
      {ADJACENT, 30, false, PLAN_SPECIAL_SKILL}, {ADJACENT, 31, false, PLAN_NORMAL_SKILL},
      {ADJACENT, 0, true, PLAN_NORMAL_SKILL},    {APPROACH, 0, false, PLAN_SPECIAL_SKILL},
      {APPROACH, 31, false, PLAN_STEPPED},       {FALLBACK, 30, false, PLAN_SPECIAL_SKILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "callback " << c.callback << " draw " << c.draw << " enchanted "
                                    << c.enchanted);
    TearDown();
    SetUp();
    player_for(c.callback);
    Unit* u = monster(113, 30, 25, 0);
    u->target = player_unit;
    u->abilities[ABIL_ENCHANT] = c.enchanted;
    seed_where([&] { return random_between(0, 99) == c.draw; });
    call(21, c.callback, u);
    EXPECT_EQ(u->plan[1], c.plan);
  }
}

TEST_F(Behaviours, RangedChanceByRow) {
  // By row, a reach and a chance: the target within the reach on both axes and visible, then a
  // draw of 0..99 at most the chance (7 means 8 %) plans the special. Rows 8 (3, 7), 9 (6, 9),
  // 10 (10, 11), 34 (3, 25), 35 (8, 25), 36 (15, 25), 64 and 65 (6, 20); other rows never.
  // Out of reach or out of sight nothing is drawn.
  struct Case {
    int row;
    int dx, dy;  // the player from the monster at (30, 25)
    int draw;    // -1: no draw is made
    bool invisible;
    bool special;
  };
  const Case cases[] = {
      {8, -3, 3, 7, false, true},     {8, -3, 3, 8, false, false},   {8, -4, 0, -1, false, false},
      {8, 0, -3, 0, true, false},     {9, -6, 0, 9, false, true},    {9, -6, 0, 10, false, false},
      {10, -10, 0, 11, false, true},  {10, -10, 5, 12, false, false}, {34, 3, 0, 25, false, true},
      {35, 8, 5, 25, false, true},    {35, 9, 0, -1, false, false},  {36, -9, 5, 25, false, true},
      {36, -9, 5, 26, false, false},  {64, 6, 0, 20, false, true},   {65, 6, -5, 21, false, false},
      {65, 7, 0, -1, false, false},   {1, -1, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " at " << c.dx << "," << c.dy << " draw " << c.draw);
    TearDown();
    SetUp();
    place(player_unit, 30 + c.dx, 25 + c.dy);
    player_unit->abilities[ABIL_INVISIBLE] = c.invisible;
    Unit* u = monster(c.row, 30, 25);  // the row itself: the reach goes by the row's number
    u->target = player_unit;
    uint32_t untouched = 0;
    if (c.draw >= 0) {
      seed_where([&] { return random_between(0, 99) == c.draw; });
    } else {
      SeedRandom(77);
      untouched = random_next();
      SeedRandom(77);
    }
    EXPECT_EQ(ai_ranged_chance(u), c.special);
    if (c.draw < 0) {
      EXPECT_EQ(random_next(), untouched) << "nothing drawn";
    }
  }
}

TEST_F(Behaviours, RangedChanceAimsAtThePlayerWithoutATarget) {
  // Without a target the player is aimed at, unless the monster is charmed or revived. Record 26
  // plans the special on a hit of the chance, else its usual move.
  place(player_unit, 28, 25);
  Unit* u = monster(8, 30, 25);
  seed_where([] { return random_between(0, 99) == 0; });
  EXPECT_TRUE(ai_ranged_chance(u));
  EXPECT_EQ(u->target, player_unit);
  for (int id : {ABIL_CHARM, ABIL_REVIVED}) {
    u->target = nullptr;
    u->abilities[id] = 1;
    seed_where([] { return random_between(0, 99) == 0; });
    EXPECT_FALSE(ai_ranged_chance(u)) << id;
    u->abilities[id] = 0;
  }
  u->target = player_unit;
  seed_where([] { return random_between(0, 99) == 0; });
  call(26, APPROACH, u);
  EXPECT_EQ(u->plan[1], PLAN_SPECIAL_SKILL);
  u->plan[1] = PLAN_UNDECIDED;
  seed_where([] { return random_between(0, 99) == 8; });
  call(26, APPROACH, u);
  EXPECT_EQ(u->plan[1], PLAN_STEPPED);
  EXPECT_EQ(u->x, 29);
}

}  // namespace
