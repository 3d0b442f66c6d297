// The movement rules and the player's actions on the small test floor: steps against walls,
// corners, water and units with the swap of places, the reach and distance measures, the
// ally test, the dash along corridors and where it stops, the room announcements and waking,
// and skills and attacks with their replies.
#include "dungeon/player_actions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/task.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "data/skill_table.h"
#include "dungeon_fixture.h"
#include "dungeon/input.h"
#include "dungeon/monster_plans.h"
#include "files/replay.h"

namespace {

class PlayerActions : public ProbeFixture {
 protected:
  void SetUp() override {
    ProbeFixture::SetUp();
  }

  static void put(Unit* unit, int x, int y) {
    unit->x = x;
    unit->y = y;
    unit_grid_put(unit);
  }
  static void carve(int x1, int y1, int x2, int y2, int terrain) {
    for (int x = x1; x <= x2; x++)
      for (int y = y1; y <= y2; y++) map_set_tile(x, y, terrain);
  }
  FloorObject* lay_item(int kind, int x, int y) {
    FloorObject* item = item_create(kind);
    item->x = x;
    item->y = y;
    plist_append(floor_objects, item);
    return item;
  }
  FloorObject* lay_trap(int x, int y, bool noticed) {
    FloorObject* trap = trap_create(0);
    trap->x = x;
    trap->y = y;
    trap->noticed = noticed;
    plist_append(floor_objects, trap);
    return trap;
  }
  // Dashes from the player's cell until a step is refused or the dash would stop; the cells
  // walked, as the dash task takes them (a refused first step walks none).
  int dash(Direction dir, int limit = 100) {
    int steps = 0;
    while (steps < limit && dash_step(&dir)) {
      steps++;
      if (!dash_can_continue()) break;
    }
    return steps;
  }
  // A fire ball crosses the room cell by cell before it answers.
  static constexpr int FLIGHT_FRAMES = 200;
  // Frames until the probe has an answer; -1 without one.
  int answer_after_frames(int frames = 5) {
    for (int i = 0; i < frames && answers.empty(); i++) task_run_frame();
    return answers.empty() ? -1 : answers.front();
  }
};

TEST_F(PlayerActions, StepsAgainstWallsCornersWaterAndUnits) {
  // A corridor cell off the room's left edge, so that a diagonal out of the room cuts a corner.
  carve(19, 22, 19, 22, TERRAIN_CORRIDOR);
  struct Case {
    const char* what;
    int x, y, dx, dy;
    int ability;  // given to the player, -1 none
    bool moves;
  };
  const Case cases[] = {
      {"open floor", 25, 22, 1, 0, -1, true},
      {"open diagonal", 25, 22, 1, 1, -1, true},
      {"into the wall", 20, 21, -1, 0, -1, false},
      {"diagonal past a wall corner", 20, 21, -1, 1, -1, false},
      {"orthogonal along the corner is fine", 20, 22, -1, 0, -1, true},
      {"into water", 34, 25, 1, 0, -1, false},
      {"diagonal brushing water", 34, 24, 1, 1, -1, false},
      {"water walker wades", 34, 25, 1, 0, 98, true},
      {"wall passer walks into rock", 20, 21, -1, 0, 150, true},
      {"wall passer swims too", 34, 25, 1, 0, 150, true},
      {"paralysed", 25, 22, 1, 0, ABIL_PARALYSIS, false},
      {"never out of the playfield", 25, 22, 1, 0, -2, false},
  };
  Unit* p = player_unit;
  for (const Case& c : cases) {
    for (int id : {98, 150, static_cast<int>(ABIL_PARALYSIS)}) p->abilities[id] = 0;
    if (c.ability >= 0) p->abilities[c.ability] = 1;
    int x = c.x, y = c.y;
    if (c.ability == -2) {  // the wall passer at the playfield's edge
      p->abilities[150] = 1;
      x = PLAYFIELD_X2;
    }
    put(p, x, y);
    p->plan[0] = PLAN_NONE;
    bool moved = player_step({c.dx, c.dy}, false);
    EXPECT_EQ(moved, c.moves) << c.what;
    EXPECT_EQ(p->dir[0].dx, c.dx) << c.what << ": the facing turns even when refused";
    EXPECT_EQ(p->x, moved ? x + c.dx : x) << c.what;
    EXPECT_EQ(p->y, moved ? y + c.dy : y) << c.what;
    if (moved) {
      EXPECT_EQ(p->plan[0], PLAN_STEPPED) << c.what;
      EXPECT_EQ(p->step[0].dy, c.dy) << c.what;
      EXPECT_EQ(unit_at_cell(p->x, p->y, nullptr), p) << c.what;
      EXPECT_EQ(unit_at_cell(x, y, nullptr), nullptr) << c.what;
    }
  }
}

TEST_F(PlayerActions, SwapsPlacesOnlyWithHeldKeysAlliesOrTheTrader) {
  struct Case {
    const char* what;
    int row;
    int condition;  // of the monster, 0 none
    bool trader;    // the player trades places with monsters (189)
    bool held;
    bool dashing;
    bool swaps;
  };
  const Case cases[] = {
      {"charmed, key held", 1, ABIL_CHARM, false, true, false, true},
      {"revived, key held", 1, ABIL_REVIVED, false, true, false, true},
      {"charmed, quick tap", 1, ABIL_CHARM, false, false, false, false},
      {"charmed, dashing", 1, ABIL_CHARM, false, true, true, false},
      {"plain monster", 1, 0, false, true, false, false},
      {"plain monster, trader", 1, 0, true, true, false, true},
      {"a dragon part, trader", MONSTER_ICE_DRAGON + 1, 0, true, true, false, false},
      {"a dragon core, charmed", MONSTER_FIRE_DRAGON, ABIL_CHARM, false, true, false, false},
  };
  Unit* p = player_unit;
  for (const Case& c : cases) {
    put(p, 25, 22);
    Unit* m = make_monster(c.row, 26, 23);
    if (c.condition) m->abilities[c.condition] = 3;
    m->plan[0] = m->plan[1] = PLAN_NONE;
    m->last_plan_slot = 1;
    p->abilities[189] = c.trader ? 1 : 0;
    p->player->held_move = c.held ? 1 : 0;
    bool moved = player_step({1, 1}, c.dashing);
    EXPECT_EQ(moved, c.swaps) << c.what;
    if (c.swaps) {
      EXPECT_EQ(p->x, 26) << c.what;
      EXPECT_EQ(m->x, 25) << c.what;
      EXPECT_EQ(m->y, 22) << c.what;
      EXPECT_EQ(unit_at_cell(26, 23, nullptr), p) << c.what;
      EXPECT_EQ(unit_at_cell(25, 22, nullptr), m) << c.what;
      EXPECT_EQ(m->plan[0], PLAN_STEPPED) << c.what;
      EXPECT_EQ(m->plan[1], c.condition ? int{PLAN_IDLE} : int{PLAN_UNDECIDED}) << c.what;
      EXPECT_EQ(m->last_plan_slot, 0) << c.what;
      EXPECT_EQ(m->dir[0].dx, -1) << c.what;
      EXPECT_EQ(m->step[0].dy, -1) << c.what;
    } else {
      EXPECT_EQ(p->x, 25) << c.what;
      EXPECT_EQ(unit_at_cell(26, 23, nullptr), m) << c.what;
    }
    unit_grid_remove(m);
    plist_remove(unit_list, m);
    unit_free(m);
  }
}

TEST_F(PlayerActions, ReachAndDistance) {
  Unit* p = player_unit;
  struct Open {
    int x, y, ability;
    bool open;
  };
  const Open opens[] = {
      {25, 25, -1, true},  {19, 25, -1, false}, {36, 26, -1, true},  // water can be struck across
      {19, 25, 150, true}, {19, 25, 99, true},  {PLAYFIELD_X2 + 1, 25, 150, false},
  };
  for (const Open& c : opens) {
    p->abilities[99] = p->abilities[150] = 0;
    if (c.ability >= 0) p->abilities[c.ability] = 1;
    EXPECT_EQ(unit_cell_open(p, c.x, c.y), c.open) << c.x << "," << c.y << " ability " << c.ability;
  }

  Unit* m = make_monster(1, 30, 25);
  struct Dist {
    int ax, ay, bx, by, d;
  };
  const Dist dists[] = {
      {10, 10, 12, 10, 3}, {10, 10, 12, 12, 4}, {10, 10, 11, 10, 1}, {10, 10, 11, 11, 2},
      {10, 10, 10, 10, -1}, {10, 10, 13, 11, 6}, {10, 15, 10, 10, 9},
  };
  for (const Dist& c : dists) {
    p->x = c.ax, p->y = c.ay, m->x = c.bx, m->y = c.by;
    EXPECT_EQ(unit_distance(p, m), c.d) << c.bx << "," << c.by;
    EXPECT_EQ(unit_distance(m, p), c.d);
  }
}

TEST_F(PlayerActions, AllyAdjacentNeedsAVisibleReachableCharmedNeighbour) {
  Unit* p = player_unit;
  put(p, 21, 21);
  EXPECT_FALSE(ally_adjacent(p)) << "nobody near";
  Unit* ally = make_monster(1, 22, 22);
  EXPECT_FALSE(ally_adjacent(p)) << "a plain monster is no ally";
  ally->abilities[ABIL_CHARM] = 2;
  EXPECT_TRUE(ally_adjacent(p));
  ally->abilities[ABIL_INVISIBLE] = 1;
  EXPECT_FALSE(ally_adjacent(p)) << "unseen";
  p->abilities[105] = 1;
  EXPECT_TRUE(ally_adjacent(p)) << "seen with the sight of the invisible";
  ally->defeated = 1;
  EXPECT_FALSE(ally_adjacent(p)) << "defeated";
  ally->defeated = 0;
  put(ally, 23, 21);
  EXPECT_FALSE(ally_adjacent(p)) << "two cells away";

  // Around a wall corner: from (20, 21) the diagonal (19, 22) is open but (19, 21) is rock.
  carve(19, 22, 19, 22, TERRAIN_CORRIDOR);
  put(p, 20, 21);
  put(ally, 19, 22);
  EXPECT_FALSE(ally_adjacent(p)) << "a blow cannot cut the corner";
  p->abilities[99] = 1;
  EXPECT_TRUE(ally_adjacent(p)) << "unless it strikes through walls";
  p->abilities[99] = 0;

  // The shopkeeper is left alone by monsters while the shop is at peace; bombs never count.
  put(p, 21, 21);
  put(ally, 30, 29);
  Unit* monster = make_monster(1, 25, 25);
  Unit* keeper = make_monster(MONSTER_SHOPKEEPER, 26, 26);
  keeper->abilities[ABIL_CHARM] = 2;
  shop_state.active = 1;
  EXPECT_FALSE(ally_adjacent(monster));
  shop_state.shopkeeper_hostile = 1;
  EXPECT_TRUE(ally_adjacent(monster));
  Unit* bomb = make_monster(MONSTER_BOMB, 22, 21);
  bomb->abilities[ABIL_REVIVED] = 1;
  EXPECT_FALSE(ally_adjacent(p));
}

// A corridor floor: rock everywhere but the corridors carved by each case.
class Dash : public PlayerActions {
 protected:
  void SetUp() override {
    PlayerActions::SetUp();
    rooms[0].kind = ROOM_NONE;
    carve(PLAYFIELD_X1, PLAYFIELD_Y1, PLAYFIELD_X2, PLAYFIELD_Y2, TERRAIN_WALL);
  }
};

TEST_F(Dash, FollowsBendsAndStopsAtForks) {
  Unit* p = player_unit;
  // East along y 20 from x 15 to 25, then north to y 14.
  carve(15, 20, 25, 20, TERRAIN_CORRIDOR);
  carve(25, 14, 25, 20, TERRAIN_CORRIDOR);
  put(p, 15, 20);
  EXPECT_EQ(dash({1, 0}), 16) << "ten cells east and six north";
  EXPECT_EQ(p->x, 25);
  EXPECT_EQ(p->y, 14);
  EXPECT_EQ(p->dir[0].dy, -1) << "the facing follows the bend";

  // A T-junction at x 30: both sides open, so the dash walks into it and stops there.
  carve(26, 20, 30, 20, TERRAIN_CORRIDOR);
  carve(30, 16, 30, 24, TERRAIN_CORRIDOR);
  put(p, 26, 20);
  EXPECT_EQ(dash({1, 0}), 4);
  EXPECT_EQ(p->x, 30);
  EXPECT_EQ(p->dir[0].dx, 1) << "kept straight into the wall";
  Direction again = {1, 0};
  EXPECT_FALSE(dash_step(&again)) << "the next step is refused";

  // A side branch halfway along a straight corridor stops the dash beside it.
  carve(40, 30, 50, 30, TERRAIN_CORRIDOR);
  carve(45, 31, 45, 33, TERRAIN_CORRIDOR);
  put(p, 40, 30);
  EXPECT_EQ(dash({1, 0}), 5);
  EXPECT_EQ(p->x, 45);
}

TEST_F(Dash, StopsForUnitsObjectsAndRooms) {
  Unit* p = player_unit;
  carve(15, 20, 35, 20, TERRAIN_CORRIDOR);
  enum Thing { MONSTER_AHEAD, INVISIBLE_AHEAD, ITEM_ON_CELL, ITEM_AHEAD, TRAP_AHEAD, HIDDEN_TRAP,
               HIDDEN_TRAP_SEEN, PILLAR, CONFUSED };
  struct Case {
    const char* what;
    Thing thing;
    int at_x, at_y;  // where the thing lies
    int steps;
  };
  const Case cases[] = {
      {"a monster in the rock diagonally ahead", MONSTER_AHEAD, 26, 19, 10},
      {"an unseen one is passed", INVISIBLE_AHEAD, 26, 19, 20},
      {"an item under the player after the first step", ITEM_ON_CELL, 16, 20, 1},
      {"an item just ahead", ITEM_AHEAD, 23, 20, 7},
      {"a found trap ahead", TRAP_AHEAD, 23, 20, 7},
      {"a hidden trap is walked over", HIDDEN_TRAP, 23, 20, 20},
      {"a hidden trap seen with trap sight", HIDDEN_TRAP_SEEN, 23, 20, 7},
      {"a fire pillar ahead", PILLAR, 23, 20, 7},
      {"confusion stops at once", CONFUSED, 0, 0, 1},
  };
  for (const Case& c : cases) {
    put(p, 15, 20);
    p->abilities[103] = p->abilities[ABIL_CONFUSION] = 0;
    Unit* m = nullptr;
    switch (c.thing) {
      case MONSTER_AHEAD:
      case INVISIBLE_AHEAD:
        m = make_monster(1, c.at_x, c.at_y);
        if (c.thing == INVISIBLE_AHEAD) m->abilities[ABIL_INVISIBLE] = 1;
        break;
      case ITEM_ON_CELL:
      case ITEM_AHEAD: lay_item(167, c.at_x, c.at_y); break;
      case TRAP_AHEAD: lay_trap(c.at_x, c.at_y, true); break;
      case HIDDEN_TRAP: lay_trap(c.at_x, c.at_y, false); break;
      case HIDDEN_TRAP_SEEN:
        lay_trap(c.at_x, c.at_y, false);
        p->abilities[103] = 1;
        break;
      case PILLAR: fire_pillar_add(c.at_x, c.at_y); break;
      case CONFUSED: p->abilities[ABIL_CONFUSION] = 1; break;
    }
    EXPECT_EQ(dash({1, 0}), c.steps) << c.what;
    if (m) {
      unit_grid_remove(m);
      plist_remove(unit_list, m);
      unit_free(m);
    }
    while (floor_objects->count) floor_object_free(static_cast<FloorObject*>(plist_pop(floor_objects)));
    while (fire_pillars->count) unit_free(static_cast<Unit*>(plist_pop(fire_pillars)));
  }
}

TEST_F(Dash, RoomEntrancesAndExits) {
  Unit* p = player_unit;
  // A room 30..40 x 15..25 with a corridor coming in from the west at y 20 and one leaving
  // from its top wall at x 36.
  rooms[0] = Room{ROOM_NORMAL, 30, 15, 40, 25, 0, 0, ""};
  carve(30, 15, 40, 25, TERRAIN_ROOM_FLOOR);
  carve(20, 20, 29, 20, TERRAIN_CORRIDOR);
  carve(36, 10, 36, 14, TERRAIN_CORRIDOR);

  put(p, 20, 20);
  EXPECT_EQ(dash({1, 0}), 9) << "stops before the entrance";
  EXPECT_EQ(p->x, 29);
  EXPECT_EQ(dash({1, 0}), 1) << "and on entering";
  EXPECT_EQ(p->x, 30);

  put(p, 31, 15);
  EXPECT_EQ(dash({1, 0}), 5) << "along the top row: a diagonal exit is passed, one beside stops";
  EXPECT_EQ(p->x, 36);
  put(p, 36, 20);
  EXPECT_EQ(dash({0, -1}), 5) << "walking toward the exit stops in front of it";
  EXPECT_EQ(p->y, 15);
  put(p, 31, 24);
  EXPECT_EQ(dash({1, 0}), 9) << "along the bottom wall to the far wall";
  EXPECT_EQ(p->x, 40);
}

TEST_F(PlayerActions, AnnouncementsOfThemedRooms) {
  struct Case {
    const char* name;
    int den, colour;
    const char* text;
  };
  const Case cases[] = {
      {"", 6, 0, "モンスターハウスだ！"},
      {"", 6, 1, "レッドモンスターハウスだ！"},
      {"", 6, 3, "イエローモンスターハウスだ！"},
      {"", 0, 2, "青いパワーモンスターの巣窟だ！"},
      {"", 5, 0, "バッドステータスモンスターの巣窟だ！"},
      {"", 3, 3, "黄色い飛び道具モンスターの巣窟だ！"},
      {"ゴブリン", 6, 1, "赤いゴブリンのすみかだ！"},
      {"ゴブリン", 2, 0, "ゴブリンのすみかだ！"},
      {"", 7, 0, ""},
  };
  for (const Case& c : cases) {
    Room room{ROOM_THEMED, 20, 20, 30, 30, c.den, c.colour, ""};
    std::strcpy(room.name, c.name);
    EXPECT_STREQ(room_announcement(room), c.text) << c.den << " " << c.colour;
  }
}

TEST_F(PlayerActions, RoomEntryAnnouncesThemedRoomsOnceAndWakesSleepers) {
  Unit* p = player_unit;
  rooms[0].kind = ROOM_THEMED;
  rooms[0].den = 6;
  rooms[0].colour = 1;
  put(p, 19, 25);  // in the doorway, outside the room
  p->player->room = -1;
  Unit* sleepers[3] = {make_monster(1, 25, 25), make_monster(1, 30, 28), make_monster(1, 41, 31)};
  Unit* outside = make_monster(1, 42, 25);
  for (Unit* u : sleepers) u->abilities[ABIL_SLEEP] = 9;
  outside->abilities[ABIL_SLEEP] = 9;
  sleepers[0]->plan[0] = sleepers[0]->plan[1] = PLAN_UNDECIDED;

  room_entry_check();
  EXPECT_EQ(mes_log_text(), "") << "still in the corridor";
  put(p, 20, 25);
  SeedRandom(7);
  room_entry_check();
  const int next_draw = random_between(0, 1 << 30);
  SeedRandom(7);
  EXPECT_EQ(next_draw, random_between(0, 1 << 30)) << "a themed room wakes everyone without a draw";
  EXPECT_EQ(mes_log_text(), "レッドモンスターハウスだ！?");
  EXPECT_EQ(rooms[0].kind, ROOM_NORMAL);
  EXPECT_EQ(p->player->room, 0);
  for (Unit* u : sleepers) EXPECT_EQ(u->abilities[ABIL_SLEEP], 0) << "the grown corner counts too";
  EXPECT_EQ(sleepers[0]->plan[0], PLAN_NONE);
  EXPECT_EQ(sleepers[0]->plan[1], PLAN_NONE);
  EXPECT_EQ(outside->abilities[ABIL_SLEEP], 9);

  // In again later: a plain room now, no announcement; each sleeper, in list order, wakes on a
  // draw of 0..2 up to 1, or with stealth on a draw of 0..4 equal to 0.
  for (bool stealth : {false, true}) {
    p->abilities[194] = stealth ? 1 : 0;
    for (int seed = 1; seed <= 6; seed++) {
      mes_log_clear();
      for (Unit* u : sleepers) u->abilities[ABIL_SLEEP] = 9;
      SeedRandom(seed);
      std::vector<bool> expect_awake;  // in the order of the sleepers array
      expect_awake.assign(3, false);
      for (int i = 0; i < unit_list->count; i++) {
        const Unit* u = static_cast<const Unit*>(unit_list->items[i]);
        for (int k = 0; k < 3; k++) {
          if (u != sleepers[k]) continue;
          int roll = random_between(0, stealth ? 4 : 2);
          expect_awake[k] = stealth ? roll == 0 : roll <= 1;
        }
      }
      put(p, 19, 25);
      p->player->room = -1;
      put(p, 20, 25);
      SeedRandom(seed);
      room_entry_check();
      for (int i = 0; i < 3; i++)
        EXPECT_EQ(sleepers[i]->abilities[ABIL_SLEEP] == 0, expect_awake[i]) << seed << " " << i;
      EXPECT_EQ(outside->abilities[ABIL_SLEEP], 9);
      EXPECT_EQ(mes_log_text(), "");
    }
  }

  // Leaving the room treats it as well: its sleepers may wake behind the player.
  for (Unit* u : sleepers) u->abilities[ABIL_SLEEP] = 9;
  p->abilities[194] = 0;
  p->player->room = 0;
  put(p, 19, 25);
  SeedRandom(3);
  room_entry_check();
  EXPECT_EQ(p->player->room, -1);
  int woken = 0;
  for (Unit* u : sleepers) woken += u->abilities[ABIL_SLEEP] == 0;
  SeedRandom(3);
  int expected = 0;
  for (int i = 0; i < 3; i++) {
    int roll = random_between(0, 2);
    expected += roll <= 1;
  }
  EXPECT_EQ(woken, expected);
}

TEST_F(PlayerActions, ReplayPlaybackHoldsTheAnnouncementOnScreen) {
  rooms[0].kind = ROOM_THEMED;
  rooms[0].den = 1;
  player_unit->player->room = -1;
  replay_state = REPLAY_PLAYING;
  input_lock = 0;
  room_entry_check();
  EXPECT_EQ(input_lock, 100);
  replay_state = 0;
  input_lock = 0;
}

TEST_F(PlayerActions, SkillsPayOrIdle) {
  // MP damage (skill 43) costs 30 and says "はＭＰに攻撃した。"; fire ball 1 (skill 2) costs 20.
  const int mp_damage = 43;
  Unit* p = player_unit;
  put(p, 25, 25);
  Unit* m = make_monster(1, 27, 25);
  m->slot = 1;
  m->abilities[115] = 0;  // no cost cut
  const std::string name = unit_name(m);

  // Too little MP: the monster idles and the turn goes on at once, silently.
  m->mp = 10;
  m->plan[1] = PLAN_SPECIAL_SKILL;
  use_skill(probe, m, mp_damage);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], REPLY_TURN_SPENT);
  EXPECT_EQ(m->plan[1], PLAN_IDLE);
  EXPECT_EQ(m->mp, 10);
  EXPECT_EQ(mes_log_text(), "");

  // Sealed skills idle too, but the normal attack is never sealed.
  answers.clear();
  m->mp = 40;
  m->abilities[ABIL_SKILL_SEAL] = 1;
  use_skill(probe, m, mp_damage);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(m->mp, 40);
  answers.clear();
  use_skill(probe, m, SKILL_NORMAL_ATTACK);
  EXPECT_TRUE(answers.empty()) << "the attack's action answers when it is over";
  EXPECT_EQ(answer_after_frames(), REPLY_TURN_SPENT);
  m->abilities[ABIL_SKILL_SEAL] = 0;

  // Paid: the cost is taken, the monster in view says its line, the action answers later.
  answers.clear();
  use_skill(probe, m, mp_damage);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(m->mp, 10);
  EXPECT_EQ(mes_log_text(), name + "はＭＰに攻撃した。?");
  EXPECT_EQ(answer_after_frames(FLIGHT_FRAMES), REPLY_TURN_SPENT);

  // Out of view (another part of the floor, the player in a corridor): no line.
  mes_log_clear();
  answers.clear();
  carve(15, 25, 19, 25, TERRAIN_CORRIDOR);
  put(p, 17, 25);
  m->mp = 30;
  use_skill(probe, m, mp_damage);
  EXPECT_EQ(m->mp, 0);
  EXPECT_EQ(mes_log_text(), "");
  answer_after_frames(FLIGHT_FRAMES);

  // The player's own skills say nothing here.
  answers.clear();
  put(p, 25, 25);
  p->mp = 40;
  use_skill(probe, p, 2);
  EXPECT_EQ(p->mp, 20);
  EXPECT_EQ(mes_log_text(), "");
  answer_after_frames(FLIGHT_FRAMES);
}

// Fire ball 1 (skill 2) costs 20.
TEST_F(PlayerActions, PlayerSkillMenuRefusesWithoutSpendingTheTurn) {
  Unit* p = player_unit;
  p->abilities[114] = 0;
  p->player->no_use[8] = 1;
  p->mp = 10;
  player_use_skill(probe, 2);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], REPLY_NO_TURN);
  EXPECT_EQ(mes_log_text(), "ＭＰが足りない。?");
  EXPECT_EQ(p->mp, 10);
  EXPECT_EQ(p->player->no_use[8], 1);

  answers.clear();
  mes_log_clear();
  player_use_skill(probe, SKILL_NONE);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN}) << "an empty shortcut";
  EXPECT_EQ(mes_log_text(), "");

  answers.clear();
  p->mp = 20;
  player_use_skill(probe, 2);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(p->mp, 0);
  EXPECT_EQ(p->player->no_use[8], 0) << "the skill no-use flag is cleared";
  EXPECT_EQ(answer_after_frames(FLIGHT_FRAMES), REPLY_TURN_SPENT);
}

TEST_F(PlayerActions, AttackKeyTalksToThePeacefulShopkeeper) {
  Unit* p = player_unit;
  put(p, 25, 25);
  p->dir[0] = {1, 0};
  Unit* keeper = make_monster(MONSTER_SHOPKEEPER, 26, 25);
  shop_state.active = 1;

  // Held against the keeper: nothing, no turn.
  p->plan[0] = PLAN_NONE;
  player_attack_or_talk(probe, false);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
  EXPECT_EQ(p->plan[0], PLAN_NONE);

  // A fresh press opens the talk; with nothing to buy or sell the keeper thanks at once.
  answers.clear();
  mes_log_clear();
  player_attack_or_talk(probe, true);
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
  EXPECT_EQ(p->plan[0], PLAN_NONE) << "no attack";
  EXPECT_NE(mes_log_text().find("店主「ありがとうございました。」"), std::string::npos);
  task_kill(task_find_child(probe, &tas_ctr_shop_pay));

  // A hostile keeper, an alarmed shop or no shop at all: the press is an attack.
  struct Case {
    const char* what;
    bool active, alarm, hostile;
  };
  const Case cases[] = {
      {"hostile keeper", true, false, true},
      {"alarm raised", true, true, false},
      {"no shop", false, false, false},
  };
  for (const Case& c : cases) {
    shop_state.active = c.active;
    shop_state.alarm = c.alarm;
    shop_state.shopkeeper_hostile = c.hostile;
    answers.clear();
    p->plan[0] = PLAN_NONE;
    player_attack_or_talk(probe, false);
    EXPECT_TRUE(answers.empty()) << c.what;
    EXPECT_EQ(p->plan[0], PLAN_NORMAL_SKILL) << c.what;
    EXPECT_EQ(answer_after_frames(30), REPLY_TURN_SPENT) << c.what << ": the swing takes its frames";
  }

  // The sister keeps to her own peace.
  shop_state = ShopState{};
  shop_state.active = 1;
  shop_state.shopkeeper_hostile = 1;
  keeper->monster->row = &monster_table[MONSTER_SHOP_SISTER];
  answers.clear();
  player_attack_or_talk(probe, false);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
}

}  // namespace
