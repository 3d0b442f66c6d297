/*
 * Carries a finished run from its score terms to the top-10 tables. The score screen computes
 * score_total, shows the breakdown and waits for decide or cancel; the next scene files a recorded
 * run into its course's table and sends the scene code for saving the replay. The two scenes share
 * only global run values, so score_total has to be computed before the table entry is built from
 * it. replay_state decides what is shown and what is filed.
 */
#include "scenes/score_screen.h"

#include <cstdio>
#include <cstring>

#include "core/random.h"
#include "core/scene_codes.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "data/job_table.h"
#include "data/picture_ids.h"
#include "dungeon/menu_input.h"
#include "dungeon/run_values.h"
#include "dungeon/score.h"
#include "files/course_label.h"
#include "files/replay.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/startup.h"

namespace {

bool course_cleared() {
  // The range check comes first so that course is a valid index. A clear is a floor number past
  // the last: 11 on a 10-floor course.
  return course >= 0 && course < COURSE_COUNT && floor_number > course_table[course].floors;
}

bool has_second_job() { return second_job != JOB_NONE && second_job >= 0 && second_job < JOB_COUNT; }

void draw_white(int x, int y, const char* text) {
  DrawTextWithFont(x, y, text, PackColor(255, 255, 255), font_24, 0, 0);
}

// ---- tas_scr_putscore -------------------------------------------------------------------------

int scr_putscore_frame(Task*) {
  DrawImage(0, 0, image_handles[IMAGE_SCORE_BACK], 0);
  char text[1024];

  draw_white(140, 54, course_label(course, score_extra2_seed));
  if (course_cleared()) {
    draw_white(400, 54, "クリア！");
  } else {
    // append_fullwidth adds to what text already holds, so text must start as an empty string.
    text[0] = '\0';
    append_fullwidth(text, sizeof text, floor_number, 2);
    std::strcat(text, "階");
    draw_white(400, 54, text);
  }

  std::snprintf(text, sizeof text, "職業　　%s", job >= 0 && job < JOB_COUNT ? job_table[job].name : "");
  if (has_second_job()) {
    std::strncat(text, "　＋　", sizeof text - std::strlen(text) - 1);
    std::strncat(text, job_table[second_job].name, sizeof text - std::strlen(text) - 1);
  }
  // The line varies in length, so it is measured and centred on x = 320: a width of 200 starts at
  // 220.
  const int width = MeasureTextWidth(text, static_cast<int>(std::strlen(text)), font_24, 0);
  draw_white(320 - width / 2, 92, text);

  const int32_t seconds = score_play_ms / 1000;
  std::snprintf(text, sizeof text, "プレイ時間　%3d：%02d：%02d", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  draw_white(175, 130, text);

  // The values are drawn as stored; the factor named in the gold label is not applied here.
  const struct {
    const char* label;
    int32_t value;
  } terms[] = {
      {"経験値", score_exp},
      {"所持金×５", score_gold},
      {"クリアボーナス", score_clear_bonus},
  };
  int y = 192;
  for (const auto& term : terms) {
    draw_white(104, y, term.label);
    text[0] = '\0';
    append_fullwidth(text, sizeof text, term.value, 8);
    draw_white(344, y, text);
    y += 32;
  }

  // The multiplier in hundredths, matching the 0.02 per chain in score_final: a chain of 7 gives
  // 114, shown as １．１４.
  const int32_t t = 100 + 2 * score_best_chain;
  draw_white(104, 288, "最大連鎖数倍率");
  std::snprintf(text, sizeof text, "×%s", fullwidth_digit(t / 100));
  std::strcat(text, "．");
  append_fullwidth(text, sizeof text, t % 100, 2);
  draw_white(416, 288, text);

  // In thousandths, as a point is worth 0.005. Two decimals are drawn: 37 points give 1185, shown
  // as １．１８, while score_final uses the full 1.185.
  const int32_t u = 1000 + 5 * score_points;
  draw_white(104, 320, "スコアポイント倍率");
  std::snprintf(text, sizeof text, "×%s", fullwidth_digit(u / 1000));
  std::strcat(text, "．");
  std::strcat(text, fullwidth_digit(u % 1000 / 100));
  std::strcat(text, fullwidth_digit(u % 100 / 10));
  draw_white(416, 320, text);

  int total_y = 384;
  if (has_second_job()) {
    draw_white(104, 352, "複合職ペナルティ");
    draw_white(416, 352, "×０．７");
    total_y = 416;
  }
  draw_white(152, total_y, "合　計");
  text[0] = '\0';
  append_fullwidth(text, sizeof text, score_total, 9);
  draw_white(320, total_y, text);
  return 0;
}

// ---- tas_ctr_putscore_control -----------------------------------------------------------------

int putscore_init(Task* task) {
  fx_set_bright(255, 255, 255);
  if (replay_state == REPLAY_NONE) {
    // Nothing was recorded: no score to show, straight on to the (empty) top-10 entry.
    task_send(task, task->parent, SCENE_RANKING, nullptr, 0);
    return 0;
  }
  // A played-back run is in REPLAY_SCORE_SHOWN only while this screen is up; putscore_message puts
  // REPLAY_PLAYING back for the scenes that follow.
  if (replay_state == REPLAY_PLAYING) replay_state = REPLAY_SCORE_SHOWN;
  // Set before the drawing task is created, since that task reads it.
  score_total = score_final();
  task_create(task, &tas_scr_putscore, TASK_RUNNING, nullptr, 0);
  task_create(task, &tas_ctr_selectinput, TASK_PASSIVE, nullptr, 0);
  return 0;
}

int putscore_message(TaskMsg* msg) {
  if (msg->code != MENU_DECIDE && msg->code != MENU_CANCEL) return 0;
  if (replay_state == REPLAY_SCORE_SHOWN) replay_state = REPLAY_PLAYING;
  task_send(msg->target, msg->target->parent, SCENE_RANKING, nullptr, 0);
  return 0;
}

// ---- tas_ctr_putscoreall_gameend_control ------------------------------------------------------

int putscoreall_init(Task* task) {
  // Only a recorded run counts; a played-back one leaves the tables alone.
  if (replay_state == REPLAY_RECORDING && course >= 0 && course < COURSE_COUNT) {
    top_scores_insert(top_scores[course], score_entry_of_run());
    if (course_cleared()) {
      // Counts cleared runs, not amounts: a counter standing at 5 adds 1, the same as one standing
      // at 1.
      for (int k = 0; k < RUN_COUNTERS; ++k)
        if (run_counters[k] != 0) course_stats[course].cleared_counters[k] += 1;
    }
  }
  // Sent whether or not the run was filed; the save screen itself passes on a run that was not
  // recorded.
  task_send(task, task->parent, SCENE_REPLAY_SAVE, nullptr, 0);
  return 0;
}

}  // namespace

int32_t score_final() {
  // Summed in 64 bits because three 32-bit terms together can pass the 32-bit range.
  const int64_t sum = int64_t{score_exp} + score_gold + score_clear_bonus;
  // A chain of 25 and 50 points give 1 + 0.5 + 0.25 = 1.75; a second job brings that to 1.45, not
  // to 1.225.
  double factor = 1.0 + 0.02 * score_best_chain + 0.005 * score_points;
  // The multi-job penalty lowers the summed factor; it does not multiply it.
  if (second_job != JOB_NONE) factor = factor - 0.3;
  // The total has nine digits on the screen and in the tables; no run reaches them, and the
  // bounds keep the truncation to an integer defined whatever the terms are.
  const double total = static_cast<double>(sum) * factor;
  if (!(total > 0.0)) return 0;
  if (total >= SCORE_MAX) return SCORE_MAX;
  return static_cast<int32_t>(total);
}

int top_scores_place(const ScoreEntry* table, int32_t score) {
  for (int i = 0; i < TOP_SCORE_COUNT - 1; ++i)
    if (table[i].in_use == 0 || table[i].score < score) return i;
  return TOP_SCORE_COUNT - 1;
}

int top_scores_insert(ScoreEntry* table, const ScoreEntry& entry) {
  const int place = top_scores_place(table, entry.score);
  // Runs from the end so that each entry is copied before it is overwritten: place 4 moves 8..4 to
  // 9..5. Place 9 moves nothing and replaces the last entry.
  for (int i = TOP_SCORE_COUNT - 1; i > place; --i) table[i] = table[i - 1];
  table[place] = entry;
  return place;
}

ScoreEntry score_entry_of_run() {
  ScoreEntry entry;
  // memset clears any padding bytes as well, so the whole entry has defined content when the
  // tables are saved.
  std::memset(&entry, 0, sizeof entry);
  entry.in_use = 1;
  entry.course = course;
  entry.floor_number = floor_number;
  entry.job = job;
  entry.second_job = second_job;
  entry.score = score_total;
  entry.date = score_date;
  static_assert(RUN_COUNTERS == RUN_COUNTER_COUNT);
  std::memcpy(entry.run_counters, run_counters, sizeof entry.run_counters);
  entry.extra2_seed = score_extra2_seed;
  entry.run_play_ms = score_play_ms;
  return entry;
}

const TaskType tas_ctr_putscore_control = {1, putscore_init, nullptr, nullptr, putscore_message,
                                           "tas_ctr_putscore_control"};
const TaskType tas_scr_putscore = {4, nullptr, scr_putscore_frame, nullptr, nullptr,
                                   "tas_scr_putscore"};
const TaskType tas_ctr_putscoreall_gameend_control = {1, putscoreall_init, nullptr, nullptr, nullptr,
                                                      "tas_ctr_putscoreall_gameend_control"};
