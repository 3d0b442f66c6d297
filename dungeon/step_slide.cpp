/*
 * Starts step slides from a zero count; the player's direction is stored negated in the globals
 * because the map moves against the step, other units' as given.
 */
#include "dungeon/step_slide.h"

#include "dungeon/units.h"

int32_t step_offset_x = 0;
int32_t step_offset_y = 0;
int32_t step_counter = 0;

void unit_start_slide(Unit* unit, int dx, int dy) {
  if (unit->kind == UNIT_PLAYER) {
    step_offset_x = -dx;
    step_offset_y = -dy;
    step_counter = 0;
  } else {
    unit->offset_dx = dx;
    unit->offset_dy = dy;
    unit->offset_dist = 0;
  }
}

int32_t* unit_slide_counter(Unit* unit) { return unit->kind == UNIT_PLAYER ? &step_counter : &unit->offset_dist; }
