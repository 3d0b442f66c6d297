#include "actions/select_effects.h"

#include <cstdio>

#include "actions/action.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/ability_table.h"
#include "data/item_table.h"
#include "data/item_weights.h"
#include "dungeon/conditions.h"
#include "dungeon/floor_objects.h"
#include "dungeon/menu.h"
#include "dungeon/units.h"
#include "files/rules.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

const int32_t enchant_skill_pool[ENCHANT_SKILL_POOL_SIZE] = {
    3,  3,  3,  3,  3,  3,  3,  3,  3,  5,  6,  8,  16, 17, 20, 22, 23, 24,  25,  26,  27, 30,
    31, 34, 37, 38, 39, 40, 41, 42, 43, 44, 45, 59, 63, 66, 75, 78, 79, 89, 98, 99, 100, 106,
};

namespace {

constexpr int SPARKLE_SMALL = 0;


constexpr int ENCHANT_CHARGES = 3;
constexpr int STAFF_USES_MAX = 99;

// Item list modes the skills open.
constexpr int LIST_ALL = 2;
constexpr int LIST_MEAT = 6;
constexpr int LIST_SCROLLS = 7;
constexpr int LIST_STAFFS = 8;
constexpr int LIST_EQUIPMENT = 9;  // unequipped rings, weapons and shields
constexpr int LIST_CURSED = 10;

EffectParams* params_of(Task* task) { return work_as<EffectParams>(task); }

void answer(Task* task) { task_send(task, task->parent, params_of(task)->done_code, nullptr, 0); }

// A rate ability raises a value by its percentage, cut to a whole number.
int32_t raised(int32_t rate, int32_t value) {
  return static_cast<int32_t>((rate * 0.01 + 1.0) * value);
}

void take_from_inventory(FloorObject* item) {
  plist_remove(inventory, item);
  floor_object_free(item);
}

void open_skill_list(Task* task) { task_create(task, &tas_ctr_skillselect, TASK_RUNNING, nullptr, 0); }

// ---- the item-choosing skills -----------------------------------------------------------------

// What an item-choosing skill does with the chosen item. Revival and arrow making keep a count
// (level, arrows) in scratch3, set at the start by the rules version.
struct ItemSkill {
  const TaskType* type;
  int list_mode;
  int32_t count_v1, count;            // scratch3 under rules version 1 and later ones
  void (*use)(Task* task, FloorObject* item);
  const TaskType* handed_to;          // the item effect that does the work, or none
  bool cancellable;
};

void revive(Task* task, FloorObject* meat) {
  EffectParams* p = params_of(task);
  Unit* u = p->user;
  play_sound_effect(SE_TRANSFORM);
  const int kind = item_kind(meat);
  int row = -1;
  for (const RevivalRow& r : revival_table)
    if (r.meat_kind == kind) row = r.monster_row[p->scratch3 - 1];
  if (row >= 0) {
    Unit* m = monster_create(row);
    const Direction front = unit_facing(u);
    if (!unit_place_near(m, u->x + front.dx, u->y + front.dy)) {
      unit_free(m);  // not one free cell on the floor
    } else {
      unit_list_add(m);
      fx_spark_burst(m->x, m->y, 0xFFFFFF);
      // Revived monsters fight on the player's side.
      m->abilities[ABIL_REVIVED] = 1;
      m->max_hp = raised(u->abilities[ABIL_REVIVED_HP_UP], m->max_hp);
      m->hp = m->max_hp;
      m->max_mp = raised(u->abilities[ABIL_REVIVED_MP_UP], m->max_mp);
      m->mp = m->max_mp;
      const int32_t attack_rate = u->abilities[ABIL_REVIVED_ATTACK_UP];
      m->attack = raised(attack_rate, m->attack);
      m->ranged_attack = raised(attack_rate, m->ranged_attack);
      m->magic_attack = raised(attack_rate, m->magic_attack);
      if (player_unit->abilities[ABIL_REVIVED_STEADFAST] != 0) m->abilities[ABIL_LOWERING_IMMUNE] = 1;
      unit_clamp_stats(m);
    }
  }
  take_from_inventory(meat);
  answer(task);
}

void extract_mp(Task* task, FloorObject* item) {
  const Unit* t = params_of(task)->target;
  play_sound_effect(SE_MAGIC_POWER);
  fx_heal_sparkle(t->x, t->y, SPARKLE_SMALL);
  int32_t base = 0;
  switch (item_category(item)) {
    case CAT_STAFF: base = 15 * item->item->count; break;
    case CAT_RING: case CAT_WEAPON: case CAT_SHIELD: base = 50; break;
    case CAT_SCROLL: base = 70; break;
    case CAT_MEAT: base = 40; break;
    default: break;
  }
  Unit* player = player_unit;
  player->mp += raised(player->abilities[ABIL_MP_GAIN_RATE], base);
  unit_clamp_stats(player);
  take_from_inventory(item);
  answer(task);
}

void pour_into_staff(Task* task, FloorObject* staff) {
  const Unit* t = params_of(task)->target;
  const int kind = item_kind(staff);
  const bool refused = kind == ITEM_MP_SWAP_STAFF || (kind == ITEM_SPLIT_STAFF && rules_version >= 2);
  if (refused) {
    mes_add("しかし何も起こらなかった。");
  } else {
    play_sound_effect(SE_MAGIC_POWER);
    fx_rising_sparks(t->x, t->y);
    if (staff->item->count < STAFF_USES_MAX) staff->item->count += 1;
  }
  answer(task);
}

void make_arrows(Task* task, FloorObject* item) {
  const EffectParams* p = params_of(task);
  const int32_t n = p->scratch3;
  play_sound_effect(SE_TRANSFORM);
  fx_rising_sparks(p->target->x, p->target->y);
  PlayerData* pd = player_unit->player;
  char line[128] = "";
  const int category = item_category(item);
  if (category == CAT_RING || category == CAT_WEAPON || category == CAT_SHIELD) {
    pd->arrow_stacks[ITEM_IRON_ARROW - ITEM_ARROW_FIRST]->item->count += n;
    std::snprintf(line, sizeof line, "鉄の矢を%d本作成した。", n);
    item->item->equipped = 0;
    player_equip_abilities();
  } else if (category == CAT_MEAT) {
    pd->arrow_stacks[ITEM_BONE_ARROW - ITEM_ARROW_FIRST]->item->count += n;
    std::snprintf(line, sizeof line, "骨の矢を%d本作成した。", n);
  }
  if (line[0]) mes_add(line);
  unit_clamp_stats(player_unit);
  take_from_inventory(item);
  answer(task);
}

// The item effect does the work and answers with 20, at once or after its own animation.
void hand_over(Task* task, FloorObject* item);

const ItemSkill item_skills[] = {
    {&tas_exe_eff_itembreak_skill, LIST_ALL, 0, 0, hand_over, &task_exe_eff_hakai_object, true},
    {&tas_exe_eff_itemcomposition, LIST_ALL, 0, 0, hand_over, &task_exe_eff_composition_sc_object, false},
    {&tas_exe_eff_kaijyu_skill, LIST_CURSED, 0, 0, hand_over, &task_exe_eff_kaijyu_object, true},
    {&tas_exe_eff_extraction_from_meet, LIST_MEAT, 0, 0, extract_mp, nullptr, true},
    {&tas_exe_eff_extraction_from_scroll, LIST_SCROLLS, 0, 0, extract_mp, nullptr, true},
    {&tas_exe_eff_extraction_from_staff, LIST_STAFFS, 0, 0, extract_mp, nullptr, true},
    {&tas_exe_eff_extraction_from_equip, LIST_EQUIPMENT, 0, 0, extract_mp, nullptr, true},
    {&tas_exe_eff_pouring_staff, LIST_STAFFS, 0, 0, pour_into_staff, nullptr, true},
    {&tas_exe_eff_makearrow_from_meet, LIST_MEAT, 2, 2, make_arrows, nullptr, true},
    {&tas_exe_eff_makearrow_from_meet_sp, LIST_MEAT, 4, 3, make_arrows, nullptr, true},
    {&tas_exe_eff_makearrow_from_equip, LIST_EQUIPMENT, 2, 2, make_arrows, nullptr, true},
    {&tas_exe_eff_makearrow_from_equip_sp, LIST_EQUIPMENT, 4, 3, make_arrows, nullptr, true},
    {&tas_exe_eff_sosei1, LIST_MEAT, 1, 1, revive, nullptr, true},
    {&tas_exe_eff_sosei2, LIST_MEAT, 2, 2, revive, nullptr, true},
    {&tas_exe_eff_sosei3, LIST_MEAT, 3, 3, revive, nullptr, true},
};

const ItemSkill* item_skill_of(const Task* task) {
  for (const ItemSkill& s : item_skills)
    if (s.type == task->type) return &s;
  return nullptr;
}

void hand_over(Task* task, FloorObject* item) {
  effect_apply(task, item_skill_of(task)->handed_to, player_unit, player_unit, item, REPLY_TURN_SPENT, 0, 0);
}

int item_skill_init(Task* task) {
  const ItemSkill* s = item_skill_of(task);
  params_of(task)->scratch3 = rules_version <= 1 ? s->count_v1 : s->count;
  const int32_t mode = s->list_mode;
  task_create(task, &tas_ctr_itemselect, TASK_RUNNING, &mode, sizeof mode);
  return 0;
}

// The list's answer: closes it, then uses the item, or ends the skill with a message.
void end_list(TaskMsg* msg) {
  task_kill(msg->sender);
  if (help_line_on == 1) mes_clear();
}

int item_skill_message(TaskMsg* msg) {
  Task* task = msg->target;
  const ItemSkill* s = item_skill_of(task);
  switch (msg->code) {
    case MENU_ITEM_CHOSEN: {
      FloorObject* item = *static_cast<FloorObject**>(msg->data);
      end_list(msg);
      s->use(task, item);
      break;
    }
    case MENU_ITEM_CANCELLED:
      // The synthesis list stays open until an item is chosen.
      if (!s->cancellable) break;
      end_list(msg);
      mes_add("スキルをキャンセルした。");
      answer(task);
      break;
    case MENU_ITEM_NONE:
      end_list(msg);
      mes_add("魔法をかける対象がない。");
      answer(task);
      break;
    case REPLY_NO_TURN:
    case REPLY_TURN_SPENT:
      // The item effect's answer; it dies with this task.
      if (s->handed_to) answer(task);
      break;
    default: break;
  }
  return 0;
}

// ---- the skill-choosing skills ----------------------------------------------------------------

// The double cast counts its casts in scratch3, zeroed at the start like every effect word.
int skill_pick_init(Task* task) {
  open_skill_list(task);
  return 0;
}

// A refused pick opens the list again. A player sealed meanwhile (by a counter during the first
// cast) would be refused by every new list at once, so the skill ends there as if cancelled.
bool reopen_after_refusal(TaskMsg* msg) {
  if (msg->code != REPLY_NO_TURN) return false;
  task_kill(msg->sender);
  if (player_unit->abilities[ABIL_SKILL_SEAL] != 0)
    answer(msg->target);
  else
    open_skill_list(msg->target);
  return true;
}

int double_cast_message(TaskMsg* msg) {
  Task* task = msg->target;
  EffectParams* p = params_of(task);
  if (reopen_after_refusal(msg)) return 0;
  switch (msg->code) {
    case REPLY_BACK:
      task_kill(msg->sender);
      answer(task);
      break;
    case REPLY_TURN_SPENT:
      task_kill(msg->sender);
      if (p->scratch3 == 0) {
        p->scratch3 = 1;
        open_skill_list(task);
      } else {
        answer(task);
      }
      break;
    default: break;
  }
  return 0;
}

void enchant_show(const EffectParams* p) {
  play_sound_effect(SE_MAGIC_POWER);
  fx_rising_sparks(p->target->x, p->target->y);
}

int enchant_message(TaskMsg* msg) {
  Task* task = msg->target;
  EffectParams* p = params_of(task);
  if (reopen_after_refusal(msg)) return 0;
  switch (msg->code) {
    case REPLY_BACK:
      task_kill(msg->sender);
      answer(task);
      break;
    case REPLY_TURN_SPENT:
      // The list has set the skill (unless one was already on) and taken its MP.
      task_kill(msg->sender);
      enchant_show(p);
      unit_apply_buff(p->user, p->target, ABIL_ENCHANT, ENCHANT_CHARGES);
      answer(task);
      break;
    default: break;
  }
  return 0;
}

int selfenchant_init(Task* task) {
  EffectParams* p = params_of(task);
  enchant_show(p);
  // Recorded runs of the first rules looked at the player's enchantment, whoever cast it.
  const Unit* tested = rules_version <= 1 ? player_unit : p->target;
  if (tested->abilities[ABIL_ENCHANT] == 0) {
    const int pick = random_between(0, ENCHANT_SKILL_POOL_SIZE - 1);
    p->target->enchant_skill = enchant_skill_pool[pick];
  }
  unit_apply_buff(p->user, p->target, ABIL_ENCHANT, ENCHANT_CHARGES);
  answer(task);
  return 0;
}

}  // namespace

#define ZORVA_ITEM_SKILL(name, text) \
  const TaskType name = {0, item_skill_init, nullptr, nullptr, item_skill_message, text}
ZORVA_ITEM_SKILL(tas_exe_eff_itembreak_skill, "tas_exe_eff_itembreak_skill");
ZORVA_ITEM_SKILL(tas_exe_eff_itemcomposition, "tas_exe_eff_itemcomposition");
ZORVA_ITEM_SKILL(tas_exe_eff_kaijyu_skill, "tas_exe_eff_kaijyu_skill");
ZORVA_ITEM_SKILL(tas_exe_eff_extraction_from_meet, "tas_exe_eff_extraction_from_meet");
ZORVA_ITEM_SKILL(tas_exe_eff_extraction_from_scroll, "tas_exe_eff_extraction_from_scroll");
ZORVA_ITEM_SKILL(tas_exe_eff_extraction_from_staff, "tas_exe_eff_extraction_from_staff");
ZORVA_ITEM_SKILL(tas_exe_eff_extraction_from_equip, "tas_exe_eff_extraction_from_equip");
ZORVA_ITEM_SKILL(tas_exe_eff_pouring_staff, "tas_exe_eff_pouring_staff");
ZORVA_ITEM_SKILL(tas_exe_eff_makearrow_from_meet, "tas_exe_eff_makearrow_from_meet");
ZORVA_ITEM_SKILL(tas_exe_eff_makearrow_from_meet_sp, "tas_exe_eff_makearrow_from_meet_sp");
ZORVA_ITEM_SKILL(tas_exe_eff_makearrow_from_equip, "tas_exe_eff_makearrow_from_equip");
ZORVA_ITEM_SKILL(tas_exe_eff_makearrow_from_equip_sp, "tas_exe_eff_makearrow_from_equip_sp");
// The three revival levels are one kind of task under one name.
ZORVA_ITEM_SKILL(tas_exe_eff_sosei1, "tas_exe_eff_sosei1");
ZORVA_ITEM_SKILL(tas_exe_eff_sosei2, "tas_exe_eff_sosei1");
ZORVA_ITEM_SKILL(tas_exe_eff_sosei3, "tas_exe_eff_sosei1");
#undef ZORVA_ITEM_SKILL
const TaskType tas_exe_eff_double_cast = {0, skill_pick_init, nullptr, nullptr, double_cast_message,
                                          "tas_exe_eff_double_cast"};
const TaskType tas_exe_eff_enchant = {0, skill_pick_init, nullptr, nullptr, enchant_message,
                                      "tas_exe_eff_enchant"};
const TaskType tas_exe_eff_selfenchant = {0, selfenchant_init, nullptr, nullptr, nullptr,
                                          "tas_exe_eff_selfenchant"};
