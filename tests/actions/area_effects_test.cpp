// The effects that hand their work to an area task or an action: they answer only once the
// child is over, explosions clear the blast marks, object bombs use up their item, monsters pick
// up or eat what lies under them, and the dragons pay for their special moves.
#include <gtest/gtest.h>

#include <vector>

#include "actions/action.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "files/settings.h"
#include "../dungeon/dungeon_fixture.h"
#include "action_probe.h"

namespace {

int kind_of(int category) {
  for (int k = 0; k < ITEM_KIND_COUNT; k++)
    if (item_table[k].category == category && item_table[k].kind_name[0]) return k;
  return -1;
}

class AreaEffects : public KillingProbeFixture {
 protected:
  void SetUp() override {
    KillingProbeFixture::SetUp();
    frame_step = 1;
  }
  void apply(const TaskType* effect, Unit* user, Unit* target, FloorObject* item = nullptr) {
    replies.clear();
    effect_apply(probe, effect, user, target, item, ACT_EFFECT_DONE, 0, 0);
  }
  // Frames until the probe is answered, -1 when it never is.
  int frames_to_answer(int limit = 3000) {
    for (int i = 0; i <= limit; i++) {
      if (!replies.empty()) return i;
      task_run_frame();
    }
    return -1;
  }
  FloorObject* lay(int kind, int x, int y) {
    FloorObject* item = item_create(kind);
    item->item->cursed = 0;
    item->x = x;
    item->y = y;
    plist_append(floor_objects, item);
    return item;
  }

};

TEST_F(AreaEffects, AreaEffectsAnswerOnlyOnceTheirAreaTaskIsOver) {
  Unit* m = make_monster(1, 30, 25);
  for (const TaskType* effect : {&tas_exe_eff_bigfire, &tas_exe_eff_darkbigfire, &tas_exe_eff_arearecovery,
                                 &tas_exe_eff_meet_arearecovery, &tas_exe_eff_bomb}) {
    m->hp = m->max_hp;
    m->defeated = 0;
    apply(effect, player_unit, m);
    EXPECT_TRUE(replies.empty()) << effect->name;
    EXPECT_GT(frames_to_answer(), 0) << effect->name;
    EXPECT_EQ(replies, std::vector<int>{ACT_EFFECT_DONE}) << effect->name;
  }
}

TEST_F(AreaEffects, AnExplosionMarksItsUnitAndClearsTheBlastMarksWhenItEnds) {
  Unit* bomber = make_monster(1, 30, 25);
  Unit* far = make_monster(1, 38, 29);
  far->blast_pending = 1;
  apply(&tas_exe_eff_bomb, nullptr, bomber);
  EXPECT_EQ(bomber->exploded, 1);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_EQ(far->blast_pending, 0) << "so that the next explosion of the turn can hit it again";
  EXPECT_EQ(player_unit->blast_pending, 0);
}

TEST_F(AreaEffects, AnObjectBombUsesUpItsItem) {
  FloorObject* item = lay(kind_of(CAT_GRASS), 25, 25);
  apply(&tas_exe_eff_objectbomb, player_unit, player_unit, item);
  EXPECT_EQ(floor_objects->count, 0);
  EXPECT_GT(frames_to_answer(), 0);
}

TEST_F(AreaEffects, AMonsterPicksUpItemsAndTheTorchButNoOtherSpecialObject) {
  struct Case {
    int kind;
    bool taken;
  };
  const Case cases[] = {{kind_of(CAT_GRASS), true}, {ITEM_TORCH, true}, {ITEM_STAIRS, false}};
  int x = 24;
  for (const Case& c : cases) {
    Unit* m = make_monster(1, x, 25);
    FloorObject* item = lay(c.kind, x, 25);
    x += 2;
    apply(&tas_exe_eff_gatheritem, m, m);
    EXPECT_EQ(replies, std::vector<int>{ACT_EFFECT_DONE}) << c.kind;
    EXPECT_EQ(m->monster->bag->count, c.taken ? 1 : 0) << c.kind;
    EXPECT_EQ(floor_object_at(item->x, item->y) == item, !c.taken) << c.kind;
  }
}

TEST_F(AreaEffects, AMonsterEatsBreadAndManaPlainlyAndTakesTheHitOfACursedItem) {
  for (int category : {CAT_BREAD, CAT_MANA}) {
    Unit* m = make_monster(1, 25, 25);
    lay(kind_of(category), 25, 25);
    const int hp = m->hp;
    apply(&tas_exe_eff_dropeatitem, m, m);
    EXPECT_EQ(replies, std::vector<int>{ACT_EFFECT_DONE}) << category;
    EXPECT_EQ(floor_objects->count, 0);
    EXPECT_EQ(m->hp, hp);
    m->defeated = 1;
    unit_grid_remove(m);
  }
  Unit* m = make_monster(1, 27, 25);
  m->max_hp = m->hp = 500;
  m->ranged_attack = 80;
  FloorObject* cursed = lay(kind_of(CAT_WEAPON), 27, 25);
  cursed->item->cursed = 1;
  apply(&tas_exe_eff_dropeatitem, m, m);
  ASSERT_GE(frames_to_answer(), 0);
  EXPECT_EQ(floor_objects->count, 0);
  EXPECT_LT(m->hp, 500) << "the thrown-item hit";

  apply(&tas_exe_eff_dropeatitem, m, m);
  EXPECT_EQ(replies, std::vector<int>{ACT_EFFECT_DONE}) << "nothing underfoot";
}

// Each case on a floor of its own, the core alone in the room with the player, and MP read as
// soon as the move has started. Every move but the plain blow (pattern 5) first takes 20 from the
// core's MP: 100 - 20 = 80, pattern 5 keeps 100. Two moves rebuild the core's stats at once, and
// their clamp leaves 80 as it is (it only holds MP within 0..999): the ice dragon's pattern 1
// stores power in the core itself, and pattern 6 cures every unit of the room but the player,
// the core among them.
TEST_F(AreaEffects, TheDragonsPayTwentyMpForEveryMoveButThePlainBlow) {
  for (int row : {MONSTER_ICE_DRAGON, MONSTER_FIRE_DRAGON}) {
    for (int pattern = 0; pattern <= 6; pattern++) {
      reset();
      Unit* core = make_monster(row, 30, 25);
      core->mp = 100;
      core->monster->boss_pattern = pattern;
      apply(&tas_exe_eff_boss, core, player_unit);
      EXPECT_EQ(core->mp, pattern == 5 ? 100 : 80) << row << " pattern " << pattern;
      EXPECT_GE(frames_to_answer(), 0) << row << " pattern " << pattern;
      EXPECT_EQ(replies, std::vector<int>{ACT_EFFECT_DONE}) << row << " pattern " << pattern;
    }
  }
}

// The payment has nothing to stop it at 0: a core at 10 MP that makes a paying move stands at
// 10 - 20 = -10 (a fire dragon keeps its last move while low on MP and the player stays
// invincible, so this is met in play), and stays there until its stats are next rebuilt, whose
// clamp brings MP below 0 back to 0. Each case on a floor of its own, MP read as soon as the move
// has started:
// - patterns 0, 2 and 4 strike the player only after the magic circles' wait, the flame dragon's
//   pattern 2 sets off its bomb rings after theirs, and the showers of pattern 3 land after their
//   fall: -10;
// - the flame dragon's pattern 1, which it never chooses, pays and answers at once: -10;
// - the ice dragon's pattern 1 stores power in the core itself at once; the buff rebuilds the
//   core's stats: 0;
// - pattern 6 gathers every unit of the room but the player, here the core alone, and cures it at
//   once: the room attack's first step is a message to itself, delivered as it is sent, and the
//   cure is done when its effect starts; the cure rebuilds the core's stats: 0. (The payment
//   itself is seen at 100 MP above.)
TEST_F(AreaEffects, ACoreAtTenMpGoesBelowZeroUntilItsStatsAreRebuilt) {
  struct Case {
    int row, pattern, mp;
  };
  const Case cases[] = {
      {MONSTER_ICE_DRAGON, 0, -10},  {MONSTER_ICE_DRAGON, 1, 0},    {MONSTER_ICE_DRAGON, 2, -10},
      {MONSTER_ICE_DRAGON, 3, -10},  {MONSTER_ICE_DRAGON, 4, -10},  {MONSTER_ICE_DRAGON, 6, 0},
      {MONSTER_FIRE_DRAGON, 0, -10}, {MONSTER_FIRE_DRAGON, 1, -10}, {MONSTER_FIRE_DRAGON, 2, -10},
      {MONSTER_FIRE_DRAGON, 3, -10}, {MONSTER_FIRE_DRAGON, 4, -10}, {MONSTER_FIRE_DRAGON, 6, 0},
  };
  for (const Case& c : cases) {
    reset();
    Unit* core = make_monster(c.row, 30, 25);
    core->mp = 10;
    core->monster->boss_pattern = c.pattern;
    apply(&tas_exe_eff_boss, core, player_unit);
    EXPECT_EQ(core->mp, c.mp) << c.row << " pattern " << c.pattern;
    EXPECT_GE(frames_to_answer(), 0) << c.row << " pattern " << c.pattern;
  }
}

}  // namespace
