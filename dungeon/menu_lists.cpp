/*
 * Runs the look cursor, the information pages, the underfoot and item commands, the item and
 * action lists and the yes/no box, and works out what they display. A list controller turns its
 * creation data into a MenuState, opens a window and an input child on it, and answers its parent
 * with messages, leaving the parent to close it. The item command keeps the item list as a child,
 * opens an action list over it and passes the chosen action to a handler from item_action_table;
 * the underfoot command does the same for one floor object. Handlers answer with REPLY_BACK,
 * REPLY_NO_TURN or REPLY_TURN_SPENT, and the last two travel up to the command menu. The equipment
 * previews briefly change what the player wears and put it back, so they belong at moments when
 * nothing else reads those values.
 */
#include "dungeon/menu_lists.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/play_notes.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "data/trap_table.h"
#include "data/unique_item_table.h"
#include "dungeon/conditions.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/item_actions.h"
#include "dungeon/units.h"
#include "screen/mes_window.h"
#include "screen/text.h"

namespace {

const char* const MENU_DETAIL_NOTE = "@0※メニューボタンで詳細表示";

// Valid only once menu_state_create has run; until then the work block holds the creation data.
// The item command never makes a MenuState, so this must not be used on it.
MenuState* state_of(Task* task) { return static_cast<MenuState*>(task->work); }

// Call this before menu_state_create, which frees the block it reads. A task created without data
// yields the fallback.
template <typename T>
T creation_data(Task* task, T fallback) {
  T value = fallback;
  if (task->work) std::memcpy(&value, task->work, sizeof value);
  return value;
}

void to_parent(Task* task, int code, const void* data = nullptr, int length = 0) {
  task_send(task, task->parent, code, data, length);
}

void help_clear() {
  if (help_line_on == 1) mes_clear();
}

bool is_item(const FloorObject* o) { return o && o->class_ == OBJECT_ITEM && o->item; }

// Null, a trap or an item without a kind row gives false, so callers need no checks of their own.
// The action must be a valid index into permissions.
bool permits(const FloorObject* o, int action) {
  return is_item(o) && o->item->kind_row && o->item->kind_row->permissions[action] == 1;
}

// Details open only for an identified item whose kind has a details page.
bool has_details(const FloorObject* o) {
  return is_item(o) && o->item->identified == 1 && permits(o, ACTION_DETAILS);
}

// The action indexes the table unchecked, so callers turn away -1 first. An action without a
// handler is answered with REPLY_NO_TURN from a null sender; a controller's case for that code
// must therefore not use msg->sender.
void call_handler(int action, Task* controller, FloorObject* object, PtrList* list) {
  ItemActionHandler handler = item_action_table[action].handler;
  play_note(NOTE_ITEM_ACTION, object, action);
  if (handler) handler(controller, object, list);
  else task_send(nullptr, controller, REPLY_NO_TURN, nullptr, 0);
}

// The details page of an identified item, with the controller paused while it is open.
void open_details(Task* controller, FloorObject* object, PtrList* list) {
  // Without details nothing is paused and the menu simply goes on. Otherwise the controller's
  // REPLY_BACK case closes the page and undoes the pause.
  if (!has_details(object)) return;
  task_pause(controller);
  mes_clear();
  call_handler(ACTION_DETAILS, controller, object, list);
}

// ---- look cursor ------------------------------------------------------------------------------

int look_init(Task* task) {
  MenuState* m = menu_state_create(task);
  m->aux_a = m->aux_b = 0;
  play_sound_effect(SE_SELECT);
  menu_open(task, &tas_scr_lookcursorput, m);
  return 0;
}

int look_frame(Task* task) {
  // Looking again on each frame keeps m->unit and m->object in step with the cell under the
  // cursor.
  look_describe(state_of(task), task);
  return 0;
}

int look_message(TaskMsg* msg) {
  Task* task = msg->target;
  MenuState* m = state_of(task);
  switch (msg->code) {
    case MENU_MOVE:
    case MENU_MOVE_REPEAT: {
      const Direction d = menu_move_of(msg);
      // The cursor reaches 4 cells sideways and 3 up or down, stopping at the edge instead of
      // coming round.
      m->aux_a = std::clamp(m->aux_a + d.dx, -4, 4);
      m->aux_b = std::clamp(m->aux_b + d.dy, -3, 3);
      break;
    }
    case MENU_DECIDE:
      // Looks once more because the cursor may have moved since the last frame. The description
      // and status this puts on screen are then cleared for the page that follows.
      look_describe(m, task);
      help_clear();
      task_send(task, dungeon_task, ENEMY_STATUS_HIDE, nullptr, 0);
      task_pause(task);
      if (m->unit) {
        task_create(task, &tas_ctr_chara_info, TASK_RUNNING, &m->unit, sizeof m->unit);
      } else if (m->object) {
        task_create(task, &tas_ctr_object_info, TASK_RUNNING, &m->object, sizeof m->object);
      } else {
        play_sound_effect(SE_BAD);
        // An empty cell opens no page, so no INFO_PAGE_CLOSED will come to end the pause.
        task_resume(task);
      }
      break;
    case INFO_PAGE_CLOSED:
      task_kill(msg->sender);
      task_resume(task);
      break;
    case MENU_CANCEL:
      help_clear();
      to_parent(task, REPLY_NO_TURN);
      break;
    default: break;
  }
  return 0;
}

// ---- information pages --------------------------------------------------------------------------

// A page shows the unit or the object it was opened with.
void open_info_page(Task* task, const TaskType* window) {
  // The pointer must be taken before the next line frees it. It carries no type, so the window
  // decides whether it is read as a unit or an object.
  void* shown = creation_data<void*>(task, nullptr);
  MenuState* m = menu_state_create(task);
  if (window == &tas_scr_charainfoput) m->unit = static_cast<Unit*>(shown);
  else m->object = static_cast<FloorObject*>(shown);
  play_sound_effect(SE_SELECT);
  menu_open(task, window, m);
}

int chara_info_init(Task* task) {
  open_info_page(task, &tas_scr_charainfoput);
  return 0;
}

int object_info_init(Task* task) {
  open_info_page(task, &tas_scr_objectinfoput);
  return 0;
}

int info_page_message(TaskMsg* msg) {
  // The page does not end itself: its opener kills it on this message.
  if (msg->code == MENU_CANCEL) to_parent(msg->target, INFO_PAGE_CLOSED);
  return 0;
}

// ---- underfoot ----------------------------------------------------------------------------------

void open_action_list(Task* task, FloorObject* object, bool carried) {
  const ActionListArgs args = {object, static_cast<uint8_t>(carried ? 1 : 0)};
  task_create(task, &tas_ctr_actionselect, TASK_RUNNING, &args, sizeof args);
}

// Opens no input task of its own; the keys are read by the action list's input child. With nothing
// underfoot the command answers from its init and creates neither window nor list.
int under_init(Task* task) {
  MenuState* m = menu_state_create(task);
  m->object = floor_object_at(player_unit->x, player_unit->y);
  if (!m->object) {
    mes_add("足元には何もない。");
    to_parent(task, REPLY_NO_TURN);
    return 0;
  }
  play_sound_effect(SE_SELECT);
  task_create(task, &tas_scr_item1textput, TASK_RUNNING, &m, sizeof m);
  open_action_list(task, m->object, false);
  return 0;
}

int under_message(TaskMsg* msg) {
  Task* task = msg->target;
  MenuState* m = state_of(task);
  switch (msg->code) {
    case MENU_ACTION_CHOSEN: {
      // The choice is read before the list is killed, since its state is its work block and goes
      // with it.
      const MenuState* list = state_of(msg->sender);
      // An object that offers no action (play never makes one) closes the command.
      const int action = list->action_count > 0 ? list->actions[list->cursor] : -1;
      task_kill(msg->sender);
      if (action < 0) {
        to_parent(task, REPLY_NO_TURN);
        break;
      }
      // The command stays paused while the action runs: REPLY_BACK wakes it, the other two replies
      // end it through the parent.
      task_pause(task);
      help_clear();
      call_handler(action, task, m->object, floor_objects);
      break;
    }
    case MENU_ITEM_DETAILS:
      open_details(task, m->object, floor_objects);
      break;
    case MENU_ACTION_BACK:
      task_kill(msg->sender);
      mes_clear();
      to_parent(task, REPLY_NO_TURN);
      break;
    case REPLY_BACK:
      task_kill(msg->sender);
      task_resume(task);
      break;
    case REPLY_NO_TURN:
    case REPLY_TURN_SPENT:
      to_parent(task, msg->code);
      break;
    default: break;
  }
  return 0;
}

// ---- item command ---------------------------------------------------------------------------------

int itemselectexe_init(Task* task) {
  play_sound_effect(SE_SELECT);
  // In mode 0 the help line describes the item under the cursor; the other modes handled in
  // itemselect_frame ask the player to pick something.
  const int32_t mode = 0;
  task_create(task, &tas_ctr_itemselect, TASK_RUNNING, &mode, sizeof mode);
  return 0;
}

int itemselectexe_message(TaskMsg* msg) {
  Task* task = msg->target;
  Task* list = task_find_child(task, &tas_ctr_itemselect);
  switch (msg->code) {
    case MENU_ITEM_CHOSEN: {
      FloorObject* object = nullptr;
      if (msg->data) std::memcpy(&object, msg->data, sizeof object);
      // The list gives up its input before the action list opens, or one key press would move both
      // cursors.
      task_send(task, list, MENU_LIST_HIDE, nullptr, 0);
      open_action_list(task, object, true);
      break;
    }
    case MENU_ACTION_CHOSEN: {
      const MenuState* actions = state_of(msg->sender);
      // Object and action are copied out of the action list's state before the kill below frees
      // it.
      FloorObject* object = actions->object;
      const int action = actions->action_count > 0 ? actions->actions[actions->cursor] : -1;
      task_kill(msg->sender);
      if (action < 0) {
        to_parent(task, REPLY_NO_TURN);
        break;
      }
      help_clear();
      task_pause(list);
      call_handler(action, task, object, inventory);
      break;
    }
    case MENU_ACTION_BACK:
      task_kill(msg->sender);
      // Reverses the hiding: the list is resumed, then MENU_LIST_SHOW marks it active, wakes its
      // input and has its window rebuilt.
      task_resume(list);
      task_send(task, list, MENU_LIST_SHOW, nullptr, 0);
      break;
    case MENU_ITEM_DETAILS: {
      // The action list is not killed here, so it is still there when the details page closes.
      FloorObject* object = state_of(msg->sender)->object;
      open_details(task, object, inventory);
      break;
    }
    case REPLY_BACK:
      task_kill(msg->sender);
      task_resume(task);
      // Resuming the subtree also woke the list's input; the action list keeps the focus.
      task_send(task, list, MENU_LIST_HIDE, nullptr, 0);
      break;
    case MENU_ITEM_CANCELLED:
    case REPLY_NO_TURN:
      to_parent(task, REPLY_NO_TURN);
      break;
    case REPLY_TURN_SPENT:
      to_parent(task, REPLY_TURN_SPENT);
      break;
    default: break;  // MENU_ITEM_NONE: an empty list that the player cancels
  }
  return 0;
}

// ---- item list ------------------------------------------------------------------------------------

// The equipment preview lines of a list that picks what to take off for put_on.
void append_swap_preview(char* text, size_t size, FloorObject* put_on, FloorObject* off) {
  // An empty row gives a null off, and no preview is added.
  if (!put_on || !off || !is_item(put_on)) return;
  int32_t a = 0, h = 0, d = 0, e = 0;
  equipment_stats_pair(put_on, off, &a, &h, &d, &e);
  const Unit* p = player_unit;
  const int c1 = item_category(put_on), c2 = item_category(off);
  char line[ITEM_HELP_SIZE];
  // Both blocks can run: when a weapon replaces a shield, all four values may change, and the text
  // gets both lines.
  if (c1 == CAT_WEAPON || c2 == CAT_WEAPON) {
    // Built in a second buffer because snprintf must not read from the buffer it writes to.
    std::snprintf(line, sizeof line, "%s攻撃力：%3d→%3d　　命中率：%3d→%3d?", text, p->attack, a, p->hit, h);
    std::snprintf(text, size, "%s", line);
  }
  if (c1 == CAT_SHIELD || c2 == CAT_SHIELD) {
    std::snprintf(line, sizeof line, "%s防御率：%3d→%3d　　回避率：%3d→%3d", text, p->defence, d,
                  p->evasion, e);
    std::snprintf(text, size, "%s", line);
  }
}

int itemselect_init(Task* task) {
  const int32_t mode = creation_data<int32_t>(task, 0);
  MenuState* m = menu_state_create(task);
  m->mode = mode;
  // Must come before the window opens, since pages and rows are positions in the inventory.
  sort_inventory();
  m->page = 0;
  m->cursor = 0;
  m->active = 1;
  menu_open(task, &tas_scr_itemtextput, m);
  // Nothing in this controller fills page_objects; the window does so while menu_open creates it,
  // so the test has to come after that call. A null first row means there is nothing to list.
  if (!m->page_objects[0]) to_parent(task, MENU_ITEM_NONE);
  return 0;
}

int itemselect_frame(Task* task) {
  if (help_line_on != 1) return 0;
  MenuState* m = state_of(task);
  char text[ITEM_HELP_SIZE] = "";
  switch (m->mode) {
    case 0: {
      // Page 1, row 2 is item 11 * 1 + 2 = 13, counted from 0. On a short last page the index can
      // pass the end, and the text stays empty.
      const int index = MENU_PAGE_ROWS * m->page + m->cursor;
      if (index >= 0 && index < inventory->count)
        item_help_text(static_cast<const FloorObject*>(inventory->items[index]), text);
      break;
    }
    case 3: std::snprintf(text, sizeof text, "付け替える指輪を選択してください。"); break;
    case 4: {
      std::snprintf(text, sizeof text, "付け替える装備を選択してください。?");
      // The opener's work block begins with the item to put on.
      FloorObject* put_on = task->parent ? creation_data<FloorObject*>(task->parent, nullptr) : nullptr;
      append_swap_preview(text, sizeof text, put_on, m->page_objects[m->cursor]);
      break;
    }
    case 6: case 7: case 8: case 9:
      std::snprintf(text, sizeof text, "スキルを使う対象を選択してください。");
      break;
    default: break;
  }
  // Empty text is shown as well, so that an empty row does not keep the previous row's help.
  mes_show(text);
  return 0;
}

// Whatever the message, a list that is still alive afterwards asks its window for a rebuild, so
// the cases only change the state.
int itemselect_message(TaskMsg* msg) {
  Task* task = msg->target;
  MenuState* m = state_of(task);
  Task* input = task_find_child(task, &tas_ctr_selectinput);
  switch (msg->code) {
    case MENU_DECIDE: {
      FloorObject* object = m->page_objects[m->cursor];
      // The cursor may stand on an empty row, where deciding does nothing.
      if (object) to_parent(task, MENU_ITEM_CHOSEN, &object, sizeof object);
      break;
    }
    case MENU_CANCEL:
      help_clear();
      to_parent(task, MENU_ITEM_CANCELLED);
      break;
    case MENU_MOVE: {
      const Direction d = menu_move_of(msg);
      if (d.dx != 0) {
        play_sound_effect(SE_BLIP);
        // Pages come round at both ends; with 3 pages, a step right from page 2 leads to page 0.
        // The row is kept.
        m->page = menu_wrap(m->page + d.dx, player_unit->player->pages);
      }
      m->cursor = menu_wrap(m->cursor + d.dy, MENU_PAGE_ROWS);
      break;
    }
    case MENU_MOVE_REPEAT:
      // A held key moves rows only and stops at the first or last, where a single press would come
      // round.
      m->cursor = std::clamp(m->cursor + menu_move_of(msg).dy, 0, MENU_PAGE_ROWS - 1);
      break;
    case MENU_DETAIL: {
      FloorObject* object = m->page_objects[m->cursor];
      open_details(task, object, inventory);
      break;
    }
    case REPLY_BACK:
      task_kill(msg->sender);
      task_resume(task);
      break;
    case MENU_LIST_HIDE:
      // Only the input child is paused here; the list's own task is left as it is.
      m->active = 0;
      // The window keeps drawing while the list itself is paused.
      task_resume(task_find_child(task, &tas_scr_itemtextput));
      task_pause(input);
      break;
    case MENU_LIST_SHOW:
      m->active = 1;
      task_resume(input);
      break;
    default: break;
  }
  // The answer may have closed the whole menu.
  if (task->state != TASK_DEAD)
    task_send(task, task_find_child(task, &tas_scr_itemtextput), WINDOW_REBUILD, nullptr, 0);
  return 0;
}

// ---- action list ----------------------------------------------------------------------------------

int actionselect_init(Task* task) {
  const ActionListArgs args = creation_data<ActionListArgs>(task, ActionListArgs{nullptr, 0});
  MenuState* m = menu_state_create(task);
  m->object = args.object;
  m->carried = args.carried;
  m->cursor = 0;
  m->active = 1;
  // Worked out once at opening and kept in the state, because the calculation switches equipment
  // and should not run on each frame.
  equipment_preview(m->object, m->preview);
  m->action_count = action_list_build(m->object, m->carried == 1, m->actions);
  menu_open(task, &tas_scr_actiontextput, m);
  return 0;
}

int actionselect_frame(Task* task) {
  if (help_line_on != 1) return 0;
  const MenuState* m = state_of(task);
  const FloorObject* o = m->object;
  char text[ITEM_HELP_SIZE] = "";
  // An empty action list gives -1, which matches no action, so the plain help text is shown.
  const int action = m->action_count > 0 ? m->actions[m->cursor] : -1;
  const int category = is_item(o) ? item_category(o) : -1;
  const Unit* p = player_unit;
  // Figures appear only for an identified weapon or shield. An unidentified one falls through to
  // item_help_text, and so does one whose preview[0] is -1, meaning that no preview was made.
  if ((action == ACTION_EQUIP || action == ACTION_TAKE_OFF) && is_item(o) && o->item->identified == 1 &&
      (category == CAT_WEAPON || category == CAT_SHIELD) && m->preview[0] != -1) {
    if (category == CAT_WEAPON)
      std::snprintf(text, sizeof text, "攻撃力：%3d→%3d　　命中率：%3d→%3d? ?%s", p->attack, m->preview[0],
                    p->hit, m->preview[1], MENU_DETAIL_NOTE);
    else
      std::snprintf(text, sizeof text, "防御率：%3d→%3d　　回避率：%3d→%3d? ?%s", p->defence,
                    m->preview[2], p->evasion, m->preview[3], MENU_DETAIL_NOTE);
  } else if (o) {
    item_help_text(o, text);
  }
  mes_show(text);
  return 0;
}

int actionselect_message(TaskMsg* msg) {
  Task* task = msg->target;
  MenuState* m = state_of(task);
  switch (msg->code) {
    // These messages carry no data: the parent reads the object, action and cursor from the
    // sender's state, so the list has to stay alive until then.
    case MENU_DECIDE: to_parent(task, MENU_ACTION_CHOSEN); break;
    case MENU_CANCEL: to_parent(task, MENU_ACTION_BACK); break;
    case MENU_DETAIL: to_parent(task, MENU_ITEM_DETAILS); break;
    case MENU_MOVE:
      m->cursor = menu_wrap(m->cursor + menu_move_of(msg).dy, m->action_count);
      break;
    case MENU_MOVE_REPEAT:
      // The guard is needed because std::clamp is undefined when the upper bound, here -1 for an
      // empty list, is below the lower one. menu_wrap handles that case itself.
      if (m->action_count > 0) m->cursor = std::clamp(m->cursor + menu_move_of(msg).dy, 0, m->action_count - 1);
      break;
    default: break;
  }
  return 0;
}

// ---- yes/no box ---------------------------------------------------------------------------------

int yesno_init(Task* task) {
  const char* question = creation_data<const char*>(task, nullptr);
  MenuState* m = menu_state_create(task);
  // The text is copied into the state, where the window finds it; without a question it stays
  // empty.
  if (question) std::snprintf(m->text, sizeof m->text, "%s", question);
  m->cursor = 0;
  menu_open(task, &tas_scr_yesnoput, m);
  return 0;
}

int yesno_end(Task*) {
  mes_clear();
  return 0;
}

int yesno_message(TaskMsg* msg) {
  Task* task = msg->target;
  MenuState* m = state_of(task);
  switch (msg->code) {
    case MENU_DECIDE:
      if (m->cursor == 0) {
        play_sound_effect(SE_SELECT);
        to_parent(task, MENU_YES);
      } else {
        to_parent(task, MENU_NO);
      }
      break;
    // Cancelling counts as "no". The box stays open after either answer until its parent kills it.
    case MENU_CANCEL: to_parent(task, MENU_NO); break;
    case MENU_MOVE:
    case MENU_MOVE_REPEAT:
      // The two choices lie side by side, so dx moves between them, and it stops at the ends.
      m->cursor = std::clamp(m->cursor + menu_move_of(msg).dx, 0, 1);
      break;
    default: break;
  }
  return 0;
}

// The first equipped item of a category in inventory order, and the counts of worn weapons and
// shields.
FloorObject* first_equipped(int category) {
  for (int i = 0; i < inventory->count; ++i) {
    FloorObject* o = static_cast<FloorObject*>(inventory->items[i]);
    if (is_item(o) && o->item->equipped && item_category(o) == category) return o;
  }
  // With no such item worn this is null, which equipment_stats_pair takes as nothing to remove.
  return nullptr;
}

int equipped_count(int category) {
  int n = 0;
  for (int i = 0; i < inventory->count; ++i) {
    const FloorObject* o = static_cast<const FloorObject*>(inventory->items[i]);
    if (is_item(o) && o->item->equipped && item_category(o) == category) ++n;
  }
  return n;
}

}  // namespace

void look_describe(MenuState* m, Task* look) {
  // Both are cleared first, so at most one is set on return and no pointer from an earlier cell
  // remains.
  m->unit = nullptr;
  m->object = nullptr;
  const Unit* p = player_unit;
  int x1, y1, x2, y2;
  if (p->abilities[ABIL_LIGHT] != 0) {
    // This box of 21 x 11 cells is wider than the cursor's reach of 4 and 3, so with light each
    // cell it can point at is in view.
    x1 = p->x - 10;
    x2 = p->x + 10;
    y1 = p->y - 5;
    y2 = p->y + 5;
  } else {
    surroundings_box(p->x, p->y, &x1, &y1, &x2, &y2);
  }
  const int x = p->x + m->aux_a, y = p->y + m->aux_b;
  const bool in_view = x >= x1 && x <= x2 && y >= y1 && y <= y2;
  Unit* unit = unit_at_cell(x, y, nullptr);
  // A defeated unit is passed over, so an object on its cell can be described.
  if (unit && unit->defeated) unit = nullptr;
  // A unit that is out of view or unseen falls through to the object test below, and its presence
  // is not given away.
  if (unit && in_view &&
      (unit->abilities[ABIL_INVISIBLE] == 0 || p->abilities[ABIL_SEE_INVISIBLE] != 0)) {
    // A dragon's body parts stand for its core while the core lives.
    auto core_of = [](Unit* u, int part_a, int part_b, int core) {
      const int row = unit_row_index(u);
      if (row != part_a && row != part_b) return u;
      // Without a core in unit_list the body part is described as itself.
      for (int i = 0; i < unit_list->count; ++i) {
        Unit* c = static_cast<Unit*>(unit_list->items[i]);
        if (unit_row_index(c) == core) return c;
      }
      return u;
    };
    unit = core_of(unit, MONSTER_ICE_DRAGON + 1, MONSTER_ICE_DRAGON + 2, MONSTER_ICE_DRAGON);
    unit = core_of(unit, MONSTER_FIRE_DRAGON + 1, MONSTER_FIRE_DRAGON + 2, MONSTER_FIRE_DRAGON);
    m->unit = unit;
    const PlayerData* pd = p->player;
    if (unit == p && player_is_hero(pd) && p->abilities[ABIL_NO_MONOLOGUE] == 0)
      mes_show("わたしこそ しんの ゆうしゃだ！");
    else
      mes_show(unit_name(unit));
    if (unit->kind == UNIT_MONSTER) task_send(look, dungeon_task, ENEMY_STATUS_SHOW, &unit, sizeof unit);
    return;
  }
  // A trap that is neither noticed nor revealed by ABIL_TRAP_SIGHT reads as an empty cell, so the
  // cursor cannot be used to find it. Trap search sets that noticed flag.
  FloorObject* object = floor_object_at(x, y);
  if (object && in_view &&
      !(object->class_ == OBJECT_TRAP && object->noticed == 0 && p->abilities[ABIL_TRAP_SIGHT] == 0)) {
    m->object = object;
    mes_show(item_name(object));
    task_send(look, dungeon_task, ENEMY_STATUS_HIDE, nullptr, 0);
    return;
  }
  mes_clear();
  task_send(look, dungeon_task, ENEMY_STATUS_HIDE, nullptr, 0);
}

// Sorts by moving each category in turn to the end of the list, which keeps the order within a
// category: grass A, meat, grass B becomes A, B, meat after the meat pass and meat, A, B after the
// grass pass. Categories not in ORDER, such as CAT_ARROW, are never moved and end up in front.
void sort_inventory() {
  static const int ORDER[] = {CAT_MEAT,  CAT_GRASS, CAT_SCROLL,      CAT_STAFF, CAT_BREAD, CAT_MANA,
                              CAT_WEAPON, CAT_SHIELD, CAT_RING, CAT_MAGIC_STONE, CAT_ORB, CAT_SPECIAL};
  for (int category : ORDER) {
    // The count is fixed for the pass, so each item is looked at once; without that limit the
    // moved items would be met again at the end.
    const int count = inventory->count;
    int at = 0;
    for (int visited = 0; visited < count; ++visited) {
      FloorObject* o = static_cast<FloorObject*>(inventory->items[at]);
      if (item_category(o) == category) {
        plist_remove_at(inventory, at);
        plist_append(inventory, o);
      } else {
        // Advances only when nothing was removed, since a removal brings the next item to this
        // place.
        ++at;
      }
    }
  }
}

// The buffer must hold ITEM_HELP_SIZE bytes. It is emptied first, so null or an object without
// data leaves valid empty text.
void item_help_text(const FloorObject* o, char* text) {
  text[0] = 0;
  if (!o) return;
  if (o->class_ == OBJECT_TRAP) {
    if (o->trap) std::snprintf(text, ITEM_HELP_SIZE, "%s", o->trap->description);
    return;
  }
  if (!is_item(o) || !o->item->kind_row) return;
  const ItemRow* kind = o->item->kind_row;
  // An unknown kind gives away nothing, not even that it might be a unique item.
  if (kind_knowledge(kind).kind_identified != 1) {
    std::snprintf(text, ITEM_HELP_SIZE, "識別されていない。");
    return;
  }
  const ItemData* item = o->item;
  // The index is checked against the table before use. An item that is unidentified, or whose
  // index is out of range, gets its kind's description.
  const bool unique = item->identified == 1 && item->rarity == 2 && item->unique_index >= 0 &&
                      item->unique_index < UNIQUE_ITEM_SLOTS;
  std::snprintf(text, ITEM_HELP_SIZE, "%s",
                unique ? unique_item_table[item->unique_index].description : kind->description);
  if (item->identified == 1 && permits(o, ACTION_DETAILS)) {
    // The note stands on the message window's third line.
    const bool one_line = text_locate(0, 11, 50, 12, text, nullptr, nullptr) == nullptr;
    const size_t used = std::strlen(text);
    // A one-line description gets "? ?" in front of the note, a longer one just "?", which puts
    // the note in the same place for both. The size left after the text limits the write.
    std::snprintf(text + used, ITEM_HELP_SIZE - used, "?%s%s", one_line ? " ?" : "", MENU_DETAIL_NOTE);
  }
}

// Finds the values by really switching the equipped flags and having the player recalculated, then
// undoing both. Either item may be null, but they must not be the same object: the second saved
// flag would then be the 1 written here, and it is restored last.
void equipment_stats_pair(FloorObject* put_on, FloorObject* take_off, int32_t* attack, int32_t* hit,
                          int32_t* defence, int32_t* evasion) {
  Unit* p = player_unit;
  // Kept aside because recalculating with other equipment can change them, and a preview must not
  // cost the player anything.
  const int32_t hp = p->hp, mp = p->mp;
  uint8_t on_before = 0, off_before = 0;
  if (is_item(put_on)) {
    on_before = put_on->item->equipped;
    put_on->item->equipped = 1;
  }
  if (is_item(take_off)) {
    off_before = take_off->item->equipped;
    take_off->item->equipped = 0;
  }
  player_equip_abilities();
  *attack = p->attack;
  *hit = p->hit;
  *defence = p->defence;
  *evasion = p->evasion;
  if (is_item(put_on)) put_on->item->equipped = on_before;
  if (is_item(take_off)) take_off->item->equipped = off_before;
  // The flags have to be back before this call, as it rebuilds the player's real values from them.
  player_equip_abilities();
  p->hp = hp;
  p->mp = mp;
}

void equipment_preview(FloorObject* o, int32_t preview[4]) {
  // Each early return below leaves -1 in all four, which the action list reads as "no preview".
  for (int i = 0; i < 4; ++i) preview[i] = -1;
  const int category = is_item(o) ? item_category(o) : -1;
  if (category != CAT_WEAPON && category != CAT_SHIELD) return;
  const Unit* p = player_unit;
  const bool two_weapons = p->abilities[ABIL_TWO_WEAPONS] != 0;
  const bool two_shields = p->abilities[ABIL_TWO_SHIELDS] != 0;
  const int worn_weapons = equipped_count(CAT_WEAPON), worn_shields = equipped_count(CAT_SHIELD);
  int32_t* out = preview;
  if (o->item->equipped) {
    // For a worn item the preview shows the values after taking it off.
    equipment_stats_pair(nullptr, o, &out[0], &out[1], &out[2], &out[3]);
  } else if ((category == CAT_WEAPON && two_weapons) || (category == CAT_SHIELD && two_shields)) {
    // Worn beside what is already worn, as equipping decides.
    if (worn_weapons + worn_shields > 1) return;
    equipment_stats_pair(o, nullptr, &out[0], &out[1], &out[2], &out[3]);
  } else if ((two_weapons && worn_weapons > 1) || (two_shields && worn_shields > 1)) {
    // Reached when, for example, a shield is looked at while two weapons are worn: again it is
    // open which one would go.
    return;
  } else {
    // The plain swap with the worn item of the same category, or just putting it on when none is
    // worn.
    equipment_stats_pair(o, first_equipped(category), &out[0], &out[1], &out[2], &out[3]);
  }
}

// Fills actions in ascending action number, which is also the order of the rows, and returns how
// many there are. A result of 0 means nothing can be done, and callers must then not read actions.
int action_list_build(const FloorObject* o, bool carried, int32_t actions[MENU_ACTIONS_MAX]) {
  int count = 0;
  if (!o) return 0;
  if (o->class_ == OBJECT_TRAP) {
    // Traps have no permissions table, so their two actions are fixed.
    actions[count++] = ACTION_STEP_ON;
    actions[count++] = ACTION_DISARM;
    return count;
  }
  if (!is_item(o) || !o->item->kind_row) return 0;
  const bool equipped = o->item->equipped != 0;
  for (int n = 0; n < ITEM_ACTION_COUNT; ++n) {
    // The kind's permission comes first; the switch can only take away from what it allows.
    if (!permits(o, n)) continue;
    bool listed = true;
    switch (n) {
      case ACTION_PICK_UP: listed = !carried; break;
      // Of putting on and taking off at most one is listed, and neither for an item on the floor.
      case ACTION_EQUIP: listed = carried && !equipped; break;
      case ACTION_TAKE_OFF: listed = carried && equipped; break;
      case ACTION_SELF: listed = player_unit->abilities[ABIL_SELF_COMMAND] != 0; break;
      case ACTION_PUT: listed = carried; break;
      // Naming is offered only until the kind is identified, as the real name then replaces the
      // given one.
      case ACTION_NAME: listed = kind_knowledge(o->item->kind_row).kind_identified != 1; break;
      case ACTION_DETAILS: listed = false; break;  // opened with the menu button instead
      default: break;
    }
    if (listed) actions[count++] = n;
  }
  return count;
}

const TaskType tas_ctr_look = {1, look_init, look_frame, nullptr, look_message, "tas_ctr_look"};
const TaskType tas_ctr_chara_info = {1, chara_info_init, nullptr, nullptr, info_page_message,
                                     "tas_ctr_chara_info"};
const TaskType tas_ctr_object_info = {1, object_info_init, nullptr, nullptr, info_page_message,
                                      "tas_ctr_object_info"};
const TaskType tas_ctr_under = {1, under_init, nullptr, nullptr, under_message, "tas_ctr_under"};
// Has no frame function: the help lines come from the item and action lists it opens.
const TaskType tas_ctr_itemselectexe = {1, itemselectexe_init, nullptr, nullptr, itemselectexe_message,
                                        "tas_ctr_itemselectexe"};
const TaskType tas_ctr_itemselect = {1, itemselect_init, itemselect_frame, nullptr, itemselect_message,
                                     "tas_ctr_itemselect"};
const TaskType tas_ctr_actionselect = {1, actionselect_init, actionselect_frame, nullptr,
                                       actionselect_message, "tas_ctr_actionselect"};
// The yes/no box has an end function so that its question leaves the message window whichever way
// it was answered.
const TaskType tas_ctr_yesnoselect = {1, yesno_init, nullptr, yesno_end, yesno_message,
                                      "tas_ctr_yesnoselect"};
