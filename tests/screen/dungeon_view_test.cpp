// Dungeon view geometry: the view clip (light, corridor, grown and clamped room, once per
// frame), the cell clip of sunk units, the window's slide normalisation, animation stepping on
// the millisecond clock, the pseudo-3D projection, what unit_draw clips of a sunk unit, where a
// moving monster stands during the slide, and one raised-floor frame checked cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/frame.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/picture_ids.h"
#include "dungeon/floor_map.h"
#include "dungeon/step_slide.h"
#include "dungeon/units.h"
#include "files/settings.h"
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

namespace {

// Every picture of an animation row (and, for a fire pillar, the strong flame 10 pictures back)
// shown as one solid colour.
void paint_row(int anim_row, int w, int h, uint32_t colour) {
  for (int k = 0; k < ANIM_PAIRS && anim_table[anim_row][k].image != ANIM_END; ++k)
    image_handles[anim_table[anim_row][k].image] = make_image(w, h, std::vector<uint32_t>(w * h, colour));
}

// The bounding box of a colour on the screen; x1 < 0 when it is nowhere.
struct Box {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
};
Box find_colour(uint32_t colour) {
  Box b;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (pixel_at(x, y) == colour) {
        if (b.x1 < 0 || x < b.x1) b.x1 = x;
        if (b.y1 < 0) b.y1 = y;
        b.x2 = std::max(b.x2, x);
        b.y2 = y;
      }
  return b;
}

class MovingUnits : public UnitDraw {
 protected:
  void SetUp() override {
    UnitDraw::SetUp();
    unit_lists_create();
  }
  void TearDown() override {
    step_offset_x = step_offset_y = step_counter = 0;
    unit_lists_destroy();
    UnitDraw::TearDown();
  }
};

}  // namespace

// Where a monster one cell right of the player, at (31, 30) with the player at (30, 30), stands
// during the slide, by its two planned actions (q the slide left, (sx, sy) the player's step;
// cell (1, 0) is x 64 from the player's 288, and a sprite stands 32 above its cell at y 176):
// - neither slot moved it: x = 64 + 288 + sx q; with the player stepping right (1, 0) and
//   q = 40: 392, y 176;
// - one step (1, 0) in slot 0, the player still: x = 352 + (0 - 1) 40 = 312, y 176 (it is seen
//   a cell back, catching up);
// - two steps, (1, 0) then (0, 1), the player still: while q >= 32 it is at the cell before the
//   second step, x = (1 - 0) 64 + 288 - 2 (1)(q - 32) and y = (0 - 1) 64 + 176 - 2 (0)(q - 32):
//   at q = 40, (336, 112); while q < 32, x = 352 - 2 (0) q, y = 176 - 2 (1) q: at q = 20, (352, 136);
// - burrowing (plan 5) facing (1, 0): while q >= 32 it shows in the cell two on, (3, 0), at
//   x = 3 64 + 288 = 480, y = 176 + (0 - 3) 40 + 192 = 248 for q = 40, cut to that cell (from
//   y 208 down 69 pixels: it shows from 248 to 276); while q < 32 in its own cell,
//   x = 352, y = 176 + 3 q: at q = 20, 236, shown from there to 276.
TEST_F(MovingUnits, TheSlidePositionsOfAMonsterFollowItsPlans) {
  constexpr uint32_t BLUE = 0x0000FF;
  Unit* m = monster_create(1);
  m->x = 31;
  m->y = 30;
  paint_row(m->anim_row, 64, 96, BLUE);
  struct Case {
    const char* name;
    int plan0, plan1;
    Direction step0, step1, dir0;
    int sx, sy, q;
    Box shown;
  };
  const Case cases[] = {
      {"standing, the player steps right", 0, 0, {0, 0}, {0, 0}, {0, 0}, 1, 0, 40, {392, 176, 455, 271}},
      {"one step", 3, 0, {1, 0}, {0, 0}, {0, 0}, 0, 0, 40, {312, 176, 375, 271}},
      {"two steps, first half", 3, 3, {1, 0}, {0, 1}, {0, 0}, 0, 0, 40, {336, 112, 399, 207}},
      {"two steps, second half", 3, 3, {1, 0}, {0, 1}, {0, 0}, 0, 0, 20, {352, 136, 415, 231}},
      {"burrowing, first half", 5, 0, {0, 0}, {0, 0}, {1, 0}, 0, 0, 40, {480, 248, 543, 276}},
      {"burrowing, second half", 5, 0, {0, 0}, {0, 0}, {1, 0}, 0, 0, 20, {352, 236, 415, 276}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m->plan[0] = c.plan0;
    m->plan[1] = c.plan1;
    m->step[0] = c.step0;
    m->step[1] = c.step1;
    m->dir[0] = c.dir0;
    step_offset_x = c.sx;
    step_offset_y = c.sy;
    step_counter = c.q;
    comp_clear();
    task_run_frame();
    view_clip_map(c.sx * c.q, c.sy * c.q);
    unit_draw(m, UNIT_PASS_SPRITE);
    const Box b = find_colour(BLUE);
    EXPECT_EQ(b.x1, c.shown.x1);
    EXPECT_EQ(b.y1, c.shown.y1);
    EXPECT_EQ(b.x2, c.shown.x2);
    EXPECT_EQ(b.y2, c.shown.y2);
  }
  unit_free(m);
}

// The floor in the pseudo-3D view, worked out cell by cell. The player stands at
// (30, 30) in a corridor running from (25, 30) to (35, 30), half-way through a step to the right:
// slide q = 32, camera (32, 0). The window starts at (24, 25); column c, row r of it has its
// floor square at L = 32 - 96 + 64 c, T = -112 + 64 r. In a corridor the view clip is the
// 3 x 3 cells around the player fixed on the screen, V = (224, 144)-(416, 336), not moved by the
// slide, so it cuts the cells 32 pixels from their edges.
// - The corridor row r = 5 is floor, T 208 to 272: cell (4, 5) covers x 192 to 256, so at
//   (240, 240) it shows the in-view chip and at (215, 240) the outside-view chip.
// - The walls above, row 4 (T 144, B 208), face the viewer downwards (Q(208) = 208 - 27 = 181 is
//   above 208) over the open corridor. Wall (4, 4): L 192, R 256. Its outside-view lower side is
//   the quad (P(192), 181) = (174, 181), (P(256), 181) = (247, 181), (256, 208), (192, 208). Its
//   base edge meets V from x 224 to 256 only, so the in-view side covers (211, 181), (247, 181),
//   (256, 208), (224, 208): (240, 200) shows the in-view side, (205, 204) still the outside one.
// - Its top is P(192)..P(256) x Q(144)..Q(208) = 174..247 x 111..181; the lit top is cut to the
//   projected view, x from P(224) = 211: (230, 150) lit, (190, 150) not.
// - The window's edge columns are walls beside the corridor's ends. A left-column wall can only
//   face the viewer on its right (left sides need L >= 327) and a right-column one on its left;
//   at this slide wall (0, 5)'s right side, R = 0, lies off the screen: (10, 240) is corridor.
// - A slime stepped (1, 0) to (31, 30) with the player: x = 64 + 288 + (sx - step x) q = 352,
//   the slide term cancelling: it keeps pace with the camera, so (360, 250) shows it, where a
//   slime standing still on that cell would start at 352 + 32 = 384.
// - On (29, 30) a fire pillar and a monster share the player's row. The pillar, put first in the
//   draw list, ends after the units of its row and is drawn over them at alpha 200: where it
//   covers the monster (270, 200) shows 200/255 of the pillar's green (200) over 55/255 of the
//   monster's blue 0xC0 (41); drawn the other way round it would be the monster's blue alone.
// - The player's sprite is drawn at (288, 176), not slid: (340, 250) shows it.
TEST_F(MovingUnits, TheRaisedFloorCellByCellWithAUnitMidStep) {
  constexpr uint32_t TOP_OUT = 0x400000, SIDE_OUT = 0x004000, TOP_IN = 0x800000, SIDE_IN = 0x008000;
  constexpr uint32_t FLOOR_OUT = 0x000040, FLOOR_IN = 0x000080;
  constexpr uint32_t STEPPER = 0x0000FF, NEIGHBOUR = 0x0000C0, PILLAR = 0x00FF00;
  const int base = IMAGE_TILE_SETS;
  auto chip = [](uint32_t colour) { return make_image(64, 64, std::vector<uint32_t>(64 * 64, colour)); };
  image_handles[base + TERRAIN_WALL] = chip(TOP_OUT);
  image_handles[base + TERRAIN_WALL_FACE] = chip(SIDE_OUT);
  image_handles[base + 6 + TERRAIN_WALL] = chip(TOP_IN);
  image_handles[base + 6 + TERRAIN_WALL_FACE] = chip(SIDE_IN);
  image_handles[base + TERRAIN_CORRIDOR] = chip(FLOOR_OUT);
  image_handles[base + 6 + TERRAIN_CORRIDOR] = chip(FLOOR_IN);
  for (int x = 25; x <= 35; ++x) map_set_tile(x, 30, TERRAIN_CORRIDOR);
  player.abilities[175] = 0;  // no light: the corridor's view clip
  player.dir[0] = {1, 0};
  paint_row(107 + 6, 64, 96, RED);  // facing right
  plist_append(unit_list, &player);

  Unit* stepper = monster_create(1);
  stepper->x = 31;
  stepper->y = 30;
  stepper->plan[0] = 3;
  stepper->step[0] = {1, 0};
  paint_row(stepper->anim_row, 64, 96, STEPPER);
  Unit* neighbour = monster_create(4);
  neighbour->x = 29;
  neighbour->y = 30;
  ASSERT_NE(neighbour->anim_row, stepper->anim_row);
  paint_row(neighbour->anim_row, 64, 96, NEIGHBOUR);
  plist_append(unit_list, stepper);
  plist_append(unit_list, neighbour);
  fire_pillar_add(29, 30);
  ASSERT_EQ(fire_pillars->count, 1);
  Unit* pillar = static_cast<Unit*>(fire_pillars->items[0]);
  pillar->hp = 3;  // the weak flame: its own picture, not the one 10 back
  paint_row(pillar->anim_row, 80, 112, PILLAR);

  const uint8_t saved_3d = dungeon_3d;
  dungeon_3d = 1;
  task_create(nullptr, &tas_scr_base_chara_obj, TASK_RUNNING, nullptr, 0);
  auto frame_at = [](int q) {
    step_offset_x = 1;
    step_offset_y = 0;
    step_counter = q;
    comp_clear();
    task_run_frame();
  };
  frame_at(32);

  struct Probe {
    const char* what;
    int x, y;
    uint32_t colour;
  };
  const Probe probes[] = {
      {"corridor in view", 240, 240, FLOOR_IN},
      {"corridor outside the view", 215, 240, FLOOR_OUT},
      {"lower side, the part over the view", 240, 200, SIDE_IN},
      {"lower side, the part outside it", 205, 204, SIDE_OUT},
      {"top inside the projected view", 230, 150, TOP_IN},
      {"top outside it", 190, 150, TOP_OUT},
      {"the corridor's first cell", 10, 240, FLOOR_OUT},
      {"the stepping slime keeps pace", 360, 250, STEPPER},
      {"the player", 340, 250, RED},
  };
  for (const Probe& p : probes) EXPECT_EQ(pixel_at(p.x, p.y), p.colour) << p.what;
  const uint32_t over = pixel_at(270, 200);
  const int g = (over >> 8) & 0xFF, b = over & 0xFF;
  EXPECT_EQ(over >> 16, 0u);
  EXPECT_NEAR(g, 255 * 200 / 255, 2) << "the pillar over the monster";
  EXPECT_NEAR(b, 0xC0 * 55 / 255, 2);

  // At the step's start (q = 60) the window's left column reaches the screen: wall (0, 5) has
  // L = 60 - 96 = -36, R = 28 and faces the viewer on its right (P(28) = 28 - 41 = -13 < 28) over
  // the open corridor, outside the view clip: its side (-13, 252), (-13, 181), (28, 208),
  // (28, 272) shows at (10, 240), and the corridor's first cell beside it at (60, 240).
  frame_at(60);
  EXPECT_EQ(pixel_at(10, 240), SIDE_OUT) << "the edge column's right side";
  EXPECT_EQ(pixel_at(60, 240), FLOOR_OUT);
  dungeon_3d = saved_3d;

  plist_remove(unit_list, &player);
}
