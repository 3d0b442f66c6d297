// The damage formula by type with its defences, factors, random part, front guard and elements;
// the heal kinds with undead, weak constitution and overheal; the enemy popup report.
#include "actions/formulas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "actions/action.h"
#include "core/random.h"
#include "dungeon/dungeon_run.h"
#include "../dungeon/dungeon_fixture.h"

namespace {

// Calls skill_damage, apply_heal and report_enemy_hit directly and compares them with worked
// results. The damage tests predict the random part by seeding, drawing it themselves and seeding
// again before the call, so they depend on the number and order of draws inside the formula. The
// fixture's bare supplies units whose stats count only where a case sets them. The heal and popup
// tests need the task system started first, because their results travel as messages to small
// recording tasks.
class Formulas : public DungeonFixture {
 protected:
  // The player is made after the base set-up and must exist before bare is called for it, since
  // bare then reuses player_unit.
  void SetUp() override {
    DungeonFixture::SetUp();
    make_player();
  }

  // A bare attacker or defender: a monster (or the player) with every stat 0 and no abilities.
  Unit* bare(bool monster, int x, int y) {
    // For the player x and y are ignored, and the shared unit is cleared again, so the stats of an
    // earlier case do not leak into the next one.
    Unit* unit = monster ? make_monster(1, x, y) : player_unit;
    for (int k = 0; k < ABILITY_SLOTS; k++) unit->abilities[k] = 0;
    unit->attack = unit->magic_attack = unit->ranged_attack = 0;
    unit->defence = unit->magic_defence = unit->ranged_defence = 0;
    return unit;
  }
};

// The value before the random part; the formula then adds random_between(0, x / 5), caps at
// 999 and applies `after` (front guard, elements), which the table gives for the final value.
struct DamageCase {
  const char* name;
  int type;
  bool a_monster, d_monster;
  // Runs after both units are cleared, so a case names only the stats and abilities that matter to
  // it.
  std::function<void(Unit* a, Unit* d)> setup;
  // May exceed 999, because the cap comes after the random part.
  int before_random;
  // Turns the capped value into the final one, for instance 0 for an invincible defender or -x
  // where the hit heals.
  std::function<int(int)> after;
};

int same(int x) { return x; }

TEST_F(Formulas, DamageByTypeDefenceAndFactors) {
  // Fractions are dropped: 41 raised by half is 61.5 and gives 61, and 33 * 8 / 5 gives 52.
  // Factors stack, so power down and the physical barrier take 41 to 20 and then 10. The silver
  // arrow's 50 less 10 % is 45, doubled to 90 against the undead.
  const std::vector<DamageCase> cases = {
      {"melee against 30 % defence", 7, false, true, [](Unit* a, Unit* d) { a->attack = 100; d->defence = 30; }, 70, same},
      {"defence 100 % leaves 1", 7, false, true, [](Unit* a, Unit* d) { a->attack = 100; d->defence = 100; }, 1, same},
      {"defence beyond 100 % leaves 1", 7, false, true, [](Unit* a, Unit* d) { a->attack = 40; d->defence = 250; }, 1, same},
      {"a silver arrow leaves 2", 15, false, true, [](Unit* a, Unit* d) { a->ranged_attack = 40; d->ranged_defence = 100; }, 2, same},
      {"a silver arrow doubles against the undead", 15, false, true,
       [](Unit* a, Unit* d) { a->ranged_attack = 50; d->ranged_defence = 10; d->abilities[ABIL_UNDEAD] = 1; }, 90, same},
      {"middle fire x 1.8 truncates", 1, false, true, [](Unit* a, Unit*) { a->magic_attack = 55; }, 99, same},
      {"x 0.6 of 10 is 6", 3, false, true, [](Unit* a, Unit*) { a->magic_attack = 10; }, 6, same},
      {"dark blast ignores magic defence", 3, false, true, [](Unit* a, Unit* d) { a->magic_attack = 100; d->magic_defence = 90; }, 60, same},
      {"thrown: half the ranged attack", 8, false, true, [](Unit* a, Unit*) { a->ranged_attack = 33; }, 16, same},
      {"weakest arrow: a third", 12, false, true, [](Unit* a, Unit*) { a->ranged_attack = 35; }, 11, same},
      {"iron arrow x 1.5", 14, false, true, [](Unit* a, Unit*) { a->ranged_attack = 35; }, 52, same},
      {"piercing arrow x 0.8", 16, false, true, [](Unit* a, Unit*) { a->ranged_attack = 35; }, 28, same},
      {"MP damage x 8 / 5", 20, false, true, [](Unit* a, Unit*) { a->ranged_attack = 33; }, 52, same},
      {"monster on monster: no magic defence, no minimum", 0, true, true,
       [](Unit* a, Unit* d) { a->magic_attack = 0; d->magic_defence = 50; }, 0, same},
      {"monster on monster: weak fire whole", 0, true, true,
       [](Unit* a, Unit* d) { a->magic_attack = 40; d->magic_defence = 50; }, 40, same},
      {"power rise", 7, false, true, [](Unit* a, Unit*) { a->attack = 41; a->abilities[ABIL_POWER_RISE] = 1; }, 61, same},
      {"power rise ignores magic", 0, false, true, [](Unit* a, Unit*) { a->magic_attack = 41; a->abilities[ABIL_POWER_RISE] = 1; }, 41, same},
      {"magic rise on thunder", 5, false, true, [](Unit* a, Unit*) { a->magic_attack = 10; a->abilities[ABIL_MAGIC_RISE] = 1; }, 27, same},
      {"power down and physical barrier", 7, false, true,
       [](Unit* a, Unit* d) { a->attack = 41; a->abilities[ABIL_POWER_DOWN] = 1; d->abilities[ABIL_PHYS_BARRIER] = 1; }, 10, same},
      {"the magic barrier halves the fire arrow", 17, false, true,
       [](Unit* a, Unit* d) { a->ranged_attack = 41; d->abilities[ABIL_MAGIC_BARRIER] = 1; d->abilities[177] = 0; d->abilities[141] = 0; }, 20, same},
      {"magic down leaves arrows alone", 13, false, true, [](Unit* a, Unit*) { a->ranged_attack = 41; a->abilities[ABIL_MAGIC_DOWN] = 1; }, 41, same},
      {"capped at 999", 7, false, true, [](Unit* a, Unit*) { a->attack = 999; a->abilities[ABIL_POWER_RISE] = 1; }, 1498, same},
      {"invincible takes 0", 7, false, true, [](Unit* a, Unit* d) { a->attack = 50; d->abilities[ABIL_INVINCIBLE] = 1; }, 50,
       [](int) { return 0; }},
      {"fire heals a fire-attribute defender", 2, false, true,
       [](Unit* a, Unit* d) { a->magic_attack = 20; d->abilities[141] = 1; d->abilities[ABIL_INVINCIBLE] = 1; }, 50,
       [](int x) { return -x; }},
      {"drain sparing the undead", 9, false, true, [](Unit* a, Unit* d) { a->magic_attack = 20; d->abilities[ABIL_UNDEAD] = 1; }, 20,
       [](int) { return 0; }},
      {"drain heals the undead", 10, false, true, [](Unit* a, Unit* d) { a->magic_attack = 20; d->abilities[ABIL_UNDEAD] = 1; }, 20,
       [](int x) { return -x; }},
  };
  for (const DamageCase& c : cases) {
    Unit* d = bare(c.d_monster, 30, 25);
    Unit* a = bare(c.a_monster, 31, 25);
    c.setup(a, d);
    // Keeps the range of the random part from turning negative; at 0 the range is 0 to 0 and adds
    // nothing.
    const int x = c.before_random > 0 ? c.before_random : 0;
    for (int seed : {1, 2, 3}) {
      SeedRandom(seed);
      // Must be the first draw after seeding, as it is in the formula. For 70 it lies between 0
      // and 14.
      int extra = random_between(0, x / 5);
      int want = x + extra;
      // The cap comes before the last step: 1498 plus its random part becomes 999, and only then
      // is `after` applied.
      if (want > 999) want = 999;
      want = c.after(want);
      // Seeding again puts the generator back, so skill_damage draws the same random part as the
      // line above.
      SeedRandom(seed);
      EXPECT_EQ(skill_damage(a, d, c.type), want) << c.name << ", seed " << seed;
    }
  }
}

TEST_F(Formulas, FireDrawsItsAbsorbRollOnlyWithoutTheAttribute) {
  Unit* d = bare(true, 30, 25);
  Unit* a = bare(false, 31, 25);
  a->magic_attack = 10;
  // The absorb roll: 100 % always absorbs, and it is a second draw.
  d->abilities[177] = 100;
  SeedRandom(5);
  // The range is 10 / 5 = 2. This call and the next stand for the two draws of the formula, and
  // the number after them shows whether exactly two were made.
  int extra = random_between(0, 2);
  random_between(0, 99);
  uint32_t after_two = random_next();
  SeedRandom(5);
  EXPECT_EQ(skill_damage(a, d, 0), -(10 + extra));
  EXPECT_EQ(random_next(), after_two);
  // With the attribute no second draw is made.
  d->abilities[141] = 1;
  SeedRandom(5);
  // The result is the same negative value as before, but only one draw may be used, so the
  // sequence is followed for one step.
  random_between(0, 2);
  uint32_t after_one = random_next();
  SeedRandom(5);
  EXPECT_EQ(skill_damage(a, d, 0), -(10 + extra));
  EXPECT_EQ(random_next(), after_one);
  // Melee never rolls for fire.
  SeedRandom(5);
  // The damage does not matter here, only the draws. The random part still takes its one draw
  // although the attack is 0, and the defender's fire abilities must not add another.
  skill_damage(a, d, 7);
  EXPECT_EQ(random_next(), after_one);
}

// With ability 135 the player takes three quarters of a hit from the faced cell or the two cells
// beside it, and double from elsewhere. Facing 1,-1, an attacker at 1,0 is in front but one at 1,1
// is not. An attacker on the player's own cell counts as in front.
TEST_F(Formulas, TheFrontGuardHalvesLessFromAheadAndDoublesFromBehind) {
  struct Case {
    int fx, fy;  // the player's facing
    int ax, ay;  // the attacker's offset from the player
    bool front;
  };
  const Case cases[] = {
      {1, 0, 1, 0, true},    {1, 0, 1, -1, true},  {1, 0, 1, 1, true},   {1, 0, 0, 1, false},
      {1, 0, -1, 0, false},  {1, 0, -1, 1, false}, {0, -1, 0, -1, true}, {0, -1, 1, 0, false},
      {1, -1, 1, 0, true},   {1, -1, 0, -1, true}, {1, -1, 1, 1, false}, {1, -1, -1, -1, false},
      {-1, -1, -1, 0, true}, {-1, -1, 1, -1, false}, {1, 1, 0, 1, true}, {-1, 1, -1, 0, true},
      {-1, 1, 0, -1, false}, {1, 0, 0, 0, true},
  };
  Unit* d = bare(false, 0, 0);
  d->abilities[135] = 1;
  Unit* a = bare(true, 30, 25);
  // The value lies between 600 and 720. Doubled it is at least 1200, so the guard is applied after
  // the cap of 999 and its result is not capped again.
  a->attack = 600;
  for (const Case& c : cases) {
    // The attacker stays at 30,25 and the player is placed around it: an offset of 1,0 puts the
    // player at 29,25.
    d->x = 30 - c.ax;
    d->y = 25 - c.ay;
    // The facing is set in dir[0], so the slot has to point there.
    d->slot = 0;
    d->dir[0] = {c.fx, c.fy};
    SeedRandom(9);
    int x = 600 + random_between(0, 120);
    SeedRandom(9);
    EXPECT_EQ(skill_damage(a, d, 7), c.front ? 3 * x / 4 : 2 * x)
        << "facing " << c.fx << "," << c.fy << " attacker at " << c.ax << "," << c.ay;
  }
  a->magic_attack = 600;
  SeedRandom(9);
  int x = 600 + random_between(0, 120);
  SeedRandom(9);
  // The player is still placed as in the last row, which counts as in front, so a guarded result
  // would be 3 * x / 4 and not x.
  EXPECT_EQ(skill_damage(a, d, 23), x) << "blasts on a unit ignore the guard";
}

// The parent of the heal's stand-in effect task records the answers.
std::vector<int> heal_answers;
// The handler is a plain function in the task type and has no access to the fixture, so the codes
// go to a variable outside it.
int heal_parent_message(TaskMsg* msg) {
  heal_answers.push_back(msg->code);
  return 0;
}
const TaskType heal_parent = {1, nullptr, nullptr, nullptr, heal_parent_message, "heal parent"};
// Does nothing by itself; it gives apply_heal a task whose parent can receive the answer.
const TaskType heal_effect = {0, nullptr, nullptr, nullptr, nullptr, "heal effect"};

// Some results traced: over-heal takes 400 + 260 = 660, fills HP to 500 and puts 160 in the
// shield. Weak constitution cuts 260 to 208, so 100 becomes 308. The undead monster loses the 140
// it would have gained, from 300 to 160.
TEST_F(Formulas, HealKinds) {
  struct Case {
    const char* name;
    int kind;
    bool monster_target, undead, weak;
    int hp, max_hp, shield;
    int want_hp, want_shield;
  };
  // The user's magic attack is 70: kinds 0..2 give 80, 140 and 260.
  const Case cases[] = {
      {"small heal", 0, true, false, false, 100, 500, 0, 180, 0},
      {"large heal stops at the maximum", 2, true, false, false, 400, 500, 0, 500, 0},
      {"over-heal 3 feeds the shield", 5, true, false, false, 400, 500, 0, 500, 160},
      {"heal burns an undead monster", 1, true, true, false, 300, 500, 0, 160, 0},
      {"an undead player gets nothing", 1, false, true, false, 100, 500, 0, 100, 0},
      {"weak constitution: 4 / 5", 2, true, false, true, 100, 500, 0, 308, 0},
      {"medicine: full", 7, true, false, false, 1, 500, 0, 500, 0},
      {"purification spares the living", 8, true, false, false, 100, 500, 0, 100, 0},
      {"purification burns the undead", 8, true, true, false, 998, 999, 0, 0, 0},
      {"meat: 50", 9, true, false, false, 100, 500, 0, 150, 0},
  };
  // Needed before the first task_create below.
  task_system_init();
  for (const Case& c : cases) {
    Unit* user = bare(true, 30, 25);
    user->magic_attack = 70;
    Unit* target = c.monster_target ? bare(true, 31, 25) : player_unit;
    // Both abilities are written even when they are 0, because the player is not passed through
    // bare here and would keep them from an earlier case.
    target->abilities[ABIL_UNDEAD] = c.undead ? 1 : 0;
    target->abilities[206] = c.weak ? 1 : 0;
    target->max_hp = c.max_hp;
    target->hp = c.hp;
    target->shield = c.shield;
    Task* parent = task_create(nullptr, &heal_parent, TASK_PASSIVE, nullptr, 0);
    EffectParams params{};
    params.user = user;
    params.target = target;
    // The code the parent must receive exactly once, including in the cases where the heal changes
    // nothing.
    params.done_code = ACT_EFFECT_DONE;
    Task* effect = task_create(parent, &heal_effect, TASK_RUNNING, &params, sizeof params);
    heal_answers.clear();
    apply_heal(effect, &params, c.kind);
    EXPECT_EQ(target->hp, c.want_hp) << c.name;
    EXPECT_EQ(target->shield, c.want_shield) << c.name;
    EXPECT_EQ(heal_answers, std::vector<int>{ACT_EFFECT_DONE}) << c.name;
    task_kill(parent);
    task_run_frame();
  }
}

std::vector<int> popup_codes;
int popup_message(TaskMsg* msg) {
  popup_codes.push_back(msg->code);
  if (msg->code == ENEMY_STATUS_SHOW) {
    const Unit* shown = nullptr;
    // The message data holds the bytes of a pointer, so they are copied into a pointer variable
    // before it is tested.
    std::memcpy(&shown, msg->data, sizeof shown);
    EXPECT_NE(shown, nullptr);
  }
  return 0;
}
const TaskType popup_probe = {1, nullptr, nullptr, nullptr, popup_message, "popup probe"};

// Four pairings are reported and only the player hitting a monster may open the popup. A monster
// hitting the player, a hit without an attacker and a monster hitting a monster must send nothing.
TEST_F(Formulas, TheEnemyPopupFollowsThePlayersHitsOnMonsters) {
  task_system_init();
  // The probe takes the place of the dungeon task, which is where the popup message is sent.
  dungeon_task = task_create(nullptr, &popup_probe, TASK_PASSIVE, nullptr, 0);
  Unit* monster = make_monster(1, 30, 25);
  report_enemy_hit(nullptr, player_unit, monster);
  report_enemy_hit(nullptr, monster, player_unit);
  report_enemy_hit(nullptr, nullptr, monster);
  report_enemy_hit(nullptr, monster, monster);
  EXPECT_EQ(popup_codes, std::vector<int>{ENEMY_STATUS_SHOW});
  task_kill(dungeon_task);
  // The pointer is global and would otherwise still name the killed task in later tests.
  dungeon_task = nullptr;
  task_run_frame();
}

}  // namespace
