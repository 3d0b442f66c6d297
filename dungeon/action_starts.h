// How the turn and the in-dungeon menus start actions, effects and waits: the starters and the
// codes the action and effect tasks answer with, declared here and implemented in actions/, the
// way task types are named in core/task_types.h and made by their modules. The rules below the
// actions so start them without including the room that animates them.
#pragma once

struct Task;
struct TaskType;
struct Unit;
struct FloorObject;

// Codes of the protocol. 20 (REPLY_TURN_SPENT) ends every action.
enum ActMsg {
  ACT_NEXT_ROUND = 21,
  ACT_NEXT_SWING = 23,
  ACT_CONTINUE = 24,
  ACT_SWING_PAUSE_OVER = 25,
  ACT_STRIKE = 26,
  ACT_EFFECT_DONE = 27,
  ACT_ROOM_EFFECT_DONE = 28,  // also the reply of an action's closing wait
  ACT_LAST_STEP = 29,
  ACT_MISSED = 33,
  ACT_FLIGHT_OVER = 34,
  ACT_HIT = 35,
  ACT_CAUGHT = 36,
  ACT_BIGFIRE_DONE = 37,
  ACT_AREAMAGIC_DONE = 38,
  ACT_BOMB_DONE = 40,
  ACT_CHILD_EFFECT_DONE = 46,
};

// Starts an action of the given type under the parent with actor and effect set.
Task* action_start(Task* parent, Unit* actor, const TaskType* action, const TaskType* effect);
// Starts the throw of an item: flight range 8 plus the thrower's ABIL_RANGE_UP.
Task* action_start_throw(Task* parent, FloorObject* item, Unit* thrower, int picture);
// Starts the shot of an arrow of kinds 160..165; none for any other kind (and no answer comes).
Task* action_start_arrow_shot(Task* parent, FloorObject* arrow, Unit* shooter);
// The one way to start an effect. When no task is created (defeated target, light wall) the
// parent has received the done code by the time the call returns.
Task* effect_apply(Task* parent, const TaskType* effect, Unit* user, Unit* target, FloorObject* item,
                   int done_code, int dx, int dy);
// Starts a wait under `task`: it counts `frames` down by frame_step and then sends `reply`,
// whose receiver kills the sender.
Task* wait_start(Task* task, int frames, int reply);
