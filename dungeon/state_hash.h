// A 64-bit hash of the whole game state of a run, for proving replays exact: the run values, the
// game generator's state, the map, rooms and map memory, every unit (pointers as list indices),
// the player's record, the inventory, the floor objects, monster bags and the per-run knowledge of
// item kinds and monster rows. It is taken over a canonical serialisation: no pointer values, no
// bytes that only draw (animation frames and clocks), names only up to their terminator. Also the
// invariants every turn boundary must keep.
#pragma once

#include <cstdint>
#include <string>

uint64_t run_state_hash();
// Whether the units' pursued targets count (the default). A mid-game save does not keep them (a
// continued run starts aiming at nobody, its playback keeps aiming), so runs that were saved and
// continued are compared without them.
extern bool hash_unit_targets;
// Empty when the state keeps every invariant, else a description of the first fault found:
// HP and MP within their maxima, stats in range, unit_grid and unit_list agreeing with one unit
// per cell, terrain and map memory in range, objects on the map, the inventory within its pages.
std::string run_invariant_fault();
// Both at once, for a trace point: the state hash, and the first fault (empty for none) in
// `fault`, the state read once for the two.
uint64_t run_trace_state(std::string* fault);

// Trace points of a run: a turn boundary (the dispatcher starts a new input task) and the end of
// every floor change. The hook is called, when set, at each of them (tools and tests).
enum { TRACE_TURN = 0, TRACE_FLOOR = 1 };
extern void (*run_trace_hook)(int event);
inline void run_trace(int event) {
  if (run_trace_hook) run_trace_hook(event);
}
