#include "harness.h"

#include "bot.h"
#include "coverage.h"

#include <time.h>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/root.h"
#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/ability_table.h"
#include "data/job_table.h"
#include "dungeon/conditions.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/input.h"
#include "dungeon/replay_menu.h"
#include "dungeon/run_values.h"
#include "dungeon/state_hash.h"
#include "dungeon/units.h"
#include "files/keymap.h"
#include "files/replay.h"
#include "files/rules.h"
#include "files/settings.h"
#include "files/suspend.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

// A run that shows no turn boundary for this many frames is stuck; so is one whose turn
// boundaries keep coming for this many commands while no turn passes (every command refused).
constexpr long STALL_FRAMES = 50000;
constexpr long STALL_COMMANDS = 5000;

// ---- the session --------------------------------------------------------------------------

SessionResult* current = nullptr;
long frames_since_turn = 0;
bool hashing = true;  // off: turns are counted but no trace is kept (timing playback)
bool windowed = false;  // the session runs in a window on the SDL backend
// A continued run comes back to the command wait it was saved at, perhaps through more than one
// input task, before any new command is read; its playback reads on through the save's records
// at that wait instead. Those lines (the saved turn at the record count after the save) are left
// out. -1: no run was continued.
int32_t resumed_turn = -1, resumed_records = -1;
// Turn boundaries in a row at the same game turn.
int32_t boundary_turn = -1;
long boundaries_at_turn = 0;
// A guided run: at the start of every command read the driver helps the player (guided_aid). It
// does so in the run and in each of its playbacks alike, so their traces still compare.
bool guided_aids = false;
constexpr int32_t GUIDED_MAX_HP = 999;  // the stats' cap

// The guided aid, at the start of a command read and of a floor: HP raised to the stats' cap and,
// with MP, given back in full, and the player invincible and revived, as those conditions make it,
// should a blow kill outright all the same (a vital strike or the dark deals the stats' cap,
// whatever the defence). The two are kept as lasting charges rather than as timed conditions: they
// never run out between two command reads however many turns pass, and the monsters that answer
// the player's timed conditions (the dragons) fight it as they would fight a player without them.
// The aid lives in the run's own state, which saves and floor snapshots keep, and it is the same
// at every command read, so a playback, from the start, from a floor or from a save, sees the
// same run.
void guided_aid() {
  Unit* u = player_unit;
  bool changed = false;
  for (int id : {ABIL_INVINCIBLE, ABIL_REVIVE}) {
    int32_t& charges = u->player->charge_abilities[id];
    if (charges == 0) {
      charges = 1;
      changed = true;
    }
  }
  if (changed) unit_recompute_abilities(u);
  if (u->max_hp < GUIDED_MAX_HP) u->max_hp = GUIDED_MAX_HP;
  u->hp = u->max_hp;
  u->mp = u->max_mp;
}

void on_trace(int event) {
  if (!current || !player_unit) return;
  const int32_t turn = player_unit->player->turn;
  // Also at a floor's start, which clears the player's conditions: a fall through a pit goes on
  // with the rest of its turn there before the next command read.
  if (guided_aids && !player_unit->defeated) guided_aid();
  if (event == TRACE_TURN) {
    frames_since_turn = 0;
    boundaries_at_turn = turn == boundary_turn ? boundaries_at_turn + 1 : 0;
    boundary_turn = turn;
    if (turn == resumed_turn && replay_count == resumed_records) return;
    current->turns += 1;
  }
  if (event != TRACE_TURN) current->floor_starts += 1;
  if (floor_number > current->floors) current->floors = floor_number;
  coverage_observe(event);
  if (!hashing) return;
  std::string fault;
  TraceLine line = {event == TRACE_TURN ? 'T' : 'F', turn, floor_number, replay_count, run_trace_state(&fault)};
  current->trace.push_back(line);
  if (current->fault.empty()) {
    if (!fault.empty()) {
      char where[64];
      std::snprintf(where, sizeof where, " (turn %d, floor %d)", line.turn, line.floor);
      current->fault = fault + where;
    }
  }
}

void boot(int frame_step_value, bool window = false) {
  windowed = window;
  if (window) {
    kit_select_backend(KitBackend::Sdl);
  } else {
    kit_select_backend(KitBackend::Headless);
    HeadlessConfig config;
    config.draw = false;
    headless_configure(config);
    headless_reset();
  }
  input_reset();
  entry_start();
  frame_step = frame_step_value;
}

void shut_down() {
  headless_set_input(nullptr);
  run_trace_hook = nullptr;
  current = nullptr;
  guided_aids = false;
  coverage_begin(nullptr);
  // The settings file stays as it was: every session of a soak starts from the same one.
  if (root_task()) entry_finish(false);
  replay_free();
  replay_state = 0;
  replay_recording = 0;
}

bool start_scene() {
  Task* title = task_find_child(root_task(), &tas_ctr_title);
  if (!title) return false;
  task_send(title, root_task(), SCENE_NEW_RUN, nullptr, 0);
  return dungeon_task != nullptr;
}

// The task tree, one task a line, for a stalled run's report.
void print_tasks(const Task* task, int depth) {
  if (!task) return;
  std::fprintf(stderr, "%*s%d %s\n", 2 * depth, "", task->state, task->type ? task->type->name : "?");
  if (!task->children) return;
  for (int i = 0; i < task->children->count; i++)
    print_tasks(static_cast<const Task*>(task->children->items[i]), depth + 1);
}

// Runs frames until `done`, the stall limit or the end of the run; false on a stall.
template <typename Done>
bool run_frames(SessionResult* r, Done done) {
  frames_since_turn = 0;
  boundaries_at_turn = 0;
  double start = harness_clock();
  bool ok = true;
  while (!done()) {
    if (entry_loop(1) == 0 || (windowed && ProcessMessage() == -1)) {  // the window was closed
      ok = false;
      break;
    }
    r->frames += 1;
    frames_since_turn += 1;
    if (boundaries_at_turn > STALL_COMMANDS) {
      r->stalled = true;
      std::fprintf(stderr, "stalled: %ld commands in a row at turn %d spent no turn\n", boundaries_at_turn,
                   boundary_turn);
      ok = false;
      break;
    }
    if (frames_since_turn > STALL_FRAMES) {
      r->stalled = true;
      std::fprintf(stderr, "stalled with these tasks (state, type):\n");
      print_tasks(root_task(), 1);
      ok = false;
      break;
    }
  }
  r->play_seconds += harness_clock() - start;
  return ok;
}

double seconds_since(double start) { return harness_clock() - start; }

}  // namespace

double harness_clock() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string trace_line_text(const TraceLine& line) {
  char text[96];
  std::snprintf(text, sizeof text, "%c %d %d %d %016" PRIx64, line.kind, line.turn, line.floor, line.records,
                line.hash);
  return text;
}

bool trace_write(const std::vector<TraceLine>& trace, const char* path) {
  std::FILE* f = std::fopen(path, "w");
  if (!f) return false;
  for (const TraceLine& line : trace) std::fprintf(f, "%s\n", trace_line_text(line).c_str());
  return std::fclose(f) == 0;
}

long trace_first_difference(const std::vector<TraceLine>& a, const std::vector<TraceLine>& b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; i++)
    if (trace_line_text(a[i]) != trace_line_text(b[i])) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

namespace {

// At a command wait: the dungeon's input task reads the player's next command.
bool at_command() {
  Task* reader = running_reader(root_task());
  return reader && reader->parent && reader->parent->type == &tas_ctr_dninput;
}

// Saves the run in progress as save-and-quit does, ends the program, starts it again and
// continues the run from the title with the same bot; false when the run does not come back.
bool suspend_and_continue(PlayerBot& bot, int frame_step_value, const char* keep_save) {
  if (suspend_save() != 0) return false;
  if (keep_save) {
    std::FILE* from = std::fopen(SUSPEND_FILE, "rb");
    std::FILE* to = std::fopen(keep_save, "wb");
    char buffer[65536];
    size_t n;
    while (from && to && (n = std::fread(buffer, 1, sizeof buffer, from)) > 0) std::fwrite(buffer, 1, n, to);
    if (from) std::fclose(from);
    if (to) std::fclose(to);
  }
  resumed_turn = player_unit->player->turn;
  resumed_records = replay_count;
  headless_set_input(nullptr);
  run_trace_hook = nullptr;
  entry_finish(false);
  replay_free();
  replay_state = 0;
  replay_recording = 0;
  boot(frame_step_value);
  bot.release();
  headless_set_input([&bot](uint64_t, HeadlessInput& in) { bot.frame(in); });
  run_trace_hook = on_trace;
  Task* title = task_find_child(root_task(), &tas_ctr_title);
  if (!title) return false;
  task_send(title, root_task(), SCENE_CONTINUE, nullptr, 0);
  return dungeon_task != nullptr;
}

// What the bot types when a text box asks for an item's name, one answer per box in turn:
// full-width names, digits and brackets, half-width letters (refused), the shop's price name and
// cancelled entries.
void queue_typed_names(PlayerBot& bot) {
  static const char* const NAMES[] = {"ヤクソウ", "１２(3)", "ABC", "\\", "テスト", "ナゾ－１", ""};
  constexpr int COUNT = sizeof NAMES / sizeof NAMES[0];
  for (int i = 0; i < 64; i++) {
    const int k = bot.below(COUNT);
    headless_queue_text_entry(NAMES[k], NAMES[k][0] == '\0' ? 2 : 1);
  }
}

}  // namespace

int harness_play(const PlayOptions& o, const char* record_path, SessionResult* r) {
  double start = harness_clock();
  boot(o.frame_step);
  PlayerBot bot(o.bot_seed, o.guided);
  queue_typed_names(bot);
  headless_set_input([&bot](uint64_t, HeadlessInput& in) { bot.frame(in); });
  hash_unit_targets = o.suspend_turn <= 0;
  guided_aids = o.guided;
  coverage_begin(o.coverage);
  current = r;
  run_trace_hook = on_trace;
  course = o.course;
  job = o.job;
  second_job = o.second_job;
  extra2_seed = o.seed & 0x7FFF;
  rules_version = 3;
  SeedRandom(o.seed);
  replay_begin(REPLAY_RECORDING, nullptr);
  int status = 0;
  if (start_scene()) {
    // The run stops at a command wait: turns that read no input (a berserk player acting on its
    // own) go on until the next one, as they do in its playback once the log is used up.
    auto over = [&] { return (r->turns >= o.turns && at_command()) || !dungeon_task || !r->fault.empty(); };
    if (o.suspend_turn > 0) {
      run_frames(r, [&] { return over() || (r->turns >= o.suspend_turn && at_command()); });
      if (!over() && !r->stalled) {
        r->resumed = suspend_and_continue(bot, o.frame_step, o.keep_save);
        if (!r->resumed) r->fault = "the saved run did not continue";
      }
    }
    if (!r->stalled) run_frames(r, over);
    r->run_over = dungeon_task == nullptr;
    r->cleared = r->run_over && r->fault.empty() && !r->stalled && floor_number > last_floor;
    // A cleared run goes on through the score screen to the top-10 entry, which hands over to
    // the replay save screen.
    if (r->cleared) {
      ScoreEntry before[TOP_SCORE_COUNT];
      std::memcpy(before, top_scores[course], sizeof before);
      long frames_left = STALL_FRAMES;
      run_frames(r, [&] { return --frames_left < 0 || task_find_child(root_task(), &tas_ctr_replaysave_control); });
      r->scored = task_find_child(root_task(), &tas_ctr_replaysave_control) != nullptr &&
                  std::memcmp(before, top_scores[course], sizeof before) != 0;
    }
    if (o.coverage) {
      o.coverage->add("course runs " + std::to_string(o.course));
      o.coverage->add("job runs " + std::to_string(o.job));
      if (o.second_job != JOB_NONE) o.coverage->add("second job runs " + std::to_string(o.second_job));
      if (r->cleared) o.coverage->add("course cleared " + std::to_string(o.course));
      if (r->scored) o.coverage->add("course score " + std::to_string(o.course));
    }
    // The header finished as the replay save screen finishes it: the last floor bounds the
    // playback's floor jump.
    replay_finish_header("");
    if (record_path && replay_save_path(record_path) != 0) status = -1;
  } else {
    r->fault = "the title did not start the run";
  }
  shut_down();
  hashing = true;
  resumed_turn = resumed_records = -1;
  hash_unit_targets = true;
  r->seconds = seconds_since(start);
  return status;
}

namespace {

// Presses, during playback, what a viewer presses to jump to a floor: the menu button until the
// playback menu opens, the cursor down to the floor entry, decide; the floor number is the text
// entry's queued answer. Nothing once the entry has been decided.
struct FloorJumpPresses {
  bool chosen = false;
  bool pressed_last = false;

  static Task* find(Task* task, const TaskType* type) {
    for (int i = 0; task && i < plist_count(task->children); i++) {
      Task* child = static_cast<Task*>(plist_get(task->children, i));
      if (child->state == TASK_DEAD) continue;
      if (child->type == type) return child;
      if (Task* found = find(child, type)) return found;
    }
    return nullptr;
  }

  void frame(HeadlessInput& in) {
    if (chosen) return;
    Task* menu = find(root_task(), &tas_ctr_replay_menu);
    if (!menu) {
      in.pad = static_cast<int>(key_map.pad_masks[KEYMAP_MENU]);  // read with the next record
      return;
    }
    if (pressed_last) {  // every press starts from released buttons
      pressed_last = false;
      return;
    }
    const int32_t cursor = menu->work ? *static_cast<const int32_t*>(menu->work) : 0;
    in.pad = cursor < REPLAY_MENU_FLOOR_ENTRY ? PAD_DOWN : static_cast<int>(key_map.pad_masks[KEYMAP_ATTACK]);
    chosen = cursor >= REPLAY_MENU_FLOOR_ENTRY;
    pressed_last = true;
  }
};

}  // namespace

int harness_replay(const char* path, const ReplayOptions& o, SessionResult* r) {
  double start = harness_clock();
  hashing = o.trace;
  hash_unit_targets = o.hash_targets;
  guided_aids = o.guided;
  boot(o.frame_step, o.window);
  // Holding the dash button keeps playback at normal speed; nothing else is pressed.
  if (o.normal_speed && !o.window)
    headless_set_input([](uint64_t, HeadlessInput& in) { in.pad = static_cast<int>(key_map.pad_masks[KEYMAP_DASH]); });
  FloorJumpPresses jump;
  if (o.jump_floor > 0 && !o.window) {
    headless_queue_text_entry(std::to_string(o.jump_floor), 1);
    headless_set_input([&jump](uint64_t, HeadlessInput& in) { jump.frame(in); });
  }
  current = r;
  run_trace_hook = on_trace;
  ReplayHeader header;
  int version = replay_read_header_path(path, &header);
  if (version > 0) rules_version = version;
  int status = -1;
  if (replay_begin(REPLAY_PLAYING, path) == 0 && start_scene()) {
    status = 0;
    // The log is used up once a reader waits with nothing left to read; the run stops there
    // rather than at the game's notice of a log that ends (a message box in a window).
    // A reader paused for a moment (the short pause before a recorded menu choice at normal
    // speed) still has that choice to carry out, so only a running reader counts.
    auto log_used_up = [] { return replay_peek() == REPLAY_END && running_reader(root_task()); };
    run_frames(r, [&] { return !dungeon_task || replay_ended || log_used_up() || !r->fault.empty(); });
  }
  shut_down();
  hashing = true;
  hash_unit_targets = true;
  r->seconds = seconds_since(start);
  return status;
}

int harness_continue(const PlayOptions& o, SessionResult* r) {
  double start = harness_clock();
  boot(o.frame_step);
  PlayerBot bot(o.bot_seed, o.guided);
  queue_typed_names(bot);
  headless_set_input([&bot](uint64_t, HeadlessInput& in) { bot.frame(in); });
  hash_unit_targets = false;  // the save does not keep them
  current = r;
  run_trace_hook = on_trace;
  // A refused save ends the program; the session ends here instead.
  struct Ended {};
  kit_set_exit_hook([](int) { throw Ended{}; });
  int status = -1;
  try {
    Task* title = task_find_child(root_task(), &tas_ctr_title);
    if (title) {
      task_send(title, root_task(), SCENE_CONTINUE, nullptr, 0);
      status = dungeon_task != nullptr ? 0 : -1;
    }
    r->resumed = status == 0;
    // Floor starts end the run at the next frame, command wait or not: a run that falls floor
    // after floor may act on its own (asleep, confused) and never wait for a command. Ending
    // between two frames is what closing the window does.
    auto enough = [&] {
      return (r->turns >= o.turns && at_command()) || (o.floor_starts > 0 && r->floor_starts >= o.floor_starts);
    };
    if (status == 0) run_frames(r, [&] { return enough() || !dungeon_task || !r->fault.empty(); });
    r->run_over = dungeon_task == nullptr;
  } catch (const Ended&) {
    status = 1;
  }
  kit_set_exit_hook(nullptr);
  shut_down();
  hashing = true;
  hash_unit_targets = true;
  r->seconds = seconds_since(start);
  return status;
}
