// Seeds for the replay and save targets: short runs played by zorva-headless's bot and recorded
// as the game records them, their logs as stored in a replay file (inflated), and mid-game saves.
#pragma once

#include "fuzz/fuzz_target.h"

// The inflated logs of `runs` bot runs of `turns` turns each (various courses and jobs).
std::vector<FuzzInput> recorded_logs(int runs, int turns);
// Saves of bot runs made at turn `at` as save-and-quit makes them.
std::vector<FuzzInput> saved_runs(int runs, int at);
// A log as the game's replay files hold it: one zlib stream (fast compression).
FuzzInput deflated(const uint8_t* data, size_t size);
