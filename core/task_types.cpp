/*
 * Expands the shared type list into a table of addresses and aborts at the first record without
 * callbacks.
 */
#include "core/task_types.h"

#include <cstdio>
#include <cstdlib>

#define ZORVA_TASK_TYPE(name) &name,
// core/task_types.h already included this list, so an include guard in it would leave the table
// empty.
const TaskType* const task_type_table[] = {
#include "core/task_type_list.h"
};
#undef ZORVA_TASK_TYPE
const int task_type_count = sizeof task_type_table / sizeof task_type_table[0];

const TaskType* task_type_without_behaviour(const TaskType* const* table, int count) {
  for (int i = 0; i < count; i++) {
    const TaskType* t = table[i];
    // One callback is enough: a type with only message passes.
    if (!t->init && !t->frame && !t->end && !t->message) return t;
  }
  return nullptr;
}

void task_types_check() {
  if (const TaskType* t = task_type_without_behaviour(task_type_table, task_type_count)) {
    std::fprintf(stderr, "task type %s has no behaviour\n", t->name);
    std::abort();
  }
}
