/*
 * Runs four tasks opened from the dungeon menu: the held-button map, the settings table, the arrow
 * list and the skill list. For the three lists, init builds a MenuState and opens a drawing task,
 * input arrives as messages that move the cursor or decide, and the frame handler refreshes the
 * help line. A task finishes by sending its parent a reply that says whether a turn was spent. The
 * map and settings tasks suspend replay recording while open, so each must restore it before
 * replying.
 */
#include "dungeon/menu_skills.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "core/play_notes.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "data/skill_table.h"
#include "dungeon/action_starts.h"
#include "dungeon/conditions.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_objects.h"
#include "dungeon/item_actions.h"
#include "dungeon/input.h"
#include "dungeon/menu.h"
#include "dungeon/player_actions.h"
#include "dungeon/units.h"
#include "files/replay.h"
#include "files/rules.h"
#include "files/settings.h"
#include "screen/mes_window.h"
#include "screen/startup.h"

namespace {

// Also the number of consecutive item_table rows from ITEM_ARROW_FIRST that the list reads: cursor
// i stands for arrow_stacks[i] and takes its help text from row ITEM_ARROW_FIRST + i.
constexpr int ARROW_STACKS = 6;
// This and the next constant are indices into PlayerData::no_use. The entry is zeroed only once a
// shot or skill has passed its checks, so a refused attempt leaves it as it was.
constexpr int NO_USE_ARROWS = 3;
constexpr int NO_USE_SKILLS = 8;
constexpr int SETTINGS_ROWS = 6;

// Valid only in tasks whose init called menu_state_create. The map shortcut keeps a single byte in
// work and must not be read through this.
MenuState* state_of(Task* task) { return static_cast<MenuState*>(task->work); }

void to_parent(Task* task, int code) { task_send(task, task->parent, code, nullptr, 0); }

// With the help line switched off these lists write no help, so whatever the message window holds
// is left there.
void help_clear() {
  if (help_line_on == 1) mes_clear();
}

// Tests replay_state, not replay_recording, so it stays true while a task here has recording
// suspended. The closing code relies on that to know it must set replay_recording back to 1.
bool recording() { return replay_state == REPLAY_RECORDING; }

// ---- map shortcut -------------------------------------------------------------------------------

// The work byte is set whenever the held map button was seen since the last frame.
int mapput_init(Task* task) {
  // The work pointer is replaced by a one-byte flag. It starts at 1 so that the first frame
  // doesn't take the button for released before the key reader has reported anything.
  std::free(task->work);
  uint8_t* seen = static_cast<uint8_t*>(mem_alloc(1));
  *seen = 1;
  task->work = seen;
  // A replay holds the press alone; the big map is only shown while a player holds the button.
  if (replay_state == REPLAY_PLAYING) {
    to_parent(task, REPLY_NO_TURN);
    return 0;
  }
  // The held button is not part of the recorded run: only the first press is.
  if (recording()) replay_recording = 0;
  task_send(task, dungeon_task, BIGMAP_FULL, nullptr, 0);
  // A plain key reader: the map listens for its own button only. The dungeon's command reader
  // would act on the other keys pressed meanwhile (the held-move flag, a confused direction
  // drawn from the game generator), none of which a replay sees.
  task_create(task, &tas_exe_keyinput, TASK_RUNNING, nullptr, 0);
  return 0;
}

// The key reader runs before this task in a frame, so the map closes on the first frame on
// which the button is up.
int mapput_frame(Task* task) {
  // Each frame consumes the flag and the next message must set it again. One frame without a map
  // message therefore ends the task: recording resumes first, then the overlay map returns and the
  // parent is answered.
  uint8_t* seen = static_cast<uint8_t*>(task->work);
  if (*seen == 1) {
    *seen = 0;
    return 0;
  }
  if (recording()) replay_recording = 1;
  task_send(task, dungeon_task, BIGMAP_OVERLAY, nullptr, 0);
  to_parent(task, REPLY_NO_TURN);
  return 0;
}

// Three consecutive command codes, CMD_MAP to CMD_MAP + 2, count as the button being held; other
// messages are ignored.
int mapput_message(TaskMsg* msg) {
  if (msg->code >= CMD_MAP && msg->code <= CMD_MAP + 2) *static_cast<uint8_t*>(msg->target->work) = 1;
  return 0;
}

// ---- settings -----------------------------------------------------------------------------------

const char* const SETTINGS_HELP[SETTINGS_ROWS][3] = {
    {"アイテム名を入力する時に一覧から名前を選択します。", "アイテム名を入力する時にキーボードから直接入力します。", ""},
    {"ゲーム画面をフルスクリーンにします。", "ゲーム画面をウインドウにします。", ""},
    {"効果音を『有り』にします。", "効果音を『無し』にします。", ""},
    {"サウンドを『有り』にします。", "サウンドを『無し』にします。", ""},
    {"ＦＰＳの表示を『有り』にします。", "ＦＰＳの表示を『無し』にします。", ""},
    {"画面の書き換えを毎回行います。一番滑らかに動きます。",
     "画面の書き換えを２回に１回行います。ややカクカクになります。",
     "画面の書き換えを４回に１回行います。かなりカクカクになります。"},
};

// The state is created before the replay check, so the frame and message handlers find valid work
// even when the task answers its parent at once. Recording stays suspended until MENU_CANCEL, the
// one message that leaves the table.
int systemsetting_init(Task* task) {
  MenuState* m = menu_state_create(task);
  m->aux_a = 0;  // column
  m->aux_b = 0;  // row
  // Settings are changed from the playback menu (which leaves the replay state), never from a
  // replay's command menu.
  if (replay_state == REPLAY_PLAYING) {
    to_parent(task, REPLY_NO_TURN);
    return 0;
  }
  if (recording()) replay_recording = 0;
  play_sound_effect(SE_SELECT);
  menu_open(task, &tas_scr_systemsetting_textput, m);
  return 0;
}

int systemsetting_frame(Task* task) {
  const MenuState* m = state_of(task);
  // The bounds test protects the table lookup. The empty third text of the two-choice rows isn't
  // reached through the cursor, because settings_cursor_move holds those rows to columns 0 and 1.
  if (help_line_on == 1 && m->aux_b >= 0 && m->aux_b < SETTINGS_ROWS && m->aux_a >= 0 && m->aux_a < 3)
    mes_show(SETTINGS_HELP[m->aux_b][m->aux_a]);
  return 0;
}

// Column 0 means on and column 1 off for the plain switches. The row numbers must match the order
// of SETTINGS_HELP.
void settings_decide(int row, int column) {
  const uint8_t on = column == 0 ? 1 : 0;
  switch (row) {
    case 0: name_entry_select = on; break;
    case 1:
      // Only a real switch reloads: every image and font is gone after it.
      if (column == 0 && window_mode == 1) game_switch_window_mode(0);
      else if (column == 1 && window_mode == 0) game_switch_window_mode(1);
      break;
    case 2: sound_on = on; break;
    case 3:
      // Choosing the value already set does nothing, so the music isn't disturbed. The flag is
      // stored first because bgm_play has to run with the new value.
      if (music_on != on) {
        music_on = on;
        bgm_play(BGM_REAPPLY);
      }
      break;
    case 4: fps_display = on; break;
    // Columns 0, 1 and 2 give steps of 1, 2 and 4, matching the help texts: redraw every time,
    // every second time, every fourth time.
    case 5: frame_step = column == 0 ? 1 : column == 1 ? 2 : 4; break;
    default: break;
  }
}

int systemsetting_message(TaskMsg* msg) {
  Task* task = msg->target;
  MenuState* m = state_of(task);
  switch (msg->code) {
    case MENU_DECIDE:
      play_sound_effect(SE_EQUIP_ARROW);
      settings_decide(m->aux_b, m->aux_a);
      break;
    case MENU_CANCEL:
      help_clear();
      if (recording()) replay_recording = 1;
      to_parent(task, REPLY_NO_TURN);
      break;
    case MENU_MOVE:
    case MENU_MOVE_REPEAT: {
      const Direction d = menu_move_of(msg);
      settings_cursor_move(m, d.dx, d.dy, msg->code == MENU_MOVE);
      break;
    }
    default: break;
  }
  return 0;
}

// ---- arrow list ---------------------------------------------------------------------------------

int arrowselect_init(Task* task) {
  MenuState* m = menu_state_create(task);
  m->cursor = std::clamp(player_unit->player->arrow_cursor, 0, ARROW_STACKS - 1);
  play_sound_effect(SE_SELECT);
  menu_open(task, &tas_scr_arrowtextput, m);
  return 0;
}

int arrowselect_frame(Task* task) {
  if (help_line_on == 1) mes_show(item_table[ITEM_ARROW_FIRST + state_of(task)->cursor].description);
  return 0;
}

// Remembers the cursor for the next opening. It runs on every way of closing, so it tolerates a
// task without work and a player who is already gone.
int arrowselect_end(Task* task) {
  if (task->work && player_unit) player_unit->player->arrow_cursor = state_of(task)->cursor;
  return 0;
}

// The checks come before anything is changed, so an empty slot only sounds the refusal and the
// list stays usable. After them the input task is killed, which keeps a second decision from
// arriving during the flight. The parent is answered later, when the shot sends REPLY_TURN_SPENT.
void shoot_arrow(Task* task, Task* input) {
  PlayerData* p = player_unit->player;
  FloorObject* stack = p->arrow_stacks[state_of(task)->cursor];
  if (!stack || !stack->item || stack->item->count <= 0) {
    play_sound_effect(SE_BAD);
    return;
  }
  task_kill(input);
  task_pause(task);
  // The list stays on screen while the arrow flies.
  task_resume(task_find_child(task, &tas_scr_arrowtextput));
  task_send(task, dungeon_task, OVERLAYS_SHOW, nullptr, 0);
  help_clear();
  p->no_use[NO_USE_ARROWS] = 0;
  // The flying arrow is a new object with a count of 1, separate from the stack: a stack of 5
  // becomes 4. A stack that drops to 0 keeps its slot and is refused by the count test next time.
  stack->item->count -= 1;
  play_note(NOTE_ITEM_ACTION, stack, ITEM_ACTION_SHOOT);
  FloorObject* arrow = item_create(item_kind(stack));
  arrow->noticed = 1;
  arrow->item->count = 1;
  action_start_arrow_shot(task, arrow, player_unit);
}

int arrowselect_message(TaskMsg* msg) {
  Task* task = msg->target;
  MenuState* m = state_of(task);
  switch (msg->code) {
    case MENU_DECIDE: shoot_arrow(task, task_find_child(task, &tas_ctr_selectinput)); break;
    case REPLY_TURN_SPENT:
      task_kill(msg->sender);
      to_parent(task, REPLY_TURN_SPENT);
      break;
    case MENU_CANCEL:
      help_clear();
      to_parent(task, REPLY_NO_TURN);
      break;
    // A fresh press wraps and a held key stops at the ends: moving down from slot 5 goes to 0 on a
    // press but stays at 5 on a repeat.
    case MENU_MOVE: m->cursor = menu_wrap(m->cursor + menu_move_of(msg).dy, ARROW_STACKS); break;
    case MENU_MOVE_REPEAT: m->cursor = std::clamp(m->cursor + menu_move_of(msg).dy, 0, ARROW_STACKS - 1); break;
    default: break;
  }
  return 0;
}

// ---- skill list ---------------------------------------------------------------------------------

int skill_under_cursor(const MenuState* m) {
  const int index = MENU_PAGE_ROWS * m->page + m->cursor;
  if (index < 0 || index >= PLAYER_SKILLS) return SKILL_NONE;
  return player_unit->player->skills[index];
}

int skillselect_init(Task* task) {
  const PlayerData* p = player_unit->player;
  MenuState* m = menu_state_create(task);
  m->page_count = skill_list_last_page();
  // A list that lost skills since it was last open keeps its cursor on the pages it still has.
  m->page = std::clamp(p->skill_page, 0, m->page_count);
  m->cursor = std::clamp(p->skill_cursor, 0, MENU_PAGE_ROWS - 1);
  m->active = 0;
  // The opener's task type decides the mode, which later selects the checks in skill_decide and
  // the reply to a cancel. A missing parent counts as the plain menu.
  const TaskType* opener = task->parent ? task->parent->type : nullptr;
  m->skill_mode = opener == &tas_exe_eff_double_cast ? SKILL_LIST_DOUBLE_CAST
                  : opener == &tas_exe_eff_enchant   ? SKILL_LIST_ENCHANT
                                                     : SKILL_LIST_MENU;
  if (player_unit->abilities[ABIL_SKILL_SEAL] != 0) {
    play_sound_effect(SE_BAD);
    mes_add("スキルは封印されている。");
    to_parent(task, REPLY_NO_TURN);
    return 0;
  }
  if (m->skill_mode == SKILL_LIST_MENU) play_sound_effect(SE_SELECT);
  menu_open(task, &tas_scr_skilltextput, m);
  return 0;
}

int skillselect_frame(Task* task) {
  if (help_line_on != 1) return 0;
  const MenuState* m = state_of(task);
  if (m->active == 1) {
    mes_show("挿入先を選択してください。");
    return 0;
  }
  const int s = skill_under_cursor(m);
  if (s < 0 || s >= SKILL_COUNT) return 0;
  if (s == SKILL_MIMIC) {
    int mimicked = player_unit->player->mimic_skill;
    // An unset or invalid mimic_skill falls back to SKILL_MIMIC itself, which keeps the table
    // lookup in range.
    if (mimicked < 0 || mimicked >= SKILL_COUNT) mimicked = SKILL_MIMIC;
    char text[2 * sizeof skill_table[0].description];
    std::snprintf(text, sizeof text, "%.255s?%.255s", rules_skill(s).description, rules_skill(mimicked).description);
    mes_show(text);
  } else {
    mes_show(rules_skill(s).description);
  }
  return 0;
}

// Closing during a move can store the extra row past the page; the clamp in skillselect_init
// brings it back into range.
int skillselect_end(Task* task) {
  if (!task->work || !player_unit) return 0;
  const MenuState* m = state_of(task);
  player_unit->player->skill_page = m->page;
  player_unit->player->skill_cursor = m->cursor;
  return 0;
}

// Checks run from cheapest to MP, and nothing is spent or reset until all have passed. Unlike the
// arrow list, a refusal here closes the list by answering REPLY_NO_TURN; only an empty row leaves
// it open.
void skill_decide(Task* task, MenuState* m) {
  Unit* player = player_unit;
  const int s = skill_under_cursor(m);
  // Past the last skill nothing is chosen, whoever opened the list.
  if (s < 0 || s >= SKILL_COUNT) return;
  if (m->skill_mode == SKILL_LIST_DOUBLE_CAST && s == SKILL_DOUBLE_CAST) {
    play_sound_effect(SE_BAD);
    to_parent(task, REPLY_NO_TURN);
    return;
  }
  if (m->skill_mode == SKILL_LIST_ENCHANT && skill_table[s].enchant_effect == nullptr) {
    play_sound_effect(SE_BAD);
    to_parent(task, REPLY_NO_TURN);
    return;
  }
  const int cost = skill_mp_cost(s, player);
  if (player->mp < cost) {
    play_sound_effect(SE_BAD);
    mes_add("ＭＰが足りない。");
    to_parent(task, REPLY_NO_TURN);
    return;
  }
  player->player->no_use[NO_USE_SKILLS] = 0;
  task_pause(task);
  // The list stays on screen while the skill acts.
  task_resume(task_find_child(task, &tas_scr_skilltextput));
  if (m->skill_mode == SKILL_LIST_ENCHANT) {
    // An enchantment already in effect keeps its skill, but the MP is paid and the turn spent all
    // the same.
    if (player->abilities[ABIL_ENCHANT] == 0) player->enchant_skill = s;
    player->mp -= cost;
    to_parent(task, REPLY_TURN_SPENT);
    return;
  }
  help_clear();
  use_skill(task, player, s);
}

// While a skill is being moved, cancel only drops the move and returns the cursor to the row it
// was picked up from. Otherwise it closes the list, and an effect that opened it gets REPLY_BACK
// in place of REPLY_NO_TURN.
void skill_cancel(Task* task, MenuState* m) {
  if (m->active == 1) {
    m->active = 0;
    m->page = m->aux_a;
    m->cursor = m->aux_b;
    return;
  }
  help_clear();
  to_parent(task, m->skill_mode == SKILL_LIST_MENU ? REPLY_NO_TURN : REPLY_BACK);
}

int skillselect_message(TaskMsg* msg) {
  Task* task = msg->target;
  MenuState* m = state_of(task);
  // Read before the switch, so shortcuts and the start of a move use the skill that was under the
  // cursor when the message came.
  const int s = skill_under_cursor(m);
  const int rows = m->active == 1 ? MENU_PAGE_ROWS + 1 : MENU_PAGE_ROWS;  // row 11: after the last
  switch (msg->code) {
    case MENU_PAGE_LEFT:
      if (recording()) skill_shortcut_register(0, s);
      break;
    case MENU_PAGE_RIGHT:
      if (recording()) skill_shortcut_register(1, s);
      break;
    case MENU_DECIDE:
      if (m->active == 1) move_skill(m);
      else skill_decide(task, m);
      break;
    case REPLY_TURN_SPENT: to_parent(task, REPLY_TURN_SPENT); break;
    case MENU_CANCEL: skill_cancel(task, m); break;
    case MENU_MOVE: {
      const Direction d = menu_move_of(msg);
      if (d.dx != 0) {
        play_sound_effect(SE_BLIP);
        // page_count holds the last page's index, hence the + 1: with a value of 2 there are three
        // pages, and going right from page 2 leads to page 0. Held keys don't turn pages.
        m->page = menu_wrap(m->page + d.dx, m->page_count + 1);
      }
      m->cursor = menu_wrap(m->cursor + d.dy, rows);
      break;
    }
    case MENU_MOVE_REPEAT: m->cursor = std::clamp(m->cursor + menu_move_of(msg).dy, 0, rows - 1); break;
    case MENU_DETAIL:
      if (m->active == 1) {
        move_skill(m);
      } else if (s != SKILL_NONE) {
        play_sound_effect(SE_EQUIP_ARROW);
        m->active = 1;
        m->aux_a = m->page;
        m->aux_b = m->cursor;
      }
      break;
    default: break;
  }
  // The answer may have closed the whole menu.
  if (task->state != TASK_DEAD)
    task_send(task, task_find_child(task, &tas_scr_skilltextput), WINDOW_REBUILD, nullptr, 0);
  return 0;
}

}  // namespace

// Counts up to the first SKILL_NONE, so the skills must be stored without gaps; anything behind a
// gap would be invisible to paging and moving.
int skill_list_length() {
  const PlayerData* p = player_unit->player;
  int n = 0;
  while (n < PLAYER_SKILLS && p->skills[n] != SKILL_NONE) ++n;
  return n;
}

// Ten skills fit on page 0 and an eleventh opens page 1. An empty list gives -1 / MENU_PAGE_ROWS,
// which integer division truncates to 0, so page 0 exists even then.
int32_t skill_list_last_page() { return (skill_list_length() - 1) / MENU_PAGE_ROWS; }

// Registering the skill a slot already holds clears that slot. Otherwise the skill is first
// removed from the other two slots, so it never occupies more than one; k must be 0 to 2.
void skill_shortcut_register(int k, int skill) {
  if (skill == SKILL_NONE) return;
  int32_t* shortcuts = player_unit->player->shortcuts;
  if (shortcuts[k] == skill) {
    shortcuts[k] = SKILL_NONE;
    play_sound_effect(SE_EQUIP_ARROW);
    return;
  }
  for (int other = 0; other < 3; ++other)
    if (other != k && shortcuts[other] == skill) shortcuts[other] = SKILL_NONE;
  play_sound_effect(SE_EQUIP_ARROW);
  shortcuts[k] = skill;
}

// aux_a and aux_b hold the page and row where the skill was picked up, page and cursor the target.
// A target beyond the list is cut to count, which puts the skill last.
void move_skill(MenuState* m) {
  int32_t* list = player_unit->player->skills;
  const int held = MENU_PAGE_ROWS * m->aux_a + m->aux_b;
  const int count = skill_list_length();
  int place = std::min(MENU_PAGE_ROWS * m->page + m->cursor, count);
  int at = held;
  if (held >= 0 && held < count && held != place) {
    // Taken out, and put in just before the skill that was under the cursor.
    const int32_t skill = list[held];
    // Removing the skill shifts later ones down, so a target behind it drops by one. In A B C D E,
    // moving B (1) to E (4) gives place 3 and A C D B E; moving D (3) to B (1) gives A D B C E.
    // The ranges overlap, hence memmove.
    if (held < place) {
      place -= 1;
      std::memmove(&list[held], &list[held + 1], sizeof(int32_t) * static_cast<size_t>(place - held));
    } else {
      std::memmove(&list[place + 1], &list[place], sizeof(int32_t) * static_cast<size_t>(held - place));
    }
    list[place] = skill;
    at = place;
  }
  // The cursor follows the moved skill, so index 13 shows as page 1, row 3.
  m->page = at / MENU_PAGE_ROWS;
  m->cursor = at % MENU_PAGE_ROWS;
  m->active = 0;
  play_sound_effect(SE_EQUIP_ARROW);
}

// The row is settled before the column, because only row 5 has a third column: leaving it from
// column 2 lands on column 1.
void settings_cursor_move(MenuState* m, int dx, int dy, bool wrap) {
  m->aux_b = wrap ? menu_wrap(m->aux_b + dy, SETTINGS_ROWS) : std::clamp(m->aux_b + dy, 0, SETTINGS_ROWS - 1);
  const int last_column = m->aux_b == 5 ? 2 : 1;
  m->aux_a = std::clamp(m->aux_a + dx, 0, last_column);
}

// Handlers are listed as init, frame, end, message. This task and the settings have no end
// handler, as they keep no cursor between openings.
const TaskType tas_ctr_mapput_shortcut = {1, mapput_init, mapput_frame, nullptr, mapput_message,
                                          "tas_ctr_mapput_shortcut"};
const TaskType tas_ctr_systemsetting = {1, systemsetting_init, systemsetting_frame, nullptr,
                                        systemsetting_message, "tas_ctr_systemsetting"};
const TaskType tas_ctr_arrowselect = {1, arrowselect_init, arrowselect_frame, arrowselect_end,
                                      arrowselect_message, "tas_ctr_arrowselect"};
const TaskType tas_ctr_skillselect = {1, skillselect_init, skillselect_frame, skillselect_end,
                                      skillselect_message, "tas_ctr_skillselect"};
