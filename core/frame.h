// What the screens, the turn and the files read of the frame loop the application runs: the
// frame counter, the fast-animation flag and the measures that pace the flips.
#pragma once

#include <cstdint>

extern uint32_t flip_threshold_ms;     // 0.8 of the measured flip interval
extern int32_t pending_vblank_waits;   // vertical blanks still owed this frame
extern uint32_t last_flip_tick;        // tick count after the last flip or early wait
extern int32_t fps_frame_counter;      // +1 every frame
extern uint8_t fast_anim_flag;         // animations 8 times faster while set; cleared per frame

// No vertical blanks owed and no flip yet, as every start of the program begins.
void frame_reset();
