// The input reader on its own: device bits and key map to commands with their held variants,
// the shared held state, the turn key's diagonal hold, the input lock, recording, and playback
// with its fast and normal speeds and the menu request.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/task.h"
#include "core/task_types.h"
#include "data/skill_table.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/input.h"
#include "dungeon/units.h"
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
