// The title and the course, job and seed selection, driven through the real program with the
// headless kit's pad: cursor rules, which entries open what, the seed entry, the job statistics
// and the road title -> course -> job -> run -> title.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/random.h"
#include "core/sound.h"
#include "app/root.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/input.h"
#include "dungeon/menu_input.h"
#include "dungeon/run_values.h"
#include "files/replay.h"
#include "files/rules.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "scenes/course_select.h"
#include "scenes/title.h"
#include "screen/screen_particles.h"
#include "program_road.h"
#include "platform/kit_test_support.h"

namespace {

// ---- pure rules ---------------------------------------------------------------------------------

TEST(TitleCursor, MovesWrapOrStopAndSkipLockedEntries) {
  struct Case {
    uint8_t continue_available, extra_available;
    int32_t cursor, dy;
    bool repeat;
    int32_t expected;
  };
  const Case cases[] = {
      {0, 1, 1, -1, false, 7},  // no save: up from new game wraps to quit
      {0, 1, 1, -1, true, 1},   // ... and a held key stops there
      {1, 1, 1, -1, false, 0},  // with a save, continue is reachable
      {1, 1, 0, -1, false, 7},
      {1, 1, 0, -1, true, 0},
      {0, 1, 7, 1, false, 1},   // down from quit wraps to the lowest entry
      {0, 1, 7, 1, true, 7},
      {1, 1, 7, 1, false, 0},
      {0, 0, 1, 1, false, 3},   // extra courses locked: jumped over both ways
      {0, 0, 3, -1, false, 1},
      {0, 0, 3, -1, true, 1},
      {0, 1, 1, 1, false, 2},
      {0, 1, 4, 0, false, 4},   // no vertical part: no move
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << " dy " << c.dy << " repeat " << c.repeat
                                    << " continue " << int(c.continue_available) << " extra "
                                    << int(c.extra_available));
    TitleState t = {};
    t.continue_available = c.continue_available;
    t.extra_available = c.extra_available;
    t.cursor = c.cursor;
    EXPECT_EQ(title_cursor_move(&t, c.dy, c.repeat), c.expected);
  }
}

TEST(CourseSelection, CursorJobAndSeedRules) {
  // Course list, page 0 (last entry 3) and page 1 (last entry 4).
  EXPECT_EQ(course_cursor_move(3, 1, 3, false), 0);
  EXPECT_EQ(course_cursor_move(3, 1, 3, true), 3);
  EXPECT_EQ(course_cursor_move(0, -1, 3, false), 3);
  EXPECT_EQ(course_cursor_move(0, -1, 4, true), 0);
  EXPECT_EQ(course_cursor_move(3, 1, 4, false), 4);

  // Jobs: only those whose good is owned (a fresh file owns 1, 2, 3, 12, 13 and 14).
  uint8_t saved[SYSTEM_GOODS];
  std::memcpy(saved, goods_owned, sizeof saved);
  std::memset(goods_owned, 0, sizeof goods_owned);
  for (int j : {1, 2, 3, 12, 13, 14}) goods_owned[j] = 1;
  EXPECT_EQ(first_owned_job(), 1);
  EXPECT_EQ(job_cursor_move(3, 1), 12);
  EXPECT_EQ(job_cursor_move(14, 1), 1);   // past 18 back to 0, then the first owned
  EXPECT_EQ(job_cursor_move(1, -1), 14);
  goods_owned[0] = 1;
  goods_owned[18] = 1;
  EXPECT_EQ(first_owned_job(), 0);
  EXPECT_EQ(job_cursor_move(18, 1), 0);
  EXPECT_EQ(job_cursor_move(0, -1), 18);
  std::memset(goods_owned, 0, sizeof goods_owned);
  goods_owned[5] = 1;
  EXPECT_EQ(job_cursor_move(5, 1), 5);  // the only job stays
  std::memcpy(goods_owned, saved, sizeof saved);

  // The last Extra2 seed adds two rows.
  const int32_t saved_seed = extra2_last_seed;
  extra2_last_seed = -1;
  EXPECT_EQ(seed_row_count(), 2);
  extra2_last_seed = 0;
  EXPECT_EQ(seed_row_count(), 4);
  extra2_last_seed = saved_seed;

  // Typed seeds.
  const struct {
    const char* text;
    int32_t seed;
  } seeds[] = {{"", 0},      {"0", 0},     {"123", 123}, {"32767", 32767}, {"32768", -1},
               {"99999", -1}, {"12a", -1}, {"-1", -1},   {" 1", -1},       {"00042", 42}};
  for (const auto& s : seeds) EXPECT_EQ(seed_parse(s.text), s.seed) << '"' << s.text << '"';
}

TEST(CourseSelection, TwoJobsCountHalfARunEach) {
  CourseStats& row = course_stats[2];
  const CourseStats saved = row;
  row.job_attempts[4] = 7;
  row.job_attempts[5] = 0;
  row.job_attempts[6] = 3;
  count_job_attempt(2, 4, SYSTEM_NO_SECOND_JOB);
  EXPECT_EQ(row.job_attempts[4], 8);
  count_job_attempt(2, 5, 6);
  EXPECT_EQ(static_cast<uint32_t>(row.job_attempts[5]), JOB_COUNT_HALF);
  EXPECT_EQ(static_cast<uint32_t>(row.job_attempts[6]), JOB_COUNT_HALF | 3u);
  count_job_attempt(2, 6, 5);
  EXPECT_EQ(row.job_attempts[5], 1);
  EXPECT_EQ(row.job_attempts[6], 4);
  row = saved;
}

// ---- the screens in the running program --------------------------------------------------------

enum Key { UP, DOWN, LEFT, RIGHT, DECIDE, CANCEL, DETAIL };

// The program's start on a frame step of 1, with a fixed set of goods owned.
class TitleFlow : public ProgramRoad {
 protected:
  void SetUp() override {
    ProgramRoad::SetUp();
    frame_step = 1;
    std::memset(goods_owned, 0, sizeof goods_owned);
    for (int j : {1, 2, 3, 12, 13, 14}) goods_owned[j] = 1;
    extra2_last_seed = -1;
  }

  static int pad_of(Key key) {
    switch (key) {
      case UP: return PAD_UP;
      case DOWN: return PAD_DOWN;
      case LEFT: return PAD_LEFT;
      case RIGHT: return PAD_RIGHT;
      case DECIDE: return static_cast<int>(key_map.pad_masks[KEYMAP_ATTACK]);
      case CANCEL: return static_cast<int>(key_map.pad_masks[KEYMAP_DASH]);
      case DETAIL: return static_cast<int>(key_map.pad_masks[KEYMAP_MENU]);
    }
    return 0;
  }
  // One press: held for a frame, then released for a frame.
  void press(Key key) {
    pad = pad_of(key);
    entry_loop(1);
    pad = 0;
    entry_loop(1);
  }
  void press_all(std::initializer_list<Key> keys) {
    for (Key k : keys) press(k);
  }
  void hold(Key key, int frames) {
    pad = pad_of(key);
    entry_loop(frames);
    pad = 0;
    entry_loop(1);
  }

  // A fresh title, as after a run: what it offers is decided when it starts.
  void restart_title() {
    task_send(title(), root_task(), SCENE_TITLE_AFTER_RUN, nullptr, 0);
    entry_loop(1);
  }

  static TitleState* state() { return static_cast<TitleState*>(title()->work); }
  static Task* course_list() { return task_find_child(title(), &tas_ctr_extra_select); }
  static Task* job_selection() { return task_find_child(course_list(), &tas_ctr_chara_select); }
};

TEST_F(TitleFlow, StartsWithItsScreenTasksAndTheCursorOnNewGame) {
  ASSERT_NE(title(), nullptr);
  EXPECT_NE(task_find_child(title(), &tas_scr_title_put), nullptr);
  EXPECT_EQ(title_particles, task_find_child(title(), &tas_scr_event_particle));
  ASSERT_NE(state()->select_input, nullptr);
  EXPECT_EQ(state()->select_input->state, TASK_PASSIVE);
  EXPECT_EQ(state()->cursor, TITLE_NEW_GAME);
  EXPECT_EQ(state()->continue_available, 0);
  EXPECT_EQ(bgm_current, 5);
}

TEST_F(TitleFlow, KeysMoveTheCursor) {
  const CourseStats saved = course_stats[1];
  course_stats[1].job_clears[7] = 1;  // a clear opens the extra courses
  restart_title();
  EXPECT_EQ(state()->extra_available, 1);
  press(DOWN);
  EXPECT_EQ(state()->cursor, TITLE_EXTRA);
  press_all({UP, UP});
  EXPECT_EQ(state()->cursor, TITLE_QUIT);  // wrapped past new game
  hold(DOWN, 40);                          // one move, then repeats that stop at the end
  EXPECT_EQ(state()->cursor, TITLE_QUIT);
  press(CANCEL);
  EXPECT_EQ(state()->cursor, TITLE_QUIT);
  EXPECT_NE(title(), nullptr);             // cancel only points at quit

  course_stats[1] = saved;
  restart_title();
  EXPECT_EQ(state()->extra_available, 0);
  press(DOWN);
  EXPECT_EQ(state()->cursor, TITLE_SHOP);
}

// The shop and the database take the whole screen: the title pauses with its drawing and input,
// and only the particles keep moving. The replay list and the settings are drawn over the title,
// which keeps running but stops listening to the keys. Either way a key moves the title's cursor
// again once the screen has sent its closing code.
TEST_F(TitleFlow, EachEntryOpensItsScreenAndItsClosingCodeGivesTheTitleBack) {
  const struct {
    int entry;
    const TaskType* screen;
    bool title_paused;
    int closing_code;
  } entries[] = {{TITLE_SHOP, &tas_ctr_shop_control, true, TITLE_BACK},
                 {TITLE_DATABASE, &tas_ctr_database_control, true, TITLE_BACK},
                 {TITLE_REPLAY, &tas_ctr_replayload_control, false, TITLE_BACK},
                 {TITLE_SETTINGS, &tas_ctr_systemsetting, false, REPLY_NO_TURN}};
  for (const auto& e : entries) {
    SCOPED_TRACE(e.entry);
    state()->cursor = e.entry;
    press(DECIDE);
    Task* screen = task_find_child(title(), e.screen);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(title()->state, e.title_paused ? TASK_PAUSED : TASK_RUNNING);
    EXPECT_EQ(title_particles->state, TASK_RUNNING);
    EXPECT_EQ(state()->settings_open, e.entry == TITLE_SETTINGS ? 1 : 0);
    press(DOWN);
    EXPECT_EQ(state()->cursor, e.entry) << "the key went to the screen";
    task_send(screen, title(), e.closing_code, nullptr, 0);
    EXPECT_EQ(task_find_child(title(), e.screen), nullptr);
    EXPECT_EQ(title()->state, TASK_RUNNING);
    EXPECT_EQ(state()->settings_open, 0);
    press(DOWN);
    EXPECT_EQ(state()->cursor, e.entry + 1) << "listening again";
  }
}

TEST_F(TitleFlow, QuitSavesTheSettingsAndEndsTheProgram) {
  int exit_code = -1;
  kit_set_exit_hook([&](int code) {
    exit_code = code;
    throw code;
  });
  state()->cursor = TITLE_QUIT;
  EXPECT_THROW(task_send(state()->select_input, title(), MENU_DECIDE, nullptr, 0), int);
  kit_set_exit_hook(nullptr);
  EXPECT_EQ(exit_code, 1);
  EXPECT_TRUE(std::filesystem::exists("system.dat"));
  EXPECT_EQ(bgm_current, BGM_NONE);
}

TEST_F(TitleFlow, NewGameThroughCourseAndJobToTheRunAndBack) {
  std::ofstream("nowdata.dat") << "an old save";
  const CourseStats saved = course_stats[1];
  course_stats[1].job_attempts[12] = 4;

  press(DECIDE);  // new game
  ASSERT_NE(course_list(), nullptr);
  EXPECT_EQ(state()->course_page, 0);
  EXPECT_EQ(task_find_child(title(), &tas_scr_title_put)->state, TASK_PAUSED);
  EXPECT_EQ(title_particles->state, TASK_RUNNING);
  press(CANCEL);  // back to the title
  EXPECT_EQ(course_list(), nullptr);
  EXPECT_EQ(task_find_child(title(), &tas_scr_title_put)->state, TASK_RUNNING);
  EXPECT_EQ(plist_count(event_particle_list(title_particles)), 0);

  press(DECIDE);
  press(DOWN);    // course 1
  press(DECIDE);
  ASSERT_NE(job_selection(), nullptr);
  EXPECT_EQ(course_list()->state, TASK_PAUSED);
  EXPECT_EQ(state()->seed_state, 2);
  EXPECT_EQ(state()->job_cursor, 1);
  press(LEFT);    // wraps back to the highest owned job
  EXPECT_EQ(state()->job_cursor, 14);
  EXPECT_GT(plist_count(event_particle_list(title_particles)), 0);  // the old picture leaves
  hold(LEFT, 30);  // a held direction pages once
  EXPECT_EQ(state()->job_cursor, 13);
  press(LEFT);
  EXPECT_EQ(state()->job_cursor, 12);
  press(DETAIL);  // no two-jobs good: nothing
  EXPECT_EQ(state()->second_step, 0);
  press(CANCEL);  // back to the course list, which listens again
  EXPECT_EQ(job_selection(), nullptr);
  EXPECT_EQ(course_list()->state, TASK_RUNNING);
  press(DECIDE);
  EXPECT_EQ(state()->job_cursor, 1);  // a new job selection starts on the first owned job
  press_all({RIGHT, RIGHT, RIGHT});
  EXPECT_EQ(state()->job_cursor, 12);

  ASSERT_EQ(dungeon_task, nullptr);
  press(DECIDE);
  ASSERT_NE(dungeon_task, nullptr);
  EXPECT_EQ(title(), nullptr);
  EXPECT_EQ(title_particles, nullptr);
  EXPECT_EQ(course, 1);
  EXPECT_EQ(job, 12);
  EXPECT_EQ(second_job, SYSTEM_NO_SECOND_JOB);
  EXPECT_EQ(course_stats[1].job_attempts[12], 5);
  EXPECT_EQ(rules_version, 3);
  EXPECT_EQ(replay_state, REPLAY_RECORDING);
  EXPECT_FALSE(std::filesystem::exists("nowdata.dat"));

  // The end of the run goes on to the score screen.
  task_send(dungeon_task, dungeon_task, RUN_OVER, nullptr, 0);
  EXPECT_EQ(dungeon_task, nullptr);
  EXPECT_NE(task_find_child(root_task(), &tas_ctr_putscore_control), nullptr);
  course_stats[1] = saved;
}

TEST_F(TitleFlow, TwoJobsWithTheGood) {
  goods_owned[GOOD_TWO_JOBS] = 1;
  const CourseStats saved = course_stats[0];
  course_stats[0].job_attempts[1] = 0;
  course_stats[0].job_attempts[2] = 0;
  press_all({DECIDE, DECIDE});  // course 0
  press(DETAIL);                // first job 1, then the second step
  EXPECT_EQ(state()->second_step, 1);
  EXPECT_EQ(job, 1);
  press(RIGHT);
  press(CANCEL);                // back to the first job
  EXPECT_EQ(state()->second_step, 0);
  press(DETAIL);
  EXPECT_EQ(job, 2);
  press(LEFT);
  press(DETAIL);                // on the second step the same as decide
  ASSERT_NE(dungeon_task, nullptr);
  EXPECT_EQ(job, 2);
  EXPECT_EQ(second_job, 1);
  EXPECT_EQ(static_cast<uint32_t>(course_stats[0].job_attempts[1]), JOB_COUNT_HALF);
  EXPECT_EQ(static_cast<uint32_t>(course_stats[0].job_attempts[2]), JOB_COUNT_HALF);
  course_stats[0] = saved;
}

TEST_F(TitleFlow, Extra2AsksForTheSeedFirst) {
  course_stats[3].job_clears[0] = 1;
  restart_title();
  press_all({DOWN, DECIDE});  // extra courses
  EXPECT_EQ(state()->course_page, 1);
  press_all({DOWN, DECIDE});  // course 5
  ASSERT_NE(job_selection(), nullptr);
  EXPECT_EQ(state()->seed_state, 0);

  // Without a last seed only "random" and "typed" exist.
  press(DOWN);
  EXPECT_EQ(state()->seed_row, 1);
  press(DOWN);
  EXPECT_EQ(state()->seed_row, 0);
  press(UP);
  EXPECT_EQ(state()->seed_row, 1);

  // Typed seeds: refused ones change nothing; the wait lets the entry box show first.
  const struct {
    const char* text;
    int result;
    int32_t seed_state, seed;
  } entries[] = {{"32768", 1, 0, 0}, {"4x", 1, 0, 0}, {"77", 2, 0, 0}, {"", 1, 1, 0}};
  for (const auto& e : entries) {
    SCOPED_TRACE(e.text);
    state()->seed_state = 0;
    state()->chosen_seed = 0;
    headless_queue_text_entry(e.text, e.result);
    press(DECIDE);
    EXPECT_EQ(state()->typing, 1);
    entry_loop(3);
    EXPECT_EQ(state()->typing, 0);
    EXPECT_EQ(state()->seed_state, e.seed_state);
    EXPECT_EQ(state()->chosen_seed, e.seed);
  }
  // Cancel after the seed returns to the seed step; cancel there returns to the course list.
  press(CANCEL);
  EXPECT_EQ(state()->seed_state, 0);
  EXPECT_EQ(state()->job_cursor, 1);
  press(CANCEL);
  EXPECT_EQ(job_selection(), nullptr);

  // With a last seed of 32767, "last + 1" is 0.
  extra2_last_seed = 32767;
  press(DECIDE);
  press_all({DOWN, DOWN, DOWN});
  hold(DOWN, 40);  // held: wraps once, then stops at the last row
  EXPECT_EQ(state()->seed_row, 3);
  press(DECIDE);
  EXPECT_EQ(state()->seed_state, 1);
  EXPECT_EQ(state()->chosen_seed, 0);
  press(DECIDE);  // first job
  ASSERT_NE(dungeon_task, nullptr);
  EXPECT_EQ(course, 5);
  EXPECT_EQ(extra2_seed, 0);
  EXPECT_EQ(extra2_last_seed, 0);
  course_stats[3].job_clears[0] = 0;
}

}  // namespace
