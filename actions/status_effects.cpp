/*
 * Carries out effects on a single target: conditions, thefts, corrosion, and blows that break
 * stone or knock an item away. Each effect is a task whose init reads user and target from its
 * EffectParams, makes the change at once and finishes; only the knocked-away item outlives its
 * init, as a child task whose end is relayed to the parent. The thefts share two sources, one for
 * the player's inventory and one for a monster's bag or drop. An item taken from either belongs to
 * nobody until the caller stores it, sends it flying or frees it.
 */
#include "actions/status_effects.h"

#include <cstdio>
#include <string>
#include <vector>

#include "actions/action.h"
#include "actions/formulas.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "dungeon/conditions.h"
#include "dungeon/experience.h"
#include "dungeon/floor_objects.h"
#include "dungeon/turn_phases.h"
#include "dungeon/units.h"
#include "screen/anim.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

namespace {

EffectParams* params_of(Task* task) { return work_as<EffectParams>(task); }

// Null counts as not the player, so an effect without a user can be tested directly.
bool is_player(const Unit* unit) { return unit && unit->kind == UNIT_PLAYER; }

void burst(const Unit* unit, int code) { fx_status_burst(unit->x, unit->y, code); }

FloorObject* carried(int i) { return static_cast<FloorObject*>(inventory->items[i]); }

// The equipped flag counts only for categories from CAT_RING to CAT_SHIELD; any other item passes
// as not worn and can be stolen.
bool worn(const FloorObject* object) {
  const int category = item_category(object);
  return category >= CAT_RING && category <= CAT_SHIELD && object->item->equipped;
}

// "<unit>は<item><fragment>"
void say_unit_item(const Unit* unit, const FloorObject* item, const char* fragment) {
  // The name is copied before item_name is called, so the line does not depend on the first text
  // staying valid through the second call.
  const std::string who = unit_name(unit);
  char line[1024];
  std::snprintf(line, sizeof line, "%sは%s%s", who.c_str(), item_name(item), fragment);
  mes_add(line);
}

void say_item(const FloorObject* item, const char* fragment) {
  char line[1024];
  std::snprintf(line, sizeof line, "%s%s", item_name(item), fragment);
  mes_add(line);
}

void say_theft_failed(const Unit* thief) {
  char line[512];
  std::snprintf(line, sizeof line, "%sは盗みに失敗した。", unit_name(thief));
  mes_add(line);
}

// ---- conditions ---------------------------------------------------------------------------------

struct ConditionEffect {
  const TaskType* type;
  // The code of the visual burst, kept apart from the condition given although the two agree in
  // every row.
  int burst;
  int id;
  // The length depends on who is hit, not on who strikes: paralysis lasts 15 turns on a monster
  // and 10 on the player, while confusion lasts 15 and 20.
  int monster_turns;
  int player_turns;
};

const ConditionEffect condition_effects[] = {
    {&tas_exe_eff_poison, ABIL_POISON, ABIL_POISON, 30, 30},
    {&tas_exe_eff_sleep, ABIL_SLEEP, ABIL_SLEEP, 4, 4},
    {&tas_exe_eff_stan, ABIL_PARALYSIS, ABIL_PARALYSIS, 15, 10},
    {&tas_exe_eff_kanasibari, ABIL_PARALYSIS, ABIL_PARALYSIS, 15, 10},
    {&tas_exe_eff_confuse, ABIL_CONFUSION, ABIL_CONFUSION, 15, 20},
    {&tas_exe_eff_berserk, ABIL_BERSERK, ABIL_BERSERK, 10, 20},
    {&tas_exe_eff_charm, ABIL_CHARM, ABIL_CHARM, 10, 10},
    {&tas_exe_eff_undead_charm, ABIL_REVIVED, ABIL_REVIVED, 1, 1},
    {&tas_exe_eff_tokugifuuinn, ABIL_SKILL_SEAL, ABIL_SKILL_SEAL, 50, 50},
    {&tas_exe_eff_nouryokufuuinn, ABIL_ABILITY_SEAL, ABIL_ABILITY_SEAL, 50, 50},
    {&tas_exe_eff_chain, ABIL_CHAIN, ABIL_CHAIN, 15, 15},
    {&tas_exe_eff_muteki, ABIL_INVINCIBLE, ABIL_INVINCIBLE, 100, 10},
    {&tas_exe_eff_timerbombset, ABIL_TIME_BOMB, ABIL_TIME_BOMB, 4, 3},
};

// Picks the length by the target's kind; a target that is not the player gets the monster's.
void give(EffectParams* p, int id, int monster_turns, int player_turns) {
  unit_apply_status(p->user, p->target, id, is_player(p->target) ? player_turns : monster_turns);
}

// Shared by all the plain condition types: the row with the task's own type says what to give. A
// type without a row would finish having done nothing.
int condition_init(Task* task) {
  EffectParams* p = params_of(task);
  for (const ConditionEffect& c : condition_effects) {
    if (c.type != task->type) continue;
    burst(p->target, c.burst);
    give(p, c.id, c.monster_turns, c.player_turns);
  }
  effect_finish(task);
  return 0;
}

// Gives four conditions under a single burst. Charm, paralysis and poison repeat the lengths of
// condition_effects by hand, so a change there has to be made here too.
int badstatus_init(Task* task) {
  EffectParams* p = params_of(task);
  burst(p->target, ABIL_REVIVED);
  give(p, ABIL_CHARM, 10, 10);
  give(p, ABIL_PARALYSIS, 15, 10);
  give(p, ABIL_UNDEAD, 80, 80);
  give(p, ABIL_POISON, 30, 30);
  effect_finish(task);
  return 0;
}

// The eye drops: sight of invisible units and of traps for good; the eye monsters die of them.
int megusuri_init(Task* task) {
  EffectParams* p = params_of(task);
  Unit* t = p->target;
  burst(t, ABIL_SEE_INVISIBLE);
  // CONDITION_LASTING stands where the other effects pass a number of turns.
  unit_apply_status(p->user, t, ABIL_SEE_INVISIBLE, CONDITION_LASTING);
  unit_apply_status(p->user, t, ABIL_TRAP_SIGHT, CONDITION_LASTING);
  const int row = unit_row_index(t);
  // The range test needs the eye monsters to stay next to each other in the monster table. They
  // take 999 as ordinary damage from the user, after the conditions have been given.
  if (row >= MONSTER_BEHOLDER && row <= MONSTER_DEATH_BEHOLDER) unit_apply_damage(p->user, t, 999, false, false);
  effect_finish(task);
  return 0;
}

// ---- thefts -------------------------------------------------------------------------------------

// A random carried item that is not worn: redrawn while a worn one comes up, at most 5n draws in
// all; the 5n-th draw never yields. Index into the inventory, or -1.
int draw_unworn_carried() {
  const int n = inventory->count;
  // Without this an empty inventory would ask for a random number between 0 and -1.
  if (n == 0) return -1;
  int draws = 0;
  int index;
  do {
    index = random_between(0, n - 1);
    draws += 1;
  } while (worn(carried(index)) && draws < 5 * n);
  // With one carried item that is worn, five draws are made and -1 comes back; with the same item
  // not worn, the first draw yields index 0. Since the draws are limited, -1 can also come back,
  // rarely, when an unworn item is there.
  if (worn(carried(index)) || draws >= 5 * n) return -1;
  return index;
}

// A monster's last bag item, else (once) its drop item; none when neither is there. The item is
// marked seen.
FloorObject* take_from_monster(Unit* monster) {
  // The item returned is already out of the bag or newly created, so the caller has to give it a
  // place. Null means there was nothing to take.
  MonsterData* m = monster->monster;
  FloorObject* item = nullptr;
  if (m->bag && m->bag->count > 0) {
    item = static_cast<FloorObject*>(plist_pop(m->bag));
  } else {
    const MonsterRow* row = unit_row(monster);
    if (m->no_drop || !row || row->drop == MONSTER_DROP_NONE || row->drop == MONSTER_DROP_UNIQUE) return nullptr;
    // Marks the drop as used up, so a later theft from the same monster yields nothing once its
    // bag is empty.
    m->no_drop = 1;
    int kind = row->drop;
    // The row may leave the kind open; it is then drawn at the moment of the theft.
    if (kind == MONSTER_DROP_RANDOM) kind = item_random_kind();
    item = item_create(kind);
  }
  item->noticed = 1;
  return item;
}

// The player receives an item: arrows go onto their stack, the rest at the end of the inventory.
void player_receive(FloorObject* item) {
  // The arrow kinds follow one another from ITEM_ARROW_FIRST, so the difference is the stack's
  // slot: the third arrow kind gives 2. Other items may give a value outside 0 to 5, which is why
  // category and range are checked before the slot is read.
  const int stack = item_kind(item) - ITEM_ARROW_FIRST;
  if (item_category(item) == CAT_ARROW && stack >= 0 && stack < 6 && player_unit->player->arrow_stacks[stack]) {
    // Only the count moves over; the item itself is then freed, so the caller must not use it
    // after this function.
    player_unit->player->arrow_stacks[stack]->item->count += item->item->count;
    floor_object_free(item);
    return;
  }
  plist_append(inventory, item);
}

// Takes gold from a monster once. A target of another kind gives nothing and no message.
int pickgold_init(Task* task) {
  EffectParams* p = params_of(task);
  Unit* t = p->target;
  if (t->kind == UNIT_MONSTER) {
    const std::string victim = unit_name(t);
    char line[512];
    if (t->monster->summoned) {
      std::snprintf(line, sizeof line, "%sはゴールドを持っていない。", victim.c_str());
    } else {
      // The flag doubles as the mark of a robbed monster: summoned ones have no gold from the
      // start, and setting it here makes the next attempt fail.
      t->monster->summoned = 1;
      play_sound_effect(SE_COIN);
      // The amount grows with the player's ranged attack, whoever the thief is: a value of 5 gives
      // 40 to 80 gold.
      const int r = player_unit ? player_unit->ranged_attack : 0;
      const int amount = random_between(8 * r, 16 * r);
      const std::string thief = unit_name(p->user);
      std::snprintf(line, sizeof line, "%sは%sから%dゴールドを盗み取った。", thief.c_str(), victim.c_str(), amount);
      // The gold goes to the player even when the message names another unit as the thief.
      if (player_unit) player_unit->player->gold += amount;
    }
    mes_add(line);
  }
  effect_finish(task);
  return 0;
}

int pickitem_init(Task* task) {
  steal_random_item(params_of(task));
  effect_finish(task);
  return 0;
}

// The skill's theft works only on a target worn down to a fifth of its HP.
int pickitem_skill_init(Task* task) {
  EffectParams* p = params_of(task);
  // With 50 maximum HP the limit is 10: a target at 10 HP can be robbed, one at 11 cannot.
  if (p->target->max_hp / 5 < p->target->hp)
    say_theft_failed(p->user);
  else
    steal_random_item(p);
  effect_finish(task);
  return 0;
}

// For the player this is an ordinary theft. A monster swallows the item instead, as long as it has
// received fewer items than its row allows; at the limit nothing happens and nothing is said.
int eatitem_init(Task* task) {
  EffectParams* p = params_of(task);
  Unit* u = p->user;
  Unit* t = p->target;
  if (is_player(u)) {
    steal_random_item(p);
  } else if (u && u->kind == UNIT_MONSTER && u->monster->items_received < monster_item_limit(*unit_row(u))) {
    FloorObject* item = nullptr;
    if (is_player(t)) {
      const int index = draw_unworn_carried();
      if (index >= 0) {
        item = static_cast<FloorObject*>(plist_remove_at(inventory, index));
        say_unit_item(u, item, "を飲み込んでしまった。");
      }
    } else {
      // A monster swallowing another monster's item does so without a message.
      item = take_from_monster(t);
    }
    if (item) monster_take_item(u, item);
  }
  effect_finish(task);
  return 0;
}

// The knocked-away item flies on from the target in the attacker's direction; the effect
// answers when that flight is over.
void knock_away(Task* task, FloorObject* item) {
  // The user must not be null, since his abilities are read for the range; equipitem_blow_init
  // checks this before calling.
  EffectParams* p = params_of(task);
  Unit* u = p->user;
  Unit* t = p->target;
  ActionParams block{};
  block.actor = u;
  // What the item does where it lands: a cursed one acts as a plain thrown item, any other brings
  // its own use effect.
  block.effect = item->item->cursed ? &tas_exe_eff_throwitem : item->item->kind_row->use_effect;
  block.item = item;
  block.flight.picture = anim_first_image(item->picture);
  block.flight.x = t->x;
  block.flight.y = t->y;
  // Eight cells, plus one for each point of the range ability: a value of 2 gives 10.
  block.range = 8 + u->abilities[ABIL_RANGE_UP];
  task_create(task, &tas_exe_act_itemfukitobasi, TASK_RUNNING, &block, sizeof block);
}

// The player loses one of his worn items, chosen evenly, and a monster loses what a thief would
// get from it. When there is nothing to knock away, the parent is answered at once.
int equipitem_blow_init(Task* task) {
  EffectParams* p = params_of(task);
  Unit* t = p->target;
  fx_spin_circle(t->x, t->y, 0xFFFFFF);
  FloorObject* item = nullptr;
  if (is_player(t)) {
    // Holds inventory positions, not items, so the one picked must be removed before anything else
    // shifts the list.
    std::vector<int> worn_items;
    for (int i = 0; i < inventory->count; i++)
      if (worn(carried(i))) worn_items.push_back(i);
    if (!worn_items.empty()) {
      const int pick = random_between(0, static_cast<int>(worn_items.size()) - 1);
      item = static_cast<FloorObject*>(plist_remove_at(inventory, worn_items[pick]));
      item->item->equipped = 0;
      // Called after the item has left the inventory and lost its flag, so its abilities no longer
      // count.
      player_equip_abilities();
      item->noticed = 1;
      say_item(item, "は吹き飛ばされてしまった。");
    }
  } else {
    item = take_from_monster(t);
  }
  // Called by hand because effect_finish would also answer the parent, which has to wait while the
  // item is still flying.
  report_enemy_hit(task, p->user, t);
  if (item && p->user)
    knock_away(task, item);
  else
    task_send(task, task->parent, p->done_code, nullptr, 0);
  return 0;
}

// ---- corrosion and the staff hits ---------------------------------------------------------------

void rot_food(Unit* player) {
  // Spoils one random bread or mana item. Those already rotten are left out of the draw, so a hit
  // never goes to waste on them while fresh food is there.
  std::vector<FloorObject*> food;
  for (int i = 0; i < inventory->count; i++) {
    FloorObject* object = carried(i);
    const int category = item_category(object), kind = item_kind(object);
    if ((category == CAT_BREAD && kind != ITEM_ROTTEN_BREAD) || (category == CAT_MANA && kind != ITEM_ROTTEN_MANA))
      food.push_back(object);
  }
  if (food.empty()) {
    mes_add("しかし何も腐らなかった。");
    return;
  }
  const int pick = random_between(0, static_cast<int>(food.size()) - 1);
  FloorObject* item = food[pick];
  // Immunity is looked at only after the draw, so that the message can name the item that was
  // spared.
  if (player->abilities[ABIL_CORROSION_IMMUNE] != 0) {
    say_item(item, "は腐った液を浴びたが大丈夫だった。");
  } else {
    say_item(item, "は腐った液を浴びて腐ってしまった。");
    const int rotten = item_category(item) == CAT_BREAD ? ITEM_ROTTEN_BREAD : ITEM_ROTTEN_MANA;
    // The item turns rotten by being pointed at another table row; the object stays the same and
    // keeps its place in the inventory.
    item->item->kind_row = &item_table[rotten];
  }
  item_record_seen();
}

int fusyoku_init(Task* task) {
  EffectParams* p = params_of(task);
  Unit* t = p->target;
  play_sound_effect(SE_CORROSION);
  burst(t, ABIL_UNDEAD);
  if (!is_player(t)) {
    unit_apply_status(p->user, t, ABIL_UNDEAD, 80);
  } else {
    // The player has an even chance of becoming undead or having his food spoiled; any other
    // target always becomes undead for 80 turns.
    const int roll = random_between(0, 1);
    if (roll == 1)
      unit_apply_status(p->user, t, ABIL_UNDEAD, 80);
    else
      rot_food(t);
  }
  effect_finish(task);
  return 0;
}

// The stone breaker shatters a stone unit and leaves the others alone.
int kabehakai_init(Task* task) {
  EffectParams* p = params_of(task);
  Unit* t = p->target;
  if (t->abilities[ABIL_STONE] != 0) {
    fx_spark_burst(t->x, t->y, 0xFFFFFF);
    unit_apply_damage(p->user, t, 999, false, false);
  }
  effect_finish(task);
  return 0;
}

// An effect that changes nothing must still finish, or the action that started it would never get
// its done code.
int no_init(Task* task) {
  effect_finish(task);
  return 0;
}

}  // namespace

// The direction of the theft decides where the item goes: from the player into the thief's bag,
// from a monster into the player's inventory or another monster's bag. The caller still has to
// finish the effect, since this answers nothing.
void steal_random_item(EffectParams* params) {
  Unit* u = params->user;
  Unit* t = params->target;
  if (is_player(t)) {
    if (!u || u->kind != UNIT_MONSTER) return;  // only a monster robs the player
    const int index = draw_unworn_carried();
    // When the player has nothing to lose, the theft ends without a message, unlike a failed theft
    // from a monster.
    if (index < 0) return;
    FloorObject* item = static_cast<FloorObject*>(plist_remove_at(inventory, index));
    say_unit_item(u, item, "を盗みとった。");
    plist_append(u->monster->bag, item);
    return;
  }
  FloorObject* item = nullptr;
  // Room is checked before taking, since taking already removes the item from the monster. With 2
  // pages the player holds 22 items; at that number the theft fails and the monster keeps
  // everything, even arrows that would fit an existing stack.
  if (!(is_player(u) && inventory->count >= u->player->pages * 11)) item = take_from_monster(t);
  if (!item) {
    say_theft_failed(u);
    return;
  }
  // The message has to come before the item is stored: player_receive may merge arrows into a
  // stack and free the item.
  say_unit_item(u, item, "を盗みとった。");
  if (is_player(u))
    player_receive(item);
  else
    plist_append(u->monster->bag, item);
}

// Builds the type's text name from the variable's own name, so the two cannot drift apart. The
// frame function is left null, as all the work happens in the init.
#define ZORVA_EFFECT(name, init, message) const TaskType name = {0, init, nullptr, nullptr, message, #name}
ZORVA_EFFECT(tas_exe_eff_poison, condition_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_sleep, condition_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_stan, condition_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_kanasibari, condition_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_confuse, condition_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_berserk, condition_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_charm, condition_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_undead_charm, condition_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_tokugifuuinn, condition_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_nouryokufuuinn, condition_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_chain, condition_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_muteki, condition_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_timerbombset, condition_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_badstatus, badstatus_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_megusuri, megusuri_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_pickgold, pickgold_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_pickitem_skill, pickitem_skill_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_pickitem, pickitem_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_eatitem, eatitem_init, nullptr);
// The one type here with a message function, because it alone starts a child: the end of the
// item's flight comes back as a message and is passed on to the parent.
ZORVA_EFFECT(tas_exe_eff_equipitem_blow, equipitem_blow_init, relay_child_done);
ZORVA_EFFECT(tas_exe_eff_fusyoku, fusyoku_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_kabehakai, kabehakai_init, nullptr);
ZORVA_EFFECT(tas_exe_eff_no, no_init, nullptr);
#undef ZORVA_EFFECT
