// The monster-house and unique scrolls (a room filled at once, a corridor reader lifted and warped
// first, the shop's room and heavy readers left alone) and the outcomes of the random miracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "actions/action.h"
#include "core/random.h"
#include "core/task_types.h"
#include "data/appearance_table.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "dungeon/floor_map.h"
#include "files/settings.h"
#include "../dungeon/dungeon_fixture.h"
#include "action_probe.h"

namespace {

// The tests apply a scroll or miracle effect with the player as both user and target, then check
// what changed in the room, the units, the items and the log. A reader standing in a room gets the
// answer inside the call that starts the effect, while a corridor reader needs task_run_frame to
// carry the lift through first. read empties the log and the replies, so later checks see just the
// latest reading. The miracle tests call draw_outcome first, because the outcome is the effect's
// first draw.
const std::vector<int> answered = {ACT_EFFECT_DONE};

class MonsterHouse : public KillingProbeFixture {
 protected:
  // The base fixture must run first: its inventory is then freed with its objects and replaced by
  // an empty list, so a test knows all that is carried.
  void SetUp() override {
    KillingProbeFixture::SetUp();
    frame_step = 1;
    plist_destroy(inventory, floor_object_free_any);
    inventory = plist_new();
  }
  void TearDown() override {
    KillingProbeFixture::TearDown();
  }
  void read(const TaskType* effect) {
    mes_log_clear();
    replies.clear();
    effect_apply(probe, effect, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  }
  // Leaves out the player, who sits at index 0 of unit_list; the loops over monsters start at 1
  // for the same reason.
  int monsters() const { return unit_list->count - 1; }
  // Puts the player on a corridor cell east of the room.
  void into_corridor() {
    for (int x = 41; x <= 60; x++) map_set_tile(x, 25, TERRAIN_CORRIDOR);
    // Leaves the grid before x and y change, while they still name the old cell.
    unit_grid_remove(player_unit);
    player_unit->x = 50;
    player_unit->y = 25;
    unit_grid_put(player_unit);
  }

};

TEST_F(MonsterHouse, ARoomBecomesASleepingMonsterHouseAtOnceAndAgainWhenReadAgain) {
  // Set to a real room beforehand, so that the -1 expected below shows a reset by the effect.
  player_unit->player->room = 0;
  read(&tas_exe_eff_monsterhouse_sc);
  EXPECT_EQ(replies, answered);
  const Room& room = rooms[0];
  EXPECT_EQ(room.kind, ROOM_THEMED);
  EXPECT_EQ(room.den, 6);
  EXPECT_STREQ(room.name, "");
  EXPECT_EQ(player_unit->player->room, -1) << "the house is entered anew";
  const int first = monsters();
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 18);
  for (int i = 1; i < unit_list->count; i++) {
    const Unit* m = static_cast<Unit*>(unit_list->items[i]);
    EXPECT_EQ(room_at(m->x, m->y), 0);
    EXPECT_NE(m->abilities[ABIL_SLEEP], 0);
    if (room.colour != 0) {
      EXPECT_EQ(m->colour, room.colour);
    }
  }
  EXPECT_GE(floor_objects->count, 5);
  EXPECT_LE(floor_objects->count, 7);
  for (int i = 0; i < floor_objects->count; i++) {
    const FloorObject* item = static_cast<FloorObject*>(floor_objects->items[i]);
    EXPECT_EQ(room_at(item->x, item->y), 0);
  }
  // The second reading meets a room that is already ROOM_THEMED and must add to what is there, not
  // refuse or replace it.
  const int items = floor_objects->count;
  read(&tas_exe_eff_monsterhouse_sc);
  EXPECT_GT(monsters(), first);
  EXPECT_GT(floor_objects->count, items);
}

TEST_F(MonsterHouse, TheShopsRoomStaysAsItIs) {
  rooms[0].kind = ROOM_SHOP;
  read(&tas_exe_eff_uniqcome_sc);
  EXPECT_EQ(replies, answered);
  EXPECT_EQ(mes_log_text(), "しかし何も起きなかった・・・。?");
  EXPECT_EQ(rooms[0].kind, ROOM_SHOP);
  EXPECT_EQ(monsters(), 0);
  EXPECT_EQ(floor_objects->count, 0);
}

TEST_F(MonsterHouse, TheUniqueScrollNamesTheRoomAfterAnEligibleUnique) {
  int unique = 0;
  while (unique_floor_ranges[course][unique].first == 0) unique++;
  // The floor is the first of this unique's range and the other uniques count as defeated, which
  // leaves one candidate and takes chance out of the test.
  floor_number = unique_floor_ranges[course][unique].first;
  for (int i = 0; i < MONSTER_UNIQUE_COUNT; i++) monster_run_flags[MONSTER_FIRST_UNIQUE + i].defeated = i != unique;
  read(&tas_exe_eff_uniqcome_sc);
  const std::string name = rooms[0].name;
  EXPECT_NE(name.find(monster_table[MONSTER_FIRST_UNIQUE + unique].name), std::string::npos) << name;
  bool found = false;
  for (int i = 1; i < unit_list->count; i++)
    found = found || unit_row_index(static_cast<Unit*>(unit_list->items[i])) == MONSTER_FIRST_UNIQUE + unique;
  EXPECT_TRUE(found);

  // Every unique defeated: a plain monster house without a name.
  monster_run_flags[MONSTER_FIRST_UNIQUE + unique].defeated = 1;
  // The same room is read in again, so the name from the first reading has to go.
  read(&tas_exe_eff_uniqcome_sc);
  EXPECT_STREQ(rooms[0].name, "");
  EXPECT_EQ(rooms[0].den, 6);
}

TEST_F(MonsterHouse, CourseFiveDrawsItsMembersFromTheFirst115Rows) {
  course = 5;
  read(&tas_exe_eff_monsterhouse_sc);
  ASSERT_GE(monsters(), 10);
  for (int i = 1; i < unit_list->count; i++) {
    const int row = unit_row_index(static_cast<Unit*>(unit_list->items[i]));
    EXPECT_GE(row, 1);
    EXPECT_LE(row, 115);
  }
}

TEST_F(MonsterHouse, ACorridorReaderRisesSeventeenFramesThenLandsInARoomAndFillsIt) {
  into_corridor();
  read(&tas_exe_eff_uniqcome_sc);
  int expected = 0;
  for (int n = 0; n <= 16; n++) {
    task_run_frame();
    // The lift gains one each frame: 16, then 17 for 33, then 18 for 51, until the seventeenth
    // frame adds 32 and reaches 408.
    expected += n + 16;
    EXPECT_EQ(player_unit->offset_dist, expected) << n;
  }
  EXPECT_TRUE(replies.empty());
  EXPECT_EQ(player_unit->offset_dy, -1);
  // This one frame brings the offset to 0, moves the reader into the room, fills the room and
  // answers.
  task_run_frame();
  EXPECT_EQ(replies, answered);
  EXPECT_EQ(player_unit->offset_dist, 0);
  EXPECT_EQ(room_at(player_unit->x, player_unit->y), 0);
  EXPECT_EQ(rooms[0].kind, ROOM_THEMED);
  EXPECT_GE(monsters(), 1);
}

TEST_F(MonsterHouse, AHeavyReaderBobsAndNothingElseHappens) {
  into_corridor();
  player_unit->abilities[ABIL_NO_WARP] = 1;
  read(&tas_exe_eff_monsterhouse_sc);
  int peak = 0;
  for (int i = 0; i < 17; i++) {
    task_run_frame();
    // The offset goes up and comes back, so the highest value is kept: 16 + 14 + 12 + 10 + 8 + 6 +
    // 4 + 2 = 72.
    peak = std::max(peak, player_unit->offset_dist);
  }
  EXPECT_EQ(peak, 72) << "up by 16, 14, ... 2";
  task_run_frame();
  EXPECT_EQ(replies, answered);
  EXPECT_EQ(player_unit->x, 50);
  EXPECT_EQ(player_unit->offset_dist, 0);
  EXPECT_EQ(mes_log_text(), "しかし何も起きなかった・・・。?");
  EXPECT_EQ(rooms[0].kind, ROOM_NORMAL);
  EXPECT_EQ(monsters(), 0);
}

// ---- the random miracle -----------------------------------------------------------------------

class Miracle : public MonsterHouse {
 protected:
  // Seeds the game generator so that the miracle's first draw gives outcome o.
  void draw_outcome(int o) {
    // Tries seeds until the first draw from 0 to 12 matches, then seeds again, because the trial
    // used up the number meant for the effect. Call it straight before read: a draw in between
    // would shift the outcome.
    for (int seed = 1; seed < 10000; seed++) {
      SeedRandom(seed);
      int drawn = random_between(0, 12);
      if (drawn != o) continue;
      SeedRandom(seed);
      return;
    }
    FAIL() << "no seed gives outcome " << o;
  }
  FloorObject* carry(int category, bool cursed) {
    // Takes the first kind of the category that has a name. The search has no end of its own, so
    // such a kind must exist.
    int kind = 0;
    while (item_table[kind].category != category || !item_table[kind].kind_name[0]) kind++;
    FloorObject* item = item_create(kind);
    item->item->cursed = cursed;
    plist_append(inventory, item);
    return item;
  }
};

TEST_F(Miracle, CarriedItemsAndThePlayerGrow) {
  FloorObject* staff = carry(CAT_STAFF, false);
  FloorObject* weapon = carry(CAT_WEAPON, false);
  // count holds a staff's uses but a weapon's plus, so outcome 0 must raise the one and leave the
  // other.
  const int uses = staff->item->count, plus = weapon->item->count;
  PlayerData* d = player_unit->player;

  draw_outcome(0);
  read(&tas_exe_eff_kyomupower);
  EXPECT_EQ(staff->item->count, uses + 1);
  EXPECT_EQ(weapon->item->count, plus);
  EXPECT_EQ(mes_log_text(), "所持している全ての杖の使用回数が１増えた。?");
  EXPECT_EQ(replies, answered);

  draw_outcome(1);
  read(&tas_exe_eff_kyomupower);
  EXPECT_EQ(weapon->item->count, plus + 1);

  const int str = d->str, max_hp = player_unit->max_hp;
  draw_outcome(2);
  read(&tas_exe_eff_kyomupower);
  EXPECT_EQ(d->str, str + 1);
  EXPECT_EQ(player_unit->max_hp, max_hp + 1);

  const int points = d->skill_points;
  draw_outcome(3);
  read(&tas_exe_eff_kyomupower);
  EXPECT_EQ(d->skill_points, points + 1);
}

TEST_F(Miracle, FloorWideOutcomesReachEveryOtherUnitShopkeepersAndBossesIncluded) {
  Unit* plain = make_monster(1, 25, 25);
  Unit* keeper = make_monster(MONSTER_SHOPKEEPER, 27, 25);
  Unit* boss = make_monster(MONSTER_ICE_DRAGON, 30, 27);
  const int player_hp = player_unit->hp;
  // Outcome 4 cuts the others to 1 HP and outcome 6 chains them; the player is in the same unit
  // list and must be passed over both times.
  draw_outcome(4);
  read(&tas_exe_eff_kyomupower);
  for (const Unit* u : {plain, keeper, boss}) EXPECT_EQ(u->hp, 1);
  EXPECT_EQ(player_unit->hp, player_hp);

  draw_outcome(6);
  read(&tas_exe_eff_kyomupower);
  for (const Unit* u : {plain, keeper, boss}) EXPECT_EQ(u->abilities[ABIL_CHAIN], 1);
  EXPECT_EQ(player_unit->abilities[ABIL_CHAIN], 0);
  EXPECT_EQ(mes_log_text(), "フロア中のモンスターを連鎖状態にした。?");
}

TEST_F(Miracle, RisesAndBarriersGoToTheOthersAndTheFullRecoveryToTheReader) {
  struct Case {
    int outcome;
    std::vector<int> ids;
  };
  const Case cases[] = {{11, {159, 160, 167}}, {12, {163, 164, 165}}};
  for (const Case& c : cases) {
    // Columns 36 and 37, because the first monster stays on the floor. The two outcomes share no
    // ability id, so the first cannot satisfy the checks of the second.
    Unit* m = make_monster(1, 25 + c.outcome, 25);
    draw_outcome(c.outcome);
    read(&tas_exe_eff_kyomupower);
    EXPECT_EQ(replies, answered);
    for (int id : c.ids) {
      EXPECT_NE(m->abilities[id], 0) << c.outcome << " " << id;
      EXPECT_EQ(player_unit->abilities[id], 0) << c.outcome << " " << id;
    }
  }
  player_unit->hp = 1;
  player_unit->player->fullness = 3;
  draw_outcome(5);
  read(&tas_exe_eff_kyomupower);
  EXPECT_EQ(player_unit->hp, player_unit->max_hp);
  EXPECT_EQ(player_unit->player->fullness, 100);
  EXPECT_NE(player_unit->abilities[ABIL_LIGHT_WALL], 0);
  const std::string said = mes_log_text();
  // Compares just the end of the log, as other text may come before it. Lengths are in bytes,
  // which is what size gives for this text.
  EXPECT_EQ(said.substr(said.size() - std::string("ＨＰ・満腹度が最大まで回復した。?").size()),
            "ＨＰ・満腹度が最大まで回復した。?");
}

TEST_F(Miracle, UncursingSaysItOnceAndNothingCursedSaysNothingHappened) {
  FloorObject* a = carry(CAT_GRASS, true);
  FloorObject* b = carry(CAT_WEAPON, true);
  draw_outcome(7);
  read(&tas_exe_eff_kyomupower);
  EXPECT_EQ(a->item->cursed + b->item->cursed, 0);
  EXPECT_EQ(mes_log_text(), "所持アイテムの呪いを解き放った。?");
  // Seeded anew, since the first reading moved the generator on; with both curses gone the same
  // outcome has nothing left to do.
  draw_outcome(7);
  read(&tas_exe_eff_kyomupower);
  EXPECT_EQ(mes_log_text(), "しかし何も起きなかった・・・。?");
}

TEST_F(Miracle, TheWholeFloorBecomesKnownOnTheMap) {
  for (int& cell : map_seen) cell = -1;
  draw_outcome(8);
  read(&tas_exe_eff_kyomupower);
  EXPECT_EQ(replies, answered);
  // A cell's index is y * MAP_W + x, so this is (22, 22). Floor reads 0, water 1, and -1 is the
  // unknown mark set above.
  EXPECT_EQ(map_seen[22 * MAP_W + 22], 0) << "room floor";
  EXPECT_EQ(map_seen[26 * MAP_W + 36], 1) << "water";
  EXPECT_EQ(map_seen[5 * MAP_W + 5], -1) << "walls stay unknown";
}

TEST_F(Miracle, TheMonsterHouseOutcomesAnswerWhenTheHouseIsFilled) {
  for (int o : {9, 10}) {
    draw_outcome(o);
    read(&tas_exe_eff_kyomupower);
    EXPECT_EQ(replies, answered) << o;
    EXPECT_EQ(rooms[0].kind, ROOM_THEMED);
  }
  // From the corridor the same outcome holds back its answer: 17 frames of rise and one for the
  // landing make the 18 below.
  into_corridor();
  draw_outcome(9);
  read(&tas_exe_eff_kyomupower);
  EXPECT_TRUE(replies.empty()) << "the reader rises first";
  for (int i = 0; i < 18; i++) task_run_frame();
  EXPECT_EQ(replies, answered);
}

}  // namespace
