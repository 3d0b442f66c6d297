// Stand-in until the step tasks exist: no slide. The module that owns the step tasks defines
// these globals and deletes this file.
#include "dungeon/turn_camera.h"

int32_t step_offset_x = 0;
int32_t step_offset_y = 0;
int32_t step_counter = 0;
