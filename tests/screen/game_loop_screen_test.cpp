// The dungeon screen in the running game: a run started from the root on the headless kit with
// the generated art draws the player, a monster and an item in the flat and the pseudo-3D view,
// and a turn's messages come up in the message window page by page, the turn waiting for a key
// between pages and going on only once the last page has been shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/root.h"
#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/input.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "scratch_dir.h"
#include "screen/mes_window.h"

namespace {

using Frame = std::vector<uint32_t>;

Frame frame_copy() { return Frame(kit_frame_buffer(), kit_frame_buffer() + 640 * 480); }

// Pixels that differ inside the rectangle.
int differing(const Frame& a, const Frame& b, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = std::max(0, y1); y < std::min(480, y2); ++y)
    for (int x = std::max(0, x1); x < std::min(640, x2); ++x) n += a[y * 640 + x] != b[y * 640 + x];
  return n;
}

class GameLoopScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game's pictures and sounds, but this test's own settings files.
    for (const char* folder : {"cg", "sound", "wav"})
      std::filesystem::create_directory_symlink(std::filesystem::path(ZORVA_GAME_DIR) / folder,
                                                scratch.path() / folder);
    kit_select_backend(KitBackend::Headless);
    headless_configure(HeadlessConfig{});
    headless_reset();
    kit_set_font_file("");
    input_reset();
    entry_start();
    frame_step = 4;
    headless_set_input([this](uint64_t, HeadlessInput& in) {
      in.pad = pad_next;
      pad_next = 0;
    });
    course = 0;
    job = 0;
    second_job = 19;
    SeedRandom(4321);
    Task* title = task_find_child(root_task(), &tas_ctr_title);
    ASSERT_NE(title, nullptr);
    task_send(title, root_task(), SCENE_NEW_RUN, nullptr, 0);
    ASSERT_NE(dungeon_task, nullptr);
    ASSERT_TRUE(run_until(waiting_for_command));
  }
  void TearDown() override {
    headless_set_input(nullptr);
    if (root_task()) entry_finish();
    dungeon_3d = 1;
  }

  static bool waiting_for_command() {
    Task* dispatcher = dungeon_task ? task_find_child(dungeon_task, &tas_ctr_dnormal) : nullptr;
    Task* input = dispatcher ? task_find_child(dispatcher, &tas_ctr_dninput) : nullptr;
    return input && input->state != TASK_DEAD && task_find_child(input, &tas_exe_keyinput);
  }
  static Task* window_key_wait() {
    return mes_window_task ? task_find_child(mes_window_task, &tas_exe_keyinput) : nullptr;
  }
  static bool run_until(bool (*done)(), int max_frames = 400) {
    for (int i = 0; i < max_frames && !done(); ++i) entry_loop(1);
    return done();
  }
  // A neighbour of the player's cell that is open floor with nobody on it.
  static bool free_neighbour(int skip_dx, int skip_dy, int* dx, int* dy) {
    for (int ddy = -1; ddy <= 1; ++ddy)
      for (int ddx = -1; ddx <= 1; ++ddx) {
        if ((ddx == 0 && ddy == 0) || (ddx == skip_dx && ddy == skip_dy)) continue;
        int x = player_unit->x + ddx, y = player_unit->y + ddy;
        int t = map_terrain(x, y);
        if ((t == TERRAIN_ROOM_FLOOR || t == TERRAIN_CORRIDOR) && unit_at_cell(x, y, nullptr) == nullptr) {
          *dx = ddx;
          *dy = ddy;
          return true;
        }
      }
    return false;
  }

  ScratchDir scratch;
  int pad_next = 0;
};

TEST_F(GameLoopScreen, FloorWithPlayerMonsterAndItemInBothViews) {
  int mdx = 0, mdy = 0, idx = 0, idy = 0;
  ASSERT_TRUE(free_neighbour(9, 9, &mdx, &mdy));
  ASSERT_TRUE(free_neighbour(mdx, mdy, &idx, &idy));
  Unit* monster = monster_create(5);
  monster->x = player_unit->x + mdx;
  monster->y = player_unit->y + mdy;
  unit_grid_put(monster);
  unit_list_add(monster);
  FloorObject* item = item_create(0);
  item->x = player_unit->x + idx;
  item->y = player_unit->y + idy;
  plist_append(floor_objects, item);

  struct Spot {
    const char* what;
    int x1, y1, x2, y2;
  };
  // The player's sprite stands 32 pixels above its cell; the item lies on its cell.
  const Spot spots[] = {
      {"player", 288, 176, 352, 272},
      {"monster", 288 + 64 * mdx, 176 + 64 * mdy, 352 + 64 * mdx, 272 + 64 * mdy},
      {"item", 288 + 64 * idx, 208 + 64 * idy, 352 + 64 * idx, 272 + 64 * idy},
  };
  Frame views[2];
  for (int view : {0, 1}) {
    SCOPED_TRACE(view ? "pseudo-3D" : "flat");
    dungeon_3d = static_cast<uint8_t>(view);
    entry_loop(1);
    views[view] = frame_copy();
    // The same frame without them: each one's spot changes.
    player_unit->defeated = 1;
    monster->defeated = 1;
    plist_remove(floor_objects, item);
    entry_loop(1);
    Frame without = frame_copy();
    player_unit->defeated = 0;
    monster->defeated = 0;
    plist_append(floor_objects, item);
    for (const Spot& s : spots)
      EXPECT_GT(differing(views[view], without, s.x1, s.y1, s.x2, s.y2), 200) << s.what;
  }
  // The raised walls make the two views differ.
  EXPECT_GT(differing(views[0], views[1], 0, 0, 640, 376), 1000);
}

TEST_F(GameLoopScreen, TurnMessagesArePagedWithAKeyWaitBetweenPages) {
  // A step into a wall spends no turn, but its turn chain shows the turn's log.
  int dx = 0, dy = 0;
  ASSERT_TRUE(free_neighbour(9, 9, &dx, &dy));
  map_set_tile(player_unit->x + dx, player_unit->y + dy, TERRAIN_WALL);
  const int32_t turn = player_unit->player->turn;
  mes_clear();
  for (int i = 1; i <= 7; ++i) {
    std::string line = std::string("@").append(std::to_string(i % 8)).append("メッセージ").append(std::to_string(i));
    mes_add(line.c_str());
  }
  pad_next = (dx < 0 ? PAD_LEFT : dx > 0 ? PAD_RIGHT : 0) | (dy < 0 ? PAD_UP : dy > 0 ? PAD_DOWN : 0);
  ASSERT_TRUE(run_until([] { return window_key_wait() != nullptr; }));

  int waits = 0;
  for (int frame = 0; frame < 400 && !waiting_for_command(); ++frame) {
    MesWindow* w = static_cast<MesWindow*>(mes_window_task->work);
    if (window_key_wait() != nullptr && !w->scrolling && pad_next == 0) {
      ++waits;
      // The page stands in the window with the blinking key prompt, and the turn waits.
      EXPECT_FALSE(waiting_for_command());
      entry_loop(1);
      Frame page = frame_copy();
      task_pause(mes_window_task);  // one frame without the window to compare with
      entry_loop(1);
      Frame bare = frame_copy();
      task_resume(mes_window_task);
      EXPECT_GT(differing(page, bare, 20, 388, 620, 460), 500) << "page " << waits;
      EXPECT_GT(differing(page, bare, 304, 440, 336, 472), 0) << "key prompt " << waits;
      pad_next = static_cast<int>(key_map.pad_masks[KEYMAP_ATTACK]);
    }
    entry_loop(1);
  }
  // Seven lines: the first page, a wait, three lines scrolled in, a wait, the last line, done.
  EXPECT_EQ(waits, 2);
  EXPECT_TRUE(waiting_for_command());
  EXPECT_EQ(player_unit->player->turn, turn);
  EXPECT_EQ(std::string(static_cast<MesWindow*>(mes_window_task->work)->turn_log),
            "@4@5メッセージ5?@6メッセージ6?@7メッセージ7?");
}

}  // namespace
