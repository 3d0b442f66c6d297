// The title: the hub between runs. tas_ctr_title runs an eight-entry menu (continue, new game,
// extra courses, shop, database, replays, settings, quit) drawn by tas_scr_title_put, keeps the
// screen-space particle layer of the screens between runs, opens each sub-screen as its child
// and turns their closing codes into scene codes for the root. The course, job and seed
// selection (scenes/course_select.h) shares its work block, TitleState.
#pragma once

#include <cstdint>

struct Task;

// Codes the title's sub-screens send it.
enum TitleMsg {
  TITLE_CLOSED = 75,         // a sub-screen closed (same as TITLE_BACK)
  TITLE_BACK = 94,           // course selection, shop, database, replay list closed
  TITLE_START_RUN = 95,      // course and job chosen: start a recorded run
  TITLE_REPLAY_LOADED = 99,  // replay list: a replay is loaded, play it back
};

// The title's entries, in cursor order.
enum TitleEntry {
  TITLE_CONTINUE = 0,
  TITLE_NEW_GAME = 1,
  TITLE_EXTRA = 2,
  TITLE_SHOP = 3,
  TITLE_DATABASE = 4,
  TITLE_REPLAY = 5,
  TITLE_SETTINGS = 6,
  TITLE_QUIT = 7,
};

constexpr int TITLE_SUMMARY_SIZE = 256;

// The title's work block; the course and job selection get a pointer to it.
struct TitleState {
  int32_t cursor;              // the highlighted entry, 0..7
  uint8_t settings_open;       // 1 while the settings menu runs
  Task* select_input;          // the menu input task
  int32_t course_page;         // 0 normal courses 0..3, 1 extra courses 4..8
  uint8_t extra_available;     // 1 once a job has cleared one of courses 0..3
  uint8_t continue_available;  // 1 when the mid-game save can be continued
  char save_summary[2][TITLE_SUMMARY_SIZE];

  // The course, job and seed selection.
  int32_t course_cursor;  // 0..3 on page 0, 0..4 on page 1
  int32_t job_cursor;     // the job shown, 0..18
  int32_t seed_row;       // 0 random, 1 typed, 2 the last Extra2 seed, 3 that seed + 1
  int32_t seed_state;     // 0 being chosen (course 5), 1 chosen, 2 no seed needed
  int32_t chosen_seed;    // 0..32767
  uint8_t typing;         // 1 while the seed is being typed
  uint8_t second_step;    // 1 while the second job is chosen (the first is in job)
  int32_t move_dir;       // -1 or 1: direction of the last job change
  int32_t t_open, t_cursor, t_fade;  // frame-step counters, stopping at 65535
  // Eased positions of the pictures of the job selection.
  int32_t plate_x, plate_y;            // the chosen course's plate
  int32_t seed_plate_x, seed_plate_y;  // the chosen seed's plate (course 5)
  int32_t strip_x;                     // the first job's strip on the second step
};

// The lowest entry the cursor can reach: continue only with a save to continue.
int title_lowest_entry(const TitleState* title);
// The cursor after a move by dy: repeat moves stop at the ends, single moves wrap; the extra
// entry is skipped while the extra courses are locked. dy = 0 keeps the cursor.
int32_t title_cursor_move(const TitleState* title, int32_t dy, bool repeat);
// 1 when a job of courses 0..3 has been cleared.
uint8_t title_extra_unlocked();
