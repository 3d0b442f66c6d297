// The nine courses, as the game ships them. Statistics start empty; the settings file fills them.
#include "data/course_table.h"

// floors, attempts, clears, final-boss count, clear bonus, traps min..max, den %, name, counters
CourseRow course_table[COURSE_COUNT] = {
    {50, {}, {}, COURSE_BOSS_COUNT_UNSET, 100000, 3, 8, 0, "Ｅａｓｙ", {}},       // 0
    {50, {}, {}, COURSE_BOSS_COUNT_UNSET, 300000, 5, 10, 7, "Ｎｏｒｍａｌ", {}},  // 1
    {50, {}, {}, COURSE_BOSS_COUNT_UNSET, 500000, 6, 12, 12, "Ｈａｒｄ", {}},     // 2
    {50, {}, {}, COURSE_BOSS_COUNT_UNSET, 700000, 7, 14, 15, "Ｍａｎｉａｃ", {}}, // 3
    {20, {}, {}, COURSE_BOSS_COUNT_UNSET, 300000, 6, 12, 20, "Ｅｘｔｒａ１", {}}, // 4
    {5, {}, {}, COURSE_BOSS_COUNT_UNSET, 10000, 7, 14, 20, "Ｅｘｔｒａ２", {}},    // 5
    {50, {}, {}, COURSE_BOSS_COUNT_UNSET, 400000, 6, 12, 12, "Ｅｘｔｒａ３", {}}, // 6
    {50, {}, {}, COURSE_BOSS_COUNT_UNSET, 600000, 7, 14, 15, "Ｅｘｔｒａ４", {}}, // 7
    {40, {}, {}, COURSE_BOSS_COUNT_UNSET, 800000, 7, 14, 15, "Ｅｘｔｒａ５", {}}, // 8
};
