// The run's state hash and the turn invariants on the small test floor: each broken invariant is
// named, and the hash tells apart who stands where and whom a unit aims at.
#include "dungeon/state_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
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
      // A dragon that moves at 0 MP pays 20 and stands at -20; a unit below 0 cannot act, so
      // nothing takes it lower.
      [](StateHash& t) {
        t.second->mp = -21;
        return t.name(t.second) + ": mp below what a move can take it to";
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
    // A trace point's single pass finds the same fault and the same hash.
    std::string fault = "?";
    EXPECT_EQ(run_trace_state(&fault), run_state_hash()) << expected;
    EXPECT_EQ(fault, expected);
  }
}

// MP below 0 is what the rules leave between two clamps: a dragon's move takes 20 from a core at
// 0 MP (-20), a spin's far blow 4 from a spinner that a counter drained to 0 (-4). Neither is a
// fault, on a monster or on the player.
TEST_F(StateHash, MpLeftBelowZeroByAMoveIsNoFault) {
  for (int mp : {-20, -4, -1}) {
    first->mp = mp;
    player_unit->mp = mp;
    EXPECT_EQ(run_invariant_fault(), "") << mp;
  }
}

// Terrain holds 0 (wall) to 5 (corridor) and map memory -1 (unseen) to 1 (seen water): every
// number on either side of those ranges, up to the ends of a 32-bit integer, is a fault, wherever
// it stands in the map.
TEST_F(StateHash, TerrainAndMapMemoryOutOfRangeAtEitherEnd) {
  const int32_t bad_terrain[] = {INT32_MIN, -2, -1, 6, 7, 8, 13, 0x10005, INT32_MAX};
  const int32_t bad_seen[] = {INT32_MIN, -3, -2, 2, 3, 4, 0x10000, INT32_MAX};
  const int cells[] = {0, 1, 2, 3, 1234, MAP_W * MAP_H - 1};
  for (int cell : cells) {
    for (int32_t t = TERRAIN_WALL; t <= TERRAIN_CORRIDOR; t++) {
      const int32_t kept = floor_map[cell].terrain;
      floor_map[cell].terrain = t;
      EXPECT_EQ(run_invariant_fault(), "") << "terrain " << t << " at cell " << cell;
      floor_map[cell].terrain = kept;
    }
    for (int32_t t : bad_terrain) {
      const int32_t kept = floor_map[cell].terrain;
      floor_map[cell].terrain = t;
      EXPECT_EQ(run_invariant_fault(), "terrain out of range") << t << " at cell " << cell;
      floor_map[cell].terrain = kept;
    }
    for (int32_t v = -1; v <= 1; v++) {
      const int32_t kept = map_seen[cell];
      map_seen[cell] = v;
      EXPECT_EQ(run_invariant_fault(), "") << "map memory " << v << " at cell " << cell;
      map_seen[cell] = kept;
    }
    for (int32_t v : bad_seen) {
      const int32_t kept = map_seen[cell];
      map_seen[cell] = v;
      EXPECT_EQ(run_invariant_fault(), "map memory out of range") << v << " at cell " << cell;
      map_seen[cell] = kept;
    }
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
