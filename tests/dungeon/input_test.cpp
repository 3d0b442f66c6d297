// The input reader on its own: device bits and key map to commands with their held variants,
// the shared held state, the turn key's diagonal hold, the input lock, recording, and playback
// with its fast and normal speeds and the menu request; then the player's turn without the keys:
// the rest and when a held rest stops, the automatic turn, and confusion.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/task.h"
#include "core/task_types.h"
#include "data/skill_table.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/input.h"
#include "dungeon/step_slide.h"
#include "dungeon/units.h"
#include "dungeon/player_actions.h"
#include "dungeon/turn.h"
#include "dungeon/turn_phases.h"
#include "data/ability_table.h"
#include "data/monster_table.h"
#include "core/random.h"
#include "dungeon_fixture.h"
#include "files/replay.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/kit_test_support.h"

namespace {

constexpr int VK_RIGHT = 0x27;

struct Sent {
  int32_t code, dx, dy;
  bool operator==(const Sent&) const = default;
};
std::vector<Sent> sent;

int listener_message(TaskMsg* msg) {
  Sent s = {msg->code, 0, 0};
  if (msg->data) {
    const int32_t* d = static_cast<const int32_t*>(msg->data);
    s.dx = d[0];
    s.dy = d[1];
  }
  sent.push_back(s);
  return 0;
}
const TaskType listener = {1, nullptr, nullptr, nullptr, listener_message, "listener"};

struct Frame {
  int pad = 0;
  int key = 0;  // one key held, 0 none
};

int mask(int slot) { return static_cast<int>(key_map.pad_masks[slot]); }

class InputReader : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    task_system_init();
    keymap_defaults(&key_map);
    input_reset();
    frame_step = 1;
    sent.clear();
  }
  void TearDown() override {
    headless_set_input(nullptr);
    task_system_free();
    KitTest::TearDown();
    replay_free();
    replay_state = 0;
    replay_recording = 0;
    in_dungeon = 0;
    frame_step = 1;
  }

  // Runs a reader under a listener through the frames and returns what it sent.
  std::vector<Sent> run(const std::vector<Frame>& frames) {
    sent.clear();
    size_t at = 0;
    headless_set_input([&](uint64_t, HeadlessInput& in) {
      if (at < frames.size()) {
        in.pad = frames[at].pad;
        if (frames[at].key) in.keys[frames[at].key] = 0x80;
      }
    });
    Task* parent = task_create(nullptr, &listener, TASK_PASSIVE, nullptr, 0);
    task_create(parent, &tas_exe_keyinput, TASK_RUNNING, nullptr, 0);
    for (at = 0; at < frames.size(); ++at) {
      task_run_frame();
      PresentFrame();
    }
    task_kill(parent);
    headless_set_input(nullptr);
    return sent;
  }
};

std::vector<Frame> repeat(Frame f, int n) { return std::vector<Frame>(static_cast<size_t>(n), f); }
std::vector<Frame> operator+(std::vector<Frame> a, const std::vector<Frame>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST_F(InputReader, DevicesToCommands) {
  const int dash = mask(KEYMAP_DASH), diagonal = mask(KEYMAP_DIAGONAL), turn = mask(KEYMAP_TURN);
  const struct {
    const char* what;
    std::vector<Frame> frames;
    std::vector<Sent> expected;
  } cases[] = {
      {"nothing pressed sends nothing", repeat({}, 3), {}},
      {"arrow key", {{0, VK_RIGHT}}, {{150, 1, 0}}},
      {"pad and key add up; opposite directions cancel", {{PAD_LEFT | PAD_UP, VK_RIGHT}}, {{150, 0, -1}}},
      {"opposite directions alone send nothing", {{PAD_LEFT, VK_RIGHT}}, {}},
      {"the key map's key acts as its button", {{0, key_map.key_codes[KEYMAP_REST]}}, {{144, 0, 0}}},
      {"attack wins over everything", {{mask(KEYMAP_ATTACK) | dash | PAD_UP, 0}}, {{128, 0, -1}}},
      {"dash held with one direction: a dash, then cancels",
       repeat({dash | PAD_RIGHT, 0}, 3),
       {{135, 1, 0}, {132, 1, 0}, {133, 1, 0}}},
      {"dash and diagonal with an unchanged direction send nothing",
       repeat({dash | diagonal | PAD_DOWN | PAD_RIGHT, 0}, 3), {{153, 1, 1}}},
      {"a different direction while dashing is a new dash",
       {{dash | PAD_RIGHT, 0}, {dash | PAD_DOWN, 0}}, {{135, 1, 0}, {135, 0, 1}}},
      {"turn and diagonal", {{turn | diagonal, 0}}, {{156, 0, 0}}},
      {"diagonal alone", {{diagonal | PAD_UP | PAD_LEFT, 0}}, {{147, -1, -1}}},
      {"a move in a new direction starts again at its first code",
       {{PAD_RIGHT, 0}, {PAD_RIGHT, 0}, {PAD_DOWN, 0}}, {{150, 1, 0}, {151, 1, 0}, {150, 0, 1}}},
      {"a release in between starts again too",
       {{PAD_RIGHT, 0}, {}, {PAD_RIGHT, 0}}, {{150, 1, 0}, {150, 1, 0}}},
      // The held time goes on counting while nothing is pressed (30 idle frames take it past
      // 20), but a press after the idle stretch follows "nothing" and so is a first code: one
      // 150, then 151 while held, never 152 and never a second 150.
      {"a key pressed after a long idle stretch moves once",
       repeat({0, VK_RIGHT}, 1) + repeat({}, 30) + repeat({0, VK_RIGHT}, 3),
       {{150, 1, 0}, {150, 1, 0}, {151, 1, 0}, {151, 1, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    input_reset();
    EXPECT_EQ(run(c.frames), c.expected);
  }
}

TEST_F(InputReader, HeldCodesCountFrameSteps) {
  for (int step : {1, 2, 4}) {
    SCOPED_TRACE(step);
    frame_step = step;
    input_reset();
    const int frames = 24 / step + 2;
    std::vector<Sent> out = run(repeat({PAD_RIGHT, 0}, frames));
    ASSERT_EQ(static_cast<int>(out.size()), frames);
    EXPECT_EQ(out[0].code, 150);
    // Held for fewer than 20 frame steps before the frame: 151; from 20 on: 152.
    for (int i = 1; i < frames; ++i) EXPECT_EQ(out[i].code, (i - 1) * step < 20 ? 151 : 152) << i;
  }
}

// The held state belongs to every reader: a key held across two readers keeps counting.
TEST_F(InputReader, HeldStateCarriesIntoTheNextReader) {
  run(repeat({PAD_RIGHT, 0}, 2));
  EXPECT_EQ(run({{PAD_RIGHT, 0}}), (std::vector<Sent>{{151, 1, 0}}));
}

// Releasing one arrow of a diagonal while the turn key is down keeps the diagonal for 16 frame
// steps, then takes the remaining arrow.
TEST_F(InputReader, TurnKeyHoldsADiagonal) {
  const int turn = mask(KEYMAP_TURN);
  std::vector<Sent> out = run(repeat({turn | PAD_DOWN | PAD_RIGHT, 0}, 1) + repeat({turn | PAD_DOWN, 0}, 18));
  ASSERT_EQ(out.size(), 19u);
  EXPECT_EQ(out[0], (Sent{138, 1, 1}));
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(out[i].dx, 1) << i;
  EXPECT_EQ(out[17], (Sent{139, 0, 1}));
  EXPECT_EQ(out[18].dx, 0);
}

TEST_F(InputReader, SkillKeysCarryTheRegisteredSkillInTheDungeon) {
  player_unit = player_create();
  player_unit->player->shortcuts[0] = 42;
  player_unit->player->shortcuts[1] = 17;
  const Frame skill2 = {mask(KEYMAP_SKILL_2) | PAD_UP, 0};
  EXPECT_EQ(run({skill2}), (std::vector<Sent>{{165, 0, -1}}));
  in_dungeon = 1;
  input_reset();
  EXPECT_EQ(run({skill2}), (std::vector<Sent>{{165, 17, -1}}));
  unit_free(player_unit);
}

TEST_F(InputReader, InputLockDelaysReading) {
  frame_step = 2;
  input_lock = 5;
  std::vector<Sent> out = run(repeat({PAD_RIGHT, 0}, 4));
  EXPECT_EQ(out, (std::vector<Sent>{{150, 1, 0}}));  // three frames of 2 pass the lock of 5
  EXPECT_EQ(input_lock, -1);
}

TEST_F(InputReader, RecordsWhatItSends) {
  replay_begin(REPLAY_RECORDING, nullptr);
  const int32_t first = replay_count;
  run({{PAD_RIGHT, 0}, {}, {0, key_map.key_codes[KEYMAP_REST]}});
  ASSERT_EQ(replay_count - first, 2);
  EXPECT_EQ(replay_log[first].code, 150);
  EXPECT_EQ(replay_log[first].a, 1);
  EXPECT_EQ(replay_log[first + 1].code, 144);
}

// Playback sends the recorded commands whatever is pressed; with nothing held it runs fast and
// skips held cancels, the dash key holds the normal speed, the menu key asks for the menu.
TEST_F(InputReader, PlaybackSendsTheRecordedCommands) {
  auto play = [&](const std::vector<Frame>& frames) {
    replay_begin(REPLAY_RECORDING, nullptr);
    for (const ReplayRecord& r : std::vector<ReplayRecord>{
             {150, 1, 0}, {133, 0, 0}, {134, 0, 0}, {150, 0, 1}, {144, 0, 0}})
      replay_put(r.code, r.a, r.b);
    EXPECT_EQ(replay_play_recorded(), 0);
    return run(frames);
  };
  EXPECT_EQ(play(repeat({PAD_LEFT, 0}, 3)),
            (std::vector<Sent>{{150, 1, 0}, {150, 0, 1}, {144, 0, 0}}));
  EXPECT_EQ(replay_fast_forward, 1);
  EXPECT_EQ(replay_menu_request, 0);
  EXPECT_EQ(input_last_command, CMD_NONE);  // the shared state is left alone

  EXPECT_EQ(play(repeat({mask(KEYMAP_DASH), 0}, 2)),
            (std::vector<Sent>{{150, 1, 0}, {133, 0, 0}}));
  EXPECT_EQ(replay_fast_forward, 0);

  play({{mask(KEYMAP_MENU), 0}});
  EXPECT_EQ(replay_menu_request, 1);
}

// A recorded command whose data no device could have produced (a step beyond one cell, a skill
// number beyond the skill table) breaks the playback instead of reaching the rules.
TEST_F(InputReader, PlaybackStopsAtACommandNoDeviceCouldGive) {
  auto play = [&](const ReplayRecord& second) {
    replay_begin(REPLAY_RECORDING, nullptr);
    replay_put(150, 1, 0);
    replay_put(second.code, second.a, second.b);
    EXPECT_EQ(replay_play_recorded(), 0);
    return run(repeat({}, 2));
  };
  const ReplayRecord damaged[] = {
      {150, 2, 0}, {150, 0, -2}, {128, INT32_MAX, 0}, {165, SKILL_NONE + 1, 0}, {165, -2, 0}, {168, 5, 3},
  };
  for (const ReplayRecord& r : damaged) {
    SCOPED_TRACE(testing::Message() << r.code << " " << r.a << " " << r.b);
    EXPECT_EQ(play(r), (std::vector<Sent>{{150, 1, 0}}));
  }
  // A skill button carries its shortcut's skill number.
  EXPECT_EQ(play({165, 40, 0}), (std::vector<Sent>{{150, 1, 0}, {165, 40, 0}}));
}

// ---- the player's turn without the keys: the rest, the automatic turn, confusion --------------

namespace {

class PlayerTurn : public ProbeFixture {
 protected:
  void SetUp() override {
    ProbeFixture::SetUp();
    frame_step = 1;
    place(player_unit, 25, 25);
    player_unit->player->state = RUN_STATE_PLAYING;
  }
  void TearDown() override {
    replay_state = 0;
    replay_fast_forward = 0;
    ProbeFixture::TearDown();
  }
  // A monster of the row on the cell, awake and hostile, that will keep to its cell (a sleeping
  // monster is woken by nothing here).
  Unit* monster_at(int row, int x, int y) {
    Unit* m = make_monster(row, x, y);
    m->abilities[ABIL_SLEEP] = 0;
    return m;
  }
};

}  // namespace

// The rest, with the player at (25, 25) in the room 20..40 x 20..30: the rest area is that room
// grown by one cell. Byte 4636 remembers that an acting monster was in the area at the last rest,
// byte 4637 stops a held rest. Worked case by case:
// - nobody acting in the area: 4636 := 0, the rest answers 22 at once (one frame);
// - a monster that has just come into the area (4636 was 0): 4637 := 1 and 4636 := 1, and the
//   rest takes the whole slide;
// - the same monster at the next rest (4636 already 1), far from the player: 4637 stays 0;
// - a monster within one cell: 4637 := 1 whatever 4636 was;
// - a held rest after a stop (4637 = 1, byte r = 1): REPLY_NO_TURN at once, nothing changes;
// - a fresh press after a stop (r = 0): 4637 := 0 first, then the rest as usual;
// - hit while resting (hit_flag 1): 4637 := 1;
// - asleep, on the player's side, invisible (unless the player sees the invisible) or the peaceful
//   shopkeeper: not an acting hostile, as if nobody were there.
TEST_F(PlayerTurn, TheHeldRestStopsForAMonsterBesideOrJustComeAndAfterAHit) {
  enum Who { NOBODY, FAR, NEAR, NEAR_ASLEEP, NEAR_CHARMED, FAR_INVISIBLE, FAR_INVISIBLE_SEEN, KEEPER };
  struct Case {
    const char* name;
    Who who;
    uint8_t held, before_4636, before_4637, hit;
    int answer_at_once;  // -1: the rest slides
    uint8_t after_4636, after_4637;
  };
  const Case cases[] = {
      {"nobody in the area", NOBODY, 1, 1, 0, 0, TURN_STEP_DONE, 0, 0},
      {"a monster has just come", FAR, 1, 0, 0, 0, -1, 1, 1},
      {"the monster was there before", FAR, 1, 1, 0, 0, -1, 1, 0},
      {"a monster beside the player", NEAR, 1, 1, 0, 0, -1, 1, 1},
      {"a held rest after a stop", FAR, 1, 1, 1, 0, REPLY_NO_TURN, 1, 1},
      {"a fresh press after a stop", NOBODY, 0, 1, 1, 0, TURN_STEP_DONE, 0, 0},
      {"hit while resting", NOBODY, 1, 0, 0, 1, TURN_STEP_DONE, 0, 1},
      {"an asleep monster beside", NEAR_ASLEEP, 1, 1, 0, 0, TURN_STEP_DONE, 0, 0},
      {"a charmed monster beside", NEAR_CHARMED, 1, 1, 0, 0, TURN_STEP_DONE, 0, 0},
      {"an invisible monster", FAR_INVISIBLE, 1, 0, 0, 0, TURN_STEP_DONE, 0, 0},
      {"an invisible monster the player sees", FAR_INVISIBLE_SEEN, 1, 0, 0, 0, -1, 1, 1},
      {"the peaceful shopkeeper beside", KEEPER, 1, 1, 0, 0, TURN_STEP_DONE, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = unit_list->count - 1; i >= 0; --i) {
      Unit* u = static_cast<Unit*>(unit_list->items[i]);
      if (u == player_unit) continue;
      unit_grid_remove(u);
      plist_remove(unit_list, u);
      unit_free(u);
    }
    PlayerData* p = player_unit->player;
    player_unit->abilities[ABIL_SEE_INVISIBLE] = c.who == FAR_INVISIBLE_SEEN;
    Unit* m = nullptr;
    switch (c.who) {
      case NOBODY: break;
      case FAR:
      case FAR_INVISIBLE:
      case FAR_INVISIBLE_SEEN: m = monster_at(1, 39, 21); break;
      case NEAR:
      case NEAR_ASLEEP:
      case NEAR_CHARMED: m = monster_at(1, 26, 25); break;
      case KEEPER: m = monster_at(MONSTER_SHOPKEEPER, 26, 25); break;
    }
    if (c.who == NEAR_ASLEEP) m->abilities[ABIL_SLEEP] = 5;
    if (c.who == NEAR_CHARMED) m->abilities[ABIL_CHARM] = 5;
    if (c.who == FAR_INVISIBLE || c.who == FAR_INVISIBLE_SEEN) m->abilities[ABIL_INVISIBLE] = 1;
    p->byte_4636 = c.before_4636;
    p->byte_4637 = c.before_4637;
    p->hit_flag = c.hit;
    answers.clear();
    Task* rest = task_create(probe, &tas_exe_rest, TASK_RUNNING, &c.held, 1);
    if (c.answer_at_once >= 0) {
      EXPECT_EQ(answers, std::vector<int>{c.answer_at_once});
    } else {
      EXPECT_TRUE(answers.empty());
      EXPECT_EQ(step_counter, (16 - 1) * 4);
      for (int i = 0; i < 30 && answers.empty(); ++i) task_run_frame();
      EXPECT_EQ(answers, std::vector<int>{TURN_STEP_DONE});
    }
    EXPECT_EQ(p->byte_4636, c.after_4636);
    EXPECT_EQ(p->byte_4637, c.after_4637);
    p->hit_flag = 0;
    task_kill(rest);
  }
}

// The player's turn is taken from him while charmed (157), berserk (156) or revived (158): the
// input decision answers TURN_AUTO instead of reading the keys. Sleep comes first (TURN_ASLEEP),
// and a run event before both (TURN_EVENT).
TEST_F(PlayerTurn, CharmBerserkAndRevivalTakeTheTurnFromTheKeys) {
  struct Case {
    const char* name;
    int ability;
    bool asleep;
    int state;
    int answer;  // -1: a key reader is started
  };
  const Case cases[] = {
      {"free", -1, false, RUN_STATE_PLAYING, -1},
      {"charmed", ABIL_CHARM, false, RUN_STATE_PLAYING, TURN_AUTO},
      {"berserk", ABIL_BERSERK, false, RUN_STATE_PLAYING, TURN_AUTO},
      {"revived", ABIL_REVIVED, false, RUN_STATE_PLAYING, TURN_AUTO},
      {"berserk and asleep", ABIL_BERSERK, true, RUN_STATE_PLAYING, TURN_ASLEEP},
      {"berserk on a new floor", ABIL_BERSERK, false, RUN_STATE_NEW_FLOOR, TURN_EVENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int id : {ABIL_CHARM, ABIL_BERSERK, ABIL_REVIVED, ABIL_SLEEP}) player_unit->abilities[id] = 0;
    if (c.ability >= 0) player_unit->abilities[c.ability] = 1;
    player_unit->abilities[ABIL_SLEEP] = c.asleep;
    player_unit->player->state = c.state;
    answers.clear();
    Task* input = task_create(probe, &tas_ctr_dninput, TASK_PASSIVE, nullptr, 0);
    if (c.answer >= 0) {
      EXPECT_EQ(answers, std::vector<int>{c.answer});
      EXPECT_EQ(task_find_child(input, &tas_exe_keyinput), nullptr);
    } else {
      EXPECT_TRUE(answers.empty());
      EXPECT_NE(task_find_child(input, &tas_exe_keyinput), nullptr);
    }
    task_kill(input);
  }
}

// The automatic turn of a berserk player beside a monster: the behaviour decides an attack
// (plan 1), the normal attack strikes, and only then the monsters plan and the slide starts
// standing still at (16 - 1) x 4 = 60, even in fast playback, where steps take no slide.
TEST_F(PlayerTurn, TheAutomaticTurnStrikesFirstThenSlidesInPlace) {
  Unit* m = monster_at(1, 26, 25);
  m->hp = m->max_hp = 500;
  m->abilities[145] = 0;
  player_unit->abilities[ABIL_BERSERK] = 10;
  player_unit->dir[0] = {1, 0};
  player_unit->hit = 1000;
  replay_state = REPLAY_PLAYING;
  replay_fast_forward = 1;
  step_counter = 0;
  answers.clear();
  task_create(probe, &tas_exe_auto, TASK_RUNNING, nullptr, 0);
  EXPECT_EQ(player_unit->plan[0], PLAN_NORMAL_SKILL);
  bool slid = false;
  for (int i = 0; i < 100 && answers.empty(); ++i) {
    task_run_frame();
    if (step_counter > 0) {
      slid = true;
      EXPECT_EQ(step_offset_x, 0);
      EXPECT_EQ(step_offset_y, 0);
    }
  }
  EXPECT_TRUE(slid) << "the slide after the attack is not shortened";
  EXPECT_EQ(answers, std::vector<int>{TURN_STEP_DONE});
  EXPECT_LT(m->hp, 500);
}

// confuse_direction: without confusion it draws nothing and leaves the direction. While confused
// it draws dx then dy from random_between(-1, 1) until they are not both 0, and the player then
// faces that way. A seed whose first pair is (0, 0) shows the second pair being taken.
TEST_F(PlayerTurn, ConfusionRedrawsTheStandStillPairAndTurnsThePlayer) {
  Direction dir = {1, 0};
  player_unit->dir[0] = {1, 0};
  SeedRandom(3);
  const uint32_t next = random_next();
  SeedRandom(3);
  confuse_direction(&dir);
  EXPECT_EQ(dir.dx, 1);
  EXPECT_EQ(dir.dy, 0);
  EXPECT_EQ(random_next(), next) << "nothing drawn";

  player_unit->abilities[ABIL_CONFUSION] = 5;
  uint32_t seed = 1;
  int second_dx = 0, second_dy = 0;
  for (;; ++seed) {
    SeedRandom(seed);
    const int dx = random_between(-1, 1), dy = random_between(-1, 1);
    if (dx != 0 || dy != 0) continue;
    second_dx = random_between(-1, 1);
    second_dy = random_between(-1, 1);
    if (second_dx != 0 || second_dy != 0) break;
  }
  SeedRandom(seed);
  confuse_direction(&dir);
  EXPECT_EQ(dir.dx, second_dx);
  EXPECT_EQ(dir.dy, second_dy);
  EXPECT_EQ(player_unit->dir[0].dx, second_dx);
  EXPECT_EQ(player_unit->dir[0].dy, second_dy);
}
