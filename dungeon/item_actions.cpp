/*
 * Carries out the commands a player can give for an item, a trap or the stairs. item_action_table
 * pairs each label with a function that takes the controlling task, the object and the list
 * holding it. Short commands act at once and reply whether the turn is spent, or leave that reply
 * to the action or effect they start. Equipping, using a stone, reading, naming and details create
 * a control task, whose message function finishes the work and answers its parent. An object that
 * leaves its list is freed, put into another list or handed on. Names also pass through the
 * replay, so playback gives the same ones.
 */
#include "dungeon/item_actions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/run_knowledge.h"
#include "data/skill_table.h"
#include "data/trap_table.h"
#include "dungeon/action_starts.h"
#include "dungeon/conditions.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_entry.h"
#include "dungeon/hero_monologue.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/menu.h"
#include "dungeon/monster_plans.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/skill_tree.h"
#include "dungeon/turn.h"
#include "dungeon/units.h"
#include "files/replay.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/anim.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

namespace {

// The no-use flags of PlayerData, cleared by the first use of their kind.
enum { NO_USE_GRASS, NO_USE_MEAT, NO_USE_BREAD, NO_USE_ARROWS, NO_USE_MANA, NO_USE_SCROLLS, NO_USE_STAFFS,
       NO_USE_EQUIPMENT };

// Codes the command tasks send themselves.
enum { READ_HAS_NO_TARGET = 50, EQUIP_ADD = 53, EQUIP_REPLACE = 54 };

constexpr int WAVE_COST = 5;
constexpr int READ_COST = 10;
// Also the wait after the reading effect of a scroll, not just that of a stone.
constexpr int STONE_WAIT = 50;
constexpr int NAME_BYTES = 20;  // the part of a kind's player-given name a replay records

const char* const CURSED_TAKE_OFF = "呪われていて装備を外す事ができない。";
const char* const NOT_ENOUGH_MP = "ＭＰが足りない。";

PlayerData* player_data() { return player_unit->player; }

// The reply carries no sender, so a receiver that ends the sending task must check for null, as
// read_message does.
void reply(Task* controller, int code) { task_send(nullptr, controller, code, nullptr, 0); }

void overlays_show(Task* sender) { task_send(sender, dungeon_task, OVERLAYS_SHOW, nullptr, 0); }

// The format takes exactly one %s; a line longer than the buffer is cut, not overrun.
void say(const char* format, const char* name) {
  char line[1024];
  std::snprintf(line, sizeof line, format, name);
  mes_add(line);
}

// A refused command: the warning sound, the reason in the turn's log, and no turn spent.
void refuse(Task* controller, const char* reason) {
  play_sound_effect(SE_BAD);
  mes_add(reason);
  reply(controller, REPLY_NO_TURN);
}

bool cursed(const FloorObject* object) { return object->item->cursed != 0; }

bool inventory_has_room() { return inventory->count < MENU_PAGE_ROWS * player_data()->pages; }

Direction facing() { return player_unit->dir[0]; }

// Removes the object from its list and frees it.
void use_up(FloorObject* object, PtrList* list) {
  // Out of the list before it is freed, so the list never holds a dead pointer.
  plist_remove(list, object);
  floor_object_free(object);
}

// Takes an equipped item off before it leaves the player's hands.
void unequip(FloorObject* object) {
  if (!object->item->equipped) return;
  object->item->equipped = 0;
  // The abilities are worked out again after the flag is cleared, or the item would go on giving
  // its own.
  player_equip_abilities();
}

// ---- pick up, drink, eat, shoot -------------------------------------------------------------------

void pick_up(Task* controller, FloorObject* object, PtrList* list) {
  // Coins and paid arrows are merged into counters and their object is freed; anything else moves
  // into the bag as the same object, if there is room.
  overlays_show(controller);
  PlayerData* p = player_data();
  const int category = item_category(object);
  if (category == CAT_COIN) {
    p->gold += object->item->count;
    use_up(object, list);
    play_sound_effect(SE_COIN);
  } else if (category == CAT_ARROW && !object->item->shop_owned) {
    // The stack is chosen by the distance from the first arrow kind: ITEM_ARROW_FIRST + 2 adds to
    // stack 2.
    p->arrow_stacks[item_kind(object) - ITEM_ARROW_FIRST]->item->count += object->item->count;
    use_up(object, list);
    play_sound_effect(SE_GET);
    item_record_seen();
  } else if (inventory_has_room()) {
    play_sound_effect(SE_GET);
    plist_remove(list, object);
    plist_append(inventory, object);
    object->item->smell = 0;
    item_record_seen();
  } else {
    say("持ち物がいっぱいで%sを持つことができない。", item_name(object));
  }
  // Trying with a full bag costs the turn as well.
  reply(controller, REPLY_TURN_SPENT);
}

void drink(Task* controller, FloorObject* object, PtrList* list) {
  if (cursed(object)) {
    refuse(controller, "呪われていて飲むことができない。");
    return;
  }
  overlays_show(controller);
  play_sound_effect(SE_DRINK);
  // Announced before the effect starts, so the log names the item first and tells its result
  // afterwards.
  item_announce_identify(object);
  const Direction d = facing();
  // The effect gets REPLY_TURN_SPENT as its closing code, so no separate reply is sent here.
  effect_apply(controller, object->item->kind_row->use_effect, player_unit, player_unit, nullptr, REPLY_TURN_SPENT,
               d.dx, d.dy);
  player_data()->no_use[NO_USE_GRASS] = 0;
  player_data()->fullness += 5;
  // The addition above may pass the limit; the clamp has to follow it.
  unit_clamp_stats(player_unit);
  use_up(object, list);
}

struct Meal {
  int kind;
  const char* message;
  int fullness, mp, monologue;  // monologue -1: none
};

// Each text states the main amount in words, so it has to change together with the number beside
// it. The mana kinds also fill 10 of fullness, which their texts leave out.
const Meal MEALS[] = {
    {ITEM_BREAD, "満腹度が８０％回復した。", 80, 0, 12},
    {ITEM_SMALL_BREAD, "満腹度が５０％回復した。", 50, 0, 12},
    {ITEM_LARGE_BREAD, "満腹度が１００％回復した。", 100, 0, 12},
    {ITEM_ROTTEN_BREAD, "満腹度が３０％回復した。", 30, 0, -1},
    {ITEM_MANA, "ＭＰが１５０回復した。", 10, 150, 13},
    {ITEM_SMALL_MANA, "ＭＰが１００回復した。", 10, 100, 13},
    {ITEM_LARGE_MANA, "ＭＰが２００回復した。", 10, 200, 13},
    {ITEM_ROTTEN_MANA, "ＭＰが５０回復した。", 10, 50, -1},
};

// Meat starts its own effect and is used up whole; bread and mana go by the MEALS table and can
// hold several servings. A count of 2 gives three meals: it falls to 1, then to 0, and the third
// meal removes the object.
void eat(Task* controller, FloorObject* object, PtrList* list) {
  if (cursed(object)) {
    refuse(controller, "呪われていて食べることができない。");
    return;
  }
  overlays_show(controller);
  play_sound_effect(SE_EAT);
  PlayerData* p = player_data();
  const Direction d = facing();
  if (item_category(object) == CAT_MEAT) {
    // Taken out of the list before the effect starts, but freed only after its row has been read.
    plist_remove(list, object);
    effect_apply(controller, object->item->kind_row->use_effect, player_unit, player_unit, nullptr, REPLY_TURN_SPENT,
                 d.dx, d.dy);
    p->no_use[NO_USE_MEAT] = 0;
    p->fullness += 15;
    unit_clamp_stats(player_unit);
    floor_object_free(object);
    return;
  }
  const int kind = item_kind(object);
  const Meal* meal = nullptr;
  for (const Meal& m : MEALS)
    if (m.kind == kind) meal = &m;
  // A kind without a row takes no serving and no turn.
  if (!meal) {
    reply(controller, REPLY_NO_TURN);
    return;
  }
  if (meal->monologue >= 0) hero_monologue(meal->monologue);
  mes_add(meal->message);
  p->fullness += meal->fullness;
  player_unit->mp += meal->mp;
  unit_clamp_stats(player_unit);
  const bool bread = item_category(object) == CAT_BREAD;
  p->no_use[bread ? NO_USE_BREAD : NO_USE_MANA] = 0;
  // The count is the number of further servings.
  if (object->item->count > 0)
    object->item->count--;
  else
    use_up(object, list);
  // Uses the kind copied earlier, because the object may have been freed by its last serving.
  if (kind == ITEM_ROTTEN_BREAD || kind == ITEM_ROTTEN_MANA) {
    effect_apply(controller, &tas_exe_eff_eat_bad, player_unit, player_unit, nullptr, REPLY_TURN_SPENT, d.dx, d.dy);
    return;
  }
  task_send(controller, controller->parent, REPLY_TURN_SPENT, nullptr, 0);
}

// An unpaid shop arrow from the bag: one arrow of it flies.
void shoot(Task* controller, FloorObject* object, PtrList* list) {
  overlays_show(controller);
  // Any use of this command clears the arrow flag, also when the arrow comes from the shop.
  player_data()->no_use[NO_USE_ARROWS] = 0;
  FloorObject* arrow = object;
  if (object->item->count > 1) {
    object->item->count--;
    // One arrow is split off as its own object, since the flying arrow must not take the rest of
    // the stack along.
    arrow = item_create(item_kind(object));
    arrow->item->count = 1;
    // The split arrow stays unpaid if the stack was.
    arrow->item->shop_owned = object->item->shop_owned;
  } else {
    // The last arrow flies as the object itself, so it has to leave the list.
    plist_remove(list, object);
  }
  arrow->noticed = 1;
  if (!action_start_arrow_shot(controller, arrow, player_unit)) {
    floor_object_free(arrow);
    reply(controller, REPLY_NO_TURN);
  }
}

// ---- equip ----------------------------------------------------------------------------------------

struct EquipWork {
  FloorObject* item;  // first: the item list shows the swap preview for it
  PtrList* list;
  // The first half of the message when another item comes off; it stays empty for a plain equip
  // because equip zeroes the work.
  char text[1024];
};

EquipWork* equip_of(Task* task) { return static_cast<EquipWork*>(task->work); }

// Counts the equipped items of a category in the bag. `last` gets the last one found and is left
// untouched when there is none.
int worn(int category, FloorObject** last) {
  int n = 0;
  for (int i = 0; i < inventory->count; i++) {
    FloorObject* o = static_cast<FloorObject*>(inventory->items[i]);
    if (o->class_ != OBJECT_ITEM || !o->item->equipped || item_category(o) != category) continue;
    n++;
    if (last) *last = o;
  }
  return n;
}

// Compares the number of worn items that compete for the place with its limit. Below the limit the
// item is added, a single item in a single place is swapped, and otherwise the player chooses
// which one comes off.
int equip_init(Task* task) {
  EquipWork* w = equip_of(task);
  const Unit* p = player_unit;
  const int category = item_category(w->item);
  FloorObject* last = nullptr;
  const int weapons = worn(CAT_WEAPON, nullptr), shields = worn(CAT_SHIELD, nullptr);
  const int own = worn(category, &last);
  int limit = 1, count = own;
  if (category == CAT_RING) {
    limit = p->abilities[ABIL_THREE_RINGS] ? 3 : 2;
  } else if ((category == CAT_WEAPON && p->abilities[ABIL_TWO_WEAPONS]) ||
             (category == CAT_SHIELD && p->abilities[ABIL_TWO_SHIELDS])) {
    limit = 2;
    // With this ability weapons and shields share two places: one weapon and one shield make 2, so
    // a second weapon brings up the list.
    count = weapons + shields;
  } else if (category == CAT_WEAPON && p->abilities[ABIL_TWO_SHIELDS]) {
    // Two worn shields leave no hand for a weapon. A count of 2 against a limit of 1 is neither
    // room nor a simple swap, so the player chooses a shield to take off.
    count = shields == 2 ? 2 : weapons;
  } else if (category == CAT_SHIELD && p->abilities[ABIL_TWO_WEAPONS]) {
    count = weapons == 2 ? 2 : shields;
  }
  if (count < limit) {
    // Sent to the task itself, so that adding and replacing both pass through equip_message.
    task_send(task, task, EQUIP_ADD, nullptr, 0);
  } else if (limit == 1 && count == 1) {
    // The message data is the pointer itself, not the object; object_in reads it back.
    task_send(task, task, EQUIP_REPLACE, &last, sizeof last);
  } else {
    // The mode tells the list what is being chosen: 3 for rings, 4 for weapons and shields.
    const int32_t mode = category == CAT_RING ? 3 : 4;
    task_create(task, &tas_ctr_itemselect, TASK_RUNNING, &mode, sizeof mode);
  }
  return 0;
}

void equip_add(Task* task) {
  EquipWork* w = equip_of(task);
  FloorObject* item = w->item;
  player_data()->no_use[NO_USE_EQUIPMENT] = 0;
  overlays_show(task);
  play_sound_effect(SE_EQUIP_ARROW);
  item_announce_identify(item);
  char line[2048];
  // w->text joins on in front, so taking one item off and putting another on make a single line.
  std::snprintf(line, sizeof line, "%s%sを装備した。", w->text, item_name(item));
  mes_add(line);
  // An item with this slot becomes cursed by being equipped. This runs before the cursed test
  // below, so the player is told at once.
  for (const ItemSlot& slot : item->item->slots)
    if (slot.id == ABIL_GRUDGE) item->item->cursed = 1;
  item->item->equipped = 1;
  if (cursed(item)) say("%sは呪われている。", item_name(item));
  player_equip_abilities();
  // These two slots also act once at the moment of equipping, on top of the abilities they give:
  // one makes the monsters forget their target cell, the other empties the MP.
  for (const ItemSlot& slot : item->item->slots) {
    if (slot.id == ABIL_INVISIBLE) monsters_forget_target_cell();
    if (slot.id == ABIL_RECKLESS) player_unit->mp = 0;
  }
  task_send(task, task->parent, REPLY_TURN_SPENT, nullptr, 0);
}

void equip_replace(Task* task, FloorObject* old) {
  EquipWork* w = equip_of(task);
  if (help_line_on == 1) mes_clear();
  if (!old) return;
  // A cursed item stays on and the new one is not equipped; nothing has been changed at this
  // point.
  if (cursed(old)) {
    play_sound_effect(SE_BAD);
    mes_add(CURSED_TAKE_OFF);
    task_send(task, task->parent, REPLY_NO_TURN, nullptr, 0);
    return;
  }
  std::snprintf(w->text, sizeof w->text, "%sの装備を外して", item_name(old));
  // The abilities are not worked out here because equip_add does it after the new item is on.
  old->item->equipped = 0;
  equip_add(task);
}

// Reads the object pointer out of a message, or null when the message has no data.
FloorObject* object_in(const TaskMsg* msg) {
  FloorObject* object = nullptr;
  if (msg->data) std::memcpy(&object, msg->data, sizeof object);
  return object;
}

int equip_message(TaskMsg* msg) {
  Task* task = msg->target;
  switch (msg->code) {
    case MENU_ITEM_CHOSEN:
      task_kill(msg->sender);
      equip_replace(task, object_in(msg));
      break;
    case EQUIP_REPLACE: equip_replace(task, object_in(msg)); break;
    case EQUIP_ADD: equip_add(task); break;
    case MENU_ITEM_CANCELLED: task_send(task, task->parent, REPLY_NO_TURN, nullptr, 0); break;
    default: break;
  }
  return 0;
}

void equip(Task* controller, FloorObject* object, PtrList* list) {
  EquipWork work{};
  work.item = object;
  work.list = list;
  task_create(controller, &tas_ctr_itemequip, TASK_RUNNING, &work, sizeof work);
}

// The flag and the abilities change together, and the item stays in the bag.
void take_off(Task* controller, FloorObject* object, PtrList*) {
  if (cursed(object)) {
    refuse(controller, CURSED_TAKE_OFF);
    return;
  }
  overlays_show(controller);
  play_sound_effect(SE_EQUIP_ARROW);
  say("%sの装備を外した。", item_name(object));
  object->item->equipped = 0;
  player_equip_abilities();
  reply(controller, REPLY_TURN_SPENT);
}

// ---- magic stones ---------------------------------------------------------------------------------

struct StoneSkills {
  int kind;
  // How many entries of `skills` are in use. It has to match the list: with 21 of 24 filled, the
  // last three are zeros that must not be drawn.
  int count;
  int skills[24];
};

const StoneSkills STONE_SKILLS[] = {
    {110, 21, {2, 3, 4, 5, 7, 8, 9, 39, 42, 75, 78, 88, 89, 112, 10, 116, 129, 137, 138, 139, 117}},
    {111, 22, {11, 12, 13, 17, 18, 28, 31, 43, 44, 46, 47, 48, 63, 64, 79, 90, 99, 100, 105, 111, 128, 145}},
    {112, 23, {19, 20, 21, 22, 23, 25, 26, 32, 98, 113, 114, 115, 118, 119, 144, 120, 121, 122, 107, 108, 109, 40,
               41}},
    {113, 24, {1, 6, 14, 15, 16, 24, 27, 29, 33, 35, 37, 38, 45, 59, 66, 71, 76, 77, 133, 134, 135, 136, 141, 143}},
    {116, 17, {30, 34, 70, 72, 92, 93, 94, 95, 96, 101, 103, 106, 110, 123, 130, 131, 132}},
};

struct UseWork {
  FloorObject* stone;
  PtrList* list;
  char text[512];
};

bool knows_skill(const PlayerData* p, int skill) {
  for (int s : p->skills)
    if (s == skill) return true;
  return false;
}

// Draws a skill and learns it right away, but keeps the message in the work until the wait is
// over, so the player reads it after the effect.
int use_init(Task* task) {
  UseWork* w = static_cast<UseWork*>(task->work);
  PlayerData* p = player_data();
  const StoneSkills* list = nullptr;
  for (const StoneSkills& s : STONE_SKILLS)
    if (s.kind == item_kind(w->stone)) list = &s;
  // As large as a whole skill list, so it has room even when the player knows none of them.
  int candidates[24];
  int n = 0;
  if (list)
    for (int i = 0; i < list->count; i++)
      if (!knows_skill(p, list->skills[i])) candidates[n++] = list->skills[i];
  if (n > 0) {
    // Drawn only from skills not yet known, so a stone is not wasted on a known one while another
    // is left. Without candidates there is no draw at all.
    const int pick = random_between(0, n - 1);
    const int skill = candidates[pick];
    std::snprintf(w->text, sizeof w->text, "%sのスキルを習得した。", skill_table[skill].name);
    skill_learn(p, skill);
  } else {
    // The stone is used up in this case too, since use_message removes it either way.
    std::snprintf(w->text, sizeof w->text, "しかし何も起こらなかった。");
  }
  overlays_show(task);
  fx_use_item(player_unit->x, player_unit->y);
  wait_start(task, STONE_WAIT, ACT_EFFECT_DONE);
  return 0;
}

int use_message(TaskMsg* msg) {
  if (msg->code != ACT_EFFECT_DONE) return 0;
  Task* task = msg->target;
  UseWork* w = static_cast<UseWork*>(task->work);
  task_kill(msg->sender);
  // Freed only now: until the wait ended the stone stayed in its list.
  use_up(w->stone, w->list);
  play_sound_effect(SE_BREAK);
  mes_add(w->text);
  task_send(task, task->parent, REPLY_TURN_SPENT, nullptr, 0);
  return 0;
}

void use_stone(Task* controller, FloorObject* object, PtrList* list) {
  if (cursed(object)) {
    refuse(controller, "呪われていて使うことができない。");
    return;
  }
  UseWork work{};
  work.stone = object;
  work.list = list;
  task_create(controller, &tas_ctr_itemuse, TASK_RUNNING, &work, sizeof work);
}

// ---- staffs ---------------------------------------------------------------------------------------

// Waving a staff, at the facing direction or (self) at the player.
void swing_staff(Task* controller, FloorObject* staff, const char* cursed_text, bool at_self) {
  Unit* p = player_unit;
  if (cursed(staff)) {
    refuse(controller, cursed_text);
    return;
  }
  // This ability lifts both the MP test and the payment; the staff still loses a charge.
  const bool lore = p->abilities[ABIL_STAFF_LORE] != 0;
  if (p->mp < WAVE_COST && !lore) {
    refuse(controller, NOT_ENOUGH_MP);
    return;
  }
  overlays_show(controller);
  // An empty staff costs the turn but no MP, and it does not count as a use of a staff.
  if (staff->item->count <= 0) {
    mes_add("杖のパワーが無い。");
    reply(controller, REPLY_TURN_SPENT);
    return;
  }
  if (at_self) hero_monologue(10);
  player_data()->no_use[NO_USE_STAFFS] = 0;
  if (!lore) {
    fx_bar_loss(p, p, WAVE_COST, true);
    p->mp -= WAVE_COST;
  }
  staff->item->count--;
  const ItemRow* row = staff->item->kind_row;
  // Aimed at oneself, the staff's own action is replaced but its effect is the same.
  action_start(controller, p, at_self ? &tas_exe_act_me : row->staff_action, row->use_effect);
}

void wave(Task* controller, FloorObject* object, PtrList*) {
  swing_staff(controller, object, "呪われていて振ることができない。", false);
}

// ---- scrolls --------------------------------------------------------------------------------------

struct ReadWork {
  // From read_init until read_finish the scroll is in no list, and only this pointer holds it.
  FloorObject* scroll;
  FloorObject* target;
  PtrList* list;
};

ReadWork* read_of(Task* task) { return static_cast<ReadWork*>(task->work); }

// Pays for the reading, takes the scroll out of its list and either opens the item list or goes
// straight on. Too little MP ends it before anything has changed.
int read_init(Task* task) {
  ReadWork* w = read_of(task);
  Unit* p = player_unit;
  const bool lore = p->abilities[ABIL_SCROLL_LORE] != 0;
  if (p->mp < READ_COST && !lore) {
    play_sound_effect(SE_BAD);
    mes_add(NOT_ENOUGH_MP);
    task_send(task, task->parent, REPLY_NO_TURN, nullptr, 0);
    return 0;
  }
  player_data()->no_use[NO_USE_SCROLLS] = 0;
  if (!lore) {
    fx_bar_loss(p, p, READ_COST, true);
    p->mp -= READ_COST;
  }
  // Removed before the item list opens, so a scroll in the bag is not offered as its own target.
  plist_remove(w->list, w->scroll);
  if (w->scroll->item->kind_row->read_target == READ_PICK_ITEM) {
    const int32_t mode = 2;
    task_create(task, &tas_ctr_itemselect, TASK_RUNNING, &mode, sizeof mode);
  } else {
    task_send(task, task, READ_HAS_NO_TARGET, nullptr, 0);
  }
  return 0;
}

// The scroll after its effect: one use less, back where it was while the bag has room.
void read_finish(Task* task, int code) {
  ReadWork* w = read_of(task);
  FloorObject* scroll = w->scroll;
  // The count is the number of further readings: a scroll with 1 goes back with 0 after the first
  // and is freed after the second.
  if (scroll->item->count < 1) {
    floor_object_free(scroll);
  } else {
    scroll->item->count--;
    // The bag may have filled up since the scroll was taken out, so room is tested again; without
    // it the scroll drops at the player's cell.
    if (inventory_has_room())
      plist_append(w->list, scroll);
    else
      item_drop(scroll, player_unit->x, player_unit->y, true);
  }
  task_send(task, task->parent, code, nullptr, 0);
}

// Runs the reading in stages: target, name in the log, reading effect, then the scroll's own
// effect or action. Whatever reply ends it comes back here and passes through read_finish, which
// settles the scroll and hands the same code on.
int read_message(TaskMsg* msg) {
  Task* task = msg->target;
  ReadWork* w = read_of(task);
  const ItemRow* row = w->scroll->item->kind_row;
  switch (msg->code) {
    case MENU_ITEM_CHOSEN:
      task_kill(msg->sender);
      mes_clear();
      w->target = object_in(msg);
      [[fallthrough]];
    case READ_HAS_NO_TARGET:
      overlays_show(task);
      item_announce_identify(w->scroll);
      // The log is shown first; the code given here brings the task back for the reading effect.
      mes_flush(task, TURN_LOG_SHOWN_AFTER_ACTION);
      break;
    case MENU_ITEM_NONE:
      task_kill(msg->sender);
      mes_clear();
      mes_add("魔法をかける対象がない。");
      // Sent to itself so that read_finish still runs: the MP and one use are gone although
      // nothing was enchanted.
      task_send(task, task, REPLY_TURN_SPENT, nullptr, 0);
      break;
    case TURN_LOG_SHOWN_AFTER_ACTION:
      fx_read_scroll(player_unit->x, player_unit->y);
      wait_start(task, STONE_WAIT, ACT_EFFECT_DONE);
      break;
    case ACT_EFFECT_DONE:
      task_kill(msg->sender);
      if (row->read_target == READ_PICK_ITEM)
        effect_apply(task, row->read_effect, player_unit, player_unit, w->target, REPLY_TURN_SPENT, 0, 0);
      else
        action_start(task, player_unit, row->read_action, row->read_effect);
      break;
    case REPLY_NO_TURN:
    case REPLY_TURN_SPENT:
      // The reply may come from this task itself, as in the case without a target, or without a
      // sender; neither may be killed.
      if (msg->sender && msg->sender != task) task_kill(msg->sender);
      read_finish(task, msg->code);
      break;
    default: break;  // the target list cannot be cancelled once the scroll is read
  }
  return 0;
}

void read_scroll(Task* controller, FloorObject* object, PtrList* list) {
  if (cursed(object)) {
    refuse(controller, "呪われていて読むことができない。");
    return;
  }
  const ReadWork work = {object, nullptr, list};
  task_create(controller, &tas_ctr_itemread, TASK_RUNNING, &work, sizeof work);
}

// ---- self, put, throw -----------------------------------------------------------------------------

// A staff waved at oneself; a blade, an arrow or the torch turned on oneself twice in one turn
// kills.
void self(Task* controller, FloorObject* object, PtrList*) {
  if (item_category(object) == CAT_STAFF) {
    swing_staff(controller, object, "呪われていて自分に使うことができない。", true);
    return;
  }
  PlayerData* p = player_data();
  // The first try only stores the turn number and speaks. As it spends no turn, a second try finds
  // the same number and goes through; in a later turn the warning comes again.
  if (p->self_turn != p->turn) {
    p->self_turn = p->turn;
    hero_monologue(6);
    reply(controller, REPLY_NO_TURN);
    return;
  }
  overlays_show(controller);
  if (item_kind(object) == ITEM_TORCH)
    hero_monologue(8);
  else
    hero_monologue(7, object->item->kind_row->kind_name);
  player_unit->defeated = 1;
  fx_unit_fade(player_unit);
  reply(controller, REPLY_TURN_SPENT);
}

// The object moves from its list to the floor at the player's cell. A curse matters only while the
// item is worn, so a cursed item in the bag can be put down.
void put(Task* controller, FloorObject* object, PtrList* list) {
  if (cursed(object) && object->item->equipped) {
    refuse(controller, CURSED_TAKE_OFF);
    return;
  }
  const int x = player_unit->x, y = player_unit->y;
  const int terrain = map_terrain(x, y);
  // A cell holds one object, and nothing can be laid on water or its edge.
  if (floor_object_at(x, y) || terrain == TERRAIN_WATER || terrain == TERRAIN_WATER_EDGE) {
    refuse(controller, "ここには置けない。");
    return;
  }
  overlays_show(controller);
  // Done before the object leaves the bag, so the player does not keep the abilities of an item on
  // the floor.
  unequip(object);
  plist_remove(list, object);
  object->x = x;
  object->y = y;
  object->noticed = 1;
  plist_append(floor_objects, object);
  reply(controller, REPLY_TURN_SPENT);
}

void throw_item(Task* controller, FloorObject* object, PtrList* list) {
  if (cursed(object) && object->item->equipped) {
    refuse(controller, CURSED_TAKE_OFF);
    return;
  }
  overlays_show(controller);
  unequip(object);
  plist_remove(list, object);
  object->noticed = 1;
  // The flying object belongs to the throw from here on, and the reply is left to it.
  action_start_throw(controller, object, player_unit, anim_first_image(object->picture));
}

// ---- naming ---------------------------------------------------------------------------------------

ItemKnowledge* kind_of(const FloorObject* object) { return &kind_knowledge(object->item->kind_row); }

// The name goes to the kind; while recording, its first bytes go into the replay two by two.
void name_kind(ItemKnowledge* row, const char* name) {
  row->kind_named = 1;
  // Cleared first, so the recorded bytes behind a short name are zeros and not the rest of an
  // older name.
  std::memset(row->player_name, 0, sizeof row->player_name);
  // Typed names are at most 16 bytes and price names shorter still, so nothing is ever cut.
  std::snprintf(row->player_name, sizeof row->player_name, "%.63s", name);
  if (replay_state != REPLAY_RECORDING) return;
  // Always ten records, whatever the length. A name of 5 bytes fills two pairs and half of the
  // third, and seven pairs of zeros follow.
  for (int i = 0; i < NAME_BYTES / 2; i++)
    replay_put(REPLAY_ITEM_NAME, static_cast<uint8_t>(row->player_name[2 * i]),
               static_cast<uint8_t>(row->player_name[2 * i + 1]));
}

// What naming says in the turn's log. A cancellation records which of its texts it said, so that
// a playback says the same: the log's length decides where the message window waits for a key,
// and every such wait reads a record.
const char* const NAME_GIVEN = "名前を設定しました。";
// The value is written into recordings and picks the text below, so the order of the names and of
// the texts must stay the same.
enum NameRefusal { REFUSED_LIST, REFUSED_EMPTY, REFUSED_PRICE, REFUSED_CHARACTER, REFUSALS };
const char* const NAME_REFUSED[REFUSALS] = {
    "キャンセルされました。名前は設定されません。",
    "入力がキャンセルされました。名前は設定されません。",
    "値段設定は店の中以外では出来ません。名前は設定されません。",
    "入力文字に異常コードが含まれています。名前は設定されません。",
};

void name_not_given(NameRefusal why) {
  if (replay_state == REPLAY_RECORDING) replay_put(REPLAY_NAME_CANCEL, why, 0);
  mes_add(NAME_REFUSED[why]);
}

// A price name: the price, and the running number of names given in its band.
void price_name(const FloorObject* object, char* text, size_t size) {
  const int price = item_price(object);
  // Every call raises the counter, so this may run only when the name is really given. The third
  // name in the band of 200 to 299, at a price of 250, ends in 3.
  const int number = price_name_counter(item_category(object), price);
  std::snprintf(text, size, "%dＧ－%d", price, number);
}

// Playback: the name as recorded, or nothing when the recording had a cancellation; the log
// says what the recording's did.
void name_from_replay(const FloorObject* object) {
  char name[NAME_BYTES] = {};
  int read = 0;
  int32_t code = 0, a = 0, b = 0;
  while (read < NAME_BYTES / 2) {
    replay_next(&code, &a, &b);
    // The record that ends the loop has been consumed; its code and data are looked at below.
    if (code != REPLAY_ITEM_NAME) break;
    name[2 * read] = static_cast<char>(a);
    name[2 * read + 1] = static_cast<char>(b);
    read++;
  }
  // Only a complete set of ten pairs gives a name.
  if (read == NAME_BYTES / 2) {
    ItemKnowledge* row = kind_of(object);
    row->kind_named = 1;
    std::memset(row->player_name, 0, sizeof row->player_name);
    std::memcpy(row->player_name, name, sizeof name);
    mes_add(NAME_GIVEN);
  } else if (code == REPLAY_NAME_CANCEL) {
    // The number comes from the log, so a value outside the table falls back to the first text.
    mes_add(NAME_REFUSED[a >= 0 && a < REFUSALS ? a : REFUSED_LIST]);
  }
}

struct NameWork {
  // Shared as starting data by both naming tasks and the details window.
  FloorObject* object;
};

int itemname_init(Task* task) {
  const NameWork* w = static_cast<NameWork*>(task->work);
  task_create(task, &tas_scr_itemnameput, TASK_RUNNING, nullptr, 0);
  if (help_line_on == 1) {
    char prompt[1024];
    std::snprintf(prompt, sizeof prompt,
                  "%sに付ける名前を全角で入力してください。?@0※注　半角は数字、括弧しか使えません。",
                  item_name(w->object));
    mes_show(prompt);
  }
  // One frame first, so that the entry box is drawn before the entry blocks.
  wait_start(task, frame_step + 1, 0);
  return 0;
}

// Checks one character at `i` and moves `i` past it. The two ranges are lead bytes of Shift_JIS,
// whose characters take two bytes; a lead byte at the end of the text is refused. Of the
// single-byte characters only digits and the listed signs pass.
bool name_character_ok(const char* text, size_t* i) {
  const unsigned char c = static_cast<unsigned char>(text[*i]);
  if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF)) {
    if (text[*i + 1] == '\0') return false;
    *i += 2;
    return true;
  }
  *i += 1;
  return (c >= '0' && c <= '9') || std::strchr("()+-[]", c) != nullptr;
}

// The typed name checked: whether the name was given, and why not.
bool typed_name(const FloorObject* object, char* text, size_t size, NameRefusal* why) {
  if (text[0] == '\0') {
    *why = REFUSED_EMPTY;
    return false;
  }
  // A lone backslash typed in an open shop asks for a price name, which overwrites the typed text.
  if (std::strcmp(text, "\\") == 0 && player_in_open_shop()) {
    price_name(object, text, size);
    return true;
  }
  for (size_t i = 0; text[i] != '\0';) {
    // Looked for only where a character starts. The second byte of a Shift_JIS character can also
    // be 0x5C, and name_character_ok has already stepped over it.
    if (text[i] == '\\') {
      *why = REFUSED_PRICE;
      return false;
    }
    if (!name_character_ok(text, &i)) {
      *why = REFUSED_CHARACTER;
      return false;
    }
  }
  return true;
}

int itemname_message(TaskMsg* msg) {
  if (msg->code != 0) return 0;
  Task* task = msg->target;
  const NameWork* w = static_cast<NameWork*>(task->work);
  task_kill(msg->sender);
  char text[64] = {};
  const int entered = InputTextLine(60, 108, 16, text, 1);
  // A cancelled entry is treated like an empty one and gets the same text.
  if (entered != 1) text[0] = '\0';
  // The prompt leaves the window; the turn's log stays, as it does in a playback.
  if (help_line_on == 1) mes_hide();
  NameRefusal why = REFUSED_EMPTY;
  if (typed_name(w->object, text, sizeof text, &why)) {
    name_kind(kind_of(w->object), text);
    mes_add(NAME_GIVEN);
  } else {
    name_not_given(why);
  }
  task_send(task, task->parent, REPLY_NO_TURN, nullptr, 0);
  return 0;
}

int selectitemname_init(Task* task) {
  // Read before menu_state_create, because afterwards the task's work is the MenuState.
  FloorObject* object = static_cast<NameWork*>(task->work)->object;
  MenuState* m = menu_state_create(task);
  m->object = object;
  m->page = 0;
  m->cursor = 0;
  replay_recording = 0;  // the moves in the list are not recorded
  menu_open(task, &tas_scr_itemnametextput, m);
  return 0;
}

// Handles the keys of the name list. Choosing and cancelling first stop the input task and then
// turn recording back on, so that the name or the cancellation is recorded and the moves are not.
int selectitemname_message(TaskMsg* msg) {
  Task* task = msg->target;
  MenuState* m = static_cast<MenuState*>(task->work);
  Task* input = task_find_child(task, &tas_ctr_selectinput);
  switch (msg->code) {
    case MENU_DECIDE: {
      const char* row_name = m->kind_names[m->cursor];
      // Rows without a name cannot be chosen; the list stays open.
      if (row_name[0] == '\0') {
        play_sound_effect(SE_BAD);
        break;
      }
      task_kill(input);
      replay_recording = 1;
      char name[MENU_NAME_SIZE];
      // The price row is made anew here, so that its counter rises only when the row is chosen and
      // not when it is shown.
      if (m->price_row && m->page == 0 && m->cursor == 0)
        price_name(m->object, name, sizeof name);
      else
        std::snprintf(name, sizeof name, "%s", row_name);
      name_kind(kind_of(m->object), name);
      mes_add(NAME_GIVEN);
      task_send(task, task->parent, REPLY_NO_TURN, nullptr, 0);
      break;
    }
    case MENU_CANCEL:
      task_kill(input);
      replay_recording = 1;
      name_not_given(REFUSED_LIST);
      task_send(task, task->parent, REPLY_NO_TURN, nullptr, 0);
      break;
    case MENU_MOVE: {
      const Direction d = menu_move_of(msg);
      if (d.dx != 0) {
        play_sound_effect(SE_BLIP);
        m->page = menu_wrap(m->page + d.dx, m->page_count);
      }
      m->cursor = menu_wrap(m->cursor + d.dy, MENU_PAGE_ROWS);
      break;
    }
    case MENU_MOVE_REPEAT:
      // A held key stops at the first or last row, where a single press wraps around, and it does
      // not turn pages.
      m->cursor = std::clamp(m->cursor + menu_move_of(msg).dy, 0, MENU_PAGE_ROWS - 1);
      break;
    default: break;
  }
  // The reply above may have ended this task, and then there is no window left to rebuild.
  if (task->state != TASK_DEAD)
    task_send(task, task_find_child(task, &tas_scr_itemnametextput), WINDOW_REBUILD, nullptr, 0);
  return 0;
}

void name(Task* controller, FloorObject* object, PtrList*) {
  // Playback opens no window: the records of the name or of its cancellation come next in the log
  // and must be read here, or the commands after them would not fit.
  if (replay_state == REPLAY_PLAYING) {
    name_from_replay(object);
    task_send(controller, controller->parent, REPLY_NO_TURN, nullptr, 0);
    return;
  }
  const NameWork work = {object};
  task_create(controller, name_entry_select == 1 ? &tas_ctr_selectitemname : &tas_ctr_itemname, TASK_RUNNING,
              &work, sizeof work);
}

// ---- details, traps, stairs -----------------------------------------------------------------------

int itemsyousai_init(Task* task) {
  FloorObject* object = static_cast<NameWork*>(task->work)->object;
  MenuState* m = menu_state_create(task);
  m->object = object;
  m->page = 0;
  m->cursor = 0;
  play_sound_effect(SE_SELECT);
  menu_open(task, &tas_scr_ringtextput, m);
  return 0;
}

int itemsyousai_message(TaskMsg* msg) {
  // The window only shows text, so cancel is the one key that matters.
  if (msg->code != MENU_CANCEL) return 0;
  Task* task = msg->target;
  if (help_line_on == 1) mes_clear();
  task_send(task, task->parent, REPLY_BACK, nullptr, 0);
  return 0;
}

void details(Task* controller, FloorObject* object, PtrList*) {
  const NameWork work = {object};
  task_create(controller, &tas_ctr_itemsyousai, TASK_RUNNING, &work, sizeof work);
}

void step_on(Task* controller, FloorObject* trap, PtrList*) {
  overlays_show(controller);
  say("%sを踏んだ。", item_name(trap));
  // The trap's own action and effect run on the player, and the reply comes from them.
  action_start(controller, player_unit, trap->trap->action, trap->trap->effect);
}

void disarm(Task* controller, FloorObject* trap, PtrList*) {
  overlays_show(controller);
  // Placed before use_up, which frees the trap whose cell is read here.
  fx_spark_burst(trap->x, trap->y, 0xffffff);
  use_up(trap, floor_objects);
  reply(controller, REPLY_TURN_SPENT);
}

// The stairs (and the magic circle) lead down at once; the new floor's entry runs as the next
// turn's event, so taking them spends no turn here.
void take_stairs(Task* controller, FloorObject*, PtrList*) {
  overlays_show(controller);
  floor_enter_next(0);
  reply(controller, REPLY_NO_TURN);
}

}  // namespace

// Counts names in bands of 100, with separate rows for grass, scrolls and everything else. A price
// of 250 falls into band 2; from 12800 on the band is outside the table, so the number is 1 each
// time and nothing is counted.
int price_name_counter(int category, int price) {
  const int band = price / 100;
  if (band < 0 || band >= 128) return 1;
  const int group = category == CAT_GRASS ? 1 : category == CAT_SCROLL ? 2 : 0;
  return ++price_name_counters[group][band];
}

// Rows are reached by index, so one inserted in the middle shifts all that follow. The last row
// has a label but no function, and a caller must handle it before calling through the pointer.
const ItemActionRow item_action_table[ITEM_ACTION_COUNT] = {
    {"拾う", pick_up},
    {"飲む", drink},
    {"食べる", eat},
    {"撃つ", shoot},
    {"装備", equip},
    {"使う", use_stone},
    {"外す", take_off},
    {"振る", wave},
    {"読む", read_scroll},
    {"セルフ", self},
    {"置く", put},
    {"投げる", throw_item},
    {"名前", name},
    {"詳細", details},
    {"踏む", step_on},
    {"罠解除", disarm},
    {"移動", take_stairs},
    {"転職", nullptr},
};

// None of these control tasks has a frame function: after their start they move on only when a
// message arrives.
const TaskType tas_ctr_itemequip = {1, equip_init, nullptr, nullptr, equip_message, "tas_ctr_itemequip"};
const TaskType tas_ctr_itemuse = {1, use_init, nullptr, nullptr, use_message, "tas_ctr_itemuse"};
const TaskType tas_ctr_itemread = {1, read_init, nullptr, nullptr, read_message, "tas_ctr_itemread"};
const TaskType tas_ctr_itemname = {1, itemname_init, nullptr, nullptr, itemname_message, "tas_ctr_itemname"};
const TaskType tas_ctr_selectitemname = {1, selectitemname_init, nullptr, nullptr, selectitemname_message,
                                         "tas_ctr_selectitemname"};
const TaskType tas_ctr_itemsyousai = {1, itemsyousai_init, nullptr, nullptr, itemsyousai_message,
                                      "tas_ctr_itemsyousai"};
