// The item kinds: identities, the rows as shipped, permissions, task types and text fields.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data/run_knowledge.h"
#include "data/sjis_fields.h"
#include "data/item_table.h"

namespace {

// Kinds whose rows are gaps in the numbering: 14 written out plus the 19 from 141 to 159 make the
// 33 that the first test counts. Several tests skip or branch on this set, so giving one of these
// rows a real item means taking its number out here and lowering that count.
const std::set<int> kEmptyKinds = [] {
  std::set<int> kinds = {27, 28, 29, 76, 77, 78, 79, 108, 109, 117, 118, 119, 170, 175};
  for (int k = 141; k <= 159; k++) kinds.insert(k);
  return kinds;
}();

// Turns a missing task into an empty string, so expected values can write "" where a column holds
// null. Returning std::string also makes EXPECT_EQ compare the characters and not the pointers.
std::string task_name(const TaskType* type) { return type ? type->name : ""; }

TEST(ItemTable, RowIndexIsTheKindAndEmptyRowsAreBlank) {
  EXPECT_EQ(kEmptyKinds.size(), 33u);
  for (int kind = 0; kind < ITEM_KIND_COUNT; kind++) {
    const ItemRow& row = item_table[kind];
    SCOPED_TRACE(kind);
    // Both item_table and item_knowledge are indexed by kind, so a row inserted or dropped in the
    // middle would shift all the later ones; this catches the first shifted row.
    EXPECT_EQ(row.id, kind);
    if (kEmptyKinds.count(kind)) {
      EXPECT_EQ(row.category, CAT_SPECIAL);
      EXPECT_EQ(row.price, 0);
      EXPECT_STREQ(row.kind_name, "");
      EXPECT_STREQ(row.initial_unidentified_name, "");
      EXPECT_EQ(row.listed, 0);
      EXPECT_EQ(row.use_effect, nullptr);
      for (uint8_t p : row.permissions) EXPECT_EQ(p, 0);
    } else {
      EXPECT_STRNE(row.kind_name, "");
      EXPECT_NE(row.use_effect, nullptr);
    }
    // What the run knows starts clear, under the initial unidentified name.
    const ItemKnowledge& known = item_knowledge[row.id];
    // This reads the shared item_knowledge table itself, so it holds only while nothing run
    // earlier in the process has identified or named a kind.
    EXPECT_EQ(known.kind_identified, 0);
    EXPECT_EQ(known.kind_named, 0);
    EXPECT_STREQ(known.player_name, "");
    EXPECT_STREQ(known.unidentified_name, row.initial_unidentified_name);
  }
}

TEST(ItemTable, CatalogueHas173KindsInTableOrder) {
  int listed = 0;
  std::set<int> unlisted;
  for (int kind = 0; kind < ITEM_KIND_COUNT; kind++) {
    // listed doubles as the count so far and as the index the next listed kind must have. Kinds 0
    // to 26 take indexes 0 to 26, the gap 27 to 29 takes none, and so kind 30 must answer to index
    // 27.
    if (item_table[kind].listed) {
      EXPECT_EQ(item_kind_by_index(listed), kind);
      listed++;
    } else if (!kEmptyKinds.count(kind)) {
      unlisted.insert(kind);
    }
  }
  EXPECT_EQ(listed, ITEM_LISTED_COUNT);
  EXPECT_EQ(unlisted, (std::set<int>{114, 115, 176, 177, 182, 211, 212, 213, 214, 215}));
  EXPECT_EQ(item_kind_by_index(0), 0);
  // Index 172 is the last of 173 and gives kind 210, since 211 to 215 are unlisted. One past the
  // end and a negative index must both give -1, which cannot be confused with kind 0.
  EXPECT_EQ(item_kind_by_index(172), 210);
  EXPECT_EQ(item_kind_by_index(173), -1);
  EXPECT_EQ(item_kind_by_index(-1), -1);
}

// A run of kinds that share a category and a set of permitted actions. Both ends belong to the
// run, and actions holds the indexes into permissions that must be 1.
struct KindRange {
  int first, last, category;
  std::vector<int> actions;
};

TEST(ItemTable, CategoriesAndPermissionsByKindRange) {
  // The runs cover the 183 real kinds once each and step round the empty ones. A new kind in a gap
  // needs a run of its own or a widened one, or its permissions go unchecked.
  const KindRange ranges[] = {
      {0, 26, CAT_GRASS, {0, 1, 10, 11, 12}},
      {30, 75, CAT_STAFF, {0, 7, 9, 10, 11, 12}},
      {80, 107, CAT_SCROLL, {0, 8, 10, 11, 12}},
      {110, 116, CAT_MAGIC_STONE, {0, 5, 10, 11}},
      {120, 131, CAT_WEAPON, {0, 4, 6, 9, 10, 11, 12, 13}},
      {132, 139, CAT_SHIELD, {0, 4, 6, 10, 11, 12, 13}},
      {140, 140, CAT_RING, {0, 4, 6, 10, 11, 12, 13}},
      {160, 165, CAT_ARROW, {0, 3, 9, 10}},
      {166, 169, CAT_BREAD, {0, 2, 10, 11}},
      {171, 174, CAT_MANA, {0, 2, 10, 11}},
      {176, 176, CAT_COIN, {0, 10, 11}},
      {177, 182, CAT_ORB, {0, 10, 11}},
      {183, 210, CAT_MEAT, {0, 2, 10, 11}},
      {211, 213, CAT_SPECIAL, {16}},
      {214, 214, CAT_SPECIAL, {}},
      {215, 215, CAT_SPECIAL, {0, 9, 10, 11}},
  };
  for (const KindRange& range : ranges) {
    for (int kind = range.first; kind <= range.last; kind++) {
      if (kEmptyKinds.count(kind)) continue;
      SCOPED_TRACE(kind);
      EXPECT_EQ(item_table[kind].category, range.category);
      // Every action is compared, not just the listed ones, so a permission too many fails as
      // surely as a missing one. For arrow kind 160 the list {0, 3, 9, 10} expects 1 at action 3
      // and 0 at action 4; the empty list of kind 214 expects 0 throughout.
      for (int action = 0; action < ITEM_ACTION_COUNT; action++) {
        bool allowed = false;
        for (int a : range.actions) allowed |= a == action;
        EXPECT_EQ(item_table[kind].permissions[action], allowed ? 1 : 0) << "action " << action;
      }
    }
  }
}

// The expected columns of one row. An empty use_effect or staff_action means that the row holds no
// task, since the row's side goes through task_name.
struct ItemCase {
  int kind;
  int category, price, base_main, base_sub;
  const char* kind_name;
  const char* unidentified_name;
  const char* use_effect;
  const char* staff_action;
  AbilityPair pairs[3];
};

TEST(ItemTable, RowsAsShipped) {
  // Samples from each category, often the ends of its run. The strings are compared byte for byte
  // with the table, so this file and the table must be compiled to the same character encoding,
  // and task names must keep their exact spelling, tas_ or task_ included. The pair {218, 0} is a
  // slot without an ability; a row may also hold the same pair in two or three slots, as kinds 21
  // and 0 do.
  const ItemCase cases[] = {
      {0, CAT_GRASS, 2000, 0, 0, "力上昇の草", "透明な草", "tas_exe_eff_power_up", "", {{83, 2}, {83, 2}, {83, 2}}},
      {5, CAT_GRASS, 1000, 0, 0, "爆発草", "まがった草", "tas_exe_eff_bomb", "", {{11, 5}, {44, 5}, {94, 1}}},
      {6, CAT_GRASS, 1000, 0, 0, "薬草", "青い草", "tas_exe_eff_medical_s", "", {{19, 1}, {50, 1}, {92, 3}}},
      {21, CAT_GRASS, 1000, 0, 0, "透明草", "クリーム色の草", "tas_exe_eff_toumei", "", {{18, 1}, {49, 1}, {49, 1}}},
      {23, CAT_GRASS, 2000, 0, 0, "忘却の草", "紅白の草", "tas_exe_eff_boukyaku", "", {{8, 10}, {41, 10}, {62, 100}}},
      {26, CAT_GRASS, 2000, 0, 0, "レベルアップの草", "青緑の草", "tas_exe_eff_level_upmax", "",
       {{113, 3}, {113, 3}, {113, 3}}},
      {30, CAT_STAFF, 1000, 0, 0, "弱炎の杖", "樫の杖", "tas_exe_eff_fire1", "tas_exe_act_fireball1",
       {{218, 0}, {218, 0}, {218, 0}}},
      {53, CAT_STAFF, 1400, 0, 0, "場所がえの杖", "椿の杖", "task_exe_eff_c_place", "tas_exe_act_spell",
       {{218, 0}, {218, 0}, {218, 0}}},
      {64, CAT_STAFF, 15000, 0, 0, "高価な杖", "赤い杖", "tas_exe_eff_no", "tas_exe_act_spell",
       {{218, 0}, {218, 0}, {218, 0}}},
      {66, CAT_STAFF, 1400, 0, 0, "壁破壊の杖", "銀色の杖", "tas_exe_eff_kabehakai", "tas_exe_act_breakwallspell",
       {{218, 0}, {218, 0}, {218, 0}}},
      {75, CAT_STAFF, 1200, 0, 0, "マジックダウンの杖", "陶器の杖", "tas_exe_eff_magic_down_skill", "tas_exe_act_spell",
       {{218, 0}, {218, 0}, {218, 0}}},
      {80, CAT_SCROLL, 2000, 0, 0, "火炎の巻物", "竜の絵の巻物", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
      {107, CAT_SCROLL, 2000, 0, 0, "亜空間の巻物", "皿の絵の巻物", "tas_exe_eff_throwitem", "",
       {{218, 0}, {218, 0}, {218, 0}}},
      {110, CAT_MAGIC_STONE, 30000, 0, 0, "火の魔石", "", "tas_exe_eff_throwitem", "", {{114, 10}, {114, 10}, {114, 10}}},
      {114, CAT_MAGIC_STONE, 20000, 0, 0, "光の魔石", "", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
      {116, CAT_MAGIC_STONE, 40000, 0, 0, "虚無の魔石", "", "tas_exe_eff_throwitem", "",
       {{118, 10}, {118, 10}, {118, 10}}},
      {120, CAT_WEAPON, 4000, 8, 0, "メイス", "", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
      {125, CAT_WEAPON, 4000, 10, -3, "クレイモア", "", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
      {131, CAT_WEAPON, 5000, 13, -8, "プージ", "", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
      {132, CAT_SHIELD, 4000, 4, 12, "円盾", "", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
      {136, CAT_SHIELD, 4000, 12, -15, "重盾", "", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
      {140, CAT_RING, 5000, 0, 0, "指輪", "", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
      {160, CAT_ARROW, 100, 0, 0, "骨の矢", "", "tas_exe_eff_normal_arrow", "", {{218, 0}, {218, 0}, {218, 0}}},
      {163, CAT_ARROW, 500, 0, 0, "貫通の矢", "", "tas_exe_eff_pentration_arrow", "", {{218, 0}, {218, 0}, {218, 0}}},
      {165, CAT_ARROW, 500, 0, 0, "火炎の矢", "", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
      {169, CAT_BREAD, 200, 0, 0, "腐ったパン", "", "tas_exe_eff_throwitem", "", {{71, 1}, {71, 1}, {71, 1}}},
      {174, CAT_MANA, 200, 0, 0, "腐ったマナ", "", "tas_exe_eff_throwitem", "", {{73, 5}, {73, 5}, {73, 5}}},
      {176, CAT_COIN, 0, 0, 0, "コイン", "", "tas_exe_eff_throwitem", "", {{74, 2}, {74, 2}, {74, 2}}},
      {177, CAT_ORB, 50000, 0, 0, "希望の宝珠", "", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
      {182, CAT_ORB, 30000, 0, 0, "奇跡の宝珠", "", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
      {183, CAT_MEAT, 500, 0, 0, "スライムの肉", "", "tas_exe_eff_poison", "", {{76, 1}, {76, 1}, {76, 1}}},
      {188, CAT_MEAT, 500, 0, 0, "キララの肉", "", "task_exe_eff_kotei_mpdamage", "", {{76, 1}, {76, 1}, {76, 1}}},
      {197, CAT_MEAT, 500, 0, 0, "ビホルダーの肉", "", "tas_exe_eff_enemy_curese_object", "", {{76, 1}, {76, 1}, {76, 1}}},
      {209, CAT_MEAT, 500, 0, 0, "マイカロースト", "", "tas_exe_eff_maika_recovery", "", {{76, 1}, {76, 1}, {76, 1}}},
      {210, CAT_MEAT, 5000, 0, 0, "スーパーロースト", "", "tas_exe_eff_superrost_recovery", "", {{76, 5}, {76, 5}, {76, 5}}},
      {211, CAT_SPECIAL, 0, 0, 0, "階段", "", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
      {213, CAT_SPECIAL, 0, 0, 0, "魔方陣", "", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
      {214, CAT_SPECIAL, 0, 0, 0, "ミルネ", "", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
      {215, CAT_SPECIAL, 100, 0, 0, "たいまつ", "", "tas_exe_eff_throwitem", "", {{218, 0}, {218, 0}, {218, 0}}},
  };
  for (const ItemCase& c : cases) {
    const ItemRow& row = item_table[c.kind];
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(row.category, c.category);
    EXPECT_EQ(row.price, c.price);
    EXPECT_EQ(row.base_main, c.base_main);
    EXPECT_EQ(row.base_sub, c.base_sub);
    EXPECT_STREQ(row.kind_name, c.kind_name);
    EXPECT_STREQ(row.initial_unidentified_name, c.unidentified_name);
    EXPECT_EQ(task_name(row.use_effect), c.use_effect);
    EXPECT_EQ(task_name(row.staff_action), c.staff_action);
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(row.pairs[i].id, c.pairs[i].id) << "pair " << i;
      EXPECT_EQ(row.pairs[i].value, c.pairs[i].value) << "pair " << i;
    }
  }
}

// Each kind the code names is the row its name says, and a stretch's first and last kinds are
// the rows at its ends: a name on the wrong number would give, drop or test for another kind.
TEST(ItemTable, NamedKindsAreTheirRows) {
  struct Case {
    int kind;
    const char* name;
  };
  // Two constants may stand for one row: ITEM_WEAPON_FIRST and ITEM_MACE both expect メイス. The
  // names are unique but for the two stairs rows, so a match fixes the kind number, except that
  // ITEM_STAIRS_UP and ITEM_STAIRS may each be 211 or 212 here.
  const Case cases[] = {
      {ITEM_HP_DOWN_GRASS, "ＨＰ低下の草"},
      {ITEM_GRASS_LAST, "レベルアップの草"},
      {ITEM_STAFF_FIRST, "弱炎の杖"},
      {ITEM_MP_SWAP_STAFF, "ＭＰ交換の杖"},
      {ITEM_SPLIT_STAFF, "分裂の杖"},
      {ITEM_STAFF_LAST, "マジックダウンの杖"},
      {ITEM_SCROLL_FIRST, "火炎の巻物"},
      {ITEM_KIND_SCROLL_UNCURSE, "解呪の巻物"},
      {ITEM_SUMMON_SCROLL, "召喚の巻物"},
      {ITEM_FIRE_STONE, "火の魔石"},
      {ITEM_EARTH_STONE, "土の魔石"},
      {ITEM_WEAPON_FIRST, "メイス"},
      {ITEM_MACE, "メイス"},
      {ITEM_SCEPTRE, "セプター"},
      {ITEM_DAGGER, "ダガー"},
      {ITEM_KATANA, "カタナ"},
      {ITEM_WEAPON_LAST, "プージ"},
      {ITEM_SHIELD_FIRST, "円盾"},
      {ITEM_SHIELD_LAST, "聖盾"},
      {ITEM_RING, "指輪"},
      {ITEM_ARROW_FIRST, "骨の矢"},
      {ITEM_BONE_ARROW, "骨の矢"},
      {ITEM_SILVER_ARROW, "銀の矢"},
      {ITEM_STATUS_ARROW, "状態変化の矢"},
      {ITEM_PIERCING_ARROW, "貫通の矢"},
      {ITEM_IRON_ARROW, "鉄の矢"},
      {ITEM_FIRE_ARROW, "火炎の矢"},
      {ITEM_BREAD, "パン"},
      {ITEM_SMALL_BREAD, "小さいパン"},
      {ITEM_LARGE_BREAD, "大きいパン"},
      {ITEM_ROTTEN_BREAD, "腐ったパン"},
      {ITEM_MANA, "マナ"},
      {ITEM_SMALL_MANA, "小さいマナ"},
      {ITEM_LARGE_MANA, "大きいマナ"},
      {ITEM_ROTTEN_MANA, "腐ったマナ"},
      {ITEM_COIN, "コイン"},
      {ITEM_MAGIC_ORB, "魔力の宝珠"},
      {ITEM_EARTH_ORB, "大地の宝珠"},
      {ITEM_LIFE_ORB, "生命の宝珠"},
      {ITEM_WISDOM_ORB, "知恵の宝珠"},
      {ITEM_MIRACLE_ORB, "奇跡の宝珠"},
      {ITEM_SLIME_MEAT, "スライムの肉"},
      {ITEM_SQUID_MEAT, "イカの肉"},
      {ITEM_MAIKA_ROAST, "マイカロースト"},
      {ITEM_SUPER_ROAST, "スーパーロースト"},
      {ITEM_STAIRS_UP, "階段"},
      {ITEM_STAIRS, "階段"},
      {ITEM_MAGIC_CIRCLE, "魔方陣"},
      {ITEM_MIRUNE, "ミルネ"},
      {ITEM_TORCH, "たいまつ"},
  };
  for (const Case& c : cases) EXPECT_STREQ(item_table[c.kind].kind_name, c.name) << "kind " << c.kind;
}

TEST(ItemTable, ScrollsReadWithOrWithoutATarget) {
  // The scroll kinds that must be marked READ_PICK_ITEM; the other scrolls must be READ_NO_TARGET,
  // so a new scroll that picks an item has to be added here.
  const std::set<int> pick_item = {83, 87, 89, 90, 91, 96};
  for (int kind = 0; kind < ITEM_KIND_COUNT; kind++) {
    const ItemRow& row = item_table[kind];
    SCOPED_TRACE(kind);
    if (row.category != CAT_SCROLL) {
      EXPECT_EQ(row.read_target, READ_NOT_A_SCROLL);
      EXPECT_EQ(row.read_effect, nullptr);
      EXPECT_EQ(row.read_action, nullptr);
      continue;
    }
    ASSERT_NE(row.read_effect, nullptr);
    // The target mode and read_action go together: a picked item leaves the action null, while
    // reading without a target needs both an effect and an action. Scroll 83 has only its effect,
    // scroll 80 has both.
    if (pick_item.count(kind)) {
      EXPECT_EQ(row.read_target, READ_PICK_ITEM);
      EXPECT_EQ(row.read_action, nullptr);
    } else {
      EXPECT_EQ(row.read_target, READ_NO_TARGET);
      EXPECT_NE(row.read_action, nullptr);
    }
  }
  struct ScrollCase {
    int kind;
    const char* read_effect;
    const char* read_action;
  };
  // read_effect is separate from use_effect: scroll 80 has tas_exe_eff_fire1 here, while its
  // use_effect in RowsAsShipped is tas_exe_eff_throwitem. An empty read_action stands for null.
  const ScrollCase scrolls[] = {
      {80, "tas_exe_eff_fire1", "tas_exe_act_roomatack"},
      {83, "task_exe_eff_sikibetu_object", ""},
      {95, "tas_exe_eff_objectbomb", "tas_exe_act_room_object"},
      {97, "tas_exe_eff_seireiou_thunder", "tas_exe_act_noreflex_roomatack"},
      {99, "task_exe_eff_hp_stolen_d", "tas_exe_act_noreflex_roomatack"},
      {107, "tas_exe_eff_warp", "tas_exe_act_roomatack"},
  };
  for (const ScrollCase& c : scrolls) {
    EXPECT_EQ(task_name(item_table[c.kind].read_effect), c.read_effect) << c.kind;
    EXPECT_EQ(task_name(item_table[c.kind].read_action), c.read_action) << c.kind;
  }
}

// Effect columns name effect tasks and action columns action tasks; a swap would start the wrong
// kind of task.
TEST(ItemTable, TaskColumnsNameTasksOfTheirKind) {
  // Compares only as many characters as the prefix has. It reads type->name at once, so each call
  // below sits behind a null check.
  auto starts = [](const TaskType* type, const char* prefix) {
    return std::strncmp(type->name, prefix, std::strlen(prefix)) == 0;
  };
  for (const ItemRow& row : item_table) {
    SCOPED_TRACE(row.id);
    if (row.use_effect) {
      EXPECT_TRUE(starts(row.use_effect, "tas_exe_eff_") || starts(row.use_effect, "task_exe_eff_"));
    }
    if (row.read_effect) {
      EXPECT_TRUE(starts(row.read_effect, "tas_exe_eff_") || starts(row.read_effect, "task_exe_eff_"));
    }
    if (row.staff_action) {
      EXPECT_TRUE(starts(row.staff_action, "tas_exe_act_"));
    }
    if (row.read_action) {
      EXPECT_TRUE(starts(row.read_action, "tas_exe_act_"));
    }
    // Comparing the two truth values checks both directions: each staff has a staff action, and a
    // row of another category has none.
    EXPECT_EQ(row.staff_action != nullptr, row.category == CAT_STAFF);
  }
}

TEST(ItemTable, AbilityPairsAreValidIds) {
  for (const ItemRow& row : item_table) {
    // Id 0 is a valid ability, so a zeroed slot does not count as unused: it fails below because a
    // real id needs a value above 0. Rows without abilities, the empty ones included, must hold
    // ABIL_NONE with value 0 in all three slots.
    for (const AbilityPair& pair : row.pairs) {
      SCOPED_TRACE(row.id);
      EXPECT_GE(pair.id, 0);
      EXPECT_LE(pair.id, ABIL_NONE);
      if (pair.id == ABIL_NONE) {
        EXPECT_EQ(pair.value, 0);
      } else {
        EXPECT_GT(pair.value, 0);
      }
    }
  }
}

// Unidentified names are shuffled within a category, so two equal ones would give a kind away;
// kind names are what the player names and sorts by (the two stairs rows share theirs).
TEST(ItemTable, NamesAreDistinctAndWholeShiftJis) {
  std::set<std::string> kind_names;
  // One set for each category, indexed by its number, so the size must stay above the highest
  // category number that carries unidentified names. Separate sets let two categories share a
  // name.
  std::set<std::string> unidentified[14];
  for (const ItemRow& row : item_table) {
    SCOPED_TRACE(row.id);
    EXPECT_TRUE(sjis_fields::well_formed(row.kind_name));
    EXPECT_TRUE(sjis_fields::well_formed(row.initial_unidentified_name));
    // insert reports false for a name already present. Row 212 is left out because it repeats the
    // name of 211, which the last check of this test confirms.
    if (row.kind_name[0] && row.id != 212) {
      EXPECT_TRUE(kind_names.insert(row.kind_name).second);
    }
    if (row.initial_unidentified_name[0]) {
      EXPECT_TRUE(row.category == CAT_GRASS || row.category == CAT_STAFF || row.category == CAT_SCROLL);
      EXPECT_TRUE(unidentified[row.category].insert(row.initial_unidentified_name).second);
    }
  }
  // Each size equals the length of the category's run, 0 to 26, 30 to 75 and 80 to 107, so every
  // grass, staff and scroll has an unidentified name; a blank one would leave its set one short.
  EXPECT_EQ(unidentified[CAT_GRASS].size(), 27u);
  EXPECT_EQ(unidentified[CAT_STAFF].size(), 46u);
  EXPECT_EQ(unidentified[CAT_SCROLL].size(), 28u);
  EXPECT_STREQ(item_table[211].kind_name, item_table[212].kind_name);
}

// Descriptions show on two message lines of 50 columns and as database lines of 36 bytes, so
// they hold whole two-byte characters only and at most 100 bytes.
TEST(ItemTable, DescriptionsFitTheMessageWindow) {
  EXPECT_STREQ(item_table[0].description, "腕力が上がる。");
  EXPECT_STREQ(item_table[5].description, "爆発する成分で構成されている危険な草。");
  for (const ItemRow& row : item_table) {
    SCOPED_TRACE(row.id);
    if (!row.kind_name[0]) {
      EXPECT_STREQ(row.description, "");
      continue;
    }
    EXPECT_STRNE(row.description, "");
    // A single one-byte character would shift all that follow to odd offsets, and a cut after 36
    // bytes could then split a character. The 100 bytes are two lines of 50, that is 50
    // characters; 腕力が上がる。 takes 14.
    EXPECT_TRUE(sjis_fields::full_width_only(row.description));
    EXPECT_LE(std::strlen(row.description), 100u);
  }
}

}  // namespace
