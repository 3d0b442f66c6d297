// Program entry, the root task with its scene switch, and frame pacing.
#include "app/root.h"

#include <cstdio>
#include <cstdlib>

#include "core/memory.h"
#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/input.h"
#include "dungeon/menu.h"
#include "files/replay.h"
#include "files/rules.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/startup.h"

static Task* root = nullptr;

Task* root_task() { return root; }

// ---- entry and main loop --------------------------------------------------------------------

void entry_start() {
  task_types_check();
  task_system_init();
  // Passive and driven by messages; its init loads everything before the first frame.
  root = task_create(nullptr, &tas_ctr_root, TASK_PASSIVE, nullptr, 0);
}

int entry_loop(int max_frames) {
  int frames = 0;
  while (max_frames < 0 || frames < max_frames) {
    frame_pace();
    task_run_frame();
    ++frames;
    if (ProcessMessage() == -1) break;
  }
  return frames;
}

void entry_finish(bool save_settings) {
  // The settings are written while every task still lives; the root's kill then ends
  // every scene and screen task and finally the kit.
  if (save_settings) settings_save();
  Task* dying = root;
  root = nullptr;
  task_kill(dying);
}

int entry_main() {
  entry_start();
  // A kit that could not start (no display, a missing library) has logged why; the frame loop
  // then ends at once, and the exit status says the game did not run.
  const bool started = KitIsRunning() == 1;
  entry_loop(-1);
  entry_finish();
  return started ? 0 : 1;
}

void app_shutdown() { KitShutdown(); }

void app_run_state_reset() {
  frame_reset();
  dungeon_run_reset();
  input_lock_reset();
  rules_reset();
  replay_reset();
  menu_reset();
}

// ---- frame pacing ---------------------------------------------------------------------------

void flip_measure() {
  uint32_t t = GetTickCountMs();
  uint32_t sum = 0;
  for (int i = 0; i < 100; ++i) {
    PresentFrame();
    uint32_t u = GetTickCountMs();
    sum += u - t;
    t = u;
  }
  flip_threshold_ms = static_cast<uint32_t>(static_cast<double>(sum / 100u) * 0.8);
}

// Takes at most one owed vertical blank before the frame's work, and only while the last
// flip is recent; the rest are waited out right after the next flip.
void frame_pace() {
  if (pending_vblank_waits <= 0) return;
  uint32_t now = GetTickCountMs();
  if (last_flip_tick + flip_threshold_ms < now) return;
  if (frame_skip_wait == 1) WaitVerticalBlank(1);
  pending_vblank_waits -= 1;
  last_flip_tick = GetTickCountMs();
}

// ---- always-present screen tasks ------------------------------------------------------------

static int scr_clear_frame(Task*) {
  ClearDrawTarget();
  return 0;
}

static int scr_fps_init(Task* task) {
  FpsState* fps = static_cast<FpsState*>(mem_alloc(sizeof(FpsState)));
  fps->last_update = GetMilliseconds(0);
  fps->frames = 0;
  std::snprintf(fps->text, sizeof fps->text, "FPS:%03d", 0);
  std::free(task->work);
  task->work = fps;
  return 0;
}

static int scr_fps_frame(Task* task) {
  fps_frame_counter += 1;
  if (fps_display != 1) return 0;
  FpsState* fps = static_cast<FpsState*>(task->work);
  if (GetMilliseconds(0) - fps->last_update > 1000u) {
    fps->last_update = GetMilliseconds(0);
    std::snprintf(fps->text, sizeof fps->text, "FPS:%03d", fps->frames);
    fps->frames = 0;
  }
  fps->frames += 1;
  DrawTextWithFont(575, 336, fps->text, PackColor(255, 255, 255), font_16_thin, 0, 0);
  return 0;
}

static int scr_flip_frame(Task*) {
  PresentFrame();
  while (pending_vblank_waits > 0) {
    if (frame_skip_wait == 1) WaitVerticalBlank(1);
    pending_vblank_waits -= 1;
  }
  pending_vblank_waits = frame_step - 1;
  last_flip_tick = GetTickCountMs();
  return 0;
}

static int scr_flagclear_frame(Task*) {
  fast_anim_flag = 0;
  return 0;
}

const TaskType tas_scr_clear = {2, nullptr, scr_clear_frame, nullptr, nullptr, "tas_scr_clear"};
const TaskType tas_scr_fps = {15, scr_fps_init, scr_fps_frame, nullptr, nullptr, "tas_scr_fps"};
const TaskType tas_scr_flip = {16, nullptr, scr_flip_frame, nullptr, nullptr, "tas_scr_flip"};
const TaskType tas_scr_flagclear = {17, nullptr, scr_flagclear_frame, nullptr, nullptr,
                                    "tas_scr_flagclear"};

// ---- root task ------------------------------------------------------------------------------

static int root_init(Task* task) {
  int64_t now = CalendarTimeSeconds();
  SeedRandom(static_cast<int32_t>(now));
  cosmetic_seed(static_cast<uint32_t>(now));
  settings_load();
  app_run_state_reset();
  game_init();
  flip_measure();
  task_create(task, &tas_scr_clear, TASK_RUNNING, nullptr, 0);
  task_create(task, &tas_scr_flip, TASK_RUNNING, nullptr, 0);
  task_create(task, &tas_scr_fps, TASK_RUNNING, nullptr, 0);
  task_create(task, &tas_ctr_title, TASK_RUNNING, nullptr, 0);
  return 0;
}

static int root_end(Task*) {
  task_system_free();
  app_shutdown();
  return 0;
}

// The scene that ends sends its code; the root kills it first, so the next scene starts
// in the following frame with the old one gone.
static int root_message(TaskMsg* msg) {
  Task* self = msg->target;
  uint8_t run_kind = 0;
  switch (msg->code) {
    case SCENE_NEW_RUN:
    case SCENE_CONTINUE:
      task_kill(msg->sender);
      rules_apply();
      run_kind = msg->code == SCENE_NEW_RUN ? 1 : 0;  // 1 new run, 0 from the save
      task_create(self, &tas_ctr_dungeon, TASK_PASSIVE, &run_kind, 1);
      break;
    case SCENE_SCORE:
      task_kill(msg->sender);
      task_create(self, &tas_ctr_putscore_control, TASK_RUNNING, nullptr, 0);
      break;
    case SCENE_RANKING:
      task_kill(msg->sender);
      task_create(self, &tas_ctr_putscoreall_gameend_control, TASK_RUNNING, nullptr, 0);
      break;
    case SCENE_REPLAY_SAVE:
      task_kill(msg->sender);
      task_create(self, &tas_ctr_replaysave_control, TASK_RUNNING, nullptr, 0);
      break;
    case SCENE_TITLE_AFTER_RUN:
      task_kill(msg->sender);
      replay_free();
      task_create(self, &tas_ctr_title, TASK_RUNNING, nullptr, 0);
      break;
    default:
      break;
  }
  return 0;
}

const TaskType tas_ctr_root = {1, root_init, nullptr, root_end, root_message, "tas_ctr_root"};
