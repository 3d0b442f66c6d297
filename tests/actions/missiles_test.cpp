// Objects in flight under a probe parent that kills what answers it: how long a flight takes in
// and out of sight, reflection, ranges, the one-in-ten miss of throws and what becomes of the
// thrown item, piercing and fire arrows, the aimed throw, the bolt, the fire pillars and the
// monsters' launchers. The items the tests make carry rows of their own whose effect is a
// recorder that answers at once.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "actions/action.h"
#include "actions/missiles.h"
#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "data/skill_table.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/menu.h"
#include "files/rules.h"
#include "files/settings.h"
#include "screen/mes_log.h"
#include "../dungeon/dungeon_fixture.h"
#include "action_probe.h"

namespace {

// A seed whose next draws of random_between(0, 9) are a miss (0) or not, in the order asked.
int32_t seed_for_throws(std::initializer_list<bool> misses) {
  // Tries seeds from 1 upward and has no upper limit, so it ends only once a seed fits: {true,
  // false, false} fits about 0.1 * 0.9 * 0.9, or 8 seeds in 100. The search itself uses up draws,
  // so the caller must pass the result to SeedRandom again before the throw.
  for (int32_t seed = 1;; seed++) {
    SeedRandom(seed);
    bool fits = true;
    for (bool miss : misses) {
      int roll = random_between(0, 9);
      if ((roll == 0) != miss) {
        fits = false;
        break;
      }
    }
    if (fits) return seed;
  }
}

// These are rows of item_table and also indexes into recorded_rows, so each must stay below
// ITEM_KIND_COUNT.
constexpr int GRASS = 3, RING = 40, ARROW = 160, PIERCING_ARROW = 163, FIRE_ARROW = 165;

// Tests start an action under the probe, run frames until replies fills, then read hits, where the
// recorder notes whom it reached. Table-driven tests call reset() before each case; tests with
// several phases clear replies, and hits where needed, by hand.
class Missiles : public KillingProbeFixture {
 protected:
  void SetUp() override {
    KillingProbeFixture::SetUp();
    frame_step = 1;
    while (inventory->count > 0) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
    // Ability 100 adds to the magic arrow's range (8 cells become 10 with a value of 2), so the
    // player starts without it and the arrow tests can count on a range of 8.
    player_unit->abilities[100] = 0;
    player_unit->abilities[193] = 0;
    // The rows are copied and only the copy's effect is replaced, so item_table stays as it was
    // for other tests while the items keep every other property of their kind.
    for (int kind : {GRASS, RING, ARROW, PIERCING_ARROW, FIRE_ARROW}) {
      recorded_rows[kind] = item_table[kind];
      recorded_rows[kind].use_effect = &recorder;
    }
  }
  void TearDown() override {
    KillingProbeFixture::TearDown();
    // frame_step is a global that outlives the fixture, and the frame-count test raises it to as
    // much as 4.
    frame_step = 1;
  }

  // The abilities are cleared before the test adds its own, so a caster differs from a plain
  // monster only by what the test sets afterwards. Anything set before the clearing would be lost.
  Unit* caster(int x, int y, Direction d) {
    Unit* u = make_monster(1, x, y);
    clear_abilities(u);
    u->dir[0] = d;
    u->slot = 0;
    return u;
  }
  // States such as sleep and reflection sit in the same array as the permanent abilities, so this
  // also wakes the unit and strips its reflection.
  static void clear_abilities(Unit* u) {
    for (int k = 0; k < ABILITY_SLOTS; k++) u->abilities[k] = 0;
  }
  Unit* target(int x, int y) {
    Unit* u = make_monster(1, x, y);
    clear_abilities(u);
    return u;
  }
  // Frames until the probe is answered, -1 when it is not within the limit.
  int frames_to_answer(int limit = 400) {
    // A frame runs before replies is looked at, so an answer already given while the action
    // started also counts as 1. Replies left from an earlier phase would end the wait at once,
    // which is why they must be cleared first.
    for (int i = 1; i <= limit; i++) {
      task_run_frame();
      if (!replies.empty()) return i;
    }
    return -1;
  }
  FloorObject* item(int kind) {
    FloorObject* o = item_create(kind);
    // Set explicitly because a cursed throw takes another path that does not run the recorder; a
    // test that wants a curse sets it after this call.
    o->item->cursed = 0;
    // Kinds that SetUp did not prepare have an all-zero row here, whose effect is null, so they
    // keep their row from the real table. The item points into the fixture, so it must not be used
    // after the fixture is gone.
    if (recorded_rows[kind].use_effect == &recorder) o->item->kind_row = &recorded_rows[kind];
    return o;
  }
  // Gives the first object found on the cell, still owned by floor_objects, or null when the cell
  // is empty.
  FloorObject* lying_at(int x, int y) {
    for (int i = 0; i < floor_objects->count; i++) {
      FloorObject* o = static_cast<FloorObject*>(floor_objects->items[i]);
      if (o->x == x && o->y == y) return o;
    }
    return nullptr;
  }

  // Zeroed at first; item() relies on that to tell prepared kinds from the others.
  ItemRow recorded_rows[ITEM_KIND_COUNT] = {};
};

TEST_F(Missiles, AFireBallTakesItsFramesInSightAndOneOutOfIt) {
  struct Case {
    int step;
    bool in_sight;
    uint32_t hit_frame;  // frames from the cast to the hit
  };
  // Four cells at 16 x step pixels a frame; out of sight the whole way within the first frame.
  const Case cases[] = {{1, true, 16}, {2, true, 8}, {4, true, 4}, {1, false, 1}, {4, false, 1}};
  // In sight at step 1 the four cells take 16 frames, four a cell; a larger step divides that, 16
  // / 2 = 8 and 16 / 4 = 4. Out of sight the step makes no difference.
  for (const Case& c : cases) {
    reset();
    frame_step = c.step;
    if (!c.in_sight) player_away();
    Unit* a = caster(22, 25, {1, 0});
    Unit* t = target(26, 25);
    // Read before the cast, because the recorder stamps each hit with its frame and the difference
    // is the flight alone. The probe's answer may come later than the hit, so it is not what is
    // measured.
    const uint32_t start = task_frame_count();
    action_start(probe, a, &tas_exe_act_fireball1, &recorder);
    ASSERT_GT(frames_to_answer(), 0);
    ASSERT_EQ(hits.size(), 1u) << c.step;
    EXPECT_EQ(hits[0].target, t);
    EXPECT_EQ(hits[0].frame - start, c.hit_frame) << "step " << c.step << (c.in_sight ? " in sight" : " away");
    EXPECT_EQ(replies, std::vector<int>{REPLY_TURN_SPENT});
  }
}

// One recorded hit with the caster as both user and target proves two things: the mirror itself
// was not struck, and the caster's own reflection did not send the spell off again.
TEST_F(Missiles, AReflectedSpellComesBackOnceAndStrikesItsCaster) {
  Unit* a = caster(22, 25, {1, 0});
  Unit* mirror = target(27, 25);
  mirror->abilities[ABIL_REFLECT] = 1;
  // The caster reflects too, but a spell turns back only once.
  a->abilities[ABIL_REFLECT] = 1;
  action_start(probe, a, &tas_exe_act_fireball2, &recorder);
  ASSERT_GT(frames_to_answer(), 0);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].user, a);
  EXPECT_EQ(hits[0].target, a);
}

TEST_F(Missiles, TheMagicArrowIsNeverTurnedBack) {
  Unit* a = caster(22, 25, {1, 0});
  // Eight cells away, the last cell the arrow reaches without a range bonus.
  Unit* mirror = target(30, 25);
  mirror->abilities[ABIL_REFLECT] = 1;
  action_start(probe, a, &tas_exe_act_magicarrow, &recorder);
  ASSERT_GT(frames_to_answer(), 0);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].target, mirror);
}

// Most cases come in pairs, the last distance reached and the next one that is not: 2 and 3, 3 and
// 4, 8 and 9. The last case shows ability 100 adding its value, 8 + 2 = 10.
TEST_F(Missiles, ShortSpellsAndMagicArrowsStopAfterTheirRange) {
  struct Case {
    const TaskType* action;
    int ability;  // ability 97 for the short spells, 100 for the arrow
    int distance;
    bool reached;
  };
  const Case cases[] = {
      {&tas_exe_act_putifire, 0, 2, true},   {&tas_exe_act_putifire, 0, 3, false},
      {&tas_exe_act_megafire, 1, 3, true},   {&tas_exe_act_megafire, 1, 4, false},
      {&tas_exe_act_magicarrow, 0, 8, true}, {&tas_exe_act_magicarrow, 0, 9, false},
      {&tas_exe_act_magicarrow, 2, 10, true},
  };
  for (const Case& c : cases) {
    reset();
    Unit* a = caster(22, 25, {1, 0});
    a->abilities[c.action == &tas_exe_act_magicarrow ? 100 : 97] = c.ability;
    target(22 + c.distance, 25);
    action_start(probe, a, c.action, &recorder);
    // An answer is required even when nobody is in range, so a spell that runs out must still end
    // its action.
    ASSERT_GT(frames_to_answer(), 0);
    EXPECT_EQ(hits.size(), c.reached ? 1u : 0u) << c.action->name << " over " << c.distance;
  }
}

TEST_F(Missiles, AThrownGrassIsKnownWhenItHitsAndLiesUnknownWhenItMisses) {
  struct Case {
    bool miss;
    bool cursed;
    bool known_after;
  };
  // In order: a hit runs the effect and makes the kind known, a miss leaves it unknown, and a
  // cursed hit uses the item up without running its effect, so the kind stays unknown too.
  const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    reset();
    Unit* p = player_unit;
    place(p, 22, 25);
    p->dir[0] = {1, 0};
    p->slot = 0;
    Unit* t = target(25, 25);
    FloorObject* grass = item(GRASS);
    grass->item->cursed = c.cursed;
    // Knowledge belongs to the kind, not to the single item, so it is put back to 0 here; a 1 at
    // the end can then come only from this throw.
    item_knowledge[GRASS].kind_identified = 0;
    // Seeded last, after the monster and the item exist, since any draw between the seeding and
    // the throw would shift the roll the seed was chosen for.
    SeedRandom(seed_for_throws({c.miss}));
    action_start_throw(probe, grass, p, 1700);
    ASSERT_GT(frames_to_answer(), 0);
    EXPECT_EQ(item_knowledge[GRASS].kind_identified, c.known_after ? 1 : 0);
    if (c.miss) {
      EXPECT_TRUE(hits.empty());
      ASSERT_EQ(floor_objects->count, 1) << "it falls where the unit stands, or beside it";
      const FloorObject* lying = static_cast<const FloorObject*>(floor_objects->items[0]);
      EXPECT_LE(std::abs(lying->x - 25), 1);
      EXPECT_LE(std::abs(lying->y - 25), 1);
      EXPECT_EQ(lying->item->identified, 0);
    } else {
      ASSERT_EQ(hits.size(), c.cursed ? 0u : 1u) << "a cursed throw hits with the cursed-throw damage";
      if (!c.cursed) {
        EXPECT_EQ(hits[0].target, t);
      }
      EXPECT_EQ(floor_objects->count, 0) << "used up by its hit";
    }
  }
}

TEST_F(Missiles, AThrowAtTheWallStaysWithTheThrowerAndAGathererCatches) {
  Unit* p = player_unit;
  place(p, 20, 25);
  p->dir[0] = {-1, 0};
  p->slot = 0;
  action_start_throw(probe, item(GRASS), p, 1700);
  ASSERT_GT(frames_to_answer(), 0);
  ASSERT_EQ(floor_objects->count, 1);
  EXPECT_NE(lying_at(20, 25), nullptr) << "dropped on the thrower's own cell";

  // A monster that gathers items takes the throw into its bag until its row's limit.
  replies.clear();
  p->dir[0] = {1, 0};
  // Finds the first row allowed to hold at least one item.
  int row = 1;
  while (row < MONSTER_STATIC_ROWS && monster_table[row].extra[MONSTER_EXTRA_ITEM_LIMIT] <= 0) row++;
  // Without this check a table holding no such row would have make_monster called with a row past
  // the static ones.
  ASSERT_LT(row, MONSTER_STATIC_ROWS);
  Unit* gatherer = make_monster(row, 23, 25);
  clear_abilities(gatherer);
  // Must follow clear_abilities, which would wipe it.
  gatherer->abilities[ABIL_ITEM_SYNTHESIS] = 1;
  gatherer->monster->items_received = 0;
  FloorObject* ring = item(RING);
  action_start_throw(probe, ring, p, 1700);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_TRUE(hits.empty());
  ASSERT_EQ(gatherer->monster->bag->count, 1);
  // The bag receives the thrown object itself, not a copy.
  EXPECT_EQ(gatherer->monster->bag->items[0], ring);
}

TEST_F(Missiles, APiercingArrowFliesOnAndCountsOnlyEmptyCells) {
  Unit* p = player_unit;
  place(p, 22, 25);
  p->dir[0] = {1, 0};
  p->slot = 0;
  Unit* missed = target(23, 25);
  Unit* first = target(24, 25);
  // Range 8 counts the empty cells 25..31 and 33 only: the unit on 32 is still reached, the one
  // on 34 is not.
  Unit* last = target(32, 25);
  target(34, 25);
  FloorObject* arrow = item(PIERCING_ARROW);
  arrow->item->count = 1;
  // One roll for each unit met, in flight order: the unit on 23 is missed, those on 24 and 32 are
  // hit. Neither a miss nor a hit stops the arrow, and the cells they stand on use up no range.
  SeedRandom(seed_for_throws({true, false, false}));
  ASSERT_NE(action_start_arrow_shot(probe, arrow, p), nullptr);
  ASSERT_GT(frames_to_answer(), 0);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].target, first);
  EXPECT_EQ(hits[1].target, last);
  EXPECT_EQ(floor_objects->count, 0) << "a piercing arrow is used up";
  (void)missed;
}

TEST_F(Missiles, AFireArrowBurstsWhereItStopsWithoutAUnit) {
  Unit* p = player_unit;
  place(p, 22, 25);
  // Flying up from (22, 25), the arrow stops at (22, 20), the last open cell. The sleeper is one
  // cell from there and the other unit three, which places the edge of the blast between them.
  p->dir[0] = {0, -1};
  p->slot = 0;
  // Asleep beside the cell under the wall: the blast's effect wakes it, whatever it does.
  Unit* sleeper = target(23, 20);
  sleeper->abilities[ABIL_SLEEP] = 5;
  Unit* far = target(25, 20);
  far->abilities[ABIL_SLEEP] = 5;
  FloorObject* arrow = item(FIRE_ARROW);
  ASSERT_NE(action_start_arrow_shot(probe, arrow, p), nullptr);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_EQ(sleeper->abilities[ABIL_SLEEP], 0);
  // The same sleep over the same frames is unchanged here, so the sleeper was woken by the blast
  // and not by time passing.
  EXPECT_EQ(far->abilities[ABIL_SLEEP], 5);
  EXPECT_EQ(floor_objects->count, 0) << "the arrow burns up";
}

TEST_F(Missiles, TheAimedThrowPicksTheNearestMonsterInTheQuarterItFaces) {
  struct Case {
    Direction facing;
    int ox, oy;  // the monster's offset from the player
    bool aimed;
  };
  // Facing along an axis, the quarter lies between the two diagonals and includes them: (4, 4) is
  // aimed at, (4, 5) is not. Facing diagonally, it lies between two axes, so (-3, -2) fits (-1,
  // -1) while (-3, 1) is on the wrong side.
  const Case cases[] = {
      {{1, 0}, 4, 1, true},   {{1, 0}, 4, 4, true},     {{1, 0}, 4, 5, false}, {{1, 0}, -3, 0, false},
      {{-1, -1}, -3, -2, true}, {{-1, -1}, -3, 1, false}, {{-1, 0}, -3, 3, true}, {{-1, 0}, -3, -3, true},
  };
  for (const Case& c : cases) {
    reset();
    Unit* p = player_unit;
    place(p, 28, 25);
    p->dir[0] = c.facing;
    p->slot = 0;
    Unit* m = target(28 + c.ox, 25 + c.oy);
    FloorObject* ring = item(RING);
    plist_append(inventory, ring);
    SeedRandom(seed_for_throws({false}));
    Task* throw_task = action_start(probe, p, &tas_exe_act_gather_throw_all_enemy, &recorder);
    // The action opens the item list as its child and waits for a choice, which the test then
    // makes in the player's place.
    Task* list = task_find_child(throw_task, &tas_ctr_itemselect);
    ASSERT_NE(list, nullptr);
    // The message carries the pointer to the chosen object, hence the address and size of the
    // variable and not of the object.
    task_send(list, throw_task, MENU_ITEM_CHOSEN, &ring, sizeof ring);
    // Checked before any frame runs: the item leaves the inventory as soon as it is chosen.
    EXPECT_EQ(inventory->count, 0);
    ASSERT_GT(frames_to_answer(), 0);
    const char* where = c.aimed ? "aimed" : "not aimed";
    if (c.aimed) {
      ASSERT_EQ(hits.size(), 1u) << where << " " << c.ox << "," << c.oy;
      EXPECT_EQ(hits[0].target, m);
    } else {
      EXPECT_TRUE(hits.empty()) << c.ox << "," << c.oy;
      EXPECT_NE(lying_at(28 + 2 * c.facing.dx, 25 + 2 * c.facing.dy), nullptr) << "two cells ahead";
    }
  }
}

TEST_F(Missiles, TheAimedThrowOfEquipmentFollowsTheRules) {
  struct Case {
    int rules;
    bool cursed;
    bool thrown;
    bool equipped_after;
  };
  // Under rules 3 equipment is taken off before it is thrown, and a curse prevents both. Under
  // rules 1 and 2 it is thrown as it is, cursed or not, and keeps its equipped mark.
  const Case cases[] = {{3, false, true, false}, {3, true, false, true}, {1, false, true, true}, {2, true, true, true}};
  for (const Case& c : cases) {
    reset();
    rules_version = c.rules;
    // No monster is placed in the way, so the ring is not used up by a hit and can still be read
    // after the flight.
    Unit* p = player_unit;
    place(p, 25, 25);
    p->dir[0] = {1, 0};
    p->slot = 0;
    FloorObject* ring = item(RING);
    ring->item->equipped = 1;
    ring->item->cursed = c.cursed;
    plist_append(inventory, ring);
    Task* throw_task = action_start(probe, p, &tas_exe_act_gather_throw_all_enemy, &recorder);
    task_send(task_find_child(throw_task, &tas_ctr_itemselect), throw_task, MENU_ITEM_CHOSEN, &ring, sizeof ring);
    ASSERT_GT(frames_to_answer(), 0);
    EXPECT_EQ(inventory->count, c.thrown ? 0 : 1) << "rules " << c.rules;
    EXPECT_EQ(ring->item->equipped, c.equipped_after ? 1 : 0) << "rules " << c.rules;
    if (!c.thrown) {
      EXPECT_NE(mes_log_text().find("呪われていて装備を外す事ができない。"), std::string::npos);
    }
  }
}

TEST_F(Missiles, TheAimedThrowWithNothingToThrowSpendsTheTurn) {
  Unit* p = player_unit;
  action_start(probe, p, &tas_exe_act_gather_throw_all_enemy, &recorder);
  // No frame has run yet, so the action answers while it starts. It depends on SetUp having
  // emptied the inventory.
  EXPECT_EQ(replies, std::vector<int>{REPLY_TURN_SPENT});
  EXPECT_NE(mes_log_text().find("投げるアイテムがない。"), std::string::npos);
}

TEST_F(Missiles, TheBoltStrikesEveryUnitUpToTheWallNearestFirst) {
  Unit* a = caster(22, 25, {1, 0});
  Unit* near = target(24, 25);
  Unit* far = target(40, 25);
  target(23, 26);  // beside the line
  action_start(probe, a, &tas_exe_act_thunder, &recorder);
  // Checked before the first frame, so both hits fall within the start of the action. The far unit
  // is 18 cells away, behind the near one, so a struck unit does not stop the bolt.
  ASSERT_EQ(hits.size(), 2u) << "all at once";
  EXPECT_EQ(hits[0].target, near);
  EXPECT_EQ(hits[1].target, far);
  EXPECT_GT(frames_to_answer(), 1) << "then the closing wait";
}

TEST_F(Missiles, FirePillarsRiseInARowOrInASquare) {
  Unit* a = caster(25, 25, {1, 0});
  action_start(probe, a, &tas_exe_act_firetree, nullptr);
  EXPECT_EQ(frames_to_answer(), 25) << "five pillars, one every 5 frames";
  ASSERT_EQ(fire_pillars->count, 5);
  // The list keeps the order in which the pillars rose, from the cell next to the caster outward,
  // x 26 to 30.
  for (int i = 0; i < 5; i++) {
    const Unit* pillar = static_cast<const Unit*>(fire_pillars->items[i]);
    EXPECT_EQ(pillar->x, 26 + i);
    EXPECT_EQ(pillar->y, 25);
  }
  // The square covers the room's floor around a caster near the map's corner without reading
  // past the map.
  replies.clear();
  Unit* b = caster(11, 11, {1, 0});
  map_set_tile(11, 11, TERRAIN_CORRIDOR);
  action_start(probe, b, &tas_exe_act_firetree_hell_skill, nullptr);
  EXPECT_EQ(replies, std::vector<int>{REPLY_TURN_SPENT}) << "answered from its init";
  // The five pillars of the first spell are still in the list, so more than five means the square
  // added its own.
  EXPECT_GT(fire_pillars->count, 5);
}

TEST_F(Missiles, MonsterLaunchersThrowFromTheBagOrAttackInstead) {
  player_away();
  Unit* thrower = caster(22, 25, {1, 0});
  Unit* t = target(24, 25);
  FloorObject* grass = item(GRASS);
  plist_append(thrower->monster->bag, grass);
  SeedRandom(seed_for_throws({false}));
  // No effect is passed in, so the hit below is recorded through the grass's own row.
  action_start(probe, thrower, &tas_exe_act_gather_throw_enemy, nullptr);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_EQ(thrower->monster->bag->count, 0);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].target, t);

  // With an empty bag the special skill's cost comes back and a normal attack follows.
  replies.clear();
  hits.clear();
  const MonsterRow* row = unit_row(thrower);
  // A row may name no valid special skill; the cost is then 0 and the check below expects the MP
  // to stay at 10.
  const int cost = row->special_skill >= 0 && row->special_skill < SKILL_COUNT ? skill_table[row->special_skill].mp_cost : 0;
  // Leaves room above the 10 MP for the refund. The action is started directly, without the cost
  // being paid first, so the refund shows as a gain.
  thrower->max_mp = 100;
  thrower->mp = 10;
  action_start(probe, thrower, &tas_exe_act_gather_throw_enemy, nullptr);
  EXPECT_EQ(thrower->mp, 10 + cost);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_EQ(replies, std::vector<int>{REPLY_TURN_SPENT});

  // A monster's arrow is a new arrow of one, seen, that lands where its flight ends.
  replies.clear();
  hits.clear();
  // Takes the target out of the arrow's path, so that the arrow flies its full range and lands.
  unit_grid_remove(t);
  t->defeated = 1;
  action_start(probe, thrower, &tas_exe_act_normalarrow_enemy, nullptr);
  ASSERT_GT(frames_to_answer(), 0);
  ASSERT_EQ(floor_objects->count, 1);
  const FloorObject* arrow = static_cast<const FloorObject*>(floor_objects->items[0]);
  EXPECT_EQ(item_kind(arrow), ARROW);
  EXPECT_EQ(arrow->item->count, 1);
  EXPECT_EQ(arrow->noticed, 1);
  EXPECT_EQ(arrow->x, 22 + 8) << "the end of its range";
}

TEST_F(Missiles, TheWallBreakingSpellOpensTheLineBeyondTheWallItMeets) {
  // The spell crosses the open cells 39 and 40 and meets the wall at 41, which is itself the first
  // of the ten cells opened.
  Unit* a = caster(38, 22, {1, 0});
  action_start(probe, a, &tas_exe_act_breakwallspell, &recorder);
  ASSERT_GT(frames_to_answer(), 0);
  // The room ends at x 40; ten wall cells beyond it become corridor, no more.
  for (int x = 41; x <= 50; x++) EXPECT_EQ(map_terrain(x, 22), TERRAIN_CORRIDOR) << x;
  EXPECT_NE(map_terrain(51, 22), TERRAIN_CORRIDOR);
  // A diagonal breaks nothing.
  break_wall_line(40, 30, 1, 1);
  EXPECT_NE(map_terrain(41, 31), TERRAIN_CORRIDOR);
}

}  // namespace
