/*
 * Applies damage and healing and carries a defeat through to its rewards. unit_apply_damage takes
 * the loss from MP, shield or HP, and at 0 HP calls unit_defeat for the consequences to the unit,
 * then credit_kill for the one who caused them. Kills for the player's side are dropped as loot at
 * once, but their experience waits in the player's defeated list until player_gain_exp empties it.
 * That list holds plain pointers, so defeated units must stay allocated until then.
 */
#include "dungeon/experience.h"

#include <cmath>
#include <cstdio>

#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "data/unique_item_table.h"
#include "dungeon/conditions.h"
#include "dungeon/hero_monologue.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

const UniqueDrop unique_drop_map[13] = {
    {129, 99}, {133, 97}, {144, 98}, {132, 96}, {134, 87}, {126, 89}, {135, 88},
    {138, 90}, {121, 91}, {136, 92}, {140, 93}, {131, 94}, {128, 95},
};

namespace {

bool is_player(const Unit* unit) { return unit && unit->kind == UNIT_PLAYER; }

void drop_at(FloorObject* item, const Unit* where) { item_drop(item, where->x, where->y, true); }

void drop_kind(int kind, const Unit* where) {
  FloorObject* item = item_create(kind);
  drop_at(item, where);
}

void say(const char* before, const char* name, const char* after) {
  char line[1024];
  std::snprintf(line, sizeof line, "%s%s%s", before, name, after);
  mes_add(line);
}

// The unique's own item, or -1 when the row has none.
int unique_item_of(int row) {
  for (const UniqueDrop& entry : unique_drop_map)
    if (entry.row == row) return entry.unique;
  return -1;
}

void drop_unique_item(int u, const Unit* where) {
  const UniqueItemRow& row = unique_item_table[u];
  FloorObject* object = item_create(row.base_kind + ITEM_UNIQUE);
  ItemData* d = object->item;
  d->unique_index = u;
  for (int i = 0; i < ITEM_SLOTS; i++) {
    d->slots[i].id = row.pairs[i].id;
    d->slots[i].value = row.pairs[i].value;
  }
  std::snprintf(d->name, sizeof d->name, "★%s", row.name);
  // Runs after the slots are overwritten, so anything it derives from them comes from the unique's
  // own pairs.
  item_equipment_values(object);
  drop_at(object, where);
}

void drop_random_rare(const Unit* where) {
  // Three picks in five give an orb, one a stone and one a piece of equipment.
  int pick = random_between(0, 4);
  int kind;
  if (pick <= 2) {
    kind = random_between(ITEM_MAGIC_ORB, ITEM_MIRACLE_ORB);
  } else if (pick == 3) {
    kind = random_between(ITEM_FIRE_STONE, ITEM_EARTH_STONE);
  } else {
    int r = random_between(0, 4);
    int group = random_between(0, 2);
    if (group == 0)
      kind = random_between(ITEM_WEAPON_FIRST, ITEM_WEAPON_LAST);
    else if (group == 1)
      kind = random_between(ITEM_SHIELD_FIRST, ITEM_SHIELD_LAST);
    else
      kind = ITEM_RING;
    // One in five pieces of equipment is of the unique variety, so 4 in 100 of all picks here.
    kind += r == 0 ? ITEM_UNIQUE : ITEM_RARE;
  }
  drop_kind(kind, where);
}

// What a monster the player's side defeated leaves behind; the drop boosters are the player's.
void monster_drops(const Unit* target) {
  const MonsterRow* row = unit_row(target);
  const int32_t* ab = player_unit->abilities;
  // Widens the range of the ordinary rolls: generation 0 rolls out of 100 and generation 1 out of
  // 200, which halves the chance.
  const int d = target->monster->generation + 1;
  const int id = row->id;

  // Only one of these branches runs, so a burnt kraken or squid that misses its one-in-three roast
  // leaves no ordinary meat either.
  if ((id == MONSTER_KRAKEN || id == monster_copy_of(MONSTER_KRAKEN)) && target->burnt) {
    int r = random_between(0, 2);
    if (r == 0) drop_kind(ITEM_SUPER_ROAST, target);
  } else if (row->meat == ITEM_SQUID_MEAT && target->burnt) {  // a burnt squid leaves a roast
    int r = random_between(0, 2);
    if (r == 0) drop_kind(ITEM_MAIKA_ROAST, target);
  } else if (row->meat != MONSTER_MEAT_NONE) {
    int r = random_between(0, 99 * d);
    // The base chance is 7 in 100; a boost of 3 makes it 10 in 100, or 10 in 200 for generation 1.
    if (r < ab[ABIL_MEAT_DROP] + 7) drop_kind(row->meat, target);
  }
  // These rolls are independent of each other and of the meat, so one monster can leave several
  // things.
  int r = random_between(0, 99 * d);
  if (r < ab[ABIL_BREAD_DROP]) drop_kind(ITEM_SMALL_BREAD, target);
  r = random_between(0, 999 * d);
  // Counted in thousandths: a mana drop of 2 with 5 tenths gives 25 in 1000, or 2.5 percent.
  if (r < ab[ABIL_MANA_DROP_TENTHS] + 10 * ab[ABIL_MANA_DROP]) drop_kind(ITEM_SMALL_MANA, target);
  r = random_between(0, 99 * d);
  if (r < ab[ABIL_COIN_DROP]) drop_kind(ITEM_COIN, target);
  r = random_between(0, 99 * d);
  if (r < ab[ABIL_ARROW_DROP]) {
    FloorObject* arrows = item_create(ITEM_BONE_ARROW);
    arrows->item->count = 3;
    drop_at(arrows, target);
  }

  // A unique leaves an item on every pass, its own or a random rare one, and returns before the
  // ordinary drop roll.
  if (row->grade == GRADE_UNIQUE) {
    const int times = id == MONSTER_MIMIC ? 2 : 1;
    for (int i = 0; i < times; i++) {
      int u = -1;
      if (row->drop == MONSTER_DROP_UNIQUE) {
        int roll = random_between(0, 99);
        // Can still yield -1 for a row absent from the map, which then falls back to the random
        // rare item.
        if (roll < row->drop_chance) u = unique_item_of(id);
      }
      if (u >= 0)
        drop_unique_item(u, target);
      else
        drop_random_rare(target);
    }
    return;
  }
  int p = row->drop_chance;
  if (ab[ABIL_YELLOW_SLAYER] != 0 && target->colour == 3) p *= 2;
  // Starts at 1, so a chance of 0 never passes. A chance of 10 doubled to 20 is 20 in 100, or 20
  // in 200 for generation 1.
  int roll = random_between(1, 100 * d);
  if (roll <= p && row->drop != MONSTER_DROP_NONE && row->drop != MONSTER_DROP_UNIQUE &&
      target->monster->no_drop == 0) {
    int kind = row->drop;
    if (kind == MONSTER_DROP_RANDOM) kind = item_random_kind();
    drop_kind(kind, target);
  }
}

// The credit for a defeat: a monster's kill grows that monster, the player's side's kill counts,
// chains and drops.
void credit_kill(Unit* user, Unit* target) {
  if (!user) return;
  const MonsterRow* target_row = unit_row(target);
  // Rows worth no experience give nothing at all: no growth, count, chain or drops.
  if (target_row && target_row->exp == 0) return;
  // A revived monster falls through and is credited as the player's side.
  if (user->kind == UNIT_MONSTER && user->abilities[ABIL_REVIVED] == 0) {
    user->monster->level_up = 1;
    return;
  }
  if (is_player(target)) return;
  PlayerData* p = player_unit->player;
  // Kills are counted only while recording, so a playback does not raise them, and under the row
  // that monster_by_entry gives for the entry.
  if (replay_state == REPLAY_RECORDING) {
    if (const MonsterRow* listed = monster_by_entry(target_row->entry)) monster_kills[listed->id] += 1;
  }
  // One matching kill is enough to continue the chain for the whole phase; player_gain_exp clears
  // the flag again.
  if ((player_unit->colour == target->colour && target->colour != 0) ||
      player_unit->abilities[ABIL_CHAIN] != 0 || target->abilities[ABIL_CHAIN] != 0)
    p->chain_on = 1;
  // Overwritten by each kill, so the last one decides the colour.
  p->chain_colour = target->colour;
  plist_append(p->defeated, target);
  monster_drops(target);
}

void defeat_rows(int first, int second) {
  // The count is read afresh on each step because a defeat inside the loop can add stalkers to
  // this list.
  for (int i = 0; i < unit_list->count; i++) {
    Unit* unit = static_cast<Unit*>(unit_list->items[i]);
    int row = unit_row_index(unit);
    if (row != first && row != second) continue;
    // Called directly rather than through damage, so these units bring no credit, experience or
    // rolled drops.
    unit_defeat(unit);
    fx_unit_fade(unit);
  }
}

void monster_defeated(Unit* unit) {
  const int row = unit_row_index(unit);
  // The two rows after a dragon's own fall together with it.
  if (row == MONSTER_ICE_DRAGON) defeat_rows(MONSTER_ICE_DRAGON + 1, MONSTER_ICE_DRAGON + 2);
  if (row == MONSTER_FIRE_DRAGON) defeat_rows(MONSTER_FIRE_DRAGON + 1, MONSTER_FIRE_DRAGON + 2);
  PtrList* bag = unit->monster->bag;
  while (bag && bag->count > 0) drop_at(static_cast<FloorObject*>(plist_pop(bag)), unit);
  // The ability's value is the number of stalkers to make.
  for (int i = 0; i < unit->abilities[ABIL_DARK_STALKER_MAKING]; i++) {
    Unit* stalker = monster_create(MONSTER_DARK_STALKER);
    if (!unit_place_near(stalker, unit->x, unit->y)) {
      unit_discard(stalker);  // not one free cell on the floor
      continue;
    }
    // Listed only once it has a cell, so the list never holds an unplaced stalker.
    unit_list_add(stalker);
    fx_spark_burst(stalker->x, stalker->y, 0xFFFFFF);
  }
  monster_run_flags[row].defeated = 1;
}

bool carries_revive(const FloorObject* object) {
  for (const ItemSlot& slot : object->item->slots)
    if (slot.id == ABIL_REVIVE) return true;
  return false;
}

void player_defeated(Unit* unit) {
  warning_loop(0);
  // Without the ability the unit keeps the defeated mark that unit_defeat has just set.
  if (unit->abilities[ABIL_REVIVE] == 0) {
    hero_monologue(4, nullptr);
    return;
  }
  unit->defeated = 0;
  unit->hp = unit->max_hp;
  say("", unit_name(unit), "は倒れそうになったが、復活した。");
  // One equipped item that gives the revival breaks; a revival from a condition breaks nothing.
  int count = 0;
  for (int i = 0; i < inventory->count; i++) {
    const FloorObject* object = static_cast<const FloorObject*>(inventory->items[i]);
    if (object->class_ == OBJECT_ITEM && object->item->equipped && carries_revive(object)) count++;
  }
  if (count > 0) {
    int pick = random_between(0, count - 1);
    for (int i = 0; i < inventory->count; i++) {
      FloorObject* object = static_cast<FloorObject*>(inventory->items[i]);
      if (object->class_ != OBJECT_ITEM || !object->item->equipped || !carries_revive(object)) continue;
      // Counts down over the matching items: with a pick of 1, the first is passed over and the
      // second breaks.
      if (pick-- > 0) continue;
      plist_remove_at(inventory, i);
      say("しかし", item_name(object), "は壊れてしまった。");
      // Freed last, after it has left the inventory and its name has been used in the message.
      floor_object_free(object);
      break;
    }
  }
  // Must follow the removal, so that the broken item is no longer found among the equipment.
  player_equip_abilities();
  play_sound_effect(SE_BREAK);
}

}  // namespace

void unit_mp_damage(Unit* user, Unit* target, int32_t amount) {
  fx_damage_number(target->x, target->y, amount);
  fx_bar_loss(user, target, amount, true);
  if (amount != DAMAGE_MISS) target->mp -= amount;
  // Tested before the clamp. Damage beyond the remaining MP is not carried over to HP: 30 against
  // 10 MP breaks the barrier and costs no HP here.
  if (target->mp < 1 && target->abilities[ABIL_MP_BARRIER] != 0) unit_break_mp_barrier(target);
  unit_clamp_stats(target);
}

void unit_apply_damage(Unit* user, Unit* target, int32_t amount, bool quiet, bool overheal) {
  if (is_player(user) || is_player(target)) {
    player_unit->player->hit_flag = 1;
    player_unit->player->dash_stop = 1;
  }
  // Taken now because unit_defeat below sets the mark.
  const bool was_defeated = target->defeated != 0;
  // Healing bypasses the barrier and reaches HP. A miss has a large positive amount and does go
  // this way; unit_mp_damage leaves MP alone for it.
  if (target->abilities[ABIL_MP_BARRIER] != 0 && amount >= 1) {
    unit_mp_damage(user, target, amount);
  } else {
    fx_damage_number(target->x, target->y, amount);
    fx_bar_loss(user, target, amount, false);
    if (amount != DAMAGE_MISS) {
      // With overheal, 80 of 100 HP healed by 50 puts 30 into the shield; this is worked out
      // before HP changes and is capped.
      if (amount < 0) {
        // The part of the heal above the maximum goes into the shield; a heal that stays
        // below it lowers the shield instead.
        if (overheal) target->shield += (target->hp - amount) - target->max_hp;
        target->hp -= amount;
      } else {
        // A shield of 5 against 12 damage goes to -7; those 7 come off HP and the shield returns
        // to 0.
        target->shield -= amount;
        if (target->shield < 0) {
          target->hp += target->shield;
          target->shield = 0;
        }
      }
    }
    if (target->hp < 0) target->hp = 0;
    if (target->hp > target->max_hp) target->hp = target->max_hp;
    // Integer division: with a maximum of 50 the limit is 12, so the flash starts at 11 HP.
    if (is_player(target) && target->hp < target->max_hp / 4)
      fx_red_flash();
  }
  if (target->hp == 0) {
    unit_defeat(target);
    fx_unit_fade(target);
    // A unit already defeated this turn takes the numbers only: no second credit.
    if (!was_defeated) credit_kill(user, target);
  }
  if (!quiet) target->damaged = 1;
  // Read again after unit_defeat, so a player who has just revived still receives these
  // recoveries.
  if (!target->defeated && !quiet) {
    target->mp += target->abilities[ABIL_MP_ON_DAMAGE];
    target->hp += target->abilities[ABIL_HP_ON_DAMAGE];
    // The ability counts in tenths: 15 takes 1.5 off.
    if (is_player(target)) target->player->hunger -= target->abilities[ABIL_FULLNESS_ON_DAMAGE] * 0.1;
  }
  // Needed once more because the recoveries above may have passed the maximum.
  unit_clamp_stats(target);
}

void unit_defeat(Unit* unit) {
  if (unit->defeated) return;
  // Set before the handlers run: a nested call for the same unit returns at once, and
  // player_defeated can clear it on a revival.
  unit->defeated = 1;
  if (unit->kind == UNIT_MONSTER)
    monster_defeated(unit);
  else
    player_defeated(unit);
}

// A threshold on total experience, not a difference: 104 at level 1, 351 at level 2. At level 548
// it passes the int32 limit, hence the unsigned type.
uint32_t exp_for_next_level(int32_t level) {
  uint32_t next = static_cast<uint32_t>(level) + 1;
  return 13u * next * next * next;
}

void player_raise_level() {
  PlayerData* p = player_unit->player;
  p->level += 1;
  // Parity of the level just reached: going from 2 to 3 earns the odd-level bonus.
  const bool odd = p->level % 2 == 1;
  int hp = p->hp_per_level + (odd && p->hp_odd_bonus == 1 ? 1 : 0);
  int mp = p->mp_per_level + (odd && p->mp_odd_bonus == 1 ? 1 : 0);
  player_unit->max_hp += hp;
  // Current HP rises with the maximum, so the missing amount stays the same: 30 of 40 becomes 35
  // of 45.
  player_unit->hp += hp;
  player_unit->max_mp += mp;
  player_unit->mp += mp;
  p->skill_points += 1;
}

void player_gain_exp() {
  if (!player_unit) return;
  PlayerData* p = player_unit->player;
  if (!p->defeated || p->defeated->count == 0) {
    // A phase without kills leaves the chain length and colour intact, so the chain can go on
    // later.
    p->chain_on = 0;
    return;
  }
  if (p->chain_on == 0) {
    p->chain = 1;
    player_unit->colour = p->chain_colour;
  } else {
    // Grows by one per phase, however many monsters fell in it, and stops at 99.
    if (p->chain < 99) p->chain += 1;
    if (p->chain > p->best_chain) p->best_chain = p->chain;
  }
  int32_t sum = 0;
  // Popping empties the list, so no monster is paid for twice.
  while (p->defeated->count > 0) {
    const Unit* unit = static_cast<const Unit*>(plist_pop(p->defeated));
    const MonsterRow* row = unit_row(unit);
    sum += row ? row->exp : 0;
    if (p->chain > 1) fx_chain_number(unit->x, unit->y, p->chain, p->chain_colour);
  }
  // The chain multiplies by its square root, rounded down: 50 experience at chain 2 gives 70, and
  // a 25 percent boost then adds 17.
  int32_t e = static_cast<int32_t>(std::sqrt(static_cast<double>(p->chain)) * sum);
  int32_t gain = e + static_cast<int32_t>(player_unit->abilities[ABIL_EXPERIENCE_UP] * e * 0.01);
  p->exp += gain;
  // Can raise several levels at once: 400 experience at level 1 passes 104 and 351 and stops at
  // level 3 before 832. The effects play only for the first.
  for (bool first = true; exp_for_next_level(p->level) <= static_cast<uint32_t>(p->exp); first = false) {
    if (first) {
      hero_monologue(9, nullptr);
      fx_level_up(player_unit->x, player_unit->y);
      play_sound_effect(SE_LEVEL_UP);
    }
    player_raise_level();
  }
  fx_show_gain(gain);
  p->chain_on = 0;
}
