// The root task's start-up and scene switch, the main loop's end, and frame pacing,
// run on the headless backend whose virtual clock advances a fixed step per vertical blank.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/root.h"
#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/skill_table.h"
#include "files/replay.h"
#include "files/rules.h"
#include "files/settings.h"
#include "files/suspend.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "scratch_dir.h"

namespace {

constexpr uint32_t MS_PER_VBLANK = 16;
constexpr int64_t CALENDAR_TIME = 1234567890;

void start_headless(int close_after_frames = -1) {
  kit_select_backend(KitBackend::Headless);
  HeadlessConfig config;
  config.draw = false;
  config.ms_per_vblank = MS_PER_VBLANK;
  config.calendar_time = CALENDAR_TIME;
  config.close_after_frames = close_after_frames;
  headless_configure(config);
}

// A fresh backend in an empty folder: start-up finds no assets and the settings written at
// the end land in the scratch folder.
void start_headless_fresh() {
  start_headless();
  headless_reset();
}

class RootTask : public ::testing::Test {
 protected:
  void SetUp() override {
    start_headless_fresh();
    entry_start();
    root = root_task();
    ASSERT_NE(root, nullptr);
  }
  void TearDown() override {
    if (root_task()) entry_finish();
  }
  ScratchDir scratch;
  Task* root = nullptr;
};

Task* last_child(Task* task) {
  int n = plist_count(task->children);
  return n > 0 ? static_cast<Task*>(plist_get(task->children, n - 1)) : nullptr;
}

}  // namespace

TEST_F(RootTask, InitSeedsFromTheClockAndStartsTheScreenTasksAndTitle) {
  EXPECT_EQ(root->state, TASK_PASSIVE);
  const TaskType* expected[] = {&tas_scr_clear, &tas_scr_flip, &tas_scr_fps, &tas_ctr_title};
  ASSERT_EQ(plist_count(root->children), 4);
  for (int i = 0; i < 4; ++i) {
    Task* child = static_cast<Task*>(plist_get(root->children, i));
    EXPECT_EQ(child->type, expected[i]) << i;
    EXPECT_EQ(child->state, TASK_RUNNING);
  }
  // The game generator is seeded with the calendar time and nothing drew from it since.
  uint32_t first = random_next();
  SeedRandom(static_cast<int32_t>(CALENDAR_TIME));
  EXPECT_EQ(first, random_next());
  // 100 measured flips of 16 ms give a threshold of 0.8 x 16, truncated.
  EXPECT_EQ(flip_threshold_ms, 12u);
}

TEST_F(RootTask, EachSceneCodeKillsTheSenderAndStartsItsScene) {
  struct Case {
    int code;
    const TaskType* scene;
    int state;
    int run_kind;       // the dungeon's one data byte, -1 for no data
    bool applies_rules; // the version's table values are written before a run
    bool frees_replay;  // the replay record is dropped on the way back to the title
  };
  const Case cases[] = {
      {95, &tas_ctr_dungeon, TASK_PASSIVE, 1, true, false},
      {97, &tas_ctr_dungeon, TASK_PASSIVE, 0, true, false},
      {96, &tas_ctr_putscore_control, TASK_RUNNING, -1, false, false},
      // The top-10 entry has no frame of its own: it hands on to the replay save from its init.
      {101, &tas_ctr_replaysave_control, TASK_RUNNING, -1, false, false},
      {102, &tas_ctr_replaysave_control, TASK_RUNNING, -1, false, false},
      {100, &tas_ctr_title, TASK_RUNNING, -1, false, true},
  };
  int32_t saved_version = rules_version;
  // A played-back run: the score screen stays up and the top-10 entry leaves the tables alone.
  replay_state = 1;
  Task* sender = task_find_child(root, &tas_ctr_title);
  ASSERT_NE(sender, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Version 3 tables, then version 1 selected: only a rules step changes skill 108's cost.
    rules_version = 3;
    rules_apply();
    int cost_v3 = rules_skill(108).mp_cost;
    rules_version = 1;
    replay_free();
    replay_recording = 1;
    replay_put(176, 0, 0);
    replay_recording = 0;
    if (c.code == 97) {  // a save to continue, written from the run the case before started
      std::filesystem::create_directories("cg");
      std::ofstream("cg/thunder.bmp") << "BM picture";
      suspend_save();
    }

    int before = plist_count(root->children);
    task_send(sender, root, c.code, nullptr, 0);
    EXPECT_EQ(sender->state, TASK_DEAD);
    EXPECT_EQ(plist_count(root->children), before);  // one scene gone, one new
    Task* scene = last_child(root);
    ASSERT_NE(scene, sender);
    EXPECT_EQ(scene->type, c.scene);
    EXPECT_EQ(scene->parent, root);
    EXPECT_EQ(scene->state, c.state);
    if (c.run_kind < 0) {
      // Created without data; the title's and the replay save screen's init make their own
      // work block.
      if (c.scene != &tas_ctr_title && c.scene != &tas_ctr_replaysave_control) {
        EXPECT_EQ(scene->work, nullptr);
      }
    } else {
      ASSERT_NE(scene->work, nullptr);
      EXPECT_EQ(*static_cast<uint8_t*>(scene->work), c.run_kind);
    }
    EXPECT_EQ(rules_skill(108).mp_cost != cost_v3, c.applies_rules);
    EXPECT_EQ(replay_log == nullptr, c.frees_replay);
    task_run_frame();  // the old scene is freed; the new one sends the next code
    sender = last_child(root);  // the scene now running (a stand-in may have moved on)
  }
  replay_state = 0;
  replay_free();
  rules_version = saved_version;
  rules_apply();
}

TEST_F(RootTask, UnknownCodesChangeNothing) {
  Task* title = task_find_child(root, &tas_ctr_title);
  const int codes[] = {0, 'K', 94, 98, 99, 103, 18, 20, -95, 95 + 256};
  for (int code : codes) {
    SCOPED_TRACE(code);
    task_send(title, root, code, nullptr, 0);
    EXPECT_EQ(title->state, TASK_RUNNING);
    EXPECT_EQ(plist_count(root->children), 4);
  }
}

TEST(MainLoop, EndsInTheFrameAfterTheWindowClosesAndKillsTheRoot) {
  ScratchDir scratch;
  start_headless_fresh();
  entry_start();
  // The window closes after five more presents (start-up has presented its progress
  // screens and the measuring flips): five frames run, the fifth completes.
  start_headless(static_cast<int>(headless_frame_count()) + 5);
  EXPECT_EQ(entry_loop(-1), 5);
  entry_finish();
  EXPECT_EQ(root_task(), nullptr);
  EXPECT_EQ(task_run_list_count(), -1);  // the root's end freed the scheduler's lists
  EXPECT_EQ(KitIsRunning(), 0);
  EXPECT_TRUE(std::filesystem::exists("system.dat"));  // the settings were written
}

// ---- frame pacing -------------------------------------------------------------------------

namespace {

class Pacing : public ::testing::Test {
 protected:
  void SetUp() override {
    start_headless_fresh();
    ASSERT_EQ(KitStartup(), 0);
    saved_step = frame_step;
    saved_wait = frame_skip_wait;
    task_system_init();
    task_create(nullptr, &tas_scr_flip, TASK_RUNNING, nullptr, 0);
    flip_measure();
    pending_vblank_waits = 0;
    last_flip_tick = 0;
  }
  void TearDown() override {
    task_system_free();
    KitShutdown();
    frame_step = saved_step;
    frame_skip_wait = saved_wait;
  }

  struct Frame {
    uint32_t early;      // vertical blanks waited by frame_pace
    uint32_t total;      // vertical blanks in the whole pass
    int32_t pending;     // owed waits after the flip
  };
  Frame run_frame() {
    uint32_t t0 = GetTickCountMs();
    frame_pace();
    uint32_t t1 = GetTickCountMs();
    task_run_frame();
    uint32_t t2 = GetTickCountMs();
    return {(t1 - t0) / MS_PER_VBLANK, (t2 - t0) / MS_PER_VBLANK, pending_vblank_waits};
  }

  int32_t saved_step = 1;
  uint8_t saved_wait = 0;
};

}  // namespace

TEST_F(Pacing, EachFrameTakesFrameStepVerticalBlanksWhileTheWaitIsOn) {
  struct Case {
    int step;
    uint8_t wait;
    uint32_t blanks;   // per frame, once steady
    uint32_t early;    // of which before the frame's work
    int32_t pending;   // owed after each flip
  };
  const Case cases[] = {
      {1, 1, 1, 0, 0},
      {2, 1, 2, 1, 1},
      {4, 1, 4, 1, 3},
      {1, 0, 1, 0, 0},
      {2, 0, 1, 0, 1},  // no waits at all, the owed count still goes 1, 0, 1 ...
      {4, 0, 1, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " wait " << int(c.wait));
    frame_step = c.step;
    frame_skip_wait = c.wait;
    run_frame();  // the first flip sets the owed count
    for (int i = 0; i < 5; ++i) {
      Frame f = run_frame();
      EXPECT_EQ(f.total, c.blanks);
      EXPECT_EQ(f.early, c.early);
      EXPECT_EQ(f.pending, c.pending);
    }
  }
}

TEST_F(Pacing, EarlyWaitOnlyWhileTheLastFlipIsRecent) {
  frame_step = 4;
  frame_skip_wait = 1;
  ASSERT_EQ(flip_threshold_ms, 12u);
  pending_vblank_waits = 3;
  // 13 ms since the last flip: older than the threshold, nothing is waited or consumed.
  last_flip_tick = GetTickCountMs() - 13;
  uint32_t t0 = GetTickCountMs();
  frame_pace();
  EXPECT_EQ(GetTickCountMs(), t0);
  EXPECT_EQ(pending_vblank_waits, 3);
  // 12 ms: still recent, one wait is taken early.
  last_flip_tick = GetTickCountMs() - 12;
  frame_pace();
  EXPECT_EQ(GetTickCountMs() - t0, MS_PER_VBLANK);
  EXPECT_EQ(pending_vblank_waits, 2);
  EXPECT_EQ(last_flip_tick, GetTickCountMs());
  // With nothing owed it returns at once.
  pending_vblank_waits = 0;
  last_flip_tick = GetTickCountMs();
  frame_pace();
  EXPECT_EQ(GetTickCountMs() - t0, MS_PER_VBLANK);
}

// ---- always-present screen tasks ------------------------------------------------------------

TEST_F(Pacing, FrameCounterCountsEveryFrameAndTheFlagIsClearedEachFrame) {
  task_create(nullptr, &tas_scr_fps, TASK_RUNNING, nullptr, 0);
  task_create(nullptr, &tas_scr_flagclear, TASK_RUNNING, nullptr, 0);
  uint8_t saved_display = fps_display;
  fps_display = 0;
  int32_t before = fps_frame_counter;
  fast_anim_flag = 1;
  for (int i = 0; i < 3; ++i) task_run_frame();
  EXPECT_EQ(fps_frame_counter - before, 3);  // counted also while nothing is shown
  EXPECT_EQ(fast_anim_flag, 0);
  fps_display = 1;
  task_run_frame();
  EXPECT_EQ(fps_frame_counter - before, 4);
  fps_display = saved_display;
}

TEST_F(Pacing, RateShowsZeroForTheFirstSecondThenFramesCountedWhileShown) {
  frame_step = 1;
  uint8_t saved_display = fps_display;
  fps_display = 0;
  Task* fps = task_create(nullptr, &tas_scr_fps, TASK_RUNNING, nullptr, 0);
  const FpsState* state = static_cast<const FpsState*>(fps->work);
  EXPECT_STREQ(state->text, "FPS:000");
  for (int i = 0; i < 100; ++i) task_run_frame();  // hidden: nothing counted
  fps_display = 1;
  task_run_frame();  // over a second since the last update: shows the 0 frames counted
  EXPECT_STREQ(state->text, "FPS:000");
  // One frame per 16 ms vertical blank: the update comes on the first frame more than
  // 1000 ms later, i.e. after 63 counted frames.
  for (int i = 0; i < 62; ++i) task_run_frame();
  EXPECT_STREQ(state->text, "FPS:000");
  task_run_frame();
  EXPECT_STREQ(state->text, "FPS:063");
  fps_display = saved_display;
}
