/*
 * Decides what each monster does in a turn and fills floors and themed rooms with monsters. For a
 * turn, every monster gets up to two planned slots: its behaviour record is looked up, a target
 * searched, and the record's adjacent, approach or fallback callback run. Since monsters move
 * while planning, skills that no longer reach are reopened and decided again in further passes.
 * Target searches share a list of player-side units while a batch is open, and that list must be
 * refreshed when sides or units change. New monsters are created first, then placed, and enter the
 * unit list only once they have a cell.
 */
#include "dungeon/monster_plans.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "core/play_notes.h"
#include "core/random.h"
#include "data/ai_records.h"
#include "data/appearance_table.h"
#include "data/course_table.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "dungeon/conditions.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"

namespace {

enum {
  // Turns spent on one floor after which no more random monsters appear.
  SPAWN_TURN_LIMIT = 500,
  // Bounds the planning loop, as plans could otherwise go on upsetting each other.
  PLAN_PASSES = 10,
  PLACE_TRIES = 1001,
};

Unit* unit_at(int i) { return static_cast<Unit*>(unit_list->items[i]); }

const AiRecord* record(int index) { return &ai_records[index]; }

bool within_one(const Unit* a, const Unit* b) {
  // Diagonal neighbours count, and so does the same cell; walls are not considered.
  return std::abs(a->x - b->x) <= 1 && std::abs(a->y - b->y) <= 1;
}

// The unit's room rectangle grown by one; false in a corridor.
bool grown_room(const Unit* unit, CellRect* out) {
  int room = room_at(unit->x, unit->y);
  // `out` is left untouched in a corridor; unit_area relies on this to keep its default box.
  if (room == -1) return false;
  *out = {rooms[room].x1 - 1, rooms[room].y1 - 1, rooms[room].x2 + 1, rooms[room].y2 + 1};
  return true;
}

// The buff and barrier a support monster of colour 1, 2 or 3 gives.
constexpr AbilityId colour_buffs[3] = {ABIL_POWER_RISE, ABIL_MAGIC_RISE, ABIL_STORED_POWER};
constexpr AbilityId colour_barriers[3] = {ABIL_PHYS_BARRIER, ABIL_MAGIC_BARRIER, ABIL_LIGHT_WALL};

// Whether `other` already holds what a support monster of `colour` gives; a plain one (colour 0)
// gives nothing, so nobody holds its gift.
bool holds_colour_gift(const Unit* other, int colour, const AbilityId (&gifts)[3]) {
  return colour >= 1 && colour <= 3 && unit_has(other, gifts[colour - 1]);
}
// Null is never a match, so an empty cell and a missing target are not taken for each other.
bool unit_target_is(const Unit* unit, const Unit* other) { return other != nullptr && other == unit->target; }

// Step 1 of the target search: someone the unit may consider at all.
bool may_consider(const Unit* unit, const Unit* other, const CellRect& area) {
  if (other == unit || other->defeated || !area.holds(other->x, other->y)) return false;
  if (!unit_sees(unit, other)) return false;
  // Monsters leave peaceful shopkeepers alone while a shop is active; the check does not bind the
  // player unit.
  if (unit->kind == UNIT_MONSTER && shop_state.active && shop_keeper_peaceful(other)) return false;
  int row = unit_row_index(other);
  return row != MONSTER_BOMB && row != MONSTER_SEALING_STONE;
}

bool rule_admits(int rule, const Unit* unit, const Unit* other) {
  switch (rule) {
    case TARGET_PLAYER_SIDE: return on_player_side(other);
    case TARGET_PLAYER_SIDE_BUT_DOLLS: return on_player_side(other) && other->abilities[ABIL_DOLL] == 0;
    case TARGET_PLAYER: case TARGET_ALLY_HEAL: case TARGET_ALLY_RISE: case TARGET_ALLY_HASTE: case TARGET_ALLY_BARRIER:
      // The ally rules first ask about the player alone; pick_target turns to enemies when he is
      // absent or needs nothing.
      return other == player_unit;
    case TARGET_ANYONE: return true;
    default: return !on_player_side(other);
  }
}

// The support rules' filters: whom a buff, a barrier or a heal would be wasted on.
bool support_admits(int rule, const Unit* unit, const Unit* other) {
  switch (rule) {
    // A supporter of colour 2 gives ABIL_MAGIC_RISE (entry 1), so units already holding it are
    // passed over and the search goes on to the next nearest.
    case TARGET_SUPPORT_RISE: case TARGET_ALLY_RISE: return !holds_colour_gift(other, unit->colour, colour_buffs);
    case TARGET_SUPPORT_HASTE: case TARGET_ALLY_HASTE: return other->abilities[ABIL_TWO_ACTIONS] == 0;
    case TARGET_SUPPORT_BARRIER: case TARGET_ALLY_BARRIER:
      return !holds_colour_gift(other, unit->colour, colour_barriers);
    case TARGET_SUPPORT_HEAL: case TARGET_ALLY_HEAL: return other->hp < other->max_hp;
    case TARGET_MONSTER_SIDE_BUT_STALKERS: return unit_row_index(other) != MONSTER_DARK_STALKER;
    default: return true;
  }
}

// The units on the player's side in list order, made when a batch of target searches starts
// (TargetSearchBatch), and how many batches are open.
std::vector<Unit*> side_units;
// A counter, not a flag, so that an inner batch ending does not switch off the list for an outer
// one.
int open_batches = 0;

// The first unit of the list, among the nearest to `unit` in `area`, that `admits` takes.
// Every caller's `admits` asks for a unit standing (not defeated) in the area and reads nothing
// but the units; `player_side` says it takes only units on the player's side.
//
// Those few are looked at alone while a batch keeps their list. Otherwise the search uses the
// unit grid, where a standing unit of the list is entered at its own cell: it walks the area's
// cells ring by ring outward (the straight cells of a ring are nearer than its others) instead
// of testing every unit of the floor; the first ring with takers decides, and among those the
// one first in the list.
template <typename Admits>
Unit* nearest_in_area(const Unit* unit, const CellRect& area, bool player_side, Admits admits) {
  if (player_side && open_batches > 0) {
    Unit* best = nullptr;
    int best_distance = 0;
    for (Unit* other : side_units) {
      if (!area.holds(other->x, other->y)) continue;
      const int d = unit_distance(unit, other);
      // The test is >=, so on equal distance the unit earlier in the list stays. It also spares
      // the dearer `admits` call for units that could not win.
      if (best && d >= best_distance) continue;
      if (!admits(other)) continue;
      best = other;
      best_distance = d;
    }
    return best;
  }
  const int ux = unit->x, uy = unit->y;
  // The area is cut to the map, because a room grown by one cell may reach past it and the grid
  // has no entries there.
  const int x1 = area.x1 > 0 ? area.x1 : 0, x2 = area.x2 < MAP_W - 1 ? area.x2 : MAP_W - 1;
  const int y1 = area.y1 > 0 ? area.y1 : 0, y2 = area.y2 < MAP_H - 1 ? area.y2 : MAP_H - 1;
  if (x1 > x2 || y1 > y2) return nullptr;
  int reach = 0;
  // The farthest ring needed to cover the area: with 3 cells to the left, 7 to the right, 1 above
  // and 3 below, rings 0..7 are walked.
  for (int v : {ux - x1, x2 - ux, uy - y1, y2 - uy}) reach = v > reach ? v : reach;
  // A ring r has at most 8 * r - 4 cells outside its straight ones, and r stays below the larger
  // map side, so the array holds any ring.
  Unit* takers[8 * (MAP_W + MAP_H)];
  int count = 0;
  auto look = [&](int x, int y) {
    if (x < x1 || x > x2 || y < y1 || y > y2) return;
    Unit* other = unit_grid[x * MAP_H + y];
    // A grid entry counts only if the unit's own coordinates agree with the cell, so a leftover
    // entry for a unit that has moved is passed over.
    if (other && other->x == x && other->y == y && admits(other)) takers[count++] = other;
  };
  // The first of the takers in the list; none when no taker is listed.
  auto first_listed = [&]() -> Unit* {
    void** items = unit_list->items;
    const int n = unit_list->count;
    // Walks the list in the outer loop, so ties are settled by list order just as in the batch
    // branch.
    for (int i = 0; i < n; i++)
      for (int k = 0; k < count; k++)
        if (items[i] == takers[k]) return takers[k];
    return nullptr;
  };
  for (int r = 0; r <= reach; r++) {
    count = 0;
    if (r == 0) {
      look(ux, uy);
    } else {
      // The straight cells are settled before the rest of the ring, so a taker here ends the
      // search without looking at the others.
      look(ux, uy - r);
      look(ux - r, uy);
      look(ux + r, uy);
      look(ux, uy + r);
    }
    if (count > 0)
      if (Unit* found = first_listed()) return found;
    if (r == 0) continue;
    count = 0;
    for (int d = 1; d <= r; d++) {
      look(ux - d, uy - r);
      look(ux + d, uy - r);
      look(ux - d, uy + r);
      look(ux + d, uy + r);
      // At d == r the four cells above are the corners, and the four below would be the same ones
      // again. For r = 2 this gives 8 + 4 cells, 16 with the straight ones.
      if (d == r) continue;
      look(ux - r, uy - d);
      look(ux + r, uy - d);
      look(ux - r, uy + d);
      look(ux + r, uy + d);
    }
    if (count > 0)
      if (Unit* found = first_listed()) return found;
  }
  return nullptr;
}

bool fast(const Unit* unit) {
  return unit->abilities[ABIL_TWO_MOVES_ONE_ATTACK] != 0 || unit->abilities[ABIL_TWO_ACTIONS] != 0;
}

// Exactly one of the two is on the player's side.
bool opposed(const Unit* a, const Unit* b) { return on_player_side(a) != on_player_side(b); }

bool record_is(const AiRecord* r, std::initializer_list<int> indices) {
  for (int i : indices)
    if (r == record(i)) return true;
  return false;
}

bool line_feasible(const Unit* unit, const AiRecord* r) {
  Direction d = unit->dir[unit->slot];
  if (d.dx == 0 && d.dy == 0) return false;
  // In a corridor the room shrinks to the unit's own cell, so a shot there reaches the adjacent
  // cell at most.
  CellRect room = {unit->x, unit->y, unit->x, unit->y};
  int index = room_at(unit->x, unit->y);
  if (index != -1) room = {rooms[index].x1, rooms[index].y1, rooms[index].x2, rooms[index].y2};
  const MonsterRow* row = unit_row(unit);
  const AiRecord* normal = row ? row->ai_normal : nullptr;
  bool reaches_any = record_is(normal, {12, 13, 14}) || r == record(AI_RECORD_BERSERK) ||
                     unit->abilities[ABIL_BERSERK] != 0;
  // Another unit in the way stops the shot; the target itself only when the shot may hit it.
  for (int x = unit->x + d.dx, y = unit->y + d.dy; map_inside(x, y); x += d.dx, y += d.dy) {
    const Unit* there = unit_at_cell(x, y, nullptr);
    // The unit test comes before the room test, so a target just outside the edge can be hit. In a
    // room with x 3..8, a unit at x = 6 facing right reaches a target at 9 but not at 10.
    if (there && !unit_target_is(unit, there)) return false;
    if (there && (reaches_any || opposed(unit, unit->target))) return true;
    int t = map_terrain(x, y);
    if (t == TERRAIN_WALL || t == TERRAIN_WALL_FACE || !room.holds(x, y)) return false;
  }
  return false;
}

// Places a new den or lair monster near random cells of the room until it stands in a room;
// false when not one try found a free cell.
bool place_in_room(Unit* unit, const Room& room, int max_tries) {
  bool placed = false;
  for (int tries = 0; tries < max_tries; tries++) {
    int y = random_between(room.y1, room.y2);
    int x = random_between(room.x1, room.x2);
    // The call stands left of || so that it runs on every try; the other way round, one success
    // would stop all further moves of a monster that had landed outside a room.
    placed = unit_place_near(unit, x, y) || placed;
    if (placed && room_at(unit->x, unit->y) != -1) break;
  }
  return placed;
}

// A themed room may become the lair of a unique not yet defeated whose floors include this one.
void make_lair(Room& room) {
  // Cleared first, since populate_themed_room reads an empty name as a room without a lair.
  room.name[0] = '\0';
  int lair = random_between(0, 1);
  if (lair != 0 || floor_number > 50) return;
  settle_unique_in_room(room, PLACE_TRIES);
}

void populate_themed_room(Room& room) {
  themed_room_colour(room);
  make_lair(room);
  // The room starts as den 6, and this may turn it into one of the dens 0..5. A lair, or a floor
  // beyond 50, keeps 6 and is filled by settle_house_members.
  if (room.name[0] == '\0' && percent_chance(course_table[course].den_percent) && floor_number <= 50) {
    int den = random_between(0, 5);
    room.den = den;
  }
  if (room.den == 6) {
    settle_house_members(room, PLACE_TRIES);
    return;
  }
  int members = random_between(10, 18);
  for (int i = 0; i < members; i++) {
    int kind;
    // Empty entries are redrawn until a filled one comes up, so each den list needs at least one
    // entry other than MONSTER_NONE.
    do {
      int r = random_between(0, DEN_MEMBERS - 1);
      kind = den_member_lists[room.den][r];
    } while (kind == MONSTER_NONE);
    // A draw of 255 creates nothing but uses up one of the members, so a den may hold fewer than
    // were drawn.
    if (kind == 255) continue;
    Unit* member = monster_create(kind);
    monster_settle_in_room(member, room, PLACE_TRIES);
  }
}

}  // namespace

int random_floor_kind() {
  if (course == 5) return random_between(1, 115);
  // Floors outside the appearance table yield no monster instead of reading past it.
  if (floor_number < 0 || floor_number >= APPEARANCE_FLOORS) return MONSTER_NONE;
  int r = random_between(0, APPEARANCE_DRAWS - 1);
  return appearance_table[course][floor_number][r];
}

int lair_candidates(int rows[MONSTER_UNIQUE_COUNT]) {
  int count = 0;
  for (int i = 0; i < MONSTER_UNIQUE_COUNT; i++) {
    const UniqueFloorRange& range = unique_floor_ranges[course][i];
    int row = MONSTER_FIRST_UNIQUE + i;
    // The floor range is inclusive at both ends. The caller's array must have room for
    // MONSTER_UNIQUE_COUNT rows, as all of them may qualify.
    if (range.first <= floor_number && floor_number <= range.last && monster_run_flags[row].defeated == 0)
      rows[count++] = row;
  }
  return count;
}

bool monster_settle_in_room(Unit* unit, const Room& room, int max_tries) {
  if (room.colour != 0) monster_set_colour(unit, room.colour);
  if (!place_in_room(unit, room, max_tries)) {
    // A monster that found no cell is discarded here, so after false the caller must not use the
    // pointer any more.
    unit_discard(unit);
    return false;
  }
  unit_list_add(unit);
  unit->abilities[ABIL_SLEEP] = 1;
  // PLAN_NONE keeps newcomers out of the current turn, because monsters_plan_turn decides nothing
  // but undecided slots.
  unit->plan[0] = unit->plan[1] = PLAN_NONE;
  return true;
}

void themed_room_colour(Room& room) {
  // One themed room in three is coloured, with colours 1..3 equally likely; 0 leaves the monsters'
  // own colour alone.
  int coloured = random_between(0, 2);
  room.colour = 0;
  if (coloured == 0) {
    int colour = random_between(1, 3);
    room.colour = colour;
  }
  room.den = 6;
}

void settle_unique_in_room(Room& room, int max_tries) {
  int candidates[MONSTER_UNIQUE_COUNT];
  int count = lair_candidates(candidates);
  // With no candidate the draw below would have an empty range.
  if (count == 0) return;
  int pick = random_between(0, count - 1);
  Unit* unique = monster_create(candidates[pick]);
  if (!monster_settle_in_room(unique, room, max_tries)) return;
  // The room is named only after the unique has been placed, so a failed placement leaves no lair
  // name behind. A long name is cut to the field's size.
  std::snprintf(room.name, sizeof room.name, "%s", unit_name(unique));
}

void settle_house_members(Room& room, int max_tries) {
  int members = random_between(10, 18);
  for (int i = 0; i < members; i++) {
    int kind = random_floor_kind();
    // Such draws are not repeated, so the house can end up with fewer than the 10 to 18 members
    // drawn.
    if (kind == 255 || kind == MONSTER_NONE) continue;
    Unit* member = monster_create(kind);
    monster_settle_in_room(member, room, max_tries);
  }
}

bool on_player_side(const Unit* unit) {
  // A charmed or revived monster and a unit with the doll ability count with the player; sides are
  // thus a matter of conditions and can change during play.
  return unit->kind == UNIT_PLAYER || unit->abilities[ABIL_DOLL] != 0 || unit->abilities[ABIL_CHARM] != 0 ||
         unit->abilities[ABIL_REVIVED] != 0;
}

namespace {

// The player's room grown by one cell on each side, or the 3 x 3 cells around the player.
bool near_player(const Unit* unit) {
  int x1, y1, x2, y2;
  surroundings_box(player_unit->x, player_unit->y, &x1, &y1, &x2, &y2);
  return unit->x >= x1 && unit->x <= x2 && unit->y >= y1 && unit->y <= y2;
}

FloorObject* trap_at(int x, int y) {
  for (int i = 0; i < floor_objects->count; i++) {
    FloorObject* object = static_cast<FloorObject*>(floor_objects->items[i]);
    if (object->class_ == OBJECT_TRAP && object->x == x && object->y == y) return object;
  }
  return nullptr;
}

// A blow from the unit toward (dx, dy) reaches the neighbouring cell: the cell and, on a
// diagonal, both cells beside the corner.
bool blow_reaches(const Unit* unit, int dx, int dy) {
  // For a straight blow the two side checks fall on the target cell and the unit's own cell; on a
  // diagonal they are the cells beside the corner.
  return unit_cell_open(unit, unit->x + dx, unit->y + dy) &&
         unit_cell_open(unit, unit->x, unit->y + dy) && unit_cell_open(unit, unit->x + dx, unit->y);
}

}  // namespace

bool ally_adjacent(const Unit* unit) {
  for (int i = 0; i < unit_list->count; i++) {
    const Unit* other = static_cast<const Unit*>(unit_list->items[i]);
    if (other == unit || other->defeated) continue;
    int dx = other->x - unit->x, dy = other->y - unit->y;
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) continue;
    if (!unit_sees(unit, other)) continue;
    if (unit->kind == UNIT_MONSTER && shop_state.active && shop_keeper_peaceful(other)) continue;
    int row = unit_row_index(other);
    if (row == MONSTER_BOMB || row == MONSTER_SEALING_STONE) continue;
    // Being next to an ally is not enough: one behind a wall corner cannot be struck and does not
    // count.
    if (!blow_reaches(unit, dx, dy)) continue;
    if (charmed_or_revived(other)) return true;
  }
  return false;
}

const TrapRow* trap_triggered_by(const Unit* unit) {
  const Unit* player = player_unit;
  // Traps work against monsters only while the player has trap setting, and just for enemies in
  // his surroundings.
  if (player->abilities[ABIL_TRAP_SETTING] == 0 || on_player_side(unit) || !near_player(unit)) return nullptr;
  if (unit->abilities[ABIL_TRAP_AVOIDANCE] != 0) return nullptr;
  int row = unit_row_index(unit);
  if (row == MONSTER_SHOPKEEPER && !shop_state.shopkeeper_hostile) return nullptr;
  if (row == MONSTER_SHOP_SISTER && !shop_state.shop_sister_hostile) return nullptr;
  const FloorObject* trap = trap_at(unit->x, unit->y);
  if (!trap || !trap->trap) return nullptr;
  // A trap the player has not noticed stays without effect, unless he has trap sight.
  if (!trap->noticed && player->abilities[ABIL_TRAP_SIGHT] == 0) return nullptr;
  int slot = unit->last_plan_slot;
  // The last acting plan must have been a step. A monster that stays on the trap's cell and uses a
  // skill does not set it off again.
  if (slot < 0 || slot > 1 || unit->plan[slot] != PLAN_STEPPED) return nullptr;
  return trap->trap;
}

bool monster_trap_will_trigger(const Unit* unit) { return trap_triggered_by(unit) != nullptr; }

const AiRecord* unit_ai_record(const Unit* unit) {
  bool berserk = unit->abilities[ABIL_BERSERK] != 0;
  bool ally = unit->abilities[ABIL_CHARM] != 0 || unit->abilities[ABIL_REVIVED] != 0;
  if (unit->kind == UNIT_PLAYER) {
    // For the player the order matters: berserk wins over charm, and charm over attacking allies.
    // Null means no record steers him.
    if (berserk) return record(AI_RECORD_BERSERK);
    if (ally) return record(AI_RECORD_CHARMED_PLAYER);
    if (unit->abilities[ABIL_ATTACKS_ALLIES] != 0 && ally_adjacent(unit)) return record(AI_RECORD_ALLY_KILLER);
    return nullptr;
  }
  return monster_ai_record(unit);
}

CellRect unit_area(const Unit* unit) {
  // The 3 x 3 box holds in corridors; in a room grown_room overwrites it with the room and its
  // border cells.
  CellRect area = {unit->x - 1, unit->y - 1, unit->x + 1, unit->y + 1};
  grown_room(unit, &area);
  return area;
}

bool unit_sees(const Unit* unit, const Unit* other) {
  // Only invisibility matters here; distance and walls are left to the callers.
  return other->abilities[ABIL_INVISIBLE] == 0 || unit->abilities[ABIL_SEE_INVISIBLE] != 0;
}

namespace {

// The target search with the unit's record already looked up.
void pick_target(Unit* unit, const AiRecord* r) {
  int rule = r ? r->targeting_rule : TARGET_PLAYER_SIDE;
  const CellRect area = unit_area(unit);
  Unit* player = player_unit;
  // The rule's own test comes first: it turns most units away at the least cost.
  const bool player_side_rule = rule == TARGET_PLAYER_SIDE || rule == TARGET_PLAYER_SIDE_BUT_DOLLS ||
                                rule == TARGET_PLAYER || (rule >= TARGET_ALLY_HEAL && rule <= TARGET_ALLY_BARRIER);
  // player_side_rule must be true only for rules that admit nobody but player-side units, since
  // the search may then look at the batch list alone. The range test on the ally rules relies on
  // their order in the enum.
  Unit* target = nearest_in_area(unit, area, player_side_rule, [&](const Unit* other) {
    return rule_admits(rule, unit, other) && may_consider(unit, other, area) && support_admits(rule, unit, other);
  });
  bool player_visible = player && unit_sees(unit, player);
  switch (rule) {
    case TARGET_MONSTER_SIDE_NEAR_PLAYER: {
      // The found target is kept only while both it and the player are less than 3 away. Otherwise
      // the unit turns to the player, unless he is hidden from it, in which case the found target
      // stands.
      bool keep = target && unit_distance(unit, target) < 3 && player && unit_distance(unit, player) < 3;
      bool player_hidden = player && !player_visible;
      if (!keep && !player_hidden) target = player;
      break;
    }
    case TARGET_SUPPORT_RISE: case TARGET_SUPPORT_HASTE: case TARGET_SUPPORT_BARRIER: case TARGET_SUPPORT_HEAL:
      // With no ally in need, a supporter aims at the nearest visible unit of the player's side.
      if (!target)
        target = nearest_in_area(unit, area, true, [&](const Unit* other) {
          return other != unit && area.holds(other->x, other->y) && on_player_side(other) && !other->defeated &&
                 unit_sees(unit, other);
        });
      break;
    case TARGET_ALLY_HEAL: case TARGET_ALLY_RISE: case TARGET_ALLY_HASTE: case TARGET_ALLY_BARRIER:
      // Order for charmed helpers: the player if he needs the gift, then the nearest enemy, then
      // the player simply as someone to follow.
      if (!target)
        target = nearest_in_area(unit, area, false, [&](const Unit* other) {
          return may_consider(unit, other, area) && !on_player_side(other);
        });
      if (!target && player_visible) target = player;
      break;
    case TARGET_MONSTER_SIDE_OR_PLAYER:
      if (!target && player_visible) target = player;
      break;
    default: break;
  }
  const MonsterRow* row = unit_row(unit);
  // A boss core is never left without a target, even if the player is invisible or outside its
  // area.
  if (!target && row && row->grade == GRADE_BOSS_CORE) target = player;
  unit->target = target;
}

}  // namespace

void monster_pick_target(Unit* unit) { pick_target(unit, unit_ai_record(unit)); }

TargetSearchBatch::TargetSearchBatch() {
  // The count goes up before the list is built; both must be done before the first search of the
  // batch.
  open_batches++;
  refresh();
}

TargetSearchBatch::~TargetSearchBatch() { open_batches--; }

void TargetSearchBatch::refresh() {
  // The list holds plain pointers, so it has to be rebuilt after units are added, freed or change
  // sides while a batch is open. Positions are read live and need no refresh.
  side_units.clear();
  for (int i = 0; i < unit_list->count; i++)
    if (on_player_side(unit_at(i))) side_units.push_back(unit_at(i));
}

void monster_decide(Unit* unit) {
  const int s = unit->slot;
  Unit* player = player_unit;
  if (unit->abilities[ABIL_SLEEP] != 0) {
    // A player within one cell wakes a sleeper 2 times in 3, or 1 in 5 with stealth, provided
    // slept_now is 0. Even when woken, the monster idles through this slot.
    if (player && within_one(unit, player) && unit->slept_now == 0) {
      bool wakes;
      if (player->abilities[ABIL_STEALTH] != 0) {
        int r = random_between(0, 4);
        wakes = r == 0;
      } else {
        int r = random_between(0, 2);
        wakes = r <= 1;
      }
      if (wakes) monster_wake(unit);
    }
    unit->plan[s] = PLAN_IDLE;
    return;
  }

  // The record does not depend on the target, so one look-up serves the search and the plan.
  const AiRecord* r = unit_ai_record(unit);
  pick_target(unit, r);
  CellRect room{};
  bool in_room = grown_room(unit, &room);
  AiCallback callback = nullptr;
  if (r) play_note(NOTE_BEHAVIOUR, unit, static_cast<int32_t>(r - ai_records));
  if (r) {
    const Unit* t = unit->target;
    // Adjacent is tested first, so the approach callback is for targets farther off in the same
    // grown room; the fallback takes no target or one out of the room.
    if (t && within_one(unit, t))
      callback = r->adjacent;
    else if (t && in_room && room.holds(t->x, t->y))
      callback = r->approach;
    else
      callback = r->fallback;
  }
  // The callback may have moved the unit, so the room and the distance to the target are worked
  // out again below.
  if (callback) callback(unit);

  // A unit that began without a target may have one in view after its step.
  if (!unit->target) monster_pick_target(unit);
  if (const Unit* t = unit->target) {
    in_room = grown_room(unit, &room);
    if (within_one(unit, t)) {
      // Turns the unit to a target it has just come next to, whatever way it was facing during its
      // step.
      unit->dir[s] = {t->x - unit->x, t->y - unit->y};
      unit->target_x = t->x;
      unit->target_y = t->y;
    } else if (in_room && room.holds(t->x, t->y)) {
      unit->target_x = t->x;
      unit->target_y = t->y;
    }
  }
  int plan = unit->plan[s];
  // Idle and item plans do not count; ai_wander and trap_triggered_by read this slot as the last
  // real action.
  if (plan == PLAN_NORMAL_SKILL || plan == PLAN_SPECIAL_SKILL || plan == PLAN_STEPPED || plan == PLAN_BURROW)
    unit->last_plan_slot = s;
}

void monsters_plan_turn() {
  Unit* player = player_unit;
  const bool player_fast = player && player->abilities[ABIL_TWO_ACTIONS] != 0;
  const bool half_turn = player && player->player->monster_half_turn == 1;
  const int n = unit_list->count;
  // Planning moves monsters but defeats, makes or turns nobody and leaves the items alone.
  TargetSearchBatch batch;
  FloorObjectSearchHold items;
  for (int pass = 0; pass < PLAN_PASSES; pass++) {
    for (int i = 0; i < n; i++) {
      Unit* unit = unit_at(i);
      if (unit == player || unit->defeated) continue;
      unit->slot = 0;
      // Slot 0 is the extra action of fast monsters. Ordinary ones, and fast ones facing a player
      // with two actions, act in slot 1 alone.
      if (!fast(unit) || player_fast) {
        if (unit->plan[0] == PLAN_UNDECIDED) unit->plan[0] = PLAN_NONE;
      } else if (unit->plan[0] == PLAN_UNDECIDED) {
        monster_decide(unit);
      }
      // Checked between the slots, because a step planned in slot 0 has already put the unit on
      // its new cell.
      bool on_trap = monster_trap_will_trigger(unit);
      bool on_pillar = fire_pillar_at(unit->x, unit->y);
      unit->slot = 1;
      bool two_moves = unit->abilities[ABIL_TWO_MOVES_ONE_ATTACK] != 0;
      bool two_actions = unit->abilities[ABIL_TWO_ACTIONS] != 0;
      bool clean_step = unit->plan[0] == PLAN_STEPPED && !on_trap && !on_pillar;
      // Two moves with one attack allow the second action only after a step that met no trap or
      // fire pillar. Two actions lose the second one only to a trap or pillar.
      bool cut = !player_fast && ((two_moves && !two_actions && !clean_step) || (two_actions && (on_trap || on_pillar)));
      // While the player has two actions, ordinary monsters skip every other turn; the flag is
      // switched at the end of this function.
      if (half_turn && !fast(unit)) cut = true;
      if (cut) {
        unit->plan[1] = PLAN_NONE;
      } else if (unit->plan[1] == PLAN_UNDECIDED) {
        monster_decide(unit);
        // The step in slot 1 has already taken the unit off the cell from which its first action
        // was planned, so that action is dropped.
        if (two_actions && unit->plan[0] != PLAN_STEPPED && unit->plan[1] == PLAN_STEPPED) unit->plan[0] = PLAN_NONE;
      }
    }
    bool clean = true;
    for (int i = 0; i < n; i++) {
      Unit* unit = unit_at(i);
      if (unit == player || unit->defeated) continue;
      for (int s = 0; s < 2; s++) {
        unit->slot = s;
        int plan = unit->plan[s];
        // Checked after all units have planned, since a later one may have moved out of reach or
        // into the line. Only the failing slot is reopened, and the next pass decides it again.
        if ((plan == PLAN_NORMAL_SKILL || plan == PLAN_SPECIAL_SKILL) && !plan_feasible(unit)) {
          unit->plan[s] = PLAN_UNDECIDED;
          clean = false;
        }
      }
    }
    if (clean) break;
  }
  if (player) {
    uint8_t& half = player->player->monster_half_turn;
    // Alternates 1 and 0 while the player has two actions; once that ends, a flag still set is
    // cleared and stays at 0.
    if (half == 1)
      half = 0;
    else if (player_fast)
      half = 1;
  }
}

bool plan_feasible(Unit* unit) {
  const int p = unit->plan[unit->slot];
  const AiRecord* r = unit_ai_record(unit);
  if (unit->kind == UNIT_PLAYER || p == PLAN_PICK_UP || p == PLAN_EAT) return true;
  // The specials of these two records go ahead without a target or range check.
  if (p == PLAN_SPECIAL_SKILL && record_is(r, {21, 43})) return true;
  if (!r) return false;
  const Unit* target = unit->target;
  if (!target && r->range != AI_RANGE_ANY) return false;
  const bool berserk = unit->abilities[ABIL_BERSERK] != 0;
  if (p == PLAN_NORMAL_SKILL || r->range == AI_RANGE_MELEE) {
    Direction d = unit->dir[unit->slot];
    // The target must stand on the very cell the unit faces; another unit there, or an empty cell,
    // fails.
    if (!unit_target_is(unit, unit_at_cell(unit->x + d.dx, unit->y + d.dy, nullptr))) return false;
    // These records and berserk units may strike their own side; the others need a target on the
    // opposite side.
    if (record_is(r, {12, 13, 14, 15, 49, 2, 23}) || berserk) return true;
    return opposed(unit, target);
  }
  switch (r->range) {
    case AI_RANGE_LINE: return line_feasible(unit, r);
    case AI_RANGE_ROOM:
      // Covers the unit's room and its border cells, or the 3 x 3 box in a corridor; two
      // player-side units do not aim at each other.
      return unit_area(unit).holds(target->x, target->y) && !(on_player_side(unit) && on_player_side(target));
    case AI_RANGE_ANY: return !target || opposed(unit, target);
    default: return false;
  }
}

void monsters_forget_target_cell() {
  const Unit* player = player_unit;
  // In a corridor the area is just the player's own cell; in a room it is the room without its
  // border.
  CellRect area = {player->x, player->y, player->x, player->y};
  int room = room_at(player->x, player->y);
  if (room != -1) area = {rooms[room].x1, rooms[room].y1, rooms[room].x2, rooms[room].y2};
  for (int i = 0; i < unit_list->count; i++) {
    Unit* unit = unit_at(i);
    if (unit == player || !area.holds(unit->x, unit->y)) continue;
    // ai_wander reads -1, -1 as having no goal and picks a new exit.
    unit->target_x = unit->target_y = -1;
  }
}

void monster_random_spawn() {
  if (course == 5) return;
  Unit* player = player_unit;
  int chance = player->abilities[ABIL_MONSTER_LURE] != 0 ? 30 : 50;
  // The range includes 0, so the chance is 1 in 51 per call, or 1 in 31 with the lure.
  int r = random_between(0, chance);
  if (r != 0) return;
  if (player->player->turn - player->player->floor_turn >= SPAWN_TURN_LIMIT) return;
  if (floor_number < 0 || floor_number >= APPEARANCE_FLOORS) return;
  int draw = random_between(0, APPEARANCE_DRAWS - 1);
  int kind = appearance_table[course][floor_number][draw];
  if (kind == MONSTER_NONE || floor_number == last_floor) return;
  Unit* monster = monster_create(kind);
  const int player_room = room_at(player->x, player->y);
  for (int tries = 0; tries < 102; tries++) {
    if (!unit_random_warp(monster)) break;  // not one free cell on the floor
    bool other_room = room_at(monster->x, monster->y) != player_room;
    bool far = std::abs(monster->x - player->x) > 10 || std::abs(monster->y - player->y) > 10;
    // The monster must land in another room or more than 10 cells away on one axis, so that it
    // does not appear beside the player.
    if (other_room || far) {
      unit_list_add(monster);
      int sleeps = random_between(0, 2);
      if (sleeps == 0) monster->abilities[ABIL_SLEEP] = 1;
      return;
    }
  }
  // Warping has entered the monster in the unit grid; it must leave the grid before it is freed,
  // or the grid would keep a dangling pointer. It was not yet in the unit list.
  unit_grid_remove(monster);
  unit_free(monster);
}

void floor_populate() {
  // Dens, colours and lair names are this module's; no room keeps those of an earlier floor.
  for (Room& room : rooms) {
    room.den = 0;
    room.colour = 0;
    room.name[0] = '\0';
  }
  int n = random_between(6, 12);
  // Half as many again, rounded down: 7 becomes 21 / 2 = 10.
  if (course == 5) n = n * 3 / 2;
  for (int i = 0; i < n; i++) {
    int kind = random_floor_kind();
    if (kind == MONSTER_NONE) continue;
    Unit* monster = monster_create(kind);
    for (int tries = 0; tries < PLACE_TRIES; tries++) {
      unit_random_warp(monster);
      // Warps again until the monster stands in a room, so corridors are normally left empty at
      // the start.
      if (room_at(monster->x, monster->y) != -1) break;
    }
    unit_list_add(monster);
    int sleeps = random_between(0, 2);
    if (sleeps == 0) monster->abilities[ABIL_SLEEP] = 1;
    monster->plan[0] = monster->plan[1] = PLAN_NONE;
  }
  for (Room& room : rooms)
    if (room.kind == ROOM_THEMED) populate_themed_room(room);
}
