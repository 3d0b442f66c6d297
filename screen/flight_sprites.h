// The sprites of objects in flight: fire balls, the dark fire, the ice meteor, spells, thrown
// items and arrows. A flying action creates one as its child with a pointer to its FlightState;
// every frame the sprite reads the flight and posts its picture and trail as particles to the
// front particle layer, which moves, clips and draws them. The sprite dies with its action.
#pragma once

struct Task;
struct TaskType;
struct FlightState;

// Creates the sprite task of the type (one of the nine tas_scr_flyobject_*, tas_scr_*arrow_item)
// under the flying action, reading `flight` for as long as it lives.
Task* flight_sprite_start(Task* action, const TaskType* type, FlightState* flight);
