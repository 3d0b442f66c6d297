// Monster planning on the small fixture floor: the side and record of a unit, target choice by
// targeting rule, which slots get planned against fast and slow players, attack feasibility,
// spawning during play and the population of a new floor with dens and lairs.
#include "dungeon/monster_plans.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "data/ai_records.h"
#include "data/appearance_table.h"
#include "data/monster_table.h"
#include "dungeon/run_values.h"
#include "dungeon/state_hash.h"
#include "dungeon_fixture.h"

namespace {

int record_index(const AiRecord* r) { return r ? static_cast<int>(r - ai_records) : -1; }

uint64_t draws_so_far() {
  int index = 0;
  random_state_words(&index);
  return static_cast<uint64_t>(index);
}

class MonsterPlans : public DungeonFixture {
 protected:
  void SetUp() override {
    DungeonFixture::SetUp();
    make_player();
  }

  // A monster of row 1 that follows the given record, awake, on the cell.
  Unit* with_record(int record, int x, int y) {
    Unit* unit = make_monster(1, x, y);
    rows[used] = monster_table[1];
    rows[used].ai_normal = &ai_records[record];
    unit->monster->row = &rows[used++];
    return unit;
  }

  MonsterRow rows[8];
  int used = 0;
};

TEST_F(MonsterPlans, SideAndRecordOfAUnit) {
  Unit* player = player_unit;
  Unit* slime = make_monster(1, 25, 25);
  EXPECT_TRUE(on_player_side(player));
  EXPECT_FALSE(on_player_side(slime));
  EXPECT_EQ(unit_ai_record(player), nullptr);

  struct Case {
    Unit* unit;
    int ability;
    int record;
  };
  const Case cases[] = {
      {player, ABIL_BERSERK, AI_RECORD_BERSERK},       {player, ABIL_CHARM, AI_RECORD_CHARMED_PLAYER},
      {player, ABIL_REVIVED, AI_RECORD_CHARMED_PLAYER}, {slime, ABIL_BERSERK, AI_RECORD_BERSERK},
      {slime, ABIL_CONFUSION, AI_RECORD_CONFUSED},      {slime, ABIL_CHARM, 37},
      {slime, ABIL_REVIVED, 37},                        {slime, ABIL_ABILITY_SEAL, 3},
  };
  for (const Case& c : cases) {
    c.unit->abilities[c.ability] = 1;
    EXPECT_EQ(record_index(unit_ai_record(c.unit)), c.record) << c.ability;
    if (c.ability == ABIL_CHARM || c.ability == ABIL_REVIVED) {
      EXPECT_TRUE(on_player_side(c.unit));
    }
    c.unit->abilities[c.ability] = 0;
  }

  // A smelly item in its room draws it, unless it is immune to smells.
  FloorObject* item = item_create(1);
  item->item->smell = 1;
  item->x = 30;
  item->y = 22;
  plist_append(floor_objects, item);
  EXPECT_EQ(record_index(unit_ai_record(slime)), AI_RECORD_SMELL);
  slime->abilities[149] = 1;
  EXPECT_EQ(record_index(unit_ai_record(slime)), 3);
}

// U at (25, 22) chooses among the player (21, 21), a doll (24, 22), a bomb (26, 22), which is
// never a target, a plain monster (27, 22) and a farther one (29, 22).
TEST_F(MonsterPlans, TargetByRule) {
  Unit* doll = make_monster(MONSTER_DOLL, 24, 22);
  make_monster(MONSTER_BOMB, 26, 22);
  Unit* near = make_monster(1, 27, 22);
  Unit* far = make_monster(1, 29, 22);
  enum Who { PLAYER, DOLL, NEAR, FAR, NONE };
  struct Case {
    int record;
    bool far_hurt;
    Who expected;
  };
  const Case cases[] = {
      {3, false, DOLL},    // rule 0: the nearest of the player's side
      {1, false, PLAYER},  // rule 1: dolls do not count
      {48, false, NEAR},   // rule 3: the nearest of the other side
      {2, false, DOLL},    // rule 4: anyone but bombs and sealing stones
      {15, true, FAR},     // rule 10: the hurt only
      {15, false, DOLL},   // rule 10 with nobody hurt: the nearest of the player's side
      {49, false, NEAR},   // rule 12: the player is unhurt, so the nearest other monster
      {47, false, PLAYER}, // rule 6: the nearest lies 3 away, so the player
      {23, false, NEAR},   // rule 11
      {37, false, NEAR},   // rule 5
  };
  for (const Case& c : cases) {
    far->hp = c.far_hurt ? 1 : far->max_hp;
    Unit* u = with_record(c.record, 25, 22);
    monster_pick_target(u);
    const Unit* who[] = {player_unit, doll, near, far, nullptr};
    EXPECT_EQ(u->target, who[c.expected]) << "record " << c.record;
    unit_grid_remove(u);
    plist_remove(unit_list, u);
    unit_free(u);
    used = 0;
  }
}

TEST_F(MonsterPlans, LoneTargetsFallBackToThePlayerOrNobody) {
  // Rule 5 with nobody around picks the player only while it can see the player.
  Unit* ally_hunter = with_record(37, 39, 29);
  monster_pick_target(ally_hunter);
  EXPECT_EQ(ally_hunter->target, player_unit);
  player_unit->abilities[ABIL_INVISIBLE] = 1;
  monster_pick_target(ally_hunter);
  EXPECT_EQ(ally_hunter->target, nullptr);
  player_unit->abilities[ABIL_INVISIBLE] = 0;

  // A boss part alone in a corridor still targets the player.
  for (int x = 50; x <= 60; x++) map_set_tile(x, 40, TERRAIN_CORRIDOR);
  Unit* dragon = make_monster(MONSTER_ICE_DRAGON, 55, 40);
  monster_pick_target(dragon);
  EXPECT_EQ(dragon->target, player_unit);
  // A plain monster there sees nobody.
  Unit* slime = make_monster(1, 58, 40);
  monster_pick_target(slime);
  EXPECT_EQ(slime->target, nullptr);
}

// One awake slime at (30, 21) walks toward the player at (21, 21) in the same room.
TEST_F(MonsterPlans, SlotsPlannedAgainstFastAndSlowPlayers) {
  struct Case {
    int ability;      // of the monster: 0, 146 two moves, 147 two actions
    bool fast_player; // the player has 147
    int half_turn;    // monster_half_turn before
    int under;        // on the cell of its first step: 1 a fire pillar, 2 a revealed trap that
                      // will catch it (the player lays traps for monsters), 3 one that will not
    int plan0, plan1, half_after;
  };
  const Case cases[] = {
      {0, false, 0, 0, PLAN_NONE, PLAN_STEPPED, 0},
      {ABIL_TWO_ACTIONS, false, 0, 0, PLAN_STEPPED, PLAN_STEPPED, 0},
      {ABIL_TWO_MOVES_ONE_ATTACK, false, 0, 0, PLAN_STEPPED, PLAN_STEPPED, 0},
      {ABIL_TWO_MOVES_ONE_ATTACK, false, 0, 1, PLAN_STEPPED, PLAN_NONE, 0},
      {ABIL_TWO_MOVES_ONE_ATTACK, false, 0, 2, PLAN_STEPPED, PLAN_NONE, 0},
      {ABIL_TWO_MOVES_ONE_ATTACK, false, 0, 3, PLAN_STEPPED, PLAN_STEPPED, 0},
      {ABIL_TWO_ACTIONS, false, 0, 1, PLAN_STEPPED, PLAN_NONE, 0},
      {ABIL_TWO_ACTIONS, true, 0, 0, PLAN_NONE, PLAN_STEPPED, 1},
      {0, true, 0, 0, PLAN_NONE, PLAN_STEPPED, 1},
      {0, true, 1, 0, PLAN_NONE, PLAN_NONE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ability " << c.ability << " fast " << c.fast_player << " half "
                                    << c.half_turn << " under " << c.under);
    Unit* slime = make_monster(1, 30, 21);
    slime->abilities[c.ability] = c.ability ? 1 : 0;
    player_unit->abilities[ABIL_TWO_ACTIONS] = c.fast_player ? 1 : 0;
    player_unit->player->monster_half_turn = static_cast<uint8_t>(c.half_turn);
    if (c.under == 1) fire_pillar_add(29, 21);
    player_unit->abilities[104] = c.under == 2 ? 1 : 0;
    if (c.under >= 2) {
      FloorObject* trap = trap_create(0);
      trap->x = 29;
      trap->y = 21;
      trap->noticed = 1;
      plist_append(floor_objects, trap);
    }
    monsters_plan_turn();
    EXPECT_EQ(slime->plan[0], c.plan0);
    EXPECT_EQ(slime->plan[1], c.plan1);
    EXPECT_EQ(player_unit->player->monster_half_turn, c.half_after);
    int steps = (c.plan0 == PLAN_STEPPED) + (c.plan1 == PLAN_STEPPED);
    EXPECT_EQ(slime->x, 30 - steps);
    unit_grid_remove(slime);
    plist_remove(unit_list, slime);
    unit_free(slime);
    while (fire_pillars->count) unit_free(static_cast<Unit*>(plist_pop(fire_pillars)));
    while (floor_objects->count) floor_object_free(static_cast<FloorObject*>(plist_pop(floor_objects)));
  }
}

TEST_F(MonsterPlans, SleepersStayIdleAndWakeOnlyBesideThePlayer) {
  Unit* far = make_monster(1, 30, 25);
  Unit* near = make_monster(1, 22, 22);
  far->abilities[ABIL_SLEEP] = near->abilities[ABIL_SLEEP] = 1;
  far->plan[1] = near->plan[1] = PLAN_UNDECIDED;
  far->slot = near->slot = 1;
  uint64_t before = draws_so_far();
  monster_decide(far);
  EXPECT_EQ(draws_so_far(), before);  // nobody beside it: no draw
  EXPECT_EQ(far->plan[1], PLAN_IDLE);
  EXPECT_EQ(far->x, 30);

  near->slept_now = 1;  // fell asleep this turn: no chance to wake
  monster_decide(near);
  EXPECT_EQ(draws_so_far(), before);
  EXPECT_EQ(near->abilities[ABIL_SLEEP], 1);

  near->slept_now = 0;
  int woken = 0;
  for (int i = 0; i < 60; i++) {
    near->abilities[ABIL_SLEEP] = 1;
    monster_decide(near);
    EXPECT_EQ(near->plan[1], PLAN_IDLE);
    woken += near->abilities[ABIL_SLEEP] == 0;
  }
  EXPECT_GT(woken, 25);  // 2 in 3
  EXPECT_LT(woken, 55);
}

TEST_F(MonsterPlans, AttackFeasibility) {
  Unit* slime = make_monster(1, 21, 22);  // melee, below the player
  slime->target = player_unit;
  slime->slot = 1;
  slime->plan[1] = PLAN_NORMAL_SKILL;
  slime->dir[1] = {0, -1};
  EXPECT_TRUE(plan_feasible(slime));
  slime->dir[1] = {1, -1};  // aimed past the player
  EXPECT_FALSE(plan_feasible(slime));
  slime->dir[1] = {0, -1};
  slime->abilities[ABIL_CHARM] = 1;  // both on the player's side now
  EXPECT_FALSE(plan_feasible(slime));
  slime->abilities[ABIL_CHARM] = 0;
  slime->plan[1] = PLAN_PICK_UP;
  slime->target = nullptr;
  EXPECT_TRUE(plan_feasible(slime));

  // A line shooter along the row; another monster stepping into the line blocks it.
  Unit* archer = with_record(6, 30, 21);
  archer->target = player_unit;
  archer->slot = 1;
  archer->plan[1] = PLAN_SPECIAL_SKILL;
  archer->dir[1] = {-1, 0};
  EXPECT_TRUE(plan_feasible(archer));
  archer->dir[1] = {0, 0};
  EXPECT_FALSE(plan_feasible(archer));
  archer->dir[1] = {-1, 0};
  Unit* blocker = make_monster(1, 26, 21);
  EXPECT_FALSE(plan_feasible(archer));
  blocker->x = 26;
  blocker->y = 22;
  unit_grid_put(blocker);
  EXPECT_TRUE(plan_feasible(archer));

  // A line shot leaves the room only into the doorway.
  map_set_tile(41, 21, TERRAIN_CORRIDOR);
  map_set_tile(42, 21, TERRAIN_CORRIDOR);
  archer->dir[1] = {1, 0};
  player_unit->x = 41;
  unit_grid_put(player_unit);
  EXPECT_TRUE(plan_feasible(archer));
  player_unit->x = 42;
  unit_grid_put(player_unit);
  EXPECT_FALSE(plan_feasible(archer));

  // Room casters reach the room grown by one; "any" range needs no target at all.
  Unit* caster = with_record(7, 30, 25);
  caster->slot = 0;
  caster->plan[0] = PLAN_SPECIAL_SKILL;
  caster->target = player_unit;
  EXPECT_FALSE(plan_feasible(caster));  // the player at (42, 21) is two cells out
  player_unit->x = 41;
  unit_grid_put(player_unit);
  EXPECT_TRUE(plan_feasible(caster));
  Unit* once = with_record(25, 30, 27);
  once->slot = 0;
  once->plan[0] = PLAN_SPECIAL_SKILL;
  once->target = nullptr;
  EXPECT_TRUE(plan_feasible(once));
}

TEST_F(MonsterPlans, LineBlockedDuringPlanningIsReplanned) {
  // The slime plans after the archer (newer monsters go first) and steps into its line of fire:
  // the shot becomes infeasible and the archer, planning again, walks instead.
  Unit* slime = make_monster(1, 25, 22);
  Unit* archer = with_record(6, 30, 21);
  rows[0].special_rate = 100;
  archer->dir[1] = {-1, 0};
  ASSERT_EQ(unit_list->items[1], archer);
  monsters_plan_turn();
  EXPECT_EQ(slime->plan[1], PLAN_STEPPED);
  EXPECT_EQ(slime->x, 24);
  EXPECT_EQ(slime->y, 21);
  EXPECT_EQ(archer->plan[1], PLAN_STEPPED);
  EXPECT_EQ(archer->x, 29);
}

TEST_F(MonsterPlans, ForgettingTheTargetCell) {
  Unit* inside = make_monster(1, 30, 25);
  map_set_tile(41, 21, TERRAIN_CORRIDOR);
  Unit* outside = make_monster(1, 41, 21);
  inside->target_x = outside->target_x = 5;
  inside->target_y = outside->target_y = 5;
  monsters_forget_target_cell();
  EXPECT_EQ(inside->target_x, -1);
  EXPECT_EQ(inside->target_y, -1);
  EXPECT_EQ(outside->target_x, 5);
}

TEST_F(MonsterPlans, RandomSpawn) {
  PlayerData* p = player_unit->player;
  // Never in course 5, and not on a floor entered 500 turns ago.
  course = 5;
  uint64_t before = draws_so_far();
  monster_random_spawn();
  EXPECT_EQ(draws_so_far(), before);
  course = 0;
  p->turn = 600;
  p->floor_turn = 100;
  for (int seed = 1; seed <= 200; seed++) {
    SeedRandom(seed);
    monster_random_spawn();
  }
  EXPECT_EQ(unit_list->count, 1);

  p->floor_turn = 400;
  int spawned = 0;
  for (int seed = 1; seed <= 300; seed++) {
    SeedRandom(seed);
    int count = unit_list->count;
    monster_random_spawn();
    if (unit_list->count == count) continue;
    spawned++;
    const Unit* m = static_cast<const Unit*>(unit_list->items[1]);
    // Only one room here: it must stand more than 10 cells away from the player.
    EXPECT_TRUE(std::abs(m->x - player_unit->x) > 10 || std::abs(m->y - player_unit->y) > 10);
    EXPECT_EQ(unit_grid[m->x * MAP_H + m->y], m);
    bool listed = false;
    for (int r = 0; r < APPEARANCE_DRAWS; r++) listed = listed || appearance_table[0][1][r] == unit_row_index(m);
    EXPECT_TRUE(listed);
  }
  EXPECT_GT(spawned, 1);
  EXPECT_LT(spawned, 30);  // 1 in 51
}

// With every cell of the floor taken, a spawn, a monster house and a lair's unique bring nobody:
// no unit joins the acting order without a cell of its own, and the room takes no name.
TEST_F(MonsterPlans, NobodyJoinsAFullFloor) {
  // Walls and water too, for those that pass through them.
  for (int x = PLAYFIELD_X1; x <= PLAYFIELD_X2; x++)
    for (int y = PLAYFIELD_Y1; y <= PLAYFIELD_Y2; y++)
      if (!unit_at_cell(x, y, nullptr)) {
        Unit* m = make_monster(1, x, y);
        for (int k = 0; k < ABILITY_SLOTS; k++) m->abilities[k] = 0;
      }
  const int listed = unit_list->count;
  player_unit->player->turn = player_unit->player->floor_turn = 100;
  for (int seed = 1; seed <= 300; seed++) {
    SeedRandom(seed);
    monster_random_spawn();
  }
  EXPECT_EQ(unit_list->count, listed);
  floor_number = 20;  // uniques of course 0 have lairs here
  int candidates[32];
  ASSERT_GT(lair_candidates(candidates), 0);
  settle_unique_in_room(rooms[0], 40);
  EXPECT_STREQ(rooms[0].name, "");
  settle_house_members(rooms[0], 40);
  EXPECT_EQ(unit_list->count, listed);
  EXPECT_EQ(run_invariant_fault(), "");
}

class FloorPopulation : public MonsterPlans {
 protected:
  void SetUp() override {
    MonsterPlans::SetUp();
    rooms[1] = Room{ROOM_THEMED, 50, 20, 60, 30, 0, 0, ""};
    for (int x = 50; x <= 60; x++)
      for (int y = 20; y <= 30; y++) map_set_tile(x, y, TERRAIN_ROOM_FLOOR);
    course = 4;  // one themed room in five becomes a den
    floor_number = 10;
  }
};

TEST_F(FloorPopulation, CountsPlacementDensAndLairs) {
  int lairs = 0, houses = 0, dens = 0;
  for (int seed = 1; seed <= 40; seed++) {
    SCOPED_TRACE(seed);
    for (int i = unit_list->count - 1; i >= 1; i--) {
      Unit* u = static_cast<Unit*>(unit_list->items[i]);
      unit_grid_remove(u);
      plist_remove_at(unit_list, i);
      unit_free(u);
    }
    rooms[1].kind = ROOM_THEMED;
    std::strcpy(rooms[0].name, "stale");
    rooms[0].den = 3;
    SeedRandom(seed);
    floor_populate();
    EXPECT_STREQ(rooms[0].name, "");
    EXPECT_EQ(rooms[0].den, 0);
    const Room& themed = rooms[1];
    int in_themed = 0, uniques = 0, total = unit_list->count - 1;
    for (int i = 1; i < unit_list->count; i++) {
      const Unit* u = static_cast<const Unit*>(unit_list->items[i]);
      EXPECT_NE(room_at(u->x, u->y), -1);
      EXPECT_EQ(unit_grid[u->x * MAP_H + u->y], u);
      int row = unit_row_index(u);
      bool in_room = u->x >= themed.x1 && u->x <= themed.x2 && u->y >= themed.y1 && u->y <= themed.y2;
      if (row >= MONSTER_FIRST_UNIQUE && row < MONSTER_UNIQUE_END) {
        uniques++;
        EXPECT_TRUE(in_room);
        EXPECT_EQ(std::string(themed.name), unit_name(u));
      }
      if (in_room && u->abilities[ABIL_SLEEP] == 1) in_themed++;
      EXPECT_EQ(u->plan[0], PLAN_NONE);
      EXPECT_EQ(u->plan[1], PLAN_NONE);
    }
    EXPECT_GE(in_themed, 10);  // the members all sleep
    EXPECT_GE(total, 6 + 10);
    EXPECT_LE(total, 12 + 18 + 1);
    EXPECT_LE(uniques, 1);
    if (themed.name[0] != '\0') {
      lairs++;
      EXPECT_EQ(themed.den, 6);  // a lair gets no den kind
    } else if (themed.den == 6) {
      houses++;
    } else {
      dens++;
      EXPECT_GE(themed.den, 0);
      EXPECT_LE(themed.den, 5);
    }
    EXPECT_GE(themed.colour, 0);
    EXPECT_LE(themed.colour, 3);
  }
  EXPECT_GT(lairs, 0);
  EXPECT_GT(houses, 0);
  EXPECT_GT(dens, 0);
}

TEST_F(FloorPopulation, DenMembersComeFromTheirListAndShareTheRoomColour) {
  // Drawn until a non-lair den (kinds 0..5) appears, then its members are checked.
  for (int seed = 1; seed <= 200; seed++) {
    for (int i = unit_list->count - 1; i >= 1; i--) {
      Unit* u = static_cast<Unit*>(unit_list->items[i]);
      unit_grid_remove(u);
      plist_remove_at(unit_list, i);
      unit_free(u);
    }
    SeedRandom(seed);
    floor_populate();
    const Room& den = rooms[1];
    if (den.den == 6 || den.colour == 0) continue;
    for (int i = 1; i < unit_list->count; i++) {
      const Unit* u = static_cast<const Unit*>(unit_list->items[i]);
      if (u->x < den.x1 || u->x > den.x2 || u->y < den.y1 || u->y > den.y2 || u->abilities[ABIL_SLEEP] == 0) continue;
      bool member = false;
      for (int m : den_member_lists[den.den]) member = member || m == unit_row_index(u);
      if (!member) continue;  // one of the floor's own monsters warped in here
      EXPECT_EQ(u->colour, den.colour) << "seed " << seed;
    }
    return;
  }
  FAIL() << "no coloured den in 200 floors";
}

}  // namespace
