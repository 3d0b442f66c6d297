// The item tables against the ability and monster tables they point into.
#include <gtest/gtest.h>

#include "data/ability_table.h"
#include "data/equip_ability_table.h"
#include "data/item_table.h"
#include "data/item_weights.h"
#include "data/monster_table.h"
#include "data/unique_item_table.h"

namespace {

void expect_ability(const AbilityPair& pair, const char* where, int row) {
  if (pair.id == ABIL_NONE) return;
  ASSERT_GE(pair.id, 0) << where << " " << row;
  ASSERT_LT(pair.id, ABILITY_IDS) << where << " " << row;
  EXPECT_STRNE(ability_table[pair.id].label, "") << where << " " << row << " id " << pair.id;
}

TEST(ItemCrossReferences, AbilityIdsNameDefinedAbilities) {
  for (const ItemRow& row : item_table) {
    for (const AbilityPair& pair : row.pairs) expect_ability(pair, "kind", row.id);
  }
  for (int i = 0; i < UNIQUE_ITEM_COUNT; i++) {
    for (const AbilityPair& pair : unique_item_table[i].pairs) expect_ability(pair, "unique", i);
  }
}

// A new plain item is named by its one ability's prefix and the kind name, so every ability that
// equipment can roll needs a prefix.
TEST(ItemCrossReferences, RollableAbilitiesHaveNamePrefixes) {
  for (int id = 0; id < EQUIP_ABILITY_IDS; id++) {
    for (int k = 0; k < EQUIP_KIND_COUNT; k++) {
      if (equip_ability_table[k][id].weight == 0) continue;
      EXPECT_STRNE(ability_table[id].prefix, "") << "id " << id;
      break;
    }
  }
}

// A meat revives as the species it came from; the two roasts revive as squid.
TEST(ItemCrossReferences, RevivalRowsAreTheMeatsOwnSpecies) {
  for (const RevivalRow& row : revival_table) {
    int meat = row.meat_kind >= 209 ? 204 : row.meat_kind;
    for (int32_t monster : row.monster_row) {
      ASSERT_LT(monster, MONSTER_STATIC_ROWS);
      EXPECT_EQ(monster_table[monster].meat, meat) << "meat " << row.meat_kind << " row " << monster;
    }
  }
}

// Monsters drop kinds that exist; their meat is a meat kind.
TEST(ItemCrossReferences, MonsterDropsAndMeatsAreItemKinds) {
  for (int i = 0; i < MONSTER_STATIC_ROWS; i++) {
    const MonsterRow& row = monster_table[i];
    SCOPED_TRACE(i);
    if (row.drop < ITEM_KIND_COUNT) {
      EXPECT_STRNE(item_table[row.drop].kind_name, "");
    } else {
      EXPECT_LE(row.drop, MONSTER_DROP_UNIQUE);
    }
    if (row.meat != MONSTER_MEAT_NONE) {
      EXPECT_EQ(item_table[row.meat].category, CAT_MEAT);
    }
  }
}

}  // namespace
