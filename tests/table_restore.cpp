// The game's tables are writable: a started run applies its rule version to the skill and job
// tables and shuffles and identifies item kinds, the settings file fills the course statistics.
// CTest runs each test in a process of its own, but one test program run as a whole must give
// the same results, so every table is put back as it was compiled in after each test.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "data/course_table.h"
#include "data/item_table.h"
#include "data/job_table.h"
#include "data/monster_table.h"
#include "data/skill_table.h"

namespace {

template <typename Row, size_t N>
struct Saved {
  static_assert(std::is_trivially_copyable_v<Row>);
  Row (&table)[N];
  Row copy[N];
  explicit Saved(Row (&t)[N]) : table(t) { std::memcpy(copy, table, sizeof copy); }
  void restore() { std::memcpy(table, copy, sizeof copy); }
};

class TableRestorer : public testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const testing::TestInfo&) override {
    courses_.restore();
    items_.restore();
    jobs_.restore();
    monsters_.restore();
    skills_.restore();
  }

 private:
  Saved<CourseRow, COURSE_COUNT> courses_{course_table};
  Saved<ItemRow, ITEM_KIND_COUNT> items_{item_table};
  Saved<JobRow, JOB_COUNT> jobs_{job_table};
  Saved<MonsterRow, MONSTER_ROWS> monsters_{monster_table};
  Saved<SkillRow, SKILL_COUNT> skills_{skill_table};
};

// Registered before the test program's main runs the tests; the copies are taken then, before
// any test has touched a table.
const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new TableRestorer);
  return true;
}();

}  // namespace
