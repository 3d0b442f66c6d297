// Every task type of the game, declared once so that tables and modules can name them, and the
// start-up check that each has its behaviour: a type with no callback at all would end a turn or
// refuse an entry silently, so the game stops at start-up instead of playing with one.
#pragma once

#include "core/task.h"

#define ZORVA_TASK_TYPE(name) extern const TaskType name;
#include "core/task_type_list.h"
#undef ZORVA_TASK_TYPE

extern const TaskType* const task_type_table[];  // every type of the list, in its order
extern const int task_type_count;

// The first type of the table with none of the four callbacks, or null when each has one.
const TaskType* task_type_without_behaviour(const TaskType* const* table, int count);
// Stops the program with the type's name on stderr when the game's table holds such a type.
void task_types_check();
