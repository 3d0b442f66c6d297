// Tints of the dungeon view: the red flash's colours and its restart, the darkness, the floor
// fade-in and the game-over fade with their timings at each frame step, with the visual
// effects off, and their labels.
#include "screen/tints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/run_values.h"
#include "dungeon/turn_phases.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "platform/kit_test_support.h"
#include "screen/startup.h"

namespace {

std::vector<int> replies;

int parent_message(TaskMsg* msg) {
  replies.push_back(msg->code);
  return 0;
}
const TaskType parent_type = {1, nullptr, nullptr, nullptr, parent_message, "parent"};

struct Bright {
  int r, g, b;
  bool operator==(const Bright&) const = default;
};
Bright bright() {
  const CompState s = comp_get_state();
  return {s.bright_r, s.bright_g, s.bright_b};
}

class Tints : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    font_40 = CreateFontToHandle("", 40, 5, 0, 0, -1, -1);
    task_system_init();
    replies.clear();
    effects_on = 1;
    frame_step = 1;
    std::memset(&unit, 0, sizeof unit);
    std::memset(&data, 0, sizeof data);
    unit.player = &data;
    player_unit = &unit;
    parent = task_create(nullptr, &parent_type, TASK_PASSIVE, nullptr, 0);
  }
  void TearDown() override {
    task_system_free();
    KitTest::TearDown();
    player_unit = nullptr;
    effects_on = 1;
    frame_step = 1;
  }

  // Frames until the parent hears something (at most limit), and what it heard.
  int frames_to_reply(int limit = 1000) {
    for (int frame = 1; frame <= limit; ++frame) {
      task_run_frame();
      if (!replies.empty()) return frame;
    }
    return -1;
  }

  Unit unit;
  PlayerData data;
  Task* parent = nullptr;
};

}  // namespace

// Green and blue fall to half and come back over 17 frame steps while red stays full; then the
// player's darkness is applied again and the flash rests, paused, until the next one.
TEST_F(Tints, RedFlashDipsAndRestoresTheDarkness) {
  data.darkness = 40;
  Task* flash = task_create(parent, &tas_scr_screenred, TASK_RUNNING, nullptr, 0);
  EXPECT_EQ(flash->state, TASK_PAUSED);
  task_run_frame();
  EXPECT_EQ(bright(), (Bright{255, 255, 255}));  // nothing while paused

  auto start_flash = [&] {
    task_resume(flash);
    task_send(parent, flash, SCREEN_RED_FLASH, nullptr, 0);
  };
  start_flash();
  std::vector<int> greens;
  for (int i = 0; i < 17; ++i) {
    task_run_frame();
    EXPECT_EQ(bright().r, 255);
    EXPECT_EQ(bright().g, bright().b);
    greens.push_back(bright().g);
  }
  EXPECT_EQ(greens, (std::vector<int>{255, 240, 224, 208, 192, 176, 160, 144, 128, 144, 160, 176,
                                      192, 208, 224, 240, 255}));
  task_run_frame();
  EXPECT_EQ(bright(), (Bright{215, 215, 215}));
  EXPECT_EQ(flash->state, TASK_PAUSED);

  // A second flash in the middle of one starts again from full.
  frame_step = 4;
  start_flash();
  task_run_frame();
  task_run_frame();
  EXPECT_EQ(bright().g, 192);  // 16 x 12
  task_send(parent, flash, SCREEN_RED_FLASH, nullptr, 0);
  task_run_frame();
  EXPECT_EQ(bright().g, 255);
  int frames = 1;
  while (flash->state == TASK_RUNNING && frames < 50) {
    task_run_frame();
    ++frames;
  }
  EXPECT_EQ(frames, 6);  // 16, 12, 8, 4, 0, then the darkness
  task_send(parent, flash, 55, nullptr, 0);  // other codes change nothing
  EXPECT_EQ(flash->state, TASK_PAUSED);
}

TEST_F(Tints, DarknessTasksApplyThePlayersDarkness) {
  for (const TaskType* type : {&tas_scr_screendark_b, &tas_scr_screendark_f}) {
    task_create(parent, type, TASK_RUNNING, nullptr, 0);
    data.darkness = 100;
    comp_set_bright(255, 255, 255);
    task_run_frame();
    EXPECT_EQ(bright(), (Bright{155, 155, 155})) << type->name;
    data.darkness = 0;
    task_run_frame();
    EXPECT_EQ(bright(), (Bright{255, 255, 255})) << type->name;
  }
}

// The fades answer after the same number of frame steps whatever the frame step, and also
// when the visual effects are off, which leave the brightness alone.
TEST_F(Tints, FadesAnswerOnTime) {
  const struct {
    const TaskType* fade;
    int frame_step, effects, frames, answer;
  } cases[] = {
      {&tas_scr_floor_move, 1, 1, 144, REPLY_NO_TURN},
      {&tas_scr_floor_move, 4, 1, 36, REPLY_NO_TURN},
      {&tas_scr_floor_move, 2, 0, 72, REPLY_NO_TURN},
      {&tas_scr_gameover, 1, 1, 161, RUN_OVER},
      {&tas_scr_gameover, 4, 1, 41, RUN_OVER},
      {&tas_scr_gameover, 1, 0, 161, RUN_OVER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fade->name << " frame step " << c.frame_step
                                    << " effects " << c.effects);
    frame_step = c.frame_step;
    effects_on = static_cast<uint8_t>(c.effects);
    data.state = RUN_STATE_NEW_FLOOR;
    comp_set_bright(255, 255, 255);
    replies.clear();
    Task* fade = task_create(parent, c.fade, TASK_RUNNING, nullptr, 0);
    EXPECT_EQ(frames_to_reply(), c.frames);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], c.answer);
    EXPECT_EQ(bright(), (Bright{255, 255, 255}));
    if (c.fade == &tas_scr_floor_move) {
      EXPECT_EQ(data.state, RUN_STATE_PLAYING);
    }
    task_kill(fade);  // the label goes with it
    task_run_frame();
    EXPECT_EQ(task_run_list_count(), 1);
  }
}

TEST_F(Tints, FadeBrightnessAlongTheWay) {
  // Floor fade-in: black for 16 frames, then rising by 2 per frame.
  task_create(parent, &tas_scr_floor_move, TASK_RUNNING, nullptr, 0);
  EXPECT_EQ(bright(), (Bright{0, 0, 0}));
  const struct {
    int frame, level;
  } floor_steps[] = {{1, 0}, {15, 0}, {16, 0}, {17, 2}, {100, 168}, {143, 254}};
  int frame = 0;
  for (const auto& s : floor_steps) {
    while (frame < s.frame) {
      task_run_frame();
      ++frame;
    }
    EXPECT_EQ(bright(), (Bright{s.level, s.level, s.level})) << "frame " << s.frame;
  }
  task_system_free();
  task_system_init();
  parent = task_create(nullptr, &parent_type, TASK_PASSIVE, nullptr, 0);

  // Game over: falling by 2 per frame to black, black for 32 frames.
  task_create(parent, &tas_scr_gameover, TASK_RUNNING, nullptr, 0);
  const struct {
    int frame, level;
  } over_steps[] = {{1, 253}, {50, 155}, {128, 0}, {129, 0}, {160, 0}};
  frame = 0;
  for (const auto& s : over_steps) {
    while (frame < s.frame) {
      task_run_frame();
      ++frame;
    }
    EXPECT_EQ(bright(), (Bright{s.level, s.level, s.level})) << "frame " << s.frame;
  }
  EXPECT_TRUE(replies.empty());
}

TEST_F(Tints, FloorLabels) {
  EXPECT_STREQ(floor_label(7), "地下７階");
  EXPECT_STREQ(floor_label(12), "地下１２階");
  EXPECT_STREQ(floor_label(30), "地下３０階");
}

// The labels are drawn white over the fading view, with the brightness the darkness task
// before them left: they do not fade with the map.
TEST_F(Tints, LabelsStayBrightWhileTheViewFades) {
  for (const TaskType* fade : {&tas_scr_floor_move, &tas_scr_gameover}) {
    SCOPED_TRACE(fade->name);
    floor_number = 12;
    data.darkness = 55;
    task_create(parent, &tas_scr_screendark_f, TASK_RUNNING, nullptr, 0);
    task_create(parent, fade, TASK_RUNNING, nullptr, 0);
    for (int i = 0; i < 140; ++i) {
      comp_clear();
      task_run_frame();
    }
    uint32_t brightest = 0;
    for (int y = 200; y < 250; ++y)
      for (int x = 150; x < 500; ++x) brightest = std::max(brightest, pixel_at(x, y));
    EXPECT_EQ(brightest, 0xC8C8C8u);  // white at 255 - 55
    task_system_free();
    task_system_init();
    parent = task_create(nullptr, &parent_type, TASK_PASSIVE, nullptr, 0);
  }
}
