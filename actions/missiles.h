// Everything that crosses the floor cell by cell: spells cast as flying balls, thrown items and
// shot arrows, the monsters' shots and throws, the aimed throw, and the bolt and fire pillars
// that strike a line at once. The task types are in core/task_types.h; here the reflection test
// they share with the room attacks.
#pragma once

struct Unit;

// A unit turns a spell back when it has the reflect ability; only without it, its reflect
// percentage (ABIL_MAGIC_REFLECT_CHANCE) is rolled, one draw.
bool unit_reflects(const Unit* unit);

// Opens the straight wall line that begins beside (x, y) in direction (dx, dy): at most 10 wall
// cells inside the playfield become corridor, each with a spark; a diagonal breaks nothing. The
// wall-breaking spell calls it with the last open cell before the wall it met, the wall breaker
// effect with its caster's cell.
void break_wall_line(int x, int y, int dx, int dy);
