// Stand-ins for the turn phases until they are built: each phase task answers its parent at
// once with the code that lets the turn go on, and changes nothing. The floor event only marks
// the floor as shown, so that the next input task reads a command.
#include <cstdint>

#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/turn.h"
#include "dungeon/turn_phases.h"
#include "dungeon/units.h"

namespace {

// Shared by the three check tasks. The reply code is the first word of the task's work data, put
// there by start_check, so a check task must be created with that word filled in.
int answer_with_code(Task* task) {
  int32_t code = *static_cast<int32_t*>(task->work);
  task_send(task, task->parent, code, nullptr, 0);
  return 0;
}

// This function and the four init functions after it answer a fixed code and read no work data.
int gather_init(Task* task) {
  task_send(task, task->parent, TURN_GATHER_DONE, nullptr, 0);
  return 0;
}
int enemy_trap_init(Task* task) {
  task_send(task, task->parent, TURN_TRAPS_DONE, nullptr, 0);
  return 0;
}
int timer_bomb_init(Task* task) {
  task_send(task, task->parent, TURN_TIMERS_DONE, nullptr, 0);
  return 0;
}
int enemy_attack_init(Task* task) {
  task_send(task, task->parent, TURN_MONSTERS_DONE, nullptr, 0);
  return 0;
}
int floor_event_init(Task* task) {
  // 3 is RUN_STATE_PLAYING. It is set before the reply goes out, so the parent finds the new state
  // when it handles the code. Without a player only the reply is sent.
  if (player_unit) player_unit->player->state = 3;
  task_send(task, task->parent, REPLY_NO_TURN, nullptr, 0);
  return 0;
}

// Passes the code as one int32_t of work data, the type answer_with_code reads back; the two must
// change together.
void start_check(Task* parent, const TaskType* type, int reply_code) {
  int32_t code = reply_code;
  task_create(parent, type, TASK_RUNNING, &code, sizeof code);
}

}  // namespace

// Each type from here on fills only the first function slot, since the init call already does all
// the work.
const TaskType tas_ctr_object_gather = {1, gather_init, nullptr, nullptr, nullptr,
                                        "tas_ctr_object_gather"};
const TaskType tas_ctr_enemy_trap = {1, enemy_trap_init, nullptr, nullptr, nullptr,
                                     "tas_ctr_enemy_trap"};
const TaskType tas_ctr_timer_bomb = {1, timer_bomb_init, nullptr, nullptr, nullptr,
                                     "tas_ctr_timer_bomb"};
// The three check types differ only in their names; the code they answer comes from whoever starts
// them.
const TaskType tas_ctr_bombcheck = {1, answer_with_code, nullptr, nullptr, nullptr,
                                    "tas_ctr_bombcheck"};
const TaskType tas_ctr_divisioncheck = {1, answer_with_code, nullptr, nullptr, nullptr,
                                        "tas_ctr_divisioncheck"};
const TaskType tas_ctr_levelupcheck = {1, answer_with_code, nullptr, nullptr, nullptr,
                                       "tas_ctr_levelupcheck"};
const TaskType tas_ctr_dnenemyatack = {1, enemy_attack_init, nullptr, nullptr, nullptr,
                                       "tas_ctr_dnenemyatack"};
const TaskType tas_ctr_divent = {1, floor_event_init, nullptr, nullptr, nullptr, "tas_ctr_divent"};

void start_bomb_check(Task* parent, int reply_code) { start_check(parent, &tas_ctr_bombcheck, reply_code); }
void start_division_check(Task* parent, int reply_code) {
  start_check(parent, &tas_ctr_divisioncheck, reply_code);
}
void start_levelup_check(Task* parent, int reply_code) {
  start_check(parent, &tas_ctr_levelupcheck, reply_code);
}
