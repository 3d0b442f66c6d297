// The screens between runs on the headless kit with the generated art: the title task is running,
// every drawing setting fixed, and the screens can be opened from the title's entries as a player
// would. Tests derive from TitleFixture.
#pragma once

#include <gtest/gtest.h>

#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/menu_input.h"
#include "files/settings.h"
#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "scenes/title.h"
#include "screen/screen_particles.h"
#include "screen/startup.h"
#include "tools/game_folder_kit.h"

class TitleFixture : public GameFolderKitTest {
 protected:
  void SetUp() override {
    // Fonts are made at start-up, so the drawing settings come first.
    text_antialias = 0;
    effects_on = 1;
    frame_step = 1;
    GameFolderKitTest::SetUp();
    cosmetic_seed(1);
    SeedRandom(1);
    title_ambience_reset();
    task_system_init();
    comp_reset_state();
    title_ = task_create(nullptr, &tas_ctr_title, TASK_RUNNING, nullptr, 0);
  }
  void TearDown() override {
    task_system_free();
    GameFolderKitTest::TearDown();
  }
  // Runs n frames, each drawn on a cleared screen.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      comp_reset_state();
      comp_clear();
      task_run_frame();
    }
  }
  TitleState* title_state() { return static_cast<TitleState*>(title_->work); }
  // Decides the title's entry and returns the screen task of the given type it opened.
  Task* open_from_title(int entry, const TaskType* screen) {
    title_state()->cursor = entry;
    task_send(nullptr, title_, MENU_DECIDE, nullptr, 0);
    frames(1);
    return task_find_child(title_, screen);
  }

  Task* title_ = nullptr;
};
