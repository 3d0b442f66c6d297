// The program's outer shell: the entry and main loop, the passive root task tas_ctr_root
// that loads everything and switches scenes by one-letter codes, and frame pacing with the
// always-present clear, frame-rate, flip and flag-clear screen tasks.
#pragma once

#include <cstdint>

#include "core/frame.h"        // the frame globals the loop keeps
#include "core/scene_codes.h"  // the codes the root switches scenes by

// The whole program: start, loop until the window closes, save the settings, end. Exit status 0,
// or 1 when the kit could not start.
int entry_main();
// The same in pieces, for drivers that stop after a number of frames.
void entry_start();                // scheduler reset and the root (its init loads everything)
int entry_loop(int max_frames);    // frames run; stops at -1 from ProcessMessage or max (< 0: none)
// settings_save (unless told not to: test drivers leave the settings file as it was), then the
// root's kill ends the kit.
void entry_finish(bool save_settings = true);

// The run-time state every start of the program begins with, each module resetting its own:
// no flip owed, not in the dungeon, no input lock, the current rules, no replay, help lines on.
void app_run_state_reset();

void frame_pace();
void flip_measure();
void app_shutdown();

// The work block of tas_scr_fps.
struct FpsState {
  uint32_t last_update;  // the kit's millisecond clock
  int32_t frames;        // counted since then, only while the rate is shown
  char text[16];         // "FPS:%03d"
};

// The root task, created by entry_start (null before and after).
struct Task;
Task* root_task();
