/*
 * Lays out a floor as terrain cells plus up to ROOM_COUNT room rectangles, and answers questions
 * about the result. generate_random_floor clears the map, picks a layout, carves rooms and digs
 * corridors between them. The grid layouts also keep a link record per room, used to join the
 * rooms into one connected whole and to test that a river cuts none of them off. Terrain is
 * written through map_set_tile, which keeps wall faces and water edges consistent with their
 * neighbours. The random draws happen in a fixed order, and adding, dropping or reordering one
 * changes the floor a seed produces.
 */
#include "dungeon/floor_map.h"

#include <cstring>

#include "core/random.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"

// Stored column by column: cell (x, y) is at x * MAP_H + y, and unit_grid uses the same order.
// map_seen is stored row by row, at y * MAP_W + x, so an index for one must not be used for the
// other.
MapCell floor_map[MAP_W * MAP_H];
Room rooms[ROOM_COUNT];
// -1 is unseen, 0 is seen open ground and 1 is seen water. Walls are not recorded and stay at -1.
int32_t map_seen[MAP_H * MAP_W];
Unit* unit_grid[MAP_W * MAP_H];

namespace {

// Link record of one room index while a grid layout is built.
struct RoomLink {
  int32_t up, down, left, right;  // nearest present room on that side, -1 none or joined
  int32_t status;                 // 1 pending / unreached, 0 joined / reached, 2 absent
  int32_t link_up, link_down, link_left, link_right;
  int32_t attach_up, attach_down;     // x of the corridor's end on the top / bottom edge
  int32_t attach_left, attach_right;  // y of the corridor's end on the left / right edge
  int32_t split;                      // the river's row or column
  // enter_room changes these only in a room split by a river; the room counts as reached once both
  // are 0.
  int32_t half_a, half_b;             // upper/left and lower/right half: 1 unreached, 0 reached
};
static_assert(sizeof(RoomLink) == 16 * 4);

RoomLink links[ROOM_COUNT];

// These values index side_fields, so its rows must stay in this order.
enum { SIDE_UP = 0, SIDE_DOWN = 1, SIDE_LEFT = 2, SIDE_RIGHT = 3 };
enum { ORIENT_VERTICAL = 1, ORIENT_SIDE_BY_SIDE = 2 };

// Writes the one cell without looking at its neighbours; map_set_tile does the adjusting.
void set_cell(int x, int y, int t) {
  MapCell& c = floor_map[x * MAP_H + y];
  c.terrain = t;
  c.x = x;
  c.y = y;
}

bool is_water(int t) { return t == TERRAIN_WATER || t == TERRAIN_WATER_EDGE; }
bool is_wall(int t) { return t == TERRAIN_WALL || t == TERRAIN_WALL_FACE; }
bool is_open(int t) { return t == TERRAIN_ROOM_FLOOR || t == TERRAIN_CORRIDOR; }

// Orientation 1 names cells (p, q) with p a column and q a row; orientation 2 exchanges them.
void put(int orientation, int p, int q, int tile) {
  if (orientation == ORIENT_VERTICAL)
    map_set_tile(p, q, tile);
  else
    map_set_tile(q, p, tile);
}

int terrain_at(int orientation, int p, int q) {
  return orientation == ORIENT_VERTICAL ? map_terrain(p, q) : map_terrain(q, p);
}

// The two lines beside a planned piece, walked as one sequence: a corridor may touch an older
// one for a cell but never run beside it.
bool corridor_line_clear(int pos, int from, int to, int orientation) {
  // Not reset between the two lines, so a corridor on the last cell of the first line and one on
  // the first cell of the second also count as a pair. An empty range is clear. Water is ignored,
  // so a planned piece may run beside a channel.
  bool previous = false;
  for (int side = -1; side <= 1; side += 2) {
    for (int i = from; i <= to; i++) {
      bool corridor = terrain_at(orientation, pos + side, i) == TERRAIN_CORRIDOR;
      if (corridor && previous) return false;
      previous = corridor;
    }
  }
  return true;
}

// The fields of one side of a room's link record, and the side it faces.
struct SideFields {
  int32_t RoomLink::*neighbour;
  int32_t RoomLink::*link;
  int32_t RoomLink::*attach;
  int opposite;
  int orientation;
};

const SideFields side_fields[4] = {
    {&RoomLink::up, &RoomLink::link_up, &RoomLink::attach_up, SIDE_DOWN, ORIENT_VERTICAL},
    {&RoomLink::down, &RoomLink::link_down, &RoomLink::attach_down, SIDE_UP, ORIENT_VERTICAL},
    {&RoomLink::left, &RoomLink::link_left, &RoomLink::attach_left, SIDE_RIGHT, ORIENT_SIDE_BY_SIDE},
    {&RoomLink::right, &RoomLink::link_right, &RoomLink::attach_right, SIDE_LEFT, ORIENT_SIDE_BY_SIDE},
};

int32_t* neighbour_of(RoomLink& l, int side) { return &(l.*side_fields[side].neighbour); }

int32_t link_of(const RoomLink& l, int side) { return l.*side_fields[side].link; }

// Finds the nearest present room on each side, skipping absent ones: with 4 columns, room 1 has
// room 5 below it, or room 9 when 5 is absent. The row comparison keeps left and right from
// wrapping into another row. With 3 columns, rooms 9 to 11 are unused and remain absent.
void init_room_links(int columns) {
  for (int n = 0; n < ROOM_COUNT; n++) {
    RoomLink& l = links[n];
    l.up = l.down = l.left = l.right = -1;
    l.link_up = l.link_down = l.link_left = l.link_right = -1;
    l.attach_up = l.attach_down = l.attach_left = l.attach_right = -1;
    l.split = -1;
    l.half_a = l.half_b = 2;
    if (rooms[n].kind == ROOM_NONE) {
      l.status = 2;
      continue;
    }
    l.status = 1;
    for (int k = n - columns; k >= 0; k -= columns)
      if (rooms[k].kind != ROOM_NONE) { l.up = k; break; }
    for (int k = n + columns; k < 3 * columns; k += columns)
      if (rooms[k].kind != ROOM_NONE) { l.down = k; break; }
    int row = n / columns;
    for (int k = n - 1; k >= 0 && k / columns == row; k--)
      if (rooms[k].kind != ROOM_NONE) { l.left = k; break; }
    for (int k = n + 1; k < 3 * columns && k / columns == row; k++)
      if (rooms[k].kind != ROOM_NONE) { l.right = k; break; }
  }
}

// Joins room i to its neighbour j on `side` of i and records the link on both.
void join_rooms(int i, int j, int side, int tile) {
  RoomLink& a = links[i];
  RoomLink& b = links[j];
  const SideFields& mine = side_fields[side];
  const SideFields& theirs = side_fields[mine.opposite];
  connect_rooms(j, &(b.*theirs.attach), i, &(a.*mine.attach), mine.orientation, tile);
  // The neighbour on j's facing side is i itself, because nearest neighbours are mutual, so it
  // must be copied before it is cleared. Clearing both sides keeps the same pair from being joined
  // twice.
  b.*theirs.link = b.*theirs.neighbour;
  b.*theirs.neighbour = -1;
  a.*mine.link = j;
  a.*mine.neighbour = -1;
}

// Every unusable draw costs one of the 1001 tries, so fewer than n links may be made. Indices are
// drawn over all 12 rooms even on the smaller grid, where the last three always miss.
void add_extra_links(int n, int tile) {
  for (int tries = 0; tries < 1001 && n > 0; tries++) {
    int i = random_between(0, 11);
    if (rooms[i].kind == ROOM_NONE) continue;
    int side = random_between(0, 3);
    int j = *neighbour_of(links[i], side);
    if (j == -1) continue;
    if (tile == TERRAIN_WATER && (rooms[i].kind == ROOM_JUNCTION || rooms[j].kind == ROOM_JUNCTION))
      continue;
    join_rooms(i, j, side, tile);
    n--;
  }
}

// Grows a tree from one random room: each round takes a room still pending and joins it to an
// adjacent room already in the tree. With count rooms that makes exactly count - 1 joins, so every
// room is connected without a loop.
void link_spanning_tree() {
  int count = 0;
  for (int n = 0; n < ROOM_COUNT; n++)
    if (links[n].status == 1) count++;
  for (;;) {
    int k = random_between(0, 11);
    if (links[k].status == 1) {
      links[k].status = 0;
      break;
    }
  }
  if (count < 2) return;
  // Every present room reaches the others through its up/down/left/right neighbours (the
  // absent-room limits of the grid layouts see to it), so this ends.
  for (int joined = 0; joined < count - 1;) {
    int k = random_between(0, 11);
    while (links[k].status != 1) k = (k + 1) % ROOM_COUNT;
    int candidates[4];
    int sides[4];
    int found = 0;
    for (int side = SIDE_UP; side <= SIDE_RIGHT; side++) {
      int j = *neighbour_of(links[k], side);
      if (j != -1 && links[j].status == 0) {
        candidates[found] = j;
        sides[found] = side;
        found++;
      }
    }
    // None of this room's neighbours is in the tree yet, so another one is drawn; it gets its turn
    // once the tree has grown next to it.
    if (found == 0) continue;
    int pick = random_between(0, found - 1);
    join_rooms(k, candidates[pick], sides[pick], TERRAIN_CORRIDOR);
    links[k].status = 0;
    joined++;
  }
}

// Marks room d entered through the link from r on `side` of r.
void enter_room(int d, int side) {
  RoomLink& l = links[d];
  int kind = rooms[d].kind;
  if (kind != ROOM_RIVER_ROW && kind != ROOM_RIVER_COLUMN) {
    l.status = 0;
    return;
  }
  // When the river runs across the direction of entry, the side alone decides the half. When it
  // runs along it, the door's position does: a row river at y 15 with the left door at y 18 is
  // entered in its lower half. add_rivers keeps a door off the river's own line, so the two never
  // tie.
  bool second_half;  // lower (row river) or right (column river)
  switch (side) {
    case SIDE_UP:  // d lies above r: entered from below
      second_half = kind == ROOM_RIVER_ROW ? true : l.split < l.attach_down;
      break;
    case SIDE_DOWN:  // entered from above
      second_half = kind == ROOM_RIVER_ROW ? false : l.split < l.attach_up;
      break;
    case SIDE_LEFT:  // d lies left of r: entered from the right
      second_half = kind == ROOM_RIVER_COLUMN ? true : l.split < l.attach_right;
      break;
    default:  // entered from the left
      second_half = kind == ROOM_RIVER_COLUMN ? false : l.split < l.attach_left;
      break;
  }
  if (second_half)
    l.half_b = 0;
  else
    l.half_a = 0;
  if (l.half_a == 0 && l.half_b == 0) l.status = 0;
}

// One draw of random_between(0, 11), written out for the reachability test's hot loop, which
// can take thousands of draws when a river would cut a room off.
inline int draw_room_index() { return (int)(((uint64_t)random_next() * 12u) >> 32); }

// Whether some link out of a fully reached room still leads somewhere new: an unreached room,
// or the half of a split room that its door opens into and that is not reached yet.
bool reachability_can_grow(uint32_t reached) {
  for (int r = 0; r < ROOM_COUNT; r++) {
    if (!(reached >> r & 1)) continue;
    for (int side = SIDE_UP; side <= SIDE_RIGHT; side++) {
      int d = link_of(links[r], side);
      if (d == -1 || links[d].status == 0) continue;
      // enter_room is run as a trial on the real record and the saved copy is put back, so this
      // test changes nothing and draws nothing.
      RoomLink saved = links[d];
      enter_room(d, side);
      bool grows = links[d].half_a != saved.half_a || links[d].half_b != saved.half_b ||
                   links[d].status != saved.status;
      links[d] = saved;
      if (grows) return true;
    }
  }
  return false;
}

// Spreads from one room along random links until all rooms are reached, progress is impossible or
// the tries run out; the last two give false. A room split by a river can be left only after both
// halves were entered, so a route that crosses it needs some other way round to the far bank
// first.
bool rooms_all_reachable() {
  int unreached = 0;
  for (int n = 0; n < ROOM_COUNT; n++) {
    if (rooms[n].kind == ROOM_NONE) {
      links[n].status = 2;
    } else {
      links[n].status = 1;
      links[n].half_a = links[n].half_b = 1;
      unreached++;
    }
  }
  // Starts in a room without a river, as only such a room is reached in one step. One exists: the
  // absent limits leave at least 6 rooms on either grid, and build_grid asks for at most 2 rivers.
  for (;;) {
    int k = draw_room_index();
    int kind = rooms[k].kind;
    if (kind != ROOM_NONE && kind != ROOM_RIVER_ROW && kind != ROOM_RIVER_COLUMN) {
      links[k].status = 0;
      unreached--;
      break;
    }
  }
  uint32_t reached = 0;  // bit n: room n is fully reached and may be left through
  for (int n = 0; n < ROOM_COUNT; n++)
    if (links[n].status == 0) reached |= 1u << n;
  // Checked again after every room entered, so a cut-off room is noticed at once and not after all
  // 1001 tries.
  bool stuck = !reachability_can_grow(reached);
  for (int tries = 0; tries < 1001 && unreached > 0; tries++) {
    if (stuck) {
      // Nothing more can be reached, so the outcome is fixed, but the remaining tries still
      // take their draws: room indices until one names a reached room, then one side.
      random_skip_rounds(reached, ROOM_COUNT, 1001 - tries);
      return false;
    }
    int r;
    do {
      r = draw_room_index();
    } while (!(reached >> r & 1));
    int side = random_between(0, 3);
    int d = link_of(links[r], side);
    if (d == -1 || links[d].status == 0) continue;
    enter_room(d, side);
    if (links[d].status == 0) {
      reached |= 1u << d;
      unreached--;
    }
    stuck = !reachability_can_grow(reached);
  }
  return unreached == 0;
}

// Splits up to n plain rooms with a line of water from wall to wall. The line is drawn strictly
// inside the room, so there is floor on both banks. A line that meets a door, or that would cut a
// room off, is dropped and costs a try.
void add_rivers(int n) {
  for (int tries = 0; tries < 1001 && n > 0; tries++) {
    int i = random_between(0, 11);
    if (rooms[i].kind != ROOM_NORMAL) continue;
    Room& room = rooms[i];
    RoomLink& l = links[i];
    int side = random_between(0, 1);
    if (side == 0) {
      int y = random_between(room.y1 + 1, room.y2 - 1);
      if ((l.link_left != -1 && y == l.attach_left) || (l.link_right != -1 && y == l.attach_right))
        continue;
      // Kind and split are set before the test because enter_room reads them. Tiles are changed
      // only on success, so a refusal just restores the kind; the leftover split is not read for a
      // plain room.
      room.kind = ROOM_RIVER_ROW;
      l.split = y;
      if (rooms_all_reachable()) {
        for (int x = room.x1; x <= room.x2; x++) map_set_tile(x, y, TERRAIN_WATER);
        n--;
      } else {
        room.kind = ROOM_NORMAL;
      }
    } else {
      int x = random_between(room.x1 + 1, room.x2 - 1);
      if ((l.link_up != -1 && x == l.attach_up) || (l.link_down != -1 && x == l.attach_down))
        continue;
      room.kind = ROOM_RIVER_COLUMN;
      l.split = x;
      if (rooms_all_reachable()) {
        for (int y = room.y1; y <= room.y2; y++) map_set_tile(x, y, TERRAIN_WATER);
        n--;
      } else {
        room.kind = ROOM_NORMAL;
      }
    }
  }
}

// The cell becomes room floor; true when two or more of its four neighbours are open.
bool open_door_cell(int x, int y) {
  map_set_tile(x, y, TERRAIN_ROOM_FLOOR);
  // At a door the corridor outside already counts as one open neighbour, so a single open cell
  // further in or beside it is enough to stop the walk.
  int open = 0;
  if (is_open(map_terrain(x - 1, y))) open++;
  if (is_open(map_terrain(x + 1, y))) open++;
  if (is_open(map_terrain(x, y - 1))) open++;
  if (is_open(map_terrain(x, y + 1))) open++;
  return open >= 2;
}

void add_lake_rooms(int n) {
  for (int tries = 0; tries < 1001 && n > 0; tries++) {
    int i = random_between(0, 11);
    Room& room = rooms[i];
    if (room.kind != ROOM_NORMAL || room.x2 - room.x1 < 3 || room.y2 - room.y1 < 3) continue;
    // The corners are drawn one from each half of the room and at least one cell inside its walls.
    // Since the water is held within them, a ring of floor remains around the lake.
    int xa = random_between(room.x1 + 1, (room.x1 + room.x2) / 2);
    int xb = random_between((room.x1 + room.x2) / 2, room.x2 - 1);
    int ya = random_between(room.y1 + 1, (room.y1 + room.y2) / 2);
    int yb = random_between((room.y1 + room.y2) / 2, room.y2 - 1);
    if (xb - xa <= 1) continue;
    int xm = (xa + xb) / 2;
    int l = random_between(xa, xm);
    int r = random_between(xm, xb);
    // The span moves by 0 to 2 cells on each end per row, outward up to the middle row and inward
    // after it. With ya 12 and yb 18 it widens after rows 12 to 15 and narrows from row 16 on. If
    // narrowing makes l pass r, the row gets no water.
    for (int y = ya; y <= yb; y++) {
      for (int x = l; x <= r; x++) map_set_tile(x, y, TERRAIN_WATER);
      int first = random_between(0, 2);
      int second = random_between(0, 2);
      if (y <= (ya + yb) / 2) {
        l -= first;
        r += second;
      } else {
        l += first;
        r -= second;
      }
      if (l < xa) l = xa;
      if (l > xb) l = xb;
      if (r < xa) r = xa;
      if (r > xb) r = xb;
    }
    // Each door is opened inward until it meets open floor, so the lake never seals one. The
    // walk stays inside the room.
    const RoomLink& k = links[i];
    if (k.link_up != -1)
      for (int y = room.y1; y <= room.y2 && !open_door_cell(k.attach_up, y); y++) {}
    if (k.link_down != -1)
      for (int y = room.y2; y >= room.y1 && !open_door_cell(k.attach_down, y); y--) {}
    if (k.link_left != -1)
      for (int x = room.x1; x <= room.x2 && !open_door_cell(x, k.attach_left); x++) {}
    if (k.link_right != -1)
      for (int x = room.x2; x >= room.x1 && !open_door_cell(x, k.attach_right); x--) {}
    room.kind = ROOM_LAKE;
    n--;
  }
}

// Draws of 0 to 14 out of 0 to 99 go on, a 15 percent chance. The shop needs a plain room with one
// or two corridors, and if 1000 tries find none the floor has no shop.
void pick_shop_room() {
  int chance = random_between(0, 99);
  if (chance > 14) return;
  for (int tries = 0; tries < 1000; tries++) {
    // A draw of 12 names no room and is discarded, but still uses up a try.
    int i = random_between(0, 12);
    if (i == 12) continue;
    if (rooms[i].kind != ROOM_NORMAL) continue;
    const RoomLink& l = links[i];
    int linked = (l.link_up != -1) + (l.link_down != -1) + (l.link_left != -1) + (l.link_right != -1);
    if (linked < 1 || linked > 2) continue;
    rooms[i].kind = ROOM_SHOP;
    // Sides without a corridor pass -1, as init_room_links left them.
    shop_setup(i, l.attach_up, l.attach_down, l.attach_left, l.attach_right);
    return;
  }
}

// Must run last: the linking, river, lake and shop steps tell rooms apart by these kinds. A
// junction becomes ROOM_NONE, so room_at reports its cell as lying outside any room, like the
// corridor it is.
void settle_room_kinds() {
  for (Room& room : rooms) {
    if (room.kind == ROOM_JUNCTION)
      room.kind = ROOM_NONE;
    else if (room.kind >= 5 && room.kind <= ROOM_LAKE)
      room.kind = ROOM_NORMAL;
  }
}

void build_grid(int columns) {
  const bool small = columns == 3;
  // Both grids cover the same 60 x 36 cells from (10, 10): three columns of 20 or four of 15, and
  // three rows of 12.
  const int width = small ? 20 : 15;
  const int limit = small ? 3 : 4;
  int themed_chance = 1;
  if (course == 4) themed_chance = 3;
  if (course == 5) themed_chance = small ? 7 : 6;
  int absent = 0;
  int junctions = 0;
  for (int column = 0; column < columns; column++) {
    for (int row = 0; row < 3; row++) {
      // Rooms are visited column by column but numbered row by row: with 3 columns, column 2 of
      // row 1 is room 5.
      int index = column + columns * row;
      int kind = ROOM_NORMAL;
      if (percent_chance(themed_chance)) {
        kind = ROOM_THEMED;
      } else {
        // Once the limit is reached a 0 no longer removes a room but goes on to the junction draw,
        // so the limit also affects which draws follow.
        int d = random_between(0, 5);
        if (d == 0 && absent < limit) {
          kind = ROOM_NONE;
          absent++;
        } else {
          int e = random_between(0, 7);
          if (e == 0 && junctions < limit) {
            kind = ROOM_JUNCTION;
            junctions++;
          }
        }
      }
      // carve_room reads the kind to decide what to carve, so it has to be set first.
      rooms[index].kind = kind;
      carve_room(10 + width * column, 10 + 12 * row, width, 12, index);
    }
  }
  init_room_links(columns);
  int channels = small ? random_between(0, 1) : random_between(0, 2);
  // Channels are dug before the corridors. A corridor that crosses one replaces its water, whereas
  // water dug later would cut the corridor.
  add_extra_links(channels, TERRAIN_WATER);
  // The water channels stay on the map but are not links: the corridors alone must connect.
  init_room_links(columns);
  link_spanning_tree();
  int extra = small ? random_between(0, 3) : random_between(0, 4);
  add_extra_links(extra, TERRAIN_CORRIDOR);
  int rivers = random_between(0, 2);
  add_rivers(rivers);
  int lakes = random_between(0, 1);
  add_lake_rooms(lakes);
  pick_shop_room();
  settle_room_kinds();
}

struct Box {
  int x, y, w, h;
};

// Sets the kinds of rooms 0..count-1 (one of them themed when `themed` names it and the floor
// allows it) and carves them in index order.
void build_fixed_rooms(const Box* boxes, int count, int themed, int min_floor) {
  // The caller draws the themed index even on floors where it is not allowed, so the sequence of
  // draws does not depend on the depth. An index of -1, or one not below count, makes no room
  // themed.
  bool allowed = floor_number >= min_floor || course == 4 || course == 5;
  for (int i = 0; i < count; i++) rooms[i].kind = (i == themed && allowed) ? ROOM_THEMED : ROOM_NORMAL;
  for (int i = 0; i < count; i++) carve_room(boxes[i].x, boxes[i].y, boxes[i].w, boxes[i].h, i);
}

// One tall hall faces two stacked rooms. The hall's side is divided at its middle row, the upper
// part leading to room 1 and the lower to room 2. With the hall on the right its edge is the
// larger one, and dig_corridor exchanges the ends itself.
void build_halls(bool hall_on_left) {
  static const Box left_boxes[3] = {{10, 10, 30, 38}, {40, 10, 30, 19}, {40, 29, 30, 14}};
  static const Box right_boxes[3] = {{40, 10, 30, 38}, {10, 10, 30, 19}, {10, 29, 30, 14}};
  int t = random_between(0, 5);
  build_fixed_rooms(hall_on_left ? left_boxes : right_boxes, 3, t, 3);
  const Room& hall = rooms[0];
  int edge = hall_on_left ? hall.x2 : hall.x1;
  int middle = (hall.y1 + hall.y2) / 2;
  const Room& upper = rooms[1];
  const Room& lower = rooms[2];
  dig_corridor(hall.y1, middle, edge, nullptr, upper.y1, upper.y2, hall_on_left ? upper.x1 : upper.x2,
               nullptr, ORIENT_SIDE_BY_SIDE, TERRAIN_CORRIDOR);
  dig_corridor(middle, hall.y2, edge, nullptr, lower.y1, lower.y2, hall_on_left ? lower.x1 : lower.x2,
               nullptr, ORIENT_SIDE_BY_SIDE, TERRAIN_CORRIDOR);
}

}  // namespace

// Keeps two rules in each column: a wall with no wall below it is a wall face, and water with no
// water above it is a water edge. A changed cell can break either rule for the cell above or
// below, so those are set again through the same function. Coordinates are not checked and must
// lie on the map.
void map_set_tile(int x, int y, int t) {
  set_cell(x, y, t);
  // The top and bottom rows have a neighbour missing, so they keep exactly the tile given.
  if (y == 0 || y == MAP_H - 1) return;
  int above = map_terrain(x, y - 1);
  int below = map_terrain(x, y + 1);
  MapCell& c = floor_map[x * MAP_H + y];
  switch (t) {
    case TERRAIN_ROOM_FLOOR:
    case TERRAIN_CORRIDOR:
      if (above == TERRAIN_WALL) map_set_tile(x, y - 1, TERRAIN_WALL_FACE);
      if (below == TERRAIN_WATER) map_set_tile(x, y + 1, TERRAIN_WATER_EDGE);
      break;
    case TERRAIN_WATER:
    case TERRAIN_WATER_EDGE:
      // The given tile only says that this is water; the cell above decides between the two forms,
      // so callers may pass either. Walls below work the same way with the cell beneath.
      c.terrain = is_water(above) ? TERRAIN_WATER : TERRAIN_WATER_EDGE;
      if (above == TERRAIN_WALL) map_set_tile(x, y - 1, TERRAIN_WALL_FACE);
      if (below == TERRAIN_WATER_EDGE) map_set_tile(x, y + 1, TERRAIN_WATER);
      break;
    case TERRAIN_WALL:
    case TERRAIN_WALL_FACE:
      c.terrain = is_wall(below) ? TERRAIN_WALL : TERRAIN_WALL_FACE;
      if (above == TERRAIN_WALL_FACE) map_set_tile(x, y - 1, TERRAIN_WALL);
      if (below == TERRAIN_WATER) map_set_tile(x, y + 1, TERRAIN_WATER_EDGE);
      break;
    default:
      break;
  }
}

// Resets terrain, memory, unit grid and rooms, but frees no unit and leaves floor_objects alone.
// Units must be placed after it, since their grid entries are dropped.
void clear_floor_map() {
  for (int x = 0; x < MAP_W; x++)
    for (int y = 0; y < MAP_H; y++) map_set_tile(x, y, TERRAIN_WALL);
  for (int32_t& seen : map_seen) seen = -1;
  for (Unit*& unit : unit_grid) unit = nullptr;
  for (Room& room : rooms) room.kind = ROOM_NONE;
}

// The kind must be set beforehand, and an absent room makes no draws. A junction is a single
// corridor cell whose two corners coincide, so it can be connected like any other room.
void carve_room(int x, int y, int w, int h, int index) {
  Room& room = rooms[index];
  if (room.kind == ROOM_NONE) return;
  if (room.kind == ROOM_JUNCTION) {
    int cx = random_between(x + 2, x + w - 2);
    int cy = random_between(y + 2, y + h - 2);
    room.x1 = room.x2 = cx;
    room.y1 = room.y2 = cy;
    map_set_tile(cx, cy, TERRAIN_CORRIDOR);
    return;
  }
  // The first corner falls in the first third of the box and the second in the last, at least 2
  // cells from its border. A 15 x 12 box at (10, 10) gives x1 12..15, x2 20..23, y1 12..14 and y2
  // 18..20. Rooms in adjoining boxes thus have edges at least 4 apart, which dig_corridor needs.
  room.x1 = random_between(x + 2, x + w / 3);
  room.y1 = random_between(y + 2, y + h / 3);
  room.x2 = random_between(x + (w / 3) * 2, x + w - 2);
  room.y2 = random_between(y + (h / 3) * 2, y + h - 2);
  for (int cx = room.x1; cx <= room.x2; cx++)
    for (int cy = room.y1; cy <= room.y2; cy++) map_set_tile(cx, cy, TERRAIN_ROOM_FLOOR);
}

// Puts the two rooms in order along the axis so the corridor runs from the far edge of the first
// to the near edge of the second. The out pointers travel with their rooms, so each still receives
// its own door position. An absent room or unknown orientation leaves them untouched.
void connect_rooms(int room_a, int32_t* out_a, int room_b, int32_t* out_b, int orientation, int tile) {
  if (orientation != ORIENT_VERTICAL && orientation != ORIENT_SIDE_BY_SIDE) return;
  const Room& a = rooms[room_a];
  const Room& b = rooms[room_b];
  if (a.kind == ROOM_NONE || b.kind == ROOM_NONE) return;
  if (orientation == ORIENT_VERTICAL) {
    bool a_first = a.y1 <= b.y1;
    const Room& upper = a_first ? a : b;
    const Room& lower = a_first ? b : a;
    dig_corridor(upper.x1, upper.x2, upper.y2, a_first ? out_a : out_b, lower.x1, lower.x2, lower.y1,
                 a_first ? out_b : out_a, ORIENT_VERTICAL, tile);
  } else {
    bool a_first = a.x1 <= b.x1;
    const Room& left = a_first ? a : b;
    const Room& right = a_first ? b : a;
    dig_corridor(left.y1, left.y2, left.x2, a_first ? out_a : out_b, right.y1, right.y2, right.x1,
                 a_first ? out_b : out_a, ORIENT_SIDE_BY_SIDE, tile);
  }
}

// Digs a corridor of two legs and a crossbar. With edges 23 and 31, doors at 14 and 17 and the bar
// at 27, the legs fill 24..26 and 28..30, and the bar spans 14..17. The room edges themselves are
// not changed. The edges must be at least 4 apart, or the bar has no position to be drawn from.
void dig_corridor(int lo1, int hi1, int edge1, int32_t* out1, int lo2, int hi2, int edge2,
                  int32_t* out2, int orientation, int tile) {
  if (edge1 > edge2) {
    std::swap(lo1, lo2);
    std::swap(hi1, hi2);
    std::swap(edge1, edge2);
    std::swap(out1, out2);
  }
  const int other = orientation == ORIENT_VERTICAL ? ORIENT_SIDE_BY_SIDE : ORIENT_VERTICAL;
  for (int tries = 0;; tries++) {
    int a = random_between(lo1, hi1);
    int b = random_between(lo2, hi2);
    // Stored on every try, so what remains is the pair that was actually dug.
    if (out1) *out1 = a;
    if (out2) *out2 = b;
    int m = random_between(edge1 + 2, edge2 - 2);
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    // Tries 0 to 1000 must keep clear of older corridors. The next one is dug regardless, so the
    // loop ends and the rooms are joined even on a crowded floor.
    if (tries <= 1000) {
      if (!corridor_line_clear(a, edge1 + 1, m, orientation)) continue;
      if (!corridor_line_clear(b, m, edge2 - 1, orientation)) continue;
      if (!corridor_line_clear(m, lo, hi, other)) continue;
    }
    for (int q = edge2 - 1; q >= m + 1; q--) put(orientation, b, q, tile);
    for (int p = hi; p >= lo; p--) put(orientation, p, m, tile);
    for (int q = m - 1; q >= edge1 + 1; q--) put(orientation, a, q, tile);
    return;
  }
}

// Of 27 equally likely draws, five give the layouts with one to four large rooms, 6 to 16 the grid
// with 3 columns and 17 to 27 the one with 4. Shops, rivers and lakes occur only on the grids.
void generate_random_floor() {
  clear_floor_map();
  int r = random_between(1, 27);
  if (r == 1) {
    static const Box box = {10, 10, 60, 38};
    bool themed = percent_chance(70);
    build_fixed_rooms(&box, 1, themed ? 0 : -1, 5);
  } else if (r == 2) {
    static const Box boxes[2] = {{10, 10, 30, 38}, {40, 10, 30, 38}};
    int t = random_between(0, 2);
    build_fixed_rooms(boxes, 2, t, 3);
    connect_rooms(0, nullptr, 1, nullptr, ORIENT_SIDE_BY_SIDE, TERRAIN_CORRIDOR);
  } else if (r == 3) {
    static const Box boxes[4] = {{10, 10, 30, 19}, {40, 10, 30, 19}, {10, 29, 30, 19}, {40, 29, 30, 19}};
    int t = random_between(0, 5);
    build_fixed_rooms(boxes, 4, t, 3);
    // The four rooms form a ring, so each can be reached by two ways.
    connect_rooms(0, nullptr, 1, nullptr, ORIENT_SIDE_BY_SIDE, TERRAIN_CORRIDOR);
    connect_rooms(0, nullptr, 2, nullptr, ORIENT_VERTICAL, TERRAIN_CORRIDOR);
    connect_rooms(1, nullptr, 3, nullptr, ORIENT_VERTICAL, TERRAIN_CORRIDOR);
    connect_rooms(2, nullptr, 3, nullptr, ORIENT_SIDE_BY_SIDE, TERRAIN_CORRIDOR);
  } else if (r == 4) {
    build_halls(true);
  } else if (r == 5) {
    build_halls(false);
  } else if (r <= 16) {
    build_grid(3);
  } else {
    build_grid(4);
  }
}

// The source is row-major, so the index is turned round while copying. Going through map_set_tile
// lets a map hold plain walls and still get its wall faces.
void load_fixed_floor(const int32_t* map) {
  clear_floor_map();
  for (int x = 0; x < MAP_W; x++)
    for (int y = 0; y < MAP_H; y++) map_set_tile(x, y, map[y * MAP_W + x]);
  // The whole arena counts as room 0. The rectangle surrounds an oval, so its corners belong to
  // the room although they are not floor.
  Room& arena = rooms[0];
  arena.kind = ROOM_NORMAL;
  arena.x1 = 23;
  arena.y1 = 23;
  arena.x2 = 55;
  arena.y2 = 38;
  for (int x = 0; x < MAP_W; x++) {
    for (int y = 0; y < MAP_H; y++) {
      int t = map_terrain(x, y);
      if (is_water(t)) map_seen[y * MAP_W + x] = 1;
      if (is_open(t)) map_seen[y * MAP_W + x] = 0;
    }
  }
}

// Tests the rectangle only and not the terrain, so water inside a room belongs to it. Corridors
// and junctions give -1.
int room_at(int x, int y) {
  for (int i = 0; i < ROOM_COUNT; i++) {
    const Room& room = rooms[i];
    if (room.kind == ROOM_NONE) continue;
    if (x >= room.x1 && x <= room.x2 && y >= room.y1 && y <= room.y2) return i;
  }
  return -1;
}

// Gives inclusive corners and does not clip them to the map, so a caller has to check each cell.
void surroundings_box(int x, int y, int* x1, int* y1, int* x2, int* y2) {
  *x1 = x - 1;
  *y1 = y - 1;
  *x2 = x + 1;
  *y2 = y + 1;
  const int room = room_at(x, y);
  if (room == -1) return;
  *x1 = rooms[room].x1 - 1;
  *y1 = rooms[room].y1 - 1;
  *x2 = rooms[room].x2 + 1;
  *y2 = rooms[room].y2 + 1;
}

// Draws terrain first, then objects, then units, so a unit hides the object beneath it and an
// object hides the terrain.
std::string floor_to_text() {
  static const char glyphs[] = "#=~-.,";
  // Filled with newlines and one column wider than the map, so each row ends in one without being
  // written.
  std::string text((MAP_W + 1) * MAP_H, '\n');
  auto at = [&text](int x, int y) -> char& { return text[y * (MAP_W + 1) + x]; };
  for (int y = 0; y < MAP_H; y++)
    for (int x = 0; x < MAP_W; x++) {
      int t = map_terrain(x, y);
      at(x, y) = (t >= 0 && t <= 5) ? glyphs[t] : '?';
    }
  if (floor_objects) {
    for (int i = 0; i < floor_objects->count; i++) {
      const FloorObject* object = static_cast<const FloorObject*>(floor_objects->items[i]);
      if (!map_inside(object->x, object->y)) continue;
      char glyph = '!';
      if (object->class_ == OBJECT_TRAP)
        glyph = '^';
      else if (item_kind(object) == ITEM_STAIRS)
        glyph = '>';
      at(object->x, object->y) = glyph;
    }
  }
  for (int x = 0; x < MAP_W; x++)
    for (int y = 0; y < MAP_H; y++) {
      const Unit* unit = unit_grid[x * MAP_H + y];
      if (unit) at(x, y) = unit->kind == UNIT_PLAYER ? '@' : 'm';
    }
  return text;
}

// Hashes terrain and rooms only; units, objects and map memory do not affect it. Each value is fed
// in lowest byte first, by the xor-then-multiply step of FNV-1a, so the result does not depend on
// the machine's byte order.
uint64_t floor_hash() {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](int32_t v) {
    for (int i = 0; i < 4; i++) {
      h ^= (uint8_t)(v >> (8 * i));
      h *= 1099511628211ull;
    }
  };
  for (const MapCell& cell : floor_map) mix(cell.terrain);
  for (const Room& room : rooms) {
    mix(room.kind);
    // An absent room can still hold the corners of an earlier floor or of a junction, so only its
    // kind is mixed in.
    if (room.kind == ROOM_NONE) continue;
    mix(room.x1);
    mix(room.y1);
    mix(room.x2);
    mix(room.y2);
  }
  return h;
}
