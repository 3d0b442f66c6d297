#include "files/settings.h"

#include <unistd.h>

#include <cstring>
#include <initializer_list>

#include "data/course_table.h"
#include "files/file_io.h"
#include "files/replay.h"
#include "files/suspend.h"
#include "platform/kit.h"

uint8_t frame_skip_wait = 0;
uint8_t text_antialias = 0;
uint8_t dungeon_3d = 1;
uint8_t reserved_flag = 0;
int32_t frame_step = 1;
uint8_t window_mode = 1;
uint32_t total_play_ms = 0;
uint8_t fps_display = 0;
uint8_t name_entry_select = 1;
int32_t clear_progress = 0;

CourseStats course_stats[SYSTEM_COURSES];
ScoreEntry top_scores[SYSTEM_COURSES][TOP_SCORE_COUNT];

int32_t monster_kills[SYSTEM_MONSTER_ROWS];
int32_t item_seen[SYSTEM_ITEM_KINDS];
int32_t reserved_table[SYSTEM_RESERVED_WORDS];
int32_t artifact_seen[SYSTEM_ARTIFACTS];
uint8_t goods_owned[SYSTEM_GOODS] = {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1};  // the defaults
int32_t purse = 0;

KeyMap key_map;

uint32_t program_start_tick = 0;
int32_t extra2_last_seed = -1;

static_assert(COURSE_COUNT == SYSTEM_COURSES);

namespace {

constexpr const char* SYSTEM_FILE = "system.dat";
constexpr const char* KEYMAP_FILE = "keymap.dat";

SystemData file_image;  // 15.8 KB: kept off the stack
// "system.dat" is there but could not be read: the game runs on the defaults and leaves the
// file alone, so that the records in it are not lost.
bool system_file_kept = false;
bool system_file_reported = false;
const char* const TEXT_SYSTEM_KEPT = "system.datを読み込めませんでした。このファイルには記録を保存しません。";
const char* const TEXT_ERROR_TITLE = "エラー";

enum Direction { TO_RECORD, TO_GLOBALS };

// One pairing of each global with its record field serves both directions.
template <typename T>
void pair(T& global, T& field, Direction d) {
  if (d == TO_RECORD) field = global;
  else global = field;
}

template <typename T, int N>
void pair(T (&global)[N], T (&field)[N], Direction d) {
  if (d == TO_RECORD) std::memcpy(field, global, sizeof field);
  else std::memcpy(global, field, sizeof global);
}

void exchange(SystemData& data, Direction d) {
  pair(frame_skip_wait, data.frame_skip_wait, d);
  pair(text_antialias, data.text_antialias, d);
  pair(dungeon_3d, data.dungeon_3d, d);
  pair(reserved_flag, data.reserved_flag, d);
  pair(frame_step, data.frame_step, d);
  pair(window_mode, data.window_mode, d);
  pair(effects_on, data.effects_on, d);
  pair(total_play_ms, data.total_play_ms, d);
  pair(fps_display, data.fps_display, d);
  pair(sound_on, data.sound_on, d);
  pair(music_on, data.music_on, d);
  pair(name_entry_select, data.name_entry_select, d);
  pair(clear_progress, data.clear_progress, d);
  for (int c = 0; c < SYSTEM_COURSES; ++c) {
    CourseRecord& record = data.course_records[c];
    pair(course_stats[c].job_attempts, record.job_attempts, d);
    pair(course_stats[c].job_clears, record.job_clears, d);
    pair(course_stats[c].cleared_counters, record.cleared_counters, d);
    pair(top_scores[c], record.top_scores, d);
  }
  pair(monster_kills, data.monster_kills, d);
  pair(item_seen, data.item_seen, d);
  pair(reserved_table, data.reserved_table, d);
  pair(artifact_seen, data.artifact_seen, d);
  pair(goods_owned, data.goods_owned, d);
  pair(purse, data.purse, d);
}

}  // namespace

void settings_to_system_data(SystemData* data) { exchange(*data, TO_RECORD); }

// The record is only read in this direction.
void settings_from_system_data(const SystemData* data) {
  exchange(const_cast<SystemData&>(*data), TO_GLOBALS);
}

void settings_load() {
  // Temporary files of writers that were killed before their rename hold nothing to keep.
  for (const char* name : {SYSTEM_FILE, KEYMAP_FILE, SUSPEND_FILE}) file_remove_temporary(name);
  // A slot's temporary file can only be in the replay folder: without one, one look instead of a
  // hundred removals.
  const bool replay_folder = access("replay", F_OK) == 0;
  for (int slot = 0; slot < REPLAY_SLOTS && replay_folder; ++slot) {
    char path[32];
    replay_slot_path(slot, path);
    file_remove_temporary(path);
  }
  system_file_kept = system_data_read(&file_image, SYSTEM_FILE) == SYSTEM_READ_UNREADABLE;
  system_file_reported = false;
  settings_from_system_data(&file_image);

  // The settings' own run-time state starts afresh with every start of the program.
  extra2_last_seed = -1;
  program_start_tick = GetTickCountMs();

  keymap_read(&key_map, KEYMAP_FILE);
}

void settings_report_kept_file() {
  if (!system_file_kept || system_file_reported) return;
  system_file_reported = true;
  kit_log("system.dat cannot be read: it is kept as it is and nothing is saved to it");
  ShowMessageBox(TEXT_SYSTEM_KEPT, TEXT_ERROR_TITLE, MESSAGE_BOX_OK);
}

void settings_save() {
  if (system_file_kept) return;
  settings_to_system_data(&file_image);
  // The total up to this moment; the global keeps the value read at start, so each save
  // writes the whole running time so far.
  file_image.total_play_ms = total_play_ms + (GetTickCountMs() - program_start_tick);
  system_data_write(&file_image, SYSTEM_FILE);
}
