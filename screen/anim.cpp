/*
 * Steps looping animations through the rows of anim_table. The caller owns the frame index and
 * start time, and one call changes each of them at most once however late it comes.
 */
#include "screen/anim.h"

#include "core/frame.h"
#include "platform/kit.h"
#include "screen/anim_table.h"

int anim_frame_fields(int row, int32_t* frame, uint32_t* time) {
  if (row < 0 || row >= ANIM_ROWS) return ANIM_END;
  const AnimFrame* frames = anim_table[row];
  if (*frame < 0 || *frame >= ANIM_PAIRS || frames[*frame].image == ANIM_END) *frame = 0;
  uint32_t now = GetMilliseconds(0);
  int32_t duration = frames[*frame].ms;
  if (fast_anim_flag) duration /= 8;
  // Strictly less: a 180 ms frame begun at 1000 still shows at 1180.
  if (static_cast<int32_t>(*time + static_cast<uint32_t>(duration)) < static_cast<int32_t>(now)) {
    *frame += 1;
    if (*frame >= ANIM_PAIRS || frames[*frame].image == ANIM_END) *frame = 0;
    *time = now;
  }
  return frames[*frame].image;
}

int anim_frame(int row, AnimState* state) { return anim_frame_fields(row, &state->frame, &state->time); }

int anim_first_image(int row) {
  if (row < 0 || row >= ANIM_ROWS) return ANIM_END;
  return anim_table[row][0].image;
}
