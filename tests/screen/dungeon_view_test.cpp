// Dungeon view geometry: the view clip (light, corridor, grown and clamped room, once per
// frame), the cell clip of sunk units, the window's slide normalisation, animation stepping on
// the millisecond clock, the pseudo-3D projection, and what unit_draw clips of a sunk unit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/root.h"
#include "core/task.h"
#include "dungeon/floor_map.h"
#include "dungeon/units.h"
#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/kit_test_support.h"
#include "screen/anim.h"
#include "screen/anim_table.h"
#include "screen/chara_obj.h"
#include "screen/dungeon_view.h"
#include "screen/startup.h"

namespace {

struct Clip {
  int x1, y1, x2, y2;
  bool operator==(const Clip&) const = default;
};

Clip kit_clip() {
  Clip c;
  comp_get_clip(&c.x1, &c.y1, &c.x2, &c.y2);
  return c;
}

class DungeonView : public ::testing::Test {
 protected:
  void SetUp() override {
    select_headless_without_drawing();
    ASSERT_EQ(KitStartup(), 0);
    task_system_init();
    clear_floor_map();
    // Room 0: cells 20..25 x 20..23; the rest corridor-free wall.
    rooms[0] = Room{ROOM_NORMAL, 20, 20, 25, 23, 0, 0, ""};
    for (int i = 1; i < ROOM_COUNT; ++i) rooms[i].kind = ROOM_NONE;
    player = Unit{};
    player.kind = UNIT_PLAYER;
    player_unit = &player;
  }
  void TearDown() override {
    player_unit = nullptr;
    task_system_free();
    KitShutdown();
  }
  // The view clip of a fresh frame.
  Clip clip_of_new_frame(int ox, int oy) {
    task_run_frame();
    Clip c;
    view_clip_calc(ox, oy, &c.x1, &c.y1, &c.x2, &c.y2);
    return c;
  }
  Unit player;
};

TEST_F(DungeonView, ViewClipByWhereThePlayerStands) {
  struct Case {
    const char* name;
    int x, y, light, ox, oy;
    Clip expected;
  };
  const Case cases[] = {
      {"light shows everything", 40, 40, 1, 0, 0, {0, 0, 640, 480}},
      {"corridor: 3 x 3 cells", 40, 40, 0, 0, 0, {224, 144, 416, 336}},
      {"corridor ignores the slide", 40, 40, 0, -30, 17, {224, 144, 416, 336}},
      // Room grown by one cell: x (20-22)*64+224 = 96 .. (25-22)*64+416 = 608.
      {"room in view", 22, 21, 0, 0, 0, {96, 80, 608, 464}},
      {"room follows the slide", 22, 21, 0, 16, -8, {112, 72, 624, 456}},
      {"room clamped to the screen", 25, 23, 0, 0, 0, {0, 0, 416, 336}},
      {"clamped the other way", 20, 20, 0, 0, 0, {224, 144, 640, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player.x = c.x;
    player.y = c.y;
    player.abilities[175] = c.light;
    EXPECT_EQ(clip_of_new_frame(c.ox, c.oy), c.expected);
  }
}

TEST_F(DungeonView, ViewClipIsFixedByTheFirstCallOfAFrame) {
  player.x = 22;
  player.y = 21;
  Clip first = clip_of_new_frame(0, 0);
  view_clip_map(48, 48);
  EXPECT_EQ(kit_clip(), first);
  // A room wider than the screen covers the whole width.
  rooms[0] = Room{ROOM_NORMAL, 10, 20, 60, 23, 0, 0, ""};
  EXPECT_EQ(clip_of_new_frame(0, 0), (Clip{0, 80, 640, 464}));
}

TEST_F(DungeonView, CellClipKeepsTheCellsWidthAnd69PixelsFromItsTop) {
  unit_cell_clip(0, 0, 0, 0);
  EXPECT_EQ(kit_clip(), (Clip{288, 208, 352, 277}));
  unit_cell_clip(1, -1, 10, -6);
  EXPECT_EQ(kit_clip(), (Clip{362, 138, 426, 207}));
  unit_cell_clip(-5, 4, 0, 0);  // clamped at the screen's left and bottom
  EXPECT_EQ(kit_clip(), (Clip{0, 464, 32, 480}));
  view_clip_full();
  EXPECT_EQ(kit_clip(), (Clip{0, 0, 640, 480}));
}

TEST_F(DungeonView, WindowSlideIsBroughtWithinOneCell) {
  struct Case {
    int ox, oy;
    int sx, sy, nx, ny;  // from a player at (30, 30)
  };
  const Case cases[] = {
      {0, 0, 24, 25, 0, 0},
      {-100, 0, 25, 25, -36, 0},    // cell px lands at x 188
      {64, -64, 24, 25, 64, -64},   // exactly one cell stays
      {65, 130, 23, 23, 1, 2},
      {-129, -200, 26, 28, -1, -8},
  };
  for (const Case& c : cases) {
    int sx, sy, nx, ny;
    view_window_origin(30, 30, c.ox, c.oy, &sx, &sy, &nx, &ny);
    EXPECT_EQ(sx, c.sx) << c.ox;
    EXPECT_EQ(sy, c.sy) << c.oy;
    EXPECT_EQ(nx, c.nx) << c.ox;
    EXPECT_EQ(ny, c.ny) << c.oy;
    // The player's cell is where the slide puts it, whatever the normalisation did.
    EXPECT_EQ(nx - 96 + 64 * (30 - sx), 288 + c.ox);
    EXPECT_EQ(ny - 112 + 64 * (30 - sy), 208 + c.oy);
  }
}

// The clock runs on the headless vertical blanks: 16 ms per present.
void advance_ms(uint32_t ms) {
  for (uint32_t t = 0; t < ms; t += 16) PresentFrame();
}

int row_with_frames(int min_frames) {
  for (int row = 0; row < ANIM_ROWS; ++row) {
    int n = 0;
    while (n < ANIM_PAIRS && anim_table[row][n].image != ANIM_END) ++n;
    if (n >= min_frames && anim_table[row][0].ms >= 200) return row;
  }
  return -1;
}

TEST_F(DungeonView, AnimationStepsOneFrameOnceItsTimeIsOver) {
  int row = row_with_frames(2);
  ASSERT_GE(row, 0);
  const AnimFrame* frames = anim_table[row];
  AnimState state{0, GetMilliseconds(0)};
  EXPECT_EQ(anim_frame(row, &state), frames[0].image);
  advance_ms(static_cast<uint32_t>(frames[0].ms) - 16);
  EXPECT_EQ(anim_frame(row, &state), frames[0].image) << "not over yet";
  advance_ms(48);
  EXPECT_EQ(anim_frame(row, &state), frames[1].image);
  EXPECT_EQ(state.time, GetMilliseconds(0)) << "the new frame starts now";
  // Late calls do not catch up: one frame per call.
  advance_ms(20000);
  EXPECT_EQ(anim_frame(row, &state), anim_table[row][2].image == ANIM_END ? frames[0].image
                                                                           : anim_table[row][2].image);
  // A frame whose image is the end marker wraps to the first.
  AnimState last{0, 0};
  while (anim_table[row][last.frame + 1].image != ANIM_END) ++last.frame;
  advance_ms(20000);
  EXPECT_EQ(anim_frame(row, &last), frames[0].image);
  EXPECT_EQ(last.frame, 0);
}

TEST_F(DungeonView, FastAnimationsCountAnEighth) {
  int row = row_with_frames(2);
  ASSERT_GE(row, 0);
  const int fast = anim_table[row][0].ms / 8;
  fast_anim_flag = 1;
  AnimState state{0, GetMilliseconds(0)};
  advance_ms(static_cast<uint32_t>(fast / 16 * 16));
  int still = anim_frame(row, &state);
  advance_ms(32);
  int next = anim_frame(row, &state);
  fast_anim_flag = 0;
  EXPECT_EQ(still, anim_table[row][0].image);
  EXPECT_EQ(next, anim_table[row][1].image);
}

TEST(PseudoThreeD, ProjectionPushesAwayFromTheViewerTruncatingTowardZero) {
  struct Case {
    int in, x, y;
  };
  const Case cases[] = {
      {320, 320, 304},  // (320-320)/7 = 0; (320-480)/10 = -16
      {300, 298, 282},  // -20/7 = -2 (not -3)
      {327, 328, 312},
      {0, -45, -48},
      {640, 685, 656},
      {480, 502, 480},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view_project_x(c.in), c.x) << c.in;
    EXPECT_EQ(view_project_y(c.in), c.y) << c.in;
  }
}

}  // namespace

namespace {

// unit_draw on solid stand-in pictures: the sprite and the condition icons of a unit.
class UnitDraw : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    task_system_init();
    clear_floor_map();
    for (int i = 0; i < ROOM_COUNT; ++i) rooms[i].kind = ROOM_NONE;
    player = Unit{};
    player.kind = UNIT_PLAYER;
    player.x = 30;
    player.y = 30;
    player.dir[0] = {0, 1};
    player.abilities[175] = 1;  // light: the view clip is the whole screen
    player_unit = &player;
    sprite = anim_table[107 + 2][0].image;  // facing down
    image_handles[sprite] = make_image(64, 96, std::vector<uint32_t>(64 * 96, RED));
    image_handles[3] = make_image(16, 16, std::vector<uint32_t>(16 * 16, GREEN));  // asleep
  }
  void TearDown() override {
    for (int i = 0; i < IMAGE_COUNT; ++i) image_handles[i] = 0;
    player_unit = nullptr;
    task_system_free();
    KitTest::TearDown();
  }
  static constexpr uint32_t RED = 0xFF0000, GREEN = 0x00FF00;
  Unit player;
  int sprite = 0;
};

TEST_F(UnitDraw, SunkUnitLosesTheTopOfItsSpriteButNotItsIcons) {
  player.abilities[153] = 1;  // asleep: a still picture and the sleep icon
  task_run_frame();
  view_clip_map(0, 0);
  unit_draw(&player, UNIT_PASS_SPRITE);
  // Standing: the sprite from y 176, the one icon centred over it at (312, 196).
  EXPECT_EQ(pixel_at(300, 180), RED);
  EXPECT_EQ(pixel_at(315, 199), GREEN);
  comp_clear();
  player.sunk = 1;
  unit_draw(&player, UNIT_PASS_SPRITE);
  EXPECT_EQ(pixel_at(300, 180), 0u) << "above the cell: cut off";
  EXPECT_EQ(pixel_at(300, 250), RED);
  EXPECT_EQ(pixel_at(315, 199), GREEN) << "the icon is drawn under the view clip";
  int x1, y1, x2, y2;
  comp_get_clip(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x2 - x1, 640) << "unit_draw leaves the view clip set";
  // A defeated unit is not drawn at all.
  comp_clear();
  player.defeated = 1;
  unit_draw(&player, UNIT_PASS_SPRITE);
  EXPECT_EQ(pixel_at(300, 250), 0u);
  EXPECT_EQ(pixel_at(315, 199), 0u);
}

}  // namespace
