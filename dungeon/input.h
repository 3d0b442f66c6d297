// Player input and the step tasks. tas_exe_keyinput is the one input reader of the game: each
// frame it turns the keyboard and gamepad (through the key map), or during playback the replay
// log, into one command for its parent, and records what it sends while a run is recorded.
// tas_ctr_dninput decides whether the player controls the turn and maps commands to the turn
// dispatcher's codes; the step tasks (move, rest, sleep, monsters' steps, automatic turn) slide
// the view by one cell and answer TURN_STEP_DONE; the dash repeats steps, running its own copy
// of the turn chain for each cell.
#pragma once

#include <cstdint>

#include "dungeon/units.h"

// Commands of the reader, each with an 8-byte {dx, dy}. A base code b is sent as b on the first
// frame, b + 1 while held for fewer than 20 frame steps, b + 2 from then on.
enum InputCmd {
  CMD_ATTACK = 128,
  CMD_CANCEL = 132,
  CMD_DASH = 135,
  CMD_TURN = 138,
  CMD_MENU = 141,
  CMD_REST = 144,
  CMD_DIAGONAL = 147,
  CMD_MOVE = 150,
  CMD_DASH_DIAGONAL = 153,
  CMD_TURN_DIAGONAL = 156,
  CMD_MAP = 159,
  CMD_SKILL1 = 162,
  CMD_SKILL2 = 165,
  CMD_SKILL3 = 168,
  CMD_NONE = 183,  // nothing pressed: never sent, never recorded
};

constexpr int HELD_LONG = 20;  // frame steps after which a held command sends its third code

// The reader's state, shared by every reader so that a key held from one input task into the
// next keeps its held state.
extern int32_t input_last_command;  // base code of the previous frame
extern int32_t input_last_dx;
extern int32_t input_last_dy;
extern int32_t input_held_time;     // frame steps the same command has been produced
extern int32_t turn_lock;           // frame steps a diagonal facing has been kept by the turn key
extern int32_t input_lock;          // frame steps during which nothing is read
void input_lock_reset();            // no lock, as every start of the program begins
void input_reset();                 // the state a fresh program starts with

// During playback: a menu button down in this frame asks for the playback menu. Called every
// frame by the turn dispatcher, so that a short press is not lost while no reader runs (the
// animations of a turn, a floor change); the reader itself asks the same whenever it runs.
void replay_menu_watch();

// Confusion: a random direction (dx then dy drawn, until not both 0) into dir and the player's
// facing; nothing without confusion.
void confuse_direction(Direction* dir);
// The first direction clockwise after the player's facing with a visible unit next to the
// player; the facing itself when there is none.
Direction next_target_direction();
