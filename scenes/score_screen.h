// The screens at the end of a run: the score screen tas_ctr_putscore_control with its drawing
// task tas_scr_putscore, which computes the final score from the run's score terms and shows the
// breakdown until decide or cancel, and the top-10 entry tas_ctr_putscoreall_gameend_control,
// which files a recorded run into its course's top-10 table and cleared-run counters and hands
// on to the replay save screen. The tables are kept in memory and go out with "system.dat".
#pragma once

#include <cstdint>

#include "files/system_file.h"

// The final score of the run from the score terms and the jobs: the summed terms times
// 1 + 2 % per best chain + 0.5 % per score point, less 0.3 with a second job; truncated.
int32_t score_final();

// The place a score takes in a top-10 table (best first): the first of places 0..8 that is
// empty or holds a lower score (an equal score keeps its place ahead), else 9.
int top_scores_place(const ScoreEntry* table, int32_t score);
// Writes entry at its place, moving the entries behind it down by one (the last one drops
// out). Returns the place.
int top_scores_insert(ScoreEntry* table, const ScoreEntry& entry);

// The finished run as a top-10 entry, from the run values and the score terms.
ScoreEntry score_entry_of_run();
