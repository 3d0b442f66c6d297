// Rules that the turn phases and the floor change call but whose own modules are not built yet:
// the dungeon run's task pointer, monster planning and spawning, the end-of-turn upkeep, the
// experience award, skill use, the action and effect starters and the message window's flush.
// Each stand-in keeps the turn moving the way its real counterpart would when it has nothing to
// do (answers come on the next frame through a reply task, as a real task's would). A module that
// builds one of these moves its declaration into its own header and deletes the stand-in line from
// turn_pending.cpp.
#pragma once

#include <cstdint>

struct Task;
struct TaskType;
struct Unit;
struct FloorObject;

extern Task* dungeon_task;  // the running tas_ctr_dungeon, or none

void floor_populate();
void monster_random_spawn();
void turn_end_upkeep();
void player_gain_exp();
bool plan_feasible(Unit* unit);
bool on_player_side(const Unit* unit);
void use_skill(Task* controller, Unit* unit, int skill);
Task* action_start(Task* parent, Unit* actor, const TaskType* action, const TaskType* effect);
Task* effect_apply(Task* parent, const TaskType* effect, Unit* user, Unit* target, FloorObject* item,
                   int done_code, int dx, int dy);
void mes_flush(Task* task, int code);
void mes_show(const char* text);
void mes_wait_key();
void fx_spark_burst(int x, int y, uint32_t colour);
