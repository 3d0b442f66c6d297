// The sprites of objects in flight: fire balls, the dark fire, the ice meteor, spells, thrown
// items and arrows. A flying action creates one as its child with a pointer to its FlightState;
// every frame the sprite reads the flight and posts its picture and trail as particles to the
// front particle layer, which moves, clips and draws them. The sprite dies with its action.
#pragma once

#include <cstdint>

struct Task;
struct TaskType;

// A flying object (missile, thrown item, meteor). A flying-object sprite task reads it through a
// pointer every frame, so it stays inside its action's work block while the action lives.
struct FlightState {
  int32_t x, y;                  // the cell the object is in
  int32_t dx, dy;                // cell step per move; negated when a missile is reflected
  int32_t launch_dx, launch_dy;  // direction at launch, for the sprite's offset inside the cell
  int32_t progress;              // 0..63 pixels travelled inside the current cell
  int32_t picture;               // image index the sprite draws
};

// Creates the sprite task of the type (one of the nine tas_scr_flyobject_*, tas_scr_*arrow_item)
// under the flying action, reading `flight` for as long as it lives.
Task* flight_sprite_start(Task* action, const TaskType* type, FlightState* flight);
