// The difficulty curve of the content tables: where the fixed rows turn up, the bands they
// span, and that every row we authored keeps to its band or is marked as an outlier in its
// table's comment.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "data/monster_table.h"
#include "data/unique_item_table.h"
#include "tools/headless/curve.h"

namespace {

// The stats a table's comments mark as outliers, by row: a line "(outlier in <stat>, <stat>:
// <reason>)" belongs to the row whose "// <row> <name>" comment comes last before it (the
// lines above the first row explain the marks and mark nothing).
std::map<int, std::set<std::string>> marked_outliers(const char* table) {
  std::ifstream in(std::string(ZORVA_SOURCE_DIR) + "/" + table);
  EXPECT_TRUE(in.good()) << table;
  const std::regex row_comment(R"(^\s*// (\d+) )");
  const std::regex mark(R"(\(outlier in ([^:]+): .+\))");
  std::map<int, std::set<std::string>> marks;
  int row = -1;
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, row_comment)) row = std::stoi(m[1]);
    if (row < 0 || !std::regex_search(line, m, mark)) continue;  // the header only explains marks
    std::stringstream stats(m[1].str());
    std::string stat;
    while (std::getline(stats, stat, ',')) {
      stat.erase(0, stat.find_first_not_of(' '));
      marks[row].insert(stat);
    }
  }
  return marks;
}

const char* gear_stat(CurveGear gear) { return gear == CURVE_WEAPON ? "weapon attack" : "shield defence"; }

TEST(DifficultyCurve, FixedRowsTurnUpWhereTheGameSendsThem) {
  struct Case {
    int course, row, floor;
  };
  const Case cases[] = {
      {0, 20, 1},    // ひとくち is among Easy's first floor draws
      {0, 119, 7},   // マザースライム holds lairs on Easy floors 7..13
      {0, 155, 50},  // the ice dragon waits on Easy's last floor
      {6, 158, 50},  // the fire dragon on Extra3's
      {0, 129, 0},   // ファフニール has no lair in Easy ...
      {4, 129, 0},   // ... nor in Extra1, whose 20 floors end before its floor 30
      {5, 1, 0},     // Extra2 draws its monsters regardless of the floor
  };
  for (const Case& c : cases)
    EXPECT_EQ(curve_first_floor(c.course, c.row), c.floor) << "course " << c.course << " row " << c.row;
  EXPECT_EQ(curve_home_course(155), 0);
  EXPECT_EQ(curve_home_course(158), 6);  // the fire dragon is met first in Extra3
}

TEST(DifficultyCurve, BandsOfTheFirstFloor) {
  // ハンター (row 37) is among Easy's first floor draws, where ひとくち is the only fixed row on
  // either side: HP 30, attack 11, hit 100, experience 40. Each band is that value widened by
  // 20 % or by the slack (10 for HP and experience, 3 for a stat), whichever is more:
  // HP 30 ± 10, attack 11 ± 3, hit 100 ± 20, experience 40 ± 10. ハンター shoots; ひとくち
  // only bites, so its arrows keep to ひとくち's attack: 11 ± 3 again.
  struct Case {
    int stat;
    int32_t lo, hi;
  };
  const Case cases[] = {{CURVE_HP, 20, 40},    {CURVE_ATTACK, 8, 14}, {CURVE_RANGED_ATTACK, 8, 14},
                        {CURVE_HIT, 80, 120}, {CURVE_EXP, 30, 50}};
  for (const Case& c : cases) {
    const CurveBand band = curve_band(37, c.stat);
    ASSERT_TRUE(band.checked) << curve_stat_name(c.stat);
    EXPECT_EQ(band.floor, 1);
    EXPECT_EQ(band.lo, c.lo) << curve_stat_name(c.stat);
    EXPECT_EQ(band.hi, c.hi) << curve_stat_name(c.stat);
    EXPECT_EQ(band.below, 20);
  }
  // It casts no spell: its magic attack is left off the curve.
  EXPECT_FALSE(curve_band(37, CURVE_MAGIC_ATTACK).checked);
  // Fixed rows set the curve and are not held to it.
  EXPECT_FALSE(curve_band(20, CURVE_HP).checked);
}

TEST(DifficultyCurve, BandsRunFromOneFixedFloorToTheNext) {
  // 歩行樹 (row 60) turns up first on Easy floor 3, between ひとくち on floor 1 (HP 30) and
  // スライム, first drawn on floor 5 (HP 73). Halfway the band runs by the same factor per
  // floor: 30 × (73 / 30)^(1/2) = 46.8, so 46..47, widened by 10 each way: 36..57.
  ASSERT_EQ(curve_first_floor(0, 60), 3);
  ASSERT_EQ(curve_first_floor(0, 1), 5);
  const CurveBand band = curve_band(60, CURVE_HP);
  EXPECT_EQ(band.lo, 36);
  EXPECT_EQ(band.hi, 57);
}

TEST(DifficultyCurve, PastTheLastFixedOrdinaryRowManaAndRewardLieBelowTheBoss) {
  // バーサーカＬＶ３２ (row 26) turns up first on Easy floor 30. The last fixed ordinary rows,
  // スライムパワー, アーチャー and ピクシー, are first drawn on floor 11: MP 157 and 120 (the slime
  // casts nothing), experience 570, 380 and 760. Above them only the ice dragon, MP 999 and
  // experience 100000. So MP lies in 120 - 24 .. 999 + 199 = 96..1198 and experience in
  // 380 - 76 .. 100000 + 20000 = 304..120000; its drop chance has no band there.
  ASSERT_EQ(curve_first_floor(0, 26), 30);
  ASSERT_EQ(curve_first_floor(0, 86), 11);
  const CurveBand mp = curve_band(26, CURVE_MP);
  ASSERT_TRUE(mp.checked);
  EXPECT_EQ(mp.lo, 96);
  EXPECT_EQ(mp.hi, 1198);
  const CurveBand exp = curve_band(26, CURVE_EXP);
  ASSERT_TRUE(exp.checked);
  EXPECT_EQ(exp.lo, 304);
  EXPECT_EQ(exp.hi, 120000);
  EXPECT_FALSE(curve_band(26, CURVE_DROP_CHANCE).checked);
  // Before floor 11 the fixed rows on both sides still set the band: ハンター's MP on floor 1
  // is ひとくち's 58 ± 11.
  EXPECT_EQ(curve_band(37, CURVE_MP).lo, 47);
  EXPECT_EQ(curve_band(37, CURVE_MP).hi, 69);
}

TEST(DifficultyCurve, NamedEquipmentBands) {
  // Ordinary weapons run from セプター's attack 3 to プージ's 13 with the best weapon-attack
  // bonus, 5: 3..18, widened by 3 each way (20 % of 18 is less): 0..21. Shields from 円盾's 4
  // to 重盾's 12 with the best shield-defence bonus, 4: 4..16, widened: 1..19.
  const CurveBand weapons = curve_gear_band(CURVE_WEAPON);
  EXPECT_EQ(weapons.lo, 0);
  EXPECT_EQ(weapons.hi, 21);
  const CurveBand shields = curve_gear_band(CURVE_SHIELD);
  EXPECT_EQ(shields.lo, 1);
  EXPECT_EQ(shields.hi, 19);
  // エクスカリパー: ロングソード's 10 ... クレイモア's 10 plus its fixed bonus of 30.
  EXPECT_EQ(curve_gear_value(25), 40);
  EXPECT_TRUE(curve_unique_item_fixed(25));
  EXPECT_EQ(curve_gear(71), CURVE_NOT_GEAR);  // a ring
}

// Every row we authored lies in its band in every stat, unless its comment marks it as an
// outlier in that stat; and a mark names only stats in which the row really lies outside, so
// that a row brought back into its band loses its mark.
TEST(DifficultyCurve, AuthoredRowsKeepToTheirBands) {
  const auto monster_marks = marked_outliers("data/monster_table.cpp");
  std::set<std::pair<int, std::string>> used;
  for (int row = 0; row < MONSTER_STATIC_ROWS; ++row) {
    for (int stat = 0; stat < CURVE_STATS; ++stat) {
      const CurveBand band = curve_band(row, stat);
      if (!band.checked) continue;
      const int32_t v = curve_value(monster_table[row], stat);
      const bool inside = v >= band.lo && v <= band.hi;
      const auto marks = monster_marks.find(row);
      const bool marked = marks != monster_marks.end() && marks->second.count(curve_stat_name(stat));
      EXPECT_TRUE(inside != marked) << "row " << row << " " << curve_stat_name(stat) << " " << v << " band "
                                    << band.lo << ".." << band.hi << (marked ? " (marked outlier)" : "");
      if (marked) used.insert({row, curve_stat_name(stat)});
    }
  }
  for (const auto& [row, stats] : monster_marks)
    for (const std::string& stat : stats) EXPECT_TRUE(used.count({row, stat})) << "mark on row " << row << ": " << stat;

  const auto item_marks = marked_outliers("data/unique_item_table.cpp");
  for (int u = 0; u < UNIQUE_ITEM_COUNT; ++u) {
    const CurveGear gear = curve_gear(u);
    const auto marks = item_marks.find(u);
    const bool marked = marks != item_marks.end() && marks->second.count(gear_stat(gear));
    if (gear == CURVE_NOT_GEAR || curve_unique_item_fixed(u)) {
      EXPECT_FALSE(marks != item_marks.end()) << "unique item " << u << " is not ours to mark";
      continue;
    }
    const CurveBand band = curve_gear_band(gear);
    const int32_t v = curve_gear_value(u);
    EXPECT_TRUE((v >= band.lo && v <= band.hi) != marked)
        << "unique item " << u << " " << gear_stat(gear) << " " << v << " band " << band.lo << ".." << band.hi;
  }
}

}  // namespace
