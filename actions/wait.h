// The wait task: counts frames down by frame_step and then tells its parent, again on every
// frame until the parent kills it. Actions, effects and menus use it to pause for a moment.
#pragma once

#include <cstdint>

#include "dungeon/action_starts.h"

// The work block of tas_exe_etc_wait.
struct WaitParams {
  int32_t frames;  // frames left, counted down by frame_step
  int32_t reply;   // the code sent to the parent once they have run out
};
