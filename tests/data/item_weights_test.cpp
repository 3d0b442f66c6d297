// How often kinds turn up on floors and in shops, shop themes and meat revival rows.
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "data/item_table.h"
#include "data/item_weights.h"

namespace {

int row_sum(const int32_t (&row)[ITEM_KIND_COUNT]) { return std::accumulate(row, row + ITEM_KIND_COUNT, 0); }

// One kind's weight in each of the nine courses.
struct CourseWeights {
  int kind;
  int weights[COURSE_COUNT];
};

// The cases are grouped by kind and the tables by course, hence the swapped indexes. Both weight
// tables have this shape, so one helper serves both; weights must be written in course order, 0 to
// 8.
void expect_weights(const int32_t (&table)[COURSE_COUNT][ITEM_KIND_COUNT], std::initializer_list<CourseWeights> cases) {
  for (const CourseWeights& c : cases) {
    for (int course = 0; course < COURSE_COUNT; course++) {
      EXPECT_EQ(table[course][c.kind], c.weights[course]) << "kind " << c.kind << " course " << course;
    }
  }
}

TEST(ItemKindWeights, SumsPerCourse) {
  // The totals guard the kinds that the cases below do not list: changing one weight changes its
  // course's total, and the number here must follow. Weight moved from one kind to another leaves
  // the total alone, so only the per-kind cases can show that.
  const int item_sums[COURSE_COUNT] = {11694, 11654, 11534, 11474, 11319, 11319, 11534, 11474, 11339};
  const int shop_sums[COURSE_COUNT] = {9825, 9825, 9905, 9905, 9905, 9905, 9905, 9905, 9845};
  for (int c = 0; c < COURSE_COUNT; c++) {
    EXPECT_EQ(row_sum(item_kind_weights[c]), item_sums[c]) << "course " << c;
    EXPECT_EQ(row_sum(shop_weights[c]), shop_sums[c]) << "course " << c;
  }
}

TEST(ItemKindWeights, CourseZeroAndTheCoursesThatDiffer) {
  expect_weights(item_kind_weights, {
      {0, {30, 20, 10, 10, 10, 10, 10, 10, 10}},       {2, {30, 20, 10, 10, 10, 10, 10, 10, 10}},
      {3, {0, 0, 0, 0, 0, 0, 0, 0, 10}},               {5, {150, 150, 150, 150, 150, 150, 150, 150, 150}},
      {6, {240, 240, 240, 240, 240, 240, 240, 240, 240}}, {15, {270, 270, 270, 270, 270, 270, 270, 270, 270}},
      {24, {20, 20, 20, 20, 20, 20, 20, 20, 15}},      {26, {50, 50, 40, 30, 30, 30, 40, 30, 30}},
      {44, {20, 20, 20, 20, 20, 20, 20, 20, 20}},      {61, {30, 30, 20, 10, 20, 20, 20, 10, 5}},
      {69, {40, 40, 40, 40, 40, 40, 40, 40, 0}},       {85, {200, 190, 180, 170, 180, 180, 180, 170, 150}},
      {86, {0, 0, 20, 30, 30, 30, 20, 30, 30}},        {91, {120, 120, 120, 120, 120, 120, 120, 120, 40}},
      {97, {20, 20, 20, 20, 20, 20, 20, 20, 20}},      {113, {5, 5, 5, 5, 10, 10, 5, 5, 5}},
      {116, {5, 5, 5, 5, 10, 10, 5, 5, 5}},            {126, {7, 7, 7, 7, 7, 7, 7, 7, 7}},
      {137, {15, 15, 15, 15, 15, 15, 15, 15, 15}},     {140, {350, 350, 350, 350, 350, 350, 350, 350, 350}},
      {160, {300, 300, 300, 300, 300, 300, 300, 300, 300}}, {166, {170, 170, 150, 140, 120, 120, 150, 140, 140}},
      {174, {180, 180, 180, 180, 150, 150, 180, 180, 180}}, {176, {1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200}},
  });
}

// Light and dark stones, orbs, meat, the special kinds and the empty rows never turn up at
// random; shops never sell meat, coins or the special kinds. Every kind drawn must exist.
TEST(ItemKindWeights, OnlyRealKindsAreDrawn) {
  for (int c = 0; c < COURSE_COUNT; c++) {
    for (int kind = 0; kind < ITEM_KIND_COUNT; kind++) {
      const ItemRow& row = item_table[kind];
      SCOPED_TRACE(kind);
      if (item_kind_weights[c][kind] || shop_weights[c][kind]) {
        EXPECT_STRNE(row.kind_name, "");
      }
      // Kinds 114 and 115 are named one by one because their category also holds stones that are
      // drawn, such as 113 and 116. The empty rows need no mention, being CAT_SPECIAL.
      bool never_random = kind == 114 || kind == 115 || row.category == CAT_ORB || row.category == CAT_MEAT ||
                          row.category == CAT_SPECIAL;
      if (never_random) {
        EXPECT_EQ(item_kind_weights[c][kind], 0);
      }
      // The shop rule differs from the floor rule: coins have weight 1200 on floors but none in
      // shops, and of the orbs only 177 is barred, while 178 and 182 weigh 10 in each course.
      if (row.category == CAT_MEAT || row.category == CAT_COIN || row.category == CAT_SPECIAL || kind == 114 ||
          kind == 115 || kind == 177) {
        EXPECT_EQ(shop_weights[c][kind], 0);
      }
      // A negative weight could cancel against a positive one and leave the totals above
      // unchanged, so the sign is checked apart.
      EXPECT_GE(item_kind_weights[c][kind], 0);
      EXPECT_GE(shop_weights[c][kind], 0);
    }
  }
}

TEST(ShopWeights, CourseZeroAndTheCoursesThatDiffer) {
  // These differences account for the shop totals: kind 86 adds 80 from course 2 on, 9825 to 9905,
  // and in course 8 kind 61 loses 20 and kind 69 loses 40, which gives 9845.
  expect_weights(shop_weights, {
      {0, {40, 40, 40, 40, 40, 40, 40, 40, 40}},     {26, {80, 80, 80, 80, 80, 80, 80, 80, 80}},
      {33, {15, 15, 15, 15, 15, 15, 15, 15, 15}},    {35, {40, 40, 40, 40, 40, 40, 40, 40, 40}},
      {61, {40, 40, 40, 40, 40, 40, 40, 40, 20}},    {69, {40, 40, 40, 40, 40, 40, 40, 40, 0}},
      {86, {0, 0, 80, 80, 80, 80, 80, 80, 80}},      {126, {12, 12, 12, 12, 12, 12, 12, 12, 12}},
      {137, {24, 24, 24, 24, 24, 24, 24, 24, 24}},   {140, {700, 700, 700, 700, 700, 700, 700, 700, 700}},
      {165, {80, 80, 80, 80, 80, 80, 80, 80, 80}},   {174, {180, 180, 180, 180, 180, 180, 180, 180, 180}},
      {178, {10, 10, 10, 10, 10, 10, 10, 10, 10}},   {182, {10, 10, 10, 10, 10, 10, 10, 10, 10}},
  });
}

TEST(ShopCategories, SixThemesThenAnyCategory) {
  const int themes[] = {CAT_STAFF, CAT_RING, CAT_WEAPON, CAT_SHIELD, CAT_GRASS, CAT_SCROLL};
  for (int i = 0; i < SHOP_CATEGORY_COUNT; i++) {
    EXPECT_EQ(shop_categories[i], i < 6 ? themes[i] : SHOP_ANY_CATEGORY) << i;
  }
}

TEST(RevivalTable, OneRowPerMeatKind) {
  for (int i = 0; i < REVIVAL_ROW_COUNT; i++) {
    const RevivalRow& row = revival_table[i];
    SCOPED_TRACE(i);
    // Rows follow the meat kinds without a gap, so a meat's row is its kind minus 183: kind 210 is
    // row 27. A meat kind added elsewhere in the numbering would break that.
    EXPECT_EQ(row.meat_kind, 183 + i);
    EXPECT_EQ(item_table[row.meat_kind].category, CAT_MEAT);
    for (int32_t monster : row.monster_row) {
      EXPECT_GE(monster, 1);
      EXPECT_LT(monster, 161);  // a static monster_table row
    }
  }
  struct Case {
    int index, level1, level2, level3;
  };
  // The monster rows do not rise with the kind, as indexes 25 and 26 show with 110 and then 98, so
  // they must be looked up. The last meat gives 127 at all three levels.
  const Case cases[] = {{0, 1, 2, 3}, {8, 24, 25, 26}, {13, 74, 75, 76}, {25, 110, 111, 112},
                        {26, 98, 99, 100}, {27, 127, 127, 127}};
  for (const Case& c : cases) {
    EXPECT_EQ(revival_table[c.index].monster_row[0], c.level1) << c.index;
    EXPECT_EQ(revival_table[c.index].monster_row[1], c.level2) << c.index;
    EXPECT_EQ(revival_table[c.index].monster_row[2], c.level3) << c.index;
  }
}

}  // namespace
