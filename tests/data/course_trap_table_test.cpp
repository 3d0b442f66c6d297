// The courses and the traps as shipped.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/task_types.h"
#include "data/course_table.h"
#include "data/sjis_fields.h"
#include "data/trap_table.h"
#include "dungeon/run_values.h"
#include "files/settings.h"

namespace {

// Holds the course and trap tables against literal copies, row by row, with the course number or
// trap id as the index into both sides and as the trace on a failure. The course test also reads
// the globals course_stats and final_boss_count without resetting them, so it needs a process in
// which nothing has yet filled statistics or set a boss count.
TEST(CourseTable, EveryCourseAsShipped) {
  struct CourseCase {
    int floors, clear_bonus, trap_min, trap_max, den_percent;
    const char* name;
  };
  // In course number order. A course added without a case here leaves a zeroed case with a null
  // name, which the name comparison then rejects.
  const CourseCase cases[COURSE_COUNT] = {
      {50, 100000, 3, 8, 0, "Ｅａｓｙ"},       {50, 300000, 5, 10, 7, "Ｎｏｒｍａｌ"},
      {50, 500000, 6, 12, 12, "Ｈａｒｄ"},     {50, 700000, 7, 14, 15, "Ｍａｎｉａｃ"},
      {20, 300000, 6, 12, 20, "Ｅｘｔｒａ１"}, {5, 10000, 7, 14, 20, "Ｅｘｔｒａ２"},
      {50, 400000, 6, 12, 12, "Ｅｘｔｒａ３"}, {50, 600000, 7, 14, 15, "Ｅｘｔｒａ４"},
      {40, 800000, 7, 14, 15, "Ｅｘｔｒａ５"},
  };
  for (int c = 0; c < COURSE_COUNT; c++) {
    const CourseRow& row = course_table[c];
    SCOPED_TRACE(c);
    EXPECT_EQ(row.floors, cases[c].floors);
    EXPECT_EQ(row.clear_bonus, cases[c].clear_bonus);
    EXPECT_EQ(row.trap_min, cases[c].trap_min);
    EXPECT_EQ(row.trap_max, cases[c].trap_max);
    EXPECT_EQ(row.den_percent, cases[c].den_percent);
    EXPECT_STREQ(row.name, cases[c].name);
    EXPECT_TRUE(sjis_fields::full_width_only(row.name));
    // Statistics start empty; the settings file fills them.
    for (int32_t n : course_stats[c].job_attempts) EXPECT_EQ(n, 0);
    for (int32_t n : course_stats[c].job_clears) EXPECT_EQ(n, 0);
    for (int32_t n : course_stats[c].cleared_counters) EXPECT_EQ(n, 0);
  }
  // Two bytes a letter in Shift-JIS; the same name in UTF-8 would take 18.
  EXPECT_EQ(std::strlen(course_table[1].name), 12u);  // six full-width letters
  EXPECT_EQ(final_boss_count, COURSE_BOSS_COUNT_UNSET);  // until a last floor is built
}

TEST(TrapTable, EveryTrapAsShipped) {
  struct TrapCase {
    int weight;
    const char* name;
    const TaskType* effect;
    const char* description;
  };
  // In id order, since the position is the id expected of the row.
  const TrapCase cases[TRAP_COUNT] = {
      {80, "爆発の罠", &tas_exe_eff_bomb, "踏むと周囲を巻き込んで爆発する。"},
      {100, "毒の罠", &tas_exe_eff_poison, "踏むと毒を受けてしまう。"},
      {100, "麻痺の罠", &tas_exe_eff_stan, "踏むと麻痺してしまう。"},
      {100, "睡眠の罠", &tas_exe_eff_sleep, "踏むと眠ってしまう。"},
      {100, "混乱の罠", &tas_exe_eff_confuse, "踏むと混乱してしまう。"},
      {120, "ワープの罠", &tas_exe_eff_warp, "踏むとどこかへ飛ばされてしまう。"},
      {90, "スキル封印の罠", &tas_exe_eff_tokugifuuinn, "踏むとスキルが封印されてしまう。"},
      {40, "腐食の罠", &tas_exe_eff_fusyoku, "踏むと食べ物が腐ってしまったり、アンデッド化してしまう。"},
      {30, "落とし穴の罠", &tas_exe_eff_otosiana, "踏むと次のフロアに移動してしまう。"},
      {30, "装備外しの罠", &tas_exe_eff_equipout, "踏むと装備していた指輪が外れてしまう。呪われていても外れる。"},
  };
  int weight_sum = 0;
  for (int id = 0; id < TRAP_COUNT; id++) {
    const TrapRow& row = trap_table[id];
    SCOPED_TRACE(id);
    EXPECT_EQ(row.id, id);
    // Pictures run on from 334 in id order: trap 0 has 334, trap 9 has 343.
    EXPECT_EQ(row.picture, 334 + id);
    EXPECT_EQ(row.weight, cases[id].weight);
    EXPECT_STREQ(row.name, cases[id].name);
    EXPECT_STREQ(row.description, cases[id].description);
    // Tasks are compared by address: the traps share one action object and differ in their effect.
    EXPECT_EQ(row.action, &tas_exe_act_trap);
    EXPECT_EQ(row.effect, cases[id].effect);
    weight_sum += row.weight;
  }
  // 80 + 4 × 100 + 120 + 90 + 40 + 2 × 30; a changed weight must be changed in its case and here.
  EXPECT_EQ(weight_sum, 790);
}

}  // namespace
