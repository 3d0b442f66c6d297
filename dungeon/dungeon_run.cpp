/*
 * Sets up a dungeon run, passes requests from the rules to the screen tasks, and turns the
 * finished run into score inputs. dungeon_init prepares the lists, then a new or saved game, then
 * the screens and the turn dispatcher. While the run lasts, dungeon_message finds the child task
 * for a request by its type and forwards it, or pauses and resumes children. The end of a run
 * passes through run_summary before the parent hears of it, because the summary still reads the
 * player.
 */
#include "dungeon/dungeon_run.h"

#include <algorithm>

#include "core/scene_codes.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "dungeon/floor_entry.h"
#include "dungeon/hero_monologue.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/score.h"
#include "dungeon/units.h"
#include "files/replay.h"
#include "files/settings.h"
#include "files/suspend.h"
#include "platform/kit.h"

Task* dungeon_task = nullptr;
uint8_t in_dungeon = 0;

void dungeon_run_reset() { in_dungeon = 0; }
int32_t run_start_tick = 0;
int32_t run_play_ms = 0;

namespace {

constexpr int COURSE_EXTRA2 = 5;

// The dungeon's screen tasks, created in this order in both a new and a resumed run.
const TaskType* const SCREEN_TASKS[] = {
    &tas_scr_flagclear,   &tas_scr_base_chara_obj, &tas_scr_status,   &tas_scr_particle_f,
    &tas_scr_particle_b,  &tas_scr_enemy_status,   &tas_scr_textput,  &tas_scr_bigmap,
    &tas_scr_bigmap_point, &tas_scr_screenred,     &tas_scr_screendark_b, &tas_scr_screendark_f,
};

int dungeon_init(Task* task) {
  // Without a work block the run counts as new; only a work byte of 0 resumes a saved game.
  const uint8_t new_run = task->work ? *static_cast<uint8_t*>(task->work) : 1;
  dungeon_task = task;
  // Created ahead of both branches, so a new game and a loaded one alike find the lists in place.
  unit_lists_create();
  floor_object_lists_create();
  if (new_run) {
    player_unit = player_create();
    init_new_game();
  } else {
    // player_unit is not set on this path, so the load has to provide it: run_summary uses it
    // unchecked.
    suspend_load();
  }
  // Restarts on a resumed run too; the time played earlier stays in run_play_ms, and run_summary
  // adds the two.
  run_start_tick = static_cast<int32_t>(GetTickCountMs());
  for (const TaskType* type : SCREEN_TASKS) task_create(task, type, TASK_RUNNING, nullptr, 0);
  if (new_run) {
    floor_enter_next(0);
    hero_monologue(0);
  }
  // Set before the dispatcher is created, so the dispatcher finds the flag at 1 from its first
  // step.
  in_dungeon = 1;
  task_create(task, &tas_ctr_dnormal, TASK_RUNNING, nullptr, 0);
  return 0;
}

int dungeon_end(Task*) {
  // Cleared before the lists go; from here dungeon_playback_broken finds no task and sends
  // nothing.
  in_dungeon = 0;
  dungeon_task = nullptr;
  unit_lists_destroy();
  floor_object_lists_destroy();
  return 0;
}

// Finds the child of the given type and, when it exists, resumes it (if asked) and passes the
// request on with the dungeon task as sender.
void relay(Task* self, const TaskType* type, bool resume, int code, const void* data, int length) {
  Task* child = task_find_child(self, type);
  if (!child) return;
  if (resume) task_resume(child);
  task_send(self, child, code, data, length);
}

void pause_if_present(Task* self, const TaskType* type) {
  if (Task* child = task_find_child(self, type)) task_pause(child);
}

void resume_if_present(Task* self, const TaskType* type) {
  if (Task* child = task_find_child(self, type)) task_resume(child);
}

int dungeon_message(TaskMsg* msg) {
  Task* self = msg->target;
  // The data of a request is passed on whole: a pointer (unit, text) or an int32 (gain).
  const int pointer_length = msg->data ? static_cast<int>(sizeof(void*)) : 0;
  const int int_length = msg->data ? static_cast<int>(sizeof(int32_t)) : 0;
  switch (msg->code) {
    case RUN_OVER:
      // When the request came from the dungeon task itself, it must stay alive to do the summary
      // and tell its parent.
      if (msg->sender != self) task_kill(msg->sender);
      run_summary();
      task_send(self, self->parent, RUN_OVER, nullptr, 0);
      break;
    case SCREEN_RED_FLASH:
      relay(self, &tas_scr_screenred, true, msg->code, nullptr, 0);
      break;
    case ENEMY_STATUS_SHOW:
      relay(self, &tas_scr_enemy_status, true, msg->code, msg->data, pointer_length);
      break;
    case ENEMY_STATUS_HIDE:
      relay(self, &tas_scr_enemy_status, true, msg->code, nullptr, 0);
      break;
    case MES_SHOW_TEXT:
      // The text window is not resumed: if it is paused, it stays so.
      relay(self, &tas_scr_textput, false, msg->code, msg->data, pointer_length);
      break;
    case MES_CLEAR_TEXT:
      relay(self, &tas_scr_textput, false, msg->code, nullptr, 0);
      break;
    case OVERLAYS_HIDE:
      pause_if_present(self, &tas_scr_bigmap);
      pause_if_present(self, &tas_scr_bigmap_point);
      pause_if_present(self, &tas_scr_enemy_status);
      break;
    case OVERLAYS_SHOW:
      // Resumes all three whatever their state before the hide, as no earlier state is kept. The
      // list must match the one in OVERLAYS_HIDE.
      resume_if_present(self, &tas_scr_bigmap);
      resume_if_present(self, &tas_scr_bigmap_point);
      resume_if_present(self, &tas_scr_enemy_status);
      break;
    case BIGMAP_FULL:
      relay(self, &tas_scr_bigmap, true, msg->code, nullptr, 0);
      resume_if_present(self, &tas_scr_bigmap_point);
      pause_if_present(self, &tas_scr_base_chara_obj);
      break;
    case BIGMAP_OVERLAY:
      // Ends the pause that BIGMAP_FULL put on tas_scr_base_chara_obj; a paused map is not resumed
      // here.
      relay(self, &tas_scr_bigmap, false, msg->code, nullptr, 0);
      resume_if_present(self, &tas_scr_base_chara_obj);
      break;
    case STATUS_SHOW_GAIN:
      relay(self, &tas_scr_status, false, msg->code, msg->data, int_length);
      break;
    case STATUS_HIDE_GAIN:
      relay(self, &tas_scr_status, false, msg->code, nullptr, 0);
      break;
    case PLAYBACK_BROKEN:
      // The run cannot follow its log any further: say why and go back to the title, which
      // frees the log.
      replay_state = REPLAY_NONE;
      ShowMessageBox(replay_error(), "リプレイ", MESSAGE_BOX_OK);
      // No run_summary on this way out, so the score inputs and the purse stay as they were.
      task_send(self, self->parent, SCENE_TITLE_AFTER_RUN, nullptr, 0);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

// Meant to run once per run, since every call on a recorded run would add the gold to the purse
// again.
void run_summary() {
  const int32_t f = floor_number;
  const CourseRow& row = course_table[course];
  const PlayerData* p = player_unit->player;
  // Course 5 counts only what was gained since the start: 5000 now and 3000 at the start give
  // 2000.
  score_exp = course == COURSE_EXTRA2 ? p->exp - p->start_exp : p->exp;
  // Multiplied in 64 bits, because 500000000 gold times 5 would overflow an int32 before the cap
  // applies.
  score_gold = static_cast<int32_t>(std::min<int64_t>(int64_t{p->gold} * 5, SCORE_MAX));
  // The bonus needs a floor number past the last floor: with 20 floors, 21 or more.
  score_clear_bonus = f > row.floors ? row.clear_bonus : 0;
  score_best_chain = p->best_chain;
  // The counters score only beyond half the course: with 20 floors, from floor 11 on; before that
  // they are 0.
  for (int k = 0; k < 9; ++k) run_counters[k] = f > row.floors / 2 ? p->no_use[k] : 0;
  score_extra2_seed = p->extra_seed;
  score_points = p->score_points;
  score_date = static_cast<int32_t>(CalendarTimeSeconds());
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is 512
  // ms.
  score_play_ms = run_play_ms + static_cast<int32_t>(GetTickCountMs() - static_cast<uint32_t>(run_start_tick));
  // A playback leaves the purse alone, so watching a run pays nothing.
  if (replay_state == REPLAY_RECORDING && course != COURSE_EXTRA2)
    purse = static_cast<int32_t>(std::min<int64_t>(int64_t{purse} + p->gold, PURSE_MAX));
}

void dungeon_playback_broken() {
  // The null sender is harmless to the PLAYBACK_BROKEN case, which never looks at it.
  if (dungeon_task) task_send(nullptr, dungeon_task, PLAYBACK_BROKEN, nullptr, 0);
}

const TaskType tas_ctr_dungeon = {1, dungeon_init, nullptr, dungeon_end, dungeon_message,
                                  "tas_ctr_dungeon"};
