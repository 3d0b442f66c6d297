// The title and the course list compared pixel for pixel with their reference pictures in
// tests/screen/golden/ (drawn from the generated art; see the README there).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/menu.h"
#include "files/settings.h"
#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "scenes/title.h"
#include "screen/golden_compare.h"
#include "screen/screen_particles.h"
#include "screen/startup.h"

namespace {

class TitleScreens : public ::testing::Test {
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
    SeedRandom(1);
    title_ambience_reset();
    task_system_init();
    comp_reset_state();
    title_ = task_create(nullptr, &tas_ctr_title, TASK_RUNNING, nullptr, 0);
  }
  void TearDown() override {
    task_system_free();
    KitShutdown();
    std::filesystem::current_path(previous_dir_);
  }
  void draw_frames(int n) {
    for (int i = 0; i < n; ++i) {
      comp_reset_state();
      comp_clear();
      task_run_frame();
    }
  }
  TitleState* state() { return static_cast<TitleState*>(title_->work); }

  Task* title_ = nullptr;
  std::filesystem::path previous_dir_;
};

TEST_F(TitleScreens, TitleMenu) {
  draw_frames(1);
  expect_matches_golden("title");
}

// The plates have slid in, the first course shows its banner and picture, lights fall.
TEST_F(TitleScreens, CourseList) {
  task_send(state()->select_input, title_, MENU_DECIDE, nullptr, 0);
  draw_frames(90);
  expect_matches_golden("course_list");
}

}  // namespace
