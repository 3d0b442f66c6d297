// The game's settings and persistent progress in memory, loaded from "system.dat" and
// "keymap.dat" at start and written back to "system.dat" when the game ends.
// In memory the settings are separate globals, read by every subsystem; the file formats are
// in files/system_file.h and files/keymap.h.
#pragma once

#include <cstdint>

#include "core/sound.h"  // sound_on, music_on, effects_on: paired with their bytes here
#include "files/keymap.h"
#include "files/system_file.h"

extern uint8_t frame_skip_wait;   // 1 = wait out the skipped vertical blanks
extern uint8_t text_antialias;    // 1 = the 24- and 40-pixel fonts are anti-aliased
extern uint8_t dungeon_3d;        // 1 = pseudo-3D dungeon view
extern uint8_t reserved_flag;     // kept in the file, used by nothing
extern int32_t frame_step;        // 1, 2 or 4: motion per drawn frame
extern uint8_t window_mode;       // 1 window, 0 full screen
extern uint32_t total_play_ms;    // running time of the game before this start, in ms
extern uint8_t fps_display;       // 1 = show the frame rate
extern uint8_t name_entry_select; // 1 = item names chosen from a list, 0 = typed
extern int32_t clear_progress;    // highest cleared course + 1

// The recorded statistics of one course.
struct CourseStats {
  int32_t job_attempts[SYSTEM_JOB_SLOTS];          // recorded runs started per job
  int32_t job_clears[SYSTEM_JOB_SLOTS];            // recorded clears per job (bit 31: half a clear)
  int32_t cleared_counters[RUN_COUNTER_COUNT];     // cleared runs in which run counter n was non-zero
};
extern CourseStats course_stats[SYSTEM_COURSES];
extern ScoreEntry top_scores[SYSTEM_COURSES][TOP_SCORE_COUNT];  // best first

extern int32_t monster_kills[SYSTEM_MONSTER_ROWS];  // defeats per monster row, recorded runs
extern int32_t item_seen[SYSTEM_ITEM_KINDS];        // item kind identified or obtained once
extern int32_t reserved_table[SYSTEM_RESERVED_WORDS];
extern int32_t artifact_seen[SYSTEM_ARTIFACTS];     // unique item obtained once
extern uint8_t goods_owned[SYSTEM_GOODS];           // between-runs shop goods owned
extern int32_t purse;                               // between-runs gold, at most PURSE_MAX

extern KeyMap key_map;

extern uint32_t program_start_tick;  // tick count when the settings were loaded
extern int32_t extra2_last_seed;     // dungeon seed of the last Extra2 run, -1 = none

// "system.dat" and "keymap.dat"; defaults when missing. Stale temporary files of the game's
// files go first.
void settings_load();
// "system.dat", with the running time up to now; nothing when the file was there at load but
// could not be read.
void settings_save();
// Tells the player, once per start, that "system.dat" could not be read and is left alone (the
// kit's log and a message box); nothing otherwise. Called once the kit runs.
void settings_report_kept_file();

// The globals as one record and back (the settings load and save go through these).
void settings_to_system_data(SystemData* data);
void settings_from_system_data(const SystemData* data);
