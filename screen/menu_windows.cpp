/*
 * Draws the windows of the dungeon's menus and builds the pages of their lists. A list's init, and
 * for some lists WINDOW_REBUILD, runs a builder that writes text and row data into the
 * controller's MenuState; the frame functions read these together with the cursor. Moving the
 * cursor therefore needs no rebuild, while a new page or mode does. The command and playback menus
 * get a pointer to a bare cursor number in place of a MenuState. Window pictures go through
 * window_draw, which leaves blending off for the text and cursors drawn after it.
 */
#include "screen/menu_windows.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "data/item_table.h"
#include "data/picture_ids.h"
#include "data/skill_table.h"
#include "dungeon/conditions.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/item_actions.h"
#include "dungeon/menu_skills.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/anim_table.h"
#include "screen/mes_window.h"
#include "screen/startup.h"
#include "screen/text.h"

namespace {

// Applies to the window backgrounds; the frames are drawn unblended.
constexpr int WINDOW_ALPHA = 120;

// Has no line marks: the grid in replay_menuput_frame is 10 columns wide, five full-width
// characters, and the spaces pad each entry to that width so that the next one starts a new line.
const char* const REPLAY_MENU_TEXT = "アイテム　ステータスツリー　　フロア移動設定　　　終了";
// Six rows ended by "?". Their order must match rows 0 to 5 in systemsetting_textput_frame, which
// places its marks by row number.
const char* const SETTINGS_TEXT =
    "名前入力　　選択 入　力?スクリーン　Full Window?効果音　　　ＯＮ ＯＦＦ?サウンド　　ＯＮ ＯＦＦ?"
    "ＦＰＳ表示　ＯＮ ＯＦＦ?ＦＰＳ　　　1/1 1/2 1/4";
// Wraps without line marks: the 22 columns in menuput_frame hold 11 full-width characters, which
// are three names of three characters with a space between them. A name of another length would
// shift all the names after it.
const char* const MENU_TEXT = "罠探索　足　元　セーブ　矢　　道　具　ツリー見　る　スキル　設　定";

MenuState* state_of(Task* window) { return *static_cast<MenuState**>(window->work); }

void draw_cell(int image, int x, int y) { DrawImage(x, y, image_handles[image], 1); }

// The page label and the two arrows of a paged list; still arrows while the list has no focus.
void draw_page_header(MenuState* m, int label_x, int label_y, int arrow_x, int arrow_y, int gap,
                      bool animated) {
  DrawTextWithFont(label_x, label_y, m->label, PackColor(255, 255, 255), font_16, 0, 0);
  // The right arrow follows the label's width, so it moves when a page number gains a digit. The
  // label's x is not added here but is contained in gap: a label at 100 with a gap of 107 puts the
  // arrow 7 pixels after its end.
  const int right_x = MeasureTextWidth(m->label, static_cast<int>(std::strlen(m->label)), font_16, 0) + gap;
  if (animated) {
    draw_cell(anim_frame(ANIM_PAGE_LEFT, &m->arrow_left), arrow_x, arrow_y);
    draw_cell(anim_frame(ANIM_PAGE_RIGHT, &m->arrow_right), right_x, arrow_y);
  } else {
    draw_cell(IMAGE_PAGE_ARROW_LEFT, arrow_x, arrow_y);
    draw_cell(IMAGE_PAGE_ARROW_RIGHT, right_x, arrow_y);
  }
}

// Starts both arrow animations afresh, because the state can outlive a window and would otherwise
// carry on in the middle of one.
void reset_arrows(MenuState* m) {
  m->arrow_left = AnimState{};
  m->arrow_right = AnimState{};
}

// ---- command menu ---------------------------------------------------------------------------------

int menuput_frame(Task* task) {
  const int32_t c = **static_cast<int32_t**>(task->work);
  window_draw(IMAGE_MENU_WINDOW, 48, 72);
  text_put(4, 3, 26, 6, MENU_TEXT, 0, 0);
  // Nine entries, three to a row, 96 x 24 pixels apart: cursor 5 is column 2 of row 1, so its mark
  // lands at (249, 105).
  draw_cell(IMAGE_MENU_CURSOR + 1, 57 + 96 * (c % 3), 81 + 24 * (c / 3));
  window_draw(IMAGE_MENU_SUB_WINDOW, 44, 288);
  char info[256];
  // Composed anew each frame, which keeps the play time in the box running.
  menu_info_text(info, sizeof info);
  text_put(4, 12, 28, 14, info, 0, -4);
  return 0;
}

// ---- yes/no ---------------------------------------------------------------------------------------

int yesnoput_frame(Task* task) {
  MenuState* m = state_of(task);
  // Sent again each frame, which restarts the message window's display timer and keeps the
  // question up as long as this task runs.
  mes_show(m->text);
  draw_cell(IMAGE_YES_NO_CURSOR + 1, 17 + 308 * m->cursor, 433);
  return 0;
}

// ---- item list ------------------------------------------------------------------------------------

bool listed_in_mode(const FloorObject* o, int mode) {
  const int category = item_category(o);
  const bool equipped = o->item && o->item->equipped;
  switch (mode) {
    case 1: return category == CAT_MAGIC_STONE;
    case 3: return equipped && category == CAT_RING;
    case 4: return equipped && (category == CAT_WEAPON || category == CAT_SHIELD);
    case 6: return category == CAT_MEAT;
    case 7: return category == CAT_SCROLL;
    case 8: return category == CAT_STAFF;
    case 9: return !equipped && (category == CAT_RING || category == CAT_WEAPON || category == CAT_SHIELD);
    case 10: return o->item && o->item->cursed;
    default: return true;
  }
}

int itemtextput_init(Task* task) {
  MenuState* m = state_of(task);
  reset_arrows(m);
  item_list_build(m);
  return 0;
}

int itemtextput_frame(Task* task) {
  MenuState* m = state_of(task);
  window_draw(IMAGE_ITEM_WINDOW, 48, 72);
  text_put(4, 3, 36, 14, m->text, 0, 0);
  draw_page_header(m, 100, 56, 56, 48, 107, m->active == 1);
  // The cursor is drawn with or without focus, in cell 1 or cell 0, so the chosen row stays marked
  // when the list is inactive.
  draw_cell(IMAGE_ITEM_CURSOR + (m->active == 1 ? 1 : 0), 57, 81 + 24 * m->cursor);
  return 0;
}

// Rebuilds the page but leaves the arrow animations running; init alone resets them.
int itemtextput_message(TaskMsg* msg) {
  if (msg->code == WINDOW_REBUILD) item_list_build(state_of(msg->target));
  return 0;
}

// ---- action list ----------------------------------------------------------------------------------

int actiontextput_init(Task* task) {
  MenuState* m = state_of(task);
  reset_arrows(m);
  m->text[0] = 0;
  for (int i = 0; i < m->action_count; ++i) {
    const size_t used = std::strlen(m->text);
    std::snprintf(m->text + used, sizeof m->text - used, "%s?", item_action_table[m->actions[i]].name);
  }
  return 0;
}

int actiontextput_frame(Task* task) {
  MenuState* m = state_of(task);
  // A column of 96 x 24 pieces: top, one middle piece per further action, bottom.
  window_draw(IMAGE_ACTION_WINDOW + 0, 480, 72);
  // With 4 actions the top lies at y 72, the middle pieces at 96, 120 and 144, and the bottom at
  // 168.
  for (int i = 0; i < m->action_count - 1; ++i) window_draw(IMAGE_ACTION_WINDOW + 1, 480, 96 + 24 * i);
  window_draw(IMAGE_ACTION_WINDOW + 2, 480, 72 + 24 * m->action_count);
  // The whole list, one name per line.
  text_put(40, 3, 46, 3 + m->action_count + 1, m->text, 0, 0);
  draw_cell(IMAGE_ACTION_CURSOR + 1, 489, 81 + 24 * m->cursor);
  return 0;
}

// ---- one-item box ---------------------------------------------------------------------------------

int item1textput_frame(Task* task) {
  MenuState* m = state_of(task);
  window_draw(IMAGE_ONE_ITEM_WINDOW, 48, 72);
  // With no object the box and its cursor are still drawn, just without a name.
  if (m->object) text_put(4, 3, 36, 4, item_name(m->object), 0, 0);
  draw_cell(IMAGE_ITEM_CURSOR, 57, 81);
  return 0;
}

// ---- look cursor ----------------------------------------------------------------------------------

int lookcursorput_frame(Task* task) {
  const MenuState* m = state_of(task);
  // aux_a and aux_b are offsets in steps of 64 pixels from the middle of the 640 x 480 screen,
  // where (640 - 64) / 2 = 288 and (480 - 64) / 2 = 208. An offset of (-1, 2) gives (224, 336).
  draw_cell(IMAGE_LOOK_CURSOR + 1, 288 + 64 * m->aux_a, 208 + 64 * m->aux_b);
  return 0;
}

// ---- playback menu ---------------------------------------------------------------------------------

int replay_menuput_frame(Task* task) {
  const int32_t c = **static_cast<int32_t**>(task->work);
  window_draw(IMAGE_REPLAY_MENU_WINDOW, 48, 72);
  text_put(4, 3, 14, 9, REPLAY_MENU_TEXT, 0, 0);
  draw_cell(IMAGE_REPLAY_MENU_CURSOR + 1, 57, 81 + 24 * c);
  return 0;
}

// ---- arrow list -----------------------------------------------------------------------------------

int arrowtextput_init(Task* task) {
  MenuState* m = state_of(task);
  reset_arrows(m);
  arrow_list_build(m);
  return 0;
}

int arrowtextput_frame(Task* task) {
  MenuState* m = state_of(task);
  window_draw(IMAGE_ARROW_WINDOW, 72, 120);
  text_put(6, 5, 30, 11, m->text, 0, 0);
  draw_cell(IMAGE_ARROW_CURSOR + 1, 81, 129 + 24 * m->cursor);
  return 0;
}

// ---- skill list -----------------------------------------------------------------------------------

int skilltextput_init(Task* task) {
  MenuState* m = state_of(task);
  reset_arrows(m);
  skill_list_build(m);
  return 0;
}

int skilltextput_message(TaskMsg* msg) {
  if (msg->code == WINDOW_REBUILD) skill_list_build(state_of(msg->target));
  return 0;
}

int skilltextput_frame(Task* task) {
  MenuState* m = state_of(task);
  window_draw(IMAGE_SKILL_WINDOW, 96, 72);
  text_put(8, 3, 32, 14, m->text, 0, 0);
  draw_page_header(m, 148, 56, 104, 48, 155, true);
  if (m->active == 1) {
    // While active is 1 there are two marks: a fixed one on row aux_b, drawn only while its page
    // aux_a is the visible page, and the moving cursor, drawn 10 pixels higher than the usual
    // position.
    if (m->aux_a == m->page) draw_cell(IMAGE_SKILL_CURSOR, 105, 81 + 24 * m->aux_b);
    draw_cell(IMAGE_SKILL_CURSOR + 2, 105, 71 + 24 * m->cursor);
  } else {
    draw_cell(IMAGE_SKILL_CURSOR + 1, 105, 81 + 24 * m->cursor);
  }
  if (replay_state == REPLAY_RECORDING) {
    for (int k = 0; k < 3; ++k) {
      const int row = m->shortcut_rows[k];
      // skill_list_build stores 100 for a shortcut that is not on this page, and this test drops
      // it. Shortcut k owns two neighbouring picture cells, 2k and 2k + 1, drawn side by side.
      if (row < 0 || row >= MENU_PAGE_ROWS) continue;
      draw_cell(IMAGE_SHORTCUT_MARKS + 2 * k, 324, 91 + 24 * row);
      draw_cell(IMAGE_SHORTCUT_MARKS + 2 * k + 1, 340, 91 + 24 * row);
    }
  }
  return 0;
}

// ---- settings -------------------------------------------------------------------------------------

int systemsetting_textput_frame(Task* task) {
  MenuState* m = state_of(task);
  std::snprintf(m->text, sizeof m->text, "%s", SETTINGS_TEXT);
  window_draw(IMAGE_SYSTEM_WINDOW, 178, 120);
  text_put(14, 5, 38, 11, m->text, 0, 10);
  // The current value of each row.
  auto on_off = [](int on, int y) {
    // The value 1 marks the left choice, anything else the right one.
    if (on == 1) draw_cell(IMAGE_SYSTEM_CURSOR_NARROW, 334, y);
    else draw_cell(IMAGE_SYSTEM_CURSOR_WIDE, 394, y);
  };
  on_off(name_entry_select, 132);
  // The row reads Full, then Window, so a window_mode of 0 must mark the left choice; hence the
  // inversion.
  on_off(window_mode == 0 ? 1 : 0, 156);
  on_off(sound_on, 180);
  on_off(music_on, 204);
  on_off(fps_display, 228);
  // Steps 1 and 2 mark the first two choices and any other value marks the third, 48 pixels apart.
  const int step_x = frame_step == 1 ? 334 : frame_step == 2 ? 382 : 430;
  draw_cell(IMAGE_SYSTEM_CURSOR_SMALL, step_x, 252);
  // The selection.
  const int row = m->aux_b, column = m->aux_a;
  if (row >= 0 && row < 5 && column >= 0 && column < 2) {
    const int y = 132 + 24 * row;
    if (column == 0) draw_cell(IMAGE_SYSTEM_CURSOR_NARROW + 1, 334, y);
    else draw_cell(IMAGE_SYSTEM_CURSOR_WIDE + 1, 394, y);
  } else if (row == 5 && column >= 0 && column < 3) {
    draw_cell(IMAGE_SYSTEM_CURSOR_SMALL + 1, 334 + 48 * column, 252);
  }
  return 0;
}

// ---- item naming ----------------------------------------------------------------------------------

int itemnameput_frame(Task*) {
  window_draw(IMAGE_ITEM_NAME_WINDOW, 48, 96);
  return 0;
}

// The list's category comes from the state's object, so the object must be set before this window
// is created.
int itemnametextput_init(Task* task) {
  MenuState* m = state_of(task);
  reset_arrows(m);
  item_kind_list_build(m);
  return 0;
}

int itemnametextput_message(TaskMsg* msg) {
  if (msg->code == WINDOW_REBUILD) item_kind_list_build(state_of(msg->target));
  return 0;
}

int itemnametextput_frame(Task* task) {
  MenuState* m = state_of(task);
  window_draw(IMAGE_ITEM_WINDOW, 48, 72);
  text_put(4, 3, 36, 14, m->text, 0, 0);
  draw_page_header(m, 100, 56, 56, 48, 107, true);
  draw_cell(IMAGE_ITEM_CURSOR + 1, 57, 81 + 24 * m->cursor);
  return 0;
}

}  // namespace

// Writes six lines whatever the player carries, so row k always stands for arrow kind k and the
// cursor can index the stacks directly.
void arrow_list_build(MenuState* m) {
  m->text[0] = 0;
  for (int k = 0; k < 6; ++k) {
    const FloorObject* stack = player_unit ? player_unit->player->arrow_stacks[k] : nullptr;
    // A missing stack, or one without item data, counts as 0 and gets the colour code "@0" instead
    // of "@6".
    const int count = stack && stack->item ? stack->item->count : 0;
    char digits[16];
    // The digit count sets the padding so that the closing brackets line up: 17 bytes and "(7)"
    // make 20, as do 16 bytes and "(25)".
    const int width = std::snprintf(digits, sizeof digits, "%d", count);
    // The name padded with half-width spaces to 18 bytes less the digits of the count.
    menu_text_add(m, "%s%-*s(%d)?", count > 0 ? "@6" : "@0", 18 - width,
             item_table[ITEM_ARROW_FIRST + k].kind_name, count);
  }
}

void skill_list_build(MenuState* m) {
  m->text[0] = 0;
  // 100 lies outside the page and means "not shown here". It is set before the early return, so no
  // rows of an earlier build survive when there is no player.
  for (int k = 0; k < 3; ++k) m->shortcut_rows[k] = 100;
  // Here page_count is the index of the last page: page 0 with a page_count of 2 reads Page(1/3).
  // item_kind_list_build stores the number of pages in the same field.
  std::snprintf(m->label, sizeof m->label, "Page(%d/%d)", m->page + 1, m->page_count + 1);
  if (!player_unit) return;
  const PlayerData* p = player_unit->player;
  for (int row = 0; row < MENU_PAGE_ROWS; ++row) {
    const int index = MENU_PAGE_ROWS * m->page + row;
    if (index < 0 || index >= PLAYER_SKILLS) break;
    // The first invalid entry ends the list, so skills must be stored without gaps from the front;
    // one behind a gap would not be listed.
    const int skill = p->skills[index];
    if (skill < 0 || skill >= SKILL_COUNT) break;  // 146 ends the list
    for (int k = 0; k < 3; ++k)
      if (p->shortcuts[k] == skill) m->shortcut_rows[k] = row;
    const int cost = skill_mp_cost(skill, player_unit);
    // Red marks a skill that cannot be chosen now: too little MP, double cast inside its own list,
    // or no enchant effect in the enchant list.
    const bool red = player_unit->mp < cost ||
                     (m->skill_mode == SKILL_LIST_DOUBLE_CAST && skill == SKILL_DOUBLE_CAST) ||
                     (m->skill_mode == SKILL_LIST_ENCHANT && skill_table[skill].enchant_effect == nullptr);
    const char* name = skill_table[skill].name;
    const int length = static_cast<int>(std::strlen(name));
    // Costs below 100 are printed two columns wide and larger ones three, so the name's field is
    // 20 or 19 bytes to make the lines end together. An 8-byte name gets 12 spaces at cost 5 and
    // 11 at cost 120. A longer name gets none.
    const int pad = (cost < 100 ? 19 - length + 1 : 19 - length);
    menu_text_add(m, "%s%s%*s：", red ? "@1" : "@7", name, pad > 0 ? pad : 0, "");
    if (cost < 10) menu_text_add(m, " %1d?", cost);
    else if (cost < 100) menu_text_add(m, "%2d?", cost);
    else menu_text_add(m, "%3d?", cost);
  }
}

// Builds the whole filtered list first and then cuts the visible page out of it, because the
// optional price row pushes all kinds down by one and can change the number of pages.
void item_kind_list_build(MenuState* m) {
  m->text[0] = 0;
  // Cleared first, so rows after the end of the list hold an empty name.
  for (char* name : m->kind_names) name[0] = 0;
  const int category = item_category(m->object);
  const bool price_row = player_in_open_shop();
  m->price_row = price_row ? 1 : 0;
  // Row r of the whole list: -1 the price row, else an item kind.
  std::vector<int> rows;
  if (price_row) rows.push_back(-1);
  for (int kind = 0; kind < ITEM_KIND_COUNT; ++kind)
    if (item_table[kind].category == category && item_table[kind].listed == 1) rows.push_back(kind);
  // Rounds up to whole pages: a list that exactly fills a page gives 1, one more row gives 2. An
  // empty list still gives 1, since the negative quotient truncates to 0.
  m->page_count = (static_cast<int>(rows.size()) - 1) / MENU_PAGE_ROWS + 1;
  for (int row = 0; row < MENU_PAGE_ROWS; ++row) {
    const size_t at = static_cast<size_t>(MENU_PAGE_ROWS * m->page + row);
    if (at >= rows.size()) break;
    if (rows[at] < 0) {
      menu_text_add(m, "@4￥値段を付ける￥?");
      std::snprintf(m->kind_names[row], MENU_NAME_SIZE, "値段を付ける");
    } else {
      menu_text_add(m, "@2%s?", item_table[rows[at]].kind_name);
      // Keeps the bare name beside the display text, without its colour code and line end, under
      // the same row number as the cursor.
      std::snprintf(m->kind_names[row], MENU_NAME_SIZE, "%s", item_table[rows[at]].kind_name);
    }
  }
  std::snprintf(m->label, sizeof m->label, "Page(%d/%d)", m->page + 1, m->page_count);
}

// Appends formatted text at the end of the state's text. The text must already be terminated,
// which is why the builders set text[0] to 0 first. vsnprintf gets just the room that is left, so
// text that does not fit is cut and the result stays terminated.
void menu_text_add(MenuState* m, const char* format, ...) {
  const size_t used = std::strlen(m->text);
  va_list args;
  va_start(args, format);
  std::vsnprintf(m->text + used, sizeof m->text - used, format, args);
  va_end(args);
}

void window_draw(int image, int x, int y) {
  // The action list's pieces keep their backgrounds three cells after their frames.
  const int background = image >= IMAGE_ACTION_WINDOW && image < IMAGE_ACTION_WINDOW + 3 ? image + 3 : image + 1;
  // The blended background goes first so that the frame lies opaque on top. Blending is switched
  // off before the frame and stays off, which the draws after this call rely on.
  fx_set_blend(BLEND_ALPHA, WINDOW_ALPHA);
  draw_cell(background, x, y);
  fx_set_blend(BLEND_NONE, 0);
  draw_cell(image, x, y);
}

void item_list_build(MenuState* m) {
  // Rows beyond the last listed object stay null, so an empty row can be told from an object.
  for (FloorObject*& o : m->page_objects) o = nullptr;
  m->text[0] = 0;
  const int first = MENU_PAGE_ROWS * m->page;
  int number = 0, row = 0;
  for (int i = 0; i < inventory->count && row < MENU_PAGE_ROWS; ++i) {
    FloorObject* o = static_cast<FloorObject*>(inventory->items[i]);
    if (!listed_in_mode(o, m->mode)) continue;
    // number counts only objects that pass the filter, so page 1 skips the first MENU_PAGE_ROWS
    // matches, not that many inventory entries. row and the text lines advance together, which
    // keeps page_objects in step with the cursor.
    if (number++ < first) continue;
    m->page_objects[row++] = o;
    char name[512];
    std::snprintf(name, sizeof name, "%s", item_name(o));
    // A name too long for its line is shortened and ends in "…".
    if (text_cut(4, 3, 36, 4, name) == 1) {
      // The first cut tests against 32 columns, from 4 to 36. A name that was too long is cut
      // again to 30, which frees the two columns of the "…".
      text_cut(4, 3, 34, 4, name);
      std::strncat(name, "…", sizeof name - std::strlen(name) - 1);
    }
    const size_t used = std::strlen(m->text);
    std::snprintf(m->text + used, sizeof m->text - used, "%s?", name);
  }
  // The total is read from the player's record and not counted here, so it must be up to date
  // before the build.
  const int pages = player_unit ? player_unit->player->pages : 1;
  std::snprintf(m->label, sizeof m->label, "Page(%d/%d)", m->page + 1, pages);
}

void menu_info_text(char* text, int size) {
  char floor[8];
  // The floor is written as two separate full-width digits, tens first: floor 12 gives 1 and 2,
  // and floor 7 gets a leading 0.
  std::snprintf(floor, sizeof floor, "%s", fullwidth_digit(floor_number / 10));
  std::snprintf(floor + std::strlen(floor), sizeof floor - std::strlen(floor), "%s",
                fullwidth_digit(floor_number % 10));
  char head[128];
  std::snprintf(head, sizeof head, "%-17s%s階?", course_table[course].name, floor);
  // Adds the time since run_start_tick to the play time already stored. Unsigned arithmetic keeps
  // the difference right when the tick counter wraps. A total of 3,725,000 ms is 3725 seconds and
  // reads 1：02：05.
  const uint32_t ms = GetTickCountMs() + static_cast<uint32_t>(run_play_ms) - static_cast<uint32_t>(run_start_tick);
  const uint32_t seconds = ms / 1000;
  std::snprintf(text, static_cast<size_t>(size), "%sプレイ時間　%3u：%02u：%02u", head, seconds / 3600,
                seconds / 60 % 60, seconds % 60);
}

// Types without an init draw straight from the controller's state. Only the item, skill and
// item-kind lists handle WINDOW_REBUILD; the action and arrow lists show what their init built.
const TaskType tas_scr_menuput = {14, nullptr, menuput_frame, nullptr, nullptr, "tas_scr_menuput"};
const TaskType tas_scr_yesnoput = {14, nullptr, yesnoput_frame, nullptr, nullptr, "tas_scr_yesnoput"};
const TaskType tas_scr_itemtextput = {14, itemtextput_init, itemtextput_frame, nullptr, itemtextput_message,
                                      "tas_scr_itemtextput"};
const TaskType tas_scr_actiontextput = {14, actiontextput_init, actiontextput_frame, nullptr, nullptr,
                                        "tas_scr_actiontextput"};
const TaskType tas_scr_item1textput = {14, nullptr, item1textput_frame, nullptr, nullptr,
                                       "tas_scr_item1textput"};
const TaskType tas_scr_replay_menuput = {14, nullptr, replay_menuput_frame, nullptr, nullptr,
                                         "tas_scr_replay_menuput"};
const TaskType tas_scr_arrowtextput = {14, arrowtextput_init, arrowtextput_frame, nullptr, nullptr,
                                       "tas_scr_arrowtextput"};
const TaskType tas_scr_skilltextput = {14, skilltextput_init, skilltextput_frame, nullptr, skilltextput_message,
                                       "tas_scr_skilltextput"};
const TaskType tas_scr_systemsetting_textput = {14, nullptr, systemsetting_textput_frame, nullptr, nullptr,
                                                "tas_scr_systemsetting_textput"};
const TaskType tas_scr_itemnameput = {14, nullptr, itemnameput_frame, nullptr, nullptr, "tas_scr_itemnameput"};
const TaskType tas_scr_itemnametextput = {14, itemnametextput_init, itemnametextput_frame, nullptr,
                                          itemnametextput_message, "tas_scr_itemnametextput"};
const TaskType tas_scr_lookcursorput = {9, nullptr, lookcursorput_frame, nullptr, nullptr,
                                        "tas_scr_lookcursorput"};
