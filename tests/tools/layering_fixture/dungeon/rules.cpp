// Downward arrows and a port to a room above that the table allows: none is reported.
#include "core/clock.h"
#include "data/table.h"
#include "screen/view.h"
