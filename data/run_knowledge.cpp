#include "data/run_knowledge.h"

#include <cstring>

ItemKnowledge item_knowledge[ITEM_KIND_COUNT];
MonsterRunFlags monster_run_flags[MONSTER_ROWS];

namespace {

// item_table is a constant, set before any start-up code runs.
const bool names_given = [] {
  for (int k = 0; k < ITEM_KIND_COUNT; ++k)
    std::memcpy(item_knowledge[k].unidentified_name, item_table[k].initial_unidentified_name,
                sizeof item_knowledge[k].unidentified_name);
  return true;
}();

}  // namespace
