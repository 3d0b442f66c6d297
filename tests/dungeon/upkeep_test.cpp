// The end-of-turn upkeep on the small test floor: timed conditions running out with their
// messages, regeneration, hunger with its warnings and starvation, the hero's torch, the light
// guard and fragile equipment, fire pillars, targets and plans, poisoned monsters, removals and
// the last floor's bosses.
#include "dungeon/upkeep.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "data/ai_records.h"
#include "data/course_table.h"
#include "data/monster_table.h"
#include "dungeon/conditions.h"
#include "dungeon/player_actions.h"
#include "dungeon/turn_phases.h"
#include "dungeon_fixture.h"

namespace {

class Upkeep : public DungeonFixture {
 protected:
  void SetUp() override {
    DungeonFixture::SetUp();
    bosses_defeated = 0;
    player = make_player();
    p = player->player;
    player->x = 25;
    player->y = 25;
    unit_grid_put(player);
    player->max_hp = 100;
    player->hp = 100;
  }
  void TearDown() override {
    bosses_defeated = 0;
    final_boss_count = COURSE_BOSS_COUNT_UNSET;
    DungeonFixture::TearDown();
  }
  // An ability from the player's own table, as the upkeep's recompute keeps it.
  void give(int id, int value) {
    p->base_abilities[id] = value;
    unit_recompute_abilities(player);
  }
  void timed(int id, int turns) {
    p->timed_abilities[id] = turns;
    unit_recompute_abilities(player);
  }
  FloorObject* carry(int kind, bool equipped) {
    FloorObject* item = item_create(kind);
    item->item->equipped = equipped ? 1 : 0;
    plist_append(inventory, item);
    return item;
  }
  // A plain item lying on the cell.
  static void sample_item(int x, int y) {
    FloorObject* item = item_create(0);
    item->x = x;
    item->y = y;
    plist_append(floor_objects, item);
  }
  bool listed(const Unit* unit) {
    for (int i = 0; i < unit_list->count; i++)
      if (unit_list->items[i] == unit) return true;
    return false;
  }

  Unit* player = nullptr;
  PlayerData* p = nullptr;
};

TEST_F(Upkeep, TimedConditionsRunOutWithTheirMessagesInIdOrder) {
  timed(ABIL_CONFUSION, 2);
  timed(ABIL_POISON, 3);
  timed(175, 2);            // runs out silently
  timed(ABIL_TIME_BOMB, 3);  // counted by the timer phase
  timed(182, 3);
  timed(ABIL_TWO_ACTIONS, 2);
  p->monster_half_turn = 1;
  player->hp = 90;

  turn_end_upkeep();
  EXPECT_EQ(mes_log_text(), "");
  EXPECT_EQ(p->timed_abilities[ABIL_POISON], 2);
  EXPECT_EQ(player->hp, 90) << "no regeneration while poisoned";
  EXPECT_EQ(p->monster_half_turn, 1);

  turn_end_upkeep();
  EXPECT_EQ(mes_log_text(), "ミルネは２回行動ではなくなった。?ミルネの混乱が治った。?");
  EXPECT_EQ(p->monster_half_turn, 0);
  EXPECT_EQ(player->abilities[ABIL_CONFUSION], 0);
  EXPECT_EQ(player->hp, 90);

  mes_log_clear();
  turn_end_upkeep();
  EXPECT_EQ(mes_log_text(), "ミルネから毒が抜けた。?") << "on the third upkeep after it was given";
  EXPECT_EQ(player->hp, 91) << "healthy again in time to regenerate";
  EXPECT_EQ(p->timed_abilities[ABIL_TIME_BOMB], 3);
  EXPECT_EQ(p->timed_abilities[182], 3);

  // Every id with a text names what ended.
  for (int id : {151, 152, 153, 154, 155, 156, 157, 159, 160, 161, 162, 163, 164, 169, 170, 171,
                 172, 173, 174})
    EXPECT_STRNE(timed_ability_end_text(id), "") << id;
  EXPECT_STREQ(timed_ability_end_text(161), timed_ability_end_text(159));
  EXPECT_STREQ(timed_ability_end_text(175), "");
}

TEST_F(Upkeep, RegenerationAndTheShield) {
  struct Case {
    const char* what;
    int bonus;       // ability 92, tenths
    int fullness;
    bool defeated;
    int gains[4];    // HP after each of four upkeeps, from 50
  };
  const Case cases[] = {
      {"one a turn", 0, 100, false, {51, 52, 53, 54}},
      {"and a half", 5, 100, false, {51, 53, 54, 56}},
      {"starving", 0, 0, false, {48, 46, 44, 42}},
      {"defeated", 0, 100, true, {50, 50, 50, 50}},
  };
  for (const Case& c : cases) {
    give(92, c.bonus);
    player->hp = 50;
    player->defeated = c.defeated;
    p->fullness = p->fullness_seen = c.fullness;
    p->regen = 0.0;
    p->hunger = 0.0;
    for (int turn = 0; turn < 4; turn++) {
      turn_end_upkeep();
      EXPECT_EQ(player->hp, c.gains[turn]) << c.what << " turn " << turn + 1;
    }
  }
  player->defeated = 0;
  p->fullness = 100;
  player->hp = 100;
  player->shield = 2;
  turn_end_upkeep();
  EXPECT_EQ(player->hp, 100) << "not above the maximum";
  EXPECT_EQ(player->shield, 1);
  turn_end_upkeep();
  turn_end_upkeep();
  EXPECT_EQ(player->shield, 0);
}

TEST_F(Upkeep, HungerGrowsByTheTurnAndWarns) {
  struct Case {
    const char* what;
    int ability;  // 109 hungry, 110 sated
    int first, second;  // upkeeps until fullness falls the first and second time
  };
  const Case cases[] = {
      {"plain: 0.12 a turn", -1, 9, 17},
      {"hungry: 0.16 a turn", 109, 7, 13},
      // 0.04 left after the first fall plus twelve times 0.08 stays just short of 1.0 in
      // double arithmetic, so the second fall takes one more turn.
      {"sated: 0.08 a turn", 110, 13, 26},
  };
  for (const Case& c : cases) {
    give(109, c.ability == 109);
    give(110, c.ability == 110);
    p->fullness = p->fullness_seen = 50;
    p->hunger = 0.0;
    int falls[2] = {0, 0}, found = 0;
    for (int turn = 1; turn <= 30 && found < 2; turn++) {
      turn_end_upkeep();
      if (p->fullness == 50 - found - 1) falls[found++] = turn;
    }
    EXPECT_EQ(falls[0], c.first) << c.what;
    EXPECT_EQ(falls[1], c.second) << c.what;
  }

  // The warnings, at most one a turn, whenever fullness comes to 20, 10 or 0 anew.
  give(109, 0);
  give(110, 0);
  struct Warning {
    int fullness, seen;
    double hunger;  // 0.9: this turn takes one from fullness
    const char* text;
  };
  const Warning warnings[] = {
      {21, 21, 0.9, "お腹が空いてきた。?"},
      {20, 20, 0.0, ""},
      {20, 25, 0.0, "お腹が空いてきた。?"},  // back at 20 after a meal: said again
      {11, 11, 0.9, "お腹が空いて目が回ってきた。?"},
      {1, 1, 0.9, "このままでは飢え死にしてしまう！?"},
      {0, 0, 0.9, ""},
  };
  for (const Warning& w : warnings) {
    mes_log_clear();
    p->fullness = w.fullness;
    p->fullness_seen = w.seen;
    p->hunger = w.hunger;
    turn_end_upkeep();
    EXPECT_EQ(mes_log_text(), w.text) << w.fullness;
    EXPECT_EQ(p->fullness_seen, p->fullness);
  }
  EXPECT_EQ(p->fullness, 0);
  EXPECT_EQ(p->hunger, 0.0) << "an empty stomach keeps no hunger";
}

TEST_F(Upkeep, StarvationTakesAShareOfTheMaximum) {
  struct Case {
    int max_hp, fast, loss;
  };
  const Case cases[] = {{49, 0, 0}, {50, 0, 1}, {100, 0, 2}, {100, 1, 4}, {49, 1, 1}};
  for (const Case& c : cases) {
    give(209, c.fast);
    player->max_hp = c.max_hp;
    player->hp = c.max_hp / 2;
    p->fullness = p->fullness_seen = 0;
    turn_end_upkeep();
    EXPECT_EQ(player->hp, c.max_hp / 2 - c.loss) << c.max_hp << " " << c.fast;
  }
  // Starving to death: the player is dead at the end of the turn and stays in the list.
  player->hp = 1;
  turn_end_upkeep();
  EXPECT_EQ(player->hp, 0);
  EXPECT_EQ(p->state, RUN_STATE_DIED);
  EXPECT_TRUE(listed(player));
}

TEST_F(Upkeep, TheHeroDiesInTheDarkWithoutATorch) {
  p->job = 17;
  for (int turn = 1; turn <= 11; turn++) {
    turn_end_upkeep();
    EXPECT_EQ(p->darkness, turn * 20) << turn;
    EXPECT_EQ(p->torchless_turns, turn);
  }
  EXPECT_EQ(player->defeated, 0);

  // A torch picked up now resets both counters at the next upkeep.
  FloorObject* torch = carry(ITEM_TORCH, false);
  turn_end_upkeep();
  EXPECT_EQ(p->darkness, 0);
  EXPECT_EQ(p->torchless_turns, 0);
  plist_remove(inventory, torch);
  floor_object_free(torch);

  for (int turn = 1; turn <= 11; turn++) turn_end_upkeep();
  EXPECT_EQ(p->darkness, 220);
  turn_end_upkeep();
  EXPECT_EQ(player->hp, 0) << "the twelfth torchless turn kills";
  EXPECT_EQ(p->darkness, 0);
  EXPECT_EQ(p->state, RUN_STATE_DIED);

  // The second job counts too; other jobs never need a torch.
  player->defeated = 0;
  player->hp = 100;
  for (int jobs : {0, 1}) {
    p->job = 3;
    p->second_job = jobs ? 17 : 19;
    p->torchless_turns = p->darkness = 0;
    turn_end_upkeep();
    EXPECT_EQ(p->darkness, jobs ? 20 : 0);
  }
}

TEST_F(Upkeep, LightGuardAndFragileEquipmentDrawOnlyWhenTheyMayAct) {
  // The light guard draws 0..127 each turn and raises a one-charge light wall on 0.
  give(179, 1);
  int seed = 1;
  for (;; seed++) {
    SeedRandom(seed);
    if (random_between(0, 127) == 0) break;
  }
  SeedRandom(seed);
  turn_end_upkeep();
  EXPECT_EQ(p->charge_abilities[ABIL_LIGHT_WALL], 1);
  EXPECT_NE(player->abilities[ABIL_LIGHT_WALL], 0);
  const int after_one = random_between(0, 1 << 30);
  SeedRandom(seed);
  random_between(0, 127);
  EXPECT_EQ(after_one, random_between(0, 1 << 30)) << "one draw with the guard";
  SeedRandom(seed);
  p->charge_abilities[ABIL_LIGHT_WALL] = 3;
  turn_end_upkeep();
  EXPECT_EQ(p->charge_abilities[ABIL_LIGHT_WALL], 3) << "an existing wall is not replaced";
  give(179, 0);
  SeedRandom(seed);
  turn_end_upkeep();
  EXPECT_EQ(random_between(0, 127), 0) << "without the guard nothing is drawn";

  // Fragile equipment: a slot value of 0 always breaks (its draw is over 0..0), a carried item
  // is never rolled. The player's own fragility lets the rolls happen.
  int ring_kind = 0;
  while (item_table[ring_kind].category != CAT_RING) ring_kind++;
  FloorObject* ring = carry(ring_kind, true);
  FloorObject* spare = carry(ring_kind, false);
  FloorObject* sword = carry(ring_kind, true);
  for (FloorObject* item : {ring, spare, sword}) item->item->slots[1] = ItemSlot{186, 0};
  ring->item->slots[2] = ItemSlot{92, 10};
  player_equip_abilities();
  give(186, 1);
  ASSERT_EQ(player->abilities[92], 10);
  const std::string ring_name = item_name(ring);
  const std::string sword_name = item_name(sword);
  const int carried = inventory->count;
  mes_log_clear();
  turn_end_upkeep();
  EXPECT_EQ(mes_log_text(), ring_name + "は破壊されて無くなってしまった。?" + sword_name +
                                "は破壊されて無くなってしまった。?");
  ASSERT_EQ(inventory->count, carried - 2);
  EXPECT_EQ(inventory->items[inventory->count - 1], spare);
  EXPECT_EQ(player->abilities[92], 0) << "the broken ring's abilities are gone";
}

TEST_F(Upkeep, FirePillarsBurnDown) {
  fire_pillar_add(30, 25);
  for (int turn = 1; turn <= 9; turn++) turn_end_upkeep();
  ASSERT_EQ(fire_pillars->count, 1);
  EXPECT_EQ(static_cast<Unit*>(fire_pillars->items[0])->hp, 1);
  fire_pillar_add(30, 25);  // more fire on the same cell
  for (int turn = 1; turn <= 10; turn++) turn_end_upkeep();
  ASSERT_EQ(fire_pillars->count, 1);
  turn_end_upkeep();
  EXPECT_EQ(fire_pillars->count, 0);
}

TEST_F(Upkeep, UnitsForgetTheirPlansAndAimAgain) {
  Unit* near = make_monster(1, 26, 26);
  Unit* far = make_monster(1, 35, 22);
  for (Unit* u : {near, far, player}) {
    u->plan[0] = PLAN_STEPPED;
    u->plan[1] = PLAN_IDLE;
    u->burnt = u->exploded = u->woken = u->slept_now = 1;
    u->last_step_slot = 1;
    u->dir[0] = u->step[0] = Direction{1, 0};
    u->target_x = u->target_y = -1;
  }
  turn_end_upkeep();
  for (const Unit* u : {near, far, player}) {
    EXPECT_EQ(u->plan[0], PLAN_UNDECIDED);
    EXPECT_EQ(u->plan[1], PLAN_UNDECIDED);
    EXPECT_EQ(u->burnt + u->exploded + u->woken + u->slept_now, 0);
  }
  ASSERT_EQ(near->target, player);
  EXPECT_EQ(near->last_step_slot, 0);
  EXPECT_EQ(near->dir[0].dx, -1);
  EXPECT_EQ(near->dir[0].dy, -1);
  EXPECT_EQ(near->step[0].dx, -1);
  EXPECT_EQ(near->target_x, 25);
  ASSERT_EQ(far->target, player);
  EXPECT_EQ(far->last_step_slot, 1) << "only a neighbour turns to face";
  EXPECT_EQ(far->dir[0].dx, 1);
  EXPECT_EQ(far->target_x, 25) << "the room's units head for the target's cell";
  EXPECT_EQ(far->target_y, 25);
  EXPECT_EQ(player->dir[0].dx, 1) << "the player keeps its facing";
}

TEST_F(Upkeep, PoisonedAndDefeatedMonstersLeaveTheFloor) {
  Unit* poisoned = make_monster(1, 30, 28);
  Unit* beaten = make_monster(1, 31, 28);
  Unit* aimer = make_monster(1, 32, 28);
  poisoned->max_hp = 100;
  poisoned->hp = 12;
  poisoned->abilities[ABIL_POISON] = 5;
  beaten->defeated = 1;
  aimer->target = beaten;
  turn_end_upkeep();
  EXPECT_EQ(poisoned->hp, 7) << "1 + a 25th of the maximum";
  EXPECT_FALSE(listed(beaten));
  EXPECT_EQ(unit_at_cell(31, 28, nullptr), nullptr);
  EXPECT_NE(aimer->target, beaten) << "no aim at a unit that is gone";
  turn_end_upkeep();
  EXPECT_EQ(poisoned->hp, 2);
  turn_end_upkeep();
  EXPECT_FALSE(listed(poisoned)) << "poisoned to death and removed the same turn";
  EXPECT_EQ(unit_grid[30 * MAP_H + 28], nullptr);
  EXPECT_TRUE(p->defeated == nullptr || p->defeated->count == 0) << "no experience for the player";
  EXPECT_EQ(bosses_defeated, 0);

  // Blast bombs of the turn are freed.
  plist_append(blast_bombs, monster_create(MONSTER_BOMB));
  turn_end_upkeep();
  EXPECT_EQ(blast_bombs->count, 0);
}

// A monster poisoned to death drops its bag and brings a dark stalker. The stalker joins the
// acting order after the player and the early record's units; a monster that smells an item
// follows the smell record instead of its own, so an early unit that smells the dropped item no
// longer counts as early, and the stalker goes before it.
TEST_F(Upkeep, ADefeatsDroppedSmellReachesTheStalkersPlaceInTheActingOrder) {
  int early_row = -1;
  for (int row = 1; row <= 115 && early_row < 0; row++)
    if (monster_table[row].ai_normal == &ai_records[AI_RECORD_EARLY]) early_row = row;
  ASSERT_GE(early_row, 0);
  const int smell_rule = ai_records[AI_RECORD_SMELL].targeting_rule;
  ASSERT_FALSE(smell_rule >= 7 && smell_rule <= 11) << "the smell record's units are not put last";
  Unit* early = make_monster(early_row, 38, 21);
  Unit* poisoned = make_monster(1, 30, 22);
  ASSERT_NE(monster_table[1].ai_normal, &ai_records[AI_RECORD_EARLY]);
  ASSERT_EQ(unit_list->items[1], early);
  ASSERT_EQ(unit_list->items[2], poisoned);
  poisoned->hp = 1;
  poisoned->abilities[ABIL_POISON] = 5;
  poisoned->abilities[144] = 1;  // makes one dark stalker when defeated
  // Items under the monster and all around it: the bag's item falls two cells away, where no
  // unit stands, and the stalker takes a cell next to the monster.
  for (int x = 29; x <= 31; x++)
    for (int y = 21; y <= 23; y++) sample_item(x, y);
  FloorObject* smelly = item_create(0);
  smelly->item->smell = 1;
  plist_append(poisoned->monster->bag, smelly);

  turn_end_upkeep();
  ASSERT_FALSE(listed(poisoned));
  ASSERT_TRUE(std::abs(smelly->x - 30) == 2 || std::abs(smelly->y - 22) == 2);
  ASSERT_EQ(unit_list->count, 3);
  const Unit* stalker = static_cast<const Unit*>(unit_list->items[1]);
  EXPECT_EQ(unit_row_index(stalker), MONSTER_DARK_STALKER);
  EXPECT_EQ(unit_list->items[2], early);
}

TEST_F(Upkeep, TheLastFloorEndsWithItsBosses) {
  course = 8;
  final_boss_count = 2;
  floor_number = 5;
  Unit* first = make_monster(MONSTER_ICE_DRAGON, 30, 25);
  Unit* second = make_monster(MONSTER_FIRE_DRAGON, 33, 25);
  ASSERT_EQ(unit_row(first)->grade, GRADE_BOSS_CORE);
  first->defeated = 1;
  turn_end_upkeep();
  EXPECT_EQ(bosses_defeated, 1);
  EXPECT_EQ(floor_number, 5);
  second->defeated = 1;
  turn_end_upkeep();
  EXPECT_EQ(bosses_defeated, 2);
  EXPECT_EQ(floor_number, 6) << "the floor ends in the upkeep the second core is removed";
}

}  // namespace
