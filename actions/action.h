// The action and effect protocol. An action task animates what a unit does and starts, for each
// unit it reaches, an effect task that changes that unit in its init and answers with its done
// code; when its animation and its effects are over the action answers its parent with
// REPLY_TURN_SPENT (20) and the parent kills it. Here: the work blocks of actions and effects,
// the view-dependent shortening of animations far from the player; the starters and the
// message codes the action and effect types exchange are declared in dungeon/action_starts.h.
#pragma once

#include <cstdint>

#include "actions/wait.h"
#include "core/task.h"
#include "dungeon/action_starts.h"
#include "screen/flight_sprites.h"

struct Unit;
struct FloorObject;

// The work block of every action task; starters fill actor and effect (and the item fields of
// throws and shots), each action type's init the rest. Starters zero the block first.
struct ActionParams {
  Unit* actor;
  Unit* target;             // the unit currently reached
  PtrList* targets;         // units gathered by room attacks and the normal attack
  const TaskType* effect;   // effect started on the main target (meteor showers: the meteor)
  FlightState flight;
  uint8_t reflected;
  uint8_t flag_a;           // per type: coming back (lunges, the normal attack's swing)
  uint8_t flag_b;           // per type: all targets started, animation over, run over
  uint8_t flag_c;           // per type: effect over (lunges, dash)
  int32_t pending;          // per type: targets still to treat, answers still awaited
  int32_t rounds;           // rounds still to launch
  FloorObject* item;        // thrown or shot item
  int32_t range;            // cells the flight may still cross
  PtrList* objects;         // items gathered by the room item action
  int32_t line_dx, line_dy;
  int32_t line_x, line_y;
  int32_t counter;
  int32_t aim_x, aim_y;
  uint8_t final_blast;
  uint8_t far_hit;          // the spinning attack struck a unit two cells away
};

// The work block of every effect task; effect_apply writes user, target, item, dx, dy and
// done_code and zeroes the rest, which belongs to the effect.
struct EffectParams {
  Unit* user;          // none for bomb blasts
  Unit* target;
  FloorObject* item;
  int32_t dx, dy;      // direction of the hit
  int32_t scratch1, scratch2, scratch3;
  int32_t done_code;   // sent to the parent when the effect is finished
  int32_t scratch4, scratch5, scratch6, scratch7, scratch8;
};

// The work blocks of the three area tasks (tas_exe_bigfire, tas_exe_areamagic, tas_exe_bomb);
// their starters fill every field but `pending`, which the area task's init sets.
struct BlastParams {
  int32_t x, y;                     // centre cell
  Unit* user;                       // the effects' user; never hit on the ring
  Unit* skip;                       // a unit the blast never hits, or none
  const TaskType* centre_effect;    // for the unit on the centre cell
  const TaskType* ring_effect;      // for the units on the eight cells around
  void (*emitter)(int x, int y);    // drawn once at the start
  int32_t pending;
};

struct AreaMagicParams {
  int32_t x, y;
  Unit* user;
  const TaskType* effect;  // on every unit of the 3 x 3 square
  int32_t pending;
};

struct BombParams {
  int32_t x, y;  // the cell that explodes
};

// Effect types a light wall never stops: those acting on the surroundings, items, summons or
// the floor rather than on the unit hit.
extern const TaskType* const barrier_exempt_effects[];
extern const int barrier_exempt_count;

// The action type that carries a shot arrow of the kind, with or without the shooter's
// piercing ability (193); none for a kind that is no arrow.
const TaskType* arrow_shot_type(int kind, bool pierces);

// End callback of actions that gather their targets in a list: the list, while still held, is
// freed (an action killed before it was done).
int action_free_targets(Task* task);

// Message callback of effects that wait for one child effect started with done code 20: on 20
// it kills the sender (if any) and sends the task's own done code to its parent.
int relay_child_done(TaskMsg* msg);

// n when the cell (the unit's cell when a unit is given) lies in the player's view box, else 1.
int view_wait_frames(int n, const Unit* unit, int x, int y);
// True when the cell lies in the near box around the player; animations outside it are run to
// their end within one frame.
bool in_near_box(int x, int y);
// The limbs of the two dragon bosses (rows 156, 157, 159, 160).
bool unit_is_dragon_part(const Unit* unit);

// The work block of a task as its record type.
template <typename T>
T* work_as(Task* task) {
  return static_cast<T*>(task->work);
}
