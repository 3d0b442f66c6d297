/*
 * Runs the dungeon's turns as a message-driven dispatcher. The input task sends a command, the
 * dispatcher kills that sender and starts the matching action, and a spent turn then passes
 * through bombs, splits, level-ups and messages before the monsters move. A finished step adds one
 * to the turn and leads through gathering, traps, countdowns and the same checks to the monsters'
 * actions, after which a closing round returns to input. dnormal_message handles the dispatcher's
 * own codes and leaves the shared ones to turn_chain_step. The AFTER_ACTION, AFTER_STEP and AT_END
 * suffixes tell the three rounds of checks apart.
 */
#include "dungeon/turn.h"

#include <cstring>

#include "core/task.h"
#include "core/task_types.h"
#include "data/skill_table.h"
#include "dungeon/experience.h"
#include "dungeon/input.h"
#include "dungeon/player_actions.h"
#include "dungeon/state_hash.h"
#include "dungeon/step_slide.h"
#include "dungeon/turn_phases.h"
#include "dungeon/units.h"
#include "dungeon/upkeep.h"
#include "files/replay.h"
#include "screen/mes_window.h"

namespace {

void start_input(Task* self) {
  run_trace(TRACE_TURN);
  task_create(self, &tas_ctr_dninput, TASK_PASSIVE, nullptr, 0);
}

// A slide left over from before would shift the view, so direction and count are cleared before
// the first command is read.
int dnormal_init(Task* self) {
  step_offset_x = 0;
  step_offset_y = 0;
  step_counter = 0;
  start_input(self);
  return 0;
}

// The viewer of a replay asks for the playback menu with the menu button at any moment; the
// menu opens when the turn under way has ended.
int dnormal_frame(Task*) {
  replay_menu_watch();
  return 0;
}

int dnormal_message(TaskMsg* msg) {
  Task* self = msg->target;
  PlayerData* p = player_unit->player;
  // Answers that come at once from a rule carry no sender; the dispatcher never ends itself.
  auto kill_sender = [&] {
    if (msg->sender != self) task_kill(msg->sender);
  };
  // One-byte arguments for the tasks below: tas_exe_rest gets one for a repeated rest, and
  // tas_ctr_object_gather reads zero as a step outside a dash.
  const uint8_t zero = 0, one = 1;
  switch (msg->code) {
    case TURN_EVENT:
      kill_sender();
      task_create(self, &tas_ctr_divent, TASK_RUNNING, nullptr, 0);
      break;
    case TURN_REST:
      kill_sender();
      task_create(self, &tas_exe_rest, TASK_RUNNING, &zero, 1);
      break;
    case TURN_REST_REPEAT:
      kill_sender();
      task_create(self, &tas_exe_rest, TASK_RUNNING, &one, 1);
      break;
    case TURN_MAP:
      kill_sender();
      task_create(self, &tas_ctr_mapput_shortcut, TASK_RUNNING, nullptr, 0);
      break;
    case TURN_SKILL_SHORTCUT: {
      kill_sender();
      // Without a payload the skill stays SKILL_NONE, which is still passed on to
      // player_use_skill.
      int32_t skill = SKILL_NONE;
      if (msg->data) std::memcpy(&skill, msg->data, sizeof skill);
      player_use_skill(self, skill);
      break;
    }
    case TURN_ASLEEP:
      kill_sender();
      task_create(self, &tas_exe_sleep, TASK_RUNNING, nullptr, 0);
      break;
    case TURN_AUTO:
      kill_sender();
      task_create(self, &tas_exe_auto, TASK_RUNNING, nullptr, 0);
      break;
    case TURN_ATTACK:
      kill_sender();
      p->last_attack_turn = p->turn;
      player_attack_or_talk(self, true);
      break;
    case TURN_ATTACK_REPEAT:
      // Holding the attack key attacks again only right after a turn that attacked.
      if (p->last_attack_turn + 1 != p->turn) break;
      // An attack in turn 7 stores 7; once TURN_STEP_DONE has made the turn 8, 7 + 1 matches and
      // the repeat goes ahead, storing 8. If the turn has reached 9 the message is dropped, and
      // the sender stays alive because the kill comes after the test.
      kill_sender();
      p->last_attack_turn = p->turn;
      player_attack_or_talk(self, false);
      break;
    case TURN_MOVE:
      kill_sender();
      task_create(self, &tas_exe_move, TASK_RUNNING, msg->data, msg->data ? 8 : 0);
      break;
    case TURN_FACE:
      // Turning costs no turn: the sender is not killed and no phase starts.
      if (msg->data) std::memcpy(&player_unit->dir[0], msg->data, sizeof(Direction));
      break;
    case TURN_DASH:
      kill_sender();
      task_create(self, &tas_exe_dash, TASK_RUNNING, msg->data, msg->data ? 8 : 0);
      break;
    case TURN_MENU:
      kill_sender();
      task_create(self, &tas_ctr_menu, TASK_RUNNING, nullptr, 0);
      break;
    case TURN_MONSTERS_DONE:
      kill_sender();
      room_entry_check();
      player_gain_exp();
      turn_finish();
      start_bomb_check(self, TURN_BOMBS_AT_END);
      break;
    case REPLY_NO_TURN:
      kill_sender();
      // No turn was used, so the monsters' phases and the turn count are skipped and the chain
      // joins at its closing round.
      start_bomb_check(self, TURN_BOMBS_AT_END);
      break;
    case REPLY_TURN_SPENT:
      kill_sender();
      player_gain_exp();
      start_bomb_check(self, TURN_BOMBS_AFTER_ACTION);
      break;
    case TURN_STEP_DONE: {
      kill_sender();
      // The counter rises here, in the middle of the chain, so the player's action before it and
      // the monsters' actions after it see different turn numbers.
      p->turn += 1;
      task_create(self, &tas_ctr_object_gather, TASK_RUNNING, &zero, 1);
      break;
    }
    case TURN_BOMBS_AFTER_ACTION:
      kill_sender();
      start_division_check(self, TURN_SPLITS_AFTER_ACTION);
      break;
    case TURN_TIMERS_DONE:
      kill_sender();
      start_bomb_check(self, TURN_BOMBS_AFTER_STEP);
      break;
    case TURN_RUN_OVER:
      kill_sender();
      task_send(self, self->parent, TURN_RUN_OVER, nullptr, 0);
      break;
    case TURN_LOG_SHOWN_AFTER_ACTION:
      task_create(self, &tas_exe_enemy_move, TASK_RUNNING, nullptr, 0);
      break;
    case TURN_LOG_SHOWN_AFTER_STEP:
      task_create(self, &tas_ctr_dnenemyatack, TASK_PASSIVE, nullptr, 0);
      break;
    case TURN_LOG_SHOWN_AT_END:
      if (replay_state == REPLAY_PLAYING && replay_menu_request) {
        // Cleared before the menu opens so that one request opens it once; input starts later,
        // when TURN_REPLAY_MENU_CLOSED arrives.
        replay_menu_request = 0;
        task_create(self, &tas_ctr_replay_menu, TASK_RUNNING, nullptr, 0);
      } else {
        start_input(self);
      }
      break;
    case TURN_REPLAY_MENU_CLOSED:
      kill_sender();
      start_input(self);
      break;
    default:
      turn_chain_step(msg);
      break;
  }
  return 0;
}

}  // namespace

bool turn_chain_step(TaskMsg* msg) {
  Task* self = msg->target;
  // This first switch lists the codes taken and kills their sender; the second starts what
  // follows. A new chain code has to go into both: missing here it is refused, missing below it
  // loses its sender and starts nothing.
  switch (msg->code) {
    case TURN_GATHER_DONE:
    case TURN_TRAPS_DONE:
    case TURN_BOMBS_AFTER_STEP:
    case TURN_BOMBS_AT_END:
    case TURN_SPLITS_AFTER_ACTION:
    case TURN_SPLITS_AFTER_STEP:
    case TURN_SPLITS_AT_END:
    case TURN_LEVELUPS_AFTER_ACTION:
    case TURN_LEVELUPS_AFTER_STEP:
    case TURN_LEVELUPS_AT_END:
      if (msg->sender != self) task_kill(msg->sender);
      break;
    default:
      return false;
  }
  switch (msg->code) {
    case TURN_GATHER_DONE:
      task_create(self, &tas_ctr_enemy_trap, TASK_RUNNING, nullptr, 0);
      return true;
    case TURN_TRAPS_DONE:
      player_gain_exp();
      task_create(self, &tas_ctr_timer_bomb, TASK_RUNNING, nullptr, 0);
      return true;
    case TURN_BOMBS_AFTER_STEP:
      player_gain_exp();
      start_division_check(self, TURN_SPLITS_AFTER_STEP);
      return true;
    case TURN_BOMBS_AT_END:
      start_division_check(self, TURN_SPLITS_AT_END);
      return true;
    case TURN_SPLITS_AFTER_ACTION:
      start_levelup_check(self, TURN_LEVELUPS_AFTER_ACTION);
      return true;
    case TURN_SPLITS_AFTER_STEP:
      start_levelup_check(self, TURN_LEVELUPS_AFTER_STEP);
      return true;
    case TURN_SPLITS_AT_END:
      start_levelup_check(self, TURN_LEVELUPS_AT_END);
      return true;
    case TURN_LEVELUPS_AFTER_ACTION:
      mes_flush(self, TURN_LOG_SHOWN_AFTER_ACTION);
      return true;
    case TURN_LEVELUPS_AFTER_STEP:
      mes_flush(self, TURN_LOG_SHOWN_AFTER_STEP);
      return true;
    case TURN_LEVELUPS_AT_END:
      mes_flush(self, TURN_LOG_SHOWN_AT_END);
      return true;
    default:
      return false;
  }
}

const TaskType tas_ctr_dnormal = {1, dnormal_init, dnormal_frame, task_noop, dnormal_message,
                                  "tas_ctr_dnormal"};
