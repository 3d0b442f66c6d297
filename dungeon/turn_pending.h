// Rules that the turn phases and the floor change call but whose own modules are not built yet:
// the action and effect starters. Each stand-in keeps the turn moving
// the way its real counterpart would when it has nothing to do (answers come on the next frame
// through a reply task, as a real task's would). A module that builds one of these moves its
// declaration into its own header and deletes the stand-in from turn_pending.cpp.
#pragma once

#include <cstdint>

struct Task;
struct TaskType;
struct Unit;
struct FloorObject;

Task* action_start(Task* parent, Unit* actor, const TaskType* action, const TaskType* effect);
Task* effect_apply(Task* parent, const TaskType* effect, Unit* user, Unit* target, FloorObject* item,
                   int done_code, int dx, int dy);
