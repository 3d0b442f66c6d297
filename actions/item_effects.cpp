// Effects on carried items and on learned skills and abilities: identifying a category,
// strengthening, multiplying, destroying, turning into bread, cursing and uncursing, scenting,
// merging into a worn ring, scattering traps, forgetting a skill or an ability (or sealing a
// monster species'), and the evil eye. Each works inside its init and answers its parent at
// once, except the destruction of a staff, which waits for the room attack its magic starts.
#include <cstdio>

#include "actions/action.h"
#include "actions/formulas.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/ability_texts.h"
#include "data/item_table.h"
#include "data/job_table.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "data/skill_table.h"
#include "dungeon/conditions.h"
#include "dungeon/experience.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/units.h"
#include "files/rules.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

namespace {

// Capacity is the player's page count times this: 3 pages hold 33 items.
constexpr int ITEMS_PER_PAGE = 11;
const char* const NOTHING_HAPPENED = "しかし何も起こらなかった。";

// Unlike effect_finish this does not report an enemy hit, which suits effects that work on the
// inventory.
void answer(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  task_send(task, task->parent, p->done_code, nullptr, 0);
}

// The inventory stores untyped pointers, so the cast is valid only for an index below
// inventory->count.
FloorObject* carried(int i) { return static_cast<FloorObject*>(inventory->items[i]); }

// The item's display name followed by a text, as one message.
void say_item(const FloorObject* item, const char* text) {
  char line[1400];
  // snprintf cuts a message that does not fit instead of writing past the buffer.
  std::snprintf(line, sizeof line, "%s%s", item_name(item), text);
  mes_add(line);
}

bool is_equipment(int category) { return category == CAT_RING || category == CAT_WEAPON || category == CAT_SHIELD; }

// An item leaves the inventory for good; worn equipment comes off first.
void discard_carried(FloorObject* item) {
  // The worn state is read before the flag is cleared, and the abilities are recomputed after, so
  // they no longer count this item. The memory is freed only if the item was in the inventory.
  // Callers must not touch the item after this.
  const bool was_worn = is_equipment(item_category(item)) && item->item->equipped;
  item->item->equipped = 0;
  if (was_worn) player_equip_abilities();
  if (plist_remove(inventory, item)) floor_object_free(item);
}

// An effect that works on a chosen item but was given none (or a trap) changes nothing.
bool no_item(Task* task) {
  // When this returns true it has already shown the message and answered, so the caller must
  // return at once. When it returns false, the caller may use p->item and its item data without
  // further checks.
  const FloorObject* item = work_as<EffectParams>(task)->item;
  if (item && item->class_ == OBJECT_ITEM) return false;
  mes_add(NOTHING_HAPPENED);
  answer(task);
  return true;
}

bool is_boss_part(const Unit* unit) {
  // A unit without a table row counts as not being a boss part.
  const MonsterRow* row = unit_row(unit);
  return row && row->grade == GRADE_BOSS_CORE;
}

// ---- identify, strengthen, multiply, destroy, bread -------------------------------------------

const char* const category_names[] = {"杖", "指輪", "武器", "盾", "魔石", "草", "巻物",
                                      "矢", "肉", "マナ", "パン", "コイン", "宝珠"};

int identify_init(Task* task) {
  if (no_item(task)) return 0;
  EffectParams* p = work_as<EffectParams>(task);
  FloorObject* item = p->item;
  const int category = item_category(item);
  // Marks the chosen item by itself first, because the loop covers carried items only.
  item->item->identified = 1;
  for (int i = 0; i < inventory->count; i++) {
    FloorObject* other = carried(i);
    if (item_category(other) != category) continue;
    // Two separate marks: one for the kind in the run's knowledge, one for this single item.
    kind_knowledge(other->item->kind_row).kind_identified = 1;
    other->item->identified = 1;
  }
  char line[256];
  // Builds a one-byte icon code from the low byte of the picture number: 0x45 minus 0x40 is 0x05,
  // and setting the top bit gives 0x85.
  const char icon = static_cast<char>(((item->picture & 0xFF) - 0x40) | 0x80);
  // The names stand in category order. The range test keeps an unlisted category from reading
  // outside the array and shows an empty name instead.
  const char* name = category >= 0 && category <= CAT_ORB ? category_names[category] : "";
  std::snprintf(line, sizeof line, "手持ちの@6#%c%s@7を全て識別した。", icon, name);
  mes_add(line);
  item_record_seen();
  answer(task);
  return 0;
}

int strengthen_init(Task* task) {
  if (no_item(task)) return 0;
  EffectParams* p = work_as<EffectParams>(task);
  fx_stat_aura(p->target->x, p->target->y, 19);
  item_strengthen(p->item);
  answer(task);
  return 0;
}

int multiply_init(Task* task) {
  if (no_item(task)) return 0;
  EffectParams* p = work_as<EffectParams>(task);
  FloorObject* item = p->item;
  // Orbs cannot be multiplied. The refusal comes before the flash and sound, so only the message
  // is shown.
  if (item_category(item) == CAT_ORB) {
    mes_add(NOTHING_HAPPENED);
    answer(task);
    return 0;
  }
  Unit* t = p->target;
  fx_spark_burst(t->x, t->y, 0xFFFFFF);
  play_sound_effect(SE_TRANSFORM);
  // A new item of the kind with properties of its own, not a copy.
  FloorObject* twin = item_create(item_kind(item));
  // With a full inventory the new item is dropped at the target's cell instead. At 2 pages, the
  // 22nd item still fits and the next one falls to the floor.
  if (inventory->count < player_unit->player->pages * ITEMS_PER_PAGE)
    plist_append(inventory, twin);
  else
    item_drop(twin, t->x, t->y, true);
  say_item(item, "を増殖させた。");
  answer(task);
  return 0;
}

int destroy_init(Task* task) {
  if (no_item(task)) return 0;
  EffectParams* p = work_as<EffectParams>(task);
  FloorObject* item = p->item;
  play_sound_effect(SE_BREAK);
  // A staff takes the slow path: the room attack is started with the staff kind's use effect and
  // this init returns without answering. destroy_message removes the staff and answers when the
  // attack replies, so the item must stay valid until then.
  if (item_category(item) == CAT_STAFF) {
    say_item(item, "は破壊されると同時に大量の魔力を放出した。");
    // The staff goes only once its magic has swept the room.
    action_start(task, player_unit, &tas_exe_act_hakai_sc_roomatack, item->item->kind_row->use_effect);
    return 0;
  }
  // The message needs the item's name, so it comes before discard_carried frees the item.
  say_item(item, "は破壊されて無くなってしまった。");
  discard_carried(item);
  answer(task);
  return 0;
}

// Second half of destroying a staff. Only the room attack's finishing code counts; other messages
// leave the staff in place and the effect waiting.
int destroy_message(TaskMsg* msg) {
  if (msg->code != REPLY_TURN_SPENT) return 0;
  Task* task = msg->target;
  EffectParams* p = work_as<EffectParams>(task);
  if (msg->sender) task_kill(msg->sender);
  // No equipment handling is needed, since only staffs get here and they are never worn. The
  // pointer is then cleared so that nothing reads the freed item through the params.
  if (plist_remove(inventory, p->item)) floor_object_free(p->item);
  p->item = nullptr;
  answer(task);
  return 0;
}

int bread_init(Task* task) {
  if (no_item(task)) return 0;
  EffectParams* p = work_as<EffectParams>(task);
  FloorObject* item = p->item;
  fx_spark_burst(p->target->x, p->target->y, 0xFFFFFF);
  play_sound_effect(SE_TRANSFORM);
  // No room test: the item it replaces leaves the inventory.
  FloorObject* bread = item_create(ITEM_BREAD);
  // The list may hold one item over its capacity until discard_carried takes the old one out
  // below.
  plist_append(inventory, bread);
  char before[1100];
  // The old name is copied out before item_name is called for the bread, so the message does not
  // depend on both results staying valid together.
  std::snprintf(before, sizeof before, "%sは", item_name(item));
  char line[2300];
  std::snprintf(line, sizeof line, "%s%sになった。", before, item_name(bread));
  mes_add(line);
  // Worn equipment can be turned into bread too; discard_carried takes it off and updates the
  // abilities.
  discard_carried(item);
  answer(task);
  return 0;
}

// ---- forgetting and sealing ---------------------------------------------------------------------

SkillNode* player_node(PlayerData* d, int i) { return reinterpret_cast<SkillNode*>(d->nodes[i]); }

// The learned player nodes of the type, in tree order up to the end node.
int learned_nodes(PlayerData* d, int type, int out[PLAYER_NODES]) {
  // Fills out with node indexes, not skill or ability ids, and returns how many there are. The
  // caller's array needs room for PLAYER_NODES entries, the most the loop can write.
  int count = 0;
  for (int i = 0; i < PLAYER_NODES; i++) {
    const SkillNode* node = player_node(d, i);
    if (node->type == NODE_END) break;
    if (node->type == type && d->node_learned[i]) out[count++] = i;
  }
  return count;
}

// The later entries move up one place, up to and including the end marker.
void remove_from_skill_list(PlayerData* d, int skill) {
  int i = 0;
  while (i < PLAYER_SKILLS && d->skills[i] != SKILL_NONE && d->skills[i] != skill) i++;
  // A skill that is not in the list leaves it unchanged. The bounds test comes first, so a full
  // list is not read past its end.
  if (i == PLAYER_SKILLS || d->skills[i] != skill) return;
  // Removing 7 from 4, 7, 9, end moves 9 and then the end marker forward, giving 4, 9, end.
  for (; i + 1 < PLAYER_SKILLS && d->skills[i] != SKILL_NONE; i++) d->skills[i] = d->skills[i + 1];
  // A full list has no end marker to move up.
  if (i == PLAYER_SKILLS - 1) d->skills[i] = SKILL_NONE;
}

void player_forgets_skill(Unit* player) {
  PlayerData* d = player->player;
  int nodes[PLAYER_NODES];
  const int count = learned_nodes(d, NODE_SKILL, nodes);
  if (count == 0) {
    mes_add(NOTHING_HAPPENED);
    return;
  }
  // The draw is over nodes, not skills, so a skill taught by two learned nodes is twice as likely
  // to be lost as one taught by a single node.
  int pick = random_between(0, count - 1);
  const int skill = player_node(d, nodes[pick])->id;
  // Every node that taught the same skill is forgotten with it.
  for (int i = 0; i < count; i++)
    if (player_node(d, nodes[i])->id == skill) d->node_learned[nodes[i]] = 0;
  remove_from_skill_list(d, skill);
  char line[512];
  std::snprintf(line, sizeof line, "%sのスキルを忘れてしまった。",
                skill >= 0 && skill < SKILL_COUNT ? skill_table[skill].name : "");
  mes_add(line);
  // From rules version 2 on, shortcuts to the forgotten skill are emptied as well. Earlier rules
  // leave them as they are, so the test must stay for games played under those rules.
  if (rules_version >= 2) {
    for (int i = 0; i < 2; i++)
      if (d->shortcuts[i] == skill) d->shortcuts[i] = SKILL_NONE;
  }
}

// Differs from forgetting a skill: only the drawn node is cleared, and other learned nodes with
// the same ability keep their share.
void player_forgets_ability(Unit* player) {
  PlayerData* d = player->player;
  int nodes[PLAYER_NODES];
  const int count = learned_nodes(d, NODE_ABILITY, nodes);
  if (count == 0) {
    mes_add(NOTHING_HAPPENED);
    return;
  }
  int pick = random_between(0, count - 1);
  const SkillNode* node = player_node(d, nodes[pick]);
  d->node_learned[nodes[pick]] = 0;
  // Takes back what the node gave: an amount of 5 lowers the base by 5, while an amount of 0
  // stands for 1. The id is checked first because it is used as an index.
  if (node->id >= 0 && node->id < ABILITY_SLOTS) d->base_abilities[node->id] -= node->amount == 0 ? 1 : node->amount;
  char line[700];
  std::snprintf(line, sizeof line, "%sの能力を忘れてしまった。",
                node->id >= 0 && node->id < ABILITY_COUNT ? ability_label(node->id, node->amount) : "");
  mes_add(line);
  // The base values have changed, so the abilities in force must be worked out again.
  unit_recompute_abilities(player);
}

// Seals the skills (or abilities) of every monster of the target's species, now and for the
// rest of the run. Boss parts and dolls are not affected.
void seal_species(Unit* target, bool skills) {
  // Leaves without a message; the curse animation and sound have already played in the calling
  // init.
  if (is_boss_part(target) || target->abilities[ABIL_DOLL] != 0) return;
  char line[700];
  std::snprintf(line, sizeof line, "全ての%s%s", unit_name(target), skills ? "のスキルを封印した。" : "の能力を封印した。");
  mes_add(line);
  // The run flag keeps the seal on record for the species, while the loop below changes the
  // monsters already in the unit list. Both are needed to cover present and later ones.
  const int row = unit_row_index(target);
  if (skills)
    monster_run_flags[row].skill_sealed = 1;
  else
    monster_run_flags[row].ability_sealed = 1;
  for (int i = 0; i < unit_list->count; i++) {
    Unit* unit = static_cast<Unit*>(unit_list->items[i]);
    if (unit->kind != UNIT_MONSTER || unit_row_index(unit) != row) continue;
    if (skills) {
      unit->abilities[ABIL_SKILL_SEAL] = 1;
      // Sealing skills also clears the resistance, so the seal is not left standing beside it.
      // Ability seals have no such step.
      unit->abilities[ABIL_SKILL_SEAL_RESIST] = 0;
    } else {
      unit->abilities[ABIL_ABILITY_SEAL] = 1;
    }
    // Needed for each changed monster, because the seal is written straight into its ability
    // values.
    unit_recompute_abilities(unit);
  }
}

int forget_skill_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  fx_curse_rise(t->x, t->y);
  play_sound_effect(SE_CURSE);
  if (t->kind == UNIT_PLAYER)
    player_forgets_skill(t);
  else
    seal_species(t, true);
  // effect_finish rather than answer, because the target may be a monster and the player should
  // then see its status.
  effect_finish(task);
  return 0;
}

int forget_ability_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  fx_curse_rise(t->x, t->y);
  play_sound_effect(SE_CURSE);
  if (t->kind == UNIT_PLAYER)
    player_forgets_ability(t);
  else
    seal_species(t, false);
  effect_finish(task);
  return 0;
}

// ---- curses ---------------------------------------------------------------------------------------

int evil_eye_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  fx_curse_rise(t->x, t->y);
  play_sound_effect(SE_CURSE);
  if (t->kind == UNIT_PLAYER) {
    const int row = p->user ? unit_row_index(p->user) : -1;
    // The user's species sets the number of curses: three, two or one. Without a user the row is
    // -1 and one pass is made.
    const int passes = row == MONSTER_DEATH_BEHOLDER ? 3 : row == MONSTER_EVIL_BEHOLDER ? 2 : 1;
    for (int pass = 0; pass < passes; pass++) {
      // The candidates are gathered anew in each pass, so an item cursed in an earlier pass is not
      // drawn again. The uncursing scroll is left out and cannot be picked.
      PtrList* candidates = plist_new();
      for (int i = 0; i < inventory->count; i++) {
        FloorObject* item = carried(i);
        if (item->class_ == OBJECT_ITEM && item_kind(item) != ITEM_KIND_SCROLL_UNCURSE && !item->item->cursed)
          plist_append(candidates, item);
      }
      // With nothing to curse or an immune player, no random number is drawn. The list is still
      // freed after every pass.
      if (candidates->count > 0 && t->abilities[ABIL_CURSE_IMMUNE] == 0) {
        int pick = random_between(0, candidates->count - 1);
        item_curse(static_cast<FloorObject*>(candidates->items[pick]), true);
      }
      plist_free(candidates);
    }
  } else {
    fx_curse_rise(t->x, t->y);
    play_sound_effect(SE_CURSE);
    const MonsterRow* row = unit_row(t);
    // An ordinary monster is defeated outright, with no damage roll. Unique monsters and boss
    // cores are spared, as is a unit without a table row.
    if (row && row->grade != GRADE_UNIQUE && row->grade != GRADE_BOSS_CORE) {
      unit_defeat(t);
      fx_unit_fade(t);
    }
  }
  effect_finish(task);
  return 0;
}

int curse_all_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* t = p->target;
  fx_curse_rise(t->x, t->y);
  play_sound_effect(SE_CURSE);
  // Immunity covers the whole inventory at once, so no item is looked at.
  if (t->abilities[ABIL_CURSE_IMMUNE] != 0) {
    mes_add(NOTHING_HAPPENED);
  } else {
    // Every carried object is passed on without a filter, unlike the evil eye, which draws from
    // items that are not yet cursed.
    for (int i = 0; i < inventory->count; i++) item_curse(carried(i), false);
    mes_add("所持アイテムが呪われてしまった！");
  }
  answer(task);
  return 0;
}

int uncurse_all_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  fx_sparkle_fountain(p->target->x, p->target->y);
  play_sound_effect(SE_WARP);
  bool any = false;
  for (int i = 0; i < inventory->count; i++) {
    FloorObject* item = carried(i);
    // Objects that are not items are skipped before their item data is read. The flag any is set
    // only by a real change, so an inventory without curses gets the other message.
    if (item->class_ != OBJECT_ITEM || !item->item->cursed) continue;
    item->item->cursed = 0;
    any = true;
  }
  mes_add(any ? "所持アイテムの呪いを解き放った。" : NOTHING_HAPPENED);
  answer(task);
  return 0;
}

int uncurse_one_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  fx_sparkle_fountain(p->target->x, p->target->y);
  play_sound_effect(SE_WARP);
  FloorObject* item = p->item;
  // Does its own checks instead of calling no_item, so the fountain and sound play even when no
  // item was given or it bears no curse.
  if (item && item->class_ == OBJECT_ITEM && item->item->cursed) {
    item->item->cursed = 0;
    say_item(item, "の呪いを解き放った。");
  } else {
    mes_add(NOTHING_HAPPENED);
  }
  answer(task);
  return 0;
}

// ---- scent, ring synthesis, traps ---------------------------------------------------------------

int scent_init(Task* task) {
  if (no_item(task)) return 0;
  EffectParams* p = work_as<EffectParams>(task);
  FloorObject* item = p->item;
  const int category = item_category(item);
  // Only grass, meat, mana and bread take the scent. Other categories are left unchanged, with no
  // flash or sound.
  if (category == CAT_GRASS || category == CAT_MEAT || category == CAT_MANA || category == CAT_BREAD) {
    fx_spark_burst(p->target->x, p->target->y, 0xFFFFFF);
    play_sound_effect(SE_TRANSFORM);
    say_item(item, "にモンスターの好きな匂いを付けた。");
    item->item->smell = 1;
  } else {
    mes_add(NOTHING_HAPPENED);
  }
  answer(task);
  return 0;
}

int ring_synthesis_init(Task* task) {
  if (no_item(task)) return 0;
  EffectParams* p = work_as<EffectParams>(task);
  FloorObject* item = p->item;
  // Only worn rings can receive the item. With several worn, one is drawn at random; with none, no
  // number is drawn and ring stays null.
  PtrList* rings = plist_new();
  for (int i = 0; i < inventory->count; i++) {
    FloorObject* other = carried(i);
    if (item_category(other) == CAT_RING && other->item->equipped) plist_append(rings, other);
  }
  FloorObject* ring = nullptr;
  if (rings->count > 0) {
    int pick = random_between(0, rings->count - 1);
    ring = static_cast<FloorObject*>(rings->items[pick]);
  }
  // Frees the list only; the rings in it still belong to the inventory.
  plist_free(rings);
  // The tests run in this order so that item_merge is called only with a ring that exists and is
  // not the item itself. If it refuses, the item is kept.
  if (!ring || ring == item || !item_merge(ring, item)) {
    mes_add(NOTHING_HAPPENED);
  } else {
    fx_shrink_rings(player_unit->x, player_unit->y);
    play_sound_effect(SE_MERGE);
    // The merged item is used up. The abilities are recomputed afterwards, because the worn ring
    // may now give something different.
    if (plist_remove(inventory, item)) floor_object_free(item);
    player_equip_abilities();
  }
  answer(task);
  return 0;
}

int scatter_traps_init(Task* task) {
  const Unit* player = player_unit;
  // Outside any room the traps go into the three by three cells around the player. Inside a room
  // its whole rectangle replaces this area.
  int x1 = player->x - 1, y1 = player->y - 1, x2 = player->x + 1, y2 = player->y + 1;
  const int r = room_at(player->x, player->y);
  if (r >= 0) {
    x1 = rooms[r].x1;
    y1 = rooms[r].y1;
    x2 = rooms[r].x2;
    y2 = rooms[r].y2;
  }
  // The draw of 0 to 10 plus 10 gives 10 to 20 traps.
  int count = random_between(0, 10);
  count += 10;
  for (int i = 0; i < count; i++) {
    int row = trap_random_row();
    FloorObject* trap = trap_create(row);
    // y is drawn before x, after the trap's kind. Swapping these lines would put the traps
    // elsewhere for the same random sequence.
    int y = random_between(y1, y2);
    int x = random_between(x1, x2);
    item_drop(trap, x, y, false);
  }
  mes_add("罠がたくさん出来てしまった。");
  answer(task);
  return 0;
}

}  // namespace

const TaskType task_exe_eff_sikibetu_object = {0, identify_init, nullptr, nullptr, nullptr,
                                               "task_exe_eff_sikibetu_object"};
const TaskType task_exe_eff_kyouka_object = {0, strengthen_init, nullptr, nullptr, nullptr,
                                             "task_exe_eff_kyouka_object"};
const TaskType task_exe_eff_zousyoku_object = {0, multiply_init, nullptr, nullptr, nullptr,
                                               "task_exe_eff_zousyoku_object"};
// The only type here with a message callback, since only destroying a staff leaves its init
// without an answer. The callback must stay registered, or that effect would never finish.
const TaskType task_exe_eff_hakai_object = {0, destroy_init, nullptr, nullptr, destroy_message,
                                            "task_exe_eff_hakai_object"};
const TaskType task_exe_eff_pan_object = {0, bread_init, nullptr, nullptr, nullptr, "task_exe_eff_pan_object"};
const TaskType tas_exe_eff_kyojyaku = {0, forget_skill_init, nullptr, nullptr, nullptr, "tas_exe_eff_kyojyaku"};
const TaskType tas_exe_eff_boukyaku = {0, forget_ability_init, nullptr, nullptr, nullptr, "tas_exe_eff_boukyaku"};
const TaskType tas_exe_eff_enemy_curese_object = {0, evil_eye_init, nullptr, nullptr, nullptr,
                                                  "tas_exe_eff_enemy_curese_object"};
const TaskType task_exe_eff_curse_object = {0, curse_all_init, nullptr, nullptr, nullptr,
                                            "task_exe_eff_curse_object"};
const TaskType task_exe_eff_smell_object = {0, scent_init, nullptr, nullptr, nullptr, "task_exe_eff_smell_object"};
const TaskType task_exe_eff_allkaijyu_object = {0, uncurse_all_init, nullptr, nullptr, nullptr,
                                                "task_exe_eff_allkaijyu_object"};
const TaskType task_exe_eff_kaijyu_object = {0, uncurse_one_init, nullptr, nullptr, nullptr,
                                             "task_exe_eff_kaijyu_object"};
const TaskType task_exe_eff_composition_sc_object = {0, ring_synthesis_init, nullptr, nullptr, nullptr,
                                                     "task_exe_eff_composition_sc_object"};
const TaskType task_exe_eff_trap_sc_object = {0, scatter_traps_init, nullptr, nullptr, nullptr,
                                              "task_exe_eff_trap_sc_object"};
