// The camera slide of the current step: the map moves by (step_offset_x, step_offset_y) pixels
// per count of step_counter while the player's step or a camera glide runs. The step tasks and
// the boss camera glides write it; the dungeon view reads it.
#pragma once

#include <cstdint>

extern int32_t step_offset_x;
extern int32_t step_offset_y;
extern int32_t step_counter;
