/*
 * Runs the command menu, saves and ends a run, searches for traps, and supplies the helpers that
 * list menus share. The command menu's work block is a bare cursor: its window gets a pointer to
 * it, a passive input child sends the moves and the decision, and the chosen entry runs as a child
 * of the paused menu. An entry's reply climbs through menu_message to the menu's parent, which
 * learns only whether a turn was spent. Save-and-end and trap search use MENU_CANCEL for "no
 * turn", so their refusals take the same path as the player's own cancel.
 */
#include "dungeon/menu.h"

#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/input.h"
#include "dungeon/turn_phases.h"
#include "dungeon/units.h"
#include "files/replay.h"
#include "files/settings.h"
#include "files/suspend.h"
#include "platform/kit.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

uint8_t help_line_on = 1;

void menu_reset() { help_line_on = 1; }

const char* const menu_help_lines[MENU_ENTRIES] = {
    "満腹度を10％消費して視界内の罠を見えるようにする。",
    "足元にあるアイテム・罠を使用する。",
    "現在の状態を記録して終了する。",
    "所持している矢を撃つ。",
    "所持している道具を使用する。",
    "スキルツリーを表示させてキャラクターを成長させる。",
    "カーソルの位置をよく見る。",
    "スキルを使用する。",
    "システム設定を変更する。",
};

namespace {

// The cursor indexes both this table and menu_help_lines, so an entry moved in one must move in
// the other.
const TaskType* const MENU_ENTRY_TYPES[MENU_ENTRIES] = {
    &tas_ctr_trapmode,     &tas_ctr_under,     &tas_ctr_middle_saveend,
    &tas_ctr_arrowselect,  &tas_ctr_itemselectexe, &tas_ctr_skilltree,
    &tas_ctr_look,         &tas_ctr_skillselect,   &tas_ctr_systemsetting,
};

void to_parent(Task* task, int code, const void* data = nullptr, int length = 0) {
  task_send(task, task->parent, code, data, length);
}

// ---- tas_ctr_menu ---------------------------------------------------------------------------

int menu_init(Task* task) {
  // The creation data gives way to the cursor. The window keeps the address of that block, so it
  // must not be replaced while the menu is open.
  std::free(task->work);
  int32_t* cursor = static_cast<int32_t*>(mem_alloc(sizeof(int32_t)));
  *cursor = MENU_START_CURSOR;
  task->work = cursor;
  play_sound_effect(SE_SELECT);
  task_send(task, dungeon_task, OVERLAYS_HIDE, nullptr, 0);
  task_create(task, &tas_scr_menuput, TASK_RUNNING, &cursor, sizeof cursor);
  task_create(task, &tas_ctr_selectinput, TASK_PASSIVE, nullptr, 0);
  return 0;
}

int menu_frame(Task* task) {
  // Written again on each frame, so the line follows the cursor without the move handler touching
  // it.
  if (help_line_on == 1) mes_show(menu_help_lines[*static_cast<int32_t*>(task->work)]);
  return 0;
}

int menu_end(Task* task) {
  // An attack button still held after the menu must not count as a repeated attack.
  if (player_unit) player_unit->player->last_attack_turn = 0;
  // Undoes the OVERLAYS_HIDE sent by menu_init.
  task_send(task, dungeon_task, OVERLAYS_SHOW, nullptr, 0);
  return 0;
}

int menu_message(TaskMsg* msg) {
  Task* task = msg->target;
  int32_t* cursor = static_cast<int32_t*>(task->work);
  switch (msg->code) {
    case MENU_MOVE:
    case MENU_MOVE_REPEAT: {
      int32_t d[2] = {0, 0};
      // A move without data leaves d at {0, 0}, and the cursor stays.
      if (msg->data) std::memcpy(d, msg->data, sizeof d);
      *cursor = menu_cursor_move(*cursor, d[0], d[1]);
      break;
    }
    case MENU_DECIDE: {
      const TaskType* entry = MENU_ENTRY_TYPES[*cursor];
      if (help_line_on == 1) mes_clear();
      // Nothing in this handler resumes the menu: the replies it takes from an entry all lead to
      // an answer to the parent.
      task_pause(task);
      task_create(task, entry, TASK_RUNNING, nullptr, 0);
      break;
    }
    case MENU_CANCEL:
      if (help_line_on == 1) mes_clear();
      to_parent(task, REPLY_NO_TURN);
      break;
    case REPLY_NO_TURN:
    case REPLY_TURN_SPENT:
      to_parent(task, msg->code);
      break;
    default: break;
  }
  return 0;
}

// ---- save and end ---------------------------------------------------------------------------

const char* const SAVE_FAILED = "ゲームを保存できませんでした。";
const char* const SAVE_FAILED_TITLE = "エラー";
const char* const SAVE_QUESTION =
    "@7ゲームを保存して終了します。?よろしいですか？?　　　　 は　い　　　　　　　　　　いいえ";

int saveend_init(Task* task) {
  play_sound_effect(SE_SELECT);
  if (replay_state == 1) {  // a replay cannot be saved
    to_parent(task, MENU_CANCEL);
    return 0;
  }
  // The answer to the question is not part of the recorded run.
  if (replay_state == REPLAY_RECORDING) replay_recording = 0;
  // The box receives the pointer to the question, not its characters; yesno_init reads the pointer
  // back and copies the text.
  const char* question = SAVE_QUESTION;
  task_create(task, &tas_ctr_yesnoselect, TASK_RUNNING, &question, sizeof question);
  return 0;
}

// Back to the command menu, which closes without a turn; the recording goes on.
void saveend_play_on(Task* task) {
  // Only a recorded run had its recording paused; turning it on elsewhere would append to
  // a log that does not exist.
  if (replay_state == REPLAY_RECORDING) replay_recording = 1;
  to_parent(task, MENU_CANCEL);
}

int saveend_message(TaskMsg* msg) {
  Task* task = msg->target;
  switch (msg->code) {
    case MENU_YES:
      task_kill(msg->sender);
      // Only a result of 0 leads to the exit. In a recorded run replay_recording is still 0 when
      // this call starts, because saveend_init paused it.
      if (suspend_save() == 0) {
        settings_save();
        bgm_play(BGM_NONE);
        KitShutdown();
        kit_exit(1);
      }
      // Quitting now would lose the run: the player is told and plays on, as after "no".
      ShowMessageBox(SAVE_FAILED, SAVE_FAILED_TITLE, MESSAGE_BOX_OK);
      saveend_play_on(task);
      break;
    case MENU_NO:
      task_kill(msg->sender);
      saveend_play_on(task);
      break;
    default: break;
  }
  return 0;
}

// ---- trap search ----------------------------------------------------------------------------

int trapmode_init(Task* task) {
  Unit* player = player_unit;
  PlayerData* p = player->player;
  // The search costs 10 and may bring fullness down to exactly 0: at 10 it runs, at 9 it is
  // refused and no turn passes.
  if (p->fullness <= 9) {
    play_sound_effect(SE_BAD);
    to_parent(task, MENU_CANCEL);
    return 0;
  }
  p->fullness -= 10;
  play_sound_effect(SE_REFLECT);
  fx_magic_circles(player->x, player->y, 0xffffff);
  int x1, y1, x2, y2;
  surroundings_box(player->x, player->y, &x1, &y1, &x2, &y2);
  for (int i = 0; i < floor_objects->count; ++i) {
    FloorObject* o = static_cast<FloorObject*>(floor_objects->items[i]);
    // The box includes its edges. A noticed trap stays in the list and is now named by the look
    // cursor too.
    if (o->class_ == OBJECT_TRAP && o->x >= x1 && o->x <= x2 && o->y >= y1 && o->y <= y2)
      o->noticed = 1;
  }
  to_parent(task, REPLY_TURN_SPENT);
  return 0;
}

}  // namespace

MenuState* menu_state_create(Task* task) {
  // Creation data is lost here, so a controller must read it first. The new state is all zero:
  // null pointers, empty text, cursor at 0.
  std::free(task->work);
  MenuState* state = static_cast<MenuState*>(mem_alloc_zeroed(1, sizeof(MenuState)));
  task->work = state;
  return state;
}

void menu_open(Task* task, const TaskType* window, MenuState* state) {
  task_create(task, window, TASK_RUNNING, &state, sizeof state);
  task_create(task, &tas_ctr_selectinput, TASK_PASSIVE, nullptr, 0);
}

Direction menu_move_of(const TaskMsg* msg) {
  Direction d = {0, 0};
  if (msg->data) std::memcpy(&d, msg->data, sizeof d);
  return d;
}

// An empty list gives 0. There is no modulo: with 11 rows, 11 gives 0 and -1 gives 10, and a
// longer step past an end lands on the same row.
int32_t menu_wrap(int32_t value, int32_t count) {
  if (count <= 0) return 0;
  if (value < 0) return count - 1;
  if (value >= count) return 0;
  return value;
}

int32_t menu_cursor_move(int32_t cursor, int32_t dx, int32_t dy) {
  const int32_t b = cursor + dx;
  // Equal quotients mean the same row: from 2, a step right gives 3, whose row is 1, so the cursor
  // stays. The test for b >= 0 is needed because -1 / 3 is 0 in C++, which would pass as row 0.
  if (b / 3 == cursor / 3 && b >= 0) cursor = b;
  // Starts from the column just reached, so {1, 1} from 4 goes to 5 and then to 8.
  const int32_t n = cursor + 3 * dy;
  if (n >= 0 && n <= 8) cursor = n;
  return cursor;
}

const TaskType tas_ctr_menu = {1, menu_init, menu_frame, menu_end, menu_message, "tas_ctr_menu"};
const TaskType tas_ctr_middle_saveend = {1, saveend_init, nullptr, nullptr, saveend_message,
                                         "tas_ctr_middle_saveend"};
// Needs no message handler, as the whole search is done and answered in its init.
const TaskType tas_ctr_trapmode = {1, trapmode_init, nullptr, nullptr, nullptr, "tas_ctr_trapmode"};
