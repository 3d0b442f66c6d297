// The play/replay harness of zorva-headless: runs the game's real root and dungeon run on the
// headless kit with drawing off, drives a recorded run with a random-input bot that presses only
// what a player can press (its own generator, never the game's), plays replay files back, and
// keeps a trace of state hashes per turn and per floor start so that two sessions can be compared
// line by line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Coverage;

struct TraceLine {
  char kind;  // 'T' turn boundary, 'F' floor start
  int32_t turn;
  int32_t floor;
  int32_t records;
  uint64_t hash;
};

std::string trace_line_text(const TraceLine& line);
// Writes one line per entry; false when the file cannot be written.
bool trace_write(const std::vector<TraceLine>& trace, const char* path);
// The index of the first line where the two traces differ, or -1 when they are equal.
long trace_first_difference(const std::vector<TraceLine>& a, const std::vector<TraceLine>& b);

struct PlayOptions {
  int32_t seed = 1;
  int32_t course = 0;
  int32_t job = 0;
  int32_t second_job = 19;
  int32_t turns = 300;
  // Above 0: a continued run also stops at the frame after this many floors have started (a run
  // that falls floor after floor spends most of its time making floors).
  int32_t floor_starts = 0;
  uint64_t bot_seed = 1;
  int frame_step = 4;
  // Above 0: at the first command wait from this turn on, the run is saved as save-and-quit
  // saves it, the program ends and starts again, and the run is continued from the title. The
  // units' targets then stay out of the trace (the save does not keep them).
  int32_t suspend_turn = 0;
  // With suspend_turn: a copy of the save is kept in this file (not null).
  const char* keep_save = nullptr;
  // The driver's aids for a guided run (see GUIDED below): off for the unaided runs.
  bool guided = false;
  // Not null: what the run reaches is counted into it (coverage.h).
  Coverage* coverage = nullptr;
};

struct SessionResult {
  std::vector<TraceLine> trace;
  long frames = 0;
  long turns = 0;
  int floors = 0;        // deepest floor reached
  long floor_starts = 0; // floors started
  bool run_over = false; // the run ended (course cleared, death) before the turn limit
  bool cleared = false;  // the last floor was left: the course was cleared
  bool scored = false;   // and the score screen entered the run in the course's top 10
  bool resumed = false;  // the run was saved mid-game and continued
  bool stalled = false;  // no turn boundary for too many frames
  std::string fault;     // the first invariant failure, empty when none
  double seconds = 0;       // the whole session, start-up and shut-down included
  double play_seconds = 0;  // the frames of the run only
};

// Seconds on a monotonic clock, for the rates printed.
double harness_clock();

// A recorded run played by the bot; the replay log is saved to record_path (when not null).
// Returns 0, or -1 when the replay file could not be written.
int harness_play(const PlayOptions& options, const char* record_path, SessionResult* result);
struct ReplayOptions {
  int frame_step = 4;
  bool normal_speed = false;  // the dash button held: playback at the speed it was played
  bool trace = true;          // false: no state is hashed or checked (for timing)
  bool window = false;        // the SDL backend: a real window, drawing and the real clock
  bool hash_targets = true;   // false: the units' targets stay out of the trace
  // Above 0: early on floor 1 the playback menu's floor jump is used to go to this floor, as a
  // viewer would; the playback then goes on from there.
  int jump_floor = 0;
  // The run was played guided: the driver's aids are applied again, at the same points.
  bool guided = false;
};

// Plays a replay file back. Returns 0, or -1 when the file cannot be loaded.
int harness_replay(const char* path, const ReplayOptions& options, SessionResult* result);

// Continues the mid-game save in the working folder from the title, as after the program was
// started again, and plays on with the bot (options' bot seed, frame step and turns; the rest is
// the save's). Returns 0 when the run came back, 1 when the game refused the save and ended the
// program (caught here), -1 when the title did not start.
int harness_continue(const PlayOptions& options, SessionResult* result);
