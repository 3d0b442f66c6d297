// The replay log: every new run recorded in memory as 12-byte records (a header, every input
// command, and at each floor change the new seed and a snapshot of the player), its playback,
// which feeds the same records back in place of the devices and reseeds the game generator at
// the same points, and the 100 slot files "replay/zrv_repNN.dat" that hold a log as one zlib
// stream. Slot files are outside input: a load checks the whole file before anything of it is
// used, and playback never reads past what the file held; failures leave no log and a message
// for the player (replay_error).
#pragma once

#include <cstdint>

#include "dungeon/run_values.h"  // replay_state

struct ReplayRecord {
  int32_t code;
  int32_t a;
  int32_t b;
};
static_assert(sizeof(ReplayRecord) == 12);

// Record codes of the log itself; the input reader's commands (dungeon/input.h) lie in 128..170,
// and only the codes it can send are read back.
enum {
  REPLAY_END = 0,  // never stored: replay_next found no further usable record
  REPLAY_SECOND_JOB = 171,
  REPLAY_JOB = 172,
  REPLAY_COURSE = 173,
  REPLAY_SEED = 174,
  REPLAY_FLOOR = 175,
  REPLAY_SYNC = 176,
  REPLAY_ITEM_NAME = 177,
  REPLAY_NAME_CANCEL = 178,
  REPLAY_DATA = 179,
  REPLAY_SNAPSHOT = 180,
  REPLAY_SNAPSHOT_DATA = 181,
  REPLAY_LAST_FLOOR = 182,
};

// replay_state values (run_values.h holds the variable).
enum { REPLAY_NONE = 0, REPLAY_PLAYING = 1, REPLAY_SCORE_SHOWN = 3 };

constexpr int REPLAY_BLOCK_RECORDS = 4096;
constexpr int REPLAY_BLOCK_BYTES = REPLAY_BLOCK_RECORDS * 12;
constexpr int REPLAY_HEADER_RECORDS = 55;  // playback starts at record 55
constexpr int REPLAY_SLOTS = 100;
constexpr int REPLAY_NAME_BYTES = 32;
constexpr int REPLAY_RUN_COUNTERS = 20;
// The largest log a file may inflate to: a run of a hundred floors with full bags needs about a
// tenth of this; anything bigger is damage or a decompression bomb.
constexpr int REPLAY_MAX_BLOCKS = 1024;

extern ReplayRecord* replay_log;    // null when there is none
extern int32_t replay_blocks;       // blocks of 4,096 records in the log (a file holds them all)
extern int32_t replay_count;        // recording: records written; playback: next to read
extern uint8_t replay_recording;    // replay_put appends only while 1
// Neither recording nor playing, as every start of the program begins.
void replay_reset();
extern uint8_t replay_menu_request; // playback: the menu key asked for the playback menu
extern uint8_t replay_fast_forward; // playback: 1 fast (no key held), 0 normal speed
extern int32_t replay_last_floor;   // last floor of the run being played back
// replay_next reads only the first replay_readable records: those a file held, or those written
// by replay_put. Code that fills the log directly (a resumed save) sets it to what it filled.
extern int32_t replay_readable;

// 2: starts a recording of the run about to start (header from course, jobs and the settings'
// play time; a fresh seed is drawn, recorded and applied). 1: loads the file at path and starts
// its playback at record 55. Returns 0, or -1 when the file is missing or damaged: no log then,
// replay_state 0 and replay_error() says why.
int replay_begin(int state, const char* path);
// Turns the log recorded so far around for playback from its start (tests and tools).
int replay_play_recorded();
void replay_put(int32_t code, int32_t a, int32_t b);
// Drops the log and makes one of `blocks` blocks, uncleared, for the caller to fill (a resumed
// save); replay_count and replay_readable are the caller's to set.
ReplayRecord* replay_allocate(int32_t blocks);
// The next record the log does not consume itself; REPLAY_END (with a = b = 0) once the
// readable records are used up or a record is damaged, after which replay_ended is 1.
int replay_next(int32_t* code, int32_t* a, int32_t* b);
// The code replay_next would return next, without reading or applying anything; REPLAY_END
// at a damaged record, whose reason replay_error() then gives.
int replay_peek();
extern uint8_t replay_ended;        // playback ran out of records or met a damaged one
// The reason of the last failed load or of the end of playback, for the player (Shift-JIS).
const char* replay_error();

// Rewrites header records 8..51 from the finished run; name is at most 31 bytes (Shift-JIS).
void replay_finish_header(const char* name);
void replay_free();

// "replay/zrv_rep%02d.dat" of slot 0..99 into path (at least 32 bytes).
void replay_slot_path(int slot, char* path);
// Writes the whole log storage to the slot's file: 0, or -1 (the old file is then untouched).
int replay_save_file(int slot);
int replay_save_path(const char* path);

struct ReplayHeader {
  int32_t version;     // rules_version of the file: 1, 2 or 3
  int32_t course;
  int32_t last_floor;
  int32_t second_job;  // 19 none
  int32_t job;
  int32_t score;
  int32_t date;        // seconds since 1970
  int32_t extra2_seed;
  int32_t play_ms;
  int32_t counters[REPLAY_RUN_COUNTERS];
  char name[REPLAY_NAME_BYTES + 1];  // always terminated
  int32_t total_play_ms;
};
// Reads the header of the slot's file for the replay list, from at most its first 1,024
// compressed bytes: the version (1..3), or -1 when the slot holds no usable replay.
int replay_read_header(int slot, ReplayHeader* header);
int replay_read_header_path(const char* path, ReplayHeader* header);
// The rules version of the 16 magic characters, or -1 when they are not a replay's.
int replay_magic_version(const char magic[16]);

// The floor snapshot (files/replay_snapshot.cpp): packed and appended at each floor change;
// restored when replay_next meets REPLAY_SNAPSHOT. The restore reads the data records through
// replay_snapshot_take and changes nothing when they do not form a whole snapshot (-1).
void replay_snapshot_save();
int replay_snapshot_load(int32_t size);
// Copies the size / 8 REPLAY_SNAPSHOT_DATA records that follow into bytes and moves past them;
// -1 (nothing read) when fewer are readable or another code stands among them.
int replay_snapshot_take(int32_t size, uint8_t* bytes);
