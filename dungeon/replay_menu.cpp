/*
 * Runs the menu shown over a halted playback and the floor entry it can open. The menu keeps its
 * cursor in task->work and is driven by messages from its input task. A chosen screen runs as a
 * child while the menu is paused, and the child's reply makes the menu kill it and resume. A floor
 * number in that reply rewinds the log and reads forward to that floor. The replay state is none
 * while the menu is open and goes back to playing before the turn goes on.
 */
#include "dungeon/replay_menu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "dungeon/action_starts.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_entry.h"
#include "dungeon/menu.h"
#include "dungeon/run_values.h"
#include "dungeon/turn.h"
#include "dungeon/turn_phases.h"
#include "dungeon/units.h"
#include "files/replay.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/mes_window.h"

namespace {

constexpr int FLOOR_ENTRY_READY = 0;  // the wait's reply: the entry box has been drawn
constexpr int FLOOR_ENTRY_BYTES = 2;

enum Entry { ENTRY_ITEMS, ENTRY_STATUS, ENTRY_TREE, ENTRY_FLOOR, ENTRY_SETTINGS, ENTRY_END };
static_assert(ENTRY_FLOOR == REPLAY_MENU_FLOOR_ENTRY);

// Indexed by the cursor, so the order has to follow Entry.
const char* const HELP_LINES[REPLAY_MENU_ENTRIES] = {
    "手持ちのアイテムを確認します。",
    "自キャラのステータスを確認します。",
    "スキルツリーを確認します。",
    "指定したフロアからリプレイを再生をします。",
    "システム設定をします。",
    "リプレイを終了してタイトルに戻ります。",
};

void to_parent(Task* task, int code, const void* data = nullptr, int length = 0) {
  task_send(task, task->parent, code, data, length);
}

// Opens an entry's screen with the menu paused.
void open_entry(Task* task, const TaskType* type, const void* data, int length, bool clears_help, int sound) {
  if (clears_help && help_line_on == 1) mes_clear();
  if (sound >= 0) play_sound_effect(sound);
  task_pause(task);
  task_create(task, type, TASK_RUNNING, data, length);
}

void decide(Task* task, int32_t cursor) {
  switch (cursor) {
    case ENTRY_ITEMS: {
      const int32_t mode = 0;
      open_entry(task, &tas_ctr_itemselect, &mode, sizeof mode, false, SE_SELECT);
      break;
    }
    case ENTRY_STATUS:
      // The payload is the pointer itself, hence the address and size of player_unit.
      open_entry(task, &tas_ctr_chara_info, &player_unit, sizeof player_unit, true, SE_SELECT);
      break;
    case ENTRY_TREE: open_entry(task, &tas_ctr_skilltree, nullptr, 0, true, SE_SELECT); break;
    case ENTRY_FLOOR: open_entry(task, &tas_ctr_replay_menu_floor_move, nullptr, 0, false, -1); break;
    case ENTRY_SETTINGS: open_entry(task, &tas_ctr_systemsetting, nullptr, 0, false, -1); break;
    case ENTRY_END: to_parent(task, RUN_OVER); break;
    default: break;
  }
}

// Rewinds the log and reads it up to the chosen floor's change, applying everything on the way
// (seeds, snapshots), then enters that floor as it was recorded.
void jump_to_floor(Task* task, int32_t floor) {
  replay_count = 0;
  int32_t code = REPLAY_END, a = 0, b = 0;
  do {
    replay_next(&code, &a, &b);
  } while (code != REPLAY_END && !(code == REPLAY_FLOOR && a == floor));
  if (code == REPLAY_END) {  // the log holds no such floor after all: playback cannot go on
    dungeon_playback_broken();
    return;
  }
  replay_count -= 1;  // the floor change reads this record again
  // One below the target, because the floor change moves on by one: for floor 5 this is 4.
  floor_number = floor - 1;
  // Opening the menu had switched the replay off; it is on again before the floor change, which
  // reads from the log.
  replay_state = REPLAY_PLAYING;
  floor_enter_next(0);
  // A floor reached through a pit goes on from the middle of the turn, as it was recorded.
  to_parent(task, b != 0 ? TURN_GATHER_DONE : TURN_REPLAY_MENU_CLOSED);
}

// ---- tas_ctr_replay_menu --------------------------------------------------------------------

int replay_menu_init(Task* task) {
  std::free(task->work);
  int32_t* cursor = static_cast<int32_t*>(mem_alloc_zeroed(1, sizeof(int32_t)));
  task->work = cursor;
  // The menu's own reader reads the real keys while the replay stands still.
  replay_state = REPLAY_NONE;
  play_sound_effect(SE_SELECT);
  task_send(task, dungeon_task, OVERLAYS_HIDE, nullptr, 0);
  // The drawing task gets the address of the shared cursor, so moves show without a message. The
  // block must stay in place while that task runs.
  task_create(task, &tas_scr_replay_menuput, TASK_RUNNING, &cursor, sizeof cursor);
  task_create(task, &tas_ctr_selectinput, TASK_PASSIVE, nullptr, 0);
  return 0;
}

int replay_menu_frame(Task* task) {
  if (help_line_on == 1) mes_show(HELP_LINES[*static_cast<int32_t*>(task->work)]);
  return 0;
}

int replay_menu_end(Task* task) {
  // Undoes the hiding done in the init. It sits in the end handler, so no single way of closing
  // has to remember it.
  task_send(task, dungeon_task, OVERLAYS_SHOW, nullptr, 0);
  return 0;
}

int replay_menu_message(TaskMsg* msg) {
  Task* task = msg->target;
  int32_t* cursor = static_cast<int32_t*>(task->work);
  switch (msg->code) {
    case MENU_MOVE:
    case MENU_MOVE_REPEAT:
      *cursor = replay_menu_cursor_move(*cursor, menu_move_of(msg).dy, msg->code == MENU_MOVE_REPEAT);
      break;
    case MENU_DECIDE: decide(task, *cursor); break;
    case MENU_CANCEL:
      if (help_line_on == 1) mes_clear();
      replay_state = REPLAY_PLAYING;
      to_parent(task, TURN_REPLAY_MENU_CLOSED);
      break;
    case REPLY_NO_TURN:
    case INFO_PAGE_CLOSED:
    case MENU_ITEM_CANCELLED:
      task_kill(msg->sender);
      task_resume(task);
      break;
    case REPLAY_FLOOR_CHOSEN: {
      task_kill(msg->sender);
      task_resume(task);
      // Stays 0 when the reply carries no data; 0 means no jump and leaves the viewer in the menu.
      int32_t floor = 0;
      if (msg->data) std::memcpy(&floor, msg->data, sizeof floor);
      if (floor != 0) jump_to_floor(task, floor);
      break;
    }
    default: break;
  }
  return 0;
}

// ---- tas_ctr_replay_menu_floor_move ---------------------------------------------------------

int floor_move_init(Task* task) {
  std::free(task->work);
  int32_t* last = static_cast<int32_t*>(mem_alloc(sizeof(int32_t)));
  task->work = last;
  // A course outside the table allows no floor at all. Otherwise the limit is the smaller of the
  // last recorded floor and the course's floors: 12 and 10 give 10.
  const int32_t floors = course >= 0 && course < COURSE_COUNT ? course_table[course].floors : 0;
  *last = replay_last_floor < floors ? replay_last_floor : floors;
  play_sound_effect(SE_SELECT);
  task_create(task, &tas_scr_itemnameput, TASK_RUNNING, nullptr, 0);
  if (help_line_on == 1) {
    char text[256];
    std::snprintf(text, sizeof text, "1～%dまでの移動するフロア数を半角で入力してください。", *last);
    mes_show(text);
  }
  // The text input opens only on this reply, so that the box and the prompt are on screen first.
  wait_start(task, frame_step + 1, FLOOR_ENTRY_READY);
  return 0;
}

int floor_move_message(TaskMsg* msg) {
  if (msg->code != FLOOR_ENTRY_READY) return 0;
  Task* task = msg->target;
  task_kill(msg->sender);
  char text[FLOOR_ENTRY_BYTES + 3] = {};
  const int result = InputTextLine(60, 108, FLOOR_ENTRY_BYTES, text, 1);
  bool refused = false;
  // Any result but 1 counts as floor 0, without the refusal sound.
  int32_t floor = result == 1 ? replay_floor_parse(text, *static_cast<int32_t*>(task->work), &refused) : 0;
  if (refused) play_sound_effect(SE_BAD);
  if (help_line_on == 1) mes_clear();
  // Sent for 0 too, because the paused menu resumes only on a reply.
  to_parent(task, REPLAY_FLOOR_CHOSEN, &floor, sizeof floor);
  return 0;
}

}  // namespace

const TaskType tas_ctr_replay_menu = {1, replay_menu_init, replay_menu_frame, replay_menu_end, replay_menu_message,
                                      "tas_ctr_replay_menu"};
const TaskType tas_ctr_replay_menu_floor_move = {1, floor_move_init, nullptr, nullptr, floor_move_message,
                                                 "tas_ctr_replay_menu_floor_move"};

int32_t replay_menu_cursor_move(int32_t cursor, int32_t dy, bool repeat) {
  cursor += dy;
  // A held key stops at the ends: 6 becomes 5 and -1 becomes 0.
  if (repeat) return cursor < 0 ? 0 : cursor >= REPLAY_MENU_ENTRIES ? REPLAY_MENU_ENTRIES - 1 : cursor;
  // A negative number has a negative remainder in C++, so the entry count is added before the
  // second one: -1 gives -1, then 5, and stays 5.
  return (cursor % REPLAY_MENU_ENTRIES + REPLAY_MENU_ENTRIES) % REPLAY_MENU_ENTRIES;
}

int32_t replay_floor_parse(const char* text, int32_t last, bool* refused) {
  *refused = false;
  if (text[0] == '\0') return 0;
  int32_t value = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') {
      // The 0 makes the range test below refuse the whole text, so "1a" is not taken as 1. A
      // full-width digit ends here too, as its first Shift-JIS byte is no ASCII digit.
      value = 0;
      break;
    }
    // At most two digits are expected, which keeps the value at 99 or less; longer input would
    // need an overflow check.
    value = value * 10 + (*c - '0');
  }
  if (value < 1 || value > last) {
    *refused = true;
    return 0;
  }
  return value;
}
