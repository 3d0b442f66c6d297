// Downward arrows and a port to a room above that the table allows: none is reported. The
// include of the turn is an arrow from the dungeon's model up into one of its own sub-rooms.
#include "core/clock.h"
#include "data/table.h"
#include "screen/view.h"
#include "dungeon/turn.h"
