// monster_table and ai_records: identities, the fixed rows, the start-up copies of the
// uniques, cross-references, text fields and species chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "data/ability_table.h"
#include "data/ai_records.h"
#include "data/item_table.h"
#include "data/item_weights.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "data/sjis_fields.h"
#include "data/skill_table.h"

namespace {

// Pins the monster table three ways: literal values for chosen rows, rules that hold over a whole
// range of rows, and links from a row to AI records, skills, items and other rows. The tests only
// read the global tables, so their order does not matter, but they depend on the unique copies
// having been made before the first one runs. AI records are compared by index, the place of the
// pointer in ai_records, with null as -1. Abilities are compared as lists without their empty
// slots, and a marker value stands for expected columns that a row leaves unchecked.
int ai_index(const AiRecord* record) {
  if (record == nullptr) return -1;
  // The subtraction counts whole records and is defined only for a pointer into ai_records or one
  // past its end.
  return static_cast<int>(record - ai_records);
}

// Keeps slot order and repeats, so a comparison checks both: row 119 is expected to hold 35 three
// times. An empty slot between two ids leaves no trace in the result, so
// InnateIdsPackToTheFrontAndStayInRange reads the raw slots instead.
std::vector<int32_t> innate(const MonsterRow& row) {
  std::vector<int32_t> ids;
  for (int32_t id : row.abilities)
    if (id != ABIL_NONE) ids.push_back(id);
  return ids;
}

// An empty fixture: it has no set-up and no shared state, and serves to group the tests as one
// suite.
class MonsterTable : public ::testing::Test {};

TEST_F(MonsterTable, EveryRowCarriesItsOwnIndex) {
  // Covers the copies as well as the static rows, so a copy that kept its unique's id would fail:
  // row 161 must say 161, not 119.
  for (int i = 0; i < MONSTER_ROWS; ++i) EXPECT_EQ(monster_table[i].id, i);
}

// Compares raw bytes because the literal comparisons in the other tests cannot reveal a wrong
// encoding: if the table and this source were compiled with the same wrong character set, the
// strings would still match. Here ドール must be the six bytes of three two-byte characters.
TEST_F(MonsterTable, NamesAreShiftJisBytes) {
  struct Case {
    int row;
    std::vector<unsigned char> bytes;
  };
  const Case cases[] = {
      {0, {0x83, 0x68, 0x81, 0x5B, 0x83, 0x8B}},  // ドール
      {11, {0x83, 0x81, 0x83, 0x43, 0x83, 0x57, 0x82, 0x6B, 0x82, 0x75, 0x82, 0x50, 0x82, 0x51}},  // メイジＬＶ１２
      {147, {0x95, 0x4B, 0x8E, 0x45, 0x8E, 0xF1, 0x90, 0xD8, 0x82, 0xE8, 0x8C, 0x4E, 0x8E, 0x8E, 0x8D, 0xEC, 0x8B, 0x40}},
      {157, {0x95, 0x58, 0x97, 0xB3, 0x81, 0x77, 0x83, 0x65, 0x83, 0x65, 0x83, 0x42, 0x83, 0x58, 0x81, 0x78}},
  };
  for (const Case& c : cases) {
    const char* name = monster_table[c.row].name;
    // Equal length is asserted before memcmp, which then stays within the name. Without it a
    // shorter name could be read past its NUL, and a longer one could pass on its first bytes.
    ASSERT_EQ(std::strlen(name), c.bytes.size()) << "row " << c.row;
    EXPECT_EQ(std::memcmp(name, c.bytes.data(), c.bytes.size()), 0) << "row " << c.row;
  }
}

TEST_F(MonsterTable, NamesOfSelectedRows) {
  struct Case {
    int row;
    const char* name;
  };
  const Case cases[] = {
      {1, "スライム"},          {4, "スライムヒーロー"},  {16, "メイジＬＶ８０"},
      {30, "バーサーカＬＶ９０"}, {98, "真イカ"},           {115, "パンドラボックス"},
      {116, "ダークストーカー"},  {117, "爆弾"},            {118, "封魔石"},
      {119, "マザースライム"},    {129, "ファフニール"},    {150, "冒険者の怨霊"},
      {151, "ユニーク終端"},      {152, "店主"},            {153, "店主妹"},
      {154, "火柱"},              {155, "氷竜『テティス』"}, {156, "氷竜『テティス』"},
      {158, "炎竜『アドラスティア』"}, {160, "炎竜『アドラスティア』"},
  };
  // Rows may share a name, as 155 and 156 do, so a match proves the text of a row and not that the
  // name is unique.
  for (const Case& c : cases) EXPECT_STREQ(monster_table[c.row].name, c.name) << "row " << c.row;
}

// Each row the rules name is the kind its name says, and a unique's copy is that unique's kind.
TEST_F(MonsterTable, NamedRowsAreTheirKinds) {
  struct Case {
    int row;
    const char* name;
  };
  // The constants serve as row numbers, so a row inserted or moved without updating its constant
  // fails here.
  const Case cases[] = {
      {MONSTER_SLIME, "スライム"},
      {MONSTER_SLIME_ELITE, "スライムエリート"},
      {MONSTER_BOMBER, "ボマー"},
      {MONSTER_EXCELLENT_BOMBER, "エクセレントボマー"},
      {MONSTER_GREAT_BOMBER, "グレートボマー"},
      {MONSTER_CARBUNCLE, "カーバンクル"},
      {MONSTER_LIGHT_CARBUNCLE, "ライトカーバンクル"},
      {MONSTER_STAR_CARBUNCLE, "スターカーバンクル"},
      {MONSTER_CONFUSION_SCORPION, "混乱サソリ"},
      {MONSTER_SLEEP_SCORPION, "睡眠サソリ"},
      {MONSTER_BEHOLDER, "ビホルダー"},
      {MONSTER_EVIL_BEHOLDER, "イビルビホルダー"},
      {MONSTER_DEATH_BEHOLDER, "デスビホルダー"},
      {MONSTER_SOLDIER_ANT, "兵隊アリ"},
      {MONSTER_CAPTAIN_ANT, "隊長アリ"},
      {MONSTER_MOTHER_SLIME, "マザースライム"},
      {MONSTER_GRAND_MOTHER_SLIME, "グランマザースライム"},
      {MONSTER_KRAKEN, "クラーケン"},
      {MONSTER_QUEEN_ANT, "女王アリ"},
      {MONSTER_BEHEADER_PROTOTYPE, "必殺首切り君試作機"},
      {MONSTER_MIMIC, "ミミック"},
  };
  for (const Case& c : cases) EXPECT_STREQ(monster_table[c.row].name, c.name) << "row " << c.row;
  // The copy is found through monster_copy_of, so this loop checks that mapping as well as the
  // copied name. The grade tells the copy from the unique itself, whose name is the same.
  for (int unique : {MONSTER_MOTHER_SLIME, MONSTER_GRAND_MOTHER_SLIME, MONSTER_KRAKEN, MONSTER_QUEEN_ANT}) {
    const MonsterRow& copy = monster_table[monster_copy_of(unique)];
    EXPECT_STREQ(copy.name, monster_table[unique].name) << "row " << unique;
    EXPECT_EQ(copy.grade, GRADE_UNIQUE_COPY) << "row " << unique;
  }
}

// The rows whose values the rules lean on; X marks a column these rows leave open.
constexpr int X = -99;

// Skips a column marked X and otherwise names the column in the failure, since two integers alone
// would not tell which one differs. The marker has to differ from -1 and 0, which are real
// expectations: entry -1 for row 0, AI index -1 for row 154.
void expect_column(int actual, int expected, const char* column) {
  if (expected != X) {
    EXPECT_EQ(actual, expected) << column;
  }
}

TEST_F(MonsterTable, FixedRowsHoldTheirValues) {
  // The initialisers are positional, so a field added in the middle shifts the integers after it.
  // Row 20 reads: entry 0, up 21, down 193, exp 40, drop 217, chance 4, meat 187, grade open, rate
  // 70, normal 0, special 49, AI records 16 and 37. Stats and abilities have no open marker and
  // are compared for every listed row.
  struct Case {
    int row;
    int hp, mp;
    std::vector<int32_t> stats;
    std::vector<int32_t> abilities;
    int entry, up, down, exp, drop, chance, meat, grade, rate, normal, special, ai, ally;
  };
  const std::vector<int32_t> ice = {55, 64, 66, 69, 149, 62, 56, 57, 58, 59, 60, 65, 68, 63, 61};
  // Ability lists compare in slot order, so 196 must be the last ability of rows 158 to 160, after
  // the fifteen they share with the ice rows.
  std::vector<int32_t> fire = ice;
  fire.push_back(196);
  // The parentheses matter: this is eight zeros, one for each stat, while braces would make a
  // two-element list of 8 and 0.
  const std::vector<int32_t> none(8, 0);
  const Case cases[] = {
      {0, 1, 0, {0, 0, 0, 90, 10, 0, 0, 0}, {138, 59, 60, 55, 56, 57, 58, 61, 62, 106, 149},
       -1, 193, 193, 1, 216, 0, 216, 0, 0, 0, 0, 9, 9},
      {1, 73, 1, {21, 1, 1, 100, 0, 0, 0, 0}, {145, 56, 137, 55},
       8, 2, 193, 120, 217, 2, 183, 0, 0, 0, 0, 3, 37},
      {2, 173, 1, {29, 1, 1, 110, 5, 0, 0, 0}, {145, 56, 137, 55},
       38, 3, 1, 570, 217, 2, 183, 1, X, X, X, 3, 37},
      {20, 30, 58, {11, 1, 1, 100, 5, 0, 0, 0}, {148},
       0, 21, 193, 40, 217, 4, 187, X, 70, 0, 49, 16, 37},
      {42, 149, 157, {1, 1, 1, 100, 5, 0, 0, 0}, {98, 106},
       22, 43, 193, 380, 162, 3, 216, X, 50, 53, 53, 5, 38},
      {86, 137, 120, {21, 1, 1, 110, 50, 0, 80, 0}, {98, 106, 57},
       29, 87, 193, 760, 6, 3, 200, X, 40, 0, 64, 15, 49},
      {116, 5, 5, {0, 1, 1, 120, 15, 100, 100, 100}, {169},
       115, 193, 193, 800, 216, X, X, X, 100, 0, 69, 23, 37},
      {117, 1, 1, {0, 1, 1, 1, 0, 100, 100, 100}, {149, 94, 62, 55, 56, 57, 58, 59, 60, 68, 63, 61},
       -1, X, X, 0, X, X, X, X, X, X, X, 9, 9},
      {118, 999, 1, {0, 1, 1, 1, 0, 100, 100, 100}, {149, 62, 55, 56, 57, 58, 59, 60, 68, 63, 61},
       -1, X, X, 0, X, X, X, X, X, X, X, 9, 9},
      {119, 400, 700, {14, 1, 1, 100, 0, 0, 0, 0},
       {35, 35, 35, 145, 68, 137, 55, 56, 58, 59, 60, 62, 69, 65},
       121, X, X, 5000, 216, X, X, GRADE_UNIQUE, X, X, X, 3, 37},
      {129, 999, 999, {160, 81, 1, 135, 25, 40, 40, 40},
       {52, 52, 62, 98, 143, 64, 55, 56, 57, 58, 59, 60, 65, 68, 63, 61},
       147, X, X, 150000, 218, 100, X, GRADE_UNIQUE, 30, 0, 39, 6, 38},
      {152, 600, 200, {350, 1, 1, 100, 10, 0, 0, 0}, {59, 149, 139},
       X, X, X, 1, X, X, X, X, X, X, X, 27, 37},
      {153, 400, 300, {240, 1, 1, 100, 10, 0, 0, 0}, {146, 59, 149, 98, 139},
       X, X, X, 1, X, X, X, X, X, X, X, 28, 37},
      {154, 0, 0, none, {}, X, X, X, 1, X, X, X, X, X, X, X, -1, -1},
      {155, 500, 999, {70, 30, 50, 90, 15, 50, 70, 50}, ice,
       X, X, X, 100000, X, X, X, GRADE_BOSS_CORE, X, 82, 82, 34, 34},
      {156, 0, X, none, ice, X, X, X, 0, X, X, X, X, X, X, X, 9, 9},
      {157, 0, X, none, ice, X, X, X, 0, X, X, X, X, X, X, X, 9, 9},
      {158, 600, 999, {70, 40, 50, 100, 25, 50, 70, 50}, fire,
       X, X, X, 100000, X, X, X, GRADE_BOSS_CORE, X, 82, 82, 33, 33},
      {159, 0, X, none, fire, X, X, X, 0, X, X, X, X, X, X, X, 9, 9},
      {160, 0, X, none, fire, X, X, X, 0, X, X, X, X, X, X, X, 9, 9},
  };
  for (const Case& c : cases) {
    // Attaches the row number to each failure, because expect_column reports just the column.
    SCOPED_TRACE(c.row);
    const MonsterRow& r = monster_table[c.row];
    expect_column(r.hp, c.hp, "hp");
    expect_column(r.mp, c.mp, "mp");
    // The plain array becomes a vector so that all eight stats are compared at once and printed on
    // a mismatch.
    EXPECT_EQ(std::vector<int32_t>(r.stats, r.stats + 8), c.stats);
    EXPECT_EQ(innate(r), c.abilities);
    expect_column(r.entry, c.entry, "entry");
    expect_column(r.level_up_row, c.up, "level_up_row");
    expect_column(r.level_down_row, c.down, "level_down_row");
    expect_column(r.exp, c.exp, "exp");
    expect_column(r.drop, c.drop, "drop");
    expect_column(r.drop_chance, c.chance, "drop_chance");
    expect_column(r.meat, c.meat, "meat");
    expect_column(r.grade, c.grade, "grade");
    expect_column(r.special_rate, c.rate, "special_rate");
    expect_column(r.normal_skill, c.normal, "normal_skill");
    expect_column(r.special_skill, c.special, "special_skill");
    expect_column(ai_index(r.ai_normal), c.ai, "ai_normal");
    expect_column(ai_index(r.ai_ally), c.ally, "ai_ally");
  }
  // Fixes the exact limit of one row. ItemSynthesisersHaveAnItemLimit checks only whether a limit
  // is above zero, apart from row 23.
  EXPECT_EQ(monster_item_limit(monster_table[20]), 1);
}

TEST_F(MonsterTable, InnateIdsPackToTheFrontAndStayInRange) {
  for (int i = 0; i < MONSTER_ROWS; ++i) {
    const MonsterRow& r = monster_table[i];
    // Once an empty slot has been seen, each later slot must be empty as well: 145, ABIL_NONE, 56
    // fails at 56. A row with no empty slot passes.
    bool ended = false;
    for (int32_t id : r.abilities) {
      // ABIL_NONE is the accepted upper end of the range, so an empty slot passes here and is
      // dealt with on the next line.
      EXPECT_TRUE(id >= 0 && id <= ABIL_NONE) << "row " << i << " id " << id;
      if (id == ABIL_NONE) ended = true;
      else EXPECT_FALSE(ended) << "row " << i << ": an id after an empty slot";
    }
  }
}

TEST_F(MonsterTable, UniqueCopiesAreMadeAtStartUp) {
  // Unique and copy are paired by the same offset from their first rows. A copy has its own id,
  // grade and experience; the other columns compared here must equal its unique's.
  for (int i = 0; i < MONSTER_UNIQUE_COUNT; ++i) {
    const MonsterRow& unique = monster_table[MONSTER_FIRST_UNIQUE + i];
    const MonsterRow& copy = monster_table[MONSTER_FIRST_COPY + i];
    SCOPED_TRACE(copy.id);
    EXPECT_EQ(copy.id, MONSTER_FIRST_COPY + i);
    EXPECT_EQ(copy.grade, GRADE_UNIQUE_COPY);
    // Integer division drops a half point: 5000 gives 2500, and an odd 121 would give 60.
    EXPECT_EQ(copy.exp, unique.exp / 2);
    EXPECT_STREQ(copy.name, unique.name);
    EXPECT_EQ(copy.entry, unique.entry);
    EXPECT_EQ(copy.hp, unique.hp);
    EXPECT_EQ(copy.drop, unique.drop);
    EXPECT_EQ(copy.ai_normal, unique.ai_normal);
    // Compares the whole array byte for byte, so the empty slots have to match too.
    EXPECT_EQ(std::memcmp(copy.abilities, unique.abilities, sizeof copy.abilities), 0);
    EXPECT_STREQ(copy.description, unique.description);
  }
  // Literal rows pin what the loop cannot: if both first-row constants moved together, the pairs
  // would still agree. Copy 161 halves row 119's 5000, and copy 171, ten rows on, halves row 129's
  // 150000.
  EXPECT_EQ(monster_table[161].exp, 2500);    // マザースライム
  EXPECT_EQ(monster_table[171].exp, 75000);   // ファフニール
  // The last of the thirty-two copies: 161 + 31 = 192.
  EXPECT_EQ(monster_table[192].grade, GRADE_UNIQUE_COPY);
}

TEST_F(MonsterTable, GradesMarkUniquesBossCoresAndCopies) {
  for (int i = 0; i < MONSTER_ROWS; ++i) {
    const int32_t g = monster_table[i].grade;
    // The end row is graded as a unique here, although it has no database entry. Of the dragon
    // rows just the two named ones carry the boss grade; the others reach the last branch with the
    // ordinary 0 to 6.
    if (i >= MONSTER_FIRST_UNIQUE && i <= MONSTER_UNIQUE_END) EXPECT_EQ(g, GRADE_UNIQUE) << i;
    else if (i == MONSTER_ICE_DRAGON || i == MONSTER_FIRE_DRAGON) EXPECT_EQ(g, GRADE_BOSS_CORE) << i;
    else if (i >= MONSTER_FIRST_COPY) EXPECT_EQ(g, GRADE_UNIQUE_COPY) << i;
    else EXPECT_TRUE(g >= 0 && g <= 6) << i;
  }
}

TEST_F(MonsterTable, DatabaseEntriesNumberEachListedKindOnce) {
  // Entries 0..147: the 115 ordinary kinds, the dark stalker and the 32 uniques.
  std::vector<int> owner(148, -1);
  // Copies are left out because they repeat their unique's entry and would show up as a second
  // owner of it.
  for (int i = 0; i < MONSTER_STATIC_ROWS; ++i) {
    const int e = monster_table[i].entry;
    // Rows 1 to 116 and 119 to 150 are listed, 116 + 32 = 148 rows for 148 entries. The rest, such
    // as the doll in row 0 and the end row 151, must say -1.
    const bool listed = (i >= 1 && i <= MONSTER_DARK_STALKER) ||
                        (i >= MONSTER_FIRST_UNIQUE && i < MONSTER_UNIQUE_END);
    if (!listed) {
      EXPECT_EQ(e, -1) << "row " << i;
      continue;
    }
    // Asserted because e indexes owner just below; -1 or 148 would fall outside the vector.
    ASSERT_TRUE(e >= 0 && e < 148) << "row " << i;
    EXPECT_EQ(owner[e], -1) << "entry " << e << " used by rows " << owner[e] << " and " << i;
    owner[e] = i;
  }
  // No entry may be left without a row. Together with the duplicate check this makes listed rows
  // and entries match one to one.
  for (int e = 0; e < 148; ++e) EXPECT_NE(owner[e], -1) << "entry " << e;
}

TEST_F(MonsterTable, ColumnsReferToThingsThatExist) {
  for (int i = 0; i < MONSTER_STATIC_ROWS; ++i) {
    const MonsterRow& r = monster_table[i];
    SCOPED_TRACE(i);
    // MONSTER_NONE is let through as the value for no link; SpeciesChainsGrowStepByStep checks
    // that real links agree with each other.
    EXPECT_TRUE(r.level_up_row >= 0 && r.level_up_row <= MONSTER_NONE);
    EXPECT_TRUE(r.level_down_row >= 0 && r.level_down_row <= MONSTER_NONE);
    EXPECT_TRUE(r.drop >= 0 && r.drop <= MONSTER_DROP_UNIQUE);
    EXPECT_TRUE(r.drop_chance >= 0 && r.drop_chance <= 100);
    EXPECT_TRUE(r.meat == MONSTER_MEAT_NONE || (r.meat >= 183 && r.meat <= 210));
    // 145 is the last id of the skill table, which MonstersCanAffordTheirSkills indexes with these
    // two columns.
    EXPECT_TRUE(r.normal_skill >= 0 && r.normal_skill <= 145);
    EXPECT_TRUE(r.special_skill >= 0 && r.special_skill <= 145);
    EXPECT_TRUE(r.special_rate >= 0 && r.special_rate <= 100);
    EXPECT_TRUE(r.icon_height >= 20 && r.icon_height <= 42);
    EXPECT_TRUE(r.picture >= 0 && r.picture < 414);
    EXPECT_GE(r.hp, 0);
    EXPECT_LE(r.hp, 999);
    EXPECT_LE(r.mp, 999);
    for (int32_t s : r.stats) EXPECT_TRUE(s >= 0 && s <= 999);
    for (const AiRecord* a : {r.ai_normal, r.ai_ally}) {
      // The fire pillar has no record in either column. For the other rows the lower bound also
      // rejects null, since ai_index turns it into -1.
      if (i == MONSTER_FIRE_PILLAR) EXPECT_EQ(a, nullptr);
      else EXPECT_TRUE(ai_index(a) >= 0 && ai_index(a) < AI_RECORD_COUNT);
    }
    // The run flags must still be clear, so this holds only while nothing earlier in the same
    // process has set one.
    const MonsterRunFlags& flags = monster_run_flags[i];
    EXPECT_EQ(flags.defeated + flags.skill_sealed + flags.ability_sealed, 0);
  }
}

TEST_F(MonsterTable, UniqueItemDropsBelongToTheUniquesWithAnItem) {
  const std::set<int> with_item = {129, 133, 144, 132, 134, 126, 135, 138, 121, 136, 140, 131, 128};
  for (int i = 0; i < MONSTER_STATIC_ROWS; ++i) {
    // Works both ways: a unique item drop outside the set fails, and so does a row in the set
    // without one. A unique that gains or loses its item needs the set changed too.
    EXPECT_EQ(monster_table[i].drop == MONSTER_DROP_UNIQUE, with_item.count(i) == 1) << "row " << i;
    if (with_item.count(i)) {
      EXPECT_GT(monster_table[i].drop_chance, 0) << "row " << i;
    }
  }
}

TEST_F(MonsterTable, ItemSynthesisersHaveAnItemLimit) {
  for (int i = 0; i < MONSTER_STATIC_ROWS; ++i) {
    const std::vector<int32_t> ids = innate(monster_table[i]);
    const bool synthesises = std::count(ids.begin(), ids.end(), ABIL_ITEM_SYNTHESIS) > 0;
    // Also an equivalence: the ability needs a limit above zero, and a limit above zero needs the
    // ability.
    EXPECT_EQ(synthesises, monster_item_limit(monster_table[i]) > 0) << "row " << i;
  }
  EXPECT_EQ(monster_item_limit(monster_table[23]), 4);  // よんくち
}

TEST_F(MonsterTable, TextsFitTheirFields) {
  for (int i = 0; i < MONSTER_ROWS; ++i) {
    const MonsterRow& r = monster_table[i];
    SCOPED_TRACE(i);
    // The size passed in includes the NUL, so a text may use at most one byte less than its field.
    // Both fits are asserted, which ends the test before the later checks work on a text that is
    // too long.
    ASSERT_TRUE(sjis_fields::fits(r.name, sizeof r.name));
    ASSERT_TRUE(sjis_fields::fits(r.description, sizeof r.description));
    EXPECT_TRUE(sjis_fields::well_formed(r.name));
    // The database shows the description as three lines of 34 bytes: full-width text, so
    // the cuts never split a character.
    EXPECT_LE(std::strlen(r.description), 102u);
    EXPECT_TRUE(sjis_fields::full_width_only(r.description));
    // The end row is the only one allowed an empty description.
    if (i != MONSTER_UNIQUE_END) {
      EXPECT_GT(std::strlen(r.description), 0u);
    }
  }
}

// A monster can pay for its skills at least once (the base MP cost, before any cut).
TEST_F(MonsterTable, MonstersCanAffordTheirSkills) {
  for (int i = 0; i < MONSTER_STATIC_ROWS; ++i) {
    const MonsterRow& r = monster_table[i];
    // Having exactly the cost is enough: row 42 with 157 MP covers skill 53 at 30. Row 154 has 0
    // MP, so its normal skill has to be free.
    EXPECT_GE(r.mp, skill_table[r.normal_skill].mp_cost) << "row " << i;
    // A special of 0 is the row number of the normal attack, which costs nothing, so skipping it
    // loses no check.
    if (r.special_skill != 0) {
      EXPECT_GE(r.mp, skill_table[r.special_skill].mp_cost) << "row " << i;
    }
  }
}

// Drops name real item kinds and meat columns name meats; a species becomes the meat that
// revives it (the two roasts revive the squids and the kraken, so they are no monster's meat).
TEST_F(MonsterTable, DropsAndMeatsAreItemKinds) {
  for (int i = 0; i < MONSTER_STATIC_ROWS; ++i) {
    const MonsterRow& r = monster_table[i];
    // Drop values from ITEM_KIND_COUNT up name no item row, so the guard keeps them from indexing
    // item_table.
    if (r.drop < ITEM_KIND_COUNT) {
      const ItemRow& kind = item_table[r.drop];
      EXPECT_TRUE(kind.kind_name[0] != 0 && kind.category != CAT_SPECIAL) << "row " << i << " drops kind " << r.drop;
    }
    if (r.meat != MONSTER_MEAT_NONE) {
      EXPECT_EQ(item_table[r.meat].category, CAT_MEAT) << "row " << i;
      // Narrower than the range in ColumnsReferToThingsThatExist, which still admits 209 and 210.
      EXPECT_LT(r.meat, 209) << "row " << i;
    }
  }
  // The opposite direction: starts from the revival table and requires each row it lists to carry
  // that meat. Every element of monster_row is used as a row number, so the list has no place for
  // an empty marker.
  for (const RevivalRow& revival : revival_table) {
    if (revival.meat_kind >= 209) continue;
    for (int row : revival.monster_row) EXPECT_EQ(monster_table[row].meat, revival.meat_kind) << "row " << row;
  }
}

// A once-only caster (records 24 and 25) plans its special itself on its first turn; a
// special rate would make its later attacks cast the room-wide spell again and again.
TEST_F(MonsterTable, OnceOnlyCastersDoNotRollTheirSpecialAgain) {
  for (int i = 0; i < MONSTER_STATIC_ROWS; ++i) {
    // A null record gives -1 and is passed over. RowsUseTheirBehaviourRecords ties rows 124, 125,
    // 136 and 146 to these two records.
    const int record = ai_index(monster_table[i].ai_normal);
    if (record == 24 || record == 25) {
      EXPECT_EQ(monster_table[i].special_rate, 0) << "row " << i;
      EXPECT_NE(monster_table[i].special_skill, 0) << "row " << i;
    }
  }
}

// Walking level_up_row from each chain head: the links agree both ways, the grade counts the
// steps, and HP (up to its 999 cap), experience and the stat total grow at every step.
TEST_F(MonsterTable, SpeciesChainsGrowStepByStep) {
  int chains = 0;
  for (int head = 0; head < MONSTER_STATIC_ROWS; ++head) {
    const MonsterRow& h = monster_table[head];
    // A head has a next level but no previous one. Rows with neither link form no chain, and later
    // levels are reached from their head.
    if (h.level_down_row != MONSTER_NONE || h.level_up_row == MONSTER_NONE) continue;
    ++chains;
    int prev = head;
    int step = 0;
    // From row 1 the first step goes to row 2, which must point back to 1 and have grade 1; HP
    // rises from 73 to 173, experience from 120 to 570 and the stat total from 123 to 146.
    for (int cur = h.level_up_row; cur != MONSTER_NONE; cur = monster_table[cur].level_up_row) {
      const MonsterRow& a = monster_table[prev];
      const MonsterRow& b = monster_table[cur];
      SCOPED_TRACE(cur);
      // Keeps a chain among the static rows; a copy must not be a level of any species.
      ASSERT_LT(cur, MONSTER_STATIC_ROWS);
      // Counts the step and caps it at 6, the top ordinary grade. The assertion also ends the test
      // if the links run in a circle, which would otherwise loop for ever.
      ASSERT_LE(++step, 6);
      EXPECT_EQ(b.level_down_row, prev);
      EXPECT_EQ(b.grade, step);
      EXPECT_TRUE(b.hp > a.hp || b.hp == 999) << a.hp << " then " << b.hp;
      EXPECT_GT(b.exp, a.exp);
      int sum_a = 0, sum_b = 0;
      // Just the total has to grow, so one stat may fall if the others make up for it.
      for (int s = 0; s < 8; ++s) sum_a += a.stats[s], sum_b += b.stats[s];
      EXPECT_GT(sum_b, sum_a);
      EXPECT_EQ(b.picture, a.picture);
      EXPECT_EQ(b.meat, a.meat);
      // Without this, each back link would be compared with the head instead of the level just
      // left.
      prev = cur;
    }
  }
  // Fixes the number of chains, because a chain whose head gained a stray down link would be
  // skipped by the walk and its levels left unchecked.
  EXPECT_EQ(chains, 34);
}

// The behaviour record of every row the behaviour table names.
TEST_F(MonsterTable, RowsUseTheirBehaviourRecords) {
  struct Case {
    int record;
    std::vector<int> normal;
    std::vector<int> ally;
  };
  // The row lists must be in ascending order, as the scan below gathers them that way. An empty
  // list is a claim too: no static row uses the record in that column. Records 3 and 37 stand
  // neither here nor among the unused ones; FixedRowsHoldTheirValues checks them for rows such as
  // 1, 2 and 119.
  const Case cases[] = {
      {2, {24, 25, 26, 27, 28, 29, 30}, {}},
      {5, {42, 43, 44}, {}},
      {6, {11, 12, 13, 15, 37, 38, 39, 40, 41, 62, 74, 75, 76, 126, 129, 138, 142, 143}, {}},
      {7, {14, 16, 137, 139, 140, 147}, {}},
      {8, {92, 93, 94, 128}, {}},
      {9, {0, 117, 118, 156, 157, 159, 160}, {0, 117, 118, 156, 157, 159, 160}},
      {10, {5, 6, 7}, {}},
      {11, {57, 58, 59, 150}, {}},
      {12, {17}, {}}, {13, {19}, {}}, {14, {18}, {}},
      {15, {86, 87, 88}, {}},
      {16, {20, 21, 22, 23}, {}},
      {17, {80, 81, 82}, {}},
      {18, {107, 108}, {}}, {19, {109}, {}},
      {20, {110, 111, 112}, {}}, {21, {113, 114, 115}, {}},
      {23, {116}, {}}, {24, {124}, {}}, {25, {125, 136, 146}, {}},
      {26, {8, 9, 10, 34, 35, 36, 64, 65}, {}},
      {27, {152}, {}}, {28, {153}, {}},
      {33, {158}, {158}}, {34, {155}, {155}},
      {38, {}, {11, 12, 13, 14, 15, 37, 38, 39, 40, 41, 42, 43, 44, 62, 74, 75, 76, 129, 138, 140, 142, 143}},
      {39, {}, {80, 81, 82}}, {40, {}, {107, 108}}, {41, {}, {109}},
      {42, {}, {110, 111, 112}}, {43, {}, {113, 114, 115}},
      {44, {}, {8, 9, 10, 34, 35, 36, 64, 65}},
      {45, {}, {5, 6}}, {46, {}, {7, 57, 58, 59, 150}},
      {49, {}, {86, 87, 88}}, {50, {}, {17}}, {51, {}, {19}}, {52, {}, {18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    std::vector<int> normal, ally;
    for (int i = 0; i < MONSTER_STATIC_ROWS; ++i) {
      if (ai_index(monster_table[i].ai_normal) == c.record) normal.push_back(i);
      if (ai_index(monster_table[i].ai_ally) == c.record) ally.push_back(i);
    }
    // Exact equality catches a row that lost its record as well as one that gained it by mistake.
    EXPECT_EQ(normal, c.normal);
    EXPECT_EQ(ally, c.ally);
  }
  // Records that belong to no row.
  for (int unused : {0, 1, 4, 22, 29, 30, 31, 32, 35, 36, 47, 48}) {
    // Giving one of these records to a static row means taking it off this list and adding a case
    // above.
    for (int i = 0; i < MONSTER_STATIC_ROWS; ++i) {
      EXPECT_NE(ai_index(monster_table[i].ai_normal), unused) << "row " << i;
      EXPECT_NE(ai_index(monster_table[i].ai_ally), unused) << "row " << i;
    }
  }
}

TEST(AiRecords, RulesAndRanges) {
  struct Case {
    int record, rule, range;
  };
  // Records 0, 1, 47 and 48 are pinned here although no static row points to them.
  const Case cases[] = {{0, 0, AI_RANGE_MELEE}, {1, 1, AI_RANGE_MELEE},  {2, 4, AI_RANGE_MELEE},
                        {5, 0, AI_RANGE_LINE},  {7, 0, AI_RANGE_ROOM},   {12, 7, AI_RANGE_LINE},
                        {15, 10, AI_RANGE_MELEE}, {23, 11, AI_RANGE_MELEE}, {26, 0, AI_RANGE_ANY},
                        {34, 0, AI_RANGE_ANY},  {37, 5, AI_RANGE_MELEE}, {41, 5, AI_RANGE_ROOM},
                        {47, 6, AI_RANGE_MELEE}, {48, 3, AI_RANGE_MELEE}, {49, 12, AI_RANGE_MELEE},
                        {52, 15, AI_RANGE_LINE}};
  for (const Case& c : cases) {
    EXPECT_EQ(ai_records[c.record].targeting_rule, c.rule) << c.record;
    EXPECT_EQ(ai_records[c.record].range, c.range) << c.record;
  }
  for (const AiRecord& r : ai_records) {
    // Every record, used or not, must stay in bounds. The range check relies on AI_RANGE_MELEE
    // being the lowest value and AI_RANGE_ANY the highest.
    EXPECT_TRUE(r.targeting_rule >= 0 && r.targeting_rule <= 15);
    EXPECT_TRUE(r.range >= AI_RANGE_MELEE && r.range <= AI_RANGE_ANY);
  }
}

}  // namespace
