/*
 * Defines the run's shared values with their starting state; there is no logic here, only storage.
 */
#include "dungeon/run_values.h"

#include "data/course_table.h"

int32_t course = 0;
int32_t job = 0;
int32_t second_job = 19;
int32_t extra2_seed = 0;
int32_t floor_number = 1;
int32_t replay_state = 0;
int32_t bosses_defeated = 0;
int32_t final_boss_count = COURSE_BOSS_COUNT_UNSET;
int32_t price_name_counters[3][128] = {};
int32_t last_floor = 0;
