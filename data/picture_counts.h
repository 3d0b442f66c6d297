// How many animation rows and floor tile sets the game's pictures give. The tables name rows
// below ANIM_ROWS (the monsters' picture column, the floor objects' pictures) and a floor draws
// one of TILE_SETS tile sets; the stored records are held to both when they are read.
#pragma once

constexpr int ANIM_ROWS = 414;
constexpr int TILE_SETS = 6;
