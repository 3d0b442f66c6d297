// The texts the list windows build: the arrow list's counts, the skill list's aligned cost column
// and shortcut rows, and the item-kind name list with the shop's price row.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "data/skill_table.h"
#include "dungeon/conditions.h"
#include "dungeon/dungeon_fixture.h"
#include "dungeon/menu.h"
#include "screen/menu_windows.h"

namespace {

// Checks the text that the list builders write into a MenuState. The fixture creates a player and
// a fresh state for each test; a test then sets up player or shop data, calls one builder and
// reads the result back from the state. The skill and arrow tests split the text into rows with
// lines(), while the item-kind test reads the name array and the price flag directly.
class ListWindows : public DungeonFixture {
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
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::stringstream in(state->text);
    // Rows end in '?', and getline yields no extra empty row after the last one, so the row count
    // is exact.
    for (std::string line; std::getline(in, line, '?');) out.push_back(line);
    return out;
  }
  MenuState* state = nullptr;
};

// Returns the lowest skill index from 1 up whose cost for the current player lies in lo..hi and
// whose name takes at most 19 bytes, or -1 if there is none.
int skill_costing(int lo, int hi) {
  for (int s = 1; s < SKILL_COUNT; ++s) {
    const int cost = skill_mp_cost(s, player_unit);
    if (cost >= lo && cost <= hi && std::strlen(skill_table[s].name) <= 19) return s;
  }
  return -1;
}

}  // namespace

TEST_F(ListWindows, SkillCostsStayAlignedAndShortcutsAreNoted) {
  const int one = skill_costing(1, 9), two = skill_costing(10, 99), three = skill_costing(100, 999);
  ASSERT_GE(one, 0);
  ASSERT_GE(two, 0);
  ASSERT_GE(three, 0);
  PlayerData* p = player_unit->player;
  p->skills[0] = one;
  p->skills[1] = two;
  p->skills[2] = three;
  p->skills[3] = SKILL_COUNT;  // the end of the list
  p->shortcuts[0] = three;
  p->shortcuts[1] = 146;
  p->shortcuts[2] = 146;
  // Lies between the two-digit and three-digit costs, so the third skill, at 100 or more, cannot
  // be paid for.
  player_unit->mp = 50;
  skill_list_build(state);
  const std::vector<std::string> rows = lines();
  ASSERT_EQ(rows.size(), 3u);
  for (const std::string& row : rows) EXPECT_EQ(row.size(), rows[0].size()) << row;
  EXPECT_EQ(rows[0].substr(0, 2), "@7");
  EXPECT_EQ(rows[2].substr(0, 2), "@1");  // more than the player's MP
  EXPECT_EQ(state->shortcut_rows[0], 2);
  EXPECT_EQ(state->shortcut_rows[1], 100);
  EXPECT_EQ(std::string(state->label), "Page(1/1)");
}

TEST_F(ListWindows, ArrowListShowsEachStackWithItsCount) {
  arrow_list_build(state);
  const std::vector<std::string> rows = lines();
  ASSERT_EQ(rows.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    const FloorObject* stack = player_unit->player->arrow_stacks[k];
    const int count = stack ? stack->item->count : 0;
    EXPECT_EQ(rows[k].substr(0, 2), count > 0 ? "@6" : "@0");
    const std::string tail = std::string("(").append(std::to_string(count)).append(")");
    EXPECT_EQ(rows[k].substr(rows[k].size() - tail.size()), tail);
    // The name's share shrinks as the count grows: with 5 arrows, 2 colour bytes, 17 for the name,
    // 1 digit and 2 brackets make 22.
    EXPECT_EQ(rows[k].size(), 2u + 18u + 2u) << "name and count fill 18 bytes besides the brackets";
  }
}

TEST_F(ListWindows, ItemKindNamesOfferThePriceRowOnlyInACalmOpenShop) {
  FloorObject* grass = item_create(0);
  state->object = grass;
  struct Case {
    bool open, alarm, inside;
    bool price_row;
  };
  const Case cases[] = {
      {true, false, true, true}, {false, false, true, false}, {true, true, true, false}, {true, false, false, false}};
  for (const Case& c : cases) {
    shop_state.active = c.open ? 1 : 0;
    shop_state.alarm = c.alarm ? 1 : 0;
    shop_state.room = c.inside ? 0 : 5;
    // The previous case left the page at 1, where no price row is expected.
    state->page = 0;
    item_kind_list_build(state);
    EXPECT_EQ(state->price_row, c.price_row ? 1 : 0);
    EXPECT_EQ(std::string(state->kind_names[0]) == "値段を付ける", c.price_row);
    // The price row stands only on the first page.
    state->page = 1;
    item_kind_list_build(state);
    for (const auto& name : state->kind_names) EXPECT_STRNE(name, "値段を付ける");
  }
  floor_object_free(grass);
}
