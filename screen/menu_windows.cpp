#include "screen/menu_windows.h"

#include <cstdio>
#include <cstring>

#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "data/item_table.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_objects.h"
#include "dungeon/item_actions.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"
#include "platform/kit.h"
#include "screen/anim_table.h"
#include "screen/mes_window.h"
#include "screen/startup.h"
#include "screen/text.h"

namespace {

// Image indices of the window pictures (cell 0 the frame, cell 1 the background; cursors: cell 1
// with the focus, cell 0 dimmed).
enum {
  IMAGE_ITEM_WINDOW = 2251,
  IMAGE_ITEM_CURSOR = 2253,
  IMAGE_ACTION_WINDOW = 2255,  // frames top, middle, bottom; then their backgrounds
  IMAGE_ACTION_CURSOR = 2261,
  IMAGE_MENU_WINDOW = 2263,
  IMAGE_MENU_CURSOR = 2265,
  IMAGE_MENU_SUB_WINDOW = 2267,
  IMAGE_YESNO_CURSOR = 2273,
  IMAGE_ITEM1_WINDOW = 2280,
  IMAGE_LOOK_CURSOR = 2298,
  IMAGE_TITLE_OBJECTS = 2319,
  TITLE_ARROW_RIGHT_STILL = 16,
  TITLE_ARROW_LEFT_STILL = 20,
};

constexpr int WINDOW_ALPHA = 120;

const char* const MENU_TEXT = "罠探索　足　元　セーブ　矢　　道　具　ツリー見　る　スキル　設　定";

MenuState* state_of(Task* window) { return *static_cast<MenuState**>(window->work); }

void draw_cell(int image, int x, int y) { DrawImage(x, y, image_handles[image], 1); }

// The page label and the two arrows of a paged list; still arrows while the list has no focus.
void draw_page_header(MenuState* m, int label_x, int label_y, int arrow_x, int arrow_y, int gap,
                      bool animated) {
  DrawTextWithFont(label_x, label_y, m->label, PackColor(255, 255, 255), font_16, 0, 0);
  const int right_x = MeasureTextWidth(m->label, static_cast<int>(std::strlen(m->label)), font_16, 0) + gap;
  if (animated) {
    draw_cell(anim_frame(ANIM_PAGE_LEFT, &m->arrow_left), arrow_x, arrow_y);
    draw_cell(anim_frame(ANIM_PAGE_RIGHT, &m->arrow_right), right_x, arrow_y);
  } else {
    draw_cell(IMAGE_TITLE_OBJECTS + TITLE_ARROW_LEFT_STILL, arrow_x, arrow_y);
    draw_cell(IMAGE_TITLE_OBJECTS + TITLE_ARROW_RIGHT_STILL, right_x, arrow_y);
  }
}

void reset_arrows(MenuState* m) {
  m->arrow_left = AnimState{};
  m->arrow_right = AnimState{};
}

// ---- command menu ---------------------------------------------------------------------------------

int menuput_frame(Task* task) {
  const int32_t c = **static_cast<int32_t**>(task->work);
  window_draw(IMAGE_MENU_WINDOW, 48, 72);
  text_put(4, 3, 26, 6, MENU_TEXT, 0, 0);
  draw_cell(IMAGE_MENU_CURSOR + 1, 57 + 96 * (c % 3), 81 + 24 * (c / 3));
  window_draw(IMAGE_MENU_SUB_WINDOW, 44, 288);
  char info[256];
  menu_info_text(info, sizeof info);
  text_put(4, 12, 28, 14, info, 0, -4);
  return 0;
}

// ---- yes/no ---------------------------------------------------------------------------------------

int yesnoput_frame(Task* task) {
  MenuState* m = state_of(task);
  mes_show(m->text);
  draw_cell(IMAGE_YESNO_CURSOR + 1, 17 + 308 * m->cursor, 433);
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
  draw_cell(IMAGE_ITEM_CURSOR + (m->active == 1 ? 1 : 0), 57, 81 + 24 * m->cursor);
  return 0;
}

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
  window_draw(IMAGE_ITEM1_WINDOW, 48, 72);
  if (m->object) text_put(4, 3, 36, 4, item_name(m->object), 0, 0);
  draw_cell(IMAGE_ITEM_CURSOR, 57, 81);
  return 0;
}

// ---- look cursor ----------------------------------------------------------------------------------

int lookcursorput_frame(Task* task) {
  const MenuState* m = state_of(task);
  draw_cell(IMAGE_LOOK_CURSOR + 1, 288 + 64 * m->aux_a, 208 + 64 * m->aux_b);
  return 0;
}

}  // namespace

void window_draw(int image, int x, int y) {
  // The action list's pieces keep their backgrounds three cells after their frames.
  const int background = image >= IMAGE_ACTION_WINDOW && image < IMAGE_ACTION_WINDOW + 3 ? image + 3 : image + 1;
  fx_set_blend(BLEND_ALPHA, WINDOW_ALPHA);
  draw_cell(background, x, y);
  fx_set_blend(BLEND_NONE, 0);
  draw_cell(image, x, y);
}

void item_list_build(MenuState* m) {
  for (FloorObject*& o : m->page_objects) o = nullptr;
  m->text[0] = 0;
  const int first = MENU_PAGE_ROWS * m->page;
  int number = 0, row = 0;
  for (int i = 0; i < inventory->count && row < MENU_PAGE_ROWS; ++i) {
    FloorObject* o = static_cast<FloorObject*>(inventory->items[i]);
    if (!listed_in_mode(o, m->mode)) continue;
    if (number++ < first) continue;
    m->page_objects[row++] = o;
    char name[512];
    std::snprintf(name, sizeof name, "%s", item_name(o));
    // A name too long for its line is shortened and ends in "…".
    if (text_cut(4, 3, 36, 4, name) == 1) {
      text_cut(4, 3, 34, 4, name);
      std::strncat(name, "…", sizeof name - std::strlen(name) - 1);
    }
    const size_t used = std::strlen(m->text);
    std::snprintf(m->text + used, sizeof m->text - used, "%s?", name);
  }
  const int pages = player_unit ? player_unit->player->pages : 1;
  std::snprintf(m->label, sizeof m->label, "Page(%d/%d)", m->page + 1, pages);
}

void menu_info_text(char* text, int size) {
  char floor[8];
  std::snprintf(floor, sizeof floor, "%s", fullwidth_digit(floor_number / 10));
  std::snprintf(floor + std::strlen(floor), sizeof floor - std::strlen(floor), "%s",
                fullwidth_digit(floor_number % 10));
  char head[128];
  std::snprintf(head, sizeof head, "%-17s%s階?", course_table[course].name, floor);
  const uint32_t ms = GetTickCountMs() + static_cast<uint32_t>(run_play_ms) - static_cast<uint32_t>(run_start_tick);
  const uint32_t seconds = ms / 1000;
  std::snprintf(text, static_cast<size_t>(size), "%sプレイ時間　%3u：%02u：%02u", head, seconds / 3600,
                seconds / 60 % 60, seconds % 60);
}

const TaskType tas_scr_menuput = {14, nullptr, menuput_frame, nullptr, nullptr, "tas_scr_menuput"};
const TaskType tas_scr_yesnoput = {14, nullptr, yesnoput_frame, nullptr, nullptr, "tas_scr_yesnoput"};
const TaskType tas_scr_itemtextput = {14, itemtextput_init, itemtextput_frame, nullptr, itemtextput_message,
                                      "tas_scr_itemtextput"};
const TaskType tas_scr_actiontextput = {14, actiontextput_init, actiontextput_frame, nullptr, nullptr,
                                        "tas_scr_actiontextput"};
const TaskType tas_scr_item1textput = {14, nullptr, item1textput_frame, nullptr, nullptr,
                                       "tas_scr_item1textput"};
const TaskType tas_scr_lookcursorput = {9, nullptr, lookcursorput_frame, nullptr, nullptr,
                                        "tas_scr_lookcursorput"};
