/*
 * Turns per-task counters into draw brightness. Each timed effect keeps one int32_t in its task's
 * work, moves it by frame_step and maps it to a colour for fx_set_bright. The red flash rests
 * paused between messages and ends by restoring the player's sight, while the two fades create a
 * child task for their label and report to their parent when done.
 */
#include "screen/tints.h"

#include <cstdio>
#include <cstdlib>

#include "core/memory.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/run_values.h"
#include "dungeon/turn_phases.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/mes_window.h"
#include "screen/startup.h"

namespace {

// Allocates on first use, so it works whether init or a message reaches the task first.
int32_t* counter_of(Task* task) {
  if (!task->work) task->work = mem_alloc_zeroed(1, sizeof(int32_t));
  return static_cast<int32_t*>(task->work);
}

// 255 less the player's darkness: the brightness of normal play.
int sight() { return 255 - (player_unit ? player_unit->player->darkness : 0); }

void set_sight() {
  const int v = sight();
  fx_set_bright(v, v, v);
}

void set_grey(int v) { fx_set_bright(v, v, v); }

// ---- red flash --------------------------------------------------------------------------------

int screenred_init(Task* task) {
  *counter_of(task) = -1;
  task_pause(task);  // resumed by the dungeon with each flash
  return 0;
}

// Green and blue fall from full to half and rise back while red stays full; then the player's
// sight is applied again and the task rests until the next flash.
int screenred_frame(Task* task) {
  // The counter runs down from 16: green and blue are 240 at 15, 128 at 8 and 240 again at 1.
  // Below 0 the flash is over.
  int32_t* a = counter_of(task);
  if (*a >= 8) {
    fx_set_bright(255, 16 * *a, 16 * *a);
    *a -= frame_step;
  } else if (*a >= 0) {
    fx_set_bright(255, 16 * (16 - *a), 16 * (16 - *a));
    *a -= frame_step;
  } else {
    set_sight();
    task_pause(task);
  }
  return 0;
}

// Setting the counter during a flash starts it over. This does not wake a paused task, so the
// sender must also resume it.
int screenred_message(TaskMsg* msg) {
  if (msg->code == SCREEN_RED_FLASH) *counter_of(msg->target) = RED_FLASH_START;
  return 0;
}

// ---- darkness ---------------------------------------------------------------------------------

// Particle layers end by setting full brightness, so the darkness is set again after each.
int screen_dark_frame(Task*) {
  set_sight();
  return 0;
}

// ---- floor fade-in ----------------------------------------------------------------------------

int floor_move_init(Task* task) {
  *counter_of(task) = 0;
  set_grey(0);
  task_create(task, &tas_scr_floor_move_put, TASK_RUNNING, nullptr, 0);
  return 0;
}

// With a frame_step of 1, progress goes 2, 4, 6: black up to 32, brightness 254 at 286, and the
// reply at 288, on frame 144. Nothing here ends the task, so a later frame would reply again.
int floor_move_frame(Task* task) {
  int32_t* t = counter_of(task);
  *t += 2 * frame_step;
  if (*t < FLOOR_FADE_DARK) {
    set_grey(0);
  } else if (*t < FLOOR_FADE_END) {
    set_grey(*t - FLOOR_FADE_DARK);
  } else {
    fx_set_bright(255, 255, 255);
    player_unit->player->state = RUN_STATE_PLAYING;
    task_send(task, task->parent, REPLY_NO_TURN, nullptr, 0);
  }
  return 0;
}

int floor_move_put_frame(Task*) {
  DrawTextWithFont(230, 200, floor_label(floor_number), PackColor(255, 255, 255), font_40, 0, 0);
  return 0;
}

// ---- game over --------------------------------------------------------------------------------

int gameover_init(Task* task) {
  *counter_of(task) = 0;
  mes_clear();
  task_create(task, &tas_scr_gameover_put, TASK_RUNNING, nullptr, 0);
  return 0;
}

// With a frame_step of 1, the grey is 253 on the first frame and 1 at progress 254; black then
// holds through 320, and RUN_OVER goes out at 322, on frame 161.
int gameover_frame(Task* task) {
  int32_t* t = counter_of(task);
  *t += 2 * frame_step;
  if (*t <= GAMEOVER_FADE_OUT) {
    set_grey(255 - *t);
  } else if (*t <= GAMEOVER_END) {
    set_grey(0);
  } else {
    fx_set_bright(255, 255, 255);
    task_send(task, task->parent, RUN_OVER, nullptr, 0);
  }
  return 0;
}

int gameover_put_frame(Task*) {
  DrawTextWithFont(150, 200, "ＧＡＭＥ　ＯＶＥＲ", PackColor(255, 255, 255), font_40, 0, 0);
  return 0;
}

}  // namespace

// For floor 12, fullwidth_digit gets 1 for the tens, then the whole 12, not 2, for the units.
// Below 10 the tens stay empty.
const char* floor_label(int floor) {
  static char label[32];
  char tens[4] = "";
  if (floor >= 10) std::snprintf(tens, sizeof tens, "%s", fullwidth_digit(floor / 10));
  std::snprintf(label, sizeof label, "地下%s%s階", tens, fullwidth_digit(floor));
  return label;
}

const TaskType tas_scr_screenred = {3, screenred_init, screenred_frame, nullptr, screenred_message,
                                    "tas_scr_screenred"};
// Both darkness tasks share one frame function and differ only in their first number and name.
const TaskType tas_scr_screendark_b = {7, nullptr, screen_dark_frame, nullptr, nullptr,
                                       "tas_scr_screendark_b"};
const TaskType tas_scr_screendark_f = {13, nullptr, screen_dark_frame, nullptr, nullptr,
                                       "tas_scr_screendark_f"};
const TaskType tas_scr_floor_move = {3, floor_move_init, floor_move_frame, nullptr, nullptr,
                                     "tas_scr_floor_move"};
const TaskType tas_scr_floor_move_put = {14, nullptr, floor_move_put_frame, nullptr, nullptr,
                                         "tas_scr_floor_move_put"};
const TaskType tas_scr_gameover = {3, gameover_init, gameover_frame, nullptr, nullptr,
                                   "tas_scr_gameover"};
const TaskType tas_scr_gameover_put = {14, nullptr, gameover_put_frame, nullptr, nullptr,
                                       "tas_scr_gameover_put"};
