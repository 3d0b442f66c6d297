#include "files/settings.h"

#include <cstring>

#include "core/root.h"
#include "data/course_table.h"
#include "files/rules.h"
#include "platform/kit.h"

uint8_t frame_skip_wait = 0;
uint8_t text_antialias = 0;
uint8_t dungeon_3d = 1;
uint8_t reserved_flag = 0;
int32_t frame_step = 1;
uint8_t window_mode = 1;
uint8_t effects_on = 1;
uint32_t total_play_ms = 0;
uint8_t fps_display = 0;
uint8_t sound_on = 1;
uint8_t music_on = 1;
uint8_t name_entry_select = 1;
int32_t clear_progress = 0;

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

static_assert(COURSE_COUNT == SYSTEM_COURSES && COURSE_JOB_SLOTS == SYSTEM_JOB_SLOTS &&
              COURSE_RUN_COUNTERS == RUN_COUNTER_COUNT);

namespace {

constexpr const char* SYSTEM_FILE = "system.dat";
constexpr const char* KEYMAP_FILE = "keymap.dat";

SystemData file_image;  // 15.8 KB: kept off the stack

template <typename T, int N>
void copy_array(T (&to)[N], const T (&from)[N]) {
  std::memcpy(to, from, sizeof to);
}

}  // namespace

void settings_to_system_data(SystemData* data) {
  data->frame_skip_wait = frame_skip_wait;
  data->text_antialias = text_antialias;
  data->dungeon_3d = dungeon_3d;
  data->reserved_flag = reserved_flag;
  data->frame_step = frame_step;
  data->window_mode = window_mode;
  data->effects_on = effects_on;
  data->total_play_ms = total_play_ms;
  data->fps_display = fps_display;
  data->sound_on = sound_on;
  data->music_on = music_on;
  data->name_entry_select = name_entry_select;
  data->clear_progress = clear_progress;
  for (int c = 0; c < SYSTEM_COURSES; ++c) {
    CourseRecord& record = data->course_records[c];
    copy_array(record.job_attempts, course_table[c].job_attempts);
    copy_array(record.job_clears, course_table[c].job_clears);
    copy_array(record.cleared_counters, course_table[c].cleared_counters);
    copy_array(record.top_scores, top_scores[c]);
  }
  copy_array(data->monster_kills, monster_kills);
  copy_array(data->item_seen, item_seen);
  copy_array(data->reserved_table, reserved_table);
  copy_array(data->artifact_seen, artifact_seen);
  copy_array(data->goods_owned, goods_owned);
  data->purse = purse;
}

void settings_from_system_data(const SystemData* data) {
  frame_skip_wait = data->frame_skip_wait;
  text_antialias = data->text_antialias;
  dungeon_3d = data->dungeon_3d;
  reserved_flag = data->reserved_flag;
  frame_step = data->frame_step;
  window_mode = data->window_mode;
  effects_on = data->effects_on;
  total_play_ms = data->total_play_ms;
  fps_display = data->fps_display;
  sound_on = data->sound_on;
  music_on = data->music_on;
  name_entry_select = data->name_entry_select;
  clear_progress = data->clear_progress;
  for (int c = 0; c < SYSTEM_COURSES; ++c) {
    const CourseRecord& record = data->course_records[c];
    copy_array(course_table[c].job_attempts, record.job_attempts);
    copy_array(course_table[c].job_clears, record.job_clears);
    copy_array(course_table[c].cleared_counters, record.cleared_counters);
    copy_array(top_scores[c], record.top_scores);
  }
  copy_array(monster_kills, data->monster_kills);
  copy_array(item_seen, data->item_seen);
  copy_array(reserved_table, data->reserved_table);
  copy_array(artifact_seen, data->artifact_seen);
  copy_array(goods_owned, data->goods_owned);
  purse = data->purse;
}

void settings_load() {
  system_data_read(&file_image, SYSTEM_FILE);
  settings_from_system_data(&file_image);

  // Run-time state that starts afresh with every start of the program.
  extra2_last_seed = -1;
  pending_vblank_waits = 0;
  last_flip_tick = 0;
  program_start_tick = GetTickCountMs();
  rules_version = 3;

  keymap_read(&key_map, KEYMAP_FILE);
}

void settings_save() {
  settings_to_system_data(&file_image);
  // The total up to this moment; the global keeps the value read at start, so each save
  // writes the whole running time so far.
  file_image.total_play_ms = total_play_ms + (GetTickCountMs() - program_start_tick);
  system_data_write(&file_image, SYSTEM_FILE);
}
