// The run's state hash and the turn invariants on the small test floor: each broken invariant is
// named, and the hash tells apart who stands where and whom a unit aims at.
#include "dungeon/state_hash.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dungeon_fixture.h"

namespace {

class StateHash : public DungeonFixture {
 protected:
  void SetUp() override {
    DungeonFixture::SetUp();
    make_player();
    first = make_monster(1, 30, 25);
    second = make_monster(1, 32, 22);
  }

 public:
  // "unit N", N the unit's place in unit_list.
  std::string name(const Unit* unit) const {
    for (int i = 0; i < unit_list->count; i++)
      if (unit_list->items[i] == unit) return "unit " + std::to_string(i);
    return "unlisted";
  }
  Unit* first = nullptr;
  Unit* second = nullptr;
};

TEST_F(StateHash, EachBrokenInvariantIsNamed) {
  ASSERT_EQ(run_invariant_fault(), "");
  // Each case breaks one invariant and gives the fault it expects; a unit is named by its place
  // in unit_list.
  using Breaks = std::function<std::string(StateHash&)>;
  const Breaks cases[] = {
      [](StateHash&) {
        floor_map[MAP_W * MAP_H - 1].terrain = TERRAIN_CORRIDOR + 1;
        return "terrain out of range";
      },
      [](StateHash&) {
        floor_map[0].terrain = TERRAIN_WALL - 1;
        return "terrain out of range";
      },
      [](StateHash&) {
        map_seen[MAP_W * MAP_H - 1] = 2;
        return "map memory out of range";
      },
      [](StateHash&) {
        map_seen[7] = -2;
        return "map memory out of range";
      },
      [](StateHash& t) {
        t.first->hp = t.first->max_hp + 1;
        return t.name(t.first) + ": hp above its maximum";
      },
      [](StateHash& t) {
        t.second->mp = -1;
        return t.name(t.second) + ": mp below 0";
      },
      [](StateHash& t) {
        t.second->defence = 1000;
        return t.name(t.second) + ": a stat out of 0..999";
      },
      [](StateHash& t) {
        unit_grid[t.first->x * MAP_H + t.first->y] = nullptr;
        return t.name(t.first) + " missing from its cell";
      },
      // A unit entered on the grid that no list holds.
      [](StateHash&) {
        static Unit stray{};
        stray.x = 40, stray.y = 30;
        unit_grid[40 * MAP_H + 30] = &stray;
        return "the grid holds a unit that is not listed";
      },
      // A defeated monster stays listed; its grid entry still has to be its own cell.
      [](StateHash& t) {
        t.second->defeated = 1;
        t.second->x += 1;
        return "the grid holds a unit away from its cell";
      },
  };
  for (const Breaks& breaks : cases) {
    TearDown();
    SetUp();
    const std::string expected = breaks(*this);
    EXPECT_EQ(run_invariant_fault(), expected);
  }
}

TEST_F(StateHash, TheHashFollowsWhoStandsWhereAndWhomTheyAim) {
  const uint64_t start = run_state_hash();
  EXPECT_EQ(run_state_hash(), start) << "the same state hashes the same";

  // The two monsters swap cells: the lists hold the same units, the grid tells them apart.
  const int fx = first->x, fy = first->y, sx = second->x, sy = second->y;
  unit_grid_remove(first);
  unit_grid_remove(second);
  first->x = sx, first->y = sy, second->x = fx, second->y = fy;
  unit_grid_put(first);
  unit_grid_put(second);
  const uint64_t swapped = run_state_hash();
  EXPECT_NE(swapped, start);

  // A target is a unit's place in the lists: aiming at the other monster is another state, and
  // aiming at nobody another again.
  player_unit->target = first;
  const uint64_t at_first = run_state_hash();
  player_unit->target = second;
  const uint64_t at_second = run_state_hash();
  player_unit->target = nullptr;
  EXPECT_NE(at_first, swapped);
  EXPECT_NE(at_second, swapped);
  EXPECT_NE(at_first, at_second);
  EXPECT_EQ(run_state_hash(), swapped);
}

}  // namespace
