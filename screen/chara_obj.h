// The dungeon floor with what lies and stands on it (screen task tas_scr_base_chara_obj, drawn
// every frame): the floor around the player as two flat tile layers, or, in the pseudo-3D view,
// as raised walls interleaved row by row with the units so that nearer walls hide what stands
// behind them; the items, traps and stairs on the floor; and every unit (player, monsters and
// fire pillars) with its condition icons and a monster's grade icons.
#pragma once

#include <cstdint>

#include "core/task.h"

struct Unit;

// The work block of tas_scr_base_chara_obj: both lists are rebuilt every frame, sorted by cell
// y, and own nothing.
struct CharaObjWork {
  PtrList* units;    // fire pillars and unit_list's units
  PtrList* objects;  // floor_objects
  int32_t unused;
};

enum { UNIT_PASS_SPRITE = 0, UNIT_PASS_GRADE = 1 };

// Pass 0: the unit's sprite and condition icons; pass 1: a monster's grade icons. The caller
// sets the view clip first; it is set again when the unit is done.
void unit_draw(Unit* unit, int pass);

// The pseudo-3D projection away from the viewer at (320, 480), truncating toward zero.
inline int view_project_x(int x) { return x + (x - 320) / 7; }
inline int view_project_y(int y) { return y + (y - 480) / 10; }
