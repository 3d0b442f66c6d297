// The command menu in a whole run started from the root on the headless kit: the road down the
// stairs (menu, up to the underfoot entry, decide, decide on the stairs' only action), recorded
// and played back at fast and at normal speed; the menu closed by cancel without a turn; and a
// playback that meets a record no device sends while the item list reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/root.h"
#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_objects.h"
#include "dungeon/input.h"
#include "dungeon/menu.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"
#include "files/replay.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "program_road.h"
#include "platform/kit_test_support.h"

namespace {

constexpr int VK_UP = 0x26;

struct Press {
  int pad = 0;
  int key = 0;
};

class MenuRoad : public ProgramRoad {
 protected:
  void read_input(HeadlessInput& in) override {
    Press press;
    if (at < presses.size()) press = presses[at++];
    in.pad = press.pad | held_pad;
    if (press.key) in.keys[press.key] = 0x80;
  }

  void new_run() {
    Task* title = task_find_child(root_task(), &tas_ctr_title);
    ASSERT_NE(title, nullptr);
    task_send(title, root_task(), SCENE_NEW_RUN, nullptr, 0);
    ASSERT_NE(dungeon_task, nullptr);
  }
  static Task* menu() { return task_find_child(dispatcher(), &tas_ctr_menu); }

  // The stairs are moved under the player (nothing else lies there); the same before recording
  // and before playback, so that both runs see one floor.
  static void stairs_underfoot() {
    for (int i = floor_objects->count - 1; i >= 0; --i) {
      FloorObject* o = static_cast<FloorObject*>(floor_objects->items[i]);
      if (item_kind(o) == ITEM_STAIRS) {
        o->x = player_unit->x;
        o->y = player_unit->y;
      } else if (o->x == player_unit->x && o->y == player_unit->y) {
        plist_remove_at(floor_objects, i);
        floor_object_free(o);
      }
    }
  }

  // Each press for one frame, then two frames with nothing held.
  void press_keys(const std::vector<Press>& keys) {
    presses.clear();
    at = 0;
    for (const Press& p : keys) {
      presses.push_back(p);
      presses.push_back({});
      presses.push_back({});
    }
  }

  static std::vector<Press> stairs_road() {
    const int menu_button = static_cast<int>(key_map.pad_masks[KEYMAP_MENU]);
    const int attack = static_cast<int>(key_map.pad_masks[KEYMAP_ATTACK]);
    return {{menu_button, 0}, {0, VK_UP}, {attack, 0}, {attack, 0}};
  }

  std::vector<Press> presses;
  size_t at = 0;
  int held_pad = 0;
};

}  // namespace

TEST_F(MenuRoad, TheStairsLeadDownAndThePlaybackFollows) {
  course = 0;
  job = 0;
  second_job = 19;
  SeedRandom(2468);
  replay_begin(REPLAY_RECORDING, nullptr);
  new_run();
  ASSERT_TRUE(run_until(waiting));
  ASSERT_EQ(floor_number, 1);
  stairs_underfoot();
  const int32_t turn = player_unit->player->turn;
  press_keys(stairs_road());
  ASSERT_TRUE(run_until([] { return floor_number == 2 && waiting(); }));
  EXPECT_EQ(menu(), nullptr);
  // The menu spent no turn; the new floor's entry counts as one.
  EXPECT_EQ(player_unit->player->turn, turn + 1);
  const int32_t x = player_unit->x, y = player_unit->y;
  ASSERT_EQ(replay_save_file(4), 0);
  entry_finish();
  replay_free();

  // Fast playback and normal speed (the dash button held): the same floor, the same cell; at
  // normal speed each of the two decides waits 50 frame steps (13 frames at step 4).
  int fast_frames = 0;
  for (int normal_speed = 0; normal_speed < 2; ++normal_speed) {
    SCOPED_TRACE(normal_speed ? "normal speed" : "fast");
    headless_reset();
    install_input();
    input_reset();
    presses.clear();
    held_pad = normal_speed ? static_cast<int>(key_map.pad_masks[KEYMAP_DASH]) : 0;
    entry_start();
    frame_step = 4;
    ASSERT_EQ(replay_begin(REPLAY_PLAYING, "replay/zrv_rep04.dat"), 0);
    new_run();
    ASSERT_TRUE(run_until(waiting));
    stairs_underfoot();
    int frames = 0;
    ASSERT_TRUE(run_until([&] {
      ++frames;
      return floor_number == 2 && waiting();
    }));
    EXPECT_EQ(player_unit->x, x);
    EXPECT_EQ(player_unit->y, y);
    if (normal_speed) EXPECT_GE(frames, fast_frames + 2 * 13);
    else fast_frames = frames;
    entry_finish();
    replay_free();
  }
}

TEST_F(MenuRoad, CancelClosesTheMenuWithoutATurn) {
  course = 0;
  job = 0;
  second_job = 19;
  SeedRandom(1357);
  replay_begin(REPLAY_RECORDING, nullptr);
  new_run();
  ASSERT_TRUE(run_until(waiting));
  const int32_t turn = player_unit->player->turn;
  const int menu_button = static_cast<int>(key_map.pad_masks[KEYMAP_MENU]);
  press_keys({{menu_button, 0}});
  ASSERT_TRUE(run_until([] { return menu() != nullptr; }));
  for (int i = 0; i < 5; ++i) entry_loop(1);
  EXPECT_EQ(*static_cast<int32_t*>(menu()->work), MENU_START_CURSOR);
  EXPECT_FALSE(waiting());
  press_keys({{0, key_map.key_codes[KEYMAP_DASH]}});
  ASSERT_TRUE(run_until([] { return menu() == nullptr && waiting(); }));
  EXPECT_EQ(player_unit->player->turn, turn);
}

// A recording with menu, decide (the menu opens on the item entry: the item list), up (from the
// top row the cursor wraps to the last, empty while the bag holds fewer than 11 items) and then
// code 131, which lies among the command codes but no device sends: the menus' own delayed decide
// has that number. Handed to the item list's reader, it would stop that reader and decide on the
// empty row, which opens nothing, and the playback would wait for ever with no reader. It must
// end on the record as on any damaged one instead, back to the title with the reason.
TEST_F(MenuRoad, ACodeNoDeviceSendsEndsThePlayback) {
  course = 0;
  job = 0;
  second_job = 19;
  SeedRandom(97);
  replay_begin(REPLAY_RECORDING, nullptr);
  new_run();
  ASSERT_TRUE(run_until(waiting));
  ASSERT_LT(inventory->count, MENU_PAGE_ROWS);
  for (ReplayRecord r : {ReplayRecord{CMD_MENU, 0, 0}, ReplayRecord{CMD_ATTACK, 0, 0}, ReplayRecord{CMD_MOVE, 0, -1},
                         ReplayRecord{131, 0, 0}})
    replay_put(r.code, r.a, r.b);
  ASSERT_EQ(replay_save_file(7), 0);
  entry_finish();
  replay_free();

  headless_reset();
  install_input();
  input_reset();
  entry_start();
  frame_step = 4;
  ASSERT_EQ(replay_begin(REPLAY_PLAYING, "replay/zrv_rep07.dat"), 0);
  new_run();
  ASSERT_TRUE(run_until([] { return dungeon_task == nullptr; }, 3000));
  ASSERT_EQ(headless_message_boxes().size(), 1u);
  EXPECT_EQ(headless_message_boxes()[0], "リプレイ|リプレイファイルが壊れています。");
  EXPECT_NE(task_find_child(root_task(), &tas_ctr_title), nullptr);
}
