/*
 * Runs the closing steps of a turn in a fixed order. turn_finish wraps turn_end_upkeep, which
 * first ages the timed abilities and makes the equipment and light rolls, then recomputes the
 * player's abilities, and only then applies healing, hunger, darkness and starvation. The pass
 * over the units follows, so a player those steps defeated is handled in the same turn. The steps
 * share player_unit, inventory, unit_list and bosses_defeated, which rises as monsters are removed
 * and is read last to decide whether to leave the floor.
 */
#include "dungeon/upkeep.h"

#include <cstdio>
#include <optional>

#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "data/course_table.h"
#include "data/monster_table.h"
#include "dungeon/conditions.h"
#include "dungeon/experience.h"
#include "dungeon/floor_entry.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/monster_plans.h"
#include "dungeon/run_values.h"
#include "dungeon/turn_phases.h"
#include "dungeon/units.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

namespace {

// Said after the player's name when the timed ability runs out.
struct EndText {
  int id;
  // Starts with the particle, because say_about_player joins it to the name with nothing between.
  const char* text;
};
const EndText END_TEXTS[] = {
    {ABIL_TWO_ACTIONS, "は２回行動ではなくなった。"},
    {ABIL_INVISIBLE, "は透明ではなくなった。"},
    {ABIL_POISON, "から毒が抜けた。"},
    {ABIL_SLEEP, "は眠りから覚めた。"},
    {ABIL_PARALYSIS, "の麻痺が治った。"},
    {ABIL_CONFUSION, "の混乱が治った。"},
    {ABIL_BERSERK, "は狂戦士状態ではなくなった。"},
    {ABIL_CHARM, "の魅了が治った。"},
    {ABIL_POWER_RISE, "の攻撃力が元に戻った。"},
    {ABIL_MAGIC_RISE, "の魔法攻撃力が元に戻った。"},
    {ABIL_POWER_DOWN, "の攻撃力が元に戻った。"},
    {ABIL_MAGIC_DOWN, "の魔法攻撃力が元に戻った。"},
    {ABIL_PHYS_BARRIER, "の物理バリアはなくなった。"},
    {ABIL_MAGIC_BARRIER, "の魔法バリアはなくなった。"},
    {ABIL_UNDEAD, "はアンデッド状態ではなくなった。"},
    {ABIL_CHAIN, "は連鎖状態ではなくなった。"},
    {ABIL_INVINCIBLE, "は無敵状態ではなくなった。"},
    {ABIL_SKILL_SEAL, "はスキル封印が解けた。"},
    {ABIL_ABILITY_SEAL, "は能力封印が解けた。"},
    {ABIL_REFLECT, "は魔法を反射しなくなった。"},
};

void say_about_player(const char* text) {
  char line[512];
  std::snprintf(line, sizeof line, "%s%s", unit_name(player_unit), text);
  mes_add(line);
}

// A count of 3 goes to 2, 1 and 0 over three calls, and the message comes on the third. A count
// already below 1 is skipped, so an ability that is not running never announces its end.
void age_timed_abilities() {
  PlayerData* p = player_unit->player;
  for (int id = 0; id < ABILITY_COUNT; id++) {
    // The fuse and the sealing stone count down in the turn's timer phase.
    if (id == ABIL_TIME_BOMB || id == ABIL_SEALING_STONE) continue;
    if (p->timed_abilities[id] < 1) continue;
    p->timed_abilities[id] -= 1;
    if (p->timed_abilities[id] != 0) continue;
    const char* text = timed_ability_end_text(id);
    if (text[0] != '\0') say_about_player(text);
    if (id == ABIL_TWO_ACTIONS) p->monster_half_turn = 0;
  }
}

void burn_down_fire_pillars() {
  // The index moves on only past a pillar that still burns; after a removal another one stands at
  // i.
  for (int i = 0; i < fire_pillars->count;) {
    Unit* pillar = static_cast<Unit*>(fire_pillars->items[i]);
    pillar->hp -= 1;
    if (pillar->hp >= 1) {
      i++;
      continue;
    }
    fx_unit_fade(pillar);
    plist_remove_at(fire_pillars, i);
    // Freed last, since the fade and the list removal still use the pillar.
    unit_free(pillar);
  }
}

void roll_light_guard() {
  Unit* player = player_unit;
  if (player->abilities[ABIL_LIGHT_GUARD] == 0) return;
  // Drawn before the light wall is looked at, so an active wall does not change how many random
  // numbers a turn uses. Replays rerun from a recorded seed and depend on that.
  int roll = random_between(0, 127);
  if (roll != 0 || player->abilities[ABIL_LIGHT_WALL] != 0) return;
  play_sound_effect(SE_REFLECT);
  fx_barrier_flash(player->x, player->y, 0xFFFF20);
  player->player->charge_abilities[ABIL_LIGHT_WALL] = 1;
}

void roll_fragile_equipment() {
  if (player_unit->abilities[ABIL_FRAGILE] == 0) return;
  for (int i = 0; i < inventory->count;) {
    FloorObject* object = static_cast<FloorObject*>(inventory->items[i]);
    bool broke = false;
    for (int k = 0; k < ITEM_SLOTS && object->class_ == OBJECT_ITEM; k++) {
      const ItemSlot& slot = object->item->slots[k];
      if (object->item->equipped != 1 || slot.id != ABIL_FRAGILE) continue;
      int roll = random_between(0, slot.value);
      if (roll != 0) continue;
      play_sound_effect(SE_BREAK);
      char line[512];
      std::snprintf(line, sizeof line, "%s%s", item_name(object), "は破壊されて無くなってしまった。");
      mes_add(line);
      // Cleared while the object is still in the inventory, so that player_equip_abilities meets
      // it as no longer worn.
      object->item->equipped = 0;
      player_equip_abilities();
      plist_remove_at(inventory, i);
      floor_object_free(object);
      broke = true;
      break;
    }
    if (!broke) i++;
  }
}

// Healing gathers in regen and only whole points reach hp. With ABIL_HP_REGEN_UP at 5 a turn adds
// 1.5: from 0, the first turn heals 1 and keeps 0.5, the second heals 2 and keeps 0.
void regenerate() {
  Unit* player = player_unit;
  PlayerData* p = player->player;
  if (player->abilities[ABIL_POISON] != 0 || p->fullness == 0 || player->defeated) return;
  p->regen += 1.0;
  p->regen += player->abilities[ABIL_HP_REGEN_UP] * 0.1;
  const int whole = static_cast<int>(p->regen);
  player->hp += whole;
  p->regen -= whole;
  if (player->hp > player->max_hp) player->hp = player->max_hp;
}

void grow_hungry() {
  Unit* player = player_unit;
  PlayerData* p = player->player;
  // Normally the ninth turn from 0 reaches 1.08, takes one point of fullness and carries 0.08
  // over. ABIL_HUNGRY makes the step 0.16, ABIL_SATED 0.08, and both together cancel out.
  p->hunger += 0.12;
  if (player->abilities[ABIL_HUNGRY] != 0) p->hunger += 0.04;
  if (player->abilities[ABIL_SATED] != 0) p->hunger -= 0.04;
  const int whole = static_cast<int>(p->hunger);
  p->fullness -= whole;
  p->hunger -= whole;
  if (p->fullness < 0) {
    p->fullness = 0;
    p->hunger = 0.0;
  }
  // Comparing with the value of the turn before gives each warning once on arrival, not again on
  // every turn that fullness stays there.
  if (p->fullness == 0 && p->fullness_seen != 0) {
    mes_add("このままでは飢え死にしてしまう！");
  } else if (p->fullness == 10 && p->fullness_seen != 10) {
    mes_add("お腹が空いて目が回ってきた。");
  } else if (p->fullness == 20 && p->fullness_seen != 20) {
    mes_add("お腹が空いてきた。");
  }
  p->fullness_seen = p->fullness;
}

// The hero cannot live in the dark: every turn without a torch darkens the screen by a step,
// and the twelfth kills.
void apply_torch_rule() {
  Unit* player = player_unit;
  PlayerData* p = player->player;
  if (!player_is_hero(p)) return;
  bool torch = false;
  for (int i = 0; i < inventory->count && !torch; i++)
    torch = item_kind(static_cast<const FloorObject*>(inventory->items[i])) == ITEM_TORCH;
  if (torch) {
    p->torchless_turns = 0;
    p->darkness = 0;
    return;
  }
  // Holds the count before this turn: 0 gives darkness 20, 10 gives 220, and 11, the twelfth turn,
  // deals the damage instead.
  const int turns = p->torchless_turns;
  p->torchless_turns = turns + 1;
  if (turns < 11) {
    p->darkness = (turns + 1) * 20;
  } else {
    unit_apply_damage(player, player, 999, true, false);
    p->darkness = 0;
  }
}

void starve() {
  Unit* player = player_unit;
  if (player->player->fullness != 0) return;
  // A divisor, so the smaller number hurts more: with 200 max HP a turn costs 4, or 8 with
  // ABIL_FRAIL_HUNGER.
  const int share = player->abilities[ABIL_FRAIL_HUNGER] != 0 ? 25 : 50;
  unit_apply_damage(player, player, player->max_hp / share, true, false);
}

void refresh_target(Unit* unit) {
  monster_pick_target(unit);
  const Unit* target = unit->target;
  if (!target) return;
  const int dx = target->x - unit->x, dy = target->y - unit->y;
  // Diagonals count as adjacent: from (5, 5) a target at (6, 4) gives the direction {1, -1}.
  if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
    unit->last_step_slot = 0;
    unit->dir[0] = unit->step[0] = Direction{dx, dy};
    unit->target_x = target->x;
    unit->target_y = target->y;
    return;
  }
  // From here on the aim point moves only if the target lies in the unit's own area; otherwise the
  // unit keeps the target_x and target_y it had.
  if (room_at(unit->x, unit->y) == -1) return;
  if (unit_area(unit).holds(target->x, target->y)) {
    unit->target_x = target->x;
    unit->target_y = target->y;
  }
}

// A monster leaves the floor for good; nobody keeps aiming at it.
void remove_monster(Unit* unit) {
  const MonsterRow* row = unit_row(unit);
  if (row && row->grade == GRADE_BOSS_CORE) bosses_defeated += 1;
  unit_grid_remove(unit);
  plist_remove(unit_list, unit);
  // Must come before unit_free, or other units would be left pointing at freed memory.
  for (int i = 0; i < unit_list->count; i++) {
    Unit* other = static_cast<Unit*>(unit_list->items[i]);
    if (other->target == unit) other->target = nullptr;
  }
  unit_free(unit);
}

void units_end_turn() {
  // Each unit of the list as it stands now, once; defeats may add units (they wait for the next
  // turn) and this loop removes the defeated.
  const int count = unit_list->count;
  // The loop walks a copy because remove_monster takes entries out of unit_list, which would upset
  // an index into the list itself.
  Unit** units = new Unit*[count > 0 ? count : 1];
  for (int i = 0; i < count; i++) units[i] = static_cast<Unit*>(unit_list->items[i]);
  // Only a defeat makes, removes or turns units or drops items here. The batch's list is made
  // again after one; the item searches are let go while the defeat runs (the bag it drops and the
  // dark stalkers it brings, whose place in the acting order looks at the items) and held again,
  // with new lists, after it.
  TargetSearchBatch batch;
  std::optional<FloorObjectSearchHold> items(std::in_place);
  for (int i = 0; i < count; i++) {
    Unit* unit = units[i];
    const bool monster = unit->kind == UNIT_MONSTER;
    if (monster) refresh_target(unit);
    unit->burnt = unit->exploded = unit->woken = unit->slept_now = 0;
    unit->plan[0] = unit->plan[1] = PLAN_UNDECIDED;
    if (monster && unit->abilities[ABIL_POISON] != 0 && !unit->defeated) {
      // With 60 max HP poison takes 1 + 2 = 3.
      unit->hp -= 1 + unit->max_hp / 25;
      if (unit->hp < 0) unit->hp = 0;
      if (unit->hp == 0) {
        items.reset();
        unit_defeat(unit);
        fx_unit_fade(unit);
        items.emplace();
      }
    }
    // Also catches units defeated earlier in the turn, not just those poison has finished.
    if (!unit->defeated) continue;
    if (monster) {
      remove_monster(unit);
    } else {
      unit->player->state = RUN_STATE_DIED;
    }
    batch.refresh();
  }
  delete[] units;
}

}  // namespace

const char* timed_ability_end_text(int id) {
  for (const EndText& entry : END_TEXTS)
    if (entry.id == id) return entry.text;
  return "";
}

void turn_finish() {
  player_unit->player->hit_flag = 0;
  // Comes before the upkeep, so a unit added to unit_list here is already covered by
  // units_end_turn.
  monster_random_spawn();
  turn_end_upkeep();
  reveal_around_player();
}

void turn_end_upkeep() {
  Unit* player = player_unit;
  age_timed_abilities();
  burn_down_fire_pillars();
  roll_light_guard();
  roll_fragile_equipment();
  // Placed after the steps that change timers, charges and equipment, and before those that read
  // player->abilities for healing and hunger.
  unit_recompute_abilities(player);
  regenerate();
  if (player->shield > 0) player->shield -= 1;
  grow_hungry();
  apply_torch_rule();
  starve();
  // Judged after this turn's healing and damage. The quarter is rounded down: with 50 max HP the
  // warning starts at 11.
  warning_loop(player->hp < player->max_hp / 4 && !player->defeated ? 1 : 0);
  units_end_turn();
  while (blast_bombs->count > 0) unit_free(static_cast<Unit*>(plist_pop(blast_bombs)));
  // Tested after units_end_turn, where remove_monster counts the bosses.
  if (bosses_defeated >= final_boss_count) floor_enter_next(0);
}
