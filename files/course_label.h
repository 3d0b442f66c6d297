// The course text shown with finished, saved and recorded runs.
#pragma once

#include <cstdint>

// The course's name, or for the Extra2 course (5) "Ｅｘ２　" and the run's dungeon seed in
// full-width digits without leading zeros. A static buffer that the next call overwrites.
const char* course_label(int32_t course, int32_t seed);
