// Stand-in until defeats and experience are built: nobody is defeated yet, so nothing is won.
#include "dungeon/experience.h"

void player_gain_exp() {}
