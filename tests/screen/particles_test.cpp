// Particle layers: posting and the layer limit, motion in 1/1024 pixels per frame step with the
// bounce line, fading and the clamped blend parameter, life and removal, the effects switch, and
// the fire palette.
#include <gtest/gtest.h>

#include <vector>

#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/step_slide.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "platform/compositor.h"
#include "platform/kit.h"
#include "platform/kit_test_support.h"
#include "screen/particles.h"

namespace {

struct Seen {
  int x, y;          // screen point
  int blend, param;  // kit blend state while drawing
};
std::vector<Seen> seen;

void record(Particle* p) {
  Seen s{};
  particle_screen_point(p, &s.x, &s.y);
  comp_get_blend(&s.blend, &s.param);
  seen.push_back(s);
}

class ParticleLayers : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    task_system_init();
    player = Unit{};
    player.x = 30;
    player.y = 30;
    player.abilities[175] = 1;  // light: the view clip is the whole screen
    player_unit = &player;
    frame_step = 1;
    effects_on = 1;
    seen.clear();
    back = task_create(nullptr, &tas_scr_particle_b, TASK_RUNNING, nullptr, 0);
    front = task_create(nullptr, &tas_scr_particle_f, TASK_RUNNING, nullptr, 0);
  }
  void TearDown() override {
    task_kill(back);
    task_kill(front);
    EXPECT_EQ(particle_back_task, nullptr);
    EXPECT_EQ(particle_front_task, nullptr);
    task_system_free();
    KitTest::TearDown();
    player_unit = nullptr;
    frame_step = 1;
    effects_on = 1;
    step_offset_x = step_offset_y = step_counter = 0;
  }
  static Particle recorded(int x, int y) {
    Particle p{};
    p.cell_x = 30;
    p.cell_y = 30;
    p.x = x;
    p.y = y;
    p.floor_y = PARTICLE_NO_FLOOR;
    p.alpha = 255;
    p.life = 100;
    p.life_step = 1;
    p.blend = BLEND_ADD;
    p.draw = record;
    return p;
  }
  int count(Task* layer) { return particle_layer_list(layer)->count; }

  Unit player;
  Task* back = nullptr;
  Task* front = nullptr;
};

TEST_F(ParticleLayers, LayersRegisterAndTheLimitDropsOnlyPlainPosts) {
  EXPECT_EQ(particle_back_task, back);
  EXPECT_EQ(particle_front_task, front);
  EXPECT_EQ(tas_scr_particle_b.priority, 6);
  EXPECT_EQ(tas_scr_particle_f.priority, 12);
  Particle p = recorded(0, 0);
  for (int i = 0; i < PARTICLE_LAYER_LIMIT; ++i) particle_post(front, p);
  particle_post(front, p);  // 2048 held: still taken
  EXPECT_EQ(count(front), PARTICLE_LAYER_LIMIT + 1);
  particle_post(front, p);  // 2049 held: refused
  EXPECT_EQ(count(front), PARTICLE_LAYER_LIMIT + 1);
  particle_post(front, p, PARTICLE_ADD_ALWAYS);
  EXPECT_EQ(count(front), PARTICLE_LAYER_LIMIT + 2);
  task_send(nullptr, front, 77, &p, sizeof p);  // other codes are ignored
  EXPECT_EQ(count(front), PARTICLE_LAYER_LIMIT + 2);
  particle_post(nullptr, p);  // a missing layer takes nothing
  // Posted positions are kept in 1/1024 pixel.
  EXPECT_EQ(static_cast<Particle*>(particle_layer_list(front)->items[0])->x, 0);
  particle_post(back, recorded(5, -3));
  const Particle* stored = static_cast<Particle*>(particle_layer_list(back)->items[0]);
  EXPECT_EQ(stored->x, 5 * 1024);
  EXPECT_EQ(stored->y, -3 * 1024);
}

TEST_F(ParticleLayers, MotionPerFrameStepWithALosslessBounce) {
  struct Case {
    int step;
    int vx, vy, ax, ay, floor_y;
    std::vector<int> xs, ys;  // screen point after each frame
  };
  // Screen point = (cell - player cell) * 64 + slide + x / 1024; the anchor is the player's cell.
  const Case cases[] = {
      {1, 1024, 2048, 0, 0, PARTICLE_NO_FLOOR, {1, 2, 3}, {2, 4, 6}},
      {2, 1024, 0, 512, -512, PARTICLE_NO_FLOOR, {2, 6, 12}, {0, -2, -6}},
      // Falling onto the line at 10: put on it, moving up as fast as it came down.
      {1, 0, 4096, 0, 0, 10, {0, 0, 0, 0}, {4, 8, 10, 6}},
      {4, 0, 1024, 0, 0, 100, {0, 0}, {4, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    frame_step = c.step;
    seen.clear();
    Particle p = recorded(0, 0);
    p.vx = c.vx;
    p.vy = c.vy;
    p.ax = c.ax;
    p.ay = c.ay;
    p.floor_y = c.floor_y;
    particle_post(front, p);
    std::vector<int> xs, ys;
    for (size_t i = 0; i < c.xs.size(); ++i) {
      task_run_frame();
      xs.push_back(seen.back().x);
      ys.push_back(seen.back().y);
    }
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(ys, c.ys);
    task_kill(front);
    front = task_create(nullptr, &tas_scr_particle_f, TASK_RUNNING, nullptr, 0);
  }
}

TEST_F(ParticleLayers, LifeFadeAndRemoval) {
  for (int step : {1, 2, 4}) {
    SCOPED_TRACE(step);
    frame_step = step;
    seen.clear();
    // Life of one frame step more than the step: drawn exactly once, then removed.
    Particle once = recorded(0, 0);
    once.life = step + 1;
    particle_post(back, once);
    // Alpha below 0: still drawn, at blend parameter 0, while life lasts.
    Particle faded = recorded(0, 0);
    faded.alpha = 10;
    faded.alpha_step = 20;
    faded.life = 3 * step;
    particle_post(back, faded);
    for (int i = 0; i < 4; ++i) task_run_frame();
    ASSERT_EQ(seen.size(), 3u);  // once in the first frame, the faded one in two
    EXPECT_EQ(seen[0].param, 255);
    EXPECT_EQ(seen[1].param, 0);  // clamped by the kit
    EXPECT_EQ(seen[2].param, 0);
    EXPECT_EQ(count(back), 0);
    // The layer leaves no blend behind.
    int mode = -1, param = -1;
    comp_get_blend(&mode, &param);
    EXPECT_EQ(mode, BLEND_NONE);
  }
}

TEST_F(ParticleLayers, BlendOnlyWithEffectsOnAndFollowingTheCameraSlide) {
  particle_post(front, recorded(16, 8));
  step_offset_x = -2;
  step_offset_y = 1;
  step_counter = 10;
  task_run_frame();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].blend, BLEND_ADD);
  EXPECT_EQ(seen[0].x, 16 - 20);
  EXPECT_EQ(seen[0].y, 8 + 10);
  effects_on = 0;
  task_run_frame();
  EXPECT_EQ(seen[1].blend, BLEND_NONE);
}

TEST_F(ParticleLayers, EndingALayerFreesWhatItHolds) {
  for (int i = 0; i < 10; ++i) particle_post(back, recorded(0, 0));
  task_kill(back);
  EXPECT_EQ(particle_back_task, nullptr);
  back = task_create(nullptr, &tas_scr_particle_b, TASK_RUNNING, nullptr, 0);
  EXPECT_EQ(count(back), 0);
}

TEST(FirePalette, RampsFromBlackThroughRedAndYellowToWhite) {
  struct Point {
    int life;
    int r, g, b;
  };
  const Point points[] = {{0, 0, 0, 0},       {15, 0, 0, 0},        {16, 1, 0, 0},
                          {64, 34, 0, 0},     {96, 84, 2, 0},       {128, 152, 26, 0},
                          {160, 240, 140, 9}, {176, 255, 247, 29},  {192, 255, 255, 113},
                          {213, 255, 255, 255}, {255, 255, 255, 255}};
  for (const Point& p : points) {
    EXPECT_EQ(fire_palette[p.life].r, p.r) << p.life;
    EXPECT_EQ(fire_palette[p.life].g, p.g) << p.life;
    EXPECT_EQ(fire_palette[p.life].b, p.b) << p.life;
  }
  for (int i = 1; i < 256; ++i) {
    EXPECT_GE(fire_palette[i].r, fire_palette[i - 1].r) << i;
    EXPECT_GE(fire_palette[i].g, fire_palette[i - 1].g) << i;
    EXPECT_GE(fire_palette[i].b, fire_palette[i - 1].b) << i;
  }
}

}  // namespace
