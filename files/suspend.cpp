#include "files/suspend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/memory.h"
#include "core/random.h"
#include "core/sound.h"
#include "data/course_table.h"
#include "data/job_table.h"
#include "data/monster_table.h"
#include "data/trap_table.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_entry.h"
#include "dungeon/floor_map.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/turn_phases.h"
#include "files/file_io.h"
#include "files/replay.h"
#include "files/stored_records.h"
#include "platform/kit.h"

namespace {

const char* const SAVE_FILE = SUSPEND_FILE;
const char HEADER_TEXT[] = "ＺＯＤＯＤ　途中セーブデータ　１２０";
static_assert(sizeof HEADER_TEXT == 37, "18 full-width characters");
const char* const TEXT_BROKEN_SAVE = "セーブデータが異常です。終了します。";
const char* const TEXT_ERROR_TITLE = "エラー";

constexpr size_t DIR_TAIL_BYTES = 30;
constexpr size_t OFF_HEADER = 4;
constexpr size_t OFF_BINDING = 40;
constexpr size_t OFF_DIR_TAIL = 41;
constexpr size_t OFF_PLAY_MS = 71;
constexpr size_t OFF_SECOND_JOB = 75;
constexpr size_t OFF_JOB = 79;
constexpr size_t OFF_COURSE = 83;
constexpr size_t OFF_FLOOR = 87;
constexpr size_t OFF_BOSSES = 91;
constexpr size_t OFF_BOSS_COUNT = 95;
constexpr size_t OFF_MAP = 99;
constexpr size_t OFF_ROOMS = OFF_MAP + sizeof floor_map;
constexpr size_t OFF_SEEN = OFF_ROOMS + sizeof rooms;
constexpr size_t GRID_AREA_BYTES = MAP_W * MAP_H * 4;  // the unit grid as 32-bit pointers
constexpr size_t OFF_UNITS = OFF_SEEN + sizeof map_seen + 2 * GRID_AREA_BYTES;
static_assert(OFF_ROOMS == 55779 && OFF_SEEN == 59187 && OFF_UNITS == 114867);
constexpr size_t MONSTER_RECORD_BYTES = UNIT_STORED_SIZE + MONSTER_DATA_STORED_SIZE + 4 + 4;
constexpr size_t TRAP_RECORD_BYTES = FLOOR_OBJECT_STORED_SIZE + 4 + 4;
constexpr size_t RESERVED_BYTES = 59;
constexpr int32_t BGM_LAST = BGM_NONE;

// Counts beyond these are damage: a floor holds one unit per cell at most, and no floor holds
// that many objects.
constexpr int32_t MAX_UNITS = MAP_W * MAP_H;
constexpr int32_t MAX_OBJECTS = 4096;
// The largest file a run can write: a replay log at its limit and full lists of everything.
constexpr int32_t MAX_SAVE_BYTES = 128 * 1024 * 1024;

// ---- writing --------------------------------------------------------------------------------

struct Writer {
  std::vector<uint8_t> bytes;
  void put(const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + n);
  }
  void put32(int32_t v) { put(&v, 4); }
  void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
  uint8_t* grow(size_t n) {
    bytes.resize(bytes.size() + n);
    return bytes.data() + bytes.size() - n;
  }
};

void write_item(Writer& w, const FloorObject* item) { stored_item_write(w.grow(STORED_ITEM_BYTES), item); }

void write_unit(Writer& w, const Unit* unit) {
  if (unit->kind == UNIT_PLAYER) {
    stored_player_write(w.grow(STORED_PLAYER_BYTES), unit);
    return;
  }
  w.put(unit, UNIT_STORED_SIZE);
  w.put(unit->monster, MONSTER_DATA_STORED_SIZE);
  w.put32(unit_row_index(unit));
  PtrList* bag = unit->monster->bag;
  w.put32(plist_count(bag));
  for (int i = 0; i < plist_count(bag); ++i) write_item(w, static_cast<FloorObject*>(bag->items[i]));
}

void write_units(Writer& w, PtrList* list) {
  w.put32(plist_count(list));
  for (int i = 0; i < plist_count(list); ++i) write_unit(w, static_cast<Unit*>(list->items[i]));
}

// ---- the installation binding ---------------------------------------------------------------

// The last 29 characters of the working directory and a zero, or the whole path and its zero
// when it is shorter; the bytes after the zero stay 0.
bool directory_tail(char tail[DIR_TAIL_BYTES]) {
  std::memset(tail, 0, DIR_TAIL_BYTES);
  char path[256];
  if (!getcwd(path, sizeof path)) return false;
  const size_t n = std::strlen(path);
  const size_t keep = n >= DIR_TAIL_BYTES ? DIR_TAIL_BYTES - 1 : n;
  std::memcpy(tail, path + n - keep, keep);
  return true;
}

bool binding_byte_read(uint8_t* byte) {
  const int fd = kit_open_regular(SUSPEND_BINDING_FILE);
  if (fd < 0) return false;
  const off_t length = lseek(fd, 0, SEEK_END);
  const bool ok = length > 0 && lseek(fd, length - 1, SEEK_SET) == length - 1 && read(fd, byte, 1) == 1;
  close(fd);
  return ok;
}

// Gives the picture a new last byte and puts its access and modification times back to its
// creation time, so that the renewal leaves no trace in its times. Filesystems that keep no
// creation time get the modification time the picture had before the write.
bool binding_renew() {
  struct statx before = {};
  if (statx(AT_FDCWD, SUSPEND_BINDING_FILE, 0, STATX_BTIME | STATX_MTIME, &before) != 0) return false;
  const uint8_t byte = static_cast<uint8_t>(cosmetic_random_between(0, 255));
  // Never waits on what is not a picture: a FIFO without a reader is refused at once.
  const int fd = open(SUSPEND_BINDING_FILE, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status = {};
  const off_t length = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? lseek(fd, 0, SEEK_END) : -1;
  bool ok = length > 0 && lseek(fd, length - 1, SEEK_SET) == length - 1 && write(fd, &byte, 1) == 1;
  ok = close(fd) == 0 && ok;
  if (!ok) return false;
  const statx_timestamp& t = (before.stx_mask & STATX_BTIME) ? before.stx_btime : before.stx_mtime;
  const struct timespec times[2] = {{t.tv_sec, t.tv_nsec}, {t.tv_sec, t.tv_nsec}};
  return utimensat(AT_FDCWD, SUSPEND_BINDING_FILE, times, 0) == 0;
}

// ---- reading --------------------------------------------------------------------------------

// Reads "nowdata.dat" whole: its first field gives the size, which must be the file's length.
// Empty when it is missing, short, longer than it says or claims a size no save can have; the
// length is compared first, so a damaged size costs no memory.
std::vector<uint8_t> read_save_file() {
  std::vector<uint8_t> bytes;
  std::FILE* file = kit_fopen_regular(SAVE_FILE);
  if (!file) return bytes;
  struct stat status = {};
  int32_t size = 0;
  if (fstat(fileno(file), &status) == 0 && std::fread(&size, 4, 1, file) == 1 && status.st_size == size &&
      size >= static_cast<int32_t>(OFF_UNITS) && size <= MAX_SAVE_BYTES) {
    bytes.resize(static_cast<size_t>(size));
    std::memcpy(bytes.data(), &size, 4);
    if (std::fread(bytes.data() + 4, 1, bytes.size() - 4, file) != bytes.size() - 4) bytes.clear();
  }
  std::fclose(file);
  return bytes;
}

// A cursor over the file's bytes that fails, rather than reads past the end.
struct Reader {
  const uint8_t* bytes;
  size_t size;
  size_t at;
  const uint8_t* take(size_t n) {
    if (n > size - at) return nullptr;
    at += n;
    return bytes + at - n;
  }
  bool get32(int32_t* v) {
    const uint8_t* p = take(4);
    if (p) *v = stored_get32(p, 0);
    return p != nullptr;
  }
};

bool items_sound(const uint8_t* records, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (!stored_item_sound(records + i * STORED_ITEM_BYTES)) return false;
  return true;
}

PtrList* items_read(PtrList* list, const uint8_t* records, int32_t n) {
  for (int32_t i = 0; i < n; ++i) plist_append(list, stored_item_read(records + i * STORED_ITEM_BYTES));
  return list;
}

// One unit record. With apply, the unit is built and appended to list; *player is set to the
// player's record when one is met.
bool unit_walk(Reader& r, PtrList* list, bool apply, const uint8_t** player) {
  if (r.size - r.at < 4) return false;
  const int32_t kind = stored_get32(r.bytes, r.at);
  if (kind == UNIT_PLAYER) {
    const uint8_t* record = r.take(STORED_PLAYER_BYTES);
    if (!record || !stored_player_sound(record, stored_get32(r.bytes, OFF_COURSE))) return false;
    *player = record;
    if (apply) {
      player_unit = stored_player_read(record);
      plist_append(list, player_unit);
    }
    return true;
  }
  const uint8_t* record = r.take(MONSTER_RECORD_BYTES);
  if (kind != UNIT_MONSTER || !record || !stored_unit_sound(record) || !stored_monster_abilities_sound(record))
    return false;
  const int32_t row = stored_get32(record, UNIT_STORED_SIZE + MONSTER_DATA_STORED_SIZE);
  const int32_t n = stored_get32(record, UNIT_STORED_SIZE + MONSTER_DATA_STORED_SIZE + 4);
  if (!stored_in_range(row, 0, MONSTER_ROWS - 1) || !stored_in_range(n, 0, MAX_OBJECTS)) return false;
  const uint8_t* items = r.take(n * STORED_ITEM_BYTES);
  if (!items || !items_sound(items, n)) return false;
  if (!apply) return true;
  Unit* unit = static_cast<Unit*>(mem_alloc_zeroed(1, sizeof(Unit)));
  std::memcpy(unit, record, UNIT_STORED_SIZE);
  unit->target = nullptr;
  MonsterData* m = static_cast<MonsterData*>(mem_alloc_zeroed(1, sizeof(MonsterData)));
  std::memcpy(m, record + UNIT_STORED_SIZE, MONSTER_DATA_STORED_SIZE);
  m->row = &monster_table[row];
  unit->monster = m;
  unit_init_animation(unit);
  m->bag = items_read(plist_new(), items, n);
  plist_append(list, unit);
  return true;
}

// A unit list: its count and records. Units of the acting list are entered into the grid, so
// no two of them may stand on one cell, and their numbers must be as the rules keep them.
bool unit_list_walk(Reader& r, PtrList* list, bool grid, bool apply, const uint8_t** player, int* players) {
  int32_t n = 0;
  if (!r.get32(&n) || !stored_in_range(n, 0, MAX_UNITS)) return false;
  std::vector<bool> taken(grid ? MAP_W * MAP_H : 0);
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* found = nullptr;
    const size_t at = r.at;
    if (!unit_walk(r, list, apply, &found)) return false;
    if (grid) {
      if (!stored_unit_numbers_sound(r.bytes + at)) return false;
      const size_t cell = static_cast<size_t>(stored_get32(r.bytes, at + offsetof(Unit, x)) * MAP_H +
                                              stored_get32(r.bytes, at + offsetof(Unit, y)));
      if (taken[cell]) return false;
      taken[cell] = true;
    }
    if (found) {
      *player = found;
      *players += 1;
    }
    if (apply && grid) unit_grid_put(static_cast<Unit*>(list->items[list->count - 1]));
  }
  return true;
}

bool floor_objects_walk(Reader& r, bool apply) {
  int32_t n = 0;
  if (!r.get32(&n) || !stored_in_range(n, 0, MAX_OBJECTS)) return false;
  for (int32_t i = 0; i < n; ++i) {
    if (r.size - r.at < FLOOR_OBJECT_STORED_SIZE) return false;
    const uint8_t* record = r.bytes + r.at;
    const int32_t class_ = stored_get32(record, offsetof(FloorObject, class_));
    if (!map_inside(stored_get32(record, offsetof(FloorObject, x)), stored_get32(record, offsetof(FloorObject, y))))
      return false;
    if (class_ == OBJECT_ITEM) {
      if (!r.take(STORED_ITEM_BYTES) || !stored_item_sound(record)) return false;
      if (apply) plist_append(floor_objects, stored_item_read(record));
      continue;
    }
    if (class_ != OBJECT_TRAP || !r.take(TRAP_RECORD_BYTES)) return false;
    const int32_t row = stored_get32(record, FLOOR_OBJECT_STORED_SIZE + 4);
    if (!stored_in_range(row, 0, TRAP_COUNT - 1) || !stored_anim_row_sound(stored_get32(record, offsetof(FloorObject, picture))))
      return false;
    if (!apply) continue;
    FloorObject* trap = floor_object_new(OBJECT_TRAP);
    std::memcpy(trap, record, FLOOR_OBJECT_STORED_SIZE);
    trap->trap = &trap_table[row];
    plist_append(floor_objects, trap);
  }
  return true;
}

bool map_sound(const uint8_t* b) {
  for (size_t i = 0; i < MAP_W * MAP_H; ++i) {
    if (!stored_in_range(stored_get32(b, OFF_MAP + i * sizeof(MapCell)), TERRAIN_WALL, TERRAIN_CORRIDOR)) return false;
    if (!stored_in_range(stored_get32(b, OFF_SEEN + i * 4), -1, 1)) return false;
  }
  // Every room lies on the map with its corners in order: the rules walk rooms cell by cell.
  for (size_t k = 0; k < ROOM_COUNT; ++k) {
    const size_t room = OFF_ROOMS + k * sizeof(Room);
    const int32_t x1 = stored_get32(b, room + offsetof(Room, x1)), y1 = stored_get32(b, room + offsetof(Room, y1));
    const int32_t x2 = stored_get32(b, room + offsetof(Room, x2)), y2 = stored_get32(b, room + offsetof(Room, y2));
    if (!stored_in_range(x1, 0, MAP_W - 1) || !stored_in_range(x2, x1, MAP_W - 1) ||
        !stored_in_range(y1, 0, MAP_H - 1) || !stored_in_range(y2, y1, MAP_H - 1))
      return false;
  }
  return true;
}

bool run_values_sound(const uint8_t* b) {
  const int32_t c = stored_get32(b, OFF_COURSE);
  return stored_in_range(c, 0, COURSE_COUNT - 1) && stored_in_range(stored_get32(b, OFF_JOB), 0, JOB_COUNT - 1) &&
         stored_in_range(stored_get32(b, OFF_SECOND_JOB), 0, JOB_NONE) &&
         stored_in_range(stored_get32(b, OFF_FLOOR), 0, course_table[c].floors);
}

// Walks the whole file after the binding fields, checking every value the rules later use as an
// index or a count; with apply it restores the run from it, in file order. The first walk runs
// without apply, so a damaged file changes nothing.
bool save_walk(const std::vector<uint8_t>& bytes, bool apply, int32_t* track) {
  const uint8_t* b = bytes.data();
  if (!run_values_sound(b) || !map_sound(b)) return false;
  if (apply) {
    run_play_ms = stored_get32(b, OFF_PLAY_MS);
    second_job = stored_get32(b, OFF_SECOND_JOB);
    job = stored_get32(b, OFF_JOB);
    course = stored_get32(b, OFF_COURSE);
    floor_number = stored_get32(b, OFF_FLOOR);
    bosses_defeated = stored_get32(b, OFF_BOSSES);
    final_boss_count = stored_get32(b, OFF_BOSS_COUNT);
    std::memcpy(floor_map, b + OFF_MAP, sizeof floor_map);
    std::memcpy(rooms, b + OFF_ROOMS, sizeof rooms);
    for (Room& room : rooms) room.name[sizeof room.name - 1] = 0;
    std::memcpy(map_seen, b + OFF_SEEN, sizeof map_seen);
    std::memset(unit_grid, 0, sizeof unit_grid);
    unit_lists_destroy();
    unit_lists_create();
    floor_object_lists_destroy();
    floor_object_lists_create();
  }

  Reader r{b, bytes.size(), OFF_UNITS};
  const uint8_t* player = nullptr;
  int players = 0;
  if (!unit_list_walk(r, unit_list, true, apply, &player, &players) || players != 1) return false;
  if (!unit_list_walk(r, fire_pillars, false, apply, &player, &players) ||
      !unit_list_walk(r, blast_bombs, false, apply, &player, &players) || players != 1)
    return false;

  int32_t n = 0;
  const uint8_t* items;
  if (!r.get32(&n) || !stored_in_range(n, 0, MAX_OBJECTS) || n > stored_player_bag_room(player) ||
      !(items = r.take(n * STORED_ITEM_BYTES)) || !items_sound(items, n) || !stored_worn_sound(items, n))
    return false;
  if (apply) items_read(inventory, items, n);
  if (!floor_objects_walk(r, apply)) return false;

  const uint8_t* kinds = r.take(STORED_KINDS_BYTES);
  const uint8_t* shop = r.take(RESERVED_BYTES) ? r.take(sizeof(ShopState)) : nullptr;
  const uint8_t* monster_rows = r.take(STORED_MONSTER_ROWS_BYTES);
  int32_t stored_track = BGM_NONE;
  const bool got_track = r.get32(&stored_track);
  const uint8_t* prices = r.take(sizeof price_name_counters);
  if (!kinds || !shop || !monster_rows || !got_track || !prices) return false;
  ShopState stored_shop;
  std::memcpy(&stored_shop, shop, sizeof stored_shop);
  if (stored_shop.active && !stored_in_range(stored_shop.room, 0, ROOM_COUNT - 1)) return false;
  if (!stored_in_range(stored_track, 0, BGM_LAST)) return false;

  int32_t blocks = 0, count = 0;
  if (!r.get32(&blocks) || !r.get32(&count) || !stored_in_range(blocks, 1, REPLAY_MAX_BLOCKS)) return false;
  const uint8_t* log = r.take(static_cast<size_t>(blocks) * REPLAY_BLOCK_BYTES);
  // The log ends with the seed and the mark that the save appended; nothing follows it.
  if (!log || r.at != r.size || !stored_in_range(count, 2, blocks * REPLAY_BLOCK_RECORDS)) return false;
  if (stored_get32(log, (count - 2) * sizeof(ReplayRecord)) != REPLAY_SEED ||
      stored_get32(log, (count - 1) * sizeof(ReplayRecord)) != REPLAY_SYNC)
    return false;
  if (!apply) return true;

  stored_kinds_read(kinds);
  shop_state = stored_shop;
  stored_monster_rows_read(monster_rows);
  *track = stored_track;
  std::memcpy(price_name_counters, prices, sizeof price_name_counters);
  std::memcpy(replay_allocate(blocks), log, static_cast<size_t>(blocks) * REPLAY_BLOCK_BYTES);
  replay_readable = count;
  replay_count = count - 2;
  replay_state = REPLAY_RECORDING;
  replay_recording = 1;
  replay_ended = 0;
  int32_t code, a, c;
  replay_next(&code, &a, &c);  // applies the seed the save recorded and returns its mark
  return true;
}

// The player's record in the acting list, or null when the list cannot be read.
const uint8_t* summary_player(const std::vector<uint8_t>& bytes) {
  Reader r{bytes.data(), bytes.size(), OFF_UNITS};
  int32_t n = 0;
  if (!r.get32(&n) || !stored_in_range(n, 0, MAX_UNITS)) return nullptr;
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* player = nullptr;
    if (!unit_walk(r, nullptr, false, &player)) return nullptr;
    if (player) return player;
  }
  return nullptr;
}

}  // namespace

int suspend_save() {
  // What the save changes in the run, to be put back when the file cannot be written.
  const int32_t play_ms = run_play_ms;
  const int32_t count = replay_count, readable = replay_readable;
  static RandomState generator;  // 5 KB: kept off the stack
  random_state_save(&generator);

  run_play_ms += static_cast<int32_t>(GetTickCountMs()) - run_start_tick;
  char tail[DIR_TAIL_BYTES];
  directory_tail(tail);
  uint8_t binding = 0;
  binding_byte_read(&binding);

  replay_recording = 1;
  const int32_t seed = random_between(0, 32767);
  replay_put(REPLAY_SEED, seed, 0);
  replay_put(REPLAY_SYNC, 0, 0);
  replay_recording = 0;

  Writer w;
  w.put32(0);  // the size, filled in at the end
  w.put(HEADER_TEXT, sizeof HEADER_TEXT - 1);
  w.put(&binding, 1);
  w.put(tail, DIR_TAIL_BYTES);
  for (int32_t v : {run_play_ms, second_job, job, course, floor_number, bosses_defeated,
                    final_boss_count})
    w.put32(v);
  w.put(floor_map, sizeof floor_map);
  w.put(rooms, sizeof rooms);
  w.put(map_seen, sizeof map_seen);
  w.zeros(2 * GRID_AREA_BYTES);
  write_units(w, unit_list);
  write_units(w, fire_pillars);
  write_units(w, blast_bombs);
  w.put32(plist_count(inventory));
  for (int i = 0; i < plist_count(inventory); ++i) write_item(w, static_cast<FloorObject*>(inventory->items[i]));
  w.put32(plist_count(floor_objects));
  for (int i = 0; i < plist_count(floor_objects); ++i) {
    const FloorObject* object = static_cast<FloorObject*>(floor_objects->items[i]);
    if (object->class_ == OBJECT_ITEM) {
      write_item(w, object);
      continue;
    }
    w.put(object, FLOOR_OBJECT_STORED_SIZE);
    w.put32(0);
    w.put32(static_cast<int32_t>(object->trap - trap_table));
  }
  stored_kinds_write(w.grow(STORED_KINDS_BYTES));
  w.zeros(RESERVED_BYTES);
  w.put(&shop_state, sizeof shop_state);
  stored_monster_rows_write(w.grow(STORED_MONSTER_ROWS_BYTES));
  w.put32(bgm_current);
  w.put(price_name_counters, sizeof price_name_counters);
  w.put32(replay_blocks);
  w.put32(replay_count);
  if (replay_log) w.put(replay_log, static_cast<size_t>(replay_blocks) * REPLAY_BLOCK_BYTES);
  stored_put32(w.bytes.data(), 0, static_cast<int32_t>(w.bytes.size()));
  if (file_replace(SAVE_FILE, w.bytes.data(), w.bytes.size()) == 0) return 0;
  // The run goes on as if the save had never been tried: the seed and the mark leave the log
  // and the generator has not drawn the seed, so the recorded run still plays back.
  run_play_ms = play_ms;
  if (replay_log)
    for (int32_t i = count; i < replay_count; ++i) replay_log[i] = {0, 0, 0};
  replay_count = count;
  replay_readable = readable;
  random_state_restore(&generator);
  return -1;
}

void suspend_load() {
  bool ok = false;
  char tail[DIR_TAIL_BYTES];
  uint8_t binding = 0;
  int32_t track = BGM_NONE;
  if (directory_tail(tail) && binding_byte_read(&binding)) {
    const std::vector<uint8_t> bytes = read_save_file();
    ok = !bytes.empty() && std::memcmp(bytes.data() + OFF_HEADER, HEADER_TEXT, sizeof HEADER_TEXT - 1) == 0 &&
         bytes[OFF_BINDING] == binding &&
         std::strncmp(reinterpret_cast<const char*>(bytes.data() + OFF_DIR_TAIL), tail, DIR_TAIL_BYTES) == 0 &&
         save_walk(bytes, false, &track) && save_walk(bytes, true, &track);
  }
  std::remove(SAVE_FILE);
  // Every attempt renews the binding, so that a copy of this save never loads again.
  if (!binding_renew()) ok = false;
  if (!ok) {
    ShowMessageBox(TEXT_BROKEN_SAVE, TEXT_ERROR_TITLE, MESSAGE_BOX_OK);
    bgm_play(BGM_NONE);
    KitShutdown();
    kit_exit(1);
  }
  course_set_last_floor();
  bgm_play(track);
  player_unit->player->state = RUN_STATE_RESUMED;  // the first turn shows the floor again
}

int suspend_summary(char* line1, char* line2) {
  line1[0] = '\0';
  line2[0] = '\0';
  const std::vector<uint8_t> bytes = read_save_file();
  if (bytes.empty() || !run_values_sound(bytes.data())) return 1;
  const uint8_t* player = summary_player(bytes);
  if (!player) return 1;
  const uint8_t* b = bytes.data();
  const JobRow& first = job_table[stored_get32(b, OFF_JOB)];
  const int32_t second = stored_get32(b, OFF_SECOND_JOB);
  char jobs[32];
  if (second == JOB_NONE)
    std::snprintf(jobs, sizeof jobs, "%s", first.short_name);
  else
    std::snprintf(jobs, sizeof jobs, "%s＆%s", first.abbreviation, job_table[second].abbreviation);
  const int32_t floor = stored_get32(b, OFF_FLOOR);
  char tens[3], units[3];
  std::snprintf(tens, sizeof tens, "%s", fullwidth_digit(floor / 10));
  std::snprintf(units, sizeof units, "%s", fullwidth_digit(floor % 10));
  std::snprintf(line1, SUSPEND_LINE_BYTES, "%s　%s　%s%s階", jobs, course_table[stored_get32(b, OFF_COURSE)].name,
                tens, units);
  Unit unit;
  std::memcpy(&unit, player, UNIT_STORED_SIZE);
  std::snprintf(line2, SUSPEND_LINE_BYTES, "ＨＰ%d／%d　ＭＰ%d／%d", unit.hp + unit.shield, unit.max_hp, unit.mp,
                unit.max_mp);
  return 0;
}
