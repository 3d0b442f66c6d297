// "system.dat": settings and persistent progress, shared by the game and the settings editor.
// Offers the SystemData record, its defaults, and reading and writing the file byte for byte
// (little-endian, packed, 15,788 bytes; the older 8-course layout of 14,308 bytes is still
// read and upgraded). Values that would break the game are corrected as they are read.
#pragma once

#include <cstdint>

constexpr int SYSTEM_COURSES = 9;            // courses 0..8 (the older layout has 8)
constexpr int SYSTEM_OLD_COURSES = 8;
constexpr int SYSTEM_JOB_SLOTS = 30;         // per-course job counters; jobs 0..18 are used
constexpr int SYSTEM_JOBS_USED = 19;
constexpr int SYSTEM_NO_SECOND_JOB = 19;
constexpr int TOP_SCORE_COUNT = 10;
constexpr int RUN_COUNTER_COUNT = 20;
constexpr int SYSTEM_MONSTER_ROWS = 193;
constexpr int SYSTEM_ITEM_KINDS = 216;
constexpr int SYSTEM_RESERVED_WORDS = 94;
constexpr int SYSTEM_ARTIFACTS = 100;
constexpr int SYSTEM_GOODS = 30;
constexpr int32_t PURSE_MAX = 999999;

constexpr int SCORE_ENTRY_BYTES = 116;
constexpr int COURSE_RECORD_BYTES = 1480;
constexpr int SYSTEM_FILE_BYTES = 15788;
constexpr int SYSTEM_FILE_OLD_BYTES = 14308;

// Bit 31 of a job counter is a pending half (a run with two jobs counts half for each).
constexpr uint32_t JOB_COUNT_HALF = 0x80000000u;

struct ScoreEntry {
  uint8_t in_use;          // 1 = used; nothing else of an empty entry is looked at
  int32_t course;
  int32_t floor_number;
  int32_t job;
  int32_t second_job;      // SYSTEM_NO_SECOND_JOB = none
  int32_t score;
  int32_t date;            // seconds since 1 January 1970
  int32_t run_counters[RUN_COUNTER_COUNT];
  int32_t extra2_seed;
  int32_t run_play_ms;
};

struct CourseRecord {
  int32_t job_attempts[SYSTEM_JOB_SLOTS];
  int32_t job_clears[SYSTEM_JOB_SLOTS];
  ScoreEntry top_scores[TOP_SCORE_COUNT];
  int32_t cleared_counters[RUN_COUNTER_COUNT];
};

struct SystemData {
  uint8_t frame_skip_wait;
  uint8_t text_antialias;
  uint8_t dungeon_3d;
  uint8_t reserved_flag;
  int32_t frame_step;
  uint8_t window_mode;
  uint8_t effects_on;
  uint32_t total_play_ms;
  uint8_t fps_display;
  uint8_t sound_on;
  uint8_t music_on;
  uint8_t name_entry_select;
  int32_t clear_progress;
  CourseRecord course_records[SYSTEM_COURSES];
  int32_t monster_kills[SYSTEM_MONSTER_ROWS];
  int32_t item_seen[SYSTEM_ITEM_KINDS];
  int32_t reserved_table[SYSTEM_RESERVED_WORDS];
  int32_t artifact_seen[SYSTEM_ARTIFACTS];
  uint8_t goods_owned[SYSTEM_GOODS];
  int32_t purse;
};

// Which layout a read found. UNREADABLE: the file is there but could not be read; the record
// holds the defaults, and the file must not be written over, or its records would be lost.
enum { SYSTEM_READ_UNREADABLE = -2, SYSTEM_READ_DEFAULTS = -1, SYSTEM_READ_CURRENT = 0, SYSTEM_READ_OLD = 1 };

void system_data_defaults(SystemData* data);
// Reads the file at path: the 9-course layout, else the older one (course 8 starts empty),
// else the defaults. Never fails; returns which of them it used.
int system_data_read(SystemData* data, const char* path);
// Writes the 9-course layout to a temporary file beside path and renames it over path, so an
// interrupted write leaves the old file whole. 0, or -1 (logged) when nothing was replaced.
int system_data_write(const SystemData* data, const char* path);

// The byte image of the file, for both directions; bytes must hold SYSTEM_FILE_BYTES.
void system_data_encode(const SystemData* data, uint8_t* bytes);
// Decodes size bytes (SYSTEM_FILE_BYTES, or SYSTEM_FILE_OLD_BYTES for the older layout).
// -1 when size fits neither.
int system_data_decode(SystemData* data, const uint8_t* bytes, int size);
// Corrects values that would break the game and keeps the rest (see the definition).
void system_data_sanitise(SystemData* data);
