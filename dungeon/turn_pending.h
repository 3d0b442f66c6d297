// Rules that the turn phases and the floor change call but whose own modules are not built yet:
// the end-of-turn upkeep. Each stand-in keeps the turn moving the way its real counterpart would
// when it has nothing to do. A module that builds one of these moves its declaration into its
// own header and deletes the stand-in from turn_pending.cpp.
#pragma once

void turn_end_upkeep();
