// A new run and every new floor: the run's set-up (the player, the identification of item kinds
// with the per-run shuffle of unidentified names, the monster rows' per-run bytes), the one way
// down a floor (the old floor cleared, the change recorded in or replayed from the replay log with
// its reseed, the floor built: a random layout or the course's fixed last floor with its bosses),
// and the map memory around the player.
#pragma once

#include <cstdint>

struct Unit;

void init_new_game();
void course_set_last_floor();
// `argument` is stored in the floor's replay record and used for nothing else.
void floor_enter_next(int argument);
void place_last_floor_monsters(int map);
void reveal_around_player();

// The fixed map index of the course's last floor at this floor number, or -1 for a random floor.
int fixed_floor_for(int course_index, int floor);
// Fixed map `index` (0..13): 80 x 58 terrain values row-major by y.
const int32_t* fixed_floor_map(int index);
