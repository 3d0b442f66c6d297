/*
 * Storage for a finished run's score inputs, all zero until they are filled.
 */
#include "dungeon/score.h"

int32_t score_total = 0;
int32_t score_exp = 0;
int32_t score_gold = 0;
int32_t score_clear_bonus = 0;
int32_t score_best_chain = 0;
int32_t score_points = 0;
int32_t run_counters[RUN_COUNTERS] = {};
int32_t score_extra2_seed = 0;
int32_t score_date = 0;
int32_t score_play_ms = 0;
