// The mid-game save: the summary the title shows, a load that restores exactly what was saved
// (fire pillars and bombs outside the grid), every way a save is refused (with the program's end,
// the file gone and the binding renewed), the directory binding, and the road save -> title ->
// continue through the real program, whose whole recorded run plays back to the same state.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/random.h"
#include "app/root.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "data/job_table.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "dungeon/dungeon_fixture.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_entry.h"
#include "dungeon/input.h"
#include "dungeon/conditions.h"
#include "dungeon/menu.h"
#include "dungeon/skill_tree.h"
#include "dungeon/state_hash.h"
#include "dungeon/turn_phases.h"
#include "files/replay.h"
#include "files/settings.h"
#include "files/suspend.h"
#include "files/stored_records.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "scenes/title.h"
#include "program_road.h"
#include "scratch_dir.h"
#include "platform/kit_test_support.h"

namespace fs = std::filesystem;

namespace {

const char* const SAVE = "nowdata.dat";
const char* const BROKEN_BOX = "エラー|セーブデータが異常です。終了します。";

void write_binding_picture() {
  fs::create_directories("cg");
  write_bytes("cg/thunder.bmp", {'B', 'M', 1, 2, 3, 4, 5, 77});
}

uint8_t binding_byte() { return read_bytes("cg/thunder.bmp").back(); }

// Runs f with kit_exit turned into an exception; the exit code, or -1 when f returned.
int exit_code_of(const std::function<void()>& f) {
  int code = -1;
  kit_set_exit_hook([](int c) { throw c; });
  try {
    f();
  } catch (int c) {
    code = c;
  }
  kit_set_exit_hook(nullptr);
  return code;
}

// A small floor with the player, a monster carrying an item, a trap and an item on the floor,
// an inventory item and a fire pillar.
class SuspendFile : public DungeonFixture {
 protected:
  void SetUp() override {
    DungeonFixture::SetUp();
    select_headless_without_drawing();
    write_binding_picture();
    course_set_last_floor();
    make_player();
    player_unit->hp = 30;
    player_unit->max_hp = 40;
    player_unit->shield = 5;
    player_unit->mp = 7;
    player_unit->max_mp = 9;
    monster = monster_create(1);
    unit_list_add(monster);
    monster->x = 25;
    monster->y = 22;
    unit_grid_put(monster);
    monster_take_item(monster, item_create(0));
    FloorObject* trap = trap_create(2);
    trap->x = 30;
    trap->y = 25;
    plist_append(floor_objects, trap);
    item_drop(item_create(110), 22, 22, false);
    plist_append(inventory, item_create(50));
    fire_pillar_add(28, 28);
    replay_state = REPLAY_RECORDING;
  }
  void TearDown() override {
    replay_free();
    replay_state = 0;
    replay_recording = 0;
    DungeonFixture::TearDown();
  }

  ScratchDir scratch;
  Unit* monster = nullptr;
};

TEST_F(SuspendFile, SummaryShowsJobsCourseFloorAndThePlayersPoints) {
  struct Case {
    int32_t second, floor;
    std::string jobs;
  };
  const Case cases[] = {
      {JOB_NONE, 7, job_table[3].short_name},
      {1, 12, std::string(job_table[3].abbreviation) + "＆" + job_table[1].abbreviation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    course = 2;
    player_unit->player->base_abilities[ABIL_EXPERIENCE_UP] = 0;  // course 2 gives no experience bonus
    job = 3;
    second_job = c.second;
    floor_number = c.floor;
    suspend_save();
    char line1[SUSPEND_LINE_BYTES], line2[SUSPEND_LINE_BYTES];
    ASSERT_EQ(suspend_summary(line1, line2), 0);
    std::string floor = fullwidth_digit(c.floor / 10);
    floor += fullwidth_digit(c.floor % 10);
    EXPECT_EQ(std::string(line1), c.jobs + "　" + course_table[2].name + "　" + floor + "階");
    EXPECT_STREQ(line2, "ＨＰ35／40　ＭＰ7／9");  // the shield counts with the HP
  }

  // Missing or cut short: nothing to offer.
  std::vector<uint8_t> bytes = read_bytes(SAVE);
  ASSERT_FALSE(bytes.empty());
  bytes.pop_back();
  write_bytes(SAVE, bytes);
  char line1[SUSPEND_LINE_BYTES] = "x", line2[SUSPEND_LINE_BYTES] = "x";
  EXPECT_EQ(suspend_summary(line1, line2), 1);
  EXPECT_STREQ(line1, "");
  fs::remove(SAVE);
  EXPECT_EQ(suspend_summary(line1, line2), 1);
}

TEST_F(SuspendFile, LoadRestoresTheRunAndAppliesTheRecordedSeed) {
  run_play_ms = 5000;
  run_start_tick = static_cast<int32_t>(GetTickCountMs());  // the save adds the time since
  bgm_current = 3;
  player_unit->player->gold = 1234;
  shop_state.goods_count = 6;
  item_knowledge[7].kind_named = 1;
  std::snprintf(item_knowledge[7].player_name, 64, "%s", "named");
  price_name_counters[1][5] = 9;
  replay_begin(REPLAY_RECORDING, nullptr);
  suspend_save();
  const int32_t count = replay_count;
  const int32_t seed = replay_log[count - 2].a;
  SeedRandom(seed);
  player_unit->player->state = RUN_STATE_RESUMED;
  const uint64_t hash = run_state_hash();
  const int32_t pillar_hp = static_cast<Unit*>(fire_pillars->items[0])->hp;

  // Everything is changed or thrown away before the load.
  unit_lists_destroy();
  unit_lists_create();
  floor_object_lists_destroy();
  floor_object_lists_create();
  clear_floor_map();
  shop_state.goods_count = 0;
  item_knowledge[7].kind_named = 0;
  price_name_counters[1][5] = 0;
  course = 1;
  replay_begin(REPLAY_RECORDING, nullptr);
  random_next();

  ASSERT_EQ(exit_code_of(suspend_load), -1);
  EXPECT_FALSE(fs::exists(SAVE));
  EXPECT_EQ(run_state_hash(), hash);
  ASSERT_NE(player_unit, nullptr);
  EXPECT_EQ(player_unit->player->gold, 1234);
  EXPECT_EQ(player_unit->player->state, 2);
  EXPECT_EQ(course, 0);
  EXPECT_GE(run_play_ms, 5000);
  EXPECT_EQ(bgm_current, 3);
  EXPECT_EQ(shop_state.goods_count, 6);
  EXPECT_STREQ(item_knowledge[7].player_name, "named");
  EXPECT_EQ(price_name_counters[1][5], 9);
  ASSERT_EQ(plist_count(unit_list), 2);
  const Unit* restored = static_cast<Unit*>(unit_list->items[1]);
  EXPECT_EQ(restored->monster->row, &monster_table[1]);
  EXPECT_EQ(plist_count(restored->monster->bag), 1);
  EXPECT_EQ(unit_grid[25 * MAP_H + 22], restored);
  // Fire pillars come back beside the grid, never in it.
  ASSERT_EQ(plist_count(fire_pillars), 1);
  const Unit* pillar = static_cast<Unit*>(fire_pillars->items[0]);
  EXPECT_EQ(pillar->hp, pillar_hp);
  EXPECT_EQ(unit_grid[28 * MAP_H + 28], nullptr);
  // The recording goes on after the stored records.
  EXPECT_EQ(replay_count, count);
  EXPECT_EQ(replay_recording, 1);
  EXPECT_EQ(replay_state, REPLAY_RECORDING);
}

TEST_F(SuspendFile, RefusedSavesEndTheProgramAndAreGone) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  auto put32 = [](std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); };
  const size_t units = 114867;
  const size_t player_data = units + 4 + UNIT_STORED_SIZE;  // the player's record comes first
  const size_t monster_record = units + 4 + STORED_PLAYER_BYTES;
  const size_t rooms = 55779;
  const size_t MONSTER_RECORD = UNIT_STORED_SIZE + MONSTER_DATA_STORED_SIZE + 8;  // its items follow
  const Case cases[] = {
      {"missing", nullptr},
      {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() > 10 ? b.size() - 10 : 0); }},
      {"wrong header", [](std::vector<uint8_t>& b) { b[5] ^= 1; }},
      {"other binding", [](std::vector<uint8_t>& b) { b[40] ^= 0x55; }},
      {"other directory", [](std::vector<uint8_t>& b) { b[45] ^= 1; }},
      {"course out of the table", [&](std::vector<uint8_t>& b) { put32(b, 83, COURSE_COUNT); }},
      {"terrain out of range", [&](std::vector<uint8_t>& b) { put32(b, 99 + 12 * 100, 9); }},
      {"huge unit count", [&](std::vector<uint8_t>& b) { put32(b, units, 1 << 30); }},
      {"unit of no kind", [&](std::vector<uint8_t>& b) { put32(b, units + 4, 7); }},
      {"player off the map", [&](std::vector<uint8_t>& b) { put32(b, units + 4 + offsetof(Unit, x), 500); }},
      // A unit's numbers beyond what the rules keep them to: the stats' cap of 999, MP at most
      // its maximum and no lower than -20, what a dragon's move of 20 leaves a core that had none.
      {"monster's MP maximum beyond 999", [&](std::vector<uint8_t>& b) { put32(b, monster_record + offsetof(Unit, max_mp), 1000); }},
      {"monster's MP below -20", [&](std::vector<uint8_t>& b) { put32(b, monster_record + offsetof(Unit, mp), -21); }},
      // The bag holds its pages of eleven rows: no page holds none of the item carried.
      {"more items than the bag's pages hold", [&](std::vector<uint8_t>& b) { put32(b, player_data + offsetof(PlayerData, pages), 0); }},
      // Every bag has three pages; two hundred million of them overflow the bag's room of eleven
      // rows a page.
      {"a bag of 200,000,000 pages", [&](std::vector<uint8_t>& b) { put32(b, player_data + offsetof(PlayerData, pages), 200000000); }},
      {"monster row out of the table",
       [&](std::vector<uint8_t>& b) { put32(b, units + 4 + 47504 + 1352 + 36, MONSTER_ROWS); }},
      // Values read from the file that later turns would trust: hunger truncated to an integer
      // every turn, gold times five in the score, rooms walked cell by cell, and the one unit
      // per cell of the grid (the monster is put on the player's cell).
      {"hunger not a number", [&](std::vector<uint8_t>& b) { put32(b, player_data + offsetof(PlayerData, hunger) + 4, 0x7FF80000); }},
      {"gold near the integer limit", [&](std::vector<uint8_t>& b) { put32(b, player_data + offsetof(PlayerData, gold), INT32_MAX); }},
      {"room reaching to the integer limit",
       [&](std::vector<uint8_t>& b) { put32(b, rooms + offsetof(Room, x2), INT32_MAX); }},
      {"room of fifty thousand cells a side", [&](std::vector<uint8_t>& b) {
         put32(b, rooms + 3 * sizeof(Room) + offsetof(Room, y1), -50000);
         put32(b, rooms + 3 * sizeof(Room) + offsetof(Room, y2), 50000);
       }},
      {"room with its corners swapped", [&](std::vector<uint8_t>& b) {
         put32(b, rooms + sizeof(Room) + offsetof(Room, x1), 30);
         put32(b, rooms + sizeof(Room) + offsetof(Room, x2), 29);
       }},
      {"two units on one cell", [&](std::vector<uint8_t>& b) {
         for (size_t field : {offsetof(Unit, x), offsetof(Unit, y)})
           std::memcpy(&b[monster_record + field], &b[units + 4 + field], 4);
       }},
      // The player's abilities as the rules keep them. The fixture's player is a new one of
      // course 0: it has learnt no node, its only learned ability is the course's experience
      // bonus of 20 %, and it is under no condition. Sleep, found by fuzzing as a charge of
      // 1,412,300,800 and as a learned value of 11,862,016, made the continued run play on by
      // itself for over a million turns without reading a command.
      {"a sleep charge", [&](std::vector<uint8_t>& b) { put32(b, player_data + offsetof(PlayerData, charge_abilities) + 4 * ABIL_SLEEP, 1412300800); }},
      {"sleep learnt from no node", [&](std::vector<uint8_t>& b) { put32(b, player_data + offsetof(PlayerData, base_abilities) + 4 * ABIL_SLEEP, 11862016); }},
      {"a lasting sleep", [&](std::vector<uint8_t>& b) { put32(b, player_data + offsetof(PlayerData, timed_abilities) + 4 * ABIL_SLEEP, CONDITION_LASTING); }},
      {"asleep with no turns of sleep left", [&](std::vector<uint8_t>& b) { put32(b, units + 4 + offsetof(Unit, abilities) + 4 * ABIL_SLEEP, 3); }},
      {"berserk from equipment", [&](std::vector<uint8_t>& b) { put32(b, player_data + offsetof(PlayerData, equip_abilities) + 4 * ABIL_BERSERK, 1); }},
      {"a resistance no learnt node gives", [&](std::vector<uint8_t>& b) { put32(b, player_data + offsetof(PlayerData, base_abilities) + 4 * 55, 100); }},
      {"no experience bonus in course 0", [&](std::vector<uint8_t>& b) { put32(b, player_data + offsetof(PlayerData, base_abilities) + 4 * ABIL_EXPERIENCE_UP, 0); }},
      {"a tree node its jobs do not have", [&](std::vector<uint8_t>& b) { put32(b, player_data + offsetof(PlayerData, nodes) + 5 * sizeof(SkillNode) + offsetof(SkillNode, amount), 1000); }},
      {"a learnt mark other than 0 and 1", [&](std::vector<uint8_t>& b) { b[player_data + offsetof(PlayerData, node_learned)] = 2; }},
      {"poison for 101 turns", [&](std::vector<uint8_t>& b) { put32(b, player_data + offsetof(PlayerData, timed_abilities) + 4 * ABIL_POISON, 101); }},
      {"stored power of 9 charges", [&](std::vector<uint8_t>& b) { put32(b, player_data + offsetof(PlayerData, charge_abilities) + 4 * ABIL_STORED_POWER, 9); }},
      // Numbers walked one by one: the dark stalkers a defeated monster leaves, the length of a
      // bomb's chain (its thrower's bomb power, ability 201). Legal values stay below 200; a
      // monster's are held to 1,000, an item slot to the most the tables give its ability
      // (tripled on a named item) and the player's equipment to five worn pieces of ten such
      // slots. Bomb power is worth 2 at most (a named item), 6 tripled, so 300 worn; a poison
      // resistance slot is worth 100 at most, 300 tripled.
      {"a monster leaving a billion dark stalkers", [&](std::vector<uint8_t>& b) { put32(b, monster_record + offsetof(Unit, abilities) + 4 * 144, 1000000000); }},
      {"a monster's ability of 1,001", [&](std::vector<uint8_t>& b) { put32(b, monster_record + offsetof(Unit, abilities) + 4 * 20, 1001); }},
      {"bomb power of 301 from equipment", [&](std::vector<uint8_t>& b) { put32(b, player_data + offsetof(PlayerData, equip_abilities) + 4 * 201, 301); }},
      {"the player's bomb power beyond its tables", [&](std::vector<uint8_t>& b) { put32(b, units + 4 + offsetof(Unit, abilities) + 4 * 201, 1000000000); }},
      {"a poison resistance slot worth 301", [&](std::vector<uint8_t>& b) {
         const size_t slot = monster_record + MONSTER_RECORD + FLOOR_OBJECT_STORED_SIZE + offsetof(ItemData, slots);
         put32(b, slot + offsetof(ItemSlot, id), 55);
         put32(b, slot + offsetof(ItemSlot, value), 301);
       }},
      {"a monster's item that charms its wearer", [&](std::vector<uint8_t>& b) {
         put32(b, monster_record + MONSTER_RECORD + FLOOR_OBJECT_STORED_SIZE + offsetof(ItemData, slots), ABIL_CHARM);
       }},
      {"log without its closing mark",
       [&](std::vector<uint8_t>& b) { b[b.size() - 12 * 4096 * replay_blocks + 12 * (replay_count - 1)] = 0; }},
      {"a byte more", [&](std::vector<uint8_t>& b) {
         b.push_back(0);
         put32(b, 0, static_cast<int32_t>(b.size()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless_reset();
    suspend_save();
    if (c.damage) {
      std::vector<uint8_t> bytes = read_bytes(SAVE);
      c.damage(bytes);
      write_bytes(SAVE, bytes);
    } else {
      fs::remove(SAVE);
    }
    ASSERT_EQ(exit_code_of(suspend_load), 1);
    ASSERT_EQ(headless_message_boxes().size(), 1u);
    EXPECT_EQ(headless_message_boxes()[0], BROKEN_BOX);
    EXPECT_FALSE(fs::exists(SAVE));
    EXPECT_EQ(bgm_current, BGM_NONE);
    // A refused load leaves the run it was given alone.
    EXPECT_EQ(player_unit, static_cast<Unit*>(unit_list->items[0]));
  }
}

// The checks on the player's abilities take every value the rules can leave: in course 3 the tree
// screen has given the resistance nodes 30 (the job table says 100) and poison resistance was
// learnt at 30; sleep given for 4 turns (no sleep resistance) has counted down 1; stored power
// from a monster house holds 8 charges; item sight is lasting. The save loads with all of it.
TEST_F(SuspendFile, APlayerWithLearntAbilitiesConditionsAndBuffsLoads) {
  course = 3;
  PlayerData* p = player_unit->player;
  p->base_abilities[ABIL_EXPERIENCE_UP] = 0;  // course 3 gives no experience bonus
  resistance_node_amounts();
  p->skill_points = 1;
  ASSERT_TRUE(skill_tree_learn(5));
  unit_apply_buff(nullptr, player_unit, ABIL_STORED_POWER, 8);
  unit_apply_status(player_unit, player_unit, ABIL_ITEM_SIGHT, CONDITION_LASTING);
  unit_apply_status(nullptr, player_unit, ABIL_SLEEP, 4);
  p->timed_abilities[ABIL_SLEEP] -= 1;  // a turn's end: aged, then the unit's array rebuilt
  unit_recompute_abilities(player_unit);
  suspend_save();

  ASSERT_EQ(exit_code_of(suspend_load), -1);
  p = player_unit->player;
  EXPECT_EQ(p->base_abilities[55], 30);
  EXPECT_EQ(p->timed_abilities[ABIL_SLEEP], 3);
  EXPECT_EQ(player_unit->abilities[ABIL_SLEEP], 3);
  EXPECT_EQ(p->charge_abilities[ABIL_STORED_POWER], 8);
  EXPECT_EQ(p->timed_abilities[ABIL_ITEM_SIGHT], CONDITION_LASTING);
}

// A player wears at most three rings and two weapons or shields: a bag with a fourth ring or a
// third weapon on is damage (each adds its slots to every turn's equipment sums), while three
// rings and a weapon and a shield load.
TEST_F(SuspendFile, ABagWearingMoreThanAPlayerCanIsRefused) {
  constexpr int RING = 140, WEAPON = 120;
  struct Case {
    int rings, weapons;
    bool loads;
  };
  for (const Case& c : {Case{3, 2, true}, Case{4, 0, false}, Case{0, 3, false}}) {
    SCOPED_TRACE(testing::Message() << c.rings << " rings, " << c.weapons << " weapons");
    headless_reset();
    while (inventory->count > 1) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
    for (int i = 0; i < c.rings + c.weapons; ++i) {
      FloorObject* item = item_create(i < c.rings ? RING : WEAPON);
      item->item->equipped = 1;
      plist_append(inventory, item);
    }
    suspend_save();
    ASSERT_EQ(exit_code_of(suspend_load), c.loads ? -1 : 1);
    EXPECT_EQ(inventory->count, 1 + c.rings + c.weapons);
  }
}

// A save that cannot be written (here its temporary file cannot be made) reports it and leaves
// the run as it was: no seed and mark in the log, no draw from the game generator, the same
// play time; the next save that can be written loads as usual.
TEST_F(SuspendFile, ASaveThatCannotBeWrittenLeavesTheRunAsItWas) {
  replay_begin(REPLAY_RECORDING, nullptr);
  replay_put(CMD_MOVE, 1, 0);
  run_play_ms = 4000;
  run_start_tick = static_cast<int32_t>(GetTickCountMs()) - 500;
  const int32_t count = replay_count, readable = replay_readable;
  int index_before = 0;
  const uint32_t* words = random_state_words(&index_before);
  const std::vector<uint32_t> words_before(words, words + mt19937::WORDS);
  const uint32_t next_before = mt19937::outputs[index_before < mt19937::WORDS ? index_before : 0];
  fs::create_directory("nowdata.dat.tmp");

  EXPECT_EQ(suspend_save(), -1);
  EXPECT_FALSE(fs::exists(SAVE));
  EXPECT_EQ(replay_count, count);
  EXPECT_EQ(replay_readable, readable);
  EXPECT_EQ(replay_log[count].code, 0);
  EXPECT_EQ(replay_log[count + 1].code, 0);
  EXPECT_EQ(run_play_ms, 4000);
  int index_after = 0;
  words = random_state_words(&index_after);
  EXPECT_EQ(index_after, index_before);
  EXPECT_EQ(std::vector<uint32_t>(words, words + mt19937::WORDS), words_before);
  EXPECT_EQ(mt19937::outputs[index_after < mt19937::WORDS ? index_after : 0], next_before);

  fs::remove("nowdata.dat.tmp");
  ASSERT_EQ(suspend_save(), 0);
  EXPECT_EQ(replay_log[count].code, REPLAY_SEED);
  EXPECT_EQ(replay_log[count + 1].code, REPLAY_SYNC);
  EXPECT_EQ(exit_code_of(suspend_load), -1);
}

#ifndef __SANITIZE_ADDRESS__
// The title reads the summary each time it shows: a size field that promises far more than the
// file holds must cost no memory. Run in a child whose address space has only 64 MB to spare,
// where taking what the field claims (128 MB) cannot succeed.
void summary_with_little_memory() {
  std::ifstream status("/proc/self/statm");
  size_t pages = 0;
  status >> pages;
  const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{64} << 20);
  const struct rlimit cap = {limit, limit};
  setrlimit(RLIMIT_AS, &cap);
  char line1[SUSPEND_LINE_BYTES], line2[SUSPEND_LINE_BYTES];
  std::exit(suspend_summary(line1, line2) == 1 ? 0 : 2);
}

TEST_F(SuspendFile, ASummaryTakesNoMemoryForASizeTheFileDoesNotHave) {
  suspend_save();
  std::vector<uint8_t> bytes = read_bytes(SAVE);
  const int32_t claimed = 128 * 1024 * 1024;
  std::memcpy(bytes.data(), &claimed, 4);
  write_bytes(SAVE, bytes);
  EXPECT_EXIT(summary_with_little_memory(), ::testing::ExitedWithCode(0), "");
}
#endif

TEST_F(SuspendFile, ACopyLoadsOnlyOnceBecauseTheBindingIsRenewed) {
  suspend_save();
  const std::vector<uint8_t> copy = read_bytes(SAVE);
  const uint8_t before = binding_byte();
  ASSERT_EQ(exit_code_of(suspend_load), -1);
  const uint8_t after = binding_byte();
  ASSERT_NE(after, before);  // the fixed clock seeds the cosmetic generator: no chance equality
  EXPECT_EQ(read_bytes("cg/thunder.bmp").size(), 8u);
  write_bytes(SAVE, copy);
  EXPECT_EQ(exit_code_of(suspend_load), 1);
  EXPECT_NE(binding_byte(), after);  // renewed again, also by the refused attempt
}

TEST_F(SuspendFile, TheDirectoryBindingComparesTheLast29Characters) {
  const std::string same = "run-folder-with-a-long-name-9";  // 29 characters
  ASSERT_EQ(same.size(), 29u);
  const fs::path base = fs::current_path();
  for (const char* dir : {"a/x", "b/y", "c/z"}) fs::create_directories(base / dir);
  fs::create_directories(base / "a/x" / same);
  fs::create_directories(base / "b/yy" / same);  // a longer path, the same tail
  fs::create_directories(base / "c/z" / ("other" + same.substr(5)));
  fs::current_path(base / "a/x" / same);
  write_binding_picture();
  suspend_save();
  struct Case {
    fs::path dir;
    int exit_code;
  };
  const Case cases[] = {{base / "b/yy" / same, -1}, {base / "c/z" / ("other" + same.substr(5)), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir.string());
    fs::create_directories(c.dir / "cg");
    fs::copy_file(base / "a/x" / same / "cg/thunder.bmp", c.dir / "cg/thunder.bmp",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(base / "a/x" / same / SAVE, c.dir / SAVE);
    fs::current_path(c.dir);
    EXPECT_EQ(exit_code_of(suspend_load), c.exit_code);
  }
  fs::current_path(base);
}

// ---- save and end from the command menu ------------------------------------------------------------

std::vector<int> menu_heard;
int menu_listener_message(TaskMsg* msg) {
  menu_heard.push_back(msg->code);
  return 0;
}
const TaskType menu_listener = {1, nullptr, nullptr, nullptr, menu_listener_message, "command menu stand-in"};

TEST_F(SuspendFile, SaveAndEndAsksFirstAndNeverDuringPlayback) {
  // The entry asks "@7ゲームを保存して終了します。?よろしいですか？?　　　　 は　い　　　　　　　　
  // 　　いいえ" with its recording paused, so that the answer is not recorded. "No" takes the
  // recording up again and closes the command menu with a cancel. During playback nothing is
  // asked: the menu is cancelled at once. When nothing is recorded, "no" leaves the recording off.
  struct Case {
    int state;  // replay_state
    bool asks;
    int recording_while_asking, recording_after_no;
  };
  const Case cases[] = {
      {REPLAY_RECORDING, true, 0, 1},
      {0, true, 0, 0},
      {REPLAY_PLAYING, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    task_system_init();
    menu_heard.clear();
    replay_state = c.state;
    replay_recording = c.state == REPLAY_RECORDING;
    Task* menu = task_create(nullptr, &menu_listener, TASK_PASSIVE, nullptr, 0);
    Task* entry = task_create(menu, &tas_ctr_middle_saveend, TASK_RUNNING, nullptr, 0);
    Task* box = task_find_child(entry, &tas_ctr_yesnoselect);
    if (!c.asks) {
      EXPECT_EQ(box, nullptr);
      EXPECT_EQ(menu_heard, std::vector<int>{MENU_CANCEL});
      continue;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(static_cast<MenuState*>(box->work)->text,
                 "@7ゲームを保存して終了します。?よろしいですか？?　　　　 は　い　　　　　　　　　　いいえ");
    EXPECT_EQ(replay_recording, c.recording_while_asking);
    EXPECT_TRUE(menu_heard.empty());
    task_send(box, entry, MENU_NO, nullptr, 0);
    EXPECT_EQ(task_find_child(entry, &tas_ctr_yesnoselect), nullptr);
    EXPECT_EQ(replay_recording, c.recording_after_no);
    EXPECT_EQ(menu_heard, std::vector<int>{MENU_CANCEL});
    EXPECT_FALSE(fs::exists(SAVE));
  }
  task_system_init();
}

TEST_F(SuspendFile, SaveAndEndYesSavesTheRunAndTheSettingsAndEndsWithCode1) {
  // "Yes" writes the run to "nowdata.dat" and the settings to "system.dat", stops the music and
  // ends the program with exit code 1; the saved run is the one being played.
  task_system_init();
  menu_heard.clear();
  replay_recording = 1;
  fs::remove("system.dat");
  bgm_current = 2;
  Task* menu = task_create(nullptr, &menu_listener, TASK_PASSIVE, nullptr, 0);
  Task* entry = task_create(menu, &tas_ctr_middle_saveend, TASK_RUNNING, nullptr, 0);
  Task* box = task_find_child(entry, &tas_ctr_yesnoselect);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(exit_code_of([&] { task_send(box, entry, MENU_YES, nullptr, 0); }), 1);
  EXPECT_TRUE(fs::exists(SAVE));
  EXPECT_TRUE(fs::exists("system.dat"));
  EXPECT_EQ(bgm_current, BGM_NONE);
  char line1[SUSPEND_LINE_BYTES], line2[SUSPEND_LINE_BYTES];
  ASSERT_EQ(suspend_summary(line1, line2), 0);
  EXPECT_STREQ(line2, "ＨＰ35／40　ＭＰ7／9");  // 30 HP and a shield of 5, of 40; 7 MP of 9
  task_system_init();
}

// MP below 0 is kept between turns by a monster: a dragon's move takes 20 from a core that acts
// at 0 MP and nothing brings it back to 0 until its stats are next clamped; within a turn a
// player that spun with a far blow after a counter drained it stands at -4 until the turn's end.
// A save taken then holds both and loads them as they were.
TEST_F(SuspendFile, ASaveWithMpBelowZeroLoadsAsItWas) {
  player_unit->mp = -4;
  monster->mp = -20;
  replay_begin(REPLAY_RECORDING, nullptr);
  suspend_save();
  SeedRandom(replay_log[replay_count - 2].a);
  player_unit->player->state = RUN_STATE_RESUMED;
  const uint64_t hash = run_state_hash();
  char line1[SUSPEND_LINE_BYTES], line2[SUSPEND_LINE_BYTES];
  ASSERT_EQ(suspend_summary(line1, line2), 0);
  EXPECT_STREQ(line2, "ＨＰ35／40　ＭＰ-4／9");

  unit_lists_destroy();
  unit_lists_create();
  replay_begin(REPLAY_RECORDING, nullptr);
  ASSERT_EQ(exit_code_of(suspend_load), -1);
  EXPECT_EQ(run_state_hash(), hash);
  EXPECT_EQ(player_unit->mp, -4);
  EXPECT_EQ(static_cast<Unit*>(unit_list->items[1])->mp, -20);
  EXPECT_EQ(run_invariant_fault(), "");
  task_system_init();
}

// ---- through the real program ------------------------------------------------------------------

// The first live task of the type anywhere below task.
Task* task_find_any(Task* task, const TaskType* type) {
  if (!task) return nullptr;
  if (task->type == type && task->state != TASK_DEAD) return task;
  for (int i = 0; task->children && i < task->children->count; ++i)
    if (Task* found = task_find_any(static_cast<Task*>(task->children->items[i]), type)) return found;
  return nullptr;
}

class SuspendRoad : public ProgramRoad {
 protected:
  static constexpr int MAX_FRAMES = 2000;
  void before_start() override { write_binding_picture(); }
  bool run_until(const std::function<bool()>& done) { return ProgramRoad::run_until(done, MAX_FRAMES); }
  void walk(int n) { ProgramRoad::walk(n, MAX_FRAMES); }
  static void clear_targets() {
    for (int i = 0; i < unit_list->count; ++i) static_cast<Unit*>(unit_list->items[i])->target = nullptr;
  }
  void restart_program() {
    entry_finish(false);
    replay_free();
    headless_reset();
    input_reset();
    entry_start();
    frame_step = 4;
  }
  // Saves the recorded run at its command, continues it from the title to the same state and
  // walks on; then the whole recorded run, before and after the save, plays back to the same
  // state, with `set` done again at the command of turn `set_turn` when given.
  void save_continue_and_play_back(int slot, int32_t set_turn = -1, const std::function<void()>& set = nullptr) {
    suspend_save();
    // What a load rebuilds rather than restores: the applied seed, the resumed state, no targets.
    SeedRandom(replay_log[replay_count - 2].a);
    player_unit->player->state = RUN_STATE_RESUMED;
    clear_targets();
    const uint64_t saved_hash = run_state_hash();

    restart_program();
    ASSERT_NE(title(), nullptr);
    TitleState* t = static_cast<TitleState*>(title()->work);
    EXPECT_EQ(t->continue_available, 1);
    EXPECT_EQ(t->cursor, TITLE_CONTINUE);
    EXPECT_NE(std::string(t->save_summary[1]).find("ＨＰ"), std::string::npos);
    task_send(t->select_input, title(), MENU_DECIDE, nullptr, 0);
    ASSERT_NE(dungeon_task, nullptr);
    EXPECT_EQ(run_state_hash(), saved_hash);
    EXPECT_FALSE(fs::exists(SAVE));

    ASSERT_TRUE(run_until(waiting));
    walk(3);
    const int32_t end_turn = player_unit->player->turn;
    clear_targets();  // the resumed run lost its targets at the load; the playback kept them
    const uint64_t end_hash = run_state_hash();
    ASSERT_EQ(replay_save_file(slot), 0);

    restart_program();
    char path[32];
    std::snprintf(path, sizeof path, "replay/zrv_rep%02d.dat", slot);
    ASSERT_EQ(replay_begin(REPLAY_PLAYING, path), 0);
    task_send(title(), root_task(), SCENE_NEW_RUN, nullptr, 0);
    if (set) {
      ASSERT_TRUE(run_until([&] { return player_unit && player_unit->player->turn == set_turn && waiting(); }));
      set();
    }
    ASSERT_TRUE(run_until([&] { return replay_peek() == REPLAY_END && waiting(); }));
    EXPECT_EQ(player_unit->player->turn, end_turn);
    clear_targets();
    EXPECT_EQ(run_state_hash(), end_hash);
  }
};

// Save and end in a folder where the save cannot be written: the player is told, the program
// does not end, the menu closes and the run goes on being recorded, with nothing of the attempt
// in its log.
TEST_F(SuspendRoad, ASaveThatFailsKeepsThePlayerInTheGame) {
  start_recorded_run(MAX_FRAMES);
  fs::create_directory("nowdata.dat.tmp");
  kit_set_exit_hook([](int c) { throw c; });
  auto press = [&](int bits, const std::function<bool()>& then) {
    pad = bits;
    entry_loop(1);
    pad = 0;
    entry_loop(1);  // released for a frame, so that the next press reads as a new one
    return run_until(then);
  };
  auto menu_of = [](const TaskType* type) { return [type] { return task_find_any(root_task(), type) != nullptr; }; };
  const int menu = static_cast<int>(key_map.pad_masks[KEYMAP_MENU]);
  const int decide = static_cast<int>(key_map.pad_masks[KEYMAP_ATTACK]);
  ASSERT_TRUE(press(menu, menu_of(&tas_ctr_menu)));
  // The command menu opens on entry 4; save and end is entry 2, up and to the right.
  Task* commands = task_find_any(root_task(), &tas_ctr_menu);
  ASSERT_TRUE(press(PAD_UP, [&] { return *static_cast<int32_t*>(commands->work) == 1; }));
  ASSERT_TRUE(press(PAD_RIGHT, [&] { return *static_cast<int32_t*>(commands->work) == 2; }));
  ASSERT_TRUE(press(decide, menu_of(&tas_ctr_yesnoselect)));
  const int32_t asked = replay_count;  // the answer itself is not recorded
  ASSERT_TRUE(press(decide, [] { return !headless_message_boxes().empty(); }));
  kit_set_exit_hook(nullptr);
  EXPECT_EQ(headless_message_boxes()[0], "エラー|ゲームを保存できませんでした。");
  ASSERT_TRUE(run_until(waiting));
  EXPECT_EQ(task_find_any(root_task(), &tas_ctr_menu), nullptr);
  EXPECT_FALSE(fs::exists(SAVE));
  EXPECT_EQ(replay_count, asked);
  EXPECT_EQ(replay_recording, 1);
  walk(2);
  EXPECT_GT(replay_count, asked);
}

TEST_F(SuspendRoad, SaveQuitContinueAndReplayTheWholeRun) {
  start_recorded_run(MAX_FRAMES);
  walk(3);
  save_continue_and_play_back(4);
}

// A monster of the floor left at -20 MP (as a dragon's move leaves its core) when the run is
// saved: the continued run starts from it as it was, and the whole recorded run, the monster's MP
// set at the same command of the playback, plays back to the same state.
TEST_F(SuspendRoad, ASaveWithAMonsterBelowZeroMpContinuesAndPlaysBack) {
  start_recorded_run(MAX_FRAMES);
  walk(2);
  ASSERT_GE(unit_list->count, 2);
  const auto set = [] { static_cast<Unit*>(unit_list->items[1])->mp = -MP_DEBT_MAX; };
  const int32_t set_turn = player_unit->player->turn;
  set();
  walk(1);
  save_continue_and_play_back(5, set_turn, set);
}

}  // namespace
