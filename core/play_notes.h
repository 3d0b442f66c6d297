// Notes of what a run does, for a test driver that counts which of the game's rules a soak has
// reached: a hook the driver sets (null, and so off, by default), called at a few points of the
// rules with what happened. The hook only looks; it must not change the run.
#pragma once

#include <cstdint>

enum PlayNote {
  NOTE_TASK_STARTED = 0,  // what: the TaskType; id 0
  NOTE_MONSTER_MADE = 1,  // what: the Unit; id its monster row
  NOTE_BEHAVIOUR = 2,     // what: the Unit planning; id the behaviour record it plans by
  NOTE_SKILL = 3,         // what: the Unit using it; id the skill (its MP paid)
  NOTE_ITEM_ACTION = 4,   // what: the FloorObject; id the item action taken on it
  NOTE_TRAP = 5,          // what: the Unit caught; id the trap row that goes off
  NOTE_BOUGHT = 6,        // what: null; id the gold paid to a shop
};

extern void (*play_note_hook)(int note, const void* what, int32_t id);
inline void play_note(int note, const void* what, int32_t id) {
  if (play_note_hook) play_note_hook(note, what, id);
}
