// Values of the run in progress that the floor, unit and item rules read: the course (0..8),
// the jobs, the Extra2 seed, the floor number (1 on the first floor) and the replay state.
#pragma once

#include <cstdint>

extern int32_t course;
extern int32_t job;
extern int32_t second_job;    // 19 = none
extern int32_t extra2_seed;   // the dungeon seed of a course-5 run
extern int32_t floor_number;
extern int32_t replay_state;  // 0 none, 1 playing back, 2 recording

constexpr int32_t REPLAY_RECORDING = 2;

extern int32_t bosses_defeated;               // final-floor bosses defeated in this run
extern int32_t final_boss_count;              // bosses to defeat on the last floor, 255 until it is built
extern int32_t price_name_counters[3][128];   // per shop category and price: names given so far
extern int32_t last_floor;                    // the course's floor count
