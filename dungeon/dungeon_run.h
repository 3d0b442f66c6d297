// One dungeon run: tas_ctr_dungeon, created by the root for a new run (also a replay playback)
// or a resumed mid-game save. Its init builds the floor's lists, the player, the twelve screen
// tasks of the dungeon and the turn dispatcher; while the run lasts it relays the rules'
// requests to the screen tasks (DungeonMsg); on RUN_OVER it fills the score inputs and hands
// the scene back to the root. Its end frees everything the run allocated.
#pragma once

#include <cstdint>

struct Task;

// Requests handled by tas_ctr_dungeon; every other code is ignored.
enum DungeonMsg {
  RUN_OVER = 96,
  SCREEN_RED_FLASH = 103,
  ENEMY_STATUS_SHOW = 106,  // data: Unit*
  ENEMY_STATUS_HIDE = 107,
  MES_SHOW_TEXT = 108,      // data: text pointer, relayed to the message window
  MES_CLEAR_TEXT = 109,
  OVERLAYS_HIDE = 120,
  OVERLAYS_SHOW = 121,
  BIGMAP_FULL = 122,
  BIGMAP_OVERLAY = 123,
  STATUS_SHOW_GAIN = 124,   // data: int32
  STATUS_HIDE_GAIN = 125,
  PLAYBACK_BROKEN = 127,    // playback ran out of records or met a damaged one
};

extern Task* dungeon_task;        // the running tas_ctr_dungeon, or none
extern uint8_t in_dungeon;        // 1 from the end of its init to its end
void dungeon_run_reset();         // not in the dungeon, as every start of the program begins
extern int32_t run_start_tick;    // tick count when the run (or its resumption) began
extern int32_t run_play_ms;       // play time of the run before its last resumption

// Fills the score inputs and, for a recorded run outside course 5, adds the gold to the purse.
void run_summary();
// Playback cannot go on: the player is told why and the title comes back.
void dungeon_playback_broken();
