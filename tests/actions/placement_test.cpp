// The placement, throw and summon effects and the machine gun, started under a probe parent on
// the small floor (room 20..40 x 20..30, water at 35..37 x 25..27).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "actions/action.h"
#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "data/monster_table.h"
#include "dungeon/experience.h"
#include "dungeon/floor_entry.h"
#include "dungeon/floor_map.h"
#include "dungeon/player_actions.h"
#include "dungeon/run_values.h"
#include "dungeon/state_hash.h"
#include "files/settings.h"
#include "../dungeon/dungeon_fixture.h"

namespace {

// Starts placement, throw, summon and trap effects and the machine gun from known cells, and
// checks where things end up, what they carry and how many frames pass before the answer. Effects
// that work at once answer inside effect_apply, while a flight or a fall answers in a later frame,
// reached with frames_to_answer. answers gathers replies until a test clears it, so some tests
// count the replies of several effects together. Loops that reuse cells take their units out by
// hand, setting defeated and freeing the grid cell.
class Placement : public ProbeFixture {
 protected:
  void SetUp() override {
    ProbeFixture::SetUp();
    frame_step = 1;
  }
  // Zeroes the ability slots after creation, so that no ability from the monster's row can alter a
  // result; abilities a test needs must be set afterwards. The high HP lets a hit show without a
  // defeat.
  Unit* plain_monster(int row, int x, int y, int hp = 500) {
    Unit* m = make_monster(row, x, y);
    for (int k = 0; k < ABILITY_SLOTS; k++) m->abilities[k] = 0;
    m->hp = m->max_hp = hp;
    return m;
  }
  // Sets slot to 0 and writes entry 0, so that the two agree. The effects here are started with 0,
  // 0 as direction and take their aim from this facing.
  void face(Unit* unit, int dx, int dy) {
    unit->slot = 0;
    unit->dir[0] = {dx, dy};
  }
  void put_player(int x, int y) {
    // The grid entry goes first, while x and y still name the old cell.
    unit_grid_remove(player_unit);
    player_unit->x = x;
    player_unit->y = y;
    unit_grid_put(player_unit);
  }
  // Frames until the probe hears from its child; -1 when it never does.
  int frames_to_answer(int limit = 400) {
    // Runs a frame before it looks, so the least result is 1, even when the effect had already
    // answered. Clear answers before starting an effect, or an older reply ends the count.
    for (int i = 1; i <= limit; i++) {
      task_run_frame();
      if (!answers.empty()) return i;
    }
    return -1;
  }
  std::vector<Unit*> units_of_row(int row) {
    std::vector<Unit*> out;
    for (int i = 0; i < unit_list->count; i++) {
      Unit* u = static_cast<Unit*>(unit_list->items[i]);
      // Defeated units can stay in the list, so they are passed over. The result keeps the list's
      // order, with the latest unit at the back.
      if (u->kind == UNIT_MONSTER && unit_row_index(u) == row && !u->defeated) out.push_back(u);
    }
    return out;
  }
  // A seed whose first draw of random_between(lo, hi) is `value`.
  static int seed_drawing(int lo, int hi, int value) {
    // value must lie between lo and hi, or the search never ends. The generator is seeded a second
    // time because the trial took the draw; a caller may rely on that state and drop the result.
    for (int seed = 1;; seed++) {
      SeedRandom(seed);
      if (random_between(lo, hi) == value) {
        SeedRandom(seed);
        return seed;
      }
    }
  }
};

TEST_F(Placement, ALineOfBombsStopsAtWaterUnitsOrTen) {
  struct Case {
    // The first bomb goes on the cell next to x: from 30 the cells 31 to 34 are floor, which makes
    // 4, and with a monster at 24 the cells 22 and 23 make 2.
    int x, y;
    int blocker_x;  // a monster in the way, 0 for none
    size_t bombs;
  } cases[] = {
      {21, 21, 0, 10},  // ten cells of floor ahead and more: ten bombs
      {30, 25, 0, 4},   // water at x 35
      {21, 21, 24, 2},  // a unit at x 24
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    put_player(c.x, c.y);
    face(player_unit, 1, 0);
    Unit* blocker = c.blocker_x ? plain_monster(1, c.blocker_x, c.y) : nullptr;
    answers.clear();
    effect_apply(probe, &tas_exe_eff_linebombset, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
    for (int f = 0; f < 4; f++) task_run_frame();
    EXPECT_TRUE(units_of_row(MONSTER_BOMB).empty());
    task_run_frame();
    EXPECT_EQ(units_of_row(MONSTER_BOMB).size(), 1u) << "the first bomb after 5 frame steps";
    frames_to_answer();
    std::vector<Unit*> bombs = units_of_row(MONSTER_BOMB);
    ASSERT_EQ(bombs.size(), c.bombs);
    for (size_t i = 0; i < bombs.size(); i++) {
      // Looks up each cell in turn, so a gap in the line fails.
      Unit* b = unit_at_cell(c.x + 1 + static_cast<int>(i), c.y, nullptr);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(unit_row_index(b), MONSTER_BOMB);
      EXPECT_EQ(b->abilities[ABIL_TIME_BOMB], 4) << "the player's bombs burn one turn longer";
    }
    EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
    // The third case starts from the first one's cell, where bombs left standing would block the
    // line and be counted again.
    for (Unit* b : bombs) {
      b->defeated = 1;
      unit_grid_remove(b);
    }
    if (blocker) {
      blocker->defeated = 1;
      unit_grid_remove(blocker);
    }
  }
}

TEST_F(Placement, RemoteBombsAndTheTriggerOfTheLatest) {
  // Abilities 199 and 201 of the player come out as 200 and 202 on the bombs, with the same values
  // 1 and 2. Such a bomb has no countdown and goes off by the trigger.
  player_unit->abilities[199] = 1;
  player_unit->abilities[201] = 2;
  face(player_unit, 1, 0);
  effect_apply(probe, &tas_exe_eff_bombset, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  face(player_unit, 0, 1);
  effect_apply(probe, &tas_exe_eff_bombset, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  std::vector<Unit*> bombs = units_of_row(MONSTER_BOMB);
  ASSERT_EQ(bombs.size(), 2u);
  for (Unit* b : bombs) {
    EXPECT_EQ(b->abilities[ABIL_TIME_BOMB], 0);
    EXPECT_EQ(b->abilities[200], 1);
    EXPECT_EQ(b->abilities[202], 2);
  }
  // Only the bomb latest in the acting order goes off.
  effect_apply(probe, &tas_exe_eff_rimocon, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  EXPECT_FALSE(bombs.front()->burnt);
  EXPECT_TRUE(bombs.back()->burnt);
  // Two placements and one trigger, each answered without running a frame.
  EXPECT_EQ(answers.size(), 3u);
}

TEST_F(Placement, AnAimedBombWithNobodyInTheArcLandsTwoAhead) {
  put_player(25, 25);
  face(player_unit, 0, -1);
  plain_monster(1, 25, 28);  // behind the player: outside the arc
  effect_apply(probe, &tas_exe_eff_bomb_one_throw, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  // The bomb is in the unit list as soon as it is thrown, but gets its grid cell when it lands.
  std::vector<Unit*> bombs = units_of_row(MONSTER_BOMB);
  ASSERT_EQ(bombs.size(), 1u);
  EXPECT_EQ(unit_at_cell(25, 23, nullptr), nullptr) << "in flight, not yet on the grid";
  EXPECT_EQ(frames_to_answer(), 33) << "32 frame steps of flight, then the landing";
  EXPECT_EQ(bombs[0]->x, 25);
  EXPECT_EQ(bombs[0]->y, 23);
  EXPECT_EQ(unit_at_cell(25, 23, nullptr), bombs[0]);
  EXPECT_EQ(bombs[0]->abilities[ABIL_TIME_BOMB], 4);
  EXPECT_EQ(bombs[0]->offset_dx, 0);
  EXPECT_EQ(bombs[0]->offset_dy, 0);
}

TEST_F(Placement, AnAimedBombHitsOrMissesButLandsAtTheTarget) {
  put_player(25, 25);
  face(player_unit, 1, 0);
  player_unit->ranged_attack = 50;
  for (int roll : {0, 5}) {
    SCOPED_TRACE(roll);
    // This one is 5 cells off and the other 3, so the nearer is the target though it is not
    // straight ahead.
    Unit* far = plain_monster(1, 30, 25);
    Unit* near = plain_monster(1, 28, 26);  // nearer, and inside the arc
    answers.clear();
    effect_apply(probe, &tas_exe_eff_bomb_one_throw, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
    for (int f = 0; f < 32; f++) task_run_frame();
    // Seeded after the 32 frames of flight, so that the roll is the first draw of the landing
    // frame: 0 misses, 5 hits.
    seed_drawing(0, 9, roll);
    EXPECT_EQ(frames_to_answer(), 1);
    EXPECT_EQ(far->hp, 500);
    if (roll == 0)
      EXPECT_EQ(near->hp, 500) << "one throw in ten misses";
    else
      EXPECT_LT(near->hp, 500);
    Unit* bomb = units_of_row(MONSTER_BOMB).back();
    EXPECT_LE(std::abs(bomb->x - 28), 1);
    EXPECT_LE(std::abs(bomb->y - 26), 1);
    for (Unit* u : {far, near, bomb}) {
      u->defeated = 1;
      unit_grid_remove(u);
    }
  }
}

TEST_F(Placement, AStarComesBackOnceFromAReflectingTarget) {
  put_player(25, 25);
  face(player_unit, 1, 0);
  player_unit->max_hp = player_unit->hp = 900;
  player_unit->magic_attack = 80;
  Unit* mirror = plain_monster(1, 29, 25);
  mirror->abilities[ABIL_REFLECT] = 5;
  effect_apply(probe, &tas_exe_eff_star_throw, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  // Two flights of 32 frames and the closing frame: 32 + 32 + 1 = 65.
  EXPECT_EQ(frames_to_answer(), 65) << "out, reflected, and back to the thrower";
  EXPECT_EQ(mirror->hp, 500);
  EXPECT_LT(player_unit->hp, 900);
}

TEST_F(Placement, AMonsterThrowsOnlyWithinItsRowsRange) {
  struct Case {
    int row, distance;
    bool throws;
  } cases[] = {
      {8, 3, true}, {8, 4, false}, {10, 10, true}, {1, 1, false},  // row 1 never throws
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " at " << c.distance);
    put_player(25, 25);
    Unit* m = plain_monster(c.row, 25 + c.distance, 25);
    m->target = player_unit;
    answers.clear();
    effect_apply(probe, &tas_exe_eff_sleep_poison_throw, m, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
    // No answer right after the start means that the throw is in the air; a monster that does not
    // throw answers at once.
    EXPECT_EQ(answers.empty(), c.throws);
    frames_to_answer();
    m->defeated = 1;
    unit_grid_remove(m);
  }
  // An invisible target is never thrown at.
  Unit* m = plain_monster(8, 27, 25);
  m->target = player_unit;
  // Row 8 reaches 3 cells and stands 2 away, so the invisibility alone stops the throw.
  player_unit->abilities[ABIL_INVISIBLE] = 1;
  answers.clear();
  effect_apply(probe, &tas_exe_eff_sleep_poison_throw, m, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
}

TEST_F(Placement, TheMachineGun) {
  put_player(25, 25);
  face(player_unit, 1, 0);
  // Nobody in the arc: no shot, and the closing wait of 5 frames.
  plain_monster(1, 22, 25);
  action_start(probe, player_unit, &tas_exe_act_machinegun, &tas_exe_eff_puti_arrow);
  EXPECT_EQ(frames_to_answer(), 5);
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});

  // One defeated unit in the arc: every shot is drawn and lost.
  Unit* down = plain_monster(1, 28, 25);
  down->defeated = 1;
  player_unit->abilities[212] = 1;
  SeedRandom(4);
  // Runs the seed past eight draws and keeps the ninth. If the gun then draws eight numbers from
  // the same seed, the next draw after it is that ninth; a shot more or less would shift it.
  for (int i = 0; i < 8; i++) random_next();
  const uint32_t after_eight = random_next();
  SeedRandom(4);
  answers.clear();
  action_start(probe, player_unit, &tas_exe_act_machinegun, &tas_exe_eff_puti_arrow);
  EXPECT_GT(frames_to_answer(), 0);
  EXPECT_EQ(random_next(), after_eight) << "eight shots drawn";

  // A live unit takes every shot.
  Unit* live = plain_monster(1, 30, 24, 999);
  live->defence = 0;
  player_unit->abilities[212] = 0;
  player_unit->ranged_attack = 30;
  down->x = 60;  // out of the way
  answers.clear();
  action_start(probe, player_unit, &tas_exe_act_machinegun, &tas_exe_eff_puti_arrow);
  EXPECT_GT(frames_to_answer(), 0);
  EXPECT_LT(live->hp, 999);
}

TEST_F(Placement, BombsAndStonesScatterAroundThePlayer) {
  put_player(28, 24);
  struct Case {
    const TaskType* effect;
    int row;
    size_t count;
    // Both values fit 33 frames and ten more for each thing: 33 + 100 = 133 for the bombs, 33 + 30
    // = 63 for the stones.
    int frames;
  } cases[] = {
      {&tas_exe_eff_bomb_throw, MONSTER_BOMB, 10, 133},
      {&tas_exe_eff_egg_throw, MONSTER_SEALING_STONE, 3, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect->name);
    answers.clear();
    effect_apply(probe, c.effect, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
    EXPECT_EQ(frames_to_answer(), c.frames);
    std::vector<Unit*> things = units_of_row(c.row);
    ASSERT_EQ(things.size(), c.count);
    for (Unit* t : things) {
      // Finding the thing itself on its cell shows that no two of them were put on the same one.
      EXPECT_EQ(unit_at_cell(t->x, t->y, nullptr), t);
      EXPECT_LE(std::abs(t->x - 28), 4);
      EXPECT_LE(std::abs(t->y - 24), 4);
      EXPECT_EQ(t->offset_dist, 0);
      if (c.row == MONSTER_BOMB) {
        EXPECT_EQ(t->abilities[ABIL_TIME_BOMB], 4);
      }
    }
  }
}

TEST_F(Placement, GatheringMonstersLeavesTheImmovable) {
  put_player(25, 25);
  Unit* mover = plain_monster(1, 38, 29);
  Unit* rooted = plain_monster(1, 39, 29);
  rooted->abilities[69] = 1;
  // plain_monster cleared its abilities, so it is its row that keeps the shopkeeper in place, not
  // ability 69.
  Unit* keeper = plain_monster(MONSTER_SHOPKEEPER, 21, 29);
  mover->abilities[ABIL_SLEEP] = 1;
  effect_apply(probe, &tas_exe_eff_monstercollect, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  EXPECT_EQ(frames_to_answer(), 33);
  EXPECT_LE(std::abs(mover->x - 25), 1);
  EXPECT_LE(std::abs(mover->y - 25), 1);
  EXPECT_EQ(mover->abilities[ABIL_SLEEP], 0) << "woken";
  EXPECT_EQ(rooted->x, 39);
  EXPECT_EQ(keeper->x, 21);
  EXPECT_EQ(mover->offset_dist + rooted->offset_dist, 0);
}

TEST_F(Placement, GatheringItemsTakesAllButStairs) {
  put_player(25, 25);
  FloorObject* herb = item_create(0);
  FloorObject* stairs = item_create(ITEM_STAIRS);
  herb->x = stairs->x = 39;
  herb->y = 29;
  stairs->y = 28;
  plist_append(floor_objects, herb);
  plist_append(floor_objects, stairs);
  effect_apply(probe, &tas_exe_eff_itemcollect, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  EXPECT_EQ(frames_to_answer(), 33);
  EXPECT_LE(std::abs(herb->x - 25), 1);
  EXPECT_LE(std::abs(herb->y - 25), 1);
  EXPECT_EQ(herb->offset_dist, 0);
  EXPECT_EQ(stairs->x, 39);
  // Still two: the herb was moved, neither picked up nor made anew.
  EXPECT_EQ(floor_objects->count, 2);
}

TEST_F(Placement, SummonedAlliesGrowWithTheReadersAbilities) {
  course = 5;
  // A value of 50 in these slots adds half as much again, the 1.5 in the checks below.
  player_unit->abilities[132] = player_unit->abilities[133] = player_unit->abilities[134] = 50;
  const int before = unit_list->count;
  SeedRandom(9);
  effect_apply(probe, &tas_exe_eff_syoukan_sc, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  ASSERT_EQ(unit_list->count, before + 4);
  // Fractions are cut, not rounded, and 999 is the ceiling: a base of 15 gives 22.5 and becomes
  // 22, a base of 700 gives 1050 and becomes 999.
  auto capped = [](double v) { return v > 999 ? 999 : static_cast<int>(v); };
  for (int i = 0; i < unit_list->count; i++) {
    Unit* u = static_cast<Unit*>(unit_list->items[i]);
    if (u == player_unit) continue;
    const MonsterRow& row = *unit_row(u);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(u->abilities[ABIL_REVIVED], 1);
    EXPECT_EQ(u->max_hp, capped(1.5 * row.hp));
    EXPECT_EQ(u->hp, u->max_hp);
    EXPECT_EQ(u->max_mp, capped(1.5 * row.mp));
    EXPECT_EQ(u->attack, capped(1.5 * row.stats[STAT_ATTACK]));
    EXPECT_EQ(u->plan[0], PLAN_NONE);
    EXPECT_LE(unit_distance(u, player_unit), 4);
  }
  // Four more arrive on the same floor, so the total grows by 8 while the count of allies stays at
  // 4.
  effect_apply(probe, &tas_exe_eff_monster_sc, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  ASSERT_EQ(unit_list->count, before + 8);
  int allies = 0;
  for (int i = 0; i < unit_list->count; i++)
    allies += static_cast<Unit*>(unit_list->items[i])->abilities[ABIL_REVIVED] != 0;
  EXPECT_EQ(allies, 4) << "the plain summons are no allies";
}

TEST_F(Placement, Dolls) {
  put_player(25, 25);
  face(player_unit, 1, 0);
  plain_monster(1, 24, 24);
  effect_apply(probe, &tas_exe_eff_doll_sc, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  // Eight neighbours less the one in front and the one taken.
  std::vector<Unit*> dolls = units_of_row(MONSTER_DOLL);
  EXPECT_EQ(dolls.size(), 6u);
  for (Unit* d : dolls) EXPECT_FALSE(d->x == 26 && d->y == 25);

  Unit* victim = plain_monster(1, 30, 28);
  Unit* unique = plain_monster(MONSTER_FIRST_UNIQUE, 32, 28);
  effect_apply(probe, &tas_exe_eff_doll_st, player_unit, victim, nullptr, ACT_EFFECT_DONE, 0, 0);
  // A unique keeps its form, so the two uses add one doll, 6 + 1 = 7, and yet both answer.
  effect_apply(probe, &tas_exe_eff_doll_st, player_unit, unique, nullptr, ACT_EFFECT_DONE, 0, 0);
  EXPECT_TRUE(victim->defeated);
  EXPECT_FALSE(unique->defeated);
  EXPECT_EQ(units_of_row(MONSTER_DOLL).size(), 7u);
  EXPECT_EQ(answers.size(), 3u);
}

TEST_F(Placement, ThePitfall) {
  Unit* m = plain_monster(1, 30, 25);
  // On the last floor there is nowhere to fall to: the trap answers at once and the unit does not
  // sink. From floor 3 the fall goes ahead and takes frames.
  last_floor = 10;
  floor_number = 10;
  effect_apply(probe, &tas_exe_eff_otosiana, nullptr, m, nullptr, ACT_EFFECT_DONE, 0, 0);
  EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
  EXPECT_NE(mes_log_text().find("しかし罠は発動しなかった。"), std::string::npos);
  EXPECT_FALSE(m->sunk);
  floor_number = 3;
  answers.clear();
  effect_apply(probe, &tas_exe_eff_otosiana, nullptr, m, nullptr, ACT_EFFECT_DONE, 0, 0);
  EXPECT_TRUE(m->sunk);
  EXPECT_EQ(frames_to_answer(), 24) << "96 pixels at 4 a frame step";
  // A monster that falls ends as defeated, unlike the player, who arrives on the next floor.
  EXPECT_TRUE(m->defeated);
  EXPECT_FALSE(m->sunk);
  EXPECT_EQ(m->offset_dist, 0);
}

TEST_F(Placement, TheUnequipTrap) {
  FloorObject* ring = nullptr;
  // Stops at the first ring kind; the assertion below guards the pointer in case there is none.
  for (int kind = 0; kind < ITEM_KIND_COUNT && !ring; kind++)
    if (item_table[kind].category == CAT_RING) ring = item_create(kind);
  ASSERT_NE(ring, nullptr);
  ring->item->equipped = 1;
  plist_append(inventory, ring);
  effect_apply(probe, &tas_exe_eff_equipout, nullptr, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  EXPECT_EQ(ring->item->equipped, 0);
  EXPECT_NE(mes_log_text().find("の装備が外れてしまった。"), std::string::npos);
  mes_log_clear();
  effect_apply(probe, &tas_exe_eff_equipout, nullptr, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  EXPECT_NE(mes_log_text().find("しかし装備している物が無かった。"), std::string::npos);
  EXPECT_EQ(answers.size(), 2u);
}

TEST_F(Placement, TimedConditionsBarrierAndCure) {
  struct Case {
    const TaskType* effect;
    int ability, value;
  } cases[] = {
      {&tas_exe_eff_toumei, ABIL_INVISIBLE, 15},
      {&tas_exe_eff_hansya, ABIL_REFLECT, 20},
      {&tas_exe_eff_dualmove, ABIL_TWO_ACTIONS, 15},
      {&tas_exe_eff_mpbarrier, ABIL_MP_BARRIER, 1},
  };
  Unit* m = plain_monster(1, 30, 25);
  for (const Case& c : cases) {
    effect_apply(probe, c.effect, player_unit, m, nullptr, ACT_EFFECT_DONE, 0, 0);
    EXPECT_EQ(m->abilities[c.ability], c.value) << c.effect->name;
  }
  m->abilities[ABIL_POISON] = 5;
  effect_apply(probe, &tas_exe_eff_status_recovery, player_unit, m, nullptr, ACT_EFFECT_DONE, 0, 0);
  EXPECT_EQ(m->abilities[ABIL_POISON], 0);
  // The cure takes the helpful invisibility along with the poison.
  EXPECT_EQ(m->abilities[ABIL_INVISIBLE], 0);
  EXPECT_EQ(answers.size(), 5u);
}

TEST_F(Placement, ClairvoyanceShowsFloorAndWaterButNotWalls) {
  for (int& cell : map_seen) cell = -1;
  effect_apply(probe, &tas_exe_eff_tousi, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  EXPECT_EQ(map_seen[25 * MAP_W + 25], 0);
  EXPECT_EQ(map_seen[26 * MAP_W + 36], 1);
  EXPECT_EQ(map_seen[5 * MAP_W + 5], -1);
  // The effect does more than fill in the map: it also sets these three abilities on the reader.
  for (int id : {101, 102, 175}) EXPECT_NE(player_unit->abilities[id], 0) << id;
}

// Every cell of the floor taken: a doll, bomb, stone or summon that finds no cell anywhere is
// never made, and the effect still ends as usual. (Once, a doll made on a full floor stayed in the
// acting order at (0, 0) without a cell of its own.)
TEST_F(Placement, NothingIsMadeOnAFullFloor) {
  put_player(25, 25);
  face(player_unit, 1, 0);
  // Walls and water too, for summons that pass through them.
  Unit* victim = nullptr;
  // Fills the cells that are still free, walls and water included, and remembers the monster at
  // (30, 28) as the target for tas_exe_eff_doll_st.
  for (int x = PLAYFIELD_X1; x <= PLAYFIELD_X2; x++)
    for (int y = PLAYFIELD_Y1; y <= PLAYFIELD_Y2; y++)
      if (!unit_at_cell(x, y, nullptr)) {
        Unit* m = plain_monster(1, x, y);
        if (x == 30 && y == 28) victim = m;
      }
  const TaskType* effects[] = {&tas_exe_eff_doll_sk,   &tas_exe_eff_doll_st,  &tas_exe_eff_bombset,
                               &tas_exe_eff_syoukan_sc, &tas_exe_eff_monster_sc, &tas_exe_eff_bomb_one_throw,
                               &tas_exe_eff_bomb_throw, &tas_exe_eff_egg_throw};
  for (const TaskType* effect : effects) {
    SCOPED_TRACE(effect->name);
    // Taken anew for each effect. A thrown thing may find out that it has no cell as late as its
    // landing, so the count is compared after the answer.
    const int listed = unit_list->count;
    answers.clear();
    Unit* target = effect == &tas_exe_eff_doll_st ? victim : player_unit;
    effect_apply(probe, effect, player_unit, target, nullptr, ACT_EFFECT_DONE, 0, 0);
    EXPECT_GT(frames_to_answer(), 0);
    EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
    EXPECT_EQ(unit_list->count, listed);
    EXPECT_EQ(run_invariant_fault(), "");
  }
  EXPECT_TRUE(victim->defeated) << "the doll spell still takes the monster";
}

}  // namespace

namespace {

TEST_F(Placement, ThePlayerFallsThroughToTheNextFloor) {
  // A new game and its first floor take the place of the small test floor, so that the fall has a
  // next floor to enter.
  course = 1;
  init_new_game();
  floor_enter_next(0);
  ASSERT_EQ(floor_number, 1);
  player_unit->abilities[207] = 1;  // frail: the fall leaves 1 HP
  effect_apply(probe, &tas_exe_eff_otosiana, nullptr, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  EXPECT_TRUE(player_unit->sunk);
  // The fall takes the same 24 frames as for the monster, but the player comes out on floor 2, no
  // longer sunk and alive.
  EXPECT_EQ(frames_to_answer(), 24);
  EXPECT_EQ(floor_number, 2);
  EXPECT_FALSE(player_unit->sunk);
  EXPECT_FALSE(player_unit->defeated);
  EXPECT_EQ(player_unit->hp, 1);
}

}  // namespace
