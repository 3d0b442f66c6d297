// Missile, thrown-item and arrow hits, the effects that start one effect drawn at random from a
// fixed pool (chaos, condition arrows, bad food), the explosion damage of one blast and the MP
// damage effects. Their task types are declared in core/task_types.h; the pools' shared message
// callback relay_child_done is declared in actions/action.h.
#pragma once

struct TaskType;

constexpr int CHAOS_POOL_SIZE = 52;
constexpr int STATUS_ARROW_POOL_SIZE = 6;
constexpr int BAD_FOOD_TABLE_SIZE = 12;

// The effects the chaos ability and skill draw from, in draw order.
extern const TaskType* const chaos_pool[CHAOS_POOL_SIZE];
// The conditions a condition arrow draws from.
extern const TaskType* const status_arrow_pool[STATUS_ARROW_POOL_SIZE];
// Entries 0-1: the weakening pool; entries 2-11: what rotten food does.
extern const TaskType* const bad_food_table[BAD_FOOD_TABLE_SIZE];
