// The step slide: the direction of the player's current step ((0, 0) when the player stays)
// and the slide still to go, counted down by the step tasks (and by camera glides); the view
// moves the map by the direction times the count. A monster slides by its own drawing offset.
#pragma once

#include <cstdint>

extern int32_t step_offset_x;
extern int32_t step_offset_y;
extern int32_t step_counter;

struct Unit;
// Starts a unit's slide of one cell at a time along (dx, dy): the player's moves the camera
// through the step globals, a monster's its own drawing offset.
void unit_start_slide(Unit* unit, int dx, int dy);
// What a slide counts up to 64 for each cell: step_counter for the player, the offset for others.
int32_t* unit_slide_counter(Unit* unit);
