#include "files/system_file.h"

#include <cstring>

#include "files/file_io.h"

namespace {

// Defaults of the shop goods: the starting jobs.
constexpr int DEFAULT_GOODS[] = {1, 2, 3, 12, 13, 14};

// Walks a byte image field by field, in file order; the same walk serves encoding and
// decoding so that the two can never disagree on an offset.
struct Cursor {
  uint8_t* bytes;        // encoding: written to
  const uint8_t* input;  // decoding: read from
  int offset;
};

void field(Cursor& c, uint8_t& value) {
  if (c.bytes) c.bytes[c.offset] = value;
  else value = c.input[c.offset];
  c.offset += 1;
}

void field(Cursor& c, uint32_t& value) {
  if (c.bytes) {
    for (int i = 0; i < 4; ++i) c.bytes[c.offset + i] = static_cast<uint8_t>(value >> (8 * i));
  } else {
    value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(c.input[c.offset + i]) << (8 * i);
  }
  c.offset += 4;
}

void field(Cursor& c, int32_t& value) {
  uint32_t raw = static_cast<uint32_t>(value);
  field(c, raw);
  value = static_cast<int32_t>(raw);
}

template <typename T, int N>
void field(Cursor& c, T (&values)[N]) {
  for (T& value : values) field(c, value);
}

void field(Cursor& c, ScoreEntry& entry) {
  field(c, entry.in_use);
  uint8_t padding[3] = {0, 0, 0};  // no meaning; written as 0
  field(c, padding);
  field(c, entry.course);
  field(c, entry.floor_number);
  field(c, entry.job);
  field(c, entry.second_job);
  field(c, entry.score);
  field(c, entry.date);
  field(c, entry.run_counters);
  field(c, entry.extra2_seed);
  field(c, entry.run_play_ms);
}

void field(Cursor& c, CourseRecord& record) {
  for (int i = 0; i < SYSTEM_JOB_SLOTS; ++i) {
    field(c, record.job_attempts[i]);
    field(c, record.job_clears[i]);
  }
  field(c, record.top_scores);
  field(c, record.cleared_counters);
}

// The whole file; courses is 9, or 8 for the older layout.
void walk(Cursor& c, SystemData& data, int courses) {
  field(c, data.frame_skip_wait);
  field(c, data.text_antialias);
  field(c, data.dungeon_3d);
  field(c, data.reserved_flag);
  field(c, data.frame_step);
  field(c, data.window_mode);
  field(c, data.effects_on);
  field(c, data.total_play_ms);
  field(c, data.fps_display);
  field(c, data.sound_on);
  field(c, data.music_on);
  field(c, data.name_entry_select);
  field(c, data.clear_progress);
  for (int i = 0; i < courses; ++i) field(c, data.course_records[i]);
  field(c, data.monster_kills);
  field(c, data.item_seen);
  field(c, data.reserved_table);
  field(c, data.artifact_seen);
  field(c, data.goods_owned);
  field(c, data.purse);
}

// Flags are 0 or 1; any other byte takes the flag's default.
void sanitise_flag(uint8_t& flag, uint8_t fallback) {
  if (flag > 1) flag = fallback;
}

int32_t clamp(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : value > high ? high : value;
}

}  // namespace

void system_data_defaults(SystemData* data) {
  std::memset(data, 0, sizeof *data);
  data->dungeon_3d = 1;
  data->frame_step = 1;
  data->window_mode = 1;
  data->effects_on = 1;
  data->sound_on = 1;
  data->music_on = 1;
  data->name_entry_select = 1;
  for (int good : DEFAULT_GOODS) data->goods_owned[good] = 1;
}

void system_data_encode(const SystemData* data, uint8_t* bytes) {
  Cursor c{bytes, nullptr, 0};
  // The walk only reads the record while encoding.
  walk(c, const_cast<SystemData&>(*data), SYSTEM_COURSES);
}

int system_data_decode(SystemData* data, const uint8_t* bytes, int size) {
  int courses;
  if (size == SYSTEM_FILE_BYTES) courses = SYSTEM_COURSES;
  else if (size == SYSTEM_FILE_OLD_BYTES) courses = SYSTEM_OLD_COURSES;
  else return -1;
  Cursor c{nullptr, bytes, 0};
  walk(c, *data, courses);
  if (courses < SYSTEM_COURSES) {
    for (int i = courses; i < SYSTEM_COURSES; ++i)
      std::memset(&data->course_records[i], 0, sizeof data->course_records[i]);
  }
  return 0;
}

// The file is outside input. What the game trusts without looking is put right here:
// a frame step other than 1, 2 or 4 would stall or skip every animation, out-of-range course
// or job numbers in a stored score index the course and job tables, and a negative score or
// floor has no digits to show. Everything else is kept as stored.
void system_data_sanitise(SystemData* data) {
  SystemData defaults;
  system_data_defaults(&defaults);
  if (data->frame_step != 1 && data->frame_step != 2 && data->frame_step != 4)
    data->frame_step = defaults.frame_step;
  sanitise_flag(data->frame_skip_wait, defaults.frame_skip_wait);
  sanitise_flag(data->text_antialias, defaults.text_antialias);
  sanitise_flag(data->dungeon_3d, defaults.dungeon_3d);
  sanitise_flag(data->window_mode, defaults.window_mode);
  sanitise_flag(data->effects_on, defaults.effects_on);
  sanitise_flag(data->fps_display, defaults.fps_display);
  sanitise_flag(data->sound_on, defaults.sound_on);
  sanitise_flag(data->music_on, defaults.music_on);
  sanitise_flag(data->name_entry_select, defaults.name_entry_select);
  data->clear_progress = clamp(data->clear_progress, 0, SYSTEM_COURSES);
  data->purse = clamp(data->purse, 0, PURSE_MAX);
  for (int c = 0; c < SYSTEM_COURSES; ++c) {
    for (ScoreEntry& entry : data->course_records[c].top_scores) {
      if (entry.in_use != 1) {
        entry.in_use = 0;
        continue;
      }
      // An entry belongs to the course whose list holds it.
      entry.course = c;
      if (entry.job < 0 || entry.job >= SYSTEM_JOBS_USED) entry.job = 0;
      if (entry.second_job < 0 || entry.second_job > SYSTEM_NO_SECOND_JOB)
        entry.second_job = SYSTEM_NO_SECOND_JOB;
      entry.floor_number = clamp(entry.floor_number, 0, 99);
      if (entry.score < 0) entry.score = 0;
    }
  }
}

int system_data_read(SystemData* data, const char* path) {
  static uint8_t bytes[SYSTEM_FILE_BYTES];
  long size = file_read_prefix(path, bytes, sizeof bytes);
  if (size == FILE_UNREADABLE) {
    system_data_defaults(data);
    return SYSTEM_READ_UNREADABLE;
  }
  int result = SYSTEM_READ_DEFAULTS;
  if (size == SYSTEM_FILE_BYTES) result = SYSTEM_READ_CURRENT;
  else if (size >= SYSTEM_FILE_OLD_BYTES) result = SYSTEM_READ_OLD;
  if (result == SYSTEM_READ_DEFAULTS) {
    system_data_defaults(data);
    return result;
  }
  system_data_decode(data, bytes,
                     result == SYSTEM_READ_CURRENT ? SYSTEM_FILE_BYTES : SYSTEM_FILE_OLD_BYTES);
  system_data_sanitise(data);
  return result;
}

int system_data_write(const SystemData* data, const char* path) {
  static uint8_t bytes[SYSTEM_FILE_BYTES];
  system_data_encode(data, bytes);
  return file_replace(path, bytes, sizeof bytes);
}
