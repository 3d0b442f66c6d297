// The skill table against the game's fixed rows, and the shape every row must keep so that the
// skill lists, the help line and the melee hit can trust it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "core/task_types.h"
#include "data/skill_table.h"
#include "data/sjis_text.h"

namespace {

// Checks the skill table from two sides: literal names, costs, messages and task types for chosen
// rows, and rules that each of the 146 rows must meet. Action, effect and enchant types are
// compared by address, since distinct task types can share a name; their names are read to tell
// action types from effect types. Element and action totals are fixed numbers, so adding or
// changing a skill can mean updating them along with its row. The tests change nothing, so their
// order does not matter.
TEST(SkillTable, RowsAreIndexedByIdAndNamed) {
  // The literal 146 makes a table that grew or shrank fail at once, whatever SKILL_COUNT says.
  // Other tests here rely on 145 being a valid row.
  ASSERT_EQ(sizeof(skill_table) / sizeof(skill_table[0]), 146u);
  for (int i = 0; i < SKILL_COUNT; ++i) {
    EXPECT_EQ(skill_table[i].id, i);
    EXPECT_GT(std::strlen(skill_table[i].name), 0u) << "row " << i;
    EXPECT_GT(std::strlen(skill_table[i].description), 0u) << "row " << i;
    EXPECT_GE(skill_table[i].mp_cost, 0) << "row " << i;
  }
}

// One expected row. A null action, effect or enchant is itself an expectation and not a column
// left open: row 70 must have none of the three.
struct FixedRow {
  int row;
  const char* name;
  int mp;
  int element;
  const TaskType* action;
  const TaskType* effect;
  const TaskType* enchant;
};

TEST(SkillTable, FixedRowsMatchTheGameData) {
  // Effect and enchant are separate columns: row 2 has the same fire in both, row 7 has the single
  // meteor as its effect but the big fire as its enchant, and row 1 has an effect with no enchant.
  const FixedRow rows[] = {
      {0, "通常攻撃", 0, 6, &tas_exe_act_atnormal, &tas_exe_eff_normalat, nullptr},
      {1, "回転斬り", 20, 3, &tas_exe_act_abareru, &tas_exe_eff_normalat, nullptr},
      {2, "ファイヤーボール１", 20, 0, &tas_exe_act_fireball1, &tas_exe_eff_fire1, &tas_exe_eff_fire1},
      {5, "爆発", 50, 0, &tas_exe_act_me, &tas_exe_eff_bomb, &tas_exe_eff_bomb},
      {6, "混乱", 48, 3, &tas_exe_act_skill_front, &tas_exe_eff_confuse, &tas_exe_eff_confuse},
      {7, "メテオ", 50, 0, &tas_exe_act_meteo, &tas_exe_act_meteo_one, &tas_exe_eff_bigfire},
      {8, "ファイヤーバーン", 50, 0, &tas_exe_act_firebarn, nullptr, &tas_exe_eff_bigfire},
      {9, "ファイヤーブラスト", 80, 0, &tas_exe_act_roomatack, &tas_exe_eff_fire1, &tas_exe_eff_fire1},
      {17, "サンダーボルト", 60, 1, &tas_exe_act_thunder, &tas_exe_eff_thunder, &tas_exe_eff_thunder},
      {18, "マジックアロー", 30, 1, &tas_exe_act_magicarrow, &tas_exe_eff_iron_arrow,
       &tas_exe_eff_iron_arrow},
      {28, "ダッシュ斬り", 45, 1, &tas_exe_act_dash, &tas_exe_eff_normalat, nullptr},
      {42, "ダークメテオ", 45, 0, &tas_exe_act_meteo, &tas_exe_act_darkmeteo_one,
       &tas_exe_eff_darkbigfire},
      {50, "ランダムに矢を撃つ", 50, 6, &tas_exe_act_randamarrow_enemy, nullptr, nullptr},
      {51, "通常の矢を撃つ", 20, 6, &tas_exe_act_normalarrow_enemy, nullptr, nullptr},
      {52, "銀の矢を撃つ", 30, 6, &tas_exe_act_silverarrow_enemy, nullptr, nullptr},
      {53, "状態変化の矢を撃つ", 30, 6, &tas_exe_act_statusarrow_enemy, nullptr, nullptr},
      {54, "貫通の矢を撃つ", 40, 6, &tas_exe_act_pentarrow_enemy, nullptr, nullptr},
      {55, "鉄の矢を撃つ", 40, 6, &tas_exe_act_ironarrow_enemy, nullptr, nullptr},
      {56, "火炎の矢を撃つ", 50, 6, &tas_exe_act_firearrow_enemy, nullptr, nullptr},
      {58, "低下の草を投げる", 20, 6, &tas_exe_act_downgrass_enemy, nullptr, nullptr},
      {60, "所持アイテムを盗む", 50, 1, &tas_exe_act_pick_throw_enemy, nullptr, nullptr},
      {61, "アイテムを拾って投げる", 10, 6, &tas_exe_act_gather_throw_enemy, nullptr, nullptr},
      {62, "アイテムを拾って投げる・自在", 10, 6, &tas_exe_act_gather_throw_all_enemy, nullptr,
       nullptr},
      {69, "モンスターに乗り移る", 0, 6, &tas_exe_act_skill_noriuturi, &tas_exe_eff_noriuturi,
       nullptr},
      {70, "ものまね", 1, 6, nullptr, nullptr, nullptr},
      {82, "ボス攻撃用", 0, 6, &tas_exe_act_me, &tas_exe_eff_boss, nullptr},
      {83, "全体透明化", 99, 6, &tas_exe_act_nomychara_roomatack, &tas_exe_eff_toumei, nullptr},
      {84, "全体倍速化", 99, 6, &tas_exe_act_nomychara_roomatack, &tas_exe_eff_dualmove, nullptr},
      {85, "全体光の壁", 99, 6, &tas_exe_act_nomychara_roomatack, &tas_exe_eff_lightbarrier,
       nullptr},
      {86, "全体レベルアップ", 99, 6, &tas_exe_act_nomychara_roomatack, &tas_exe_eff_level_up1,
       nullptr},
      {105, "サンダーストーム", 100, 1, &tas_exe_act_noreflex_roomatack,
       &tas_exe_eff_seireiou_thunder, &tas_exe_eff_seireiou_thunder},
      {112, "火柱", 50, 0, &tas_exe_act_firetree_skill, nullptr, nullptr},
      {120, "オーバーヒール１", 35, 2, &tas_exe_act_me, &tas_exe_eff_overrecovery1,
       &tas_exe_eff_recovery1},
      {121, "オーバーヒール２", 45, 2, &tas_exe_act_me, &tas_exe_eff_overrecovery2,
       &tas_exe_eff_recovery2},
      {122, "オーバーヒール３", 60, 2, &tas_exe_act_me, &tas_exe_eff_overrecovery3,
       &tas_exe_eff_recovery3},
      {129, "火炎地獄", 99, 0, &tas_exe_act_firetree_hell_skill, nullptr, nullptr},
      {133, "黒炎斬り", 20, 3, &tas_exe_act_anenken, nullptr, nullptr},
      {134, "地脈斬り", 50, 3, &tas_exe_act_bakuenken, nullptr, nullptr},
      {142, "マシンガン", 30, 3, &tas_exe_act_machinegun, &tas_exe_eff_puti_arrow, nullptr},
  };
  for (const FixedRow& f : rows) {
    const SkillRow& s = skill_table[f.row];
    SCOPED_TRACE(f.row);
    EXPECT_STREQ(s.name, f.name);
    EXPECT_EQ(s.mp_cost, f.mp);
    EXPECT_EQ(s.element, f.element);
    // Addresses are compared, so a different record with the same name would still fail.
    EXPECT_EQ(s.action, f.action);
    EXPECT_EQ(s.effect, f.effect);
    EXPECT_EQ(s.enchant_effect, f.enchant);
  }
}

TEST(SkillTable, OtherFixedValuesAndNames) {
  EXPECT_EQ(skill_table[14].mp_cost, 30);   // a shark's burrow pays this
  EXPECT_EQ(skill_table[108].mp_cost, 45);  // first rule version's revival costs
  EXPECT_EQ(skill_table[109].mp_cost, 70);
  const std::map<int, std::string> names = {
      {3, "ファイヤーボール２"}, {36, "超・必殺攻撃"}, {92, "魔力抽出（肉）"},
      {97, "魔力抽入ＳＰ"},     {104, "矢作成ＳＰ（装備品）"}, {123, "連続魔法"},
      {140, "リモコン"},         {145, "三段跳び"}};
  for (const auto& [row, name] : names) EXPECT_STREQ(skill_table[row].name, name.c_str()) << row;
}

// Each skill the rules name is the skill its name says.
TEST(SkillTable, NamedSkillsAreTheirRows) {
  // The key is the constant and the value is the text of its row, so renumbering a skill without
  // its constant fails here. If two constants had the same value, the map would keep just the
  // first pair.
  const std::map<int, std::string> names = {
      {SKILL_NORMAL_ATTACK, "通常攻撃"},      {SKILL_BURROW, "潜行"},
      {SKILL_MAKE_DOLL, "ドール作成"},        {SKILL_CHARM, "魅了"},
      {SKILL_PICK_UP_ITEM, "アイテムを拾う"}, {SKILL_EAT_ITEM, "落ちているアイテムを食べる"},
      {SKILL_MIMIC, "ものまね"},              {SKILL_OFFERING_TO_VOID, "虚無への供物"},
      {SKILL_DOUBLE_CAST, "連続魔法"},        {SKILL_REMOTE, "リモコン"}};
  for (const auto& [row, name] : names) EXPECT_STREQ(skill_table[row].name, name.c_str()) << row;
}

TEST(SkillTable, TextsAreShiftJisBytes) {
  // Each array ends in an explicit 0x00 that sizeof counts, so memcmp also proves where the text
  // ends: 通常攻撃 is eight bytes plus the NUL, nine in all.
  const unsigned char attack[] = {0x92, 0xCA, 0x8F, 0xED, 0x8D, 0x55, 0x8C, 0x82, 0x00};
  const unsigned char hop[] = {0x8E, 0x4F, 0x92, 0x69, 0x92, 0xB5, 0x82, 0xD1, 0x00};
  const unsigned char mp_attack[] = {0x82, 0xCD, 0x82, 0x6C, 0x82, 0x6F, 0x82, 0xC9, 0x8D, 0x55,
                                     0x8C, 0x82, 0x82, 0xB5, 0x82, 0xBD, 0x81, 0x42, 0x00};
  EXPECT_EQ(std::memcmp(skill_table[0].name, attack, sizeof attack), 0);
  EXPECT_EQ(std::memcmp(skill_table[145].name, hop, sizeof hop), 0);
  EXPECT_EQ(std::memcmp(skill_table[43].use_message, mp_attack, sizeof mp_attack), 0);
}

TEST(SkillTable, UseMessagesOnlyWhereTheGameHasThem) {
  const std::map<int, std::string> messages = {
      {43, "はＭＰに攻撃した。"},
      {45, "は腐った液を吐いた。"},
      {46, "はライズの魔法を使った。"},
      {47, "は倍速の魔法を使った。"},
      {48, "はバリアの魔法を使った。"},
      {57, "はアイテムを狙って攻撃した。"},
      {59, "の目が妖しく光った。"},
      {65, "は仲間を呼んだ。"},
      {83, "は全体透明化の魔法を使った。"},
      {84, "は全体倍速化の魔法を使った。"},
      {85, "は全体光の壁の魔法を使った。"},
      {86, "は全体レベルアップの魔法を使った。"},
  };
  // Walks every row, not just the twelve listed, so a message added to another skill fails until
  // it is listed too.
  for (int i = 0; i < SKILL_COUNT; ++i) {
    auto it = messages.find(i);
    EXPECT_STREQ(skill_table[i].use_message, it == messages.end() ? "" : it->second.c_str())
        << "row " << i;
  }
}

TEST(SkillTable, ElementCountsAndDescriptionLetters) {
  std::map<int, int> counts;
  const std::map<int, std::string> letter = {
      {ELEMENT_FIRE, "火"}, {ELEMENT_WIND, "風"}, {ELEMENT_WATER, "水"},
      {ELEMENT_EARTH, "土"}, {ELEMENT_NONE, "無"}};
  for (const SkillRow& s : skill_table) {
    ++counts[s.element];
    // Asserted before letter.at, which would throw for an unknown element and end the test without
    // naming the row.
    ASSERT_TRUE(letter.count(s.element)) << "row " << s.id;
    const std::string d = s.description;
    const std::string& l = letter.at(s.element);
    // With a description shorter than the letter, the unsigned subtraction below would wrap round
    // and substr would throw.
    ASSERT_GE(d.size(), l.size());
    // The description must end in the letter of its element. The comparison is in bytes, so it
    // takes as many from the end as the letter has.
    EXPECT_EQ(d.substr(d.size() - l.size()), l) << "row " << s.id;
  }
  // The five counts add up to the table: 21 + 25 + 26 + 30 + 44 = 146. Moving a skill to another
  // element changes two of them.
  EXPECT_EQ(counts[ELEMENT_FIRE], 21);
  EXPECT_EQ(counts[ELEMENT_WIND], 25);
  EXPECT_EQ(counts[ELEMENT_WATER], 26);
  EXPECT_EQ(counts[ELEMENT_EARTH], 30);
  EXPECT_EQ(counts[ELEMENT_NONE], 44);
}

TEST(SkillTable, ActionTypeCounts) {
  std::map<const TaskType*, int> counts;
  for (const SkillRow& s : skill_table) ++counts[s.action];
  // The first five types cover 69 + 30 + 4 + 4 + 3 = 110 rows and the four checked in the loop add
  // 8; with 27 types used once and one null that makes 146.
  EXPECT_EQ(counts[&tas_exe_act_me], 69);
  EXPECT_EQ(counts[&tas_exe_act_skill_front], 30);
  EXPECT_EQ(counts[&tas_exe_act_roomatack], 4);
  EXPECT_EQ(counts[&tas_exe_act_nomychara_roomatack], 4);
  EXPECT_EQ(counts[&tas_exe_act_spell], 3);
  for (const TaskType* twice : {&tas_exe_act_meteo, &tas_exe_act_magicarrow,
                                &tas_exe_act_gather_throw_all_enemy,
                                &tas_exe_act_noreflex_roomatack})
    EXPECT_EQ(counts[twice], 2) << twice->name;
  EXPECT_EQ(counts[nullptr], 1);  // the mimic skill
  // Reading counts with [] adds a zero entry for an absent type, so a type that dropped out of the
  // table still takes up a key. The size therefore means something only together with the counts
  // above.
  EXPECT_EQ(counts.size(), 9u + 27u + 1u);  // nine shared action types, 27 single ones, none
}

// Every task type a row names is a real record: an action or effect type (priority 0) with a
// name, and the main effect of a meteor shower is the single meteor's action type.
TEST(SkillTable, TaskTypesResolve) {
  for (const SkillRow& s : skill_table) {
    SCOPED_TRACE(s.id);
    for (const TaskType* t : {s.action, s.effect, s.enchant_effect}) {
      if (t == nullptr) continue;
      EXPECT_EQ(t->priority, 0);
      const std::string name = t->name;
      // rfind from position 0 can match only at the start, so this is a prefix test. Two spellings
      // are accepted here, but an action type must use the first, as checked below.
      EXPECT_TRUE(name.rfind("tas_exe_", 0) == 0 || name.rfind("task_exe_", 0) == 0) << name;
    }
    if (s.action != nullptr) {
      EXPECT_EQ(std::string(s.action->name).rfind("tas_exe_act_", 0), 0u);
    }
    if (s.effect != nullptr) {
      const bool is_action = std::string(s.effect->name).find("_act_") != std::string::npos;
      // Works both ways: a meteor shower must have an action type as its effect, as rows 7 and 42
      // do, and the effect of any other skill must not be one.
      EXPECT_EQ(is_action, s.action == &tas_exe_act_meteo);
    }
    if (s.enchant_effect != nullptr) {
      // The enchant is a plain effect even for the meteor: row 7 has tas_exe_act_meteo_one as its
      // effect but tas_exe_eff_bigfire here.
      EXPECT_EQ(std::string(s.enchant_effect->name).find("_act_"), std::string::npos);
    }
  }
  // The three revival strengths are distinct records under one name.
  EXPECT_NE(skill_table[107].effect, skill_table[108].effect);
  // A name cannot tell these records apart, so their addresses are compared.
  EXPECT_NE(skill_table[108].effect, skill_table[109].effect);
  EXPECT_STREQ(skill_table[109].effect->name, "tas_exe_eff_sosei1");
}

// The blows, the fire pillar and the mimic skill cannot be enchanted. The fire burst (8) can: its
// row carries the big fire it bursts into, as the meteor's does.
TEST(SkillTable, EnchantRefusedAndOverHealEnchantsTheOrdinaryHeal) {
  for (int row : {0, 1, 28, 112, 70}) EXPECT_EQ(skill_table[row].enchant_effect, nullptr) << row;
  EXPECT_EQ(skill_table[8].enchant_effect, &tas_exe_eff_bigfire);
  // Ties the burst to the meteor's row, so a new fire in one row has to be given to the other as
  // well.
  EXPECT_EQ(skill_table[8].enchant_effect, skill_table[7].enchant_effect);
  // The ordinary heals are read from rows 19 to 21 and not named by type, which pins the relation
  // itself: if row 19 gets another effect, the enchant of row 120 has to follow.
  EXPECT_EQ(skill_table[120].enchant_effect, skill_table[19].effect);
  EXPECT_EQ(skill_table[121].enchant_effect, skill_table[20].effect);
  EXPECT_EQ(skill_table[122].enchant_effect, skill_table[21].effect);
}

TEST(SkillTable, TextsFitTheirFieldsAsShiftJis) {
  for (const SkillRow& s : skill_table) {
    SCOPED_TRACE(s.id);
    for (const char* text : {s.name, s.description, s.use_message}) {
      // A NUL within 256 bytes is asserted first, because the check after it walks the text until
      // it meets one. An empty use_message passes both.
      ASSERT_NE(std::memchr(text, 0, 256), nullptr);
      EXPECT_TRUE(sjis_text_well_formed(text));
    }
  }
}

}  // namespace
