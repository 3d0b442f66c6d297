// Before a new run: the course list (tas_ctr_extra_select, drawn by tas_scr_extra_put) and its
// child, the job and seed selection (tas_ctr_chara_select, drawn by tas_scr_chara_put). All
// four get a pointer to the title's TitleState. Course 5 (Extra2) first asks for the dungeon
// seed; with the two-jobs good a second job may be chosen. On confirm the run's course, jobs
// and seed are written, the run is counted in the course's job statistics and the title is told
// to start it.
#pragma once

#include <cstdint>

struct TitleState;

// Course list messages from the job selection.
enum CourseSelectMsg {
  COURSE_JOB_BACK = 94,   // the job selection was cancelled
  COURSE_JOB_CHOSEN = 95, // course, jobs and seed are settled: start the run
  SEED_ENTRY_READY = 0,   // the job selection's wait before the blocking seed entry
};

constexpr int COURSE_EXTRA2_SEED = 5;  // the course that asks for a dungeon seed
constexpr int GOOD_TWO_JOBS = 19;      // the shop good that allows a second job
constexpr int32_t SEED_MAX = 32767;

// The course list cursor after a move by dy on a list whose last entry is `last`.
int32_t course_cursor_move(int32_t cursor, int32_t dy, int32_t last, bool repeat);
// The next job after `job` in direction dx (+1 or -1) whose good is owned, wrapping within the
// 19 jobs; `job` itself when no other is owned.
int32_t job_cursor_move(int32_t job, int32_t dx);
// The first owned job counting from 0 (0 when none is).
int32_t first_owned_job();
// The seed step's rows: 0 random, 1 typed, and with a last Extra2 seed 2 that seed, 3 that + 1.
int32_t seed_row_count();
// A typed seed: 0 for an empty text, the value for 1 to 5 digits up to 32767, else -1.
int32_t seed_parse(const char* text);
// Counts a started run in the course's job statistics: a whole attempt for a single job, a
// half (bit 31 pending) for each of two jobs.
void count_job_attempt(int32_t course_index, int32_t job_index, int32_t second_job_index);
