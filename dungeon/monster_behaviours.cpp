/*
 * Plans what a unit does in its current slot: each move writes the slot's plan kind, facing, step
 * or target cell. The record callbacks choose among a few shared moves by chance, mana, bag
 * contents or shop alarm, and those moves hand over to each other; a blocked attack, for instance,
 * runs the record's approach callback. Skills are merely planned here, while steps and burrows
 * change the unit's cell and the unit grid at once, so units planned later see the new position.
 * The caller must have set unit->slot and, for the moves that aim at a unit, unit->target.
 */
#include "dungeon/monster_behaviours.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "core/random.h"
#include "data/ai_records.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "data/skill_table.h"
#include "dungeon/conditions.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/monster_plans.h"
#include "dungeon/shop.h"
#include "files/rules.h"

namespace {

enum {
  // Size of the exit arrays in ai_wander and ai_flee; room_exits stops adding at this count, so a
  // large room with more exits loses the last ones in its order.
  EXIT_LIMIT = 50,
};

// Gives -1, 0 or 1: for 7 it is 1 - 0 = 1, for -3 it is 0 - 1 = -1.
int sign(int v) { return (v > 0) - (v < 0); }

// Returned by reference so that callers can assign through it. The entry is the one for the slot
// at the time of the call, so a kept reference does not follow a later change of slot.
Direction& facing(Unit* unit) { return unit->dir[unit->slot]; }
int& plan_of(Unit* unit) { return unit->plan[unit->slot]; }

// The unit may move by (a, b): it can enter the cell, and both cells beside a diagonal move.
bool can_move(const Unit* unit, int a, int b) {
  int x = unit->x + a, y = unit->y + b;
  if (!unit_can_enter(unit, x, y)) return false;
  // A unit at (5, 5) moving by (1, -1) needs (6, 4), (6, 5) and (5, 4) enterable, so it cannot cut
  // a corner. Callers test separately for units standing in the way.
  return a == 0 || b == 0 || (unit_can_enter(unit, unit->x + a, unit->y) && unit_can_enter(unit, unit->x, unit->y + b));
}

// The cell is free for the unit's own purposes: empty, or the unit itself stands there.
bool free_for(const Unit* unit, int x, int y) { return unit_at_cell(x, y, unit) == nullptr; }

struct Cell {
  int x, y;
};

// The enterable cells just outside the room's edges: top, bottom, left, right; at most 50.
int room_exits(const Unit* unit, const Room& room, Cell* out) {
  int n = 0;
  // Cells beyond the limit are dropped silently, which keeps writes inside the caller's array.
  auto add = [&](int x, int y) {
    if (n < EXIT_LIMIT && unit_can_enter(unit, x, y)) out[n++] = {x, y};
  };
  // The four loops run along the edges alone, so the cells diagonal to the room's corners are not
  // offered as exits. A room with x 3..6 and y 2..4 has 4 + 4 + 3 + 3 = 14 cells tested.
  for (int x = room.x1; x <= room.x2; x++) add(x, room.y1 - 1);
  for (int x = room.x1; x <= room.x2; x++) add(x, room.y2 + 1);
  for (int y = room.y1; y <= room.y2; y++) add(room.x1 - 1, y);
  for (int y = room.y1; y <= room.y2; y++) add(room.x2 + 1, y);
  return n;
}

// The room cell next to an exit, inside the room.
Cell inside_of(const Room& room, Cell exit) {
  // An exit from room_exits lies outside on exactly one axis, so moving that one coordinate back
  // to the edge is enough: with y1 = 2, exit (4, 1) gives (4, 2). The last return takes whatever
  // is left to be a right-hand exit.
  if (exit.y < room.y1) return {exit.x, room.y1};
  if (exit.y > room.y2) return {exit.x, room.y2};
  if (exit.x < room.x1) return {room.x1, exit.y};
  return {room.x2, exit.y};
}

Direction last_step(const Unit* unit) {
  // A slot outside 0..1 means no step is remembered. A blocked step also reads as {0, 0}, because
  // ai_step_toward records its slot before it clears the step; behind() then excludes nothing and
  // the unit may turn round.
  int s = unit->last_step_slot;
  return s >= 0 && s <= 1 ? unit->step[s] : Direction{0, 0};
}

// Whether a corridor neighbour (i, j) lies behind the last step (a, b).
bool behind(int i, int j, Direction last) {
  int a = last.dx, b = last.dy;
  if (a == 0 && b == 0) return false;
  // After a straight step (1, 0) the three cells with i = -1 are behind. After a diagonal step (1,
  // 1) they are (-1, -1), (-1, 0) and (0, -1).
  if (i == -a && j == -b) return true;
  if (a == 0 && j == -b) return true;
  if (b == 0 && i == -a) return true;
  if (a != 0 && b != 0 && ((i == -a && j == 0) || (i == 0 && j == -b))) return true;
  return false;
}

// Sides follow on_player_side, so a charmed monster counts with the player, and two plain monsters
// are on the same side.
bool same_side(const Unit* a, const Unit* b) { return on_player_side(a) == on_player_side(b); }

int special_cost(const Unit* unit) {
  const MonsterRow* row = unit_row(unit);
  return skill_mp_cost(row ? row->special_skill : 0, unit);
}

// A unit without a monster part counts as empty-handed, so the bag is not read for it.
bool bag_empty(const Unit* unit) { return !unit->monster || unit->monster->bag->count == 0; }

// Looks the record up afresh, as the attack moves do not receive it. An approach callback must not
// lead back to an attack on the same blocked cell, or the two would call each other without end.
void run_approach(Unit* unit) {
  const AiRecord* r = unit_ai_record(unit);
  if (r && r->approach) r->approach(unit);
}

// The support callbacks' buffs: 0 the colour's rise, 1 two actions, 2 the colour's barrier.
int support_buff(const Unit* unit, int kind) {
  static const int rises[4] = {0, ABIL_POWER_RISE, ABIL_MAGIC_RISE, ABIL_STORED_POWER};
  static const int barriers[4] = {0, ABIL_PHYS_BARRIER, ABIL_MAGIC_BARRIER, ABIL_LIGHT_WALL};
  // A colour outside 0..3 is treated as 0, whose entry 0 in both tables means there is no
  // particular buff to look for.
  int colour = unit->colour >= 0 && unit->colour <= 3 ? unit->colour : 0;
  if (kind == 1) return ABIL_TWO_ACTIONS;
  return kind == 0 ? rises[colour] : barriers[colour];
}

// Buff 0 counts as lacking, so a colourless supporter keeps its rolled special for an ally.
bool lacks(const Unit* target, int id) { return id == 0 || target->abilities[id] == 0; }

// Attack, then keep a rolled special only for an ally that still lacks the buff (idle
// otherwise) and strike an enemy with the normal skill.
void support_adjacent(Unit* unit, int kind) {
  ai_attack_target(unit);
  const Unit* t = unit->target;
  int& plan = plan_of(unit);
  // If the attack was blocked, the approach callback has already planned, perhaps a step that
  // moved the unit. Plans other than the two skills are therefore left alone.
  if (!t || (plan != PLAN_NORMAL_SKILL && plan != PLAN_SPECIAL_SKILL)) return;
  if (!same_side(unit, t))
    plan = PLAN_NORMAL_SKILL;
  else if (plan == PLAN_NORMAL_SKILL || !lacks(t, support_buff(unit, kind)))
    plan = PLAN_IDLE;
}

void support_approach(Unit* unit, int kind) {
  ai_line_shot(unit);
  const Unit* t = unit->target;
  // Any plan but the special means ai_line_shot has already approached; approaching again here
  // would move the unit twice in one slot.
  if (plan_of(unit) != PLAN_SPECIAL_SKILL) return;
  if (t && same_side(unit, t) && lacks(t, support_buff(unit, kind))) return;
  ai_approach(unit);
}

// Steps onto an item, or plans to take it when already on it.
void go_for(Unit* unit, const FloorObject* item, int plan_on_it) {
  // The pick-up or eating plan needs the unit on the item's cell. A step that arrives there counts
  // as this slot's whole plan, so taking the item waits for a later decision.
  if (item->x == unit->x && item->y == unit->y)
    plan_of(unit) = plan_on_it;
  else
    ai_step_toward(unit, item->x, item->y);
}

void attack_normal_only(Unit* unit) {
  ai_attack_target(unit);
  // The special is downgraded after the roll, so the roll is still drawn.
  if (plan_of(unit) == PLAN_SPECIAL_SKILL) plan_of(unit) = PLAN_NORMAL_SKILL;
}

// Item pickers: with something in the bag the usual move; with an empty bag to the nearest item
// in reach and pick it up, or the move for when there is none.
void pick_up_or(Unit* unit, void (*with_bag)(Unit*), void (*no_item)(Unit*)) {
  if (!bag_empty(unit)) {
    with_bag(unit);
    return;
  }
  if (const FloorObject* item = nearest_floor_object(unit, 0))
    go_for(unit, item, PLAN_PICK_UP);
  else
    no_item(unit);
}

bool one_in_two() {
  int r = random_between(0, 1);
  return r == 0;
}

// The first call of a once-only record plans its special and marks it used.
bool once_special(Unit* unit) {
  // boss_pattern serves here as the used mark, so a unit whose pattern is already non-zero gets no
  // once-only special. The mark is set when the special is planned, not when it is carried out.
  if (!unit->monster || unit->monster->boss_pattern != 0) return false;
  unit->monster->boss_pattern = 1;
  plan_of(unit) = PLAN_SPECIAL_SKILL;
  return true;
}

bool shop_roused(int who) {
  // The general alarm rouses both keepers; otherwise each has its own hostility flag, with who 0
  // for the shopkeeper and any other value for the sister.
  return shop_state.alarm != 0 || (who == 0 ? shop_state.shopkeeper_hostile : shop_state.shop_sister_hostile) != 0;
}

// Some monster of the floor suffers a bad condition.
bool monster_in_trouble() {
  static const int bad[] = {ABIL_POISON, ABIL_SLEEP, ABIL_PARALYSIS, ABIL_CONFUSION, ABIL_BERSERK, ABIL_CHARM,
                            ABIL_SKILL_SEAL, ABIL_ABILITY_SEAL};
  // The list includes the asking dragon, so its own condition counts as well.
  for (int i = 0; i < unit_list->count; i++) {
    const Unit* u = static_cast<const Unit*>(unit_list->items[i]);
    if (u->kind != UNIT_MONSTER) continue;
    for (int id : bad)
      if (u->abilities[id] != 0) return true;
  }
  return false;
}

bool player_timed(std::initializer_list<int> ids) {
  // Reads the player's running timers, not the abilities array, so it is the timed effects that
  // count.
  const PlayerData* p = player_unit->player;
  for (int id : ids)
    if (p->timed_abilities[id] > 0) return true;
  return false;
}

// What both dragon planners weigh: p1 is a timed invincibility, double action or invisibility on
// the player, p2 a timed rise or barrier, near the player's closeness, and low an mp of 20 or
// less, which rules out most patterns.
struct DragonView {
  bool p1, p2, near, low;
};

// The dragon occupies several cells to its right, so the player is near within x - 2..x + 4.
DragonView dragon_view(const Unit* unit) {
  const Unit* p = player_unit;
  DragonView v;
  v.p1 = player_timed({ABIL_INVINCIBLE, ABIL_TWO_ACTIONS, ABIL_INVISIBLE});
  v.p2 = player_timed({ABIL_POWER_RISE, ABIL_MAGIC_RISE, ABIL_PHYS_BARRIER, ABIL_MAGIC_BARRIER});
  // With the dragon at (10, 10) the player is near for x 8..14 and y 8..12.
  v.near = p->x >= unit->x - 2 && p->x <= unit->x + 4 && p->y >= unit->y - 2 && p->y <= unit->y + 2;
  v.low = unit->mp <= 20;
  return v;
}

// Doubling hp avoids a rounded half: with a maximum of 15, 7 hp is below half (14 < 15) and 8 hp
// is not (16).
bool below_half(const Unit* unit) { return unit->hp * 2 < unit->max_hp; }

// Eaters of what lies on the floor (mode 1 meat, mode 2 smelly items): to it and eat it, or the
// usual move when there is none.
void eat_or(Unit* unit, int mode, void (*otherwise)(Unit*)) {
  if (const FloorObject* item = nearest_floor_object(unit, mode))
    go_for(unit, item, PLAN_EAT);
  else
    otherwise(unit);
}

void enchant_or(Unit* unit, void (*otherwise)(Unit*)) {
  int r = random_between(0, 99);
  // Draws 0..30 pass, 31 in 100. The draw is made even when the unit is already enchanted.
  if (r < 31 && unit->abilities[ABIL_ENCHANT] == 0)
    plan_of(unit) = PLAN_SPECIAL_SKILL;
  else
    otherwise(unit);
}

void ranged_or(Unit* unit, void (*otherwise)(Unit*)) {
  // A failed chance may still have set the target to the player, and `otherwise` then works with
  // that target.
  if (ai_ranged_chance(unit))
    plan_of(unit) = PLAN_SPECIAL_SKILL;
  else
    otherwise(unit);
}

void keeper_or(Unit* unit, int who, void (*roused)(Unit*)) {
  // Until roused, all three keeper callbacks end in the guard move, whatever the target is.
  if (shop_roused(who))
    roused(unit);
  else
    shopkeeper_guard(unit, who);
}

}  // namespace

// ---- the shared moves ------------------------------------------------------------------------

void ai_attack_target(Unit* unit) {
  // Without a target nothing is written and the slot's plan stays as it was.
  if (const Unit* t = unit->target) ai_attack_toward(unit, t->x, t->y);
}

void ai_attack_toward(Unit* unit, int cx, int cy) {
  // The goal may be farther than one cell; what is tested is the neighbouring cell in its
  // direction.
  int dx = sign(cx - unit->x), dy = sign(cy - unit->y);
  facing(unit) = {dx, dy};
  bool open = unit_cell_open(unit, unit->x + dx, unit->y + dy);
  // A diagonal blow also needs both cells beside the corner open, the same shape of rule as
  // can_move.
  if (open && dx != 0 && dy != 0)
    open = unit_cell_open(unit, unit->x + dx, unit->y) && unit_cell_open(unit, unit->x, unit->y + dy);
  if (!open) {
    run_approach(unit);
    return;
  }
  // The roll comes after the checks, so a blocked attack draws nothing here.
  bool special = monster_skill_roll(unit);
  plan_of(unit) = special ? PLAN_SPECIAL_SKILL : PLAN_NORMAL_SKILL;
  unit->target_x = cx;
  unit->target_y = cy;
}

void ai_approach(Unit* unit) {
  if (const Unit* t = unit->target) ai_step_toward(unit, t->x, t->y);
}

void ai_step_toward(Unit* unit, int cx, int cy) {
  const int s = unit->slot;
  // Paralysis returns before facing, target cell and last step slot are touched, so these survive
  // the lost turn.
  if (unit->abilities[ABIL_PARALYSIS] != 0) {
    unit->step[s] = {0, 0};
    unit->plan[s] = PLAN_IDLE;
    return;
  }
  const int dx = sign(cx - unit->x), dy = sign(cy - unit->y);
  // The facing keeps the direct line to the goal even when a detour is taken; step holds the real
  // move.
  unit->dir[s] = {dx, dy};
  unit->plan[s] = PLAN_STEPPED;
  unit->last_step_slot = s;
  Direction tries[10];
  int n = 0;
  // Directions are tried best first; the list holds at most six, repeats included. From (5, 5)
  // toward (7, 9) the order is (1, 1), then (0, 1) because 2 <= 4, then (1, 0), (0, 1) again, (1,
  // -1) and (-1, 1).
  tries[n++] = {dx, dy};
  if (dy != 0 && std::abs(unit->x - cx) <= std::abs(unit->y - cy)) tries[n++] = {0, dy};
  if (dx != 0) tries[n++] = {dx, 0};
  if (dy != 0) tries[n++] = {0, dy};
  // A straight line that is blocked tries its two diagonals, so the unit slides round an obstacle
  // while still gaining ground.
  if (dx == 0 && dy != 0) {
    tries[n++] = {1, dy};
    tries[n++] = {-1, dy};
  }
  if (dy == 0 && dx != 0) {
    tries[n++] = {dx, 1};
    tries[n++] = {dx, -1};
  }
  if (dx != 0 && dy != 0) {
    // These two keep progress on one axis and give it up on the other, so they come last.
    tries[n++] = {dx, -dy};
    tries[n++] = {-dx, dy};
  }
  // Standing still is the default until a try fits. When the unit is already on the goal, the
  // single try {0, 0} finds the unit itself there and it ends idle.
  unit->step[s] = {0, 0};
  unit->plan[s] = PLAN_IDLE;
  for (int i = 0; i < n; i++) {
    Direction d = tries[i];
    if (can_move(unit, d.dx, d.dy) && !unit_at_cell(unit->x + d.dx, unit->y + d.dy, nullptr)) {
      unit->step[s] = d;
      unit->plan[s] = PLAN_STEPPED;
      break;
    }
  }
  unit->target_x = cx;
  unit->target_y = cy;
  unit->x += unit->step[s].dx;
  unit->y += unit->step[s].dy;
  // The grid entry is renewed after the coordinates change; without it, cell lookups by units
  // planned later would miss this move.
  unit_grid_put(unit);
}

void ai_wander(Unit* unit) {
  const int room_index = room_at(unit->x, unit->y);
  const Direction last = last_step(unit);
  if (room_index == -1) {
    Direction candidates[8];
    int n = 0;
    for (int i = -1; i <= 1; i++)
      for (int j = -1; j <= 1; j++) {
        if ((i == 0 && j == 0) || behind(i, j, last)) continue;
        if (can_move(unit, i, j) && free_for(unit, unit->x + i, unit->y + j)) candidates[n++] = {i, j};
      }
    if (n > 0) {
      const Unit* p = player_unit;
      // The facing comes from the last slot that held an acting plan, as the current slot's entry
      // may be older. An index outside 0..1 falls back to slot 0.
      int ls = unit->last_plan_slot >= 0 && unit->last_plan_slot <= 1 ? unit->last_plan_slot : 0;
      Direction f = unit->dir[ls];
      bool player_near = p && std::abs(p->x - unit->x) <= 2 && std::abs(p->y - unit->y) <= 2;
      bool goes_on = (f.dx != 0 || f.dy != 0) && can_move(unit, f.dx, f.dy) &&
                     free_for(unit, unit->x + f.dx, unit->y + f.dy);
      // With the player within two cells the unit keeps its direction if it can; otherwise it
      // picks evenly among the ways not behind it.
      if (player_near && goes_on) {
        facing(unit) = f;
      } else {
        int pick = random_between(0, n - 1);
        facing(unit) = candidates[pick];
      }
    } else {
      // Dead end: one draw in five clears the facing so the unit stands still, except for the
      // player under rules version 2 and later. Otherwise it pushes on and ai_step_toward looks
      // for a way to slide.
      int r = random_between(0, 4);
      if (r == 0 && (rules_version < 2 || unit->kind != UNIT_PLAYER)) facing(unit) = {0, 0};
    }
    ai_step_toward(unit, unit->x + facing(unit).dx, unit->y + facing(unit).dy);
    return;
  }
  // A new goal is chosen when there is none (-1, -1) or when it is reached; until then the unit
  // keeps heading for the same exit.
  if ((unit->target_x == -1 && unit->target_y == -1) || (unit->target_x == unit->x && unit->target_y == unit->y)) {
    Cell exits[EXIT_LIMIT];
    int n = room_exits(unit, rooms[room_index], exits);
    if (n > 0) {
      const Cell came_from = {unit->x - last.dx, unit->y - last.dy};
      int pick = 0;
      // The exit just come through is redrawn, up to 3 * n draws in all. With a single exit, three
      // draws give the same one and the unit goes back through it.
      for (int draws = 0; draws < 3 * n; draws++) {
        pick = random_between(0, n - 1);
        if (exits[pick].x != came_from.x || exits[pick].y != came_from.y) break;
      }
      unit->target_x = exits[pick].x;
      unit->target_y = exits[pick].y;
    } else {
      // A room without exits gets any map cell as goal, which just gives the unit a direction to
      // walk in.
      int x = random_between(0, MAP_W - 1);
      int y = random_between(0, MAP_H - 1);
      unit->target_x = x;
      unit->target_y = y;
    }
  }
  ai_step_toward(unit, unit->target_x, unit->target_y);
  // A stuck unit gives up its goal one time in four; otherwise it waits, as whatever blocks it may
  // move on.
  if (plan_of(unit) == PLAN_IDLE) {
    int r = random_between(0, 3);
    if (r == 0) unit->target_x = unit->target_y = -1;
  }
}

void ai_flee(Unit* unit) {
  const Unit* p = player_unit;
  // Only the player is fled from. A different target is approached, and with no target ai_approach
  // does nothing.
  if (unit->target != p) {
    ai_approach(unit);
    return;
  }
  const int room_index = room_at(unit->x, unit->y);
  if (room_index == -1) {
    // These hold the direction toward the player. Neighbours that go that way on either axis are
    // dropped: with the player to the right, the candidates have i = -1 or 0.
    const int away_x = sign(p->x - unit->x), away_y = sign(p->y - unit->y);
    Direction candidates[8];
    int n = 0;
    for (int i = -1; i <= 1; i++)
      for (int j = -1; j <= 1; j++) {
        if (i == 0 && j == 0) continue;
        if ((away_x != 0 && i == away_x) || (away_y != 0 && j == away_y)) continue;
        if (can_move(unit, i, j) && free_for(unit, unit->x + i, unit->y + j)) candidates[n++] = {i, j};
      }
    if (n > 0) {
      int pick = random_between(0, n - 1);
      facing(unit) = candidates[pick];
    } else {
      facing(unit) = {0, 0};
    }
    ai_step_toward(unit, unit->x + facing(unit).dx, unit->y + facing(unit).dy);
    return;
  }
  const Room& room = rooms[room_index];
  Cell exits[EXIT_LIMIT];
  int all = room_exits(unit, room, exits);
  int n = 0;
  // Drops exits where the player stands on the exit or on the room cell before it. The list is
  // compacted in place, which works because n never runs ahead of i.
  for (int i = 0; i < all; i++) {
    Cell inner = inside_of(room, exits[i]);
    bool blocked = (p->x == exits[i].x && p->y == exits[i].y) || (p->x == inner.x && p->y == inner.y);
    if (!blocked) exits[n++] = exits[i];
  }
  if (n == 0) {
    auto away = [&](int own, int player, int plus_x, int plus_y, int minus_x, int minus_y) {
      // Per axis: step away from the player, or, when level with him, to whichever side is
      // enterable, plus side first. Unit (5, 5) and player (7, 5) give dx = -1 and dy = 1 if (5,
      // 6) can be entered.
      if (player != own) return -sign(player - own);
      if (unit_can_enter(unit, plus_x, plus_y)) return 1;
      if (unit_can_enter(unit, minus_x, minus_y)) return -1;
      return 0;
    };
    int dx = away(unit->x, p->x, unit->x + 1, unit->y, unit->x - 1, unit->y);
    int dy = away(unit->y, p->y, unit->x, unit->y + 1, unit->x, unit->y - 1);
    facing(unit) = {dx, dy};
    ai_step_toward(unit, unit->x + dx, unit->y + dy);
    return;
  }
  auto between = [](int a, int m, int b) { return (a < m && m < b) || (b < m && m < a); };
  int best = 0, best_cost = 0;
  for (int i = 0; i < n; i++) {
    // Walking distance plus 1000 for each axis on which the player lies strictly between. Unit (2,
    // 2) and player (5, 2): exit (8, 3) costs 7 + 1000, exit (2, 9) costs 7 and wins. As a
    // penalty, not a ban, it still leaves a choice when every exit is behind the player.
    int cost = std::abs(unit->x - exits[i].x) + std::abs(unit->y - exits[i].y);
    if (between(unit->x, p->x, exits[i].x)) cost += 1000;
    if (between(unit->y, p->y, exits[i].y)) cost += 1000;
    if (i == 0 || cost < best_cost) {
      best = i;
      best_cost = cost;
    }
  }
  ai_step_toward(unit, exits[best].x, exits[best].y);
}

void ai_line_shot(Unit* unit) {
  // Rolled before the target is examined, so a draw is spent by a monster even without one.
  bool roll = monster_skill_roll(unit);
  const Unit* t = unit->target;
  if (roll && t && plan_feasible(unit)) {
    int dx = t->x - unit->x, dy = t->y - unit->y;
    facing(unit) = {sign(dx), sign(dy)};
    // Same row, same column or an exact diagonal: an offset of (3, -3) passes, (3, 2) does not and
    // the unit approaches instead.
    if (dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy)) {
      plan_of(unit) = PLAN_SPECIAL_SKILL;
      return;
    }
  }
  ai_approach(unit);
}

void ai_special_or_approach(Unit* unit) {
  if (monster_skill_roll(unit))
    plan_of(unit) = PLAN_SPECIAL_SKILL;
  else
    ai_approach(unit);
}

void ai_idle(Unit* unit) { plan_of(unit) = PLAN_IDLE; }

void ai_attack_unless_player(Unit* unit) {
  if (unit->target != player_unit)
    ai_attack_target(unit);
  else
    ai_flee(unit);
}

void ai_burrow(Unit* unit) {
  ai_attack_target(unit);
  int& plan = plan_of(unit);
  if (plan != PLAN_NORMAL_SKILL && plan != PLAN_SPECIAL_SKILL) return;
  const Direction d = facing(unit);
  const int x = unit->x + 2 * d.dx, y = unit->y + 2 * d.dy;
  const int cost = skill_mp_cost(SKILL_BURROW, unit);
  // Burrows only with someone at its back and the landing cell free: at (5, 5) facing (1, 0) it
  // needs a unit at (4, 5) and none at (7, 5), which puts it on the far side of the adjacent
  // target.
  if (!unit_at_cell(unit->x - d.dx, unit->y - d.dy, nullptr) || unit_at_cell(x, y, nullptr)) return;
  if (!unit_can_enter(unit, x, y) || unit->abilities[ABIL_SKILL_SEAL] != 0 || unit->mp < cost) return;
  plan = PLAN_BURROW;
  // Both the move and the mp cost take effect at planning time, not when the plan is carried out.
  unit->x = x;
  unit->y = y;
  unit_grid_put(unit);
  unit->mp -= cost;
}

void ai_random_step(Unit* unit) {
  // Both draws are 0 one time in nine, and the unit then stays where it is.
  int dx = random_between(-1, 1);
  int dy = random_between(-1, 1);
  ai_step_toward(unit, unit->x + dx, unit->y + dy);
}

bool ai_ranged_chance(Unit* unit) {
  int reach, chance;
  switch (unit_row_index(unit)) {
    case MONSTER_BOMBER: reach = 3, chance = 7; break;
    case MONSTER_EXCELLENT_BOMBER: reach = 6, chance = 9; break;
    case MONSTER_GREAT_BOMBER: reach = 10, chance = 11; break;
    case MONSTER_CARBUNCLE: reach = 3, chance = 25; break;
    case MONSTER_LIGHT_CARBUNCLE: reach = 8, chance = 25; break;
    case MONSTER_STAR_CARBUNCLE: reach = 15, chance = 25; break;
    case MONSTER_CONFUSION_SCORPION: case MONSTER_SLEEP_SCORPION: reach = 6, chance = 20; break;
    default: return false;
  }
  // A unit without a target takes the player, unless it is charmed or revived and so on his side.
  // The target stays set even if the shot is then refused.
  if (!unit->target) {
    if (unit->abilities[ABIL_CHARM] != 0 || unit->abilities[ABIL_REVIVED] != 0) return false;
    unit->target = player_unit;
  }
  const Unit* t = unit->target;
  if (t->abilities[ABIL_INVISIBLE] != 0) return false;
  // The reach is a square around the unit, with no need for a straight line.
  if (std::abs(t->x - unit->x) > reach || std::abs(t->y - unit->y) > reach) return false;
  int r = random_between(0, 99);
  // The bound is inclusive, so a chance of 7 passes on 0..7, 8 draws in 100.
  return r <= chance;
}

void shopkeeper_guard(Unit* unit, int who) {
  // Nothing taken out unpaid: it stands aside at its post; otherwise it blocks its entrance.
  bool goods_home = shop_room_goods_value() >= shop_state.stock_value &&
                    shop_room_item_count() >= shop_state.goods_count;
  // Value and count must both hold: a cheaper item left in place of a dearer one keeps the count
  // but lowers the value, and the entrance stays blocked.
  const ShopCell& cell = goods_home ? shop_state.posts[who] : shop_state.entrances[who];
  ai_step_toward(unit, cell.x, cell.y);
}

void dragon_plan_ice(Unit* unit) {
  plan_of(unit) = PLAN_SPECIAL_SKILL;
  const DragonView v = dragon_view(unit);
  // -1 means undecided; the branches below settle the pattern, which is stored once at the end for
  // the special to use.
  int p = -1;
  // One chance in three of pattern 0, then one in six for the weaker buffs. The draw comes before
  // the mp test, so low mp does not change how many draws are made.
  if (v.p1) {
    int r = random_between(0, 2);
    if (r == 0 && !v.low) p = 0;
  }
  if (p == -1 && v.p2) {
    int r = random_between(0, 5);
    if (r == 0 && !v.low) p = 0;
  }
  if (p == -1) {
    // Pattern 1 stands only if `store` survives: no stored power yet, hp below half, a one in
    // seven draw and enough mp. Otherwise the branch below replaces it.
    p = 1;
    bool store = unit->abilities[ABIL_STORED_POWER] == 0 && below_half(unit);
    if (store) {
      int r = random_between(0, 6);
      store = r == 0 && !v.low;
    }
    if (!store) {
      bool strike = false;
      if (v.near) {
        int r = random_between(0, 1);
        strike = r == 1;
      }
      if (strike) {
        p = 5;
      } else {
        p = 6;
        bool recover = monster_in_trouble();
        if (recover) {
          int r = random_between(0, 3);
          recover = r == 0 && !v.low;
        }
        if (!recover) {
          int r = random_between(0, 1);
          // Low on mp with the player out of reach, it idles and leaves boss_pattern unchanged.
          if (v.low && !v.near) {
            plan_of(unit) = PLAN_IDLE;
            return;
          }
          p = v.low ? 5 : (r == 1 ? 4 : 3);
        }
      }
    }
  }
  unit->monster->boss_pattern = p;
}

void dragon_plan_fire(Unit* unit) {
  plan_of(unit) = PLAN_SPECIAL_SKILL;
  const DragonView v = dragon_view(unit);
  int32_t& pattern = unit->monster->boss_pattern;
  // Unlike the ice planner, this one ends here whatever the draw; the pattern is written on
  // success alone.
  if (v.p1) {
    int r = random_between(0, 2);
    if (r == 0 && !v.low) pattern = 0;
    return;
  }
  if (v.p2) {
    int r = random_between(0, 5);
    if (r == 0 && !v.low) pattern = 0;
    return;
  }
  // A near player is met with pattern 5 four times in five; the remaining fifth goes on to the
  // choices for a distant one.
  bool far_turn = !v.near;
  if (!far_turn) {
    int r = random_between(0, 4);
    far_turn = r == 0;
  }
  if (!far_turn) {
    pattern = 5;
    return;
  }
  bool recover = monster_in_trouble();
  if (recover) {
    int r = random_between(0, 3);
    recover = r == 0 && !v.low;
  }
  if (recover) {
    pattern = 6;
    return;
  }
  int r = random_between(0, 2);
  if (r == 0 && !v.low) {
    pattern = 3;
    return;
  }
  int k = random_between(0, 4);
  // Pattern 2 needs hp below half and a one in five draw; anything else gives 4. Low mp then
  // overrules both: idle at a distance, pattern 5 when near.
  int c = (k != 0 || !below_half(unit)) ? 4 : 2;
  if (!v.low)
    pattern = c;
  else if (!v.near)
    plan_of(unit) = PLAN_IDLE;
  else
    pattern = 5;
}

void support_fallback(Unit* unit) {
  int room = room_at(unit->x, unit->y);
  if (room == -1) {
    ai_wander(unit);
    return;
  }
  // Heads for the middle of the room, rounded down: x 3..8 gives 5. Once there, the unit idles.
  ai_step_toward(unit, (rooms[room].x1 + rooms[room].x2) / 2, (rooms[room].y1 + rooms[room].y2) / 2);
}

// ---- the records' callbacks ----------------------------------------------------------------

void ai_archer_adjacent(Unit* unit) {
  if (unit->mp >= special_cost(unit))
    ai_attack_target(unit);
  else
    ai_attack_unless_player(unit);
}

void ai_archer_approach(Unit* unit) {
  // An archer that cannot pay for its special stops seeking a shot and keeps away from the player
  // instead.
  if (unit->mp >= special_cost(unit))
    ai_line_shot(unit);
  else
    ai_flee(unit);
}

void ai_erratic_adjacent(Unit* unit) {
  if (one_in_two())
    ai_random_step(unit);
  else
    ai_attack_target(unit);
}

void ai_erratic_approach(Unit* unit) {
  if (one_in_two()) {
    ai_random_step(unit);
    return;
  }
  // ai_approach does nothing without a target, so the player stands in.
  if (!unit->target) unit->target = player_unit;
  ai_approach(unit);
}

void ai_erratic_fallback(Unit* unit) {
  if (one_in_two())
    ai_wander(unit);
  else
    ai_random_step(unit);
}

void ai_rise_adjacent(Unit* unit) { support_adjacent(unit, 0); }
void ai_rise_approach(Unit* unit) { support_approach(unit, 0); }
void ai_haste_adjacent(Unit* unit) { support_adjacent(unit, 1); }
void ai_haste_approach(Unit* unit) { support_approach(unit, 1); }
void ai_barrier_adjacent(Unit* unit) { support_adjacent(unit, 2); }
void ai_barrier_approach(Unit* unit) { support_approach(unit, 2); }

void ai_healer_adjacent(Unit* unit) {
  ai_attack_target(unit);
  const Unit* t = unit->target;
  int& plan = plan_of(unit);
  if (!t || (plan != PLAN_NORMAL_SKILL && plan != PLAN_SPECIAL_SKILL)) return;
  // Follows support_adjacent, with missing hp in place of a missing buff: a healthy ally leaves
  // the healer idle.
  if (!same_side(unit, t))
    plan = PLAN_NORMAL_SKILL;
  else if (plan == PLAN_NORMAL_SKILL || t->hp >= t->max_hp)
    plan = PLAN_IDLE;
}

// Item eaters run from the player with something in the bag; they use their special (taking in
// an item) only while item synthesis still has room.
void ai_eater_adjacent(Unit* unit) {
  // The half chance is drawn only when the bag holds something, since && stops at an empty one.
  if (!bag_empty(unit) && one_in_two())
    ai_attack_unless_player(unit);
  else
    ai_attack_target(unit);
  if (plan_of(unit) != PLAN_SPECIAL_SKILL) return;
  const MonsterRow* row = unit_row(unit);
  bool synthesis = unit->abilities[ABIL_ITEM_SYNTHESIS] != 0 && row &&
                   unit->monster->items_received < monster_item_limit(*row);
  if (!synthesis) plan_of(unit) = PLAN_NORMAL_SKILL;
}

void ai_eater_approach(Unit* unit) {
  if (!bag_empty(unit))
    ai_flee(unit);
  else
    ai_approach(unit);
}

void ai_thief_approach(Unit* unit) {
  // Empty-handed the thief closes in; carrying something it prefers its special along a line.
  if (bag_empty(unit))
    ai_approach(unit);
  else
    ai_line_shot(unit);
}

// With an empty bag and no item in reach, a picker strikes with the normal skill alone, whereas a
// thrower may still roll its special.
void ai_picker_adjacent(Unit* unit) { pick_up_or(unit, ai_attack_target, attack_normal_only); }
void ai_picker_approach(Unit* unit) { pick_up_or(unit, ai_line_shot, ai_approach); }
void ai_picker_fallback(Unit* unit) { pick_up_or(unit, ai_wander, ai_wander); }
void ai_thrower_adjacent(Unit* unit) { pick_up_or(unit, ai_attack_target, ai_attack_target); }
void ai_thrower_approach(Unit* unit) { pick_up_or(unit, ai_special_or_approach, ai_approach); }

void ai_meat_adjacent(Unit* unit) { eat_or(unit, 1, ai_attack_target); }
void ai_meat_approach(Unit* unit) { eat_or(unit, 1, ai_approach); }
void ai_meat_fallback(Unit* unit) { eat_or(unit, 1, ai_wander); }
void ai_smell_adjacent(Unit* unit) { eat_or(unit, 2, ai_attack_target); }
void ai_smell_approach(Unit* unit) { eat_or(unit, 2, ai_approach); }
void ai_smell_fallback(Unit* unit) { eat_or(unit, 2, ai_wander); }
void ai_enchanter_adjacent(Unit* unit) { enchant_or(unit, ai_attack_target); }
void ai_enchanter_approach(Unit* unit) { enchant_or(unit, ai_approach); }
void ai_enchanter_fallback(Unit* unit) { enchant_or(unit, ai_wander); }

void ai_once_erratic_adjacent(Unit* unit) {
  if (!once_special(unit)) ai_erratic_adjacent(unit);
}
void ai_once_erratic_approach(Unit* unit) {
  if (!once_special(unit)) ai_erratic_approach(unit);
}
void ai_once_erratic_fallback(Unit* unit) {
  if (!once_special(unit)) ai_erratic_fallback(unit);
}
void ai_once_adjacent(Unit* unit) {
  if (!once_special(unit)) ai_attack_target(unit);
}
void ai_once_approach(Unit* unit) {
  if (!once_special(unit)) ai_approach(unit);
}
void ai_once_fallback(Unit* unit) {
  if (!once_special(unit)) ai_wander(unit);
}

void ai_ranged_adjacent(Unit* unit) { ranged_or(unit, ai_attack_target); }
void ai_ranged_approach(Unit* unit) { ranged_or(unit, ai_approach); }
void ai_ranged_fallback(Unit* unit) { ranged_or(unit, ai_wander); }

void ai_keeper_adjacent(Unit* unit) { keeper_or(unit, 0, ai_attack_target); }
void ai_keeper_approach(Unit* unit) { keeper_or(unit, 0, ai_approach); }
void ai_keeper_fallback(Unit* unit) { keeper_or(unit, 0, ai_wander); }
void ai_sister_adjacent(Unit* unit) { keeper_or(unit, 1, ai_attack_target); }
void ai_sister_approach(Unit* unit) { keeper_or(unit, 1, ai_approach); }
void ai_sister_fallback(Unit* unit) { keeper_or(unit, 1, ai_wander); }

bool monster_skill_roll(const Unit* unit) {
  if (unit->kind == UNIT_PLAYER) return false;  // no draw for the player
  return percent_chance(unit->monster->row->special_rate);
}
