// The floor snapshot in the replay log: what a floor change packs comes back on playback, byte
// for byte where the layout keeps it, and a damaged snapshot leaves the live run untouched.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "core/random.h"
#include "data/course_table.h"
#include "data/item_table.h"
#include "data/job_table.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "data/skill_table.h"
#include "data/unique_item_table.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/units.h"
#include "files/replay.h"

namespace {

class ReplaySnapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    unit_lists_create();
    floor_object_lists_create();
    SeedRandom(99);
    course = 2;
    job = 4;
    second_job = 19;
  }
  void TearDown() override {
    unit_lists_destroy();
    floor_object_lists_destroy();
    replay_free();
    replay_state = 0;
    replay_recording = 0;
    replay_ended = 0;
  }

  // A player with a distinct record, two carried items and run knowledge worth restoring.
  void build_run() {
    Unit* player = player_create();
    player->x = 20;
    player->y = 15;
    player->hp = 77;
    player->max_hp = 90;
    player->anim_frame_index = 3;
    player->player->level = 9;
    player->player->pages = 3;  // the bag of a new run
    player->player->gold = 1234;
    player->player->job = 4;
    player->player->second_job = 19;
    player_tree_fill(player->player->nodes, 4, 19);  // the tree its job lays out
    player->player->arrow_stacks[2]->item->count = 17;
    player->player->defeated = plist_new();
    player_unit = player;
    plist_append(unit_list, player);
    for (int kind : {3, 120}) {
      FloorObject* item = item_create(kind);
      std::strcpy(item->item->name, "named");
      plist_append(inventory, item);
    }
    item_knowledge[5].kind_identified = 1;
    std::strcpy(item_knowledge[5].player_name, "my grass");
    monster_run_flags[40].defeated = 1;
    price_name_counters[1][7] = 3;
    bosses_defeated = 2;
    final_boss_count = 4;
  }

  void forget_run() {
    while (unit_list->count) unit_free(static_cast<Unit*>(plist_pop(unit_list)));
    while (inventory->count) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
    item_knowledge[5].kind_identified = 0;
    item_knowledge[5].player_name[0] = 0;
    monster_run_flags[40].defeated = 0;
    price_name_counters[1][7] = 0;
    bosses_defeated = 0;
    final_boss_count = COURSE_BOSS_COUNT_UNSET;
  }

  // Records a header and one snapshot, then turns the log around and reads the snapshot.
  int record_and_read(int32_t* size) {
    replay_begin(REPLAY_RECORDING, nullptr);
    const int32_t at = replay_count;
    replay_snapshot_save();
    *size = replay_log[at].a;
    EXPECT_EQ(replay_count - at - 1, *size / 8);
    return replay_count;
  }
};

}  // namespace

TEST_F(ReplaySnapshot, PlaybackRestoresPlayerInventoryAndKnowledge) {
  build_run();
  std::vector<uint8_t> unit_bytes(UNIT_STORED_SIZE), data_bytes(PLAYER_DATA_STORED_SIZE);
  std::memcpy(unit_bytes.data(), player_unit, UNIT_STORED_SIZE);
  std::memcpy(data_bytes.data(), player_unit->player, PLAYER_DATA_STORED_SIZE);
  std::vector<uint8_t> item_bytes[2];
  for (int i = 0; i < 2; ++i) {
    item_bytes[i].resize(ITEM_DATA_STORED_SIZE);
    std::memcpy(item_bytes[i].data(), static_cast<FloorObject*>(inventory->items[i])->item,
                ITEM_DATA_STORED_SIZE);
  }
  int32_t size = 0;
  const int32_t end = record_and_read(&size);
  EXPECT_EQ(size, 78400);  // 77,770 + 2 x 312 brought up to a multiple of 8

  forget_run();
  ASSERT_EQ(replay_play_recorded(), 0);
  int32_t code, a, b;
  EXPECT_EQ(replay_next(&code, &a, &b), REPLAY_SNAPSHOT);
  EXPECT_EQ(code, REPLAY_SNAPSHOT);
  EXPECT_EQ(replay_count, end);

  ASSERT_NE(player_unit, nullptr);
  ASSERT_EQ(unit_list->count, 1);
  EXPECT_EQ(unit_list->items[0], player_unit);
  EXPECT_EQ(player_unit->anim_frame_index, 0);  // animation state starts afresh
  unit_bytes[offsetof(Unit, anim_frame_index)] = 0;
  EXPECT_EQ(std::memcmp(unit_bytes.data(), player_unit, UNIT_STORED_SIZE), 0);
  EXPECT_EQ(std::memcmp(data_bytes.data(), player_unit->player, PLAYER_DATA_STORED_SIZE), 0);
  ASSERT_NE(player_unit->player->defeated, nullptr);
  EXPECT_EQ(player_unit->player->arrow_stacks[2]->item->count, 17);
  EXPECT_EQ(item_kind(player_unit->player->arrow_stacks[5]), ITEM_ARROW_FIRST + 5);
  ASSERT_EQ(inventory->count, 2);
  EXPECT_EQ(item_kind(static_cast<FloorObject*>(inventory->items[0])), 3);
  EXPECT_EQ(item_kind(static_cast<FloorObject*>(inventory->items[1])), 120);
  for (int i = 0; i < 2; ++i) {
    ItemData copy = *static_cast<FloorObject*>(inventory->items[i])->item;
    EXPECT_EQ(std::memcmp(item_bytes[i].data(), &copy, ITEM_DATA_STORED_SIZE), 0);
  }
  EXPECT_EQ(item_knowledge[5].kind_identified, 1);
  EXPECT_STREQ(item_knowledge[5].player_name, "my grass");
  EXPECT_EQ(monster_run_flags[40].defeated, 1);
  EXPECT_EQ(price_name_counters[1][7], 3);
  EXPECT_EQ(bosses_defeated, 2);
  EXPECT_EQ(final_boss_count, 4);
  forget_run();
}

// A fall through a pit or the stair command is still running when the next floor's snapshot
// is read; it holds the player's unit, which must stay the one the run goes on with.
TEST_F(ReplaySnapshot, PlaybackRefillsTheLivePlayerInPlace) {
  build_run();
  int32_t size = 0;
  record_and_read(&size);
  Unit* held = player_unit;
  PlayerData* held_data = held->player;
  held->hp = 3;
  held->x = 40;
  held_data->level = 1;
  held_data->arrow_stacks[2]->item->count = 2;
  ASSERT_EQ(replay_play_recorded(), 0);
  int32_t code, a, b;
  EXPECT_EQ(replay_next(&code, &a, &b), REPLAY_SNAPSHOT);
  ASSERT_EQ(player_unit, held);
  EXPECT_EQ(player_unit->player, held_data);
  ASSERT_EQ(unit_list->count, 1);
  EXPECT_EQ(unit_list->items[0], held);
  EXPECT_EQ(held->kind, UNIT_PLAYER);
  EXPECT_EQ(held->hp, 77);
  EXPECT_EQ(held->x, 20);
  EXPECT_EQ(held->target, nullptr);
  EXPECT_EQ(held_data->level, 9);
  EXPECT_EQ(held_data->arrow_stacks[2]->item->count, 17);
  ASSERT_NE(held_data->defeated, nullptr);
  forget_run();
}

// The snapshot takes the player's unit with the same bounds as a mid-game save: MP down to -20,
// the lowest a move leaves (a dragon's 20 from 0 MP), plays back as it was recorded. (The floor
// change brings the player's MP back to 0 or more before it packs the snapshot, so a recording
// never holds less; the bound is the units' one.)
TEST_F(ReplaySnapshot, APlayerBelowZeroMpPlaysBack) {
  build_run();
  player_unit->mp = -20;
  int32_t size = 0;
  record_and_read(&size);
  player_unit->mp = 5;
  ASSERT_EQ(replay_play_recorded(), 0);
  int32_t code, a, b;
  EXPECT_EQ(replay_next(&code, &a, &b), REPLAY_SNAPSHOT);
  EXPECT_EQ(player_unit->mp, -20);
  forget_run();
}

TEST_F(ReplaySnapshot, EmptyBagSnapshotSize) {
  build_run();
  while (inventory->count) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
  int32_t size = 0;
  record_and_read(&size);
  EXPECT_EQ(size, 77776);
  EXPECT_EQ(size / 8, 9722);
  forget_run();
}

// A snapshot whose content does not fit its layout, or names what no table holds, is refused
// before anything is freed.
TEST_F(ReplaySnapshot, DamagedSnapshotLeavesTheRunAlone) {
  constexpr int PLAYER = 1360;           // the player's data, in bytes from the snapshot start
  constexpr int ITEM = 47516 + 44;       // the first carried item's data
  constexpr int NOT_A_NUMBER = 0x7FF80000;  // the high word of a NaN
  constexpr int INFINITE = 0x7FF00000;      // the high word of +infinity (low word 0)
  // The high word of a finite double far beyond what a truncation to an integer can hold.
  auto high_word = [](double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return static_cast<int32_t>(bits >> 32);
  };
  auto at = [](size_t offset) { return PLAYER + static_cast<int>(offset); };
  struct Word {
    int at;  // byte offset from the snapshot start
    int32_t value;
  };
  const struct {
    const char* what;
    Word word;
    Word also = {-1, 0};
  } cases[] = {
      {"item count beyond the snapshot", {47512, 3}},
      {"negative item count", {47512, -1}},
      {"item kind out of range", {47516 + 308, 216}},
      {"not a player", {8, UNIT_MONSTER}},
      {"player off the map", {8 + 36, 5000}},
      // The unit's numbers (its record starts at byte 8) beyond what the rules keep them to: the
      // player built above has 77 HP, so a maximum of 50 is below it; attack 1,000 is past the
      // stats' cap of 999; HP 77 with a shield of 923 is 1,000.
      {"HP above its maximum", {8 + static_cast<int>(offsetof(Unit, max_hp)), 50}},
      {"attack beyond 999", {8 + static_cast<int>(offsetof(Unit, attack)), 1000}},
      {"HP and shield beyond 999", {8 + static_cast<int>(offsetof(Unit, shield)), 923}},
      // MP goes no lower than a dragon's move of 20 leaves a core that had none: -21 is damage.
      {"MP below -20", {8 + static_cast<int>(offsetof(Unit, mp)), -21}},
      // The bag holds its pages of eleven rows: no page holds none of the two items carried.
      {"more items than the bag's pages hold", {at(offsetof(PlayerData, pages)), 0}},
      {"job out of range", {PLAYER + 1427 * 4, 77}},
      {"player in a room the floor has not", {PLAYER + static_cast<int>(offsetof(PlayerData, room)), ROOM_COUNT}},
      {"learnt skill beyond the skill table", {PLAYER + static_cast<int>(offsetof(PlayerData, skills)), SKILL_NONE + 1}},
      {"shortcut below the skill table", {PLAYER + static_cast<int>(offsetof(PlayerData, shortcuts)) + 4, -2}},
      {"mimicked skill beyond the table", {PLAYER + static_cast<int>(offsetof(PlayerData, mimic_skill)), SKILL_COUNT}},
      {"tile set beyond the pictures", {PLAYER + static_cast<int>(offsetof(PlayerData, tile_set)), 6}},
      {"regeneration not a number", {PLAYER + static_cast<int>(offsetof(PlayerData, regen)) + 4, NOT_A_NUMBER}},
      // Hunger and regeneration carry a fraction of a point between turns, and each turn turns
      // their whole part into an integer: a number, but one no integer holds, is damage too.
      {"regeneration far beyond a fraction", {at(offsetof(PlayerData, regen)) + 4, high_word(-1.8e159)}},
      {"hunger not a number", {at(offsetof(PlayerData, hunger)) + 4, NOT_A_NUMBER}},
      {"hunger infinite", {at(offsetof(PlayerData, hunger)) + 4, INFINITE}, {at(offsetof(PlayerData, hunger)), 0}},
      {"hunger of a hundred thousand points", {at(offsetof(PlayerData, hunger)) + 4, high_word(1e5)}},
      // The score's terms: gold times five, experience and the multipliers must not overflow.
      {"gold near the integer limit", {at(offsetof(PlayerData, gold)), INT32_MAX}},
      {"negative gold", {at(offsetof(PlayerData, gold)), -5}},
      {"experience beyond nine digits", {at(offsetof(PlayerData, exp)), 1000000000}},
      {"best chain beyond 99", {at(offsetof(PlayerData, best_chain)), 100}},
      {"score points near the integer limit", {at(offsetof(PlayerData, score_points)), INT32_MAX}},
      {"skill node naming no skill",
       {PLAYER + static_cast<int>(offsetof(PlayerData, nodes)), NODE_SKILL},
       {PLAYER + static_cast<int>(offsetof(PlayerData, nodes)) + 4, SKILL_COUNT}},
      // A player that would sleep for good: the rules give sleep only as a timed condition of a
      // few turns, never as a buff's charges, a learned ability or an equipment's.
      {"a sleep charge", {at(offsetof(PlayerData, charge_abilities) + 4 * ABIL_SLEEP), 1412300800}},
      {"sleep learnt from no node", {at(offsetof(PlayerData, base_abilities) + 4 * ABIL_SLEEP), 11862016}},
      {"equipment that puts its wearer to sleep", {ITEM + static_cast<int>(offsetof(ItemData, slots)), ABIL_SLEEP}},
      {"item ability beyond the ability table", {ITEM + static_cast<int>(offsetof(ItemData, slots)), ABIL_NONE + 1}},
      {"item rarity out of range", {ITEM + static_cast<int>(offsetof(ItemData, rarity)), 3}},
      {"unique item beyond the named ones",
       {ITEM + static_cast<int>(offsetof(ItemData, rarity)), 2},
       {ITEM + static_cast<int>(offsetof(ItemData, unique_index)), UNIQUE_ITEM_COUNT}},
      {"item value not a number", {ITEM + static_cast<int>(offsetof(ItemData, main_value)) + 4, NOT_A_NUMBER}},
      {"item value beyond any integer", {ITEM + static_cast<int>(offsetof(ItemData, sub_value)) + 4, high_word(-3e10)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    build_run();
    int32_t size = 0;
    const int32_t end = record_and_read(&size);
    const int32_t first_data = end - size / 8;
    for (const Word& w : {c.word, c.also}) {
      if (w.at < 0) continue;
      ReplayRecord& r = replay_log[first_data + w.at / 8];
      (w.at / 4 % 2 ? r.b : r.a) = w.value;
    }
    ASSERT_EQ(replay_play_recorded(), 0);
    Unit* before = player_unit;
    int32_t code, a, b;
    EXPECT_EQ(replay_next(&code, &a, &b), REPLAY_END);
    EXPECT_EQ(player_unit, before);
    EXPECT_EQ(inventory->count, 2);
    EXPECT_EQ(replay_count, first_data - 1);
    forget_run();
    replay_free();
  }
}
