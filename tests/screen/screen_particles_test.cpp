// The screen-space particle layer of the screens between runs: sliding pictures, the drifting
// lights' colour and density, emptying a layer, and which generator each draws from.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "screen/particles.h"
#include "screen/screen_particles.h"
#include "platform/kit_test_support.h"

namespace {

class EventLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    select_headless_without_drawing();
    ASSERT_EQ(KitStartup(), 0);
    saved_step_ = frame_step;
    task_system_init();
    layer_ = task_create(nullptr, &tas_scr_event_particle, TASK_RUNNING, nullptr, 0);
    title_ambience_reset();
    cosmetic_seed(7);
  }
  void TearDown() override {
    task_system_free();
    KitShutdown();
    frame_step = saved_step_;
  }
  int count() { return plist_count(event_particle_list(layer_)); }
  Particle* first() { return static_cast<Particle*>(plist_get(event_particle_list(layer_), 0)); }

  Task* layer_ = nullptr;
  int32_t saved_step_ = 1;
};

// A page's picture slides for 12 frames at frame step 1 and 3 at frame step 4; to the right it
// moves 20 pixels per frame step, to the left 10.
TEST_F(EventLayer, PictureSlidesLeaveAtTheirSpeedAndLastTheirTime) {
  const struct {
    int step, direction, dx_per_frame, frames_drawn;
  } cases[] = {{1, 1, 20, 12}, {1, -1, -10, 12}, {4, 1, 80, 3}, {4, -1, -40, 3}, {2, 2, 80, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " direction " << c.direction);
    frame_step = c.step;
    spawn_job_slide(layer_, 3, c.direction);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(first()->x, 40 * 1024);
    EXPECT_EQ(first()->y, 115 * 1024);
    EXPECT_EQ(first()->param[0], 2468 + 3);
    task_run_frame();
    EXPECT_EQ(first()->x / 1024, 40 + c.dx_per_frame);
    int frames = 1;
    while (count() == 1) {
      task_run_frame();
      ++frames;
    }
    // The frame whose update took the last life point removed it without drawing it.
    EXPECT_EQ(frames - 1, c.frames_drawn);
  }
  spawn_shop_slide(layer_, 20, 1);
  EXPECT_EQ(first()->y, 95 * 1024);
}

TEST_F(EventLayer, ClearEmptiesTheLayerAndItTakesNewParticlesAtOnce) {
  for (int i = 0; i < 5; ++i) spawn_job_slide(layer_, i, 1);
  task_run_frame();
  EXPECT_EQ(count(), 5);
  clear_particles(layer_);
  EXPECT_EQ(count(), 0);
  spawn_job_slide(layer_, 0, -1);
  EXPECT_EQ(count(), 1);
  task_run_frame();
  EXPECT_EQ(count(), 1);
}

TEST_F(EventLayer, LightsChangeColourByPageAndDrawOnceFromTheGameGeneratorPer101Calls) {
  // The course page starts white with a falling-light palette.
  int index_before;
  const uint32_t* words = random_state_words(&index_before);
  uint32_t state_before[624];
  std::memcpy(state_before, words, sizeof state_before);
  for (int i = 0; i < 100; ++i) spawn_title_ambience(layer_, 1);
  int index_after;
  words = random_state_words(&index_after);
  EXPECT_EQ(index_after, index_before);
  EXPECT_EQ(std::memcmp(words, state_before, sizeof state_before), 0);
  spawn_title_ambience(layer_, 1);  // the 101st call changes the density by one draw
  words = random_state_words(&index_after);
  EXPECT_TRUE(index_after != index_before || std::memcmp(words, state_before, sizeof state_before) != 0);
  const int density = title_ambience.density;
  EXPECT_GE(density, 1);
  EXPECT_LE(density, 2);

  const TitleAmbience& a = title_ambience;
  const bool falling_target = (a.target[0] == 255 && a.target[1] == 255 && a.target[2] == 255) ||
                              (a.target[0] == 128 && a.target[1] == 128 && a.target[2] == 255) ||
                              (a.target[0] == 128 && a.target[1] == 255 && a.target[2] == 255);
  EXPECT_TRUE(falling_target);

  // Switching to the job page: white again, and a rising-light target.
  title_ambience.colour[0] = 140;
  spawn_title_ambience(layer_, 0);
  EXPECT_EQ(a.last_mode, 0);
  EXPECT_EQ(a.countdown, 128);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(a.colour[c], 255) << c;
  const bool rising_target = (a.target[0] == 255 && a.target[1] == 255 && a.target[2] == 255) ||
                             (a.target[0] == 255 && a.target[1] == 128 && a.target[2] == 128) ||
                             (a.target[0] == 255 && a.target[1] == 255 && a.target[2] == 128);
  EXPECT_TRUE(rising_target);

  // The lights posted rise from below the screen, tinted with the current colour.
  clear_particles(layer_);
  int posted = 0;
  for (int i = 0; i < 50 && posted == 0; ++i) {
    spawn_title_ambience(layer_, 0);
    posted = count();
  }
  ASSERT_GT(posted, 0);
  EXPECT_LE(posted, 3);
  Particle* light = first();
  EXPECT_EQ(light->y, 520 * 1024);
  EXPECT_LT(light->vy, 0);
  EXPECT_EQ(light->param[0], 1997);
  EXPECT_EQ(light->param[1], (a.colour[0] << 16) | (a.colour[1] << 8) | a.colour[2]);
  EXPECT_EQ(light->life, 1000);
}

// A colour target lasts 128 steps of one every fifth call.
TEST_F(EventLayer, ColourStepsTowardTheTargetEveryFifthCall) {
  spawn_title_ambience(layer_, 0);  // a new mode: white and a new target
  title_ambience.target[0] = 255;
  title_ambience.target[1] = 128;
  title_ambience.target[2] = 128;
  const int g = title_ambience.colour[1];
  for (int i = 0; i < 50; ++i) spawn_title_ambience(layer_, 0);
  EXPECT_EQ(title_ambience.colour[1], g - 10);
  EXPECT_EQ(title_ambience.colour[0], 255);
}

// A light that has left the screen in its direction of travel ends.
TEST_F(EventLayer, LightsEndOffScreen) {
  frame_step = 4;
  clear_particles(layer_);
  while (count() == 0) spawn_title_ambience(layer_, 1);
  int frames = 0;
  while (count() > 0 && frames < 2000) {
    task_run_frame();
    ++frames;
  }
  EXPECT_EQ(count(), 0);
  EXPECT_LT(frames, 250);  // far sooner than their life of 1000 frame steps
}

}  // namespace
