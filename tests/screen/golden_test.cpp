// Whole screens compared pixel for pixel with the reference pictures in tests/screen/golden/:
// a fixed floor from a fixed seed with the player, monsters, items, a trap, the stairs and a
// fire pillar, in the flat and in the pseudo-3D view, and the message window showing markup and
// waiting for a key, and the head-up display (status bar, enemy popup, minimap overlay and
// whole-floor map) over that floor, the menus, and the score screen at the end of a run. The
// pictures depend on the generated art; tests/screen/golden/README.md says how to make them again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "data/run_knowledge.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_map.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_objects.h"
#include "dungeon/menu_skills.h"
#include "dungeon/run_values.h"
#include "dungeon/score.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"
#include "files/rules.h"
#include "files/settings.h"
#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "screen/hud.h"
#include "screen/mes_window.h"
#include "screen/startup.h"
#include "screen/golden_compare.h"
#include "sample_floor.h"

namespace {

constexpr int32_t FLOOR_SEED = 20261216;

class GoldenScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(ZORVA_GAME_DIR);
    kit_select_backend(KitBackend::Headless);
    headless_configure(HeadlessConfig{});
    headless_reset();
    kit_set_font_file("");
    text_antialias = 0;
    effects_on = 1;
    frame_step = 1;
    ASSERT_EQ(KitStartup(), 0);
    load_base();
    load_graphics();
    cosmetic_seed(1);
    task_system_init();
    comp_reset_state();
  }
  void TearDown() override {
    task_system_free();
    floor_object_lists_destroy();
    unit_lists_destroy();
    KitShutdown();
    dungeon_3d = 1;
    std::filesystem::current_path(previous_dir_);
  }

  // One scheduler frame of the given task on a black screen.
  static void draw_frame() {
    comp_reset_state();
    comp_clear();
    task_run_frame();
  }

  std::filesystem::path previous_dir_;
};

// A generated floor; the player stands in its first room with monsters, items,
// a trap, the stairs and a fire pillar around. Near the room's upper left corner: its walls, the
// grown view clip and the dark outside show.
void build_floor() {
  const Room& r = rooms[sample_floor_with_player(FLOOR_SEED)];
  const int px = player_unit->x, py = player_unit->y;
  Unit* sleeper = sample_place_monster(10, r.x1, r.y1 + 3);
  sleeper->abilities[153] = 1;
  Unit* graded = sample_place_monster(40, px + 2, py);
  graded->abilities[152] = 1;
  sample_place_monster(70, px - 1, py + 1);
  sample_place_item(0, px + 1, py - 1);
  sample_place_item(124, px - 2, py);
  sample_place_item(ITEM_STAIRS, px + 3, py + 3);
  FloorObject* trap = trap_create(2);
  trap->x = px;
  trap->y = py + 1;
  trap->noticed = 1;
  plist_append(floor_objects, trap);
  fire_pillar_add(px + 1, py + 2);
}

TEST_F(GoldenScreen, DungeonFlatAndPseudo3D) {
  build_floor();
  task_create(nullptr, &tas_scr_base_chara_obj, TASK_RUNNING, nullptr, 0);
  dungeon_3d = 0;
  draw_frame();
  expect_matches_golden("dungeon_flat");
  dungeon_3d = 1;
  draw_frame();
  expect_matches_golden("dungeon_3d");
}

TEST_F(GoldenScreen, MessageWindowWithMarkupAndKeyPrompt) {
  build_floor();
  task_create(nullptr, &tas_scr_textput, TASK_RUNNING, nullptr, 0);
  mes_add("@1赤い文字@7と白い文字、@4#\x80$0黄色い名前@7を拾った。");
  mes_add("Lv(12) [+3] = @6水色@9のまま@7?改行のあと");
  mes_add("0123456789012345678901234567890123456789012345678901234567890");
  mes_add("@2四行目で待つ");
  mes_flush(nullptr, 20);
  draw_frame();
  expect_matches_golden("message_window");
}

TEST_F(GoldenScreen, HeadUpDisplayOverTheDungeon) {
  build_floor();
  // The whole floor seen, as on the last floor.
  for (int y = 0; y < MAP_H; ++y)
    for (int x = 0; x < MAP_W; ++x) {
      const int t = map_terrain(x, y);
      const bool water = t == TERRAIN_WATER || t == TERRAIN_WATER_EDGE;
      const bool open = t == TERRAIN_ROOM_FLOOR || t == TERRAIN_CORRIDOR;
      map_seen[y * MAP_W + x] = water ? 1 : open ? 0 : -1;
    }
  for (int i = 0; i < floor_objects->count; ++i)
    static_cast<FloorObject*>(floor_objects->items[i])->noticed = 1;
  Unit* p = player_unit;
  p->player->level = 23;
  p->player->exp = 1234567;
  p->player->gold = 40960;
  p->player->fullness = 65;
  p->max_hp = 180;
  p->hp = 97;
  p->shield = 20;
  p->max_mp = 60;
  p->mp = 41;
  p->abilities[210] = 1;  // the LED, steadily lit
  Unit* monster = static_cast<Unit*>(unit_list->items[2]);
  monster->max_hp = 40;
  monster->hp = 29;
  monster->max_mp = 12;
  monster->mp = 12;

  Task* chara = task_create(nullptr, &tas_scr_base_chara_obj, TASK_RUNNING, nullptr, 0);
  Task* bigmap = task_create(nullptr, &tas_scr_bigmap, TASK_RUNNING, nullptr, 0);
  task_create(nullptr, &tas_scr_bigmap_point, TASK_RUNNING, nullptr, 0);
  Task* status = task_create(nullptr, &tas_scr_status, TASK_RUNNING, nullptr, 0);
  Task* popup = task_create(nullptr, &tas_scr_enemy_status, TASK_RUNNING, nullptr, 0);
  const int32_t gain = -25;
  task_send(nullptr, status, STATUS_SHOW_GAIN, &gain, sizeof gain);
  task_send(nullptr, popup, ENEMY_STATUS_SHOW, &monster, sizeof monster);
  draw_frame();
  expect_matches_golden("hud_overlay");

  task_pause(chara);  // the dungeon run does the same for the whole-floor map
  task_send(nullptr, popup, ENEMY_STATUS_HIDE, nullptr, 0);
  task_send(nullptr, bigmap, BIGMAP_FULL, nullptr, 0);
  draw_frame();
  expect_matches_golden("hud_whole_floor");
}

// The command menu with its information box and help line; the underfoot command's one-item box
// with the action list of a sword lying there; the item list with the focus; the skill list.
TEST_F(GoldenScreen, MenuWindows) {
  build_floor();
  // Every kind known, so that the names shown do not hang on what earlier runs identified.
  uint8_t identified[ITEM_KIND_COUNT];
  for (int k = 0; k < ITEM_KIND_COUNT; ++k) {
    identified[k] = item_knowledge[k].kind_identified;
    item_knowledge[k].kind_identified = 1;
  }
  task_create(nullptr, &tas_scr_textput, TASK_RUNNING, nullptr, 0);
  run_start_tick = static_cast<int32_t>(GetTickCountMs());
  run_play_ms = ((1 * 60 + 2) * 60 + 3) * 1000;
  Task* menu = task_create(nullptr, &tas_ctr_menu, TASK_RUNNING, nullptr, 0);
  draw_frame();
  expect_matches_golden("menu_command");
  task_kill(menu);

  mes_clear();
  FloorObject* sword = item_create(120);
  sword->x = player_unit->x;
  sword->y = player_unit->y;
  plist_insert(floor_objects, sword, 0);
  Task* under = task_create(nullptr, &tas_ctr_under, TASK_RUNNING, nullptr, 0);
  draw_frame();
  expect_matches_golden("menu_underfoot");
  task_kill(under);

  mes_clear();
  for (int kind : {0, 80, 120, 124, 160}) plist_append(inventory, item_create(kind));
  Task* items = task_create(nullptr, &tas_ctr_itemselectexe, TASK_RUNNING, nullptr, 0);
  draw_frame();
  expect_matches_golden("menu_item_list");
  task_kill(items);

  // The skill list of a recorded run, the first shortcut on its second row and the second on
  // its first: each row carries its shortcut's mark at x 324.
  mes_clear();
  replay_state = REPLAY_RECORDING;
  int32_t* skills = player_unit->player->skills;
  for (int i = 0; i < 3; ++i) skills[i] = 1 + i;
  player_unit->player->shortcuts[0] = 2;
  player_unit->player->shortcuts[1] = 1;
  Task* skill_list = task_create(nullptr, &tas_ctr_skillselect, TASK_RUNNING, nullptr, 0);
  draw_frame();
  expect_matches_golden("menu_skill_list");
  task_kill(skill_list);
  replay_state = 0;
  for (int k = 0; k < ITEM_KIND_COUNT; ++k) item_knowledge[k].kind_identified = identified[k];
}

// The score screen of a cleared run with two jobs: the breakdown with the penalty line and the
// total below it.
TEST_F(GoldenScreen, ScoreScreen) {
  course = 5;
  floor_number = 99;
  job = 2;
  second_job = 7;
  replay_state = 2;
  score_exp = 123456;
  score_gold = 4500;
  score_clear_bonus = 30000;
  score_best_chain = 12;
  score_points = 35;
  score_extra2_seed = 305;
  score_play_ms = ((12 * 60 + 34) * 60 + 56) * 1000 + 789;
  task_create(nullptr, &tas_ctr_putscore_control, TASK_RUNNING, nullptr, 0);
  draw_frame();
  expect_matches_golden("score_screen");
  replay_state = 0;
  second_job = 19;
}

}  // namespace
