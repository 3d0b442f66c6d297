#include "harness.h"

#include <time.h>
#include <cinttypes>
#include <cstdio>
#include <random>

#include "core/random.h"
#include "core/root.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_objects.h"
#include "dungeon/input.h"
#include "dungeon/run_values.h"
#include "dungeon/state_hash.h"
#include "dungeon/units.h"
#include "files/keymap.h"
#include "files/replay.h"
#include "files/rules.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

// A run that shows no turn boundary for this many frames is stuck.
constexpr long STALL_FRAMES = 50000;

constexpr int VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;

// ---- the session --------------------------------------------------------------------------

SessionResult* current = nullptr;
long frames_since_turn = 0;
bool hashing = true;  // off: turns are counted but no trace is kept (timing playback)
bool windowed = false;  // the session runs in a window on the SDL backend

void on_trace(int event) {
  if (!current || !player_unit) return;
  if (!hashing) {
    if (event == TRACE_TURN) {
      current->turns += 1;
      frames_since_turn = 0;
    }
    if (floor_number > current->floors) current->floors = floor_number;
    return;
  }
  TraceLine line = {event == TRACE_TURN ? 'T' : 'F', player_unit->player->turn, floor_number, replay_count,
                    run_state_hash()};
  current->trace.push_back(line);
  if (event == TRACE_TURN) {
    current->turns += 1;
    frames_since_turn = 0;
  }
  if (floor_number > current->floors) current->floors = floor_number;
  if (current->fault.empty()) {
    std::string fault = run_invariant_fault();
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

Task* dispatcher() { return dungeon_task ? task_find_child(dungeon_task, &tas_ctr_dnormal) : nullptr; }

// The dispatcher waits for a command: its input task runs a reader.
bool waiting_for_command() {
  Task* input = task_find_child(dispatcher(), &tas_ctr_dninput);
  return input && input->state != TASK_DEAD && task_find_child(input, &tas_exe_keyinput);
}

// A reader that is not the dispatcher's: a key wait of the message window or a menu.
bool other_reader(Task* task, const Task* dispatcher_input) {
  if (!task) return false;
  for (int i = 0; i < plist_count(task->children); i++) {
    Task* child = static_cast<Task*>(plist_get(task->children, i));
    if (child->state == TASK_DEAD) continue;
    if (child->type == &tas_exe_keyinput && task != dispatcher_input) return true;
    if (other_reader(child, dispatcher_input)) return true;
  }
  return false;
}

// Runs frames until `done`, the stall limit or the end of the run; false on a stall.
template <typename Done>
bool run_frames(SessionResult* r, Done done) {
  frames_since_turn = 0;
  double start = harness_clock();
  bool ok = true;
  while (!done()) {
    if (entry_loop(1) == 0 || (windowed && ProcessMessage() == -1)) {  // the window was closed
      ok = false;
      break;
    }
    r->frames += 1;
    frames_since_turn += 1;
    if (frames_since_turn > STALL_FRAMES) {
      r->stalled = true;
      ok = false;
      break;
    }
  }
  r->play_seconds += harness_clock() - start;
  return ok;
}

// ---- the bot ------------------------------------------------------------------------------

// What the bot holds down: pad bits and keys, for a number of frames.
struct Press {
  int pad = 0;
  int keys[3] = {0, 0, 0};
};

struct Bot {
  std::mt19937_64 rng;
  Press current;
  int hold_left = 0;
  bool pressed_last = false;
  int32_t last_turn = -1;  // the turn at the last command; unchanged: the way was blocked

  int below(int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }

  static int direction_bits(int dx, int dy) {
    int bits = 0;
    if (dx < 0) bits |= PAD_LEFT;
    if (dx > 0) bits |= PAD_RIGHT;
    if (dy < 0) bits |= PAD_UP;
    if (dy > 0) bits |= PAD_DOWN;
    return bits;
  }

  void random_direction(int* dx, int* dy) {
    do {
      *dx = below(3) - 1;
      *dy = below(3) - 1;
    } while (*dx == 0 && *dy == 0);
  }

  // The way to the stairs, as a player looking at the map would go: straight at them.
  bool stairs_direction(int* dx, int* dy) {
    if (!floor_objects || !player_unit) return false;
    for (int i = 0; i < floor_objects->count; i++) {
      const FloorObject* o = static_cast<const FloorObject*>(floor_objects->items[i]);
      if (item_kind(o) != ITEM_STAIRS) continue;
      *dx = (o->x > player_unit->x) - (o->x < player_unit->x);
      *dy = (o->y > player_unit->y) - (o->y < player_unit->y);
      return *dx != 0 || *dy != 0;
    }
    return false;
  }

  void slot(Press* p, int s, bool by_key) {
    if (by_key)
      p->keys[1] = key_map.key_codes[s];
    else
      p->pad |= static_cast<int>(key_map.pad_masks[s]);
  }

  void direction(Press* p, int dx, int dy, bool by_key) {
    if (!by_key) {
      p->pad |= direction_bits(dx, dy);
      return;
    }
    if (dx != 0 && dy != 0) {  // two arrows at once make a diagonal
      p->keys[0] = dx < 0 ? VK_LEFT : VK_RIGHT;
      p->keys[2] = dy < 0 ? VK_UP : VK_DOWN;
    } else {
      p->keys[0] = dx < 0 ? VK_LEFT : dx > 0 ? VK_RIGHT : dy < 0 ? VK_UP : VK_DOWN;
    }
  }

  // A new command: mostly steps (toward the stairs when it can see them), sometimes anything
  // else the player can do; taps, or holds that reach the held and long-held codes.
  void choose() {
    current = Press{};
    bool by_key = below(2) == 0;
    int dx = 0, dy = 0;
    int roll = below(100);
    hold_left = below(4) == 0 ? 1 + below(30) : 1;
    int32_t turn = player_unit ? player_unit->player->turn : 0;
    bool blocked = turn == last_turn;
    last_turn = turn;
    if (roll < 45) {
      if (blocked || !stairs_direction(&dx, &dy)) random_direction(&dx, &dy);
      direction(&current, dx, dy, by_key);
    } else if (roll < 65) {
      random_direction(&dx, &dy);
      direction(&current, dx, dy, by_key);
    } else if (roll < 71) {
      random_direction(&dx, &dy);
      slot(&current, KEYMAP_DASH, by_key);
      direction(&current, dx, dy, by_key);
    } else if (roll < 75) {
      dx = below(2) * 2 - 1;
      dy = below(2) * 2 - 1;
      slot(&current, KEYMAP_DIAGONAL, by_key);
      direction(&current, dx, dy, by_key);
    } else if (roll < 78) {
      slot(&current, KEYMAP_TURN, by_key);
    } else if (roll < 86) {
      slot(&current, KEYMAP_REST, by_key);
    } else if (roll < 93) {
      slot(&current, KEYMAP_ATTACK, by_key);
    } else if (roll < 95) {
      slot(&current, KEYMAP_MAP, by_key);
      hold_left = 1;
    } else if (roll < 98) {
      slot(&current, below(2) == 0 ? KEYMAP_SKILL_1 : KEYMAP_SKILL_2, by_key);
    } else {
      slot(&current, KEYMAP_MENU, by_key);
      hold_left = 1;
    }
  }

  void frame(HeadlessInput& in) {
    Press press;
    if (hold_left > 0) {
      hold_left -= 1;
      press = current;
    } else if (waiting_for_command()) {
      choose();
      hold_left -= 1;
      press = current;
    } else if (other_reader(root_task(), task_find_child(dispatcher(), &tas_ctr_dninput))) {
      // Key waits and menus: a fresh press of decide or cancel every other frame.
      if (!pressed_last) slot(&press, below(4) == 0 ? KEYMAP_DASH : KEYMAP_ATTACK, true);
    }
    pressed_last = press.pad != 0 || press.keys[0] || press.keys[1] || press.keys[2];
    in.pad = press.pad;
    for (int k : press.keys)
      if (k) in.keys[k] = 0x80;
  }
};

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

int harness_play(const PlayOptions& o, const char* record_path, SessionResult* r) {
  double start = harness_clock();
  boot(o.frame_step);
  Bot bot;
  bot.rng.seed(o.bot_seed);
  headless_set_input([&bot](uint64_t, HeadlessInput& in) { bot.frame(in); });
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
    run_frames(r, [&] { return r->turns >= o.turns || !dungeon_task || !r->fault.empty(); });
    r->run_over = dungeon_task == nullptr;
    if (record_path && replay_save_path(record_path) != 0) status = -1;
  } else {
    r->fault = "the title did not start the run";
  }
  shut_down();
  hashing = true;
  r->seconds = seconds_since(start);
  return status;
}

int harness_replay(const char* path, const ReplayOptions& o, SessionResult* r) {
  double start = harness_clock();
  hashing = o.trace;
  boot(o.frame_step, o.window);
  // Holding the dash button keeps playback at normal speed; nothing else is pressed.
  if (o.normal_speed && !o.window)
    headless_set_input([](uint64_t, HeadlessInput& in) { in.pad = static_cast<int>(key_map.pad_masks[KEYMAP_DASH]); });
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
    auto log_used_up = [] { return replay_peek() == REPLAY_END && other_reader(root_task(), nullptr); };
    run_frames(r, [&] { return !dungeon_task || replay_ended || log_used_up() || !r->fault.empty(); });
  }
  shut_down();
  hashing = true;
  r->seconds = seconds_since(start);
  return status;
}
