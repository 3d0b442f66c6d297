// The message window: how many key waits a turn's messages take, when the asker gets its
// reply, the scroll's pace and the colour carried across a scroll.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "screen/mes_log.h"
#include "screen/mes_window.h"
#include "platform/kit_test_support.h"

namespace {

std::vector<int> replies;

int asker_message(TaskMsg* msg) {
  replies.push_back(msg->code);
  return 0;
}
const TaskType asker_type = {1, nullptr, nullptr, nullptr, asker_message, "asker"};

constexpr int REPLY = 20;

class MesWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    select_headless_without_drawing();
    ASSERT_EQ(KitStartup(), 0);
    task_system_init();
    replies.clear();
    mes_log_clear();
    frame_step = 1;
    asker = task_create(nullptr, &asker_type, TASK_PASSIVE, nullptr, 0);
    window = task_create(nullptr, &tas_scr_textput, TASK_RUNNING, nullptr, 0);
    task_run_frame();
  }
  void TearDown() override {
    task_kill(window);
    task_kill(asker);
    task_run_frame();
    EXPECT_EQ(mes_window_task, nullptr);
    task_system_free();
    KitShutdown();
    frame_step = 1;
  }
  MesWindow* state() { return static_cast<MesWindow*>(window->work); }
  Task* key_wait() { return task_find_child(window, &tas_exe_keyinput); }
  void press(int code = 128) { task_send(key_wait(), window, code, nullptr, 0); }

  // Flushes, answers every key wait at once and counts them; -1 if no reply comes.
  int key_waits_until_reply() {
    mes_flush(asker, REPLY);
    int waits = 0;
    for (int frame = 0; frame < 2000 && replies.empty(); ++frame) {
      if (key_wait() != nullptr && !state()->scrolling) {
        ++waits;
        press();
      }
      task_run_frame();
    }
    return replies.empty() ? -1 : waits;
  }

  Task* asker = nullptr;
  Task* window = nullptr;
};

// "メッセージ" with a number: one line each.
std::string message(int n) { return "メッセージ" + std::to_string(n); }

TEST_F(MesWindowTest, KeyWaitsPerNumberOfLines) {
  struct Case {
    int messages;
    int long_messages;  // 60 columns each: two lines
    bool wait_key;
    int waits;
  };
  const Case cases[] = {
      {0, 0, false, 0}, {1, 0, false, 0}, {3, 0, false, 0}, {4, 0, false, 1},
      {6, 0, false, 1}, {7, 0, false, 2}, {10, 0, false, 3}, {0, 2, false, 1},
      {1, 1, false, 0}, {0, 0, true, 1},  {3, 0, true, 1},  {4, 0, true, 2},
  };
  const std::string long_text(60, '5');
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.messages) + " + " + std::to_string(c.long_messages) +
                 (c.wait_key ? " and a final wait" : ""));
    replies.clear();
    mes_clear();
    for (int i = 0; i < c.long_messages; ++i) mes_add(long_text.c_str());
    for (int i = 0; i < c.messages; ++i) mes_add(message(i).c_str());
    if (c.wait_key) mes_wait_key();
    EXPECT_EQ(key_waits_until_reply(), c.waits);
    EXPECT_EQ(replies, std::vector<int>{REPLY});
    EXPECT_EQ(key_wait(), nullptr);
  }
}

TEST_F(MesWindowTest, ScrollsOneLineIn24PixelsAtFourPerFrameStep) {
  for (int step : {1, 2, 4}) {
    SCOPED_TRACE(step);
    frame_step = step;
    replies.clear();
    mes_clear();
    for (int i = 0; i < 7; ++i) mes_add(message(i).c_str());
    mes_flush(asker, REPLY);
    ASSERT_NE(key_wait(), nullptr);
    press();
    // Three lines scroll in, one after another, then the next key wait.
    int frames = 0;
    while (key_wait() == nullptr && frames < 100) {
      task_run_frame();
      ++frames;
    }
    EXPECT_EQ(frames, 3 * ((24 + 4 * step - 1) / (4 * step)));
    EXPECT_TRUE(replies.empty());
    press();
    frames = 0;
    while (replies.empty() && frames < 100) {
      task_run_frame();
      ++frames;
    }
    EXPECT_EQ(frames, (24 + 4 * step - 1) / (4 * step));
    // The log keeps the last page, each dropped line leaving its colour code behind.
    EXPECT_EQ(std::string(state()->turn_log),
              "@7" + message(4) + "?" + message(5) + "?" + message(6) + "?");
  }
}

TEST_F(MesWindowTest, ScrolledLineKeepsItsColour) {
  // Red text over two lines: after the first line scrolls away, the log starts red.
  std::string red = "@1" + std::string(50, '1') + "222@7";
  mes_add(red.c_str());
  mes_add(message(1).c_str());
  mes_add(message(2).c_str());
  mes_flush(asker, REPLY);
  press();
  while (replies.empty()) task_run_frame();
  EXPECT_EQ(std::string(state()->turn_log), "@1222@7?" + message(1) + "?" + message(2) + "?");
}

TEST_F(MesWindowTest, OnlyDecideAndCancelEndAKeyWait) {
  for (int i = 0; i < 3; ++i) mes_add(message(i).c_str());
  mes_wait_key();
  mes_flush(asker, 18);
  for (int code : {129, 130, 131, 133, 77}) {
    press(code);
    EXPECT_NE(key_wait(), nullptr) << code;
  }
  EXPECT_TRUE(replies.empty());
  press(132);
  EXPECT_EQ(key_wait(), nullptr);
  EXPECT_EQ(replies, std::vector<int>{18});
}

TEST_F(MesWindowTest, ShowsATextForFiveHundredFrameUnits) {
  mes_show("ヘルプ");
  EXPECT_STREQ(state()->shown_text, "ヘルプ");
  frame_step = 4;
  int frames = 0;
  while (state()->timer > 0) {
    task_run_frame();
    ++frames;
  }
  EXPECT_EQ(frames, 125);
  // The log is shown by a flush; a short one answers at once and stays on display.
  mes_add(message(1).c_str());
  mes_flush(asker, REPLY);
  EXPECT_EQ(replies, std::vector<int>{REPLY});
  EXPECT_EQ(std::string(state()->shown_text), message(1) + "?");
  EXPECT_EQ(state()->timer, MES_TIMER_SHOW);
}

TEST_F(MesWindowTest, LogIsCutAtItsCapacity) {
  std::string line(1000, '7');
  for (int i = 0; i < 12; ++i) mes_add(line.c_str());
  EXPECT_EQ(std::strlen(state()->turn_log), static_cast<size_t>(MES_LOG_SIZE - 1));
  mes_flush(asker, REPLY);
  EXPECT_EQ(std::strlen(state()->shown_text), static_cast<size_t>(MES_SHOWN_SIZE - 1));
}

TEST(MesWindowAbsent, FunctionsDoNothingWithoutAWindow) {
  ASSERT_EQ(mes_window_task, nullptr);
  mes_show("a");
  mes_add("a");
  mes_clear();
  mes_wait_key();
  mes_flush(nullptr, 20);
}

}  // namespace

namespace {

// A bare player record for the turn counter and the dash-stop flag.
Unit test_player{};
PlayerData test_player_data{};

class MesWindowTurns : public MesWindowTest {
 protected:
  void SetUp() override {
    MesWindowTest::SetUp();
    test_player = Unit{};
    test_player_data = PlayerData{};
    test_player.player = &test_player_data;
    player_unit = &test_player;
  }
  void TearDown() override {
    player_unit = nullptr;
    MesWindowTest::TearDown();
  }
};

TEST_F(MesWindowTurns, LogFollowsThePlayersTurnAndStopsADash) {
  test_player_data.turn = 5;
  for (int i = 0; i < 5; ++i) mes_add(message(i).c_str());
  EXPECT_EQ(test_player_data.dash_stop, 1);
  // Flushed a turn later: dropped, answered at once.
  test_player_data.turn = 6;
  mes_flush(asker, REPLY);
  EXPECT_EQ(replies, std::vector<int>{REPLY});
  EXPECT_STREQ(state()->turn_log, "");
  // A message of a new turn replaces the old turn's log.
  test_player_data.turn = 7;
  mes_add(message(1).c_str());
  test_player_data.turn = 8;
  mes_add(message(2).c_str());
  EXPECT_EQ(std::string(state()->turn_log), message(2) + "?");
  // The transcript keeps everything said.
  EXPECT_EQ(mes_log_text().size(), 7 * (message(0).size() + 1));
}

}  // namespace
