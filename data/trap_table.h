// The ten traps: TrapRow and trap_table (row index = trap id), with their placement weights.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/task.h"

enum { TRAP_COUNT = 10, TRAP_PICTURE_FIRST = 334 };

struct TrapRow {
  int32_t id;       // the row index
  int32_t picture;  // animation row, 334 + id
  int32_t weight;   // placement weight
  char name[256];
  char description[256];
  const TaskType* action;  // always the trap action
  const TaskType* effect;  // what the trap does to whoever steps on it
};

static_assert(offsetof(TrapRow, name) == 12);
static_assert(offsetof(TrapRow, description) == 268);

extern const TrapRow trap_table[TRAP_COUNT];
