// A dungeon run started from the root on the headless kit: the turn chain driven by scripted
// keyboard and gamepad input (walk, dash, rest, refused steps, facing), the run's relay and end,
// and a recorded walk played back from its replay file to the same position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/root.h"
#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/input.h"
#include "dungeon/run_values.h"
#include "dungeon/score.h"
#include "dungeon/step_slide.h"
#include "dungeon/turn.h"
#include "dungeon/units.h"
#include "files/replay.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "screen/mes_window.h"
#include "program_road.h"
#include "platform/kit_test_support.h"

namespace {

constexpr int VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_NUMPAD4 = 0x64;

// What the player holds down during one frame.
struct Press {
  int pad = 0;
  std::vector<int> keys;
};

// Frame step 4: a step slides in 3 frames.
class DungeonRun : public ProgramRoad {
 protected:
  void read_input(HeadlessInput& in) override {
    Press press = script ? script() : Press{};
    in.pad = press.pad;
    for (int k : press.keys) in.keys[k] = 0x80;
  }

  void start_run(bool record) {
    course = 0;
    job = 0;
    second_job = 19;
    SeedRandom(4321);
    if (record) replay_begin(REPLAY_RECORDING, nullptr);
    send_new_run();
  }
  void send_new_run() {
    Task* title = task_find_child(root_task(), &tas_ctr_title);
    ASSERT_NE(title, nullptr);
    task_send(title, root_task(), SCENE_NEW_RUN, nullptr, 0);
    ASSERT_NE(dungeon_task, nullptr);
  }

  static int32_t turn() { return player_unit->player->turn; }

  // Every monster and object goes, and the playfield becomes one open corridor field with the
  // player at (20, 20), so that where a step leads depends only on the input.
  static void open_field() {
    for (int i = unit_list->count - 1; i >= 0; --i) {
      Unit* unit = static_cast<Unit*>(unit_list->items[i]);
      if (unit == player_unit) continue;
      plist_remove_at(unit_list, i);
      unit_free(unit);
    }
    while (floor_objects->count) floor_object_free(static_cast<FloorObject*>(plist_pop(floor_objects)));
    clear_floor_map();
    for (int x = PLAYFIELD_X1; x <= PLAYFIELD_X2; ++x)
      for (int y = PLAYFIELD_Y1; y <= PLAYFIELD_Y2; ++y) map_set_tile(x, y, TERRAIN_CORRIDOR);
    put(player_unit, 20, 20);
    player_unit->dir[0] = {0, 1};
  }
  static void put(Unit* unit, int x, int y) {
    unit->x = x;
    unit->y = y;
    unit_grid_put(unit);
  }
  static Unit* add_monster(int x, int y) {
    Unit* m = monster_create(1);
    unit_list_add(m);
    put(m, x, y);
    return m;
  }

  // Holds the press until the turn counter reaches the target, then lets go.
  void hold_until_turn(const Press& press, int32_t target) {
    script = [press, target] { return player_unit && turn() < target ? press : Press{}; };
  }
  // The press for exactly one frame: on the first frame a reader runs.
  void tap(const Press& press) {
    bool done = false;
    script = [press, done]() mutable {
      if (done || !waiting()) return Press{};
      done = true;
      return press;
    };
  }

  std::function<Press()> script;
};

}  // namespace

TEST_F(DungeonRun, StartsOnAGeneratedFloorAndWaitsForTheFirstCommand) {
  start_run(true);
  EXPECT_EQ(dungeon_task->state, TASK_PASSIVE);
  EXPECT_EQ(in_dungeon, 1);
  ASSERT_NE(player_unit, nullptr);
  EXPECT_EQ(unit_list->items[0], player_unit);
  EXPECT_EQ(unit_at_cell(player_unit->x, player_unit->y, nullptr), player_unit);
  EXPECT_GT(unit_list->count, 1);  // monsters share the floor
  EXPECT_EQ(floor_number, 1);
  ASSERT_NE(task_find_child(dungeon_task, &tas_scr_textput), nullptr);
  ASSERT_TRUE(run_until(waiting));
  EXPECT_EQ(player_unit->player->state, 3);  // the floor event has run
}

// Walks of N steps by keyboard arrow, keypad and gamepad: the turn counter moves by N, the
// player by N cells, and the dispatcher ends up waiting for the next command.
TEST_F(DungeonRun, ScriptedWalkAdvancesOneTurnPerStep) {
  start_run(true);
  ASSERT_TRUE(run_until(waiting));
  const struct {
    const char* how;
    Press press;
    int dx, dy;
    int steps;
  } walks[] = {
      {"arrow key", {0, {VK_RIGHT}}, 1, 0, 5},
      {"gamepad", {PAD_DOWN, {}}, 0, 1, 4},
      {"keypad", {0, {VK_NUMPAD4}}, -1, 0, 3},
      {"gamepad diagonal", {PAD_DOWN | PAD_RIGHT, {}}, 1, 1, 2},
  };
  for (const auto& w : walks) {
    SCOPED_TRACE(w.how);
    open_field();
    const int32_t start = turn();
    hold_until_turn(w.press, start + w.steps);
    ASSERT_TRUE(run_until([&] { return turn() == start + w.steps && waiting(); }));
    for (int i = 0; i < 10; ++i) entry_loop(1);  // released: nothing more happens
    EXPECT_EQ(turn(), start + w.steps);
    EXPECT_EQ(player_unit->x, 20 + w.dx * w.steps);
    EXPECT_EQ(player_unit->y, 20 + w.dy * w.steps);
    EXPECT_EQ(player_unit->dir[0].dx, w.dx);
    EXPECT_EQ(player_unit->dir[0].dy, w.dy);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(step_counter, 0);
  }
}

// A step into a wall spends no turn and gives the monsters no move; a step that is taken lets
// the monster come one cell nearer.
TEST_F(DungeonRun, RefusedStepSkipsTheMonsters) {
  start_run(true);
  ASSERT_TRUE(run_until(waiting));
  open_field();
  map_set_tile(21, 20, TERRAIN_WALL);
  Unit* monster = add_monster(20, 26);
  const int32_t start = turn();
  tap({0, {VK_RIGHT}});
  for (int i = 0; i < 20; ++i) entry_loop(1);
  EXPECT_TRUE(waiting());
  EXPECT_EQ(turn(), start);
  EXPECT_EQ(player_unit->x, 20);
  EXPECT_EQ(player_unit->dir[0].dx, 1);  // the player faces the wall it bumped into
  EXPECT_EQ(monster->y, 26);

  tap({0, {VK_DOWN}});
  ASSERT_TRUE(run_until([&] { return turn() == start + 1 && waiting(); }));
  EXPECT_EQ(player_unit->y, 21);
  // Out of the player's sight in the open corridor field, it wanders one cell.
  EXPECT_EQ(std::max(std::abs(monster->x - 20), std::abs(monster->y - 26)), 1);
}

TEST_F(DungeonRun, DashRestAndFace) {
  start_run(true);
  ASSERT_TRUE(run_until(waiting));
  const Press dash = {static_cast<int>(key_map.pad_masks[KEYMAP_DASH]) | PAD_RIGHT, {}};
  const Press rest = {0, {key_map.key_codes[KEYMAP_REST]}};
  const Press turn_key = {static_cast<int>(key_map.pad_masks[KEYMAP_TURN]), {}};

  // The dash runs along a corridor to its end: one turn per cell, one command.
  open_field();
  for (int x = PLAYFIELD_X1; x <= PLAYFIELD_X2; ++x) {
    map_set_tile(x, 19, TERRAIN_WALL);
    map_set_tile(x, 21, TERRAIN_WALL);
  }
  int32_t start = turn();
  tap(dash);
  ASSERT_TRUE(run_until([&] { return player_unit->x == PLAYFIELD_X2 && waiting(); }));
  EXPECT_EQ(turn(), start + (PLAYFIELD_X2 - 20));
  EXPECT_EQ(player_unit->y, 20);

  // A rest with nobody near takes a turn and a frame.
  open_field();
  start = turn();
  tap(rest);
  ASSERT_TRUE(run_until([&] { return turn() == start + 1 && waiting(); }));
  EXPECT_EQ(player_unit->x, 20);

  // The turn key faces the next unit clockwise without spending the turn.
  open_field();
  add_monster(19, 21);  // down-left of the player, who faces down
  start = turn();
  tap(turn_key);
  for (int i = 0; i < 10; ++i) entry_loop(1);
  EXPECT_EQ(turn(), start);
  EXPECT_EQ(player_unit->dir[0].dx, -1);
  EXPECT_EQ(player_unit->dir[0].dy, 1);
  EXPECT_TRUE(waiting());
}

// The walk recorded in a run plays back from its slot file to the same cells and turn, with
// the monsters where they were.
TEST_F(DungeonRun, RecordedWalkPlaysBackToTheSamePosition) {
  start_run(true);
  ASSERT_TRUE(run_until(waiting));
  const Press steps[] = {
      {0, {VK_RIGHT}}, {PAD_DOWN, {}}, {PAD_DOWN, {}}, {0, {VK_NUMPAD4}},
      {0, {key_map.key_codes[KEYMAP_REST]}}, {PAD_UP | PAD_RIGHT, {}},
      {static_cast<int>(key_map.pad_masks[KEYMAP_DASH]) | PAD_LEFT, {}},
  };
  for (const Press& press : steps) {
    const int32_t start = turn();
    tap(press);
    run_until([&] { return turn() > start && waiting(); }, 400);
  }
  ASSERT_TRUE(run_until(waiting));
  const int32_t end_turn = turn();
  EXPECT_GT(end_turn, 5);
  std::vector<int> cells;
  for (int i = 0; i < unit_list->count; ++i) {
    const Unit* u = static_cast<const Unit*>(unit_list->items[i]);
    cells.push_back(u->x);
    cells.push_back(u->y);
  }
  const uint32_t draw_state = random_next();
  ASSERT_EQ(replay_save_file(3), 0);
  entry_finish();
  replay_free();

  headless_reset();
  input_reset();
  script = nullptr;
  entry_start();
  frame_step = 4;
  ASSERT_EQ(replay_begin(REPLAY_PLAYING, "replay/zrv_rep03.dat"), 0);
  send_new_run();
  ASSERT_TRUE(run_until([&] { return replay_peek() == REPLAY_END && waiting(); }));
  EXPECT_EQ(turn(), end_turn);
  std::vector<int> replayed;
  for (int i = 0; i < unit_list->count; ++i) {
    const Unit* u = static_cast<const Unit*>(unit_list->items[i]);
    replayed.push_back(u->x);
    replayed.push_back(u->y);
  }
  EXPECT_EQ(replayed, cells);
  EXPECT_EQ(random_next(), draw_state);

  // The log ends in the middle of the floor: the player is told, and the title comes back.
  entry_loop(1);
  EXPECT_EQ(dungeon_task, nullptr);
  ASSERT_EQ(headless_message_boxes().size(), 1u);
  EXPECT_NE(task_find_child(root_task(), &tas_ctr_title), nullptr);
  EXPECT_EQ(replay_log, nullptr);
}

// A held move key sends its first code once, then its held code, and its long-held code from
// 20 frame steps on (one reader frame of 4 frame steps per turn here); the long hold marks the
// step as held for the swap rule.
TEST_F(DungeonRun, HeldMoveKeySendsItsHeldCodes) {
  start_run(true);
  ASSERT_TRUE(run_until(waiting));
  open_field();
  const int32_t first = replay_count;
  const int32_t start = turn();
  hold_until_turn({0, {VK_RIGHT}}, start + 8);
  ASSERT_TRUE(run_until([&] { return turn() == start + 8 && waiting(); }));
  std::vector<int32_t> codes;
  for (int32_t i = first; i < replay_count; ++i) codes.push_back(replay_log[i].code);
  EXPECT_EQ(codes, (std::vector<int32_t>{150, 151, 151, 151, 151, 151, 152, 152}));
  EXPECT_EQ(player_unit->player->held_move, 1);
}

// Holding the attack key attacks again only right after a turn that attacked.
TEST_F(DungeonRun, AttackRepeatNeedsAnAttackInThePreviousTurn) {
  start_run(true);
  ASSERT_TRUE(run_until(waiting));
  open_field();
  Task* input = task_find_child(dispatcher(), &tas_ctr_dninput);
  task_send(input, dispatcher(), 99, nullptr, 0);  // not a turn code: ignored, nobody killed
  EXPECT_EQ(input->state, TASK_PASSIVE);
  const int32_t start = turn();
  player_unit->player->last_attack_turn = start - 2;
  task_send(input, dispatcher(), TURN_ATTACK_REPEAT, nullptr, 0);
  EXPECT_EQ(input->state, TASK_PASSIVE);  // ignored: the same input task reads on
  EXPECT_EQ(player_unit->player->last_attack_turn, start - 2);

  player_unit->player->last_attack_turn = start - 1;
  task_send(input, dispatcher(), TURN_ATTACK_REPEAT, nullptr, 0);
  EXPECT_EQ(input->state, TASK_DEAD);
  EXPECT_EQ(player_unit->player->last_attack_turn, start);
  // The attack spent the turn: the monsters step and the turn counter moves on.
  ASSERT_TRUE(run_until([&] { return turn() == start + 1 && waiting(); }));
}

// The run's end: RUN_OVER from a phase reaches the dungeon through the dispatcher, the score
// inputs are filled, the root starts the score screen and the run's lists are gone.
TEST_F(DungeonRun, RunOverFillsTheScoreAndEndsTheRun) {
  start_run(true);
  ASSERT_TRUE(run_until(waiting));
  PlayerData* p = player_unit->player;
  p->exp = 500;
  p->gold = 40;
  p->best_chain = 6;
  p->score_points = 77;
  p->extra_seed = 12;
  for (int k = 0; k < 9; ++k) p->no_use[k] = k + 1;
  floor_number = course_table[0].floors + 1;  // the course was cleared
  purse = 100;
  Task* input = task_find_child(dispatcher(), &tas_ctr_dninput);
  task_send(input, dispatcher(), TURN_RUN_OVER, nullptr, 0);
  EXPECT_EQ(dungeon_task, nullptr);
  EXPECT_EQ(in_dungeon, 0);
  EXPECT_EQ(unit_list, nullptr);
  EXPECT_EQ(player_unit, nullptr);
  EXPECT_NE(task_find_child(root_task(), &tas_ctr_putscore_control), nullptr);
  EXPECT_EQ(score_exp, 500);
  EXPECT_EQ(score_gold, 200);
  EXPECT_EQ(score_clear_bonus, course_table[0].clear_bonus);
  EXPECT_EQ(score_best_chain, 6);
  EXPECT_EQ(score_points, 77);
  EXPECT_EQ(score_extra2_seed, 12);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(run_counters[k], k + 1);
  EXPECT_EQ(purse, 140);
}

TEST_F(DungeonRun, SummaryPurseAndCounters) {
  start_run(true);
  const int floors = course_table[0].floors;
  const struct {
    const char* what;
    int state, course_index, floor, gold, purse_before, purse_after;
    bool counters;
  } cases[] = {
      {"recorded run", REPLAY_RECORDING, 0, 1, 50, 10, 60, false},
      {"purse stops at its limit", REPLAY_RECORDING, 0, 1, 5000, 999000, 999999, false},
      {"huge gold does not wrap", REPLAY_RECORDING, 0, 1, 2147483000, 999000, 999999, false},
      {"playback adds nothing", REPLAY_PLAYING, 0, 1, 50, 10, 10, false},
      {"Extra2 adds nothing", REPLAY_RECORDING, 5, 1, 50, 10, 10, false},
      {"half the floors keep counters at 0", REPLAY_RECORDING, 0, floors / 2, 0, 0, 0, false},
      {"one floor beyond half counts", REPLAY_RECORDING, 0, floors / 2 + 1, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    replay_state = c.state;
    course = c.course_index;
    floor_number = c.floor;
    player_unit->player->gold = c.gold;
    player_unit->player->no_use[0] = 9;
    purse = c.purse_before;
    run_summary();
    EXPECT_EQ(purse, c.purse_after);
    EXPECT_EQ(run_counters[0], c.counters ? 9 : 0);
    EXPECT_EQ(score_clear_bonus, 0);
  }
  course = 0;
  replay_state = REPLAY_RECORDING;
}

// Requests for the screen tasks reach them through the dungeon task; overlays pause and resume
// whether or not they were shown.
TEST_F(DungeonRun, RelaysPauseAndResumeTheScreenTasks) {
  start_run(true);
  auto state = [](const TaskType* type) { return task_find_child(dungeon_task, type)->state; };
  task_send(nullptr, dungeon_task, OVERLAYS_HIDE, nullptr, 0);
  EXPECT_EQ(state(&tas_scr_bigmap), TASK_PAUSED);
  EXPECT_EQ(state(&tas_scr_bigmap_point), TASK_PAUSED);
  EXPECT_EQ(state(&tas_scr_enemy_status), TASK_PAUSED);
  task_send(nullptr, dungeon_task, OVERLAYS_SHOW, nullptr, 0);
  EXPECT_EQ(state(&tas_scr_enemy_status), TASK_RUNNING);
  task_send(nullptr, dungeon_task, BIGMAP_FULL, nullptr, 0);
  EXPECT_EQ(state(&tas_scr_base_chara_obj), TASK_PAUSED);
  EXPECT_EQ(state(&tas_scr_bigmap), TASK_RUNNING);
  task_send(nullptr, dungeon_task, OVERLAYS_HIDE, nullptr, 0);
  task_send(nullptr, dungeon_task, BIGMAP_OVERLAY, nullptr, 0);
  EXPECT_EQ(state(&tas_scr_base_chara_obj), TASK_RUNNING);
  EXPECT_EQ(state(&tas_scr_bigmap), TASK_PAUSED);  // left as it was
  task_send(nullptr, dungeon_task, 55, nullptr, 0);  // not a request: ignored
  EXPECT_NE(dungeon_task, nullptr);

  // A text handed to the dungeon reaches the message window whole, pointer and all.
  const char* text = "relayed line";
  task_send(nullptr, dungeon_task, MES_SHOW_TEXT, &text, sizeof text);
  const MesWindow* window = static_cast<const MesWindow*>(task_find_child(dungeon_task, &tas_scr_textput)->work);
  EXPECT_STREQ(window->shown_text, "relayed line");
}
