// The end of a run: the final score from the score terms, the top-10 table's places (ties, a full
// table, the last place), the score screen's path through decide and cancel during recording and
// playback, the top-10 entry with the cleared-run counters and its way into "system.dat", and the
// course label shown with the run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/root.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "dungeon/menu_input.h"
#include "dungeon/run_values.h"
#include "dungeon/score.h"
#include "files/course_label.h"
#include "files/replay.h"
#include "files/settings.h"
#include "files/system_file.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "scenes/score_screen.h"
#include "scratch_dir.h"

namespace {

std::vector<int32_t> heard;

int root_stand_in_message(TaskMsg* msg) {
  heard.push_back(msg->code);
  return 0;
}
// Stands in for the root: hears the scene codes and kills nothing.
const TaskType root_stand_in = {1, nullptr, nullptr, nullptr, root_stand_in_message, "root_stand_in"};

ScoreEntry entry_with(int32_t score) {
  ScoreEntry e{};
  e.in_use = 1;
  e.score = score;
  e.second_job = 19;
  return e;
}

class EndOfRun : public ::testing::Test {
 protected:
  void SetUp() override {
    kit_select_backend(KitBackend::Headless);
    task_system_init();
    root = task_create(nullptr, &root_stand_in, TASK_PASSIVE, nullptr, 0);
    heard.clear();
    std::memcpy(saved_tables, top_scores, sizeof saved_tables);
    std::memcpy(saved_courses, course_stats, sizeof saved_courses);
    course = 2;
    floor_number = 7;
    job = 4;
    second_job = 19;
    replay_state = REPLAY_RECORDING;
    score_exp = 6000;
    score_gold = 3000;
    score_clear_bonus = 1000;
    score_best_chain = 10;
    score_points = 20;
    score_total = 0;
    score_date = 1700000000;
    score_play_ms = 3723000;
    score_extra2_seed = 0;
    std::memset(run_counters, 0, sizeof run_counters);
    for (ScoreEntry& e : top_scores[course]) e = ScoreEntry{};
  }
  void TearDown() override {
    task_system_free();
    std::memcpy(top_scores, saved_tables, sizeof saved_tables);
    std::memcpy(course_stats, saved_courses, sizeof saved_courses);
    replay_state = 0;
    second_job = 19;
  }

  Task* root = nullptr;
  ScoreEntry saved_tables[SYSTEM_COURSES][TOP_SCORE_COUNT];
  CourseStats saved_courses[SYSTEM_COURSES];
};

}  // namespace

TEST_F(EndOfRun, FinalScoreAddsTheFactorsParts) {
  const struct {
    int32_t exp, gold, bonus, chain, points, second;
    int32_t expected;
  } cases[] = {
      {6000, 3000, 1000, 10, 20, 19, 13000},  // 1 + 0.2 + 0.1
      {6000, 3000, 1000, 10, 20, 3, 10000},   // the penalty lowers the sum of the parts by 0.3
      {6000, 3000, 1000, 0, 0, 19, 10000},
      {6000, 3000, 1000, 0, 0, 3, 7000},
      {333, 0, 0, 1, 0, 19, 339},             // 339.66 truncated
      {0, 0, 0, 50, 400, 19, 0},
      // The total has nine digits: whatever the terms, it stops at 999,999,999. Three terms of
      // nine digits sum to 2,999,999,997, beyond what a 32-bit sum holds; 500,000,000 times
      // 1 + 0.02 * 99 = 2.98 is 1,490,000,000; times 1 + 0.005 * 400,000 = 2,001 it is about a
      // million million, beyond any integer of 32 bits.
      {999999999, 999999999, 999999999, 0, 0, 19, 999999999},
      {500000000, 0, 0, 99, 0, 19, 999999999},
      {500000000, 0, 0, 0, 400000, 3, 999999999},
  };
  for (const auto& c : cases) {
    score_exp = c.exp;
    score_gold = c.gold;
    score_clear_bonus = c.bonus;
    score_best_chain = c.chain;
    score_points = c.points;
    second_job = c.second;
    EXPECT_EQ(score_final(), c.expected) << c.exp << "+" << c.gold << "+" << c.bonus << " chain "
                                         << c.chain << " points " << c.points << " second " << c.second;
  }
}

// Places in a full table of 1000, 900, ..., 100 and in one with three entries.
TEST_F(EndOfRun, TopScoresPlacesAndShifts) {
  const struct {
    int used;
    int32_t score;
    int place;
  } cases[] = {
      {10, 2000, 0}, {10, 950, 1}, {10, 700, 4},  // an equal score stays behind entry 3
      {10, 150, 9},  {10, 100, 9}, {10, 5, 9},    // below entries 0..8: always entry 9
      {3, 1, 3},     {0, 0, 0},
  };
  for (const auto& c : cases) {
    ScoreEntry table[TOP_SCORE_COUNT] = {};
    for (int i = 0; i < c.used; ++i) table[i] = entry_with(1000 - 100 * i);
    ScoreEntry before[TOP_SCORE_COUNT];
    std::memcpy(before, table, sizeof table);
    ScoreEntry fresh = entry_with(c.score);
    fresh.job = 77;
    EXPECT_EQ(top_scores_insert(table, fresh), c.place) << c.used << " used, score " << c.score;
    for (int i = 0; i < TOP_SCORE_COUNT; ++i) {
      const ScoreEntry& want = i < c.place ? before[i] : i == c.place ? fresh : before[i - 1];
      EXPECT_EQ(table[i].in_use, want.in_use) << "score " << c.score << " entry " << i;
      EXPECT_EQ(table[i].score, want.score) << "score " << c.score << " entry " << i;
      EXPECT_EQ(table[i].job, want.job) << "score " << c.score << " entry " << i;
    }
  }
}

// A run that was not recorded shows no screen and changes no table.
TEST_F(EndOfRun, UnrecordedRunSkipsTheScreenAndTheTable) {
  replay_state = REPLAY_NONE;
  floor_number = course_table[course].floors + 1;
  run_counters[1] = 5;
  Task* screen = task_create(root, &tas_ctr_putscore_control, TASK_RUNNING, nullptr, 0);
  EXPECT_EQ(heard, std::vector<int32_t>{SCENE_RANKING});
  EXPECT_EQ(plist_count(screen->children), 0);
  EXPECT_EQ(score_total, 0);
  const CourseStats row_before = course_stats[course];
  task_create(root, &tas_ctr_putscoreall_gameend_control, TASK_RUNNING, nullptr, 0);
  EXPECT_EQ(heard, (std::vector<int32_t>{SCENE_RANKING, SCENE_REPLAY_SAVE}));
  EXPECT_EQ(top_scores[course][0].in_use, 0);
  EXPECT_EQ(std::memcmp(&row_before, &course_stats[course], sizeof row_before), 0);
}

// Recording and playback both show the screen until decide or cancel; playback runs it with
// replay state 3 and gets 1 back. Other menu codes are ignored.
TEST_F(EndOfRun, ScoreScreenWaitsForDecideOrCancel) {
  const struct {
    int32_t state, shown_state, closing_code, after;
  } cases[] = {
      {REPLAY_RECORDING, REPLAY_RECORDING, MENU_DECIDE, REPLAY_RECORDING},
      {REPLAY_RECORDING, REPLAY_RECORDING, MENU_CANCEL, REPLAY_RECORDING},
      {REPLAY_PLAYING, REPLAY_SCORE_SHOWN, MENU_DECIDE, REPLAY_PLAYING},
      {REPLAY_PLAYING, REPLAY_SCORE_SHOWN, MENU_CANCEL, REPLAY_PLAYING},
  };
  for (const auto& c : cases) {
    heard.clear();
    replay_state = c.state;
    score_total = 0;
    Task* screen = task_create(root, &tas_ctr_putscore_control, TASK_RUNNING, nullptr, 0);
    EXPECT_EQ(score_total, 13000);
    EXPECT_EQ(replay_state, c.shown_state);
    EXPECT_NE(task_find_child(screen, &tas_scr_putscore), nullptr);
    Task* input = task_find_child(screen, &tas_ctr_selectinput);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->state, TASK_PASSIVE);
    for (int ignored : {MENU_DETAIL, MENU_MOVE, MENU_PAGE_LEFT}) task_send(input, screen, ignored, nullptr, 0);
    EXPECT_TRUE(heard.empty());
    task_send(input, screen, c.closing_code, nullptr, 0);
    EXPECT_EQ(heard, std::vector<int32_t>{SCENE_RANKING}) << "code " << c.closing_code;
    EXPECT_EQ(replay_state, c.after);
    task_kill(screen);
  }
}

// The recorded run enters the table at its place with every field; a cleared run raises the
// cleared counters of its non-zero run counters; the table goes out with "system.dat".
TEST_F(EndOfRun, TopTenEntryFilesTheRunAndIsSaved) {
  ScratchDir dir;
  for (int i = 0; i < TOP_SCORE_COUNT; ++i) top_scores[course][i] = entry_with(20000 - 1000 * i);
  for (int cleared = 0; cleared < 2; ++cleared) {
    heard.clear();
    floor_number = cleared ? course_table[course].floors + 1 : 7;
    second_job = 3;
    score_total = 17000;  // ties with entry 3: placed at 4
    run_counters[0] = 0;
    run_counters[1] = 5;
    run_counters[2] = 0;
    run_counters[3] = 2;
    run_counters[19] = 0;
    score_extra2_seed = 305;
    const CourseStats before = course_stats[course];
    task_create(root, &tas_ctr_putscoreall_gameend_control, TASK_RUNNING, nullptr, 0);
    EXPECT_EQ(heard, std::vector<int32_t>{SCENE_REPLAY_SAVE});
    for (int k = 0; k < RUN_COUNTERS; ++k) {
      const int raised = cleared && (k == 1 || k == 3) ? 1 : 0;
      EXPECT_EQ(course_stats[course].cleared_counters[k], before.cleared_counters[k] + raised)
          << "counter " << k << (cleared ? " cleared" : " not cleared");
    }
  }
  // Both runs scored 17000: the second stays behind the first.
  const ScoreEntry* table = top_scores[course];
  EXPECT_EQ(table[3].score, 17000);
  EXPECT_EQ(table[4].floor_number, 7);
  EXPECT_EQ(table[5].floor_number, course_table[course].floors + 1);
  EXPECT_EQ(table[6].score, 16000);
  EXPECT_EQ(table[9].score, 13000);  // 12000 and 11000 dropped out
  const ScoreEntry& e = table[5];
  EXPECT_EQ(e.in_use, 1);
  EXPECT_EQ(e.course, course);
  EXPECT_EQ(e.job, 4);
  EXPECT_EQ(e.second_job, 3);
  EXPECT_EQ(e.date, 1700000000);
  EXPECT_EQ(e.run_counters[1], 5);
  EXPECT_EQ(e.run_counters[3], 2);
  EXPECT_EQ(e.extra2_seed, 305);
  EXPECT_EQ(e.run_play_ms, 3723000);

  settings_save();
  SystemData written;
  ASSERT_EQ(system_data_read(&written, "system.dat"), SYSTEM_READ_CURRENT);
  for (int i = 0; i < TOP_SCORE_COUNT; ++i) {
    const ScoreEntry& w = written.course_records[course].top_scores[i];
    EXPECT_EQ(w.score, table[i].score) << "entry " << i;
    EXPECT_EQ(w.floor_number, table[i].floor_number) << "entry " << i;
    EXPECT_EQ(w.run_play_ms, table[i].run_play_ms) << "entry " << i;
  }
  EXPECT_EQ(std::memcmp(written.course_records[course].cleared_counters, course_stats[course].cleared_counters,
                        sizeof course_stats[course].cleared_counters),
            0);
}

TEST(CourseLabel, NameOrExtra2SeedWithoutLeadingZeros) {
  EXPECT_EQ(std::string(course_label(0, 305)), std::string(course_table[0].name));
  const struct {
    int32_t seed;
    const char* digits;
  } cases[] = {{0, "０"}, {7, "７"}, {305, "３０５"}, {10000, "１００００"}, {32767, "３２７６７"}};
  for (const auto& c : cases)
    EXPECT_EQ(std::string(course_label(5, c.seed)), std::string("Ｅｘ２　") + c.digits) << c.seed;
}
