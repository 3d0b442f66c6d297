/*
 * Checks how conditions, counted buffs, cures, the ability seal, stat limits and skill costs act
 * on the player and on monsters. The tests build units on the fixture's small floor, call the
 * function under test and read back the unit's numbers and the message log. The player's abilities
 * lie in separate tables (base, equipped, timed, charges) that unit_recompute_abilities gathers
 * into the unit's own array, so a value written to a table has to be recomputed before that array
 * shows it. A monster's abilities are written straight into the array. The log keeps growing until
 * mes_log_clear, so it is emptied before a later step's text is compared whole.
 */
#include "dungeon/conditions.h"

#include <gtest/gtest.h>

#include <string>

#include "data/monster_table.h"
#include "data/skill_table.h"
#include "dungeon_fixture.h"

namespace {

using Conditions = DungeonFixture;

std::string log_text() { return mes_log_text(); }

// Resistance cuts the player's turns by percent: 10 turns at 60 leave 10 x 40 / 100 = 4. At 99 the
// result would be a tenth of a turn and is raised to 1, while 100 blocks the poison outright. A
// player who is already poisoned keeps the 3 turns left instead of getting 10.
TEST_F(Conditions, GivenResistedAndAlreadyPresentOnThePlayer) {
  struct Case {
    const char* what;
    int resistance;      // poison resistance (55) of the player
    bool poisoned;       // already poisoned
    int want_turns;      // poison turns afterwards
    const char* message; // the line shown
  };
  const Case cases[] = {
      {"plain", 0, false, 10, "ミルネは毒を受けた。?"},
      {"resistance shortens", 60, false, 4, "ミルネは毒を受けた。?"},
      {"99 still lets one turn through", 99, false, 1, "ミルネは毒を受けた。?"},
      {"100 makes immune", 100, false, 0, "ミルネは毒を無効化した。?"},
      {"already poisoned", 0, true, 3, "ミルネはすでに毒を受けているため効果がなかった。?"},
  };
  Unit* player = make_player();
  for (const Case& c : cases) {
    PlayerData* p = player->player;
    p->base_abilities[55] = c.resistance;
    p->timed_abilities[ABIL_POISON] = c.poisoned ? 3 : 0;
    // Brings the resistance and the old poison from the player's tables into the unit's array
    // before the new poison is applied.
    unit_recompute_abilities(player);
    // A target other than -1, so that the reset checked below can be seen to happen.
    player->target_x = 5;
    mes_log_clear();
    unit_apply_status(nullptr, player, ABIL_POISON, 10);
    EXPECT_EQ(p->timed_abilities[ABIL_POISON], c.want_turns) << c.what;
    EXPECT_EQ(player->abilities[ABIL_POISON], c.want_turns) << c.what;
    EXPECT_EQ(log_text(), c.message) << c.what;
    if (c.want_turns == 10 || c.want_turns == 4) {
      EXPECT_EQ(player->target_x, -1) << c.what;
    }
  }
}

// For a monster, resistance is a yes-or-no matter: the value 1 blocks sleep completely, where the
// player would merely lose a percentage of the turns. A repeated condition is not refused either,
// but overwrites the old count.
TEST_F(Conditions, MonstersTakeConditionsWithoutScalingAndSpeakOnlyToThePlayer) {
  Unit* player = make_player();
  Unit* monster = make_monster(1, 30, 25);
  std::string name = unit_name(monster);
  // Cleared by hand so that the first two sleeps land whatever the monster's row gives it.
  monster->abilities[57] = 0;
  unit_apply_status(player, monster, ABIL_SLEEP, 5);
  unit_apply_status(player, monster, ABIL_SLEEP, 8);
  EXPECT_EQ(monster->abilities[ABIL_SLEEP], 8) << "the second count replaces the first";
  EXPECT_EQ(monster->slept_now, 1);
  EXPECT_EQ(log_text(), name + "を眠らせた。?" + name + "を眠らせた。?");
  mes_log_clear();
  monster->abilities[57] = 1;
  unit_apply_status(player, monster, ABIL_SLEEP, 4);
  EXPECT_EQ(monster->abilities[ABIL_SLEEP], 8) << "any resistance makes a monster immune";
  EXPECT_EQ(log_text(), name + "は眠りを無効化した。?");
  mes_log_clear();
  // Two separate reasons for silence: in 161's case a monster acts on a monster, and 175 has no
  // text at all. The later call with the player as user shows that 175 stays silent even then,
  // though its count is still set.
  unit_apply_status(monster, monster, 161, 4);
  unit_apply_status(nullptr, monster, 175, 4);
  EXPECT_EQ(log_text(), "") << "no message without the player, none for ids without a text";
  EXPECT_EQ(monster->abilities[161], 4);
  EXPECT_EQ(monster->abilities[175], 4);
  mes_log_clear();
  unit_apply_status(player, monster, 175, 2);
  EXPECT_EQ(log_text(), "");
  EXPECT_EQ(monster->abilities[175], 2);
}

TEST_F(Conditions, RevivalTakesOnlyUndeadMonstersThatAreNotUniques) {
  Unit* player = make_player();
  Unit* plain = make_monster(1, 30, 25);
  Unit* undead = make_monster(1, 31, 25);
  // Ability 169 marks the undead. The unique gets it too, so that being a unique is the one thing
  // left to refuse it.
  undead->abilities[169] = 1;
  Unit* unique = make_monster(MONSTER_FIRST_UNIQUE, 32, 25);
  unique->abilities[169] = 1;
  unit_apply_status(player, plain, ABIL_REVIVED, 1);
  unit_apply_status(player, undead, ABIL_REVIVED, 1);
  unit_apply_status(player, unique, ABIL_REVIVED, 1);
  unit_apply_status(nullptr, player, ABIL_REVIVED, 1);
  EXPECT_EQ(plain->abilities[ABIL_REVIVED], 0);
  EXPECT_EQ(undead->abilities[ABIL_REVIVED], 1);
  EXPECT_EQ(unique->abilities[ABIL_REVIVED], 0);
  EXPECT_EQ(player->player->timed_abilities[ABIL_REVIVED], 0);
  // Searches for the player's refusal instead of comparing the whole log, because the calls on the
  // monsters write to the same log.
  EXPECT_NE(log_text().find("ミルネは支配化に置かれなかった。"), std::string::npos);
}

// A counted buff that is already running refuses a second one, so the wall stays at 2 and does not
// become 5 or 7. Each hit then takes one charge, and just the hit that reaches 0 is announced. The
// player's charges are kept in charge_abilities, a monster's in its abilities array.
TEST_F(Conditions, CountedBuffsAreGivenOnceAndUsedUp) {
  Unit* player = make_player();
  unit_apply_buff(nullptr, player, ABIL_LIGHT_WALL, 2);
  unit_apply_buff(nullptr, player, ABIL_LIGHT_WALL, 5);
  EXPECT_EQ(player->player->charge_abilities[ABIL_LIGHT_WALL], 2);
  EXPECT_EQ(log_text(), "ミルネの周りに光の壁が張られた。?ミルネはすでに光の壁を張っているため効果がなかった。?");
  mes_log_clear();
  unit_light_wall_hit(player);
  EXPECT_EQ(player->abilities[ABIL_LIGHT_WALL], 1);
  EXPECT_EQ(log_text(), "");
  unit_light_wall_hit(player);
  EXPECT_EQ(player->abilities[ABIL_LIGHT_WALL], 0);
  EXPECT_EQ(log_text(), "ミルネの光の壁は砕け散った。?");

  Unit* monster = make_monster(1, 30, 25);
  std::string name = unit_name(monster);
  mes_log_clear();
  unit_apply_buff(player, monster, ABIL_STORED_POWER, 1);
  EXPECT_EQ(log_text(), name + "は力をためた。?");
  unit_spend_stored_power(monster);
  EXPECT_EQ(monster->abilities[ABIL_STORED_POWER], 0);
  EXPECT_NE(log_text().find(name + "のためていた力はもとに戻った。"), std::string::npos);
  mes_log_clear();
  // Spending with no power stored must leave the count at 0 and say nothing, so callers need not
  // check first.
  unit_spend_stored_power(monster);
  EXPECT_EQ(monster->abilities[ABIL_STORED_POWER], 0) << "nothing to spend";
  EXPECT_EQ(log_text(), "");

  // Written past unit_apply_buff, hence the recompute. Breaking the barrier drops all 3 charges at
  // once, from the table and from the unit's array, with no recompute by the caller.
  player->player->charge_abilities[ABIL_MP_BARRIER] = 3;
  unit_recompute_abilities(player);
  unit_break_mp_barrier(player);
  EXPECT_EQ(player->player->charge_abilities[ABIL_MP_BARRIER], 0);
  EXPECT_EQ(player->abilities[ABIL_MP_BARRIER], 0);
}

// A cure reaches both timed conditions and charges, but just the ids on its list: 105 keeps its 7
// turns.
TEST_F(Conditions, CureClearsTheCureListAndRestoresAMonstersRow) {
  Unit* player = make_player();
  PlayerData* p = player->player;
  p->timed_abilities[ABIL_POISON] = 5;
  p->charge_abilities[ABIL_ENCHANT] = 2;
  p->timed_abilities[105] = 7;  // not on the cure list
  unit_cure_conditions(nullptr, player);
  EXPECT_EQ(p->timed_abilities[ABIL_POISON], 0);
  EXPECT_EQ(p->charge_abilities[ABIL_ENCHANT], 0);
  EXPECT_EQ(p->timed_abilities[105], 7);
  EXPECT_EQ(log_text(), "ミルネの状態異常は回復された。?");

  Unit* monster = make_monster(2, 30, 25);
  monster->abilities[ABIL_CONFUSION] = 4;
  mes_log_clear();
  unit_cure_conditions(monster, monster);
  EXPECT_EQ(log_text(), "") << "said only when the player takes part";
  EXPECT_EQ(monster->abilities[ABIL_CONFUSION], 0);
  // Curing a monster rebuilds its abilities from its table row, so whatever the row lists must be
  // present again afterwards.
  for (int id : monster_table[2].abilities)
    if (id != ABIL_NONE) {
      EXPECT_EQ(monster->abilities[id], 1) << "innate ids come back as 1, id " << id;
    }

  Unit* stone = make_monster(MONSTER_SEALING_STONE, 31, 25);
  stone->abilities[ABIL_POISON] = 3;
  mes_log_clear();
  // The player is the user here, so the empty log shows that the sealing stone is passed over, not
  // that the message was held back as in the monster's case above.
  unit_cure_conditions(player, stone);
  EXPECT_EQ(stone->abilities[ABIL_POISON], 3);
  EXPECT_EQ(log_text(), "");
}

// The seal filters while abilities are recomputed. Ability 150 would add up to 1 learned + 1
// equipped = 2, and the seal leaves the equipped 1.
TEST_F(Conditions, AbilitySealKeepsTheKeepListOnly) {
  Unit* player = make_player();
  PlayerData* p = player->player;
  p->base_abilities[83] = 2;
  p->base_abilities[150] = 1;
  p->equip_abilities[150] = 1;
  p->timed_abilities[ABIL_ABILITY_SEAL] = 5;
  // Read before the recompute, which is what turns the new growth of 2 into strength. The second
  // recompute finds no change in growth and adds nothing.
  int str_before = p->str;
  unit_recompute_abilities(player);
  EXPECT_EQ(player->abilities[83], 2) << "growth abilities stay";
  EXPECT_EQ(player->abilities[150], 1) << "the learned part is dropped, the equipped part stays";
  EXPECT_EQ(p->str, str_before + 2) << "growth moves strength by its change";
  unit_recompute_abilities(player);
  EXPECT_EQ(p->str, str_before + 2) << "and only once";

  Unit* monster = make_monster(1, 30, 25);
  monster->abilities[ABIL_POISON] = 4;  // kept
  monster->abilities[98] = 1;           // not kept
  // The seal has to outlast the filtering it causes, so it is on the keep list itself.
  monster->abilities[ABIL_ABILITY_SEAL] = 1;
  unit_recompute_abilities(monster);
  EXPECT_EQ(monster->abilities[ABIL_POISON], 4);
  EXPECT_EQ(monster->abilities[98], 0);
  EXPECT_EQ(monster->abilities[ABIL_ABILITY_SEAL], 1);
}

TEST_F(Conditions, DerivedStatsOfThePlayer) {
  Unit* player = make_player();
  PlayerData* p = player->player;
  // Removes the starting items so that none adds to the stats. Going from the back keeps the
  // remaining indexes valid, and each object taken off the list is freed here.
  for (int i = inventory->count - 1; i >= 0; i--) floor_object_free(static_cast<FloorObject*>(plist_remove_at(inventory, i)));
  p->str = 10;
  p->dex = 12;
  p->mag = 8;
  p->level = 1;
  for (int k = 0; k < ABILITY_SLOTS; k++) p->base_abilities[k] = 0;
  unit_recompute_abilities(player);
  // 35 x 76 x 25 / 2600 is 25.58, cut to 25. The factor 0.000384... in the other formulas is the
  // same 1 / 2600.
  EXPECT_EQ(player->attack, 25) << "trunc(35 * 76 * 25 / 2600)";
  EXPECT_EQ(player->magic_attack, (int)(30 * 76 * 33 * 0.0003846153846153846));
  EXPECT_EQ(player->ranged_attack, (int)(30.0 * 37 * 76 * 0.0003846153846153846));
  EXPECT_EQ(player->hit, 12 + 82);
  EXPECT_EQ(player->evasion, 18);
  EXPECT_EQ(player->magic_defence, 20);
  // An equipped weapon adds its attack and hit values.
  FloorObject* sword = item_create(124);
  sword->item->equipped = 1;
  plist_append(inventory, sword);
  // The equipped mark alone changes nothing yet: these two calls bring in the weapon's abilities
  // and values. Its main value is read afterwards and is added to the 25 inside the product, not
  // to the finished attack.
  player_equip_abilities();
  items_refresh_values();
  double a = sword->item->main_value;
  EXPECT_EQ(player->attack, (int)(35 * 76 * (a + 25.0) * 0.0003846153846153846));
  EXPECT_EQ(player->hit, (int)(p->dex + sword->item->sub_value + 82 + player->abilities[126]));
}

TEST_F(Conditions, ClampsHoldEveryBound) {
  Unit* monster = make_monster(1, 30, 25);
  struct Case {
    const char* what;
    int hp, max_hp, mp, max_mp, shield, attack, reckless;
    int want_hp, want_max_hp, want_mp, want_shield, want_attack;
  };
  const Case cases[] = {
      {"hp above max", 50, 40, 0, 0, 0, 10, 0, 40, 40, 0, 0, 10},
      {"max hp at least 1", 0, 0, 0, 0, 0, 10, 0, 0, 1, 0, 0, 10},
      {"negatives to 0", -5, 40, -3, 10, -2, -7, 0, 0, 40, 0, 0, 0},
      {"stats capped at 999", 10, 5000, 0, 0, 0, 1500, 0, 10, 999, 0, 0, 999},
      {"hp plus shield at most 999", 990, 999, 0, 0, 30, 1, 0, 990, 999, 0, 9, 1},
      {"reckless keeps MP at 0", 10, 40, 8, 10, 0, 1, 1, 10, 40, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // Every field of the case is written again, because the monster is reused and the clamp
    // changes it in place.
    monster->hp = c.hp;
    monster->max_hp = c.max_hp;
    monster->mp = c.mp;
    monster->max_mp = c.max_mp;
    monster->shield = c.shield;
    monster->attack = c.attack;
    monster->abilities[187] = c.reckless;
    unit_clamp_stats(monster);
    EXPECT_EQ(monster->hp, c.want_hp) << c.what;
    EXPECT_EQ(monster->max_hp, c.want_max_hp) << c.what;
    EXPECT_EQ(monster->mp, c.want_mp) << c.what;
    EXPECT_EQ(monster->shield, c.want_shield) << c.what;
    EXPECT_EQ(monster->attack, c.want_attack) << c.what;
  }
  Unit* player = make_player();
  PlayerData* p = player->player;
  p->fullness = 50;
  // Hunger below 0 is paid back in whole points of fullness: -2.5 needs 3 to reach 0.5, so 50
  // becomes 53. At the upper limit of 100 the leftover hunger is dropped.
  p->hunger = -2.5;
  unit_clamp_stats(player);
  EXPECT_EQ(p->fullness, 53);
  EXPECT_DOUBLE_EQ(p->hunger, 0.5);
  p->fullness = 120;
  p->hunger = 0.7;
  unit_clamp_stats(player);
  EXPECT_EQ(p->fullness, 100);
  EXPECT_DOUBLE_EQ(p->hunger, 0.0);
}

TEST_F(Conditions, SkillCostsWithElementCutsAndTheFloorOfFive) {
  // Fire ball 2 (skill 3) costs 35 and is fire; charm (66) costs 50; mimic (70) costs 1 of its
  // own; the offering to nothingness (74) costs half the maximum MP; the normal attack is free.
  Unit* player = make_player();
  struct Case {
    const char* what;
    int skill, ability, value, mimic;
    int want;
  };
  const Case cases[] = {
      {"plain cost", 3, 0, 0, 0, 35},
      {"fire cut 50: 35 - trunc(35 x 50 / 100)", 3, 114, 50, 0, 18},
      {"fire cut 90: 35 - 31 = 4 stops at 5", 3, 114, 90, 0, 5},
      {"other element's cut ignored", 3, 115, 50, 0, 35},
      {"charisma halves charm", 66, 198, 1, 0, 25},
      {"mimic with nothing remembered still costs 5", 70, 0, 0, 0, 5},
      {"mimic takes the remembered cost", 70, 0, 0, 3, 35},
      {"normal attack is free", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Wipes the previous case's cut and the player's own abilities, so that the one set next is
    // the only influence on the cost.
    for (int k = 0; k < ABILITY_SLOTS; k++) player->abilities[k] = 0;
    if (c.ability) player->abilities[c.ability] = c.value;
    player->player->mimic_skill = c.mimic;
    EXPECT_EQ(skill_mp_cost(c.skill, player), c.want) << c.what;
  }
  // The last case left no abilities set, so 90 / 2 = 45 is the plain cost.
  player->max_mp = 90;
  EXPECT_EQ(skill_mp_cost(74, player), 45) << "half the maximum MP";
}

TEST_F(Conditions, FloorChangeEndsTimedAbilitiesAndCharges) {
  Unit* player = make_player();
  player->player->timed_abilities[ABIL_POISON] = 5;
  player->player->charge_abilities[ABIL_LIGHT_WALL] = 2;
  player->player->base_abilities[98] = 1;
  unit_recompute_abilities(player);
  // No recompute follows, so this call has to refresh the unit's array itself. The learned ability
  // 98 survives because it lies in the base table.
  player_clear_timed_abilities();
  EXPECT_EQ(player->abilities[ABIL_POISON], 0);
  EXPECT_EQ(player->abilities[ABIL_LIGHT_WALL], 0);
  EXPECT_EQ(player->abilities[98], 1);
}

}  // namespace
