/*
 * Keeps each unit's conditions, buffs and combat stats consistent. A monster's abilities array is
 * itself the store and is changed in place. The player's is a sum rebuilt from four source arrays
 * (base, equipment, timed, charges), so a lasting change must go to a source and be followed by
 * unit_recompute_abilities. That function ends in unit_clamp_stats, which has player_derived_stats
 * recalculate the player's combat values and then forces the stats into range. The functions that
 * give or cure a condition write the store, run the recompute and log a message where one applies.
 */
#include "dungeon/conditions.h"

#include <cstdio>
#include <cstring>

#include "core/sound.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "data/skill_table.h"
#include "dungeon/floor_objects.h"
#include "dungeon/units.h"
#include "files/rules.h"
#include "screen/fx.h"
#include "screen/mes_log.h"

namespace {

// Ids a sealed unit keeps: the conditions and buffs, the sights and the growth abilities.
constexpr int seal_keep_list[34] = {
    ABIL_ENCHANT, ABIL_POISON, ABIL_SLEEP, ABIL_PARALYSIS, ABIL_CONFUSION, ABIL_SKILL_SEAL,
    ABIL_ABILITY_SEAL, ABIL_BERSERK, ABIL_CHARM, ABIL_MONSTER_SIGHT, ABIL_TRAP_SIGHT,
    ABIL_POWER_RISE, ABIL_MAGIC_RISE, ABIL_POWER_DOWN, ABIL_MAGIC_DOWN, ABIL_PHYS_BARRIER,
    ABIL_MAGIC_BARRIER, ABIL_LIGHT_WALL, ABIL_MP_BARRIER, ABIL_CHAIN, ABIL_INVINCIBLE,
    ABIL_STRENGTH_UP, ABIL_MAGIC_UP, ABIL_DEXTERITY_UP, ABIL_MAX_HP_UP, ABIL_MAX_MP_UP,
    ABIL_TIME_BOMB, ABIL_SEALING_STONE, ABIL_REFLECT, ABIL_LIGHT, ABIL_REVIVED, ABIL_TWO_WEAPONS,
    ABIL_TWO_SHIELDS, ABIL_THREE_RINGS,
};

// What a cure takes from the player: helpful effects such as barriers and stored power go along
// with the ailments. ABIL_LIGHT_WALL and ABIL_MAGIC_COUNTER are absent, so their charges survive.
// Monsters are cured without this list.
constexpr int cure_list[26] = {
    ABIL_POISON, ABIL_SLEEP, ABIL_PARALYSIS, ABIL_CONFUSION, ABIL_SKILL_SEAL, ABIL_ABILITY_SEAL,
    ABIL_BERSERK, ABIL_CHARM, ABIL_POWER_RISE, ABIL_MAGIC_RISE, ABIL_POWER_DOWN, ABIL_MAGIC_DOWN,
    ABIL_PHYS_BARRIER, ABIL_MAGIC_BARRIER, ABIL_TWO_ACTIONS, ABIL_TWO_MOVES_ONE_ATTACK,
    ABIL_MP_BARRIER, ABIL_STORED_POWER, ABIL_CHAIN, ABIL_INVINCIBLE, ABIL_INVISIBLE,
    ABIL_TIME_BOMB, ABIL_REFLECT, ABIL_UNDEAD, ABIL_INVINCIBLE, ABIL_ENCHANT,
};

// This is 1/2600, the common scale of the three attack formulas in player_derived_stats.
constexpr double STAT_FACTOR = 0.0003846153846153846;

bool in_keep_list(int id) {
  for (int k : seal_keep_list)
    if (k == id) return true;
  return false;
}

// Tells whether an ability is inborn, that is, named in the monster's table row. Without a row
// nothing counts as inborn.
bool row_lists(const MonsterRow* row, int id) {
  if (!row) return false;
  for (int k : row->abilities)
    if (k == id) return true;
  return false;
}

// The resistance that guards a condition, or -1.
int resistance_of(int id) {
  switch (id) {
    case ABIL_POISON: return ABIL_POISON_RESIST;
    case ABIL_SLEEP: return ABIL_SLEEP_RESIST;
    case ABIL_PARALYSIS: return ABIL_PARALYSIS_RESIST;
    case ABIL_CONFUSION: return ABIL_CONFUSION_RESIST;
    case ABIL_BERSERK: return ABIL_BERSERK_RESIST;
    case ABIL_CHARM: return ABIL_CHARM_RESIST;
    // Both stat drops are guarded by the same resistance.
    case ABIL_POWER_DOWN:
    case ABIL_MAGIC_DOWN: return ABIL_DOWN_RESIST;
    case ABIL_UNDEAD: return ABIL_UNDEAD_RESIST;
    case ABIL_SKILL_SEAL: return ABIL_SKILL_SEAL_RESIST;
    case ABIL_ABILITY_SEAL: return ABIL_ABILITY_SEAL_RESIST;
    // unit_apply_status reads -1 as "no resistance to check", so the condition lands, except
    // ABIL_REVIVED, which has its own test there.
    default: return -1;
  }
}

// Message fragments for one condition, each put after a unit's name by say. `given` is used when
// the player receives the condition, `inflicted` when the player puts it on someone else. A null
// fragment keeps that case silent.
struct StatusTexts {
  int id;
  const char* immune;
  const char* already;
  const char* given;
  const char* inflicted;
};

// Read by unit_apply_status. ABIL_LIGHT_WALL and ABIL_MP_BARRIER have only `inflicted` here, so
// their timed form reaches the player without a message.
const StatusTexts status_texts[] = {
    {ABIL_POISON, "は毒を無効化した。", "はすでに毒を受けているため効果がなかった。", "は毒を受けた。", "に毒を与えた。"},
    {ABIL_SLEEP, "は眠りを無効化した。", "はすでに眠っているため効果がなかった。", "は眠った。", "を眠らせた。"},
    {ABIL_PARALYSIS, "は麻痺を無効化した。", "はすでに麻痺しているため効果がなかった。", "は麻痺した。", "を麻痺させた。"},
    {ABIL_CONFUSION, "は混乱を無効化した。", "はすでに混乱しているため効果がなかった。", "は混乱した。", "を混乱させた。"},
    {ABIL_BERSERK, "は狂戦士化を無効化した。", "はすでに狂戦士化しているため効果がなかった。", "は狂戦士化した。",
     "を狂戦士化させた。"},
    {ABIL_CHARM, "は魅了を無効化した。", "はすでに魅了されているため効果がなかった。", "は魅了された。", "を魅了した。"},
    {ABIL_REVIVED, "は支配化に置かれなかった。", nullptr, nullptr, "を支配下に置いた。"},
    {ABIL_POWER_RISE, nullptr, "はすでに攻撃力が上がっているため効果がなかった。", "は攻撃力が上がった。", "の攻撃力を上げた。"},
    {ABIL_MAGIC_RISE, nullptr, "はすでに魔力が上がっているため効果がなかった。", "は魔力が上がった。", "の魔力を上げた。"},
    {ABIL_POWER_DOWN, "はパワーダウンを無効化した。", "はすでに攻撃力が下がっているため効果がなかった。", "は攻撃力が下がった。",
     "の攻撃力を下げた。"},
    {ABIL_MAGIC_DOWN, "はマジックダウンを無効化した。", "はすでに魔力が下がっているため効果がなかった。", "は魔力が下がった。",
     "の魔力を下げた。"},
    {ABIL_PHYS_BARRIER, nullptr, "はすでに物理バリアを張っているため効果がなかった。", "の周りに物理バリアが張られた。",
     "の周りに物理バリアを張った。"},
    {ABIL_MAGIC_BARRIER, nullptr, "はすでに魔法バリアを張っているため効果がなかった。", "の周りに魔法バリアが張られた。",
     "の周りに魔法バリアを張った。"},
    {ABIL_LIGHT_WALL, nullptr, nullptr, nullptr, "の周りに光の壁を張った。"},
    {ABIL_MP_BARRIER, nullptr, nullptr, nullptr, "の周りにＭＰバリアを張った。"},
    {ABIL_TWO_ACTIONS, nullptr, "はすでに２回行動なので効果がなかった。", "は２回行動になった。", "を２回行動にした。"},
    {ABIL_CHAIN, nullptr, "はすでに連鎖状態なので効果がなかった。", "は連鎖状態になった。", "を連鎖状態にした。"},
    {ABIL_INVINCIBLE, nullptr, "はすでに無敵状態なので効果がなかった。", "は無敵状態になった。", "を無敵状態にした。"},
    {ABIL_INVISIBLE, nullptr, "はすでに透明なので効果がなかった。", "は透明になった。", "を透明にした。"},
    {ABIL_REFLECT, nullptr, "はすでに魔法を反射できるので効果がなかった。", "は魔法を反射するようになった。",
     "を魔法を反射するようにした。"},
    {ABIL_SEE_INVISIBLE, nullptr, "はすでに色々見えているので効果がなかった。", "は色々見えるようになった。", nullptr},
    {ABIL_UNDEAD, "はアンデッド化を無効化した。", "はすでにアンデッド状態なので効果がなかった。", "はアンデッド状態になった。",
     "をアンデッド状態にした。"},
    {ABIL_SKILL_SEAL, "はスキル封印を無効化した。", "はすでにスキル封印されているため効果がなかった。", "のスキルは封印された。",
     "のスキルを封印した。"},
    {ABIL_ABILITY_SEAL, "は能力封印を無効化した。", "はすでに能力封印されているため効果がなかった。", "の能力は封印された。",
     "の能力を封印した。"},
    {ABIL_TIME_BOMB, nullptr, "はすでに時限爆弾がセットされているので効果がなかった。", "に時限爆弾がセットされた。",
     "に時限爆弾をセットした。"},
};

// Read by unit_apply_buff. The table is separate because an id can occur in both with different
// texts, as the light wall and the MP barrier do.
const StatusTexts buff_texts[] = {
    {ABIL_LIGHT_WALL, nullptr, "はすでに光の壁を張っているため効果がなかった。", "の周りに光の壁が張られた。",
     "の周りに光の壁を張った。"},
    {ABIL_MP_BARRIER, nullptr, "はすでにＭＰバリアを張っているため効果がなかった。", "の周りにＭＰバリアが張られた。",
     "の周りにＭＰバリアを張った。"},
    {ABIL_STORED_POWER, nullptr, "はすでに力をためているため効果がなかった。", "は力をためた。", "は力をためた。"},
    {ABIL_MAGIC_COUNTER, nullptr, "はすでにマジックカウンター状態のため効果がなかった。", "はマジックカウンター状態になった。",
     "はマジックカウンター状態になった。"},
    {ABIL_ENCHANT, nullptr, "はすでにエンチャント状態のため効果がなかった。", "はエンチャント状態になった。",
     "はエンチャント状態になった。"},
};

// N is deduced from the array, so one search serves both tables whatever their length. An id
// without a row gives null, and the callers then apply the condition silently.
template <size_t N>
const StatusTexts* texts_of(const StatusTexts (&table)[N], int id) {
  for (const StatusTexts& t : table)
    if (t.id == id) return &t;
  return nullptr;
}

// The unit's name followed by a fragment; an absent fragment means no message.
void say(const Unit* unit, const char* fragment) {
  if (!fragment) return;
  char line[1024];
  std::snprintf(line, sizeof line, "%s%s", unit_name(unit), fragment);
  mes_add(line);
}

bool is_player(const Unit* unit) { return unit && unit->kind == UNIT_PLAYER; }

// Truncation toward zero that stays defined for doubles outside the int range.
int32_t trunc_stat(double v) {
  // Casting an out-of-range double to an integer is undefined in C++, hence the tests before the
  // cast. The minimum is spelled as a subtraction because 2147483648 does not fit a 32-bit int
  // literal.
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return (int32_t)v;
}

void clamp_upper(int32_t& v, int32_t hi) {
  if (v > hi) v = hi;
}

void clamp_lower(int32_t& v, int32_t lo) {
  if (v < lo) v = lo;
}

}  // namespace

void unit_recompute_abilities(Unit* unit) {
  if (unit->kind == UNIT_MONSTER) {
    if (unit->abilities[ABIL_ABILITY_SEAL] != 0) {
      const MonsterRow* row = unit_row(unit);
      // Clears every id outside the keep list, and also a listed id that the row names: a
      // condition picked up later survives the seal, an inborn one does not. The values are
      // overwritten in place, so this function cannot restore them; unit_cure_conditions refills
      // them from the row.
      for (int k = 0; k < ABILITY_SLOTS; k++)
        if (!(in_keep_list(k) && !row_lists(row, k))) unit->abilities[k] = 0;
    }
    unit_clamp_stats(unit);
    return;
  }
  PlayerData* p = unit->player;
  for (int k = 0; k < ABILITY_SLOTS; k++)
    unit->abilities[k] = p->base_abilities[k] + p->equip_abilities[k] + p->timed_abilities[k] +
                         p->charge_abilities[k];
  // For the player the seal drops only the base part of ids outside the keep list; equipment,
  // timed and charge parts still count. The sources stay untouched, so the base part returns with
  // the first rebuild after the seal is gone.
  if (unit->abilities[ABIL_ABILITY_SEAL] != 0) {
    for (int k = 0; k < ABILITY_SLOTS; k++)
      if (!in_keep_list(k))
        unit->abilities[k] = p->equip_abilities[k] + p->timed_abilities[k] + p->charge_abilities[k];
  }
  // The growth abilities move the base values by their change since the last rebuild.
  p->str += unit->abilities[ABIL_STRENGTH_UP] - p->growth_seen[0];
  p->mag += unit->abilities[ABIL_MAGIC_UP] - p->growth_seen[1];
  p->dex += unit->abilities[ABIL_DEXTERITY_UP] - p->growth_seen[2];
  unit->max_hp += unit->abilities[ABIL_MAX_HP_UP] - p->growth_seen[3];
  unit->max_mp += unit->abilities[ABIL_MAX_MP_UP] - p->growth_seen[4];
  // Records what has already been added; without it every rebuild would add the whole growth
  // again. If ABIL_STRENGTH_UP goes from 3 to 5, str gains 2 once, and it loses 2 when the ability
  // falls back to 3.
  p->growth_seen[0] = unit->abilities[ABIL_STRENGTH_UP];
  p->growth_seen[1] = unit->abilities[ABIL_MAGIC_UP];
  p->growth_seen[2] = unit->abilities[ABIL_DEXTERITY_UP];
  p->growth_seen[3] = unit->abilities[ABIL_MAX_HP_UP];
  p->growth_seen[4] = unit->abilities[ABIL_MAX_MP_UP];
  // Must come last, since the derived stats read the abilities and base values settled above.
  unit_clamp_stats(unit);
}

void player_equip_abilities() {
  if (!player_unit) return;
  PlayerData* p = player_unit->player;
  // Starting from zero is what makes the bonus of a removed item disappear. The loop below adds
  // rather than assigns, so equal abilities on several items stack.
  for (int k = 0; k < ABILITY_COUNT; k++) p->equip_abilities[k] = 0;
  if (inventory) {
    for (int i = 0; i < inventory->count; i++) {
      const FloorObject* object = static_cast<const FloorObject*>(inventory->items[i]);
      int category = item_category(object);
      // The range test depends on the wearable categories lying together between CAT_RING and
      // CAT_SHIELD in the enum.
      if (category < CAT_RING || category > CAT_SHIELD || object->item->equipped != 1) continue;
      for (const ItemSlot& slot : object->item->slots)
        if (slot.id >= 0 && slot.id < ABILITY_SLOTS) p->equip_abilities[slot.id] += slot.value;
    }
  }
  unit_recompute_abilities(player_unit);
}

void player_derived_stats(Unit* unit) {
  if (unit->kind != UNIT_PLAYER) return;
  items_refresh_values();
  // a and h sum the main and sub values of the equipped weapons, d and e those of the shields.
  // Rings act only through unit->abilities.
  double a = 0, h = 0, d = 0, e = 0;
  if (inventory) {
    for (int i = 0; i < inventory->count; i++) {
      const FloorObject* object = static_cast<const FloorObject*>(inventory->items[i]);
      if (object->class_ != OBJECT_ITEM || object->item->equipped != 1) continue;
      int category = item_category(object);
      if (category == CAT_WEAPON) {
        a += object->item->main_value;
        h += object->item->sub_value;
      } else if (category == CAT_SHIELD) {
        d += object->item->main_value;
        e += object->item->sub_value;
      }
    }
  }
  const PlayerData* p = unit->player;
  const int32_t* ab = unit->abilities;
  const int l = p->level;
  // With str 15, level 5 and no weapon this is 40 * 80 * 25 / 2600 = 30.8, stored as 30. The 25
  // added to the weapon sum keeps a bare-handed attack above zero; a weapon of main value 25
  // doubles the product to 61.5, stored as 61.
  unit->attack = trunc_stat((p->str + 25) * (l + 75) * (a + 25.0) * STAT_FACTOR);
  unit->magic_attack = trunc_stat((ab[ABIL_MAGIC_MASTERY] * 2.5 + 30) * (l + 75) * (p->mag + 25) * STAT_FACTOR);
  unit->ranged_attack = trunc_stat((ab[ABIL_ARROW_MASTERY] * 2.5 + 30) * (p->dex + 25) * (l + 75) * STAT_FACTOR);
  unit->hit = trunc_stat(ab[ABIL_HIT_BOOST] + p->dex + h + 82);
  unit->defence = trunc_stat(ab[ABIL_DEFENCE_BOOST] + d * 1.3);
  unit->evasion = trunc_stat(p->dex * 1.5 + ab[ABIL_EVASION_BOOST] + e);
  unit->magic_defence = trunc_stat(ab[ABIL_MAGIC_DEFENCE_BOOST] + p->mag * 2.5);
  unit->ranged_defence = ab[ABIL_ARROW_DEFENCE_BOOST];
}

void unit_clamp_stats(Unit* unit) {
  player_derived_stats(unit);
  // Caps run before floors, and max_hp and max_mp are capped in this loop before hp and mp are
  // held to them. In the other order hp could stay above a maximum that was lowered afterwards.
  int32_t* capped[] = {&unit->attack,         &unit->hit,          &unit->defence,
                       &unit->evasion,        &unit->magic_defence, &unit->ranged_defence,
                       &unit->magic_attack,   &unit->ranged_attack, &unit->max_hp,
                       &unit->max_mp};
  for (int32_t* v : capped) clamp_upper(*v, 999);
  clamp_upper(unit->hp, unit->max_hp);
  clamp_upper(unit->mp, unit->max_mp);
  // hp and shield share one limit of 999, and the shield gives way: hp 900 with shield 150 leaves
  // a shield of 99.
  if (unit->hp + unit->shield > 999) unit->shield = 999 - unit->hp;
  int32_t* stats[] = {&unit->attack,  &unit->magic_attack, &unit->ranged_attack, &unit->hit,
                      &unit->evasion, &unit->defence,      &unit->magic_defence, &unit->ranged_defence};
  for (int32_t* v : stats) clamp_lower(*v, 0);
  // max_hp never ends below 1, while hp may reach 0.
  clamp_lower(unit->max_hp, 1);
  clamp_lower(unit->max_mp, 0);
  clamp_lower(unit->hp, 0);
  clamp_lower(unit->mp, 0);
  clamp_lower(unit->shield, 0);
  // Applied at each clamp, so MP gained by a reckless unit is gone after its next recompute.
  if (unit->abilities[ABIL_RECKLESS] != 0) unit->mp = 0;
  if (unit->kind == UNIT_PLAYER) {
    PlayerData* p = unit->player;
    // Turns negative hunger into whole points of fullness: fullness 40 with hunger -2.5 becomes 43
    // with hunger 0.5. When fullness then has to be pulled back into 0..100, the fraction is
    // dropped as well.
    while (p->hunger < 0.0) {
      p->fullness += 1;
      p->hunger += 1.0;
    }
    if (p->fullness < 0) {
      p->fullness = 0;
      p->hunger = 0.0;
    } else if (p->fullness > 100) {
      p->fullness = 100;
      p->hunger = 0.0;
    }
  }
}

// Gives a condition that is stored as a number of turns. `user` may be null, which simply means
// the player did not cause it; `target` must be a real unit.
void unit_apply_status(Unit* user, Unit* target, int id, int turns) {
  const StatusTexts* texts = texts_of(status_texts, id);
  const bool player_involved = is_player(user) || is_player(target);
  bool immune = false;
  int resistance = resistance_of(id);
  if (resistance >= 0) {
    int value = target->abilities[resistance];
    // For the player a resistance is a percentage and blocks fully only from 100 up; for a monster
    // any nonzero value is full immunity.
    immune = is_player(target) ? value >= 100 : value != 0;
  } else if (id == ABIL_REVIVED) {
    // Being revived as a follower never works on the player. A monster must be undead, and unique
    // or boss core monsters refuse even then.
    if (is_player(target)) {
      immune = true;
    } else {
      const MonsterRow* row = unit_row(target);
      immune = target->abilities[ABIL_UNDEAD] == 0;
      if (row && (row->grade == GRADE_UNIQUE || row->grade == GRADE_BOSS_CORE)) immune = true;
    }
  }
  if (immune) {
    if (player_involved && texts) say(target, texts->immune);
    return;
  }
  if (is_player(target)) {
    PlayerData* p = target->player;
    // A running condition is neither extended nor replaced on the player; the turns left stay as
    // they are.
    if (p->timed_abilities[id] != 0) {
      if (texts) say(target, texts->already);
      return;
    }
    target->target_x = -1;
    target->target_y = -1;
    target->target = nullptr;
    // Partial resistance shortens the condition: 20 turns at 30 give 20 - 6 = 14. The division
    // rounds down, so a positive duration always keeps at least one turn below 100.
    if (resistance >= 0)
      p->timed_abilities[id] = turns - turns * target->abilities[resistance] / 100;
    else
      p->timed_abilities[id] = turns;
    if (id == ABIL_TWO_ACTIONS) p->monster_half_turn = 1;
    unit_recompute_abilities(target);
    if (texts) say(target, texts->given);
    return;
  }
  if (is_player(user) && texts) say(target, texts->inflicted);
  // A monster has no "already" case: a new application overwrites the turns left, even with a
  // smaller number.
  target->abilities[id] = turns;
  if (id == ABIL_SLEEP) target->slept_now = 1;
  unit_recompute_abilities(target);
}

// Gives a buff counted in charges instead of turns. No resistance is consulted, and the player's
// count goes to charge_abilities, where spend_charge and unit_light_wall_hit take from it.
void unit_apply_buff(Unit* user, Unit* target, int id, int charges) {
  const StatusTexts* texts = texts_of(buff_texts, id);
  if (is_player(target)) {
    PlayerData* p = target->player;
    // Charges do not stack: while any are left, another application changes nothing.
    if (p->charge_abilities[id] == 0) {
      p->charge_abilities[id] = charges;
      target->target_x = -1;
      target->target_y = -1;
      target->target = nullptr;
      unit_recompute_abilities(target);
      if (texts) say(target, texts->given);
    } else if (texts) {
      say(target, texts->already);
    }
    return;
  }
  if (is_player(user) && texts) say(target, texts->inflicted);
  target->abilities[id] = charges;
  unit_recompute_abilities(target);
}

void unit_cure_conditions(Unit* user, Unit* target) {
  const char* fragment;
  if (is_player(target)) {
    PlayerData* p = target->player;
    // Only the timed and charge sources are cleared, so abilities from equipment or the base
    // values remain.
    for (int id : cure_list) {
      p->timed_abilities[id] = 0;
      p->charge_abilities[id] = 0;
    }
    fragment = "の状態異常は回復された。";
  } else {
    // Leaves before the wipe below, so a sealing stone keeps its abilities as they are.
    if (unit_row_index(target) == MONSTER_SEALING_STONE) return;
    // A monster has one array for everything, so it is emptied and the inborn abilities are set
    // again at value 1. This also undoes an ability seal and removes every buff.
    for (int k = 0; k < ABILITY_COUNT; k++) target->abilities[k] = 0;
    if (const MonsterRow* row = unit_row(target))
      for (int id : row->abilities)
        if (id >= 0 && id < ABILITY_SLOTS) target->abilities[id] = 1;
    fragment = "の状態異常を回復した。";
  }
  if (is_player(user) || is_player(target)) say(target, fragment);
  unit_recompute_abilities(target);
}

namespace {

// Uses one charge of a counted buff after a normal attack; `ended` is said when it runs out.
void spend_charge(Unit* unit, int id, const char* ended) {
  // This tests the total, which for the player may come from another source. The branch below then
  // finds no charge to spend, and the ability stays without a message.
  if (unit->abilities[id] == 0) return;
  if (unit->kind == UNIT_MONSTER) {
    unit->abilities[id] -= 1;
    if (unit->abilities[id] == 0) say(unit, ended);
  } else if (unit->player->charge_abilities[id] != 0) {
    unit->player->charge_abilities[id] -= 1;
    if (unit->player->charge_abilities[id] == 0) say(unit, ended);
  }
  unit_recompute_abilities(unit);
}

}  // namespace

void unit_spend_stored_power(Unit* unit) { spend_charge(unit, ABIL_STORED_POWER, "のためていた力はもとに戻った。"); }

void unit_spend_enchant(Unit* unit) { spend_charge(unit, ABIL_ENCHANT, "はエンチャント状態ではなくなった。"); }

// Call this only while the wall stands, because one charge is taken without a check and the wall
// shatters exactly when the count lands on 0. The player's count is lowered in charge_abilities,
// since a change to abilities alone would be lost in the rebuild.
void unit_light_wall_hit(Unit* unit) {
  int left;
  if (unit->kind == UNIT_MONSTER) {
    unit->abilities[ABIL_LIGHT_WALL] -= 1;
    left = unit->abilities[ABIL_LIGHT_WALL];
  } else {
    unit->player->charge_abilities[ABIL_LIGHT_WALL] -= 1;
    left = unit->player->charge_abilities[ABIL_LIGHT_WALL];
  }
  fx_barrier_flash(unit->x, unit->y, 0xFFFF20);
  if (left == 0) {
    play_sound_effect(SE_BREAK);
    say(unit, "の光の壁は砕け散った。");
  } else {
    play_sound_effect(SE_REFLECT);
  }
  unit_recompute_abilities(unit);
}

void unit_break_mp_barrier(Unit* unit) {
  play_sound_effect(SE_BREAK);
  // The charge source has to go too, or the next rebuild would bring the player's barrier back.
  // Clearing abilities directly makes the break take effect without a recompute.
  if (unit->kind == UNIT_PLAYER) unit->player->charge_abilities[ABIL_MP_BARRIER] = 0;
  unit->abilities[ABIL_MP_BARRIER] = 0;
  fx_barrier_flash(unit->x, unit->y, 0x20FF20);
  say(unit, "のＭＰバリアは砕け散った。");
}

void player_clear_timed_abilities() {
  if (!player_unit) return;
  PlayerData* p = player_unit->player;
  for (int k = 0; k < ABILITY_COUNT; k++) {
    p->timed_abilities[k] = 0;
    p->charge_abilities[k] = 0;
  }
  // Needed so that abilities, and the base values moved by growth, stop counting what was just
  // cleared.
  unit_recompute_abilities(player_unit);
}

// Works out what a skill costs this unit: base cost, element cut, charisma, then the floor, in
// that order.
int skill_mp_cost(int skill, const Unit* unit) {
  if (skill == SKILL_NORMAL_ATTACK) return 0;
  const SkillRow& own = rules_skill(skill);
  int base;
  if (skill == SKILL_MIMIC) {
    int remembered = player_unit ? player_unit->player->mimic_skill : 0;
    // Mimic borrows only the base cost of the remembered skill; the element cut and the floor
    // below still follow Mimic's own row.
    base = rules_skill(remembered).mp_cost;
  } else if (skill == SKILL_OFFERING_TO_VOID) {
    base = unit->max_mp / 2;
  } else {
    base = own.mp_cost;
  }
  int cut = 0;
  switch (own.element) {
    case ELEMENT_FIRE: cut = unit->abilities[ABIL_FIRE_COST_CUT]; break;
    case ELEMENT_WIND: cut = unit->abilities[ABIL_WIND_COST_CUT]; break;
    case ELEMENT_WATER: cut = unit->abilities[ABIL_WATER_COST_CUT]; break;
    case ELEMENT_EARTH: cut = unit->abilities[ABIL_EARTH_COST_CUT]; break;
    case ELEMENT_NONE: cut = unit->abilities[ABIL_NO_ELEMENT_COST_CUT]; break;
    default: break;
  }
  // Integer arithmetic rounds the saving down: a base of 12 with a cut of 30 costs 12 - 3 = 9.
  int cost = base - base * cut / 100;
  if (skill == SKILL_CHARM && unit->abilities[ABIL_CHARISMA] != 0) cost /= 2;
  // A skill with a nonzero table cost never falls below 5 MP, whatever the cuts: a charm brought
  // to 9 and halved to 4 by charisma is lifted to 5. Skills listed at 0 are exempt.
  if (own.mp_cost != 0 && cost < 6) cost = 5;
  return cost;
}

// Ends a monster's sleep and marks it as woken; a monster that is awake, or the player, is left
// alone and the mark is not set.
void monster_wake(Unit* unit) {
  if (unit->kind != UNIT_MONSTER || unit->abilities[ABIL_SLEEP] == 0) return;
  unit->abilities[ABIL_SLEEP] = 0;
  unit->woken = 1;
}
