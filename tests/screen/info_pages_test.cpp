// The texts of the information pages: the character sheet of the player and of a monster
// (resistances, blank fields, experience, the colour chain), the description of an object and the
// detail page of an item with its long ability lines broken into indented pieces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/ability_table.h"
#include "data/ability_texts.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "dungeon/dungeon_fixture.h"
#include "dungeon/menu.h"
#include "screen/info_pages.h"

namespace {

// Gives each test a player and a fresh MenuState. The page functions take their subject from
// state->unit or state->object and leave the finished text in state->text, where the tests look
// for expected parts. In these texts "?" stands for a line break.
class InfoPages : public DungeonFixture {
 protected:
  void SetUp() override {
    DungeonFixture::SetUp();
    make_player();
    state = new MenuState{};
  }
  void TearDown() override {
    delete state;
    DungeonFixture::TearDown();
  }
  // Returns a copy of state->text, so the sheet of one unit can still be read after the next one
  // has been built in the same buffer.
  std::string sheet(Unit* u) {
    state->unit = u;
    chara_sheet_text(state);
    return state->text;
  }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  MenuState* state = nullptr;
};

}  // namespace

TEST_F(InfoPages, ResistancesOfThePlayerAndOfAMonster) {
  Unit* monster = make_monster(10, 25, 25);
  const struct {
    bool player;
    int value;
    const char* shown;
  } cases[] = {
      {true, 35, "毒３"}, {true, 100, "毒☆"}, {true, 0, "毒－"}, {true, 7, "毒０"},
      {false, 35, "毒☆"}, {false, 0, "毒－"},
  };
  for (const auto& c : cases) {
    Unit* u = c.player ? player_unit : monster;
    u->abilities[55] = c.value;
    EXPECT_TRUE(has(sheet(u), c.shown)) << c.value << (c.player ? " player" : " monster");
  }
}

TEST_F(InfoPages, MonsterSheetHasBlankFieldsAndItsExperience) {
  Unit* monster = make_monster(10, 25, 25);
  const std::string text = sheet(monster);
  // rfind() from position 0 finds only a match at the very start, so this checks that the sheet
  // opens with the name and a line break.
  EXPECT_EQ(text.rfind(std::string(unit_name(monster)) + "?", 0), 0u);
  EXPECT_FALSE(has(text, "腕　力"));
  // The field that a monster lacks is filled with wide spaces, which keeps the next one in its
  // column.
  EXPECT_TRUE(has(text, "　　　　　　　回避率"));
  char exp[32];
  std::snprintf(exp, sizeof exp, "ＥＸＰ%6d　", monster_table[10].exp);
  EXPECT_TRUE(has(text, exp));
  EXPECT_FALSE(has(text, "満腹度"));
  EXPECT_FALSE(has(text, "Next"));
  EXPECT_TRUE(has(text, monster_table[10].description));

  const std::string mine = sheet(player_unit);
  EXPECT_TRUE(has(mine, "Level "));
  EXPECT_TRUE(has(mine, "腕　力"));
  EXPECT_TRUE(has(mine, "満腹度 100％"));
  const PlayerData* p = player_unit->player;
  char next[64];
  // The level's goal is 13 times the cube of the next level, less the experience already gained:
  // level 1 with none would show 13 * 8 = 104.
  std::snprintf(next, sizeof next, "EXP%9d　Next%6d?", p->exp, 13 * (p->level + 1) * (p->level + 1) * (p->level + 1) - p->exp);
  EXPECT_TRUE(has(mine, next));
}

TEST_F(InfoPages, ColourChainLine) {
  Unit* monster = make_monster(10, 25, 25);
  monster->colour = 2;
  const struct {
    int chain;
    const char* line;  // empty: no chain line
  } cases[] = {
      {1, ""}, {3, "@7     現在@3青@7で３連鎖中(1.73倍)"}, {12, "@7     現在@3青@7で12連鎖中(3.46倍)"},
  };
  for (const auto& c : cases) {
    player_unit->player->chain = c.chain;
    const std::string text = sheet(monster);
    if (*c.line) EXPECT_TRUE(has(text, c.line)) << c.chain;
    else EXPECT_FALSE(has(text, "連鎖中")) << c.chain;
  }
  // A monster of colour 0 gets no line, even with a chain long enough for one.
  monster->colour = 0;
  player_unit->player->chain = 5;
  EXPECT_FALSE(has(sheet(monster), "連鎖中"));
}

TEST_F(InfoPages, ObjectDescriptionAndItemDetails) {
  FloorObject* grass = item_create(0);
  // The knowledge table is global, so the flag is set for both halves of the test and not taken as
  // found.
  item_knowledge[0].kind_identified = 0;
  state->object = grass;
  object_description_text(state);
  EXPECT_EQ(std::string(state->text), std::string(item_name(grass)) + "?識別されていない。");
  item_knowledge[0].kind_identified = 1;
  object_description_text(state);
  EXPECT_EQ(std::string(state->text), std::string(item_name(grass)) + "?" + item_table[0].description);

  // A weapon's values, then each ability as "・" and its help in pieces of 42 columns.
  FloorObject* sword = item_create(120);
  // The fraction is cut off, not rounded: 12.9 has to show as 12.
  sword->item->main_value = 12.9;
  sword->item->sub_value = 3.2;
  // All slots are emptied so that the one ability below gives the only line. It sits in slot 2,
  // which also shows that empty slots before it leave no blank line.
  for (ItemSlot& slot : sword->item->slots) slot = {ABIL_NONE, 0};
  sword->item->slots[2] = {1, 10};
  state->object = sword;
  item_detail_text(state);
  const std::string text = state->text;
  EXPECT_EQ(text.rfind(std::string(item_name(sword)) + "?@7　攻撃：12　　命中：3? ?・", 0), 0u);
  const std::string help = ability_help(1, 10);
  // The text ends with a line break, which is taken off again below before the pieces are joined.
  EXPECT_EQ(text.substr(text.size() - 1), "?");
  // Joined again without the breaks the help is whole.
  std::string rest = text.substr(text.find("・") + std::strlen("・"));
  rest.pop_back();
  std::string joined;
  std::vector<std::string> pieces;
  size_t at = 0;
  // A break inside the help is "?" and a wide space as the indent. strlen() gives its length in
  // bytes, which is more than its two characters.
  for (size_t b; (b = rest.find("?　", at)) != std::string::npos; at = b + std::strlen("?　"))
    pieces.push_back(rest.substr(at, b - at));
  pieces.push_back(rest.substr(at));
  for (const std::string& piece : pieces) joined += piece;
  EXPECT_EQ(joined, help);
  // The poison line is wider than 42 columns (one byte per column here): two pieces.
  ASSERT_GT(help.size(), 42u);
  EXPECT_EQ(pieces.size(), 2u);
  EXPECT_LE(pieces[0].size(), 42u);
  // Neither object was put in a list, so the test has to free both itself.
  floor_object_free(grass);
  floor_object_free(sword);
}
