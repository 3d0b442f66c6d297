// How often each item kind turns up: item_kind_weights (random floor items) and shop_weights
// (shop goods), both per course and kind; shop_categories, the theme drawn for a shop; and
// revival_table, the monster a meat revives as at each revival level.
#pragma once

#include <cstdint>

#include "data/course_table.h"
#include "data/item_table.h"

enum {
  SHOP_CATEGORY_COUNT = 28,
  SHOP_ANY_CATEGORY = 14,  // a shop theme that takes goods of every category
  REVIVAL_ROW_COUNT = 28,
};

// {meat kind, monster_table row at revival level 1, level 2, level 3}
struct RevivalRow {
  int32_t meat_kind;
  int32_t monster_row[3];
};

extern const int32_t item_kind_weights[COURSE_COUNT][ITEM_KIND_COUNT];
extern const int32_t shop_weights[COURSE_COUNT][ITEM_KIND_COUNT];
extern const int32_t shop_categories[SHOP_CATEGORY_COUNT];
extern const RevivalRow revival_table[REVIVAL_ROW_COUNT];
