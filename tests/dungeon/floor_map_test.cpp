/*
 * Tests the random floor generator, the tile writer under it and the fixed-floor loader by running
 * them on the shared map and checking what they leave there. The generator tests go through
 * generate(), which resets the run state, seeds the random generator and builds one floor. The
 * floor is then judged in one of two ways: floor_fault() walks the cells and rooms for structural
 * rules, or floor_hash() is compared with an earlier or pinned value. Map, rooms, shop state and
 * random generator are globals, so each test has to set up its own floor before reading them, and
 * a number drawn after generation shows how many draws the floor took.
 */
#include "dungeon/floor_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/random.h"
#include "dungeon/run_values.h"
#include "dungeon/floor_objects.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"

namespace {

// Puts the globals a floor depends on into a known state. The shop state is zeroed because
// floor_fault() reads its active flag even on a floor without a shop room, where a value left from
// the previous floor would be reported as a fault.
void set_run(int c, int floor) {
  course = c;
  floor_number = floor;
  std::memset(&shop_state, 0, sizeof shop_state);
  // A shop brings its keepers and goods: fresh lists for every floor.
  unit_lists_destroy();
  unit_lists_create();
  floor_object_lists_destroy();
  floor_object_lists_create();
}

// Seeds after set_run(), so the first draw of the floor is the first number of the seed. A test
// can therefore replay the same seed by hand and compare generator positions.
void generate(int seed, int c, int floor) {
  set_run(c, floor);
  SeedRandom(seed);
  generate_random_floor();
}

// Water does not count as open, so open_components() treats two areas joined only across water as
// separate.
bool is_open(int t) { return t == TERRAIN_ROOM_FLOOR || t == TERRAIN_CORRIDOR; }
bool is_water(int t) { return t == TERRAIN_WATER || t == TERRAIN_WATER_EDGE; }
bool is_wall(int t) { return t == TERRAIN_WALL || t == TERRAIN_WALL_FACE; }

// Every open cell (room floor and corridor) reached from the first one by orthogonal steps.
int open_components() {
  // Cells are numbered x * MAP_H + y, the layout of floor_map, and one mark per number says that
  // the cell already belongs to a counted part.
  std::vector<int> mark(MAP_W * MAP_H, 0);
  std::vector<int> stack;
  int components = 0;
  for (int start = 0; start < MAP_W * MAP_H; start++) {
    if (mark[start] || !is_open(floor_map[start].terrain)) continue;
    components++;
    // Marked when pushed rather than when popped, so a cell with several open neighbours enters
    // the stack once.
    mark[start] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
      int c = stack.back();
      stack.pop_back();
      int x = c / MAP_H, y = c % MAP_H;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : next) {
        // Must come before the flat index is formed: a step below the last row would give x *
        // MAP_H + MAP_H, which is row 0 of column x + 1, and would join two unrelated cells.
        if (!map_inside(n[0], n[1])) continue;
        int k = n[0] * MAP_H + n[1];
        if (!mark[k] && is_open(floor_map[k].terrain)) {
          mark[k] = 1;
          stack.push_back(k);
        }
      }
    }
  }
  return components;
}

// Corridor cells touching the room's rectangle from outside: its doors.
int doors_of(const Room& room) {
  // Walks the four sides one cell outside the rectangle. The diagonal corner cells are in neither
  // loop, since a corridor there does not touch the room orthogonally. Two adjacent corridor cells
  // along a side count as two doors.
  int doors = 0;
  for (int x = room.x1; x <= room.x2; x++) {
    doors += map_terrain(x, room.y1 - 1) == TERRAIN_CORRIDOR;
    doors += map_terrain(x, room.y2 + 1) == TERRAIN_CORRIDOR;
  }
  for (int y = room.y1; y <= room.y2; y++) {
    doors += map_terrain(room.x1 - 1, y) == TERRAIN_CORRIDOR;
    doors += map_terrain(room.x2 + 1, y) == TERRAIN_CORRIDOR;
  }
  return doors;
}

// Checks one generated floor; returns a description of the first broken rule, or "".
std::string floor_fault() {
  char text[160];
  for (int x = 0; x < MAP_W; x++) {
    for (int y = 0; y < MAP_H; y++) {
      const MapCell& cell = floor_map[x * MAP_H + y];
      int t = cell.terrain;
      // Terrain codes run from 0 to 5, and each cell also stores its own coordinates, which must
      // agree with its place in the array.
      if (t < 0 || t > 5 || cell.x != x || cell.y != y) {
        std::snprintf(text, sizeof text, "bad cell (%d,%d) terrain %d", x, y, t);
        return text;
      }
      bool playfield = x >= PLAYFIELD_X1 && x <= PLAYFIELD_X2 && y >= PLAYFIELD_Y1 && y <= PLAYFIELD_Y2;
      if (!playfield && !is_wall(t)) {
        std::snprintf(text, sizeof text, "carved outside the playfield at (%d,%d)", x, y);
        return text;
      }
      // The first and last rows lack a neighbour on one side, so the face and edge rules cannot be
      // applied there. The playfield rule above still covers them.
      if (y == 0 || y == MAP_H - 1) continue;
      int above = map_terrain(x, y - 1), below = map_terrain(x, y + 1);
      bool consistent = true;
      // A wall is a face exactly when the cell below is no wall, and water is an edge exactly when
      // the cell above is no water. Read downwards, wall, wall, floor must be stored as WALL,
      // WALL_FACE, floor; floor, water, water as floor, WATER_EDGE, WATER. Room floor and corridor
      // have no such rule and stay consistent.
      if (t == TERRAIN_WALL) consistent = is_wall(below);
      if (t == TERRAIN_WALL_FACE) consistent = !is_wall(below);
      if (t == TERRAIN_WATER) consistent = is_water(above);
      if (t == TERRAIN_WATER_EDGE) consistent = !is_water(above);
      if (!consistent) {
        std::snprintf(text, sizeof text, "face or edge wrong at (%d,%d): %d", x, y, t);
        return text;
      }
    }
  }
  int present = 0;
  int shops = 0;
  for (int i = 0; i < ROOM_COUNT; i++) {
    const Room& room = rooms[i];
    if (room.kind == ROOM_NONE) continue;
    present++;
    // Any other kind on a finished floor means the generator left a room in an intermediate state.
    if (room.kind != ROOM_NORMAL && room.kind != ROOM_SHOP && room.kind != ROOM_THEMED) {
      std::snprintf(text, sizeof text, "room %d left with kind %d", i, room.kind);
      return text;
    }
    // Both corners belong to the room, so x1 == x2 is a valid room one cell wide. The bounds are
    // checked before the loops below use them to read the map.
    if (room.x1 < PLAYFIELD_X1 || room.x2 > PLAYFIELD_X2 || room.y1 < PLAYFIELD_Y1 || room.y2 > PLAYFIELD_Y2 ||
        room.x1 > room.x2 || room.y1 > room.y2) {
      std::snprintf(text, sizeof text, "room %d rectangle out of bounds", i);
      return text;
    }
    for (int x = room.x1; x <= room.x2; x++)
      for (int y = room.y1; y <= room.y2; y++)
        if (is_wall(map_terrain(x, y))) {
          std::snprintf(text, sizeof text, "wall inside room %d at (%d,%d)", i, x, y);
          return text;
        }
    if (room.kind == ROOM_SHOP) {
      shops++;
      // There is a single shop state for the whole floor, and it has to name this very room by its
      // index.
      if (!shop_state.active || shop_state.room != i) return "shop room without its shop state";
      int doors = doors_of(room);
      if (doors < 1 || doors > 2) {
        std::snprintf(text, sizeof text, "shop room %d has %d doors", i, doors);
        return text;
      }
      for (int x = room.x1; x <= room.x2; x++)
        for (int y = room.y1; y <= room.y2; y++)
          if (is_water(map_terrain(x, y))) return "shop room holds water";
      // The door count is already known to be 1 or 2, so this reads entrance 0 and perhaps 1. An
      // entrance is a cell inside the room, unlike the corridor cells that doors_of() counts.
      for (int e = 0; e < doors; e++) {
        ShopCell cell = shop_state.entrances[e];
        if (room_at(cell.x, cell.y) != i) return "shop entrance outside the shop room";
      }
    }
  }
  if (present == 0) return "no room";
  if (shops > 1) return "two shops";
  if (shops == 0 && shop_state.active) return "shop state without a shop room";
  // Exactly one part is required, so a floor with no open cell at all fails here as well.
  if (open_components() != 1) {
    std::snprintf(text, sizeof text, "open cells form %d separate parts", open_components());
    return text;
  }
  return "";
}

// Each case writes one tile into a prepared column and checks the three rows the write may affect.
// With floor, water, water and a wall written in the middle, the new wall becomes a face because
// water lies below it, the lower water becomes an edge because its upper neighbour is no longer
// water, and the floor above stays.
TEST(FloorMap, SetTileRepairsWallFacesAndWaterEdges) {
  struct Case {
    const char* what;
    int above, cell, below;  // column before the write (rows 19, 20, 21)
    // The caller's choice between the plain and the face or edge form does not matter: the cases
    // write WALL and get WALL_FACE, or write WATER_EDGE and get WATER, depending on the
    // neighbours.
    int write;               // written at row 20
    int want_above, want_cell, want_below;
  };
  const Case cases[] = {
      {"floor under a wall makes a face", TERRAIN_WALL, TERRAIN_WALL, TERRAIN_WALL, TERRAIN_ROOM_FLOOR,
       TERRAIN_WALL_FACE, TERRAIN_ROOM_FLOOR, TERRAIN_WALL},
      {"corridor over water makes an edge", TERRAIN_ROOM_FLOOR, TERRAIN_WALL, TERRAIN_WATER, TERRAIN_CORRIDOR,
       TERRAIN_ROOM_FLOOR, TERRAIN_CORRIDOR, TERRAIN_WATER_EDGE},
      {"wall under a face turns it plain", TERRAIN_WALL_FACE, TERRAIN_ROOM_FLOOR, TERRAIN_WALL, TERRAIN_WALL,
       TERRAIN_WALL, TERRAIN_WALL, TERRAIN_WALL},
      {"wall over open floor is a face", TERRAIN_WALL, TERRAIN_WALL, TERRAIN_ROOM_FLOOR, TERRAIN_WALL,
       TERRAIN_WALL, TERRAIN_WALL_FACE, TERRAIN_ROOM_FLOOR},
      {"water under floor is an edge", TERRAIN_ROOM_FLOOR, TERRAIN_ROOM_FLOOR, TERRAIN_ROOM_FLOOR, TERRAIN_WATER,
       TERRAIN_ROOM_FLOOR, TERRAIN_WATER_EDGE, TERRAIN_ROOM_FLOOR},
      {"water under water is plain", TERRAIN_WATER_EDGE, TERRAIN_ROOM_FLOOR, TERRAIN_ROOM_FLOOR, TERRAIN_WATER_EDGE,
       TERRAIN_WATER_EDGE, TERRAIN_WATER, TERRAIN_ROOM_FLOOR},
      {"water above an edge turns it plain", TERRAIN_ROOM_FLOOR, TERRAIN_ROOM_FLOOR, TERRAIN_WATER_EDGE,
       TERRAIN_WATER, TERRAIN_ROOM_FLOOR, TERRAIN_WATER_EDGE, TERRAIN_WATER},
      {"water under a wall makes a face", TERRAIN_WALL, TERRAIN_ROOM_FLOOR, TERRAIN_ROOM_FLOOR, TERRAIN_WATER,
       TERRAIN_WALL_FACE, TERRAIN_WATER_EDGE, TERRAIN_ROOM_FLOOR},
      {"wall over water makes an edge", TERRAIN_ROOM_FLOOR, TERRAIN_WATER, TERRAIN_WATER, TERRAIN_WALL,
       TERRAIN_ROOM_FLOOR, TERRAIN_WALL_FACE, TERRAIN_WATER_EDGE},
  };
  for (const Case& c : cases) {
    clear_floor_map();
    // Lay the column directly so the starting state is exactly the case's.
    floor_map[30 * MAP_H + 19].terrain = c.above;
    floor_map[30 * MAP_H + 20].terrain = c.cell;
    floor_map[30 * MAP_H + 21].terrain = c.below;
    // With floor in row 22, a plain wall in row 21 would be a face by its own lower neighbour. The
    // first case still expects WALL there, so a write must not judge the row below it by anything
    // further down.
    floor_map[30 * MAP_H + 22].terrain = TERRAIN_ROOM_FLOOR;
    map_set_tile(30, 20, c.write);
    EXPECT_EQ(map_terrain(30, 19), c.want_above) << c.what;
    EXPECT_EQ(map_terrain(30, 20), c.want_cell) << c.what;
    EXPECT_EQ(map_terrain(30, 21), c.want_below) << c.what;
  }
}

TEST(FloorMap, RepairsUndoFacesAndSkipTheEdgeRows) {
  clear_floor_map();
  // Carving makes a face above; filling the cell again takes the face back.
  map_set_tile(5, 12, TERRAIN_ROOM_FLOOR);
  EXPECT_EQ(map_terrain(5, 11), TERRAIN_WALL_FACE);
  map_set_tile(5, 12, TERRAIN_WALL);
  EXPECT_EQ(map_terrain(5, 11), TERRAIN_WALL);
  // Rows 0 and 57 are written as given, without repairs.
  map_set_tile(6, 0, TERRAIN_WATER);
  EXPECT_EQ(map_terrain(6, 0), TERRAIN_WATER);
  map_set_tile(6, 57, TERRAIN_ROOM_FLOOR);
  // A repair would have turned this wall into a face, as the floor written at row 12 did to row
  // 11.
  EXPECT_EQ(map_terrain(6, 56), TERRAIN_WALL);
  map_set_tile(6, 1, TERRAIN_ROOM_FLOOR);
  EXPECT_EQ(map_terrain(6, 0), TERRAIN_WATER) << "only a wall above becomes a face";
}

TEST(FloorMap, ClearLeavesAllWallNoRoomsAndNothingSeen) {
  // Builds a real floor first, so that the clearing has terrain, rooms and possibly units to
  // remove.
  generate(7, 0, 1);
  clear_floor_map();
  for (int x = 0; x < MAP_W; x++)
    for (int y = 0; y < MAP_H; y++) ASSERT_EQ(map_terrain(x, y), TERRAIN_WALL);
  for (const Room& room : rooms) EXPECT_EQ(room.kind, ROOM_NONE);
  for (int32_t seen : map_seen) ASSERT_EQ(seen, -1);
  for (Unit* unit : unit_grid) ASSERT_EQ(unit, nullptr);
}

TEST(FloorMap, RoomAtFindsTheFirstPresentRoomBoundsIncluded) {
  clear_floor_map();
  // Rooms 2 and 5 share columns 24 to 25 and rows 22 to 24, which makes (24,22) a cell of both.
  // Room 7 has a valid rectangle but no kind, so a match at (42,42) would mean the kind was
  // ignored.
  rooms[2] = Room{ROOM_NORMAL, 20, 20, 25, 24, 0, 0, ""};
  rooms[5] = Room{ROOM_THEMED, 24, 22, 30, 30, 0, 0, ""};
  rooms[7] = Room{ROOM_NONE, 40, 40, 45, 45, 0, 0, ""};
  EXPECT_EQ(room_at(20, 20), 2);
  EXPECT_EQ(room_at(25, 24), 2);
  EXPECT_EQ(room_at(24, 22), 2) << "overlap: the first room wins";
  EXPECT_EQ(room_at(30, 30), 5);
  EXPECT_EQ(room_at(26, 20), -1);
  EXPECT_EQ(room_at(42, 42), -1) << "a room of kind 4 is skipped";
}

// Many seeds over every course, early and deep floors: the generator ends and its floors keep
// every rule the rest of the game relies on.
TEST(FloorMap, GeneratedFloorsKeepTheirInvariants) {
  const int floors[8] = {1, 2, 3, 4, 5, 10, 30, 50};
  int layouts_with_shop = 0, themed = 0, grid_floors = 0;
  for (int seed = 0; seed < 2400; seed++) {
    // The course changes with every seed and the floor after every nine, so 72 seeds cover each
    // pairing once and 2400 seeds cover each at least 33 times. Seed 100 gives course 1 and, from
    // 11 % 8 = 3, floor 4.
    int c = seed % 9;
    int f = floors[(seed / 9) % 8];
    generate(seed, c, f);
    std::string fault = floor_fault();
    ASSERT_EQ(fault, "") << "seed " << seed << " course " << c << " floor " << f << "\n" << floor_to_text();
    layouts_with_shop += shop_state.active;
    int present = 0;
    for (const Room& room : rooms) {
      themed += room.kind == ROOM_THEMED;
      present += room.kind != ROOM_NONE;
    }
    // The layout is not reported by the generator, so five or more present rooms are taken as the
    // sign of a grid floor.
    grid_floors += present >= 5;
  }
  // The draws reach the rarer outcomes too (a shop on 15 % of grid floors, themed rooms).
  EXPECT_GT(layouts_with_shop, 100);
  EXPECT_GT(themed, 100);
  EXPECT_GT(grid_floors, 1500);
}

// The big room draws its 70 % themed chance even where no themed room is allowed, then its
// four corners: six draws in all.
TEST(FloorMap, TheBigRoomAlwaysDrawsItsThemedChance) {
  // Looks for a seed whose first draw from 1 to 27 is 1, the result that selects the big room.
  int seed = 0;
  for (;; seed++) {
    SeedRandom(seed);
    if (random_between(1, 27) == 1) break;
  }
  for (int floor : {1, 5}) {
    SeedRandom(seed);
    // One draw for the layout, one for the themed chance and four for the corners are skipped; the
    // seventh number is what the generator must deliver next. Floor 1 allows no themed room and
    // floor 5 does, yet both must stop at the same place.
    for (int i = 0; i < 6; i++) random_next();
    uint32_t after = random_next();
    generate(seed, 0, floor);
    EXPECT_EQ(random_next(), after) << "floor " << floor;
    EXPECT_EQ(rooms[1].kind, ROOM_NONE);
    EXPECT_TRUE(rooms[0].kind == ROOM_NORMAL || (floor >= 5 && rooms[0].kind == ROOM_THEMED));
  }
}

TEST(FloorMap, SameSeedSameFloorAndTheDrawsAreAllUsed) {
  generate(1234, 3, 12);
  uint64_t first = floor_hash();
  // Drawn after the floor is finished, so it differs if the second run used more or fewer numbers,
  // even when both floors look alike.
  int after_first = random_between(0, 1 << 30);
  generate(1234, 3, 12);
  EXPECT_EQ(floor_hash(), first);
  EXPECT_EQ(random_between(0, 1 << 30), after_first) << "the generator stands at the same draw afterwards";
  generate(1235, 3, 12);
  EXPECT_NE(floor_hash(), first);
}

// Pinned floors: any change to the order or number of draws changes these. Update them only for
// a deliberate change of the generator's rules.
TEST(FloorMap, GoldenFloors) {
  struct Golden {
    int seed, course, floor;
    uint64_t hash;
  };
  const Golden goldens[] = {
      {20261216, 0, 1, 0x6950d65fcfbbb1adull},
      {4357, 5, 3, 0x2b50b2f91716c13full},
  };
  for (const Golden& g : goldens) {
    generate(g.seed, g.course, g.floor);
    EXPECT_EQ(floor_hash(), g.hash) << std::hex << "seed " << std::dec << g.seed << " hash 0x" << std::hex
                                    << floor_hash() << "\n"
                                    << floor_to_text();
  }
}

// Many floors pinned at once: every course, floors 1 to 50, including the generator's position
// after each floor.
TEST(FloorMap, GoldenFloorSeries) {
  uint64_t combined = 0;
  for (int seed = 0; seed < 300; seed++) {
    // Since 9 and 50 have no common factor, the 300 pairs of course and floor are all different,
    // and each floor from 1 to 50 occurs six times.
    generate(seed * 7919, seed % 9, 1 + seed % 50);
    // Multiplying before mixing in the next value makes the result depend on the order of the
    // floors as well as their content. The unsigned product wraps, which is well defined.
    combined = combined * 1099511628211ull ^ floor_hash();
    combined = combined * 1099511628211ull ^ random_next();
  }
  EXPECT_EQ(combined, 0x88309fe159732166ull) << std::hex << "0x" << combined;
}

TEST(FloorMap, FixedFloorCopiesTheMapAndShowsEverything) {
  // The stored map is laid out row by row, y * MAP_W + x, and so is map_seen below, while
  // floor_map runs column by column. Mixing the two layouts up would transpose the floor.
  static int32_t map[MAP_W * MAP_H];
  for (int32_t& t : map) t = TERRAIN_WALL;
  for (int y = 23; y <= 38; y++)
    for (int x = 23; x <= 55; x++) map[y * MAP_W + x] = TERRAIN_ROOM_FLOOR;
  map[30 * MAP_W + 40] = TERRAIN_WATER;
  load_fixed_floor(map);
  // The expected room is the carved rectangle itself, columns 23 to 55 and rows 23 to 38, bounds
  // included.
  EXPECT_EQ(rooms[0].kind, ROOM_NORMAL);
  EXPECT_EQ(rooms[0].x1, 23);
  EXPECT_EQ(rooms[0].y1, 23);
  EXPECT_EQ(rooms[0].x2, 55);
  EXPECT_EQ(rooms[0].y2, 38);
  for (int i = 1; i < ROOM_COUNT; i++) EXPECT_EQ(rooms[i].kind, ROOM_NONE);
  EXPECT_EQ(map_terrain(30, 22), TERRAIN_WALL_FACE) << "stored walls get their faces";
  // The lone water cell has floor above it, so the loader must turn the stored plain water into an
  // edge.
  EXPECT_EQ(map_terrain(40, 30), TERRAIN_WATER_EDGE);
  EXPECT_EQ(map_seen[30 * MAP_W + 40], 1);
  EXPECT_EQ(map_seen[23 * MAP_W + 23], 0);
  EXPECT_EQ(map_seen[22 * MAP_W + 30], -1) << "walls stay unseen";
}

TEST(FloorMap, TextDumpShowsTheTerrain) {
  generate(99, 0, 1);
  std::string text = floor_to_text();
  // Each row is MAP_W characters and a newline, so cell (x, y) stands at y * (MAP_W + 1) + x, the
  // offset used for the room corners below.
  ASSERT_EQ(text.size(), (size_t)(MAP_W + 1) * MAP_H);
  for (int y = 0; y < MAP_H; y++) EXPECT_EQ(text[y * (MAP_W + 1) + MAP_W], '\n');
  for (int i = 0; i < ROOM_COUNT; i++) {
    if (rooms[i].kind == ROOM_NONE) continue;
    char c = text[rooms[i].y1 * (MAP_W + 1) + rooms[i].x1];
    EXPECT_TRUE(c == '.' || c == '~' || c == '-') << "room corner drawn as " << c;
  }
}

}  // namespace
