// Stand-ins for rules whose modules are not built yet (see turn_pending.h). Each line goes when
// its real counterpart lands.
#include "dungeon/turn_pending.h"

#include "dungeon/turn_phases.h"
#include "dungeon/units.h"

Task* dungeon_task = nullptr;

void floor_populate() {}
void monster_random_spawn() {}
void turn_end_upkeep() {}
void player_gain_exp() {}
bool plan_feasible(Unit*) { return false; }
bool on_player_side(const Unit* unit) {
  return unit->kind == UNIT_PLAYER || unit->abilities[138] != 0 || unit->abilities[157] != 0 ||
         unit->abilities[158] != 0;
}
void use_skill(Task* controller, Unit*, int) { reply_task_start(controller, REPLY_TURN_SPENT); }
Task* action_start(Task* parent, Unit*, const TaskType*, const TaskType*) {
  return reply_task_start(parent, REPLY_TURN_SPENT);
}
Task* effect_apply(Task* parent, const TaskType*, Unit*, Unit*, FloorObject*, int done_code, int, int) {
  task_send(nullptr, parent, done_code, nullptr, 0);
  return nullptr;
}
void mes_flush(Task* task, int code) { reply_task_start(task, code); }
void mes_show(const char*) {}
void mes_wait_key() {}
void fx_spark_burst(int, int, uint32_t) {}
