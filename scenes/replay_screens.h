// The replay list, shown by two screens: the save screen tas_ctr_replaysave_control (after the
// top-10 entry of a recorded run: a name is typed and the run's log is written into the chosen
// slot) and the load screen tas_ctr_replayload_control (from the title: the chosen slot is loaded
// and played back). Both list the 100 slots ten to a page, each with the run it holds, drawn by
// tas_scr_replay_fileselect_put; turning a page slides the old one away on replay_particles.
#pragma once

#include <cstdint>

#include "files/replay.h"

struct Task;

constexpr int REPLAY_LINE_BYTES = 256;
constexpr int REPLAY_PAGE_ROWS = 10;
constexpr int REPLAY_PAGES = 10;

// The work block of both screens.
struct ReplaySlots {
  uint8_t save_mode;                 // 1 save screen, 0 load screen
  uint8_t slot_used[REPLAY_SLOTS];   // 1: the slot's file holds a usable replay
  int32_t slot_version[REPLAY_SLOTS];  // its rules version (3 for an empty slot)
  char slot_lines[REPLAY_SLOTS][3][REPLAY_LINE_BYTES];
  int32_t row;        // 0..9
  int32_t page;       // 0..9
  uint8_t naming;     // 1 while the name of the replay to save is typed
  int32_t t_page;     // frames since the page changed, stopping at 65535
  int32_t slide_dir;  // -1 or 1: direction of the last page change
};

extern Task* replay_particles;  // the screens' particle layer while one of them lives

// Reads the header of every slot file into the list.
void list_replay_files(ReplaySlots* slots);
// The three display lines of slot s holding the run described by header.
void format_run_line(int slot, const ReplayHeader& header, char lines[3][REPLAY_LINE_BYTES]);
// The cursor after a move {dx, dy}: rows wrap on a single move and stop on a held one; pages
// change (wrapping) only on a single move with dx. Returns true when the page changed.
bool replay_cursor_move(ReplaySlots* slots, int32_t dx, int32_t dy, bool repeat);
