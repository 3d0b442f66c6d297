// The turn dispatcher tas_ctr_dnormal: every turn is a fixed chain of short-lived phase tasks
// (read a command, animate a step, pick up, traps, countdowns, explosions, splits, level-ups,
// the turn's messages, the monsters' actions), each answering the dispatcher with a code that
// starts the next phase.
#pragma once

#include <cstdint>

// The codes tas_ctr_dnormal handles.
enum TurnMsg {
  TURN_EVENT = 1,
  TURN_REST = 2,
  TURN_REST_REPEAT = 3,
  TURN_MAP = 4,
  TURN_SKILL_SHORTCUT = 5,
  TURN_ASLEEP = 9,
  TURN_AUTO = 10,
  TURN_ATTACK = 11,
  TURN_ATTACK_REPEAT = 12,
  TURN_MOVE = 13,
  TURN_FACE = 14,
  TURN_DASH = 15,
  TURN_MENU = 16,
  TURN_MONSTERS_DONE = 17,
  TURN_STEP_DONE = 22,
  TURN_BOMBS_AFTER_ACTION = 42,
  TURN_BOMBS_AFTER_STEP = 43,
  TURN_BOMBS_AT_END = 44,
  TURN_GATHER_DONE = 47,
  TURN_TRAPS_DONE = 49,
  TURN_TIMERS_DONE = 52,
  TURN_SPLITS_AFTER_ACTION = 57,
  TURN_SPLITS_AFTER_STEP = 58,
  TURN_SPLITS_AT_END = 59,
  TURN_LEVELUPS_AFTER_ACTION = 62,
  TURN_LEVELUPS_AFTER_STEP = 63,
  TURN_LEVELUPS_AT_END = 64,
  TURN_RUN_OVER = 96,
  TURN_LOG_SHOWN_AFTER_ACTION = 114,
  TURN_LOG_SHOWN_AFTER_STEP = 115,
  TURN_LOG_SHOWN_AT_END = 116,
  TURN_REPLAY_MENU_CLOSED = 126,
};

// The phases that the dispatcher and the dash's own copy of the chain take alike: kills the
// sender (unless it is the receiver) and starts the next phase under the receiver. Other codes
// are left alone: false, and nothing is killed.
struct TaskMsg;
bool turn_chain_step(TaskMsg* msg);
