// The nine difficulty courses: CourseRow and course_table, indexed by the run's course.
// The floor counts, bonuses, trap ranges, den chances and names are fixed; the statistics
// columns start at 0 and are filled from the settings file, and the final-boss count is set
// when a course's last floor is built.
#pragma once

#include <cstddef>
#include <cstdint>

enum {
  COURSE_COUNT = 9,
  COURSE_JOB_SLOTS = 30,
  COURSE_RUN_COUNTERS = 20,
  COURSE_BOSS_COUNT_UNSET = 255,  // final_boss_count until the last floor is built
};

struct CourseRow {
  int32_t floors;                           // the course's last floor
  int32_t job_attempts[COURSE_JOB_SLOTS];   // recorded runs started per job
  int32_t job_clears[COURSE_JOB_SLOTS];     // recorded clears per job (bit 31: half a clear)
  int32_t final_boss_count;                 // bosses to defeat on the last floor
  int32_t clear_bonus;                      // score bonus of a cleared run
  int32_t trap_min;                         // traps per random floor
  int32_t trap_max;
  int32_t den_percent;                      // chance that a themed room becomes a monster den
  char name[1024];
  int32_t cleared_counters[COURSE_RUN_COUNTERS];  // cleared runs in which run counter n was non-zero
};

static_assert(offsetof(CourseRow, job_attempts) == 4);
static_assert(offsetof(CourseRow, job_clears) == 124);
static_assert(offsetof(CourseRow, final_boss_count) == 244);
static_assert(offsetof(CourseRow, den_percent) == 260);
static_assert(offsetof(CourseRow, name) == 264);
static_assert(offsetof(CourseRow, cleared_counters) == 1288);
static_assert(sizeof(CourseRow) == 1368);

extern CourseRow course_table[COURSE_COUNT];
