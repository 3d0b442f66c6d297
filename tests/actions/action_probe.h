// For tests of actions: a parent that records what it is told and kills the sender, as every
// real parent does, an effect that records whom it reached and answers at once, and a fixture
// with the player on the small floor and that parent ready.
#pragma once

#include <vector>

#include "actions/action.h"
#include "core/task.h"
#include "dungeon/floor_objects.h"
#include "../dungeon/dungeon_fixture.h"

inline std::vector<int> replies;

inline int killing_probe_message(TaskMsg* msg) {
  replies.push_back(msg->code);
  if (msg->sender) task_kill(msg->sender);
  return 0;
}

inline const TaskType killing_probe = {1, nullptr, nullptr, nullptr, killing_probe_message, "killing probe"};

struct RecordedHit {
  const TaskType* effect;  // the recorder type that was started
  Unit* user;
  Unit* target;
  int item_kind;    // -1 without an item
  uint32_t frame;   // scheduler frame of the start
};

inline std::vector<RecordedHit> hits;

inline int record_init(Task* task) {
  const EffectParams* e = work_as<EffectParams>(task);
  hits.push_back({task->type, e->user, e->target, item_kind(e->item), task_frame_count()});
  task_send(task, task->parent, e->done_code, nullptr, 0);
  return 0;
}

// Two recorders, so that a test can tell which of two effects reached a unit.
inline const TaskType recorder = {0, record_init, nullptr, nullptr, nullptr, "recorder"};
inline const TaskType ring_recorder = {0, record_init, nullptr, nullptr, nullptr, "ring recorder"};

// The small floor with the player and a killing probe to parent the tasks under test; the
// probe's replies and the recorders' hits start empty.
class KillingProbeFixture : public DungeonFixture {
 protected:
  void SetUp() override {
    DungeonFixture::SetUp();
    task_system_init();
    probe = task_create(nullptr, &killing_probe, TASK_PASSIVE, nullptr, 0);
    replies.clear();
    hits.clear();
    make_player();
  }
  void TearDown() override {
    task_kill(probe);
    task_run_frame();
    DungeonFixture::TearDown();
  }
  void reset() {
    TearDown();
    SetUp();
  }
  // The player out of sight, in a corridor far from the room.
  void player_away() {
    for (int x = 58; x <= 62; x++) map_set_tile(x, 45, TERRAIN_CORRIDOR);
    place(player_unit, 60, 45);
  }

  Task* probe = nullptr;
};
