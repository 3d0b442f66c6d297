/*
 * Runs the main menu and turns each choice into a child task or a scene code for the parent. Input
 * messages move the cursor in a TitleState block that the drawing task reads through a pointer.
 * Sub-screens answer with a code of their own; the title then kills the sender and either takes
 * the keys back or starts a run. Before a run starts, rules_version and the replay state must be
 * set, by the title for a new or continued run and by the load screen for a played-back one.
 */
#include "scenes/title.h"

#include <cstdio>
#include <cstdlib>

#include "core/memory.h"
#include "core/scene_codes.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "data/picture_ids.h"
#include "dungeon/menu_input.h"
#include "files/replay.h"
#include "files/rules.h"
#include "files/settings.h"
#include "files/suspend.h"
#include "platform/kit.h"
#include "screen/screen_particles.h"
#include "screen/startup.h"

namespace {

constexpr int BGM_TITLE = 5;
constexpr int RULES_CURRENT = 3;
constexpr int ENTRY_X = 50, ENTRY_Y = 160, ENTRY_SPACING = 35;
constexpr int BRIGHT_ENTRY = 255, DIM_ENTRY = 50;
constexpr int LAST_ENTRY = TITLE_QUIT;
constexpr int CLEAR_COURSES = 4;  // a clear on one of courses 0..3 opens the extra courses
const char* const SAVE_FILE = "nowdata.dat";
const char* const VERSION_TEXT = "Ver1.20";

TitleState* state_of(Task* task) { return static_cast<TitleState*>(task->work); }

int image(int index) { return image_handles[index]; }

// Entries 1 to 4: the sub-screen takes over the screen; only the particles keep moving.
void open_screen(Task* task, const TaskType* type, const void* data, int length) {
  // The title is paused first, then its particle layer is woken again; the sub-screen is created
  // last, after the pause.
  task_pause(task);
  task_resume(title_particles);
  task_create(task, type, TASK_RUNNING, data, length);
}

// Entries 5 and 6: drawn over the title, which only stops listening to the keys.
void open_overlay(Task* task, const TaskType* type) {
  TitleState* t = state_of(task);
  // Only the key input is held, so the title goes on being drawn behind the overlay.
  task_pause(t->select_input);
  task_resume(title_particles);
  if (type == &tas_ctr_systemsetting) t->settings_open = 1;
  task_create(task, type, TASK_RUNNING, nullptr, 0);
}

void decide(Task* task) {
  TitleState* t = state_of(task);
  switch (t->cursor) {
    case TITLE_CONTINUE:
      rules_version = RULES_CURRENT;
      replay_begin(REPLAY_RECORDING, nullptr);
      // Sent with the title as sender: the root kills the title before the run starts.
      task_send(task, task->parent, SCENE_CONTINUE, nullptr, 0);
      break;
    case TITLE_NEW_GAME:
    case TITLE_EXTRA: {
      // One selection task serves both entries, told apart by course_page. It gets a pointer to
      // this block, not a copy, so both sides work on the same TitleState.
      t->course_page = t->cursor == TITLE_EXTRA ? 1 : 0;
      TitleState* pointer = t;
      open_screen(task, &tas_ctr_extra_select, &pointer, sizeof pointer);
      break;
    }
    case TITLE_SHOP: open_screen(task, &tas_ctr_shop_control, nullptr, 0); break;
    case TITLE_DATABASE: open_screen(task, &tas_ctr_database_control, nullptr, 0); break;
    case TITLE_REPLAY: open_overlay(task, &tas_ctr_replayload_control); break;
    case TITLE_SETTINGS: open_overlay(task, &tas_ctr_systemsetting); break;
    case TITLE_QUIT:
      settings_save();
      bgm_play(BGM_NONE);
      KitShutdown();
      kit_exit(1);
    default: break;
  }
}

int title_init(Task* task) {
  TitleState* t = static_cast<TitleState*>(mem_alloc_zeroed(1, sizeof(TitleState)));
  std::free(task->work);
  task->work = t;
  bgm_play(BGM_TITLE);
  title_particles = task_create(task, &tas_scr_event_particle, TASK_RUNNING, nullptr, 0);
  t->settings_open = 0;
  replay_state = REPLAY_NONE;
  t->extra_available = title_extra_unlocked();
  t->continue_available = 0;
  t->cursor = TITLE_NEW_GAME;
  // Continue opens only if the file is there and its summary can be read, and the cursor then
  // starts on it. Otherwise new game stays selected.
  if (std::FILE* f = kit_fopen_regular(SAVE_FILE)) {
    std::fclose(f);
    if (suspend_summary(t->save_summary[0], t->save_summary[1]) == 0) {
      t->cursor = TITLE_CONTINUE;
      t->continue_available = 1;
    }
  }
  task_create(task, &tas_scr_title_put, TASK_RUNNING, &t, sizeof t);
  t->select_input = task_create(task, &tas_ctr_selectinput, TASK_PASSIVE, nullptr, 0);
  return 0;
}

int title_message(TaskMsg* msg) {
  Task* task = msg->target;
  TitleState* t = state_of(task);
  switch (msg->code) {
    case MENU_DECIDE: decide(task); break;
    // Cancel does not leave the program; it puts the cursor on quit, which still has to be
    // decided.
    case MENU_CANCEL: t->cursor = TITLE_QUIT; break;
    case MENU_MOVE:
    case MENU_MOVE_REPEAT:
      if (msg->data) {
        const int32_t* d = static_cast<const int32_t*>(msg->data);
        t->cursor = title_cursor_move(t, d[1], msg->code == MENU_MOVE_REPEAT);
      }
      break;
    case TITLE_BACK:
    case TITLE_CLOSED:
      // The sender is the sub-screen that closed. Once it is killed, the title wakes from the
      // pause made in open_screen.
      task_kill(msg->sender);
      task_resume(task);
      task_resume(title_particles);
      break;
    // The way back from the settings menu: the title itself was not paused for it, so only the key
    // input is resumed.
    case REPLY_NO_TURN:
      task_kill(msg->sender);
      task_resume(t->select_input);
      t->settings_open = 0;
      break;
    case TITLE_START_RUN:
      task_kill(msg->sender);
      rules_version = RULES_CURRENT;
      std::remove(SAVE_FILE);  // a new run gives up the suspended one
      replay_begin(REPLAY_RECORDING, nullptr);
      task_send(task, task->parent, SCENE_NEW_RUN, nullptr, 0);
      break;
    case TITLE_REPLAY_LOADED:
      // The load screen set rules_version and began the replay before sending this, so neither may
      // be reset here as TITLE_START_RUN does.
      task_kill(msg->sender);
      task_send(task, task->parent, SCENE_NEW_RUN, nullptr, 0);
      break;
    default: break;
  }
  return 0;
}

// The entries glow additively over the background and are shaded subtractively; the cursor's
// entry at full strength.
int title_put_frame(Task* task) {
  const TitleState* t = *static_cast<TitleState**>(task->work);
  SetDrawBrightness(255, 255, 255);
  DrawImage(0, 0, image(IMAGE_TITLE_BACK), 0);
  SetBlendMode(BLEND_SUBTRACT, 255);
  DrawTextWithFont(520, 95, VERSION_TEXT, PackColor(255, 255, 255), font_16, 0, 0);
  // Without a save the continue entry is left out and the others keep their places, since y
  // depends on the index: entry 1 is at 195 either way. The extra entry is drawn even while
  // locked.
  for (int i = title_lowest_entry(t); i <= LAST_ENTRY; ++i) {
    const int y = ENTRY_Y + ENTRY_SPACING * i;
    const int strength = i == t->cursor ? BRIGHT_ENTRY : DIM_ENTRY;
    SetBlendMode(BLEND_ADD, strength);
    DrawImage(ENTRY_X, y, image(IMAGE_TITLE_TEXT + i), 1);
    SetBlendMode(BLEND_SUBTRACT, strength);
    DrawImage(ENTRY_X, y, image(IMAGE_TITLE_SHADE + i), 1);
  }
  SetBlendMode(BLEND_NONE, 0);
  SetDrawBrightness(255, 255, 255);
  return 0;
}

}  // namespace

const TaskType tas_ctr_title = {1, title_init, nullptr, nullptr, title_message, "tas_ctr_title"};
const TaskType tas_scr_title_put = {4, nullptr, title_put_frame, nullptr, nullptr, "tas_scr_title_put"};

int title_lowest_entry(const TitleState* title) {
  return title->continue_available == 1 ? TITLE_CONTINUE : TITLE_NEW_GAME;
}

int32_t title_cursor_move(const TitleState* title, int32_t dy, bool repeat) {
  // With dy 0 the loop below could never leave a locked extra entry.
  if (dy == 0) return title->cursor;
  const int lowest = title_lowest_entry(title);
  int32_t cursor = title->cursor;
  // Steps again while it lands on the locked extra entry: from 1 a step of 1 gives 2, then 3.
  // Clamping and wrapping land on 0, 1 or 7, so they cannot stop on it.
  do {
    cursor += dy;
    if (cursor < lowest) cursor = repeat ? lowest : LAST_ENTRY;
    if (cursor > LAST_ENTRY) cursor = repeat ? LAST_ENTRY : lowest;
  } while (title->extra_available != 1 && cursor == TITLE_EXTRA);
  return cursor;
}

// One clear by one job is enough. title_init asks once, so a new clear counts the next time the
// title starts.
uint8_t title_extra_unlocked() {
  for (int c = 0; c < CLEAR_COURSES; ++c) {
    for (int j = 0; j < SYSTEM_JOBS_USED; ++j) {
      if (course_stats[c].job_clears[j] != 0) return 1;
    }
  }
  return 0;
}
