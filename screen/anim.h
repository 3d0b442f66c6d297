// Frame animations on the millisecond clock: anim_frame steps one running animation through its
// row of anim_table and gives the picture to draw now. Units, floor objects, windows and
// screens each keep their own AnimState.
#pragma once

#include <cstdint>

struct AnimState {
  int32_t frame;  // index into the row, from 0
  uint32_t time;  // GetMilliseconds value of the last frame change
};

// Advances at most one frame per call once the current frame's time is over (an eighth of it
// while fast_anim_flag is set); the new frame's time starts now. Returns the image index.
int anim_frame(int row, AnimState* state);
// The same for owners that keep the frame and time as separate fields of a stored record.
int anim_frame_fields(int row, int32_t* frame, uint32_t* time);
// The first picture of a row (still pictures: sleeping units, icons).
int anim_first_image(int row);
