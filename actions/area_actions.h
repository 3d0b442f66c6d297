// The actions that reach many units at once: the three area tasks other actions and effects
// start as children (tas_exe_bigfire, a 3 x 3 blast with one effect for the centre and one for
// the ring; tas_exe_areamagic, one effect on every unit of a 3 x 3 square; tas_exe_bomb, an
// explosion that also splits chain bombs), the meteor showers, the two blast rows, the bosses'
// ring of bombs and the room attacks that treat every unit (or item) of the actor's room in turn.
// The area tasks answer their parent once, with ACT_BIGFIRE_DONE, ACT_AREAMAGIC_DONE or
// ACT_BOMB_DONE, and the parent kills them.
#pragma once

struct Task;
struct TaskType;
struct Unit;

// A blast centred on (x, y): `centre` for the unit on the centre cell, `ring` for the units
// around; `user` is never hit on the ring, `skip` (or none) never at all; `emitter` draws it.
Task* blast_start(Task* parent, int x, int y, Unit* user, Unit* skip, const TaskType* centre, const TaskType* ring,
                  void (*emitter)(int x, int y));
// `effect` on every unit of the 3 x 3 square around (x, y).
Task* area_magic_start(Task* parent, int x, int y, Unit* user, const TaskType* effect);
// The explosion of the cell (x, y).
Task* bomb_start(Task* parent, int x, int y);
