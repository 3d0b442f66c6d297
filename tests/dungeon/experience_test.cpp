// Damage and healing through the shield, the MP barrier and the clamps; defeats with their
// credit, chain, kill count and drops; experience payouts and level-ups.
#include "dungeon/experience.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "data/unique_item_table.h"
#include "dungeon/conditions.h"
#include "dungeon/dungeon_run.h"
#include "dungeon_fixture.h"
#include "files/settings.h"

namespace {

// At file scope because the probe's message handler is a plain function with no object to store
// into. SetUp empties both lists for each test.
std::vector<int> dungeon_codes;
std::vector<int> gains;

int dungeon_probe_message(TaskMsg* msg) {
  dungeon_codes.push_back(msg->code);
  // A gain carries its amount as raw bytes in the message data, so it is copied out into an
  // int32_t rather than read through a cast pointer.
  if (msg->code == STATUS_SHOW_GAIN) {
    int32_t gain = 0;
    std::memcpy(&gain, msg->data, sizeof gain);
    gains.push_back(gain);
  }
  return 0;
}

const TaskType dungeon_probe = {1, nullptr, nullptr, nullptr, dungeon_probe_message, "dungeon probe"};

// Puts a passive probe in the place of the dungeon task, so that the messages sent there, such as
// the red flash and the experience gains, can be read back by the tests. It also saves the kill
// counts, which the defeats in these tests change and which would otherwise carry over into other
// tests.
class Experience : public DungeonFixture {
 protected:
  void SetUp() override {
    DungeonFixture::SetUp();
    std::memcpy(saved_kills, monster_kills, sizeof saved_kills);
    task_system_init();
    // Needs task_system_init first, and has to be in place before any damage or payout sends a
    // message to dungeon_task.
    dungeon_task = task_create(nullptr, &dungeon_probe, TASK_PASSIVE, nullptr, 0);
    dungeon_codes.clear();
    gains.clear();
  }
  void TearDown() override {
    task_kill(dungeon_task);
    // Cleared before the last frame runs, so that dungeon_task does not go on pointing at the
    // killed probe.
    dungeon_task = nullptr;
    task_run_frame();
    std::memcpy(monster_kills, saved_kills, sizeof saved_kills);
    DungeonFixture::TearDown();
  }

  // A monster of the row that drops nothing whatever the draws: a row without meat, and the
  // monster marked to drop nothing (as a summoned one is).
  Unit* make_plain(int row, int x, int y, int colour) {
    EXPECT_EQ(monster_table[row].meat, MONSTER_MEAT_NONE) << "row " << row;
    Unit* unit = make_monster(row, x, y);
    unit->monster->no_drop = 1;
    unit->colour = colour;
    return unit;
  }

  // A seed whose next draws fall in the given ranges, in order.
  static int32_t seed_for_rolls(std::initializer_list<std::array<int, 4>> rolls) {
    // Tries seeds from 1 upwards. Each entry is {low, high, wanted low, wanted high}, and the
    // draws must be listed in the order and with the bounds the tested code uses, or the seed
    // steers nothing. There is no upper limit, so a wanted range outside the drawn one would loop
    // forever. The search itself uses up draws, so the caller has to call SeedRandom with the
    // result.
    for (int32_t seed = 1;; seed++) {
      SeedRandom(seed);
      bool fits = true;
      for (const std::array<int, 4>& r : rolls) {
        const int roll = random_between(r[0], r[1]);
        fits = fits && roll >= r[2] && roll <= r[3];
      }
      if (fits) return seed;
    }
  }

  Unit* make_player_without_bonus() {
    Unit* player = make_player();
    // Ability 113 is a percentage bonus on experience. Without it a payout depends on the chain
    // and the victims alone.
    player->player->base_abilities[113] = 0;
    unit_recompute_abilities(player);
    return player;
  }

  static constexpr int PLAIN = 11;  // no meat

  // Damage equal to HP plus shield lands exactly on 0 HP, since the shield absorbs its part first.
  void kill(Unit* user, Unit* target) { unit_apply_damage(user, target, target->hp + target->shield, false, false); }

  int32_t saved_kills[SYSTEM_MONSTER_ROWS];
};

// Negative amounts heal. The shield absorbs damage before HP: 30 against a shield of 10 takes 20
// from HP. With overheal, 80 + 50 = 130 splits into 100 HP and 30 shield; without it the surplus
// is lost and the shield stays as it was.
TEST_F(Experience, DamageAndHealingThroughTheShield) {
  struct Case {
    const char* name;
    int hp, shield, amount;
    bool overheal;
    int want_hp, want_shield;
  };
  const Case cases[] = {
      {"the shield takes the blow first", 50, 10, 30, false, 30, 0},
      {"a blow smaller than the shield", 50, 40, 30, false, 50, 10},
      {"an overheal above the maximum feeds the shield", 80, 0, -50, true, 100, 30},
      {"an overheal that stays below lowers the shield", 50, 25, -10, true, 60, 0},
      {"a plain heal stops at the maximum", 50, 5, -80, false, 100, 5},
      {"a miss changes nothing", 50, 5, DAMAGE_MISS, false, 50, 5},
      {"no HP below 0", 10, 0, 500, false, 0, 0},
  };
  for (const Case& c : cases) {
    // A new monster for each case, so that the defeated and damaged marks start out clear.
    Unit* m = make_monster(1, 30, 22);
    m->max_hp = 100;
    m->hp = c.hp;
    m->shield = c.shield;
    unit_apply_damage(nullptr, m, c.amount, false, c.overheal);
    EXPECT_EQ(m->hp, c.want_hp) << c.name;
    EXPECT_EQ(m->shield, c.want_shield) << c.name;
    EXPECT_EQ(m->defeated, c.want_hp == 0) << c.name;
    // Set in every case, so the mark means that a result was applied, not that HP was lost:
    // healing and a miss set it too.
    EXPECT_EQ(m->damaged, 1) << c.name;
  }
}

// The fourth argument makes damage quiet. The same blow of 20 is dealt both ways: quietly it takes
// just the HP, openly it also triggers ability 50 (3 HP back) and ability 51 (2 MP back) and marks
// the unit.
TEST_F(Experience, QuietDamageSkipsTheRecoveriesAndTheMark) {
  Unit* player = make_player();
  Unit* m = make_monster(1, 30, 22);
  m->abilities[50] = 3;
  m->abilities[51] = 2;
  m->max_hp = m->hp = 100;
  m->max_mp = 10;
  m->mp = 5;
  unit_apply_damage(nullptr, m, 20, true, false);
  EXPECT_EQ(m->hp, 80);
  EXPECT_EQ(m->mp, 5);
  EXPECT_EQ(m->damaged, 0);
  unit_apply_damage(nullptr, m, 20, false, false);
  EXPECT_EQ(m->hp, 63) << "80 - 20 + 3";
  EXPECT_EQ(m->mp, 7);
  EXPECT_EQ(m->damaged, 1);

  player->player->base_abilities[136] = 20;
  unit_recompute_abilities(player);
  player->player->fullness = 50;
  // With hunger at exactly 0, the 20 tenths from ability 136 make 2 whole points of fullness and
  // leave no remainder.
  player->player->hunger = 0.0;
  unit_apply_damage(m, player, 1, false, false);
  EXPECT_EQ(player->player->fullness, 52) << "ability 136 counts in tenths of fullness";
  EXPECT_EQ(player->player->hit_flag, 1);
  EXPECT_EQ(player->player->dash_stop, 1);
}

TEST_F(Experience, TheMpBarrierTakesWholeBlowsFromMp) {
  Unit* m = make_monster(1, 30, 22);
  m->abilities[ABIL_MP_BARRIER] = 1;
  m->max_hp = m->hp = 100;
  m->max_mp = 50;
  m->mp = 30;
  unit_apply_damage(nullptr, m, 20, false, false);
  EXPECT_EQ(m->hp, 100);
  EXPECT_EQ(m->mp, 10);
  EXPECT_EQ(m->abilities[ABIL_MP_BARRIER], 1);
  // 10 MP meet a blow of 20. The missing 10 do not spill over into HP; MP stops at 0 and the
  // barrier goes with it.
  unit_apply_damage(nullptr, m, 20, false, false);
  EXPECT_EQ(m->hp, 100) << "the whole blow goes to MP, also beyond it";
  EXPECT_EQ(m->mp, 0);
  EXPECT_EQ(m->abilities[ABIL_MP_BARRIER], 0) << "MP 0 breaks the barrier";
  EXPECT_NE(mes_log_text().find("のＭＰバリアは砕け散った。"), std::string::npos);
  // The barrier is put back by hand while MP is still 0, and HP is lowered so that the heal has
  // room to show.
  m->abilities[ABIL_MP_BARRIER] = 1;
  m->hp = 50;
  unit_apply_damage(nullptr, m, -30, false, false);
  EXPECT_EQ(m->hp, 80) << "healing passes the barrier";
}

TEST_F(Experience, ThePlayerBelowAQuarterFlashesRed) {
  Unit* player = make_player();
  // The odd maximum tests the rounding: 101 / 4 is 25 in whole numbers. 60 - 34 = 26 stays above
  // it, and the next 2 points lead to 24, which sends a single flash.
  player->max_hp = 101;
  player->hp = 60;
  unit_apply_damage(nullptr, player, 34, false, false);
  EXPECT_TRUE(dungeon_codes.empty()) << "26 is not below 101 / 4 = 25";
  unit_apply_damage(nullptr, player, 2, false, false);
  ASSERT_EQ(dungeon_codes.size(), 1u);
  EXPECT_EQ(dungeon_codes[0], SCREEN_RED_FLASH);
}

// The chain moves once per payout, not once per kill, and compares the victims' colour with the
// player's. That is why each step first makes its kills and then calls player_gain_exp, which also
// empties the list of defeated monsters and hands the victims' colour to the player.
TEST_F(Experience, ChainsFollowTheColourOfWhatThePlayerDefeats) {
  Unit* player = make_player_without_bonus();
  const int row = PLAIN;
  const int exp = monster_table[row].exp;
  struct Step {
    int colour;   // of the victim
    int kills;    // victims in this payout
    int want_chain, want_colour;
  };
  const Step steps[] = {
      {2, 1, 1, 2},  // the first kill of a blue one makes the player blue
      {2, 1, 2, 2},  // a blue one again continues the chain
      {2, 3, 3, 2},  // three in one payout move the chain one step
      {1, 1, 1, 1},  // a red one restarts it and makes the player red
      {2, 2, 1, 2},  // two blue ones killed while red: restart at 1, blue
  };
  int x = 22;
  for (const Step& s : steps) {
    // x keeps rising across the steps, so that every victim gets a cell of its own.
    for (int k = 0; k < s.kills; k++) kill(player, make_plain(row, x++, 25, s.colour));
    player_gain_exp();
    EXPECT_EQ(player->player->chain, s.want_chain) << "colour " << s.colour;
    EXPECT_EQ(player->colour, s.want_colour);
    EXPECT_EQ(player->player->chain_on, 0);
    EXPECT_EQ(player->player->defeated->count, 0);
  }
  EXPECT_EQ(player->player->best_chain, 3);
  ASSERT_EQ(gains.size(), 5u);
  EXPECT_EQ(gains[0], exp);
  // The payout is the sum of the victims' experience times the square root of the chain. In the
  // third step three victims are paid at chain 3; in the first, chain 1 pays the plain value.
  EXPECT_EQ(gains[2], static_cast<int>(1.7320508075688772 * (3 * exp))) << "trunc(sqrt(3) x S)";

  gains.clear();
  player_gain_exp();
  EXPECT_TRUE(gains.empty()) << "nothing defeated: nothing paid";
}

// One kill passes two level limits, so the growth for levels 2 and 3 has to be applied one after
// the other. HP grows by 4 for level 2 and by 4 + 1 for level 3; current HP rises by the same 9,
// not to the maximum.
TEST_F(Experience, ExperienceBonusAndLevelUps) {
  Unit* player = make_player();
  PlayerData* p = player->player;
  EXPECT_EQ(exp_for_next_level(1), 104u);
  EXPECT_EQ(exp_for_next_level(2), 351u);
  // The slime gets the player's colour below, so the payout raises this to 4, whose square root is
  // a clean 2.
  p->chain = 3;
  p->base_abilities[113] = 50;
  unit_recompute_abilities(player);
  p->hp_per_level = 4;
  p->mp_per_level = 2;
  p->hp_odd_bonus = 1;
  p->mp_odd_bonus = 0;
  // A slime (row 1) is worth 120.
  Unit* a = make_monster(1, 22, 25);
  a->colour = 2;
  player->colour = 2;
  // Taken after the recompute and before the kill, so that the differences below come from the
  // level-ups alone.
  const int max_hp = player->max_hp, max_mp = player->max_mp;
  player->hp = 10;
  kill(player, a);
  player_gain_exp();
  // Chain 4: e = trunc(2 x 120) = 240; the bonus of 50 % adds 120.
  ASSERT_EQ(gains.size(), 1u);
  EXPECT_EQ(gains[0], 360);
  EXPECT_EQ(p->exp, 360);
  EXPECT_EQ(p->level, 3) << "104 and 351 are passed, 832 is not";
  EXPECT_EQ(p->skill_points, 2);
  EXPECT_EQ(player->max_hp, max_hp + 4 + 5) << "level 3 is odd: one more HP";
  EXPECT_EQ(player->hp, 10 + 9);
  EXPECT_EQ(player->max_mp, max_mp + 4);
}

// Kills by the player or a revived ally are credited to the player, and the ally does not grow
// from them. A charmed or hostile monster keeps the kill for itself and is marked for a level-up.
TEST_F(Experience, WhoMadeTheKillDecidesTheCredit) {
  Unit* player = make_player();
  const int row = PLAIN;
  struct Case {
    const char* name;
    int user_ability;  // 157 charmed, 158 revived, -1 the player, 0 none (a plain monster)
    bool counts, grows;
  };
  const Case cases[] = {
      {"the player", -1, true, false},
      {"a revived ally", ABIL_REVIVED, true, false},
      {"a charmed monster", ABIL_CHARM, false, true},
      {"a hostile monster", 0, false, true},
  };
  // Kill counts move only while a run is being recorded; the end of the test switches this off to
  // show the difference.
  replay_state = REPLAY_RECORDING;
  ASSERT_NE(monster_by_entry(monster_table[row].entry), nullptr);
  // Kill counts are indexed by the id found through the row's entry, not by the row number.
  const int listed = monster_by_entry(monster_table[row].entry)->id;
  int x = 22;
  for (const Case& c : cases) {
    Unit* user = player;
    if (c.user_ability >= 0) {
      user = make_monster(row, x++, 22);
      // For the hostile monster this writes 0 into slot 0, so it gets neither the charm nor the
      // revival mark.
      user->abilities[c.user_ability] = c.user_ability ? 1 : 0;
    }
    const int kills = monster_kills[listed];
    kill(user, make_plain(row, x++, 25, 1));
    EXPECT_EQ(monster_kills[listed] - kills, c.counts ? 1 : 0) << c.name;
    EXPECT_EQ(player->player->defeated->count, c.counts ? 1 : 0) << c.name;
    if (user != player) {
      EXPECT_EQ(user->monster->level_up, c.grows ? 1 : 0) << c.name;
    }
    // Takes a credited victim off again, so that the next case starts from an empty list. In the
    // two uncredited cases the list is empty already.
    plist_pop(player->player->defeated);
  }
  replay_state = 0;
  const int kills = monster_kills[listed];
  kill(player, make_plain(row, x++, 25, 1));
  EXPECT_EQ(monster_kills[listed], kills) << "only recorded runs count kills";
  plist_pop(player->player->defeated);

  ASSERT_EQ(monster_table[MONSTER_SEALING_STONE].exp, 0);
  kill(player, make_plain(MONSTER_SEALING_STONE, x++, 25, 1));
  EXPECT_EQ(player->player->defeated->count, 0) << "a monster worth nothing gives no credit";
}

// A copy of generation g draws its bread roll over 0..99 x (g + 1), against an unchanged threshold
// of 100. Generation 0 cannot exceed 99 and so leaves bread every time; generation 2 draws over
// 0..297 and often misses. The no-drop mark set by make_plain does not hold bread back.
TEST_F(Experience, SplitCopiesDrawTheirDropsOverWiderRanges) {
  Unit* player = make_player();
  player->player->base_abilities[71] = 100;  // bread: certain for a first-generation monster
  unit_recompute_abilities(player);
  const int row = PLAIN;
  int tested_miss = 0;
  for (int seed = 1; seed <= 12; seed++) {
    for (int generation : {0, 2}) {
      // New object lists for each kill, so that the count below holds this kill's drops alone.
      floor_object_lists_destroy();
      floor_object_lists_create();
      Unit* m = make_plain(row, 30, 25, 1);
      m->monster->generation = generation;
      // Seeded twice with the same value: first to look at the roll the kill is going to make,
      // then to let the kill make it.
      SeedRandom(seed);
      const int d = generation + 1;
      const int first = random_between(0, 99 * d);  // the bread roll comes first without meat
      SeedRandom(seed);
      kill(player, m);
      const bool bread = first < 100;
      EXPECT_EQ(floor_objects->count, bread ? 1 : 0) << "seed " << seed << " generation " << generation;
      if (bread) {
        EXPECT_EQ(item_kind(static_cast<FloorObject*>(floor_objects->items[0])), 167);
      }
      if (!bread) tested_miss++;
      plist_pop(player->player->defeated);
    }
  }
  // Guards the test itself: if no draw had missed, the wider range would never have been tried.
  EXPECT_GT(tested_miss, 0) << "some draw over 0..297 must reach 100 or more";
}

TEST_F(Experience, UniquesDropTheirOwnItemOrRareOnes) {
  Unit* player = make_player();
  Unit* fafnir = make_monster(129, 30, 25);  // drop chance 100 %, its own item is unique 99
  // Its meat (7 % on the first roll of 0..99) stays behind: a first roll of 7 or more.
  SeedRandom(seed_for_rolls({{0, 99, 7, 99}}));
  kill(player, fafnir);
  ASSERT_EQ(floor_objects->count, 1);
  const ItemData* d = static_cast<FloorObject*>(floor_objects->items[0])->item;
  const UniqueItemRow& u = unique_item_table[99];
  EXPECT_EQ(d->rarity, 2);
  EXPECT_EQ(d->unique_index, 99);
  EXPECT_EQ(d->kind_row->id, u.base_kind);
  EXPECT_EQ(std::string(d->name), std::string("★") + u.name);
  // The ids are copied slot by slot, empty ones included, so the order in the table is the order
  // on the item.
  for (int i = 0; i < ITEM_SLOTS; i++) EXPECT_EQ(d->slots[i].id, u.pairs[i].id);

  Unit* mimic = make_monster(148, 32, 25);
  kill(player, mimic);
  // Counts the first monster's drop too: 1 + 2. The mimic's draws are not steered, so the loop
  // below checks only that the kinds lie in the allowed ranges.
  EXPECT_EQ(floor_objects->count, 3) << "the mimic drops two rare items";
  for (int i = 1; i < 3; i++) {
    int kind = item_kind(static_cast<FloorObject*>(floor_objects->items[i]));
    EXPECT_TRUE((kind >= 178 && kind <= 182) || (kind >= 110 && kind <= 113) || (kind >= 120 && kind <= 140))
        << kind;
  }
}

// The hunter (row 37, no meat) drops arrows (kind 160) at 5 %. Without boosters a kill draws the
// bread, mana, coin and arrow rolls (0..99, 0..999, 0..99, 0..99), then the drop roll of 1..100:
// the kind drops when that roll is at most the chance; against a yellow one (colour 3) the drop
// booster doubles the chance to 10.
TEST_F(Experience, OrdinaryDropsNeedTheChanceAndNoNoDropMark) {
  Unit* player = make_player();
  const int row = 37;
  ASSERT_EQ(monster_table[row].drop, 160);
  ASSERT_EQ(monster_table[row].drop_chance, 5);
  auto make_dropper = [&](int x, int y, int colour) {
    Unit* unit = make_monster(row, x, y);
    unit->colour = colour;
    return unit;
  };
  auto drop_roll = [](int lo, int hi) {
    // The first four ranges accept any value. They are there to use up the draws made before the
    // drop roll, which is the fifth.
    return seed_for_rolls({{0, 99, 0, 99}, {0, 999, 0, 999}, {0, 99, 0, 99}, {0, 99, 0, 99}, {1, 100, lo, hi}});
  };
  const int32_t within = drop_roll(1, 5), doubled = drop_roll(6, 10);
  Unit* first = make_dropper(30, 25, 1);
  SeedRandom(within);
  kill(player, first);
  ASSERT_EQ(floor_objects->count, 1);
  EXPECT_EQ(item_kind(static_cast<FloorObject*>(floor_objects->items[0])), 160);
  Unit* summoned = make_dropper(32, 25, 1);
  summoned->monster->no_drop = 1;
  // The seed that gave the first hunter its drop, so the no-drop mark is the only reason nothing
  // falls here.
  SeedRandom(within);
  kill(player, summoned);
  EXPECT_EQ(floor_objects->count, 1);
  // The booster has to be active for the red one as well, or its missing drop would not show that
  // colour decides. A roll of 6..10 fails against 5 and passes against the doubled 10.
  player->player->base_abilities[70] = 1;
  unit_recompute_abilities(player);
  Unit* red = make_dropper(24, 28, 1);
  SeedRandom(doubled);
  kill(player, red);
  EXPECT_EQ(floor_objects->count, 1) << "a red one keeps the chance of 5";
  Unit* yellow = make_dropper(25, 28, 3);
  SeedRandom(doubled);
  kill(player, yellow);
  EXPECT_EQ(floor_objects->count, 2) << "the booster doubles the chance against yellow ones";
}

TEST_F(Experience, DefeatEmptiesTheBagMakesStalkersAndMarksTheRow) {
  make_player();
  Unit* m = make_plain(PLAIN, 30, 25, 1);
  // Two carried items, which must both land on the floor although make_plain has set the no-drop
  // mark: that mark does not cover the bag.
  for (int kind : {167, 172}) plist_append(m->monster->bag, item_create(kind));
  // Ability 144 gives the number of stalkers that appear on defeat.
  m->abilities[144] = 2;
  const int units = unit_list->count;
  unit_defeat(m);
  EXPECT_EQ(m->defeated, 1);
  EXPECT_EQ(m->monster->bag->count, 0);
  EXPECT_EQ(floor_objects->count, 2);
  // The defeated monster stays in the unit list, so the two stalkers come on top of the old count.
  // That is also why the loop below has to skip it.
  EXPECT_EQ(unit_list->count, units + 2);
  for (int i = 0; i < unit_list->count; i++) {
    Unit* u = static_cast<Unit*>(unit_list->items[i]);
    if (u != m && u != player_unit) {
      EXPECT_EQ(unit_row_index(u), MONSTER_DARK_STALKER);
    }
  }
  EXPECT_EQ(monster_run_flags[PLAIN].defeated, 1);
  unit_defeat(m);
  EXPECT_EQ(unit_list->count, units + 2) << "a second defeat does nothing";
}

// The core's defeat spreads to its own limbs, rows 156 and 157, and spares row 159 on the next
// cell.
TEST_F(Experience, ADragonCoreTakesItsLimbsAlong) {
  make_player();
  Unit* core = make_monster(MONSTER_ICE_DRAGON, 30, 25);
  Unit* limb_a = make_monster(156, 31, 25);
  Unit* limb_b = make_monster(157, 32, 25);
  Unit* other = make_monster(159, 33, 25);
  unit_defeat(core);
  EXPECT_EQ(limb_a->defeated, 1);
  EXPECT_EQ(limb_b->defeated, 1);
  EXPECT_EQ(other->defeated, 0);
}

TEST_F(Experience, RevivalBreaksOneEquippedItemThatGivesIt) {
  Unit* player = make_player();
  int ring_kind = -1;
  for (const ItemRow& row : item_table)
    if (row.category == CAT_RING) {
      ring_kind = row.id;
      break;
    }
  FloorObject* ring = item_create(ring_kind);
  // Overwrites the ring's first slot with revival. player_equip_abilities then has to carry it
  // from the equipped item to the player before the deadly blow.
  ring->item->slots[0] = {ABIL_REVIVE, 1};
  ring->item->equipped = 1;
  plist_append(inventory, ring);
  player_equip_abilities();
  ASSERT_NE(player->abilities[ABIL_REVIVE], 0);
  const int items = inventory->count;
  unit_apply_damage(nullptr, player, player->hp, false, false);
  EXPECT_EQ(player->defeated, 0);
  EXPECT_EQ(player->hp, player->max_hp);
  EXPECT_EQ(inventory->count, items - 1);
  // The ring was the only source, so once it is broken a further blow would be final.
  EXPECT_EQ(player->abilities[ABIL_REVIVE], 0);
  EXPECT_NE(mes_log_text().find("ミルネは倒れそうになったが、復活した。"), std::string::npos);
  EXPECT_NE(mes_log_text().find("は壊れてしまった。"), std::string::npos);

  // From a condition only: the player stands up again and nothing breaks.
  mes_log_clear();
  // Revival now comes from the timed table, with no equipped item behind it, so the inventory
  // count must not change.
  player->player->timed_abilities[ABIL_REVIVE] = 1;
  unit_recompute_abilities(player);
  unit_apply_damage(nullptr, player, player->hp, false, false);
  EXPECT_EQ(player->defeated, 0);
  EXPECT_EQ(inventory->count, items - 1);
  // Meaningful only because the log was cleared after the ring broke, since that message would
  // still be found otherwise.
  EXPECT_EQ(mes_log_text().find("は壊れてしまった。"), std::string::npos);

  // Takes the last source away, and the same blow now leaves the player defeated.
  player->player->timed_abilities[ABIL_REVIVE] = 0;
  unit_recompute_abilities(player);
  unit_apply_damage(nullptr, player, player->hp, false, false);
  EXPECT_EQ(player->defeated, 1) << "without revival the death waits for the turn's end";
}

}  // namespace
