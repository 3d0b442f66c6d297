// ability_table: ids, the fixed labels and texts, and texts that printf can format safely.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "data/ability_table.h"
#include "data/ability_texts.h"
#include "data/sjis_fields.h"
#include "dungeon/units.h"

namespace {

// The printf conversions of a text, e.g. "%d" or "%.1f", in order. Shift-JIS trail bytes
// never take the value of '%', so a byte scan is exact.
std::string conversions(const char* text) {
  std::string out;
  for (const char* p = std::strchr(text, '%'); p != nullptr; p = std::strchr(p + 1, '%')) {
    size_t n = 1;
    while (p[n] != 0 && std::strchr("0123456789.-+ #l", p[n]) != nullptr) ++n;
    if (p[n] != 0) ++n;
    out.append(p, n);
  }
  return out;
}

TEST(AbilityTable, RowsCarryTheirIdsAndTheLastRowIsBlank) {
  for (int i = 0; i < ABILITY_TABLE_ROWS; ++i) EXPECT_EQ(ability_table[i].id, i);
  const AbilityRow& none = ability_table[ABIL_NONE];
  EXPECT_STREQ(none.label, "");
  EXPECT_STREQ(none.description, "");
  EXPECT_STREQ(none.prefix, "");
}

TEST(AbilityTable, LabelsAreShiftJisBytes) {
  const unsigned char chaos[] = {0x92, 0xC7, 0x89, 0xC1, 0x8C, 0xF8, 0x89, 0xCA, 0x81,
                                 0x45, 0x8D, 0xAC, 0x93, 0xD7, 0x25, 0x64, 0x81, 0x93};
  ASSERT_EQ(std::strlen(ability_table[0].label), sizeof chaos);
  EXPECT_EQ(std::memcmp(ability_table[0].label, chaos, sizeof chaos), 0);
  const unsigned char praise[] = {0x8F, 0xDC, 0x8E, 0x5E, 0x82, 0x54};
  ASSERT_EQ(std::strlen(ability_table[217].label), sizeof praise);
  EXPECT_EQ(std::memcmp(ability_table[217].label, praise, sizeof praise), 0);
}

TEST(AbilityTable, SelectedLabels) {
  struct Case {
    int id;
    const char* label;
  };
  const Case cases[] = {
      {18, "追加効果・判別"},      {32, "急所突き"},           {48, "反撃効果・炎%d％"},
      {54, "カウンター%d％"},       {64, "アンデッド化耐性%d％"}, {73, "マナ落とし%.1f％"},
      {92, "ＨＰ回復量増加%.1fＰ"}, {100, "飛距離増加　%dマス"}, {119, "武器マスタリー%d"},
      {136, "満腹度回復"},          {146, "倍速行動ができる"},   {147, "倍速行動ができる"},
      {152, "毒"},                  {176, "復活"},               {186, "壊れる"},
      {201, "爆弾火力アップ%d"},    {212, "マシンガン強化%d"},   {213, "賞賛１"},
  };
  for (const Case& c : cases) EXPECT_STREQ(ability_table[c.id].label, c.label) << c.id;
}

TEST(AbilityTable, FixedDescriptionsAndPrefixes) {
  struct Case {
    int id;
    const char* description;
    const char* prefix;
  };
  const Case cases[] = {
      {1, "通常攻撃成功時に%d％の確率で毒の追加効果を与える", "追毒の"},
      {55, "毒の効果時間を%d％減少する", "毒耐性の"},
      {92, "ＨＰの回復量が%.1fポイント増加する", "ＨＰ回復量増加の"},
      {146, "倍速行動ができる", "２回移動１回攻撃の"},
      {147, "倍速行動ができる", "２回移動２回攻撃の"},
      {186, "装備していると%d分の1の確率で破壊される", "破壊の"},
      {217, "天才！", "賞賛の"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(ability_table[c.id].description, c.description) << c.id;
    EXPECT_STREQ(ability_table[c.id].prefix, c.prefix) << c.id;
  }
}

// The names rule code reads point at the rows whose labels say that ability; the ids each had
// two names or two definitions for (202, 144, 183, 184, 187) among them.
TEST(AbilityIds, NamesPointAtTheRowsTheyMean) {
  struct Case {
    AbilityId id;
    const char* label;
  };
  const Case cases[] = {
      {ABIL_BOMB_POWER, "火力アップステータス"},    {ABIL_BOMB_POWER_UP, "爆弾火力アップ%d"},
      {ABIL_DARK_STALKER_MAKING, "ダークストーカー生成"}, {ABIL_TWO_WEAPONS, "二刀流"},
      {ABIL_TWO_SHIELDS, "Ｗシールド"},            {ABIL_RECKLESS, "蛮勇"},
      {ABIL_HP_REGEN_UP, "ＨＰ回復量増加%.1fＰ"},  {ABIL_FRAIL_HEALING, "虚弱体質１"},
      {ABIL_FRAIL_PIT, "虚弱体質２"},              {ABIL_FRAIL_BLAST, "虚弱体質３"},
      {ABIL_FRAIL_HUNGER, "虚弱体質４"},           {ABIL_SELF_COMMAND, "セルフ"},
      {ABIL_NO_MONOLOGUE, "独り言禁止"},           {ABIL_STRIKES_THROUGH_WALLS, "壁中攻撃"},
      {ABIL_CORNER_STRIKE, "居合い斬り"},          {ABIL_PSYCHIC_REACH, "超能力"},
      {ABIL_SHOPKEEPER, "店主属性"},               {ABIL_CRITICAL_GUARD, "クリティカルガード%d％"},
      {ABIL_COUNTER_FIRE, "反撃効果・炎%d％"},     {ABIL_DOWN_RESIST, "ダウン耐性%d％"},
      {ABIL_LIGHT, "明かり"},                      {ABIL_PRAISE_5, "賞賛５"},
  };
  for (const Case& c : cases) EXPECT_STREQ(ability_table[c.id].label, c.label) << ability_id_name(c.id);
  EXPECT_STREQ(ability_id_name(ABIL_BOMB_POWER), "ABIL_BOMB_POWER");
  EXPECT_STREQ(ability_id_name(ABIL_NONE), "ABIL_NONE");
  EXPECT_STREQ(ability_id_name(-1), "?");
  EXPECT_STREQ(ability_id_name(ABIL_NONE + 1), "?");
  // A rule asks for an ability by its name; a bare number has to be cast on purpose.
  static_assert(std::is_invocable_v<decltype(&unit_has), const Unit*, AbilityId>);
  static_assert(!std::is_invocable_v<decltype(&unit_has), const Unit*, int>);
}

// Labels and descriptions are printf formats for the value: at most one conversion, "%d",
// or "%.1f" for the ids stored in tenths; a description prints the value its label prints.
TEST(AbilityTable, TextsFormatOneValueSafely) {
  for (int i = 0; i < ABILITY_IDS; ++i) {
    const AbilityRow& r = ability_table[i];
    SCOPED_TRACE(i);
    ASSERT_TRUE(sjis_fields::fits(r.label, sizeof r.label));
    ASSERT_TRUE(sjis_fields::fits(r.description, sizeof r.description));
    ASSERT_TRUE(sjis_fields::fits(r.prefix, sizeof r.prefix));
    EXPECT_TRUE(sjis_fields::well_formed(r.label));
    EXPECT_TRUE(sjis_fields::well_formed(r.description));
    EXPECT_TRUE(sjis_fields::well_formed(r.prefix));
    EXPECT_GT(std::strlen(r.description), 0u);
    EXPECT_GT(std::strlen(r.prefix), 0u);

    const std::string allowed = ability_shown_in_tenths(i) ? "%.1f" : "%d";
    const std::string label = conversions(r.label);
    const std::string description = conversions(r.description);
    EXPECT_TRUE(label.empty() || label == allowed) << label;
    EXPECT_TRUE(description.empty() || description == allowed) << description;
    // Two labels show no value although their descriptions do.
    if (i != 136 && i != 186) {
      EXPECT_EQ(label, description);
    }
  }
  char buffer[300];
  std::snprintf(buffer, sizeof buffer, ability_table[92].description, 25 * 0.1);
  EXPECT_STREQ(buffer, "ＨＰの回復量が2.5ポイント増加する");
}

TEST(AbilityTable, LabelsPrintTenthsWhereTheTableSaysSo) {
  EXPECT_EQ(std::string(ability_label(1, 20)), "追加効果・毒20％");
  EXPECT_EQ(std::string(ability_label(73, 15)), "マナ落とし1.5％");
  EXPECT_EQ(std::string(ability_help(1, 7)), "通常攻撃成功時に7％の確率で毒の追加効果を与える");
  EXPECT_EQ(std::string(ability_help(92, 25)), "ＨＰの回復量が2.5ポイント増加する");
}

}  // namespace
