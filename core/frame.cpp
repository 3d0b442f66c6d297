// The frame loop's globals; the application's loop and screen tasks keep them.
#include "core/frame.h"

uint32_t flip_threshold_ms = 0;
int32_t pending_vblank_waits = 0;
uint32_t last_flip_tick = 0;
int32_t fps_frame_counter = 0;
uint8_t fast_anim_flag = 0;

void frame_reset() {
  pending_vblank_waits = 0;
  last_flip_tick = 0;
}
