// Experience: the award for the monsters the player defeated since the last call, with the
// player's level-ups.
#pragma once

void player_gain_exp();
