// The program's outer shell: the entry and main loop, the passive root task tas_ctr_root
// that loads everything and switches scenes by one-letter codes, and frame pacing with the
// always-present clear, frame-rate, flip and flag-clear screen tasks.
#pragma once

#include <cstdint>

// Scene codes sent to the root by the scene that ends; any other code is ignored.
enum {
  SCENE_NEW_RUN = 95,          // '_' title -> dungeon run (new run or replay playback)
  SCENE_SCORE = 96,            // '`' dungeon run over -> score screen
  SCENE_CONTINUE = 97,         // 'a' title -> dungeon run from the mid-game save
  SCENE_TITLE_AFTER_RUN = 100, // 'd' replay save done -> title
  SCENE_RANKING = 101,         // 'e' score screen -> top-10 entry
  SCENE_REPLAY_SAVE = 102,     // 'f' top-10 entry -> replay save
};

extern uint32_t flip_threshold_ms;     // 0.8 of the measured flip interval
extern int32_t pending_vblank_waits;   // vertical blanks still owed this frame
extern uint32_t last_flip_tick;        // tick count after the last flip or early wait
extern int32_t fps_frame_counter;      // +1 every frame
extern uint8_t fast_anim_flag;         // animations 8 times faster while set; cleared per frame

// The whole program: start, loop until the window closes, save the settings, end. Exit status 0,
// or 1 when the kit could not start.
int entry_main();
// The same in pieces, for drivers that stop after a number of frames.
void entry_start();                // scheduler reset and the root (its init loads everything)
int entry_loop(int max_frames);    // frames run; stops at -1 from ProcessMessage or max (< 0: none)
// settings_save (unless told not to: test drivers leave the settings file as it was), then the
// root's kill ends the kit.
void entry_finish(bool save_settings = true);

void frame_pace();
void flip_measure();
void app_shutdown();
// Window message hook handed to the kit at start-up; the window icon comes from the kit.
int wnd_hook(void* window, unsigned message, uintptr_t wparam, intptr_t lparam);

// The work block of tas_scr_fps.
struct FpsState {
  uint32_t last_update;  // the kit's millisecond clock
  int32_t frames;        // counted since then, only while the rate is shown
  char text[16];         // "FPS:%03d"
};

// The root task, created by entry_start (null before and after).
struct Task;
Task* root_task();
