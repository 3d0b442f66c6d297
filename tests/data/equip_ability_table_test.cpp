// What abilities new equipment can roll: entry identities, weight sums, value sets.
#include <gtest/gtest.h>

#include <vector>

#include "data/equip_ability_table.h"

namespace {

std::vector<int> ids(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> out;
  for (auto [first, last] : ranges)
    for (int id = first; id <= last; id++) out.push_back(id);
  return out;
}

struct ValueSet {
  int values[EQUIP_VALUE_COUNT];
  std::vector<int> ids;
};

const std::vector<ValueSet>& value_sets() {
  static const std::vector<ValueSet> sets = {
      {{7, 9, 11, 13, 15, 17, 19, 21, 23, 25},
       ids({{0, 2}, {6, 8}, {10, 17}, {21, 21}, {33, 35}, {39, 41}, {43, 48}, {52, 52}})},
      {{4, 5, 6, 7, 8, 9, 10, 11, 13, 15}, {3, 4, 9, 36, 37, 42, 92}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {5, 38}},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       ids({{18, 18}, {23, 23}, {26, 31}, {49, 49}, {53, 53}, {69, 70}, {94, 99}, {101, 112}, {135, 135},
            {176, 176}, {188, 191}, {196, 196}})},
      {{1, 1, 2, 2, 3, 3, 4, 4, 5, 5}, {19, 50, 74, 75, 77}},
      {{1, 1, 1, 1, 1, 1, 1, 1, 2, 2}, {20, 51}},
      {{10, 10, 10, 10, 20, 20, 20, 20, 30, 30}, {54}},
      {{60, 70, 80, 90, 100, 100, 100, 100, 100, 100}, ids({{55, 68}})},
      {{1, 1, 1, 2, 2, 2, 3, 3, 3, 4}, {71, 79, 83, 84, 85}},
      {{1, 1, 1, 1, 1, 2, 2, 2, 2, 3}, {72, 76}},
      {{1, 2, 2, 3, 4, 4, 5, 6, 6, 7}, {78, 80}},
      {{3, 6, 9, 12, 15, 18, 21, 24, 27, 30}, {81, 82}},
      {{10, 10, 10, 20, 20, 20, 30, 30, 30, 40}, ids({{86, 91}, {93, 93}})},
      {{3, 4, 5, 6, 7, 8, 9, 10, 15, 50}, {100}},
      {{10, 11, 12, 13, 14, 15, 16, 17, 18, 20}, {113}},
      {{16, 17, 18, 19, 20, 21, 22, 23, 24, 25}, ids({{114, 118}})},
      {{1, 1, 1, 1, 2, 2, 2, 2, 3, 3}, {124, 125}},
      {{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, ids({{126, 130}})},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 9}, {136}},
  };
  return sets;
}

TEST(EquipAbilityTable, EntryIdsAndWeightSumsPerKind) {
  const int sums[EQUIP_KIND_COUNT] = {52780, 37045, 47880, 40100, 35948, 42570, 38200, 42950, 52150, 52070, 51430,
                                      51600, 35100, 33780, 33140, 29800, 33260, 35200, 38700, 35935, 5667};
  for (int k = 0; k < EQUIP_KIND_COUNT; k++) {
    int sum = 0;
    for (int id = 0; id < EQUIP_ABILITY_IDS; id++) {
      EXPECT_EQ(equip_ability_table[k][id].id, id);
      EXPECT_GE(equip_ability_table[k][id].weight, 0);
      sum += equip_ability_table[k][id].weight;
    }
    EXPECT_EQ(sum, sums[k]) << "kind " << EQUIP_KIND_FIRST + k;
  }
}

// Every id that some kind can roll has its value set, the same on every kind; ids outside the
// sets never roll.
TEST(EquipAbilityTable, ValuesAreTheSameOnEveryKind) {
  bool in_a_set[EQUIP_ABILITY_IDS] = {};
  int count = 0;
  for (const ValueSet& set : value_sets()) {
    for (int id : set.ids) {
      in_a_set[id] = true;
      count++;
      for (int k = 0; k < EQUIP_KIND_COUNT; k++) {
        if (equip_ability_table[k][id].weight == 0) continue;
        for (int v = 0; v < EQUIP_VALUE_COUNT; v++) {
          EXPECT_EQ(equip_ability_table[k][id].values[v], set.values[v]) << "id " << id << " kind " << 120 + k;
        }
      }
    }
  }
  EXPECT_EQ(count, 129);
  for (int id = 0; id < EQUIP_ABILITY_IDS; id++) {
    if (in_a_set[id]) continue;
    for (int k = 0; k < EQUIP_KIND_COUNT; k++) EXPECT_EQ(equip_ability_table[k][id].weight, 0) << id;
  }
}

TEST(EquipAbilityTable, HeadlineWeights) {
  const EquipAbilityEntry* mace = equip_ability_table[120 - EQUIP_KIND_FIRST];
  EXPECT_EQ(mace[77].weight, 20000);
  EXPECT_EQ(mace[78].weight, 8000);
  for (int id = 0; id <= 17; id++) EXPECT_EQ(mace[id].weight, 100) << id;
  for (int id = 114; id <= 118; id++) EXPECT_EQ(mace[id].weight, 1000) << id;
  const EquipAbilityEntry* round_shield = equip_ability_table[132 - EQUIP_KIND_FIRST];
  EXPECT_EQ(round_shield[79].weight, 15000);
  EXPECT_EQ(round_shield[80].weight, 8000);
  for (int id : {33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48})
    EXPECT_EQ(round_shield[id].weight, 200) << id;
  const EquipAbilityEntry* ring = equip_ability_table[140 - EQUIP_KIND_FIRST];
  int carried = 0;
  for (int id = 0; id < EQUIP_ABILITY_IDS; id++) {
    if (ring[id].weight == 0) continue;
    carried++;
    EXPECT_GE(ring[id].weight, 7) << id;
    EXPECT_LE(ring[id].weight, 100) << id;
  }
  EXPECT_EQ(carried, 118);
  EXPECT_EQ(ring[176].weight, 100);
  EXPECT_EQ(ring[188].weight, 10);
}

// Weapons roll mostly attack, shields mostly defence: the headline id outweighs every other.
TEST(EquipAbilityTable, EachKindLeansOnItsOwnStat) {
  for (int kind = 120; kind <= 139; kind++) {
    const EquipAbilityEntry* row = equip_ability_table[kind - EQUIP_KIND_FIRST];
    int headline = kind <= 131 ? 77 : 79;
    int other = kind <= 131 ? 79 : 77;
    EXPECT_EQ(row[other].weight, 0) << kind;
    for (int id = 0; id < EQUIP_ABILITY_IDS; id++) {
      if (id != headline && id != 78 && id != 80) {
        EXPECT_LT(row[id].weight, row[headline].weight) << kind << " " << id;
      }
    }
  }
}

// New equipment draws its abilities by walking a kind's 218 entries in id order, so every entry
// must stay as it is. The fingerprint (FNV-1a over each entry's id, weight and ten values, kind by
// kind, as little-endian words) was taken from the table before its weights were written as
// shared lists with per-kind changes; it guards against change, not for the numbers being right.
TEST(EquipAbilityTable, EntriesAreUnchangedWordForWord) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](int32_t v) {
    for (int b = 0; b < 4; b++) {
      h ^= static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b));
      h *= 1099511628211ull;
    }
  };
  for (const auto& kind : equip_ability_table)
    for (const EquipAbilityEntry& e : kind) {
      mix(e.id);
      mix(e.weight);
      for (int32_t v : e.values) mix(v);
    }
  EXPECT_EQ(h, 0x1f75e1c685db3041ull);
}

}  // namespace
