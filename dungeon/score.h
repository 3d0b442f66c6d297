// The score inputs of a finished run: filled by run_summary when the run ends, read by the score
// screens and written into the replay header when the run's replay is saved.
#pragma once

#include <cstdint>

constexpr int RUN_COUNTERS = 20;
constexpr int32_t SCORE_MAX = 999999999;  // the nine digits of a total (also caps each term)

extern int32_t score_total;       // the run's score as the score screen computed it
extern int32_t score_exp;
extern int32_t score_gold;
extern int32_t score_clear_bonus;
extern int32_t score_best_chain;
extern int32_t score_points;
extern int32_t run_counters[RUN_COUNTERS];
extern int32_t score_extra2_seed;
extern int32_t score_date;        // calendar time at the end of the run, seconds since 1970
extern int32_t score_play_ms;     // play time of the run including earlier suspends
