// The floor: the 80 x 58 terrain grid (`floor_map`), the 12 `rooms`, the player's map memory
// (`map_seen`) and the unit entered at each cell (`unit_grid`); the generator that builds a random
// floor from the game generator in a fixed draw order, the copy of a stored fixed floor, the
// terrain writer that keeps wall faces and water edges consistent, `room_at`, and a text dump of
// a floor for tests and tools.
#pragma once

#include <cstdint>
#include <string>

struct Unit;

enum Terrain : int32_t {
  TERRAIN_WALL = 0,        // wall with wall (or the map edge) below
  TERRAIN_WALL_FACE = 1,   // wall whose cell below is open
  TERRAIN_WATER = 2,       // water below water
  TERRAIN_WATER_EDGE = 3,  // water whose cell above is not water
  TERRAIN_ROOM_FLOOR = 4,
  TERRAIN_CORRIDOR = 5,    // corridor, one-cell junction, broken wall
};

enum RoomKind : int32_t {
  ROOM_NORMAL = 0,
  ROOM_SHOP = 1,
  ROOM_THEMED = 2,
  ROOM_JUNCTION = 3,     // generation only: a one-cell junction, becomes ROOM_NONE
  ROOM_NONE = 4,
  ROOM_RIVER_ROW = 6,    // generation only: split by a river along a row
  ROOM_RIVER_COLUMN = 7, // generation only: split by a river along a column
  ROOM_LAKE = 8,         // generation only: holds a lake
};

constexpr int MAP_W = 80;
constexpr int MAP_H = 58;
constexpr int ROOM_COUNT = 12;
// Everything the generator carves lies inside the playfield; the rest stays wall.
constexpr int PLAYFIELD_X1 = 10, PLAYFIELD_X2 = 70, PLAYFIELD_Y1 = 10, PLAYFIELD_Y2 = 48;

struct MapCell {
  int32_t terrain;
  int32_t x;
  int32_t y;
};
static_assert(sizeof(MapCell) == 12);

struct Room {
  int32_t kind;
  int32_t x1, y1, x2, y2;  // bounds included
  int32_t den;             // monster-den kind of a themed room
  int32_t colour;          // colour of a themed room's monsters
  char name[256];          // the unique monster whose lair this is, empty otherwise
};
static_assert(sizeof(Room) == 284);

// Indexed x * MAP_H + y.
extern MapCell floor_map[MAP_W * MAP_H];
extern Room rooms[ROOM_COUNT];
// Row-major by y (y * MAP_W + x): -1 unseen, 0 seen floor, 1 seen water.
extern int32_t map_seen[MAP_H * MAP_W];
// Indexed x * MAP_H + y; written only by clear_floor_map and the unit grid operations.
extern Unit* unit_grid[MAP_W * MAP_H];

inline int map_terrain(int x, int y) { return floor_map[x * MAP_H + y].terrain; }
inline bool map_inside(int x, int y) { return x >= 0 && x < MAP_W && y >= 0 && y < MAP_H; }

void clear_floor_map();
// Writes the cell and repairs the cells above and below, so that wall faces and water edges
// stay what the view draws.
void map_set_tile(int x, int y, int terrain);
void generate_random_floor();
// `map` is 80 x 58 terrain values row-major by y.
void load_fixed_floor(const int32_t* map);
void carve_room(int x, int y, int w, int h, int room);
void connect_rooms(int room_a, int32_t* out_a, int room_b, int32_t* out_b, int orientation, int tile);
void dig_corridor(int lo1, int hi1, int edge1, int32_t* out1, int lo2, int hi2, int edge2,
                  int32_t* out2, int orientation, int tile);

// The first room (not ROOM_NONE) whose rectangle holds the cell, or -1 (a corridor).
int room_at(int x, int y);

// What the player overlooks from a cell (bounds included): in a corridor the 3 x 3 cells around
// it, in a room the room grown by one cell on every side (its walls and doorways).
void surroundings_box(int x, int y, int* x1, int* y1, int* x2, int* y2);

// The floor as 58 lines of 80 characters: '#' wall, '=' wall face, '~' water, '-' water edge,
// '.' room floor, ',' corridor; units, stairs, items and traps drawn over it when present
// ('@' player, 'm' monster, '>' stairs, '!' item, '^' trap).
std::string floor_to_text();
// FNV-1a over the terrain of every cell and the kind and rectangle of every room.
uint64_t floor_hash();
