// The phases of a turn that the turn dispatcher runs as short-lived control tasks, each answering
// its parent with one code: the run events (new floor, course clear, death, resumed save), what
// lies under the player (pick-up and traps), monsters on traps and fire pillars, the countdowns,
// explosions, splits, monster level-ups and the monsters' action phase (their task types are
// declared in core/task_types.h).
#pragma once

#include <cstdint>

#include "core/task.h"
#include "dungeon/turn.h"

// Codes the phases exchange with their own children (besides the action codes).
enum {
  GAMEOVER_ITEMS_DONE = 98,
};

// Player run states (the `state` word of PlayerData).
enum { RUN_STATE_NEW_FLOOR = 0, RUN_STATE_DIED = 1, RUN_STATE_RESUMED = 2, RUN_STATE_PLAYING = 3 };

// Create the check tasks as running children of `parent`; they answer `reply_code`.
Task* start_bomb_check(Task* parent, int reply_code);
Task* start_division_check(Task* parent, int reply_code);
Task* start_levelup_check(Task* parent, int reply_code);
