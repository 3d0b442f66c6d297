// The whole program on the headless kit without drawing, driven through the root as a player
// would: the title is running after SetUp, the pad is whatever `pad` holds, and a recorded run
// can be started and walked. Tests of roads through several scenes derive from ProgramRoad.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "app/root.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/job_table.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/input.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"
#include "files/replay.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit_test_support.h"
#include "scratch_dir.h"

class ProgramRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    select_headless_without_drawing();
    input_reset();
    before_start();
    entry_start();
    frame_step = 4;
    install_input();
  }
  void TearDown() override {
    headless_set_input(nullptr);
    if (root_task()) entry_finish(false);
    replay_free();
    replay_state = 0;
    replay_recording = 0;
  }
  // Files the program must find at start-up go into the scratch folder here.
  virtual void before_start() {}
  // What the devices hold in a frame: the pad as `pad` says, unless a road reads otherwise.
  virtual void read_input(HeadlessInput& in) { in.pad = pad; }
  // The kit asks read_input every frame; after headless_reset it must be told again.
  void install_input() {
    headless_set_input([this](uint64_t, HeadlessInput& in) { read_input(in); });
  }

  static Task* title() { return task_find_child(root_task(), &tas_ctr_title); }
  static Task* dispatcher() { return dungeon_task ? task_find_child(dungeon_task, &tas_ctr_dnormal) : nullptr; }
  // The dungeon's input task waits for the player's next command.
  static bool waiting() {
    Task* input = task_find_child(dispatcher(), &tas_ctr_dninput);
    return input && input->state != TASK_DEAD && task_find_child(input, &tas_exe_keyinput);
  }
  bool run_until(const std::function<bool()>& done, int max_frames = 2000) {
    for (int i = 0; i < max_frames && !done(); ++i) entry_loop(1);
    return done();
  }
  // A recorded run on course 0 with job 0, started from the title, up to its first command.
  void start_recorded_run(int max_frames) {
    course = 0;
    job = 0;
    second_job = JOB_NONE;
    replay_begin(REPLAY_RECORDING, nullptr);
    task_send(title(), root_task(), SCENE_NEW_RUN, nullptr, 0);
    ASSERT_TRUE(run_until(waiting, max_frames));
  }
  // Steps down and up in turn, n steps, each waited out to the next command.
  void walk(int n, int max_frames) {
    for (int i = 0; i < n; ++i) {
      const int32_t start = player_unit->player->turn;
      pad = i % 2 ? PAD_UP : PAD_DOWN;
      run_until([&] { return player_unit->player->turn > start; }, max_frames);
      pad = 0;
      ASSERT_TRUE(run_until(waiting, max_frames));
    }
  }

  ScratchDir scratch;
  int pad = 0;
};
