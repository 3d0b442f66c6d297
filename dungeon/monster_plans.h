// Monster planning: every monster picks a target, takes its behaviour record and plans its two
// action slots right after the player has moved (steps are taken at once, attacks wait for the
// monsters' action phase), impossible attack plans are replanned; also the decision of one unit
// (used for the player while it acts on its own), the side a unit is on, the monsters of a new
// floor with its dens, monster houses and unique lairs, and the monsters spawned during play.
#pragma once

#include "dungeon/units.h"

struct AiRecord;
struct TrapRow;
struct Room;

// Plan codes beyond those the player's actions name (PLAN_NONE and PLAN_UNDECIDED are in units.h).
enum {
  PLAN_BURROW = 5,   // moved two cells on past its target, paying skill 14's MP
  PLAN_PICK_UP = 6,  // picks up the item underfoot (skill 67)
  PLAN_EAT = 7,      // eats the meat or smelly item underfoot (skill 68)
};

// True for the player, dolls, charmed and revived units.
bool on_player_side(const Unit* unit);
// The trap a monster has just stepped onto that will catch it this turn, or none: only near a
// player whose ability sets monsters on traps, on a trap the player knows of, and never for a unit
// on the player's side, one that avoids traps or a peaceful keeper. The trap phase springs it.
const TrapRow* trap_triggered_by(const Unit* unit);
bool monster_trap_will_trigger(const Unit* unit);
// A charmed or revived unit the unit could strike right now stands next to it.
bool ally_adjacent(const Unit* unit);
// The behaviour record the unit follows now; none for the player acting under its own control.
const AiRecord* unit_ai_record(const Unit* unit);
// Sets the unit's `target` by its record's targeting rule (none when nobody qualifies).
void monster_pick_target(Unit* unit);
// Target searches in bulk. While one lives, no unit joins or leaves the unit list or changes
// sides, so the searches for someone on the player's side look at a list of those units made
// once instead of the whole floor. Batches nest.
struct TargetSearchBatch {
  TargetSearchBatch();
  ~TargetSearchBatch();
  TargetSearchBatch(const TargetSearchBatch&) = delete;
  TargetSearchBatch& operator=(const TargetSearchBatch&) = delete;
  // A unit joined, left or changed sides: the list is made again.
  void refresh();
};
// Plans the unit's current `slot`.
void monster_decide(Unit* unit);
// Plans both slots of every monster, replanning impossible attacks (at most ten passes).
void monsters_plan_turn();
// Whether the attack plan of the unit's current slot can be carried out now.
bool plan_feasible(Unit* unit);
// Monsters in the player's room (in a corridor: on the player's cell) forget the cell they head for.
void monsters_forget_target_cell();
// A possible new monster during play (every turn end).
void monster_random_spawn();
// The monsters of a new random floor, with its themed rooms' dens, monster houses and lairs.
void floor_populate();
// A monster row drawn for this floor from its appearance list (course 5: any of rows 1..115);
// 255 or MONSTER_NONE stand for no monster.
int random_floor_kind();
// The unique rows, in order, whose lair floors in this course include this floor and that are
// not defeated yet; returns their count (at most 32).
int lair_candidates(int rows[32]);
// A new den, lair or monster-house monster joins the room: the room's colour, a cell inside
// the room (at most max_tries, else where the last try put it), the unit list, asleep, no plans.
// On a floor with no free cell at all it is freed instead, and false is returned.
bool monster_settle_in_room(Unit* unit, const Room& room, int max_tries);
// A room becoming a monster house: one in three gets a colour for its monsters, and den kind 6.
void themed_room_colour(Room& room);
// A unique drawn from the lair candidates joins the room, which takes its name; with no
// candidate nothing is drawn and the room keeps its name, as it does when the floor is full.
void settle_unique_in_room(Room& room, int max_tries);
// A monster house's 10 to 18 monsters, drawn from this floor's appearance list, join the room.
void settle_house_members(Room& room, int max_tries);

// The unit's room rectangle grown by one cell, or the 3 x 3 cells around it in a corridor.
struct CellRect {
  int x1, y1, x2, y2;
  bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
CellRect unit_area(const Unit* unit);
// The target of `unit` is visible to it: no invisibility, or the unit sees invisible.
bool unit_sees(const Unit* unit, const Unit* other);
