#include "data/ai_records.h"

// {adjacent, approach, fallback, targeting rule, range}. Rule and range of every record are
// fixed; records 29..32, 35 and 36 belong to no row and plan nothing.
const AiRecord ai_records[AI_RECORD_COUNT] = {
    {nullptr, nullptr, nullptr, 0, AI_RANGE_MELEE},   // 0 the charmed or revived player
    {nullptr, nullptr, nullptr, 1, AI_RANGE_MELEE},   // 1 the player striking allies
    {nullptr, nullptr, nullptr, 4, AI_RANGE_MELEE},   // 2 berserk
    {nullptr, nullptr, nullptr, 0, AI_RANGE_MELEE},   // 3 melee
    {nullptr, nullptr, nullptr, 0, AI_RANGE_MELEE},   // 4 confused
    {nullptr, nullptr, nullptr, 0, AI_RANGE_LINE},    // 5 archer: shoots while MP lasts
    {nullptr, nullptr, nullptr, 0, AI_RANGE_LINE},    // 6 line shooter
    {nullptr, nullptr, nullptr, 0, AI_RANGE_ROOM},    // 7 room caster
    {nullptr, nullptr, nullptr, 0, AI_RANGE_MELEE},   // 8 burrower (sharks)
    {nullptr, nullptr, nullptr, 0, AI_RANGE_MELEE},   // 9 idle
    {nullptr, nullptr, nullptr, 0, AI_RANGE_MELEE},   // 10 erratic
    {nullptr, nullptr, nullptr, 0, AI_RANGE_MELEE},   // 11 erratic, erratic when lost
    {nullptr, nullptr, nullptr, 7, AI_RANGE_LINE},    // 12 support: rise
    {nullptr, nullptr, nullptr, 8, AI_RANGE_LINE},    // 13 support: two actions
    {nullptr, nullptr, nullptr, 9, AI_RANGE_LINE},    // 14 support: barrier
    {nullptr, nullptr, nullptr, 10, AI_RANGE_MELEE},  // 15 healer
    {nullptr, nullptr, nullptr, 0, AI_RANGE_MELEE},   // 16 item eater
    {nullptr, nullptr, nullptr, 0, AI_RANGE_LINE},    // 17 thief
    {nullptr, nullptr, nullptr, 0, AI_RANGE_LINE},    // 18 item picker
    {nullptr, nullptr, nullptr, 0, AI_RANGE_ROOM},    // 19 item picker, room thrower
    {nullptr, nullptr, nullptr, 0, AI_RANGE_MELEE},   // 20 meat eater
    {nullptr, nullptr, nullptr, 0, AI_RANGE_MELEE},   // 21 enchanter
    {nullptr, nullptr, nullptr, 0, AI_RANGE_MELEE},   // 22 drawn by smell
    {nullptr, nullptr, nullptr, 11, AI_RANGE_MELEE},  // 23 dark stalker
    {nullptr, nullptr, nullptr, 0, AI_RANGE_ANY},     // 24 once-only, then erratic
    {nullptr, nullptr, nullptr, 0, AI_RANGE_ANY},     // 25 once-only, then melee
    {nullptr, nullptr, nullptr, 0, AI_RANGE_ANY},     // 26 ranged by chance
    {nullptr, nullptr, nullptr, 0, AI_RANGE_MELEE},   // 27 shopkeeper
    {nullptr, nullptr, nullptr, 0, AI_RANGE_MELEE},   // 28 shopkeeper's sister
    {nullptr, nullptr, nullptr, 0, AI_RANGE_ANY},     // 29 unused
    {nullptr, nullptr, nullptr, 0, AI_RANGE_ANY},     // 30 unused
    {nullptr, nullptr, nullptr, 0, AI_RANGE_ANY},     // 31 unused
    {nullptr, nullptr, nullptr, 0, AI_RANGE_ANY},     // 32 unused
    {nullptr, nullptr, nullptr, 0, AI_RANGE_ANY},     // 33 fire dragon
    {nullptr, nullptr, nullptr, 0, AI_RANGE_ANY},     // 34 ice dragon
    {nullptr, nullptr, nullptr, 0, AI_RANGE_ANY},     // 35 unused
    {nullptr, nullptr, nullptr, 0, AI_RANGE_ANY},     // 36 unused
    {nullptr, nullptr, nullptr, 5, AI_RANGE_MELEE},   // 37 ally: melee
    {nullptr, nullptr, nullptr, 5, AI_RANGE_LINE},    // 38 ally: line shooter
    {nullptr, nullptr, nullptr, 5, AI_RANGE_LINE},    // 39 ally: thief
    {nullptr, nullptr, nullptr, 5, AI_RANGE_LINE},    // 40 ally: item picker
    {nullptr, nullptr, nullptr, 5, AI_RANGE_ROOM},    // 41 ally: item picker, room thrower
    {nullptr, nullptr, nullptr, 5, AI_RANGE_MELEE},   // 42 ally: meat eater
    {nullptr, nullptr, nullptr, 5, AI_RANGE_MELEE},   // 43 ally: enchanter
    {nullptr, nullptr, nullptr, 5, AI_RANGE_ANY},     // 44 ally: ranged by chance
    {nullptr, nullptr, nullptr, 5, AI_RANGE_MELEE},   // 45 ally: erratic
    {nullptr, nullptr, nullptr, 5, AI_RANGE_MELEE},   // 46 ally: erratic, erratic when lost
    {nullptr, nullptr, nullptr, 6, AI_RANGE_MELEE},   // 47 unused melee
    {nullptr, nullptr, nullptr, 3, AI_RANGE_MELEE},   // 48 unused melee
    {nullptr, nullptr, nullptr, 12, AI_RANGE_MELEE},  // 49 ally: healer
    {nullptr, nullptr, nullptr, 13, AI_RANGE_LINE},   // 50 ally: support, rise
    {nullptr, nullptr, nullptr, 14, AI_RANGE_LINE},   // 51 ally: support, two actions
    {nullptr, nullptr, nullptr, 15, AI_RANGE_LINE},   // 52 ally: support, barrier
};
