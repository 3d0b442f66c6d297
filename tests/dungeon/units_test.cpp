/*
 * Builds units on the fixture's small floor and checks how creation, placement, listing and
 * removal change them and the shared state: the unit list, the grid of cells, the player, the fire
 * pillars and the random generator. Placing a unit enters it in the grid and listing it is a
 * separate step, so the first test runs grid_fault() after each phase to see that the two still
 * agree. Units from make_monster stand in both; units from monster_create stand in neither until a
 * test puts them there, and many tests free them directly. Course, job and seed are globals that
 * have to be set before make_player reads them.
 */
#include "dungeon/units.h"

#include <gtest/gtest.h>

#include <string>

#include "data/job_table.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "dungeon/conditions.h"
#include "dungeon_fixture.h"

namespace {

using Units = DungeonFixture;

// Every unit of the list stands in the grid at its cell, and every grid entry is a listed unit.
std::string grid_fault() {
  // The first pass goes from list to grid, the second from grid to list. The empty string means no
  // fault, so a failing assertion prints what is wrong.
  int entered = 0;
  for (int i = 0; i < unit_list->count; i++) {
    const Unit* unit = static_cast<const Unit*>(unit_list->items[i]);
    // Cells are stored column after column, so the index is x * MAP_H + y.
    if (unit_grid[unit->x * MAP_H + unit->y] != unit) return "a listed unit is missing from its cell";
    if (unit->grid_x != unit->x || unit->grid_y != unit->y) return "grid_x/grid_y differ from the cell";
  }
  for (int c = 0; c < MAP_W * MAP_H; c++) {
    const Unit* unit = unit_grid[c];
    if (!unit) continue;
    entered++;
    bool listed = false;
    for (int i = 0; i < unit_list->count; i++) listed = listed || unit_list->items[i] == unit;
    if (!listed) return "the grid holds a unit that is not listed";
    if (unit->x * MAP_H + unit->y != c) return "the grid holds a unit away from its cell";
  }
  // A unit listed twice passes both passes, since both entries find the same cell; only the
  // counts, two listed against one entered, show it.
  if (entered != unit_list->count) return "list and grid counts differ";
  return "";
}

// Both the grid and the list hold plain pointers to the unit, so it leaves them before its memory
// goes.
void remove_and_free(Unit* unit) {
  unit_grid_remove(unit);
  plist_remove(unit_list, unit);
  unit_free(unit);
}

// Each seed's round starts with only the player listed, since the round before freed the units
// behind index 0.
TEST_F(Units, GridAndListStayConsistentThroughPlaceWarpAndFree) {
  make_player();
  for (int seed = 0; seed < 40; seed++) {
    SeedRandom(seed);
    for (int i = 0; i < 12; i++) {
      // The rows slide with the seed: seed 0 makes rows 1 to 12, seed 39 makes rows 40 to 51.
      Unit* unit = monster_create(1 + (seed + i) % 100);
      // All twelve ask for the same cell, so the later ones have to spread out around it.
      ASSERT_TRUE(unit_place_near(unit, 30, 25));
      unit_list_add(unit);
    }
    ASSERT_EQ(grid_fault(), "") << "after placing, seed " << seed;
    for (int i = 0; i < unit_list->count; i++) unit_random_warp(static_cast<Unit*>(unit_list->items[i]));
    ASSERT_EQ(grid_fault(), "") << "after warping, seed " << seed;
    for (int i = 0; i < unit_list->count; i++) {
      const Unit* unit = static_cast<const Unit*>(unit_list->items[i]);
      // The player at index 0 was warped too; each unit must end inside a room on terrain it can
      // enter.
      ASSERT_TRUE(unit_can_enter(unit, unit->x, unit->y));
      ASSERT_NE(room_at(unit->x, unit->y), -1);
    }
    while (unit_list->count > 1) remove_and_free(static_cast<Unit*>(unit_list->items[unit_list->count - 1]));
    ASSERT_EQ(grid_fault(), "") << "after freeing, seed " << seed;
  }
}

TEST_F(Units, PlaceNearTakesTheCentreOrTheNearestFreeEnterableRing) {
  Unit* a = make_monster(1, 30, 22);
  Unit* b = monster_create(1);
  ASSERT_TRUE(unit_place_near(b, 25, 22));
  EXPECT_EQ(b->x, 25);
  EXPECT_EQ(b->y, 22) << "a free centre is taken itself";
  ASSERT_TRUE(unit_place_near(b, 30, 22));
  // Both offsets at most 1 and not both 0: the first ring around the centre.
  EXPECT_LE(std::abs(b->x - 30), 1);
  EXPECT_LE(std::abs(b->y - 22), 1);
  EXPECT_FALSE(b->x == 30 && b->y == 22) << "the occupied centre is skipped";
  EXPECT_EQ(unit_grid[25 * MAP_H + 22], nullptr) << "the old cell is left";
  EXPECT_EQ(unit_grid[30 * MAP_H + 22], a);
  // In the pool's middle, a walker ends on the shore and a water walker stays.
  ASSERT_TRUE(unit_place_near(b, 36, 26));
  EXPECT_NE(map_terrain(b->x, b->y), TERRAIN_WATER);
  // Distance is the larger of the two offsets. The result 2 means the ring next to the centre is
  // still water and the shore begins one ring further out.
  EXPECT_EQ(std::max(std::abs(b->x - 36), std::abs(b->y - 26)), 2);
  // With ability 98 water counts as enterable, so the same request now takes the centre itself.
  b->abilities[98] = 1;
  ASSERT_TRUE(unit_place_near(b, 36, 26));
  EXPECT_EQ(b->x, 36);
  EXPECT_EQ(b->y, 26);
  // No enterable cell at all: the unit stays where it was.
  clear_floor_map();
  b->abilities[98] = 0;
  EXPECT_FALSE(unit_place_near(b, 36, 26));
  unit_free(b);
}

// Both units get their new coordinates before the grid is touched. Putting a into (26, 25)
// overwrites b's entry there, and b's grid_x/grid_y still name that cell, so removing b must first
// see whether the cell is still b's. Clearing it blindly would wipe out a.
TEST_F(Units, SwappingLeavesTheFirstUnitInTheCell) {
  Unit* a = make_monster(1, 25, 25);
  Unit* b = make_monster(1, 26, 25);
  a->x = 26;
  b->x = 25;
  unit_grid_put(a);
  unit_grid_remove(b);
  EXPECT_EQ(unit_grid[26 * MAP_H + 25], a) << "the second removal leaves a cell it no longer holds";
  unit_grid_put(b);
  EXPECT_EQ(unit_grid[25 * MAP_H + 25], b);
  EXPECT_EQ(grid_fault(), "");
}

TEST_F(Units, UnitAtCellIgnoresTheDefeatedAndTheIgnoredUnit) {
  Unit* a = make_monster(1, 25, 25);
  EXPECT_EQ(unit_at_cell(25, 25, nullptr), a);
  EXPECT_EQ(unit_at_cell(25, 25, a), nullptr);
  a->defeated = 1;
  EXPECT_EQ(unit_at_cell(25, 25, nullptr), nullptr);
  EXPECT_EQ(unit_grid[25 * MAP_H + 25], a) << "still entered until the turn ends";
  // Coordinates off the map answer null like an empty cell; callers may ask without a range check.
  EXPECT_EQ(unit_at_cell(-1, 500, nullptr), nullptr);
}

// The generator is run three times from seed 77: once for the colour a first draw gives, once to
// find the value that follows c.draws draws, and once through monster_create. A creation that drew
// once more or less would shift every later random result of the run.
TEST_F(Units, ColourDrawComesFirstAndOnlyForColouredRows) {
  struct Case {
    int row;
    int draws;  // game-generator draws monster_create takes
    int colour; // fixed colour, or -1 drawn
  };
  const Case cases[] = {{1, 1, -1}, {MONSTER_DOLL, 0, 0}, {MONSTER_BOMB, 0, 0}, {MONSTER_SHOPKEEPER, 0, 0},
                        {MONSTER_FIRE_PILLAR, 0, 0}, {156, 0, 2}, {159, 0, 1}};
  for (const Case& c : cases) {
    SeedRandom(77);
    int drawn = random_between(1, 3);
    uint32_t after = 0;
    SeedRandom(77);
    for (int i = 0; i < c.draws; i++) random_next();
    after = random_next();
    SeedRandom(77);
    Unit* unit = monster_create(c.row);
    EXPECT_EQ(unit->colour, c.colour == -1 ? drawn : c.colour) << "row " << c.row;
    // The next value matches only if creation took exactly c.draws draws.
    EXPECT_EQ(random_next(), after) << "row " << c.row << " drew a different number of times";
    unit_free(unit);
  }
}

// An ability named more than once by a row adds up: id 17 named twice gives 20, id 55 named twice
// gives 2.
TEST_F(Units, InnateAbilitiesCountTenForPercentagesAndOneOtherwise) {
  auto percentage = [](int id) {
    return (id >= 0 && id <= 14) || id == 17 || id == 21 || (id >= 33 && id <= 48) || id == 52 || id == 54;
  };
  for (int row = 1; row < MONSTER_DARK_STALKER; row++) {
    const MonsterRow& r = monster_table[row];
    // Sealed rows are created with changed abilities, so the plain sum would not fit them.
    if (monster_run_flags[row].ability_sealed || monster_run_flags[row].skill_sealed) continue;
    Unit* unit = monster_create(row);
    int expected[ABILITY_SLOTS] = {};
    for (int id : r.abilities)
      if (id != ABIL_NONE) expected[id] += percentage(id) ? 10 : 1;
    // All ids are compared, so an ability the row does not name fails as well.
    for (int id = 0; id < ABILITY_COUNT; id++) ASSERT_EQ(unit->abilities[id], expected[id]) << "row " << row << " id " << id;
    EXPECT_EQ(unit->hp, r.hp);
    EXPECT_EQ(unit->max_mp, r.mp);
    EXPECT_EQ(unit->attack, std::min(r.stats[STAT_ATTACK], 999));
    EXPECT_EQ(unit->plan[0], PLAN_UNDECIDED);
    EXPECT_EQ(unit->dir[1].dy, 1);
    // -1 marks a unit not yet entered in the grid; creation alone does not place it.
    EXPECT_EQ(unit->grid_x, -1);
    EXPECT_EQ(unit->target_x, -1);
    unit_free(unit);
  }
}

TEST_F(Units, SpecialRowsAtCreation) {
  make_player();
  Unit* doll = monster_create(MONSTER_DOLL);
  // A doll takes its HP from the player, who must therefore exist first: magic attack 20 and max
  // HP 100 give 120, and the sum stops at 999.
  EXPECT_EQ(doll->hp, std::min(999, player_unit->magic_attack + player_unit->max_hp));
  EXPECT_EQ(doll->monster->summoned, 1);
  EXPECT_EQ(doll->monster->no_drop, 1);
  Unit* bomb = monster_create(MONSTER_BOMB);
  EXPECT_EQ(bomb->abilities[ABIL_TIME_BOMB], 3);
  Unit* stone = monster_create(MONSTER_SEALING_STONE);
  EXPECT_EQ(stone->abilities[182], 3);
  // The run flags are shared by all tests, so the seal is set just for this creation and taken
  // back at once. The unit keeps the seal as an ability of its own.
  monster_run_flags[5].skill_sealed = 1;
  Unit* sealed = monster_create(5);
  monster_run_flags[5].skill_sealed = 0;
  EXPECT_EQ(sealed->abilities[ABIL_SKILL_SEAL], 1);
  EXPECT_EQ(sealed->abilities[61], 0);
  for (Unit* u : {doll, bomb, stone, sealed}) unit_free(u);
}

TEST_F(Units, NamesCarryColourAndHideTheInvisible) {
  make_player();
  Unit* red = monster_create(2);
  red->colour = 1;
  std::string name = monster_table[2].name;
  EXPECT_EQ(std::string(unit_name(player_unit)), "ミルネ");
  // The number after @ is not the colour itself: colour 1 is written @1 but colour 3 is written
  // @4. The closing @7 ends the colouring.
  EXPECT_EQ(std::string(unit_name(red)), "@1" + name + "@7");
  red->colour = 3;
  EXPECT_EQ(std::string(unit_name(red)), "@4" + name + "@7");
  red->abilities[ABIL_INVISIBLE] = 1;
  EXPECT_EQ(std::string(unit_name(red)), "@7なにものか");
  // Ability 105 on the player undoes the hiding, and the colour comes back with the name.
  player_unit->abilities[105] = 1;
  EXPECT_EQ(std::string(unit_name(red)), "@4" + name + "@7");
  unit_free(red);
}

TEST_F(Units, ChangingSpeciesKeepsTheHealthRatio) {
  Unit* unit = monster_create(1);
  unit->hp = unit->max_hp / 2;
  unit->mp = 0;
  monster_change_species(unit, 3);
  const MonsterRow& row = monster_table[3];
  EXPECT_EQ(unit->max_hp, std::min(999, row.hp));
  // The ratio is taken from the old HP and the product is cut to a whole number: 7 of 15 HP on a
  // row with 40 HP gives 18.67, so 18.
  EXPECT_EQ(unit->hp, (int)(row.hp * ((double)(monster_table[1].hp / 2) / monster_table[1].hp)));
  EXPECT_EQ(unit->mp, 0);
  EXPECT_EQ(unit->monster->row, &row);
  EXPECT_EQ(unit->attack, std::min(999, row.stats[STAT_ATTACK]));
  unit_free(unit);
}

// The list grows as first; second, first; player, second, first; then the berserk unit goes to the
// end and third goes in right behind the player. The player leads even though it was made after
// two monsters.
TEST_F(Units, ListOrderPlayerFirstNewMonstersBeforeOlderBerserkLast) {
  Unit* first = make_monster(1, 25, 25);
  Unit* second = make_monster(1, 26, 25);
  make_player();
  Unit* berserk = monster_create(1);
  berserk->abilities[ABIL_BERSERK] = 1;
  unit_list_add(berserk);
  Unit* third = monster_create(1);
  unit_list_add(third);
  ASSERT_EQ(unit_list->count, 5);
  EXPECT_EQ(unit_list->items[0], player_unit);
  EXPECT_EQ(unit_list->items[1], third);
  EXPECT_EQ(unit_list->items[2], second);
  EXPECT_EQ(unit_list->items[3], first);
  EXPECT_EQ(unit_list->items[4], berserk);
  // These two were listed but never placed, so leaving the list is enough before they are freed.
  plist_remove(unit_list, berserk);
  plist_remove(unit_list, third);
  unit_free(berserk);
  unit_free(third);
}

TEST_F(Units, FirePillarsStackOnTheirCellAndNeedOpenGround) {
  fire_pillar_add(22, 22);
  ASSERT_EQ(fire_pillars->count, 1);
  Unit* pillar = static_cast<Unit*>(fire_pillars->items[0]);
  EXPECT_EQ(pillar->hp, 10);
  // A second pillar on the same cell adds its 10 HP to the one already there instead of making a
  // new entry.
  fire_pillar_add(22, 22);
  EXPECT_EQ(fire_pillars->count, 1);
  EXPECT_EQ(pillar->hp, 20);
  EXPECT_TRUE(fire_pillar_at(22, 22));
  EXPECT_EQ(unit_grid[22 * MAP_H + 22], nullptr) << "pillars stay out of the grid";
  fire_pillar_add(10, 10);  // wall
  fire_pillar_add(36, 26);  // water
  // An object lying on the cell keeps a pillar out too, just as wall and water do.
  FloorObject* trap = trap_create(0);
  trap->x = 23;
  trap->y = 23;
  plist_append(floor_objects, trap);
  fire_pillar_add(23, 23);
  EXPECT_EQ(fire_pillars->count, 1);
}

TEST_F(Units, JobStatsAverageTwoJobsWithTheOddBonus) {
  course = 2;
  job = 0;
  second_job = 1;
  make_player();
  const JobRow& a = job_table[0];
  const JobRow& b = job_table[1];
  const PlayerData* p = player_unit->player;
  EXPECT_EQ(player_unit->max_hp, (a.base_hp + b.base_hp) / 2);
  EXPECT_EQ(p->hp_per_level, (a.hp_per_level + b.hp_per_level) / 2);
  // Halving loses the odd point, and the bonus keeps it: 7 and 4 per level make 5 with a bonus of
  // 1.
  EXPECT_EQ(p->hp_odd_bonus, (a.hp_per_level + b.hp_per_level) % 2);
  EXPECT_EQ(p->mp_odd_bonus, (a.mp_per_level + b.mp_per_level) % 2);
  EXPECT_EQ(p->str, (a.strength + b.strength) / 2);
  // The second job's tree follows the first, shifted right and renumbered.
  int m = 0;
  while (a.nodes[m].type != NODE_END) m++;
  int largest = a.nodes[0].x;
  for (int i = 0; i < m; i++) largest = std::max(largest, a.nodes[i].x);
  // With the first tree reaching x = 400, a node at x = 100 of the second lands at 700, clear of
  // the first tree.
  EXPECT_EQ(p->nodes[m][3], b.nodes[0].x + largest + 200);
  const int32_t* words = &b.nodes[0].type;
  // These words name other nodes by number, so they move up by the m nodes in front: with 12 of
  // them, link 3 becomes 15. The list end mark must stay unchanged, or the end of the list would
  // no longer be recognised.
  for (int k = 5; k < 25; k++)
    EXPECT_EQ(p->nodes[m][k], words[k] == NODE_LIST_END ? NODE_LIST_END : words[k] + m) << "word " << k;
}

TEST_F(Units, NewRunPlayerSetUp) {
  course = 0;
  job = 17;
  make_player();
  const PlayerData* p = player_unit->player;
  EXPECT_EQ(p->pages, 3);
  EXPECT_EQ(p->level, 1);
  EXPECT_EQ(p->fullness, 100);
  EXPECT_EQ(p->state, 3);
  EXPECT_EQ(p->skills[0], SKILL_NONE);
  EXPECT_EQ(p->shortcuts[2], SKILL_NONE);
  EXPECT_EQ(p->no_use[8], 1);
  EXPECT_EQ(p->base_abilities[113], 20) << "the easy course's experience bonus";
  EXPECT_EQ(player_unit->max_hp, job_table[17].base_hp + 20);
  ASSERT_EQ(inventory->count, 3);
  int kinds[3];
  for (int i = 0; i < 3; i++) kinds[i] = item_kind(static_cast<FloorObject*>(inventory->items[i]));
  EXPECT_EQ(kinds[0], 168);
  EXPECT_EQ(kinds[1], 173);
  EXPECT_EQ(kinds[2], ITEM_TORCH) << "the hero carries a torch";
  EXPECT_EQ(static_cast<FloorObject*>(inventory->items[0])->item->cursed, 0);
  EXPECT_EQ(static_cast<FloorObject*>(inventory->items[1])->item->cursed, 0);
  // Each arrow kind has its own fixed stack, in the order of the item kinds.
  for (int i = 0; i < 6; i++) EXPECT_EQ(item_kind(p->arrow_stacks[i]), ITEM_ARROW_FIRST + i);
}

TEST_F(Units, ExtraCourseCharacterIsGeneratedFromTheRunSeed) {
  course = 5;
  extra2_seed = 321;
  make_player();
  const PlayerData* p = player_unit->player;
  EXPECT_EQ(p->extra_seed, 321);
  EXPECT_GE(p->level, 25);
  EXPECT_LE(p->level, 45);
  // Experience follows from the level: level 25 has 13 * 15625 = 203125.
  EXPECT_EQ(p->exp, 13 * p->level * p->level * p->level);
  EXPECT_EQ(p->start_exp, p->exp);
  EXPECT_EQ(p->skill_points, 0);
  int learned = 0;
  for (uint8_t b : p->node_learned) learned += b;
  // With no skill points left over, level 25 must show at least 24 learned nodes, one for each
  // level gained.
  EXPECT_GE(learned, p->level - 1);
  // The same seed builds the same character.
  int level = p->level, hp = player_unit->max_hp, items = inventory->count;
  // Both sets of lists are rebuilt so that the second character starts with nothing carried over.
  // The values to compare were copied beforehand, and p is not used again, because it belongs to
  // the first player.
  floor_object_lists_destroy();
  unit_lists_destroy();
  unit_lists_create();
  floor_object_lists_create();
  make_player();
  EXPECT_EQ(player_unit->player->level, level);
  EXPECT_EQ(player_unit->max_hp, hp);
  EXPECT_EQ(inventory->count, items);
}

TEST_F(Units, MimicRemembersOnlyMimicableSkillsAimedAtThePlayer) {
  make_player();
  struct Case {
    int row;  // a monster whose special skill is `skill`
    int skill;
    int remembered;
  };
  const Case cases[] = {{20, 49, 49}, {107, 61, 0}, {56, 136, 136}};
  Unit* monster = nullptr;
  for (const Case& c : cases) {
    monster = monster_create(c.row);
    ASSERT_EQ(monster_table[c.row].special_skill, c.skill);
    // Without the reset, the 49 remembered in the first case would still stand when the second
    // expects 0.
    player_unit->player->mimic_skill = 0;
    player_remember_mimic(monster, player_unit);
    EXPECT_EQ(player_unit->player->mimic_skill, c.remembered) << "skill " << c.skill;
  }
  player_unit->player->mimic_skill = 0;
  player_remember_mimic(nullptr, player_unit);
  // The monster left from the loop is row 56, whose skill can be remembered, so the 0 below comes
  // from the target not being the player and not from the skill.
  player_remember_mimic(monster, monster);
  EXPECT_EQ(player_unit->player->mimic_skill, 0);
  unit_free(monster);
}

}  // namespace
