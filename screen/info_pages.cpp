/*
 * Builds the text of three information pages and draws each in its window. A window's init or its
 * WINDOW_REBUILD message runs a builder, which empties the controller's MenuState text and appends
 * to it piece by piece; the frame function then just draws the window picture and the stored text.
 * The text is therefore a snapshot: HP or fullness that changes later shows up after the next
 * build. With no unit or object in the state, a builder leaves the text empty.
 */
#include "screen/info_pages.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/ability_texts.h"
#include "data/item_table.h"
#include "data/job_table.h"
#include "data/monster_table.h"
#include "data/picture_ids.h"
#include "data/run_knowledge.h"
#include "data/trap_table.h"
#include "data/unique_item_table.h"
#include "dungeon/floor_objects.h"
#include "dungeon/units.h"
#include "screen/menu_windows.h"
#include "screen/text.h"

namespace {

// The work block holds a pointer to the controller's MenuState, so the window and its controller
// share one state and nothing is copied back.
MenuState* state_of(Task* window) { return *static_cast<MenuState**>(window->work); }

// A resistance as the sheet shows it: "☆" from 100 on, "－" for none, else the player's tens
// digit; a monster's resistance shows only whether it has one.
const char* resistance(const Unit* u, int id) {
  // A player's 35 gives the digit 3 and a 5 gives the digit 0, which still differs from the "－" of
  // no resistance; a monster's 35 gives "☆".
  const int32_t v = u->abilities[id];
  if (v >= 100) return "☆";
  if (v == 0) return "－";
  if (u->kind != UNIT_PLAYER) return "☆";
  return fullwidth_digit(v / 10);
}

// Fills the right end of a sheet row. The second resistance closes the line with "?", so the row's
// other columns must be added before this call.
void add_resistances(MenuState* m, const Unit* u, const char* a, int id_a, const char* b, int id_b) {
  menu_text_add(m, "%s%s", a, resistance(u, id_a));
  menu_text_add(m, "%s%s?", b, resistance(u, id_b));
}

// Builds through the same message that later rebuilds use, so the sheet has a single path to
// chara_sheet_text.
int charainfoput_init(Task* task) {
  task_send(task, task, WINDOW_REBUILD, nullptr, 0);
  return 0;
}

int charainfoput_message(TaskMsg* msg) {
  if (msg->code == WINDOW_REBUILD) chara_sheet_text(state_of(msg->target));
  return 0;
}

int charainfoput_frame(Task* task) {
  window_draw(IMAGE_STATUS_WINDOW, 108, 72);
  text_put(9, 3, 43, 15, state_of(task)->text, 0, 0);
  return 0;
}

int objectinfoput_init(Task* task) {
  object_description_text(state_of(task));
  return 0;
}

int objectinfoput_frame(Task* task) {
  window_draw(IMAGE_CHARACTER_WINDOW, 96, 64);
  text_put(8, 2, 42, 10, state_of(task)->text, 12, 0);
  return 0;
}

int ringtextput_init(Task* task) {
  item_detail_text(state_of(task));
  return 0;
}

int ringtextput_frame(Task* task) {
  window_draw(IMAGE_RING_WINDOW, 32, 72);
  text_put(3, 3, 49, 16, state_of(task)->text, 0, 0);
  return 0;
}

}  // namespace

// Columns appear in call order and a row ends with its second resistance, so a column added or
// dropped shifts what follows. The label is written before the unit is tested and is set even when
// the text stays empty.
void chara_sheet_text(MenuState* m) {
  m->text[0] = 0;
  std::snprintf(m->label, sizeof m->label, "Page(%d/%d)", m->page + 1, 1);
  const Unit* u = m->unit;
  if (!u) return;
  const bool player = u->kind == UNIT_PLAYER;
  const PlayerData* p = player ? u->player : nullptr;
  if (player) {
    char jobs[600];
    std::snprintf(jobs, sizeof jobs, "%s", job_table[p->job].name);
    // The range test keeps JOB_NONE and any other index outside job_table from being looked up;
    // the sheet then names the first job alone.
    if (p->second_job != JOB_NONE && p->second_job >= 0 && p->second_job < JOB_COUNT)
      std::snprintf(jobs + std::strlen(jobs), sizeof jobs - std::strlen(jobs), "　＋　%s",
                    job_table[p->second_job].name);
    menu_text_add(m, "%s?Level %2d      ＢＰ    %2d?", jobs, p->level, p->skill_points);
  } else {
    menu_text_add(m, "%s?", unit_name(u));
  }
  const char* blank = "　　　　　　　";
  // The shield counts as HP here, so the first number can pass the maximum: 40 HP and a shield of
  // 15 with a maximum of 50 show 55/50.
  menu_text_add(m, "ＨＰ %3d/%3d　", u->hp + u->shield, u->max_hp);
  menu_text_add(m, "攻撃力 %3d　", u->attack);
  add_resistances(m, u, "毒", ABIL_POISON_RESIST, "痺", ABIL_PARALYSIS_RESIST);
  menu_text_add(m, "ＭＰ %3d/%3d　", u->mp, u->max_mp);
  menu_text_add(m, "命中率 %3d　", u->hit);
  add_resistances(m, u, "眠", ABIL_SLEEP_RESIST, "混", ABIL_CONFUSION_RESIST);
  if (player) menu_text_add(m, "腕　力　　%2d　", p->str);
  else menu_text_add(m, "%s", blank);
  menu_text_add(m, "回避率 %3d　", u->evasion);
  add_resistances(m, u, "魅", ABIL_CHARM_RESIST, "狂", ABIL_BERSERK_RESIST);
  if (player) menu_text_add(m, "魔　力　　%2d　", p->mag);
  else menu_text_add(m, "%s", blank);
  menu_text_add(m, "防御率 %3d　", u->defence);
  add_resistances(m, u, "ス", ABIL_SKILL_SEAL_RESIST, "能", ABIL_ABILITY_SEAL_RESIST);
  if (player) menu_text_add(m, "器用さ　　%2d　", p->dex);
  else menu_text_add(m, "%s", blank);
  menu_text_add(m, "魔防率 %3d　", u->magic_defence);
  add_resistances(m, u, "ダ", ABIL_DOWN_RESIST, "ア", ABIL_UNDEAD_RESIST);
  // A monster without a row shows 0 experience and an empty description.
  const MonsterRow* row = unit_row(u);
  if (player) menu_text_add(m, "満腹度 %3d％　", p->fullness);
  else menu_text_add(m, "ＥＸＰ%6d　", row ? row->exp : 0);
  menu_text_add(m, "矢防率 %3d?", u->ranged_defence);
  if (!player) {
    menu_text_add(m, "?%s", row ? row->description : "");
  } else {
    // Takes 13 times the cube of the next level as the experience that level needs. At level 4
    // with 1000 points that is 13 x 125 = 1625, so Next shows 625.
    const int32_t next = 13 * (p->level + 1) * (p->level + 1) * (p->level + 1) - p->exp;
    menu_text_add(m, "EXP%9d　Next%6d?", p->exp, next);
  }
  // The chain is the player's, whichever unit the sheet shows, while the colour is the shown
  // unit's. The line needs a chain of at least 2, and its factor is the square root: a chain of 4
  // gives 2.00. A colour outside 1 to 3 keeps the line but names no colour.
  const int32_t chain = player_unit ? player_unit->player->chain : 0;
  if (chain > 1 && u->colour != 0) {
    static const char* const COLOUR_WORDS[4] = {"", "@1赤", "@3青", "@4黄"};
    menu_text_add(m, "@7     現在%s@7で", u->colour >= 1 && u->colour <= 3 ? COLOUR_WORDS[u->colour] : "");
    if (chain < 10) menu_text_add(m, "%s", fullwidth_digit(chain));
    else menu_text_add(m, "%d", chain);
    menu_text_add(m, "連鎖中(%1.2f倍)", std::sqrt(static_cast<double>(chain)));
  }
}

void object_description_text(MenuState* m) {
  m->text[0] = 0;
  const FloorObject* o = m->object;
  if (!o) return;
  menu_text_add(m, "%s?", item_name(o));
  if (o->class_ == OBJECT_TRAP) {
    if (o->trap) menu_text_add(m, "%s", o->trap->description);
    return;
  }
  // Without a kind_row the page stays at the name, because both the knowledge lookup and the
  // description below need the row.
  if (o->class_ != OBJECT_ITEM || !o->item || !o->item->kind_row) return;
  const ItemData* item = o->item;
  // A unique item's description is written from the start of the buffer and so replaces the name
  // line; the other two branches append below it. Those depend on whether the kind is identified,
  // not this single piece.
  if (item->identified == 1 && item->rarity == 2 && item->unique_index >= 0 &&
      item->unique_index < UNIQUE_ITEM_SLOTS) {
    std::snprintf(m->text, sizeof m->text, "%s", unique_item_table[item->unique_index].description);
  } else if (kind_knowledge(item->kind_row).kind_identified == 1) {
    menu_text_add(m, "%s", item->kind_row->description);
  } else {
    menu_text_add(m, "識別されていない。");
  }
}

void item_detail_text(MenuState* m) {
  m->text[0] = 0;
  const FloorObject* o = m->object;
  if (!o || o->class_ != OBJECT_ITEM || !o->item) return;
  // The "@7" sets the colour for the lines below, whatever colour the name ended in.
  menu_text_add(m, "%s?@7", item_name(o));
  const ItemData* item = o->item;
  switch (item_category(o)) {
    case CAT_RING: menu_text_add(m, " ?"); break;
    case CAT_WEAPON:
      menu_text_add(m, "　攻撃：%d　　命中：%d? ?", static_cast<int>(item->main_value), static_cast<int>(item->sub_value));
      break;
    case CAT_SHIELD:
      menu_text_add(m, "　防御：%d　　回避：%d? ?", static_cast<int>(item->main_value), static_cast<int>(item->sub_value));
      break;
    default: break;
  }
  // Empty slots are skipped rather than ending the loop, so abilities may sit in any slot.
  for (const ItemSlot& slot : item->slots) {
    if (slot.id == ABIL_NONE) continue;
    char help[512];
    std::snprintf(help, sizeof help, "%s", ability_help(slot.id, slot.value));
    // Pieces of 42 columns, each continuation indented by a full-width space.
    menu_text_add(m, "・");
    const char* piece = help;
    for (;;) {
      // text_locate returns where the text runs past one line of 42 columns, or null when it fits.
      // A help text 100 columns wide thus comes out in pieces of 42, 42 and 16.
      const char* next = text_locate(0, 0, 42, 1, piece, nullptr, nullptr);
      if (!next || *next == 0) {
        menu_text_add(m, "%s", piece);
        break;
      }
      menu_text_add(m, "%.*s?　", static_cast<int>(next - piece), piece);
      piece = next;
    }
    menu_text_add(m, "?");
  }
}

// Of the three, only the sheet has a message handler; the other two keep the text their init
// built, so a different object needs a new window.
const TaskType tas_scr_charainfoput = {14, charainfoput_init, charainfoput_frame, nullptr, charainfoput_message,
                                       "tas_scr_charainfoput"};
const TaskType tas_scr_objectinfoput = {14, objectinfoput_init, objectinfoput_frame, nullptr, nullptr,
                                        "tas_scr_objectinfoput"};
const TaskType tas_scr_ringtextput = {14, ringtextput_init, ringtextput_frame, nullptr, nullptr,
                                      "tas_scr_ringtextput"};
