// The named equipment: rows in use, their base kinds and runs, abilities and text fields.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data/sjis_fields.h"
#include "data/unique_item_table.h"

namespace {

// First and last row of the first contiguous run of rows with this base kind, as a random
// unique of the kind is drawn from.
std::pair<int, int> first_run(int kind) {
  int first = -1;
  for (int i = 0; i < UNIQUE_ITEM_COUNT; i++) {
    if (unique_item_table[i].base_kind == kind) {
      if (first < 0) first = i;
    } else if (first >= 0) {
      return {first, i - 1};
    }
  }
  return {first, UNIQUE_ITEM_COUNT - 1};
}

int ability_count(const UniqueItemRow& row) {
  int n = 0;
  while (n < UNIQUE_ITEM_PAIRS && row.pairs[n].id != ABIL_NONE) n++;
  return n;
}

TEST(UniqueItemTable, RowsInUseAndUnusedRowsZero) {
  for (int i = 0; i < UNIQUE_ITEM_SLOTS; i++) {
    const UniqueItemRow& row = unique_item_table[i];
    SCOPED_TRACE(i);
    if (i < UNIQUE_ITEM_COUNT) {
      EXPECT_STRNE(row.name, "");
      EXPECT_GE(row.base_kind, 120);
      EXPECT_LE(row.base_kind, 140);
      continue;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&row);
    for (size_t b = 0; b < sizeof row; b++) ASSERT_EQ(bytes[b], 0) << "byte " << b;
  }
}

TEST(UniqueItemTable, NamesAndBaseKindsAsShipped) {
  struct Case {
    int row;
    const char* name;
    int base_kind;
  };
  const Case cases[] = {
      {0, "アルカナ", 121},           {5, "女王様のセプター", 121},   {6, "ディスラプトメイス", 120},
      {19, "レーヴァテイン", 123},     {25, "エクスカリパー", 125},     {31, "妖刀『八又大蛇』", 126},
      {33, "無名剣", 126},             {34, "包丁『神殺』", 127},       {50, "蛮勇の斧", 131},
      {51, "ミラーシールド", 132},     {54, "叫ぶ盾『オハン』", 133},   {62, "ビッグ・ウォール", 136},
      {65, "呪盾『魔竜の瞳』", 137},   {66, "無名盾", 137},             {70, "疾風の盾", 139},
      {71, "魔覚の指輪", 140},         {86, "魔封じの指輪", 140},       {87, "ガルムの牙", 122},
      {90, "スピリットオブソード", 124}, {93, "魔道のセプター", 121},  {94, "巨大棍棒", 120},
      {95, "レモラの骨盾", 134},       {98, "触手", 121},               {99, "ファフニール撃破記念品", 140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_STREQ(unique_item_table[c.row].name, c.name);
    EXPECT_EQ(unique_item_table[c.row].base_kind, c.base_kind);
  }
}

// Rows 0..86 are grouped by kind, so each kind's random uniques form one run; the monsters' own
// drops 87..99 lie after their kind's run and never come up at random.
TEST(UniqueItemTable, RandomUniquesComeFromEachKindsRun) {
  struct Run {
    int kind, first, last;
  };
  const Run runs[] = {{120, 6, 11},   {121, 0, 5},    {122, 12, 15},  {123, 16, 19},  {124, 20, 24},
                      {125, 25, 28},  {126, 29, 33},  {127, 34, 37},  {128, 38, 40},  {129, 41, 44},
                      {130, 45, 47},  {131, 48, 50},  {132, 51, 52},  {133, 53, 54},  {134, 55, 56},
                      {135, 57, 59},  {136, 60, 62},  {137, 63, 66},  {138, 67, 68},  {139, 69, 70},
                      {140, 71, 86}};
  for (const Run& run : runs) {
    EXPECT_EQ(first_run(run.kind), std::make_pair(run.first, run.last)) << run.kind;
  }
  int ring_drops = 0;
  for (int i = 87; i < UNIQUE_ITEM_COUNT; i++) {
    auto run = first_run(unique_item_table[i].base_kind);
    EXPECT_GT(i, run.second + 1) << i;
    ring_drops += unique_item_table[i].base_kind == 140;
  }
  EXPECT_EQ(ring_drops, 6);
}

TEST(UniqueItemTable, TellingAbilities) {
  struct Case {
    int row;
    std::vector<AbilityPair> pairs;
  };
  const Case cases[] = {
      {0, {{114, 20}, {115, 20}, {116, 20}, {117, 20}, {124, 3}}},
      {25, {{28, 1}, {21, 50}, {124, 4}, {78, 30}, {77, 30}, {24, 1}}},
      {33, {}},
      {66, {}},
      {99, {{213, 1}, {214, 1}, {215, 1}, {216, 1}, {217, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const UniqueItemRow& row = unique_item_table[c.row];
    ASSERT_EQ(ability_count(row), static_cast<int>(c.pairs.size()));
    for (size_t i = 0; i < c.pairs.size(); i++) {
      EXPECT_EQ(row.pairs[i].id, c.pairs[i].id);
      EXPECT_EQ(row.pairs[i].value, c.pairs[i].value);
    }
  }
  EXPECT_STREQ(unique_item_table[33].description,
               "内に秘めた能力を最大に引き出すことができる剣。アイテムを合成して得た能力の効果が３倍になる。");
  EXPECT_STREQ(unique_item_table[66].description,
               "内に秘めた能力を最大に引き出すことができる盾。アイテムを合成して得た能力の効果が３倍になる。");
}

// Slots fill from the front (merging appends at the first empty slot), ids are abilities, and an
// equipped unique never adds to ids the praise titles or the empty id stand for by accident.
TEST(UniqueItemTable, AbilitySlotsAreValid) {
  for (int i = 0; i < UNIQUE_ITEM_COUNT; i++) {
    const UniqueItemRow& row = unique_item_table[i];
    SCOPED_TRACE(i);
    int n = ability_count(row);
    for (int s = 0; s < UNIQUE_ITEM_PAIRS; s++) {
      if (s < n) {
        EXPECT_GE(row.pairs[s].id, 0);
        EXPECT_LT(row.pairs[s].id, ABIL_NONE);
        EXPECT_NE(row.pairs[s].value, 0);
        if (i != 99) {
          EXPECT_LT(row.pairs[s].id, 213) << "praise titles belong to the dragon's trophy";
        }
      } else {
        EXPECT_EQ(row.pairs[s].id, ABIL_NONE);
        EXPECT_EQ(row.pairs[s].value, 0);
      }
    }
  }
}

// "★" and the name go into an item's 67-byte name field; the description shows on two message
// lines and as database lines of 36 bytes.
TEST(UniqueItemTable, TextsFitTheirFields) {
  std::set<std::string> names;
  for (int i = 0; i < UNIQUE_ITEM_COUNT; i++) {
    const UniqueItemRow& row = unique_item_table[i];
    SCOPED_TRACE(i);
    EXPECT_TRUE(sjis_fields::well_formed(row.name));
    EXPECT_TRUE(sjis_fields::fits(row.name, 67 - std::strlen("★")));
    EXPECT_TRUE(names.insert(row.name).second);
    EXPECT_STRNE(row.description, "");
    EXPECT_TRUE(sjis_fields::full_width_only(row.description));
    EXPECT_LE(std::strlen(row.description), 100u);
  }
}

}  // namespace
