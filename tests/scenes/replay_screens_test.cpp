// The replay list and the playback menu: the slot lines, cursor and page rules, the floor entry's
// parsing, and through the real program the save screen after a recorded run (name, cancel, a run
// that was not recorded), the load screen from the title, the menu button's short press during a
// playback, and floor jumps in a playback, also to a floor that the run reached by falling
// through a pit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "app/root.h"
#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "data/job_table.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/input.h"
#include "dungeon/menu_input.h"
#include "dungeon/replay_menu.h"
#include "dungeon/run_values.h"
#include "dungeon/state_hash.h"
#include "dungeon/turn.h"
#include "dungeon/units.h"
#include "files/course_label.h"
#include "files/replay.h"
#include "files/rules.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "scenes/replay_screens.h"
#include "scenes/title.h"
#include "screen/mes_window.h"
#include "screen/particles.h"
#include "screen/screen_particles.h"
#include "program_road.h"
#include "scratch_dir.h"
#include "platform/kit_test_support.h"

namespace fs = std::filesystem;

namespace {

std::string digits2(int n) {
  std::string s = fullwidth_digit(n / 10);
  s += fullwidth_digit(n % 10);
  return s;
}

TEST(ReplayList, SlotLinesShowNameCourseFloorJobsScoreTimeAndDate) {
  ReplayHeader h = {};
  h.course = 1;
  h.last_floor = 7;
  h.job = 2;
  h.second_job = JOB_NONE;
  h.score = 12345;
  h.play_ms = 3723000;  // 1:02:03
  h.date = 0;
  std::strcpy(h.name, "abc");
  char lines[3][REPLAY_LINE_BYTES];
  format_run_line(37, h, lines);
  EXPECT_EQ(std::string(lines[0]), digits2(37) + "．abc");
  const std::string label = course_label(1, 0);
  std::string pad;
  if (label.size() < 22)
    for (size_t i = 0; i < (23 - label.size()) / 2; ++i) pad += "　";
  EXPECT_EQ(std::string(lines[1]), label + pad + digits2(7) + "階  " + job_table[2].short_name);
  std::string score;
  for (int d : {0, 0, 0, 0, 0, 1, 2, 3, 4, 5}) score += fullwidth_digit(d);
  EXPECT_EQ(std::string(lines[2]).rfind("　　　" + score + "　　01：02：03　　", 0), 0u);

  // A cleared course, two jobs, an empty name.
  h.last_floor = course_table[1].floors + 1;
  h.second_job = 1;
  h.name[0] = '\0';
  format_run_line(5, h, lines);
  EXPECT_EQ(std::string(lines[0]), digits2(5) + "．");
  const std::string line2 = lines[1];
  EXPECT_NE(line2.find("クリア  "), std::string::npos);
  EXPECT_EQ(line2.substr(line2.size() - 10),
            std::string(job_table[2].abbreviation) + "＆" + job_table[1].abbreviation);
}

TEST(ReplayList, RowsWrapOrStopAndPagesTurnOnlySideways) {
  struct Case {
    int32_t row, page, dx, dy;
    bool repeat;
    int32_t row_after, page_after;
    bool turned;
  };
  const Case cases[] = {
      {0, 3, 0, -1, false, 9, 3, false},  // up from row 0 wraps on the same page
      {0, 3, 0, -1, true, 0, 3, false},   // a held key stops
      {9, 3, 0, 1, false, 0, 3, false},
      {9, 3, 0, 1, true, 9, 3, false},
      {4, 9, 1, 0, false, 4, 0, true},    // pages wrap
      {4, 0, -1, 0, false, 4, 9, true},
      {4, 0, -1, 0, true, 4, 0, false},   // a held side key turns no page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << " " << c.page << " " << c.dx << " " << c.dy << " " << c.repeat);
    ReplaySlots s = {};
    s.row = c.row;
    s.page = c.page;
    EXPECT_EQ(replay_cursor_move(&s, c.dx, c.dy, c.repeat), c.turned);
    EXPECT_EQ(s.row, c.row_after);
    EXPECT_EQ(s.page, c.page_after);
  }
}

TEST(PlaybackMenu, CursorAndFloorEntry) {
  EXPECT_EQ(replay_menu_cursor_move(5, 1, false), 0);
  EXPECT_EQ(replay_menu_cursor_move(5, 1, true), 5);
  EXPECT_EQ(replay_menu_cursor_move(0, -1, false), 5);
  EXPECT_EQ(replay_menu_cursor_move(0, -1, true), 0);
  struct Case {
    const char* text;
    int32_t floor;
    bool refused;
  };
  const Case cases[] = {{"3", 3, false}, {"12", 12, false}, {"13", 0, true}, {"0", 0, true},
                        {"1a", 0, true}, {"", 0, false},    {"05", 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool refused = false;
    EXPECT_EQ(replay_floor_parse(c.text, 12, &refused), c.floor);
    EXPECT_EQ(refused, c.refused);
  }
}

// ---- through the real program ------------------------------------------------------------------

class ReplayScreens : public ProgramRoad {
 protected:
  static constexpr int MAX_FRAMES = 3000;
  static Task* scene(const TaskType* type) { return task_find_child(root_task(), type); }
  bool run_until(const std::function<bool()>& done) { return ProgramRoad::run_until(done, MAX_FRAMES); }
  void press(int bits) {
    pad = bits;
    entry_loop(1);
    pad = 0;
    entry_loop(1);
  }
  static int decide_bits() { return static_cast<int>(key_map.pad_masks[KEYMAP_ATTACK]); }
  static int cancel_bits() { return static_cast<int>(key_map.pad_masks[KEYMAP_DASH]); }
  static int menu_bits() { return static_cast<int>(key_map.pad_masks[KEYMAP_MENU]); }

  // The recorded run saved in slot 1 and played back from the title.
  void start_playback() {
    replay_finish_header("");  // the header's last floor bounds the floor entry
    EXPECT_EQ(replay_save_file(1), 0);
    task_send(dungeon_task, root_task(), SCENE_TITLE_AFTER_RUN, nullptr, 0);
    EXPECT_EQ(replay_begin(REPLAY_PLAYING, "replay/zrv_rep01.dat"), 0);
    task_send(title(), root_task(), SCENE_NEW_RUN, nullptr, 0);
  }
  static Task* playback_menu() {
    Task* d = dispatcher();
    return d ? task_find_child(d, &tas_ctr_replay_menu) : nullptr;
  }
  // Whether an input reader runs anywhere: the dungeon's, a message window's key wait, a menu's.
  static bool reader_running(Task* task) {
    for (int i = 0; task && i < plist_count(task->children); i++) {
      Task* child = static_cast<Task*>(plist_get(task->children, i));
      if (child->type == &tas_exe_keyinput && child->state == TASK_RUNNING) return true;
      if (child->state != TASK_DEAD && reader_running(child)) return true;
    }
    return false;
  }
  // The viewer asks for the playback menu, which opens between two turns and stops the replay.
  Task* play_back_to_the_menu() {
    start_playback();
    pad = menu_bits();
    Task* menu = nullptr;
    const bool opened = run_until([&] { return (menu = playback_menu()) != nullptr; });
    pad = 0;
    if (!opened) return nullptr;
    entry_loop(1);
    return menu;
  }
  // Down to the floor move (entry 3) and the floor typed in; false when the cursor is elsewhere.
  bool enter_floor(Task* menu, const char* floor) {
    for (int i = 0; i < 3; i++) press(PAD_DOWN);
    if (*static_cast<int32_t*>(menu->work) != 3) return false;
    headless_queue_text_entry(floor, 1);
    press(decide_bits());
    return true;
  }
  // A recorded run of a few steps; its end goes on to the score screen.
  void record_run(int steps) {
    start_recorded_run(MAX_FRAMES);
    walk(steps, MAX_FRAMES);
  }
};

TEST_F(ReplayScreens, SaveScreenNamesAndWritesTheRunOrLeavesWithoutSaving) {
  record_run(2);
  Task* sender = dungeon_task;
  task_send(sender, root_task(), SCENE_REPLAY_SAVE, nullptr, 0);
  Task* save = scene(&tas_ctr_replaysave_control);
  ASSERT_NE(save, nullptr);
  ReplaySlots* s = static_cast<ReplaySlots*>(save->work);
  EXPECT_EQ(s->save_mode, 1);
  EXPECT_EQ(replay_particles, task_find_child(save, &tas_scr_event_particle));
  // Slot 12: page 1, row 2. A page turn leaves a sliding page behind.
  press(PAD_RIGHT);
  EXPECT_EQ(s->page, 1);
  EXPECT_EQ(s->slide_dir, -1);
  EXPECT_EQ(plist_count(event_particle_list(replay_particles)), 1);
  press(PAD_DOWN);
  press(PAD_DOWN);
  ASSERT_EQ(s->row, 2);

  // A cancelled name entry writes nothing and stays on the list.
  headless_queue_text_entry("x", 2);
  press(decide_bits());
  EXPECT_EQ(plist_count(event_particle_list(replay_particles)), 0);
  run_until([&] { return s->naming == 0; });
  EXPECT_FALSE(fs::exists("replay/zrv_rep12.dat"));
  ASSERT_EQ(scene(&tas_ctr_replaysave_control), save);

  headless_queue_text_entry("hero", 1);
  press(decide_bits());
  ASSERT_TRUE(run_until([] { return title() != nullptr; }));
  EXPECT_EQ(replay_log, nullptr);
  ReplayHeader h;
  ASSERT_EQ(replay_read_header(12, &h), 3);
  EXPECT_STREQ(h.name, "hero");

  // The load screen lists it and plays it back; an empty slot is refused.
  TitleState* t = static_cast<TitleState*>(title()->work);
  t->cursor = TITLE_REPLAY;
  press(decide_bits());
  Task* load = task_find_child(title(), &tas_ctr_replayload_control);
  ASSERT_NE(load, nullptr);
  s = static_cast<ReplaySlots*>(load->work);
  EXPECT_EQ(s->save_mode, 0);
  EXPECT_EQ(s->slot_used[12], 1);
  EXPECT_EQ(s->slot_used[11], 0);
  press(decide_bits());  // slot 0: empty
  EXPECT_EQ(task_find_child(title(), &tas_ctr_replayload_control), load);
  press(cancel_bits());  // back to the title, which listens again
  EXPECT_EQ(task_find_child(title(), &tas_ctr_replayload_control), nullptr);
  press(PAD_DOWN);
  EXPECT_EQ(t->cursor, TITLE_SETTINGS);
  t->cursor = TITLE_REPLAY;
  press(decide_bits());
  load = task_find_child(title(), &tas_ctr_replayload_control);
  press(PAD_RIGHT);
  press(PAD_DOWN);
  press(PAD_DOWN);
  rules_version = 1;
  press(decide_bits());
  ASSERT_NE(dungeon_task, nullptr);
  EXPECT_EQ(replay_state, REPLAY_PLAYING);
  EXPECT_EQ(rules_version, 3);
}

TEST_F(ReplayScreens, AShortPressOfTheMenuButtonOpensThePlaybackMenuAtTheEndOfThatTurn) {
  // Between two commands of a playback, a turn's phases take frames in which no reader runs: the
  // floor's fade-in, the monsters' turn, the message window. The viewer's press of the menu
  // button in any such frame, held for a single frame, still asks for the playback menu, which
  // opens when that turn is over instead of the next command being read (or after the next
  // turn, when the turn ended in the frame of the press); cancel goes on playing.
  frame_step = 1;  // a whole frame for every step of the fade-in and the message window
  record_run(10);
  const int32_t end_turn = player_unit->player->turn;
  const uint64_t end_hash = run_state_hash();
  start_playback();
  int presses = 0;
  // Up to the last turns: the menu opens and closes before the log is used up.
  auto before_the_end = [&] { return !player_unit || player_unit->player->turn < end_turn - 2; };
  for (int frame = 0; frame < MAX_FRAMES && before_the_end(); frame++) {
    if (!dispatcher() || replay_state != REPLAY_PLAYING || reader_running(root_task())) {
      entry_loop(1);
      continue;
    }
    SCOPED_TRACE(presses);
    Task* input = task_find_child(dispatcher(), &tas_ctr_dninput);
    int commands_asked = 0;
    pad = menu_bits();
    for (int f = 0; f < MAX_FRAMES && !playback_menu(); f++) {
      entry_loop(1);
      pad = 0;
      Task* now = task_find_child(dispatcher(), &tas_ctr_dninput);
      if (now && now != input) commands_asked++;
      input = now;
    }
    presses++;
    ASSERT_NE(playback_menu(), nullptr);
    EXPECT_LE(commands_asked, 1);
    entry_loop(1);  // the menu's reader starts
    press(cancel_bits());
    ASSERT_EQ(playback_menu(), nullptr);
    EXPECT_EQ(replay_state, REPLAY_PLAYING);
  }
  EXPECT_GE(presses, 3);
  ASSERT_TRUE(run_until([] { return replay_peek() == REPLAY_END && waiting(); }));
  EXPECT_EQ(player_unit->player->turn, end_turn);
  EXPECT_EQ(run_state_hash(), end_hash);
}

TEST_F(ReplayScreens, SaveScreenIsSkippedForARunThatWasNotRecordedAndCancelSavesNothing) {
  task_send(title(), root_task(), SCENE_REPLAY_SAVE, nullptr, 0);
  entry_loop(1);
  EXPECT_EQ(scene(&tas_ctr_replaysave_control), nullptr);
  EXPECT_NE(title(), nullptr);

  record_run(1);
  task_send(dungeon_task, root_task(), SCENE_REPLAY_SAVE, nullptr, 0);
  Task* save = scene(&tas_ctr_replaysave_control);
  ASSERT_NE(save, nullptr);
  task_send(task_find_child(save, &tas_ctr_selectinput), save, MENU_CANCEL, nullptr, 0);
  entry_loop(1);
  EXPECT_NE(title(), nullptr);
  EXPECT_FALSE(fs::exists("replay"));
}

TEST_F(ReplayScreens, PlaybackMenuJumpsBackToTheFirstFloorAsRecorded) {
  record_run(0);
  const int32_t x = player_unit->x, y = player_unit->y, first_turn = player_unit->player->turn;
  std::vector<int32_t> terrain;
  for (const MapCell& cell : floor_map) terrain.push_back(cell.terrain);
  walk(4, MAX_FRAMES);
  Task* menu = play_back_to_the_menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(replay_state, REPLAY_NONE);
  const int32_t turn_at_menu = player_unit->player->turn;
  EXPECT_GT(turn_at_menu, 0);

  // Floor move: "2" is past the recording, "1" restarts the first floor.
  ASSERT_TRUE(enter_floor(menu, "2"));
  run_until([&] { return task_find_child(menu, &tas_ctr_replay_menu_floor_move) == nullptr; });
  entry_loop(2);  // the menu's reader sees the key released
  EXPECT_EQ(menu->state, TASK_RUNNING);
  EXPECT_EQ(player_unit->player->turn, turn_at_menu);
  headless_queue_text_entry("1", 1);
  press(decide_bits());
  ASSERT_TRUE(run_until([&] { return replay_state == REPLAY_PLAYING; }));
  ASSERT_TRUE(run_until(waiting));  // the floor's first command, as in the recording
  EXPECT_EQ(floor_number, 1);
  EXPECT_EQ(player_unit->player->turn, first_turn);
  EXPECT_EQ(player_unit->x, x);
  EXPECT_EQ(player_unit->y, y);
  std::vector<int32_t> replayed;
  for (const MapCell& cell : floor_map) replayed.push_back(cell.terrain);
  EXPECT_EQ(replayed, terrain);
}

TEST_F(ReplayScreens, AJumpToAFloorReachedThroughAPitGoesOnWithTheRestOfThatTurn) {
  // The run falls through a pit on its first step, so floor 2's change is recorded in the middle
  // of a turn (argument 1), and it walks on there. Jumping to floor 2 from the playback menu
  // rebuilds the floor from its records and hands the dispatcher TURN_GATHER_DONE: the turn of
  // the fall goes on with its phases after the underfoot phase, as when it was recorded, so the
  // first command on floor 2 and the end of the run find the state the recording had.
  record_run(0);
  // A pit on a free neighbour, stepped on; an unnoticed trap fires 4 times in 5, so a new pit is
  // laid until the fall comes.
  struct Step {
    int bits, dx, dy;
  };
  const Step steps[] = {{PAD_DOWN, 0, 1}, {PAD_UP, 0, -1}, {PAD_LEFT, -1, 0}, {PAD_RIGHT, 1, 0}};
  for (int attempt = 0; attempt < 12 && floor_number == 1; attempt++) {
    const Step* step = nullptr;
    for (const Step& s : steps) {
      const int x = player_unit->x + s.dx, y = player_unit->y + s.dy;
      if (unit_can_enter(player_unit, x, y) && !unit_at_cell(x, y, nullptr) && !floor_object_at(x, y)) {
        step = &s;
        break;
      }
    }
    ASSERT_NE(step, nullptr);
    FloorObject* pit = trap_create(8);
    pit->x = player_unit->x + step->dx;
    pit->y = player_unit->y + step->dy;
    plist_append(floor_objects, pit);
    const int32_t start = player_unit->player->turn;
    pad = step->bits;
    run_until([&] { return player_unit->player->turn > start || floor_number == 2; });
    pad = 0;
    ASSERT_TRUE(run_until(waiting));
  }
  ASSERT_EQ(floor_number, 2);
  const int32_t arrival_turn = player_unit->player->turn, arrival_x = player_unit->x, arrival_y = player_unit->y;
  const uint64_t arrival_hash = run_state_hash();
  walk(3, MAX_FRAMES);
  const int32_t end_turn = player_unit->player->turn;
  const uint64_t end_hash = run_state_hash();
  Task* menu = play_back_to_the_menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(enter_floor(menu, "2"));
  ASSERT_TRUE(run_until([&] { return replay_state == REPLAY_PLAYING; }));
  ASSERT_TRUE(run_until(waiting));
  EXPECT_EQ(floor_number, 2);
  EXPECT_EQ(player_unit->player->turn, arrival_turn);
  EXPECT_EQ(player_unit->x, arrival_x);
  EXPECT_EQ(player_unit->y, arrival_y);
  EXPECT_EQ(run_state_hash(), arrival_hash);
  ASSERT_TRUE(run_until([&] { return replay_peek() == REPLAY_END && waiting(); }));
  EXPECT_EQ(player_unit->player->turn, end_turn);
  EXPECT_EQ(run_state_hash(), end_hash);
}


TEST_F(ReplayScreens, AtTheFastestPlaybackDamageNumbersAndMessagesLastOnlyTheirFrames) {
  // Fast playback (no key held) at frame step 4 runs a walking turn in a frame, so the game's
  // clocks, counted in frame steps, let a number or a message outlast many turns; they must not
  // outlast their frames. A damage number lives 50 frame steps, 4 a frame: after its first
  // update 46 are left, after its 12th 2, and its 13th update removes it, so it is drawn in at
  // most 12 frames. A shown message has 500 frame steps, 4 a frame: drawn in at most 125 frames
  // unless something is shown again.
  start_recorded_run(MAX_FRAMES);
  // The player roams, keeping on in one direction while it can, and strikes a monster that
  // stands in its way: blows land and the window speaks.
  struct Step {
    int bits, dx, dy;
  };
  const Step steps[] = {{PAD_DOWN, 0, 1}, {PAD_RIGHT, 1, 0}, {PAD_UP, 0, -1}, {PAD_LEFT, -1, 0}};
  int heading = 0;
  // It stops while it still has a third of its HP, so that the recording ends at a command.
  for (int i = 0; i < 150 && waiting() && 3 * player_unit->hp > player_unit->max_hp; ++i) {
    const Step& ahead = steps[heading];
    const Unit* foe = unit_at_cell(player_unit->x + ahead.dx, player_unit->y + ahead.dy, player_unit);
    int bits = foe != nullptr ? decide_bits() : 0;  // it faces the way it last stepped
    for (int k = 0; k < 4 && bits == 0; ++k) {
      const Step& s = steps[(heading + k) % 4];
      const int x = player_unit->x + s.dx, y = player_unit->y + s.dy;
      if (unit_can_enter(player_unit, x, y) && !unit_at_cell(x, y, nullptr)) {
        bits = s.bits;
        heading = (heading + k) % 4;
      }
    }
    ASSERT_NE(bits, 0);
    const int32_t start = player_unit->player->turn;
    pad = bits;
    run_until([&] { return player_unit == nullptr || player_unit->player->turn > start; });
    pad = 0;
    // A page of messages waits for a key before the next command.
    for (int wait = 0; wait < 20 && dungeon_task != nullptr && !ProgramRoad::run_until(waiting, 200); ++wait)
      press(decide_bits());
  }
  // Then it holds the rest key for 1,200 frames, which once a foe is near spend no turn: a quiet
  // stretch in which the last message runs out.
  pad = static_cast<int>(key_map.pad_masks[KEYMAP_REST]);
  for (int frame = 0; frame < 1200 && dungeon_task != nullptr; ++frame) entry_loop(1);
  pad = 0;
  for (int wait = 0; wait < 20 && dungeon_task != nullptr && !ProgramRoad::run_until(waiting, 200); ++wait)
    press(decide_bits());
  ASSERT_TRUE(dungeon_task != nullptr && waiting());
  start_playback();
  ASSERT_TRUE(run_until([] { return dispatcher() != nullptr && replay_state == REPLAY_PLAYING; }));
  ASSERT_EQ(frame_step, 4);
  struct Number {
    int32_t life;
    int frames;     // drawn
    int32_t turn;   // when it came
  };
  std::map<const Particle*, Number> numbers;
  int numbers_seen = 0, longest_number = 0, number_turns = 0;
  int shows = 0, longest_message = 0, message_frames = 0, message_turns = 0;
  int32_t last_timer = 0, shown_turn = 0;
  for (int frame = 0; frame < 40 * MAX_FRAMES && !(replay_peek() == REPLAY_END && waiting()); ++frame) {
    entry_loop(1);
    const int32_t turn = player_unit != nullptr ? player_unit->player->turn : 0;
    std::map<const Particle*, Number> now;
    if (particle_front_task != nullptr) {
      const PtrList* list = particle_layer_list(particle_front_task);
      for (int i = 0; i < list->count; ++i) {
        const Particle* p = static_cast<const Particle*>(list->items[i]);
        // A damage number: rising one pixel a frame step, unfaded, unblended.
        if (p->vy != -1024 || p->ay != 0 || p->blend != BLEND_NONE || p->alpha_step != 0 || p->life_step != 1) continue;
        auto before = numbers.find(p);
        Number n = {p->life, 1, turn};
        if (before != numbers.end() && p->life < before->second.life) {  // else a new one in its place
          n.frames = before->second.frames + 1;
          n.turn = before->second.turn;
        } else {
          ++numbers_seen;
        }
        longest_number = std::max(longest_number, n.frames);
        number_turns = std::max(number_turns, turn - n.turn);
        now[p] = n;
      }
    }
    numbers = now;
    if (mes_window_task != nullptr) {
      const MesWindow* w = static_cast<const MesWindow*>(mes_window_task->work);
      if (w->timer >= last_timer) {  // not running down: shown (again), or waiting for a key
        ++shows;
        message_frames = 0;
        shown_turn = turn;
      }
      if (!w->waiting && !w->scrolling && w->timer > 0) {
        longest_message = std::max(longest_message, ++message_frames);
        message_turns = std::max(message_turns, turn - shown_turn);
      }
      last_timer = w->timer;
    }
  }
  ASSERT_TRUE(replay_peek() == REPLAY_END && waiting());
  EXPECT_EQ(replay_fast_forward, 1);  // no key was held: fast all the way
  EXPECT_GT(numbers_seen, 0);  // the run had blows
  EXPECT_GT(shows, 0);
  EXPECT_LE(longest_number, 12);
  EXPECT_LE(longest_message, 125);
  std::printf("damage numbers %d, drawn at most %d frames, over up to %d turns; a message drawn at most %d "
              "frames, over up to %d turns\n",
              numbers_seen, longest_number, number_turns, longest_message, message_turns);
}

}  // namespace
