// The nine difficulty courses: CourseRow and course_table, indexed by the run's course: floor
// counts, clear bonuses, trap ranges, den chances and names. The recorded statistics per course
// live with the other system.dat values (files/settings.h), the final-boss count with the run's
// values (dungeon/run_values.h).
#pragma once

#include <cstdint>

enum {
  COURSE_COUNT = 9,
  COURSE_BOSS_COUNT_UNSET = 255,  // final_boss_count until the last floor is built
};

struct CourseRow {
  int32_t floors;                           // the course's last floor
  int32_t clear_bonus;                      // score bonus of a cleared run
  int32_t trap_min;                         // traps per random floor
  int32_t trap_max;
  int32_t den_percent;                      // chance that a themed room becomes a monster den
  char name[1024];
};

extern const CourseRow course_table[COURSE_COUNT];
