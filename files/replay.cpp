#include "files/replay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

#include "core/memory.h"
#include "core/random.h"
#include "data/course_table.h"
#include "data/job_table.h"
#include "dungeon/input.h"
#include "dungeon/score.h"
#include "files/file_io.h"
#include "files/settings.h"
#include "files/stored_records.h"
#include "platform/kit.h"

ReplayRecord* replay_log = nullptr;
int32_t replay_blocks = 0;
int32_t replay_count = 0;
uint8_t replay_recording = 0;
uint8_t replay_menu_request = 0;
uint8_t replay_fast_forward = 0;
int32_t replay_last_floor = 0;
int32_t replay_readable = 0;
uint8_t replay_ended = 0;

void replay_reset() {
  replay_recording = 0;
  replay_state = 0;
}

static const char* const MAGIC_TEXTS[3] = {"ZRVreplayVer110 ", "ZRVreplayVer111 ",
                                           "ZRVreplayVer120 "};
static const char* const MAGIC_WRITTEN = "ZRVreplayVer120 ";

// Messages for the player when a replay cannot be played (Shift-JIS).
static const char* const TEXT_CANNOT_OPEN = "リプレイファイルを開けません。";
static const char* const TEXT_DAMAGED = "リプレイファイルが壊れています。";
static const char* const TEXT_NOT_REPLAY = "リプレイファイルではありません。";
static const char* const TEXT_TOO_LARGE = "リプレイファイルが大きすぎます。";
static const char* const TEXT_CUT_SHORT = "リプレイの記録が途中で終わっています。";

static const char* error_text = "";

const char* replay_error() { return error_text; }

// Characters are kept one byte per 32-bit value, sign-extended as the byte is a char.
static int32_t char_value(char c) { return static_cast<int32_t>(static_cast<signed char>(c)); }
static char value_char(int32_t v) { return static_cast<char>(v & 0xFF); }

int replay_magic_version(const char magic[16]) {
  for (int i = 0; i < 3; ++i)
    if (std::memcmp(magic, MAGIC_TEXTS[i], 16) == 0) return i + 1;
  return -1;
}

// ---- the log in memory ----------------------------------------------------------------------

// Blocks allocated for the log, at least replay_blocks. The storage grows by doubling, so a
// recording that grows a block at a time (a long run, floor snapshots of a few blocks each) copies
// its log a few times in all rather than once per block.
static int32_t capacity_blocks = 0;

// Makes room for at least the given blocks without changing the log's length.
static void reserve_blocks(int32_t capacity) {
  if (capacity <= capacity_blocks) return;
  replay_log =
      static_cast<ReplayRecord*>(mem_resize(replay_log, static_cast<size_t>(capacity) * REPLAY_BLOCK_BYTES));
  capacity_blocks = capacity;
}

// Resizes the log to the given blocks; added blocks hold whatever the allocator gave.
static void resize_blocks(int32_t blocks) {
  if (blocks > capacity_blocks) reserve_blocks(blocks > 2 * capacity_blocks ? blocks : 2 * capacity_blocks);
  replay_blocks = blocks;
}

// The room a log being inflated starts with: 16 blocks (768 KB), more than most runs fill. The
// pages inflate does not reach are never touched and cost nothing, and a log up to that size is
// inflated where it lies instead of being copied at each doubling on the way.
constexpr int32_t INFLATE_FIRST_BLOCKS = 16;

ReplayRecord* replay_allocate(int32_t blocks) {
  replay_free();
  resize_blocks(blocks);
  return replay_log;
}

// Zeros the log's storage from byte `from` to the end of its last block. The records after the
// last one written carry no meaning; zeros keep files reproducible and read as the end of the log.
static void zero_after(size_t from) {
  size_t end = static_cast<size_t>(replay_blocks) * REPLAY_BLOCK_BYTES;
  std::memset(reinterpret_cast<uint8_t*>(replay_log) + from, 0, end - from);
}

static void grow_to_blocks(int32_t blocks) {
  size_t old_bytes = static_cast<size_t>(replay_blocks) * REPLAY_BLOCK_BYTES;
  resize_blocks(blocks);
  zero_after(old_bytes);
}

void replay_put(int32_t code, int32_t a, int32_t b) {
  if (replay_recording != 1) return;
  if (replay_count >= replay_blocks * REPLAY_BLOCK_RECORDS) grow_to_blocks(replay_blocks + 1);
  replay_log[replay_count] = {code, a, b};
  replay_count += 1;
  if (replay_count > replay_readable) replay_readable = replay_count;
}

void replay_free() {
  std::free(replay_log);
  replay_log = nullptr;
  replay_blocks = 0;
  capacity_blocks = 0;
  replay_count = 0;
  replay_readable = 0;
}

static void put_text_pairs(const char* bytes, int length) {
  for (int i = 0; i < length; i += 2)
    replay_put(REPLAY_DATA, char_value(bytes[i]), char_value(bytes[i + 1]));
}

static int begin_recording() {
  replay_free();
  replay_state = REPLAY_RECORDING;
  replay_count = 0;
  replay_recording = 1;
  replay_ended = 0;
  put_text_pairs(MAGIC_WRITTEN, 16);
  replay_put(REPLAY_COURSE, course, 0);
  replay_put(REPLAY_LAST_FLOOR, 0, 0);
  replay_put(REPLAY_SECOND_JOB, second_job, 0);
  replay_put(REPLAY_JOB, job, 0);
  for (int i = 12; i <= 51; ++i) replay_put(REPLAY_DATA, 0, 0);
  replay_put(REPLAY_DATA, static_cast<int32_t>(total_play_ms), 0);
  int seed = random_between(0, 32767);
  replay_put(REPLAY_SEED, seed, 0);
  SeedRandom(seed);
  replay_put(REPLAY_SYNC, 0, 0);
  return 0;
}

void replay_finish_header(const char* name) {
  replay_count = 8;
  replay_recording = 1;
  replay_put(REPLAY_COURSE, course, 0);
  replay_put(REPLAY_LAST_FLOOR, floor_number, 0);
  replay_put(REPLAY_SECOND_JOB, second_job, 0);
  replay_put(REPLAY_JOB, job, 0);
  replay_put(REPLAY_DATA, score_total, 0);
  replay_put(REPLAY_DATA, score_date, 0);
  replay_put(REPLAY_DATA, score_extra2_seed, 0);
  replay_put(REPLAY_DATA, score_play_ms, 0);
  for (int i = 0; i < REPLAY_RUN_COUNTERS; ++i) replay_put(REPLAY_DATA, run_counters[i], 0);
  char bytes[REPLAY_NAME_BYTES] = {};
  size_t length = name ? std::strlen(name) : 0;
  if (length > REPLAY_NAME_BYTES - 1) length = REPLAY_NAME_BYTES - 1;
  if (length > 0) std::memcpy(bytes, name, length);
  put_text_pairs(bytes, REPLAY_NAME_BYTES);
}

// ---- playback -------------------------------------------------------------------------------

static void end_playback(const char* why) {
  replay_ended = 1;
  error_text = why;
}

// A code the input reader can send: one of its commands as first pressed, held, or held long.
// Nothing else may reach the tasks that take input, whose own messages share the number range
// (131, between the attack and the cancel codes, is a menu's delayed decide).
static bool input_command_code(int32_t code) {
  static constexpr int32_t COMMANDS[] = {CMD_ATTACK, CMD_CANCEL, CMD_DASH,          CMD_TURN,
                                         CMD_MENU,   CMD_REST,   CMD_DIAGONAL,      CMD_MOVE,
                                         CMD_DASH_DIAGONAL, CMD_TURN_DIAGONAL, CMD_MAP,
                                         CMD_SKILL1, CMD_SKILL2, CMD_SKILL3};
  for (int32_t command : COMMANDS)
    if (code >= command && code <= command + 2) return true;
  return false;
}

// What a record read in playback does. The header codes may appear only with values the tables
// hold, snapshot data only behind its REPLAY_SNAPSHOT, and nothing else than the game's codes.
enum RecordUse { RECORD_CONSUMED, RECORD_RETURNED, RECORD_DAMAGED };

static RecordUse record_use(const ReplayRecord& r) {
  switch (r.code) {
    case REPLAY_SECOND_JOB: return stored_in_range(r.a, 0, JOB_COUNT) ? RECORD_CONSUMED : RECORD_DAMAGED;
    case REPLAY_JOB: return stored_in_range(r.a, 0, JOB_COUNT - 1) ? RECORD_CONSUMED : RECORD_DAMAGED;
    case REPLAY_COURSE: return stored_in_range(r.a, 0, COURSE_COUNT - 1) ? RECORD_CONSUMED : RECORD_DAMAGED;
    case REPLAY_SEED:
    case REPLAY_DATA:
    case REPLAY_LAST_FLOOR: return RECORD_CONSUMED;
    case REPLAY_FLOOR:
    case REPLAY_SYNC:
    case REPLAY_ITEM_NAME:
    case REPLAY_NAME_CANCEL:
    case REPLAY_SNAPSHOT: return RECORD_RETURNED;  // its size is checked where it is read
    default: return input_command_code(r.code) ? RECORD_RETURNED : RECORD_DAMAGED;
  }
}

// A snapshot's data records must all be readable.
static bool snapshot_fits(const ReplayRecord& r, int32_t at) {
  return r.a > 0 && r.a % 8 == 0 && r.a / 8 <= replay_readable - at - 1;
}

int replay_peek() {
  if (replay_ended) return REPLAY_END;
  for (int32_t i = replay_count; replay_log && i < replay_readable; ++i) {
    RecordUse use = record_use(replay_log[i]);
    if (replay_log[i].code == REPLAY_SNAPSHOT && !snapshot_fits(replay_log[i], i))
      use = RECORD_DAMAGED;
    if (use == RECORD_DAMAGED) {
      error_text = TEXT_DAMAGED;  // the reason the player is shown when playback stops here
      return REPLAY_END;
    }
    if (use == RECORD_RETURNED) return replay_log[i].code;
  }
  return REPLAY_END;
}

int replay_next(int32_t* code, int32_t* a, int32_t* b) {
  for (;;) {
    if (replay_ended || !replay_log || replay_count >= replay_readable) {
      if (!replay_ended) end_playback(TEXT_CUT_SHORT);
      *code = REPLAY_END;
      *a = 0;
      *b = 0;
      return REPLAY_END;
    }
    const ReplayRecord r = replay_log[replay_count];
    RecordUse use = record_use(r);
    if (r.code == REPLAY_SNAPSHOT && !snapshot_fits(r, replay_count)) use = RECORD_DAMAGED;
    if (use == RECORD_DAMAGED) {
      end_playback(TEXT_DAMAGED);
      continue;
    }
    *code = r.code;
    *a = r.a;
    *b = r.b;
    replay_count += 1;
    switch (r.code) {
      case REPLAY_SECOND_JOB: second_job = r.a; continue;
      case REPLAY_JOB: job = r.a; continue;
      case REPLAY_COURSE: course = r.a; continue;
      case REPLAY_SEED: SeedRandom(r.a); continue;
      case REPLAY_DATA: continue;
      case REPLAY_LAST_FLOOR: replay_last_floor = r.a; continue;
      case REPLAY_SNAPSHOT:
        if (replay_snapshot_load(r.a) != 0) {
          replay_count -= 1;  // the position stays on the snapshot that could not be restored
          end_playback(TEXT_DAMAGED);
          continue;
        }
        *code = REPLAY_SNAPSHOT;
        return REPLAY_SNAPSHOT;
      default: return r.code;
    }
  }
}

int replay_snapshot_take(int32_t size, uint8_t* bytes) {
  if (size <= 0 || size % 8 != 0 || !replay_log) return -1;
  int32_t records = size / 8;
  if (records > replay_readable - replay_count) return -1;
  for (int32_t i = 0; i < records; ++i)
    if (replay_log[replay_count + i].code != REPLAY_SNAPSHOT_DATA) return -1;
  for (int32_t i = 0; i < records; ++i) {
    const ReplayRecord& r = replay_log[replay_count + i];
    std::memcpy(bytes + 8 * i, &r.a, 4);
    std::memcpy(bytes + 8 * i + 4, &r.b, 4);
  }
  replay_count += records;
  return 0;
}

// Little-endian 12-byte records; the storage is already in that order on the machines we build
// for, which the static check below pins.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "replay files are little-endian");

// Inflates a whole file into a fresh log. 0, or -1 with error_text set.
static int inflate_file(const char* path) {
  FILE* file = kit_fopen_regular(path);
  if (!file) {
    error_text = TEXT_CANNOT_OPEN;
    return -1;
  }
  z_stream stream = {};
  if (inflateInit(&stream) != Z_OK) {
    std::fclose(file);
    error_text = TEXT_DAMAGED;
    return -1;
  }
  const size_t cap = static_cast<size_t>(REPLAY_MAX_BLOCKS) * REPLAY_BLOCK_BYTES;
  reserve_blocks(INFLATE_FIRST_BLOCKS < REPLAY_MAX_BLOCKS ? INFLATE_FIRST_BLOCKS : REPLAY_MAX_BLOCKS);
  unsigned char input[1024];
  size_t produced = 0;
  bool file_done = false;
  int result = Z_OK;
  int status = 0;
  while (result != Z_STREAM_END) {
    if (stream.avail_in == 0 && !file_done) {
      size_t n = std::fread(input, 1, sizeof input, file);
      if (n == 0) file_done = true;
      stream.next_in = input;
      stream.avail_in = static_cast<uInt>(n);
    }
    if (stream.avail_in == 0 && file_done) {  // the stream was cut off before its end
      error_text = TEXT_DAMAGED;
      status = -1;
      break;
    }
    if (produced == static_cast<size_t>(replay_blocks) * REPLAY_BLOCK_BYTES) {
      if (produced >= cap) {
        error_text = TEXT_TOO_LARGE;
        status = -1;
        break;
      }
      // Doubling keeps the copies few for long logs; the unused blocks go again at the end.
      // The new blocks are not cleared: inflate writes them, and only what it leaves of the last
      // block is zeroed at the end, so each page is touched once rather than twice.
      int32_t blocks = replay_blocks == 0 ? 1 : replay_blocks * 2;
      resize_blocks(blocks < REPLAY_MAX_BLOCKS ? blocks : REPLAY_MAX_BLOCKS);
    }
    size_t room = static_cast<size_t>(replay_blocks) * REPLAY_BLOCK_BYTES - produced;
    stream.next_out = reinterpret_cast<Bytef*>(replay_log) + produced;
    stream.avail_out = static_cast<uInt>(room);
    result = inflate(&stream, Z_SYNC_FLUSH);
    produced += room - stream.avail_out;
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
      error_text = TEXT_DAMAGED;
      status = -1;
      break;
    }
  }
  inflateEnd(&stream);
  std::fclose(file);
  if (status != 0) return -1;
  if (produced % sizeof(ReplayRecord) != 0) {
    error_text = TEXT_DAMAGED;
    return -1;
  }
  replay_readable = static_cast<int32_t>(produced / sizeof(ReplayRecord));
  int32_t blocks = (replay_readable + REPLAY_BLOCK_RECORDS - 1) / REPLAY_BLOCK_RECORDS;
  if (blocks > 0 && blocks < replay_blocks) resize_blocks(blocks);
  // A file holds whole blocks when the game wrote it, but need not: what inflate did not write
  // of the last block is zeroed as recording leaves it.
  zero_after(produced);
  return 0;
}

// Records 8..11: course, last floor and jobs, with values the tables hold.
static bool run_values_sound(const ReplayRecord* r) {
  return r[8].code == REPLAY_COURSE && stored_in_range(r[8].a, 0, COURSE_COUNT - 1) &&
         r[9].code == REPLAY_LAST_FLOOR && r[9].a >= 0 && r[10].code == REPLAY_SECOND_JOB &&
         stored_in_range(r[10].a, 0, JOB_COUNT) && r[11].code == REPLAY_JOB &&
         stored_in_range(r[11].a, 0, JOB_COUNT - 1);
}

// Checks the fixed shape of records 0..54 and that the header's values lie in the tables:
// null when the log may be played, else the reason for the player.
static const char* header_problem(const ReplayRecord* r, int32_t count) {
  if (count < 8) return TEXT_DAMAGED;
  char magic[16];
  for (int i = 0; i < 8; ++i) {
    magic[2 * i] = value_char(r[i].a);
    magic[2 * i + 1] = value_char(r[i].b);
    if (r[i].code != REPLAY_DATA) return TEXT_NOT_REPLAY;
  }
  if (replay_magic_version(magic) < 0) return TEXT_NOT_REPLAY;
  if (count < REPLAY_HEADER_RECORDS) return TEXT_DAMAGED;
  bool sound = run_values_sound(r) && r[13].a >= 0 && r[53].code == REPLAY_SEED && r[54].code == REPLAY_SYNC;
  for (int i = 12; i <= 52; ++i) sound = sound && r[i].code == REPLAY_DATA;
  return sound ? nullptr : TEXT_DAMAGED;
}

static int begin_playback(const char* path) {
  replay_free();
  replay_state = REPLAY_NONE;
  replay_recording = 0;
  replay_ended = 0;
  if (inflate_file(path) != 0) {
    replay_free();
    return -1;
  }
  if (const char* problem = header_problem(replay_log, replay_readable)) {
    error_text = problem;
    replay_free();
    return -1;
  }
  replay_state = REPLAY_PLAYING;
  replay_menu_request = 0;
  replay_fast_forward = 0;
  replay_count = 0;
  int32_t code, a, b;
  replay_next(&code, &a, &b);  // applies the header and the first seed; stops at record 55
  return 0;
}

int replay_begin(int state, const char* path) {
  if (state == REPLAY_RECORDING) return begin_recording();
  return begin_playback(path);
}

int replay_play_recorded() {
  if (!replay_log || replay_readable < REPLAY_HEADER_RECORDS) return -1;
  replay_state = REPLAY_PLAYING;
  replay_recording = 0;
  replay_ended = 0;
  replay_menu_request = 0;
  replay_fast_forward = 0;
  replay_count = 0;
  int32_t code, a, b;
  replay_next(&code, &a, &b);
  return 0;
}

// ---- slot files -----------------------------------------------------------------------------

void replay_slot_path(int slot, char* path) {
  std::snprintf(path, 32, "replay/zrv_rep%02d.dat", slot);
}

int replay_save_path(const char* path) {
  if (!replay_log || replay_blocks <= 0) return -1;
  const size_t size = static_cast<size_t>(replay_blocks) * REPLAY_BLOCK_BYTES;
  z_stream stream = {};
  if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) return -1;
  std::vector<uint8_t> out;
  unsigned char buffer[1024];
  stream.next_in = reinterpret_cast<Bytef*>(replay_log);
  stream.avail_in = static_cast<uInt>(size);
  int result;
  do {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    result = deflate(&stream, Z_FINISH);
    if (result != Z_OK && result != Z_STREAM_END) {
      deflateEnd(&stream);
      return -1;
    }
    out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
  } while (result != Z_STREAM_END);
  deflateEnd(&stream);
  // The new file replaces the old one only once it is whole, so a failed save keeps the
  // replay that was in the slot.
  return file_replace(path, out.data(), out.size());
}

int replay_save_file(int slot) {
  if (slot < 0 || slot >= REPLAY_SLOTS) return -1;
  mkdir("replay", 0777);  // an existing folder is fine
  char path[32];
  replay_slot_path(slot, path);
  return replay_save_path(path);
}

int replay_read_header_path(const char* path, ReplayHeader* header) {
  uint8_t input[1024];
  long length = file_read_prefix(path, input, sizeof input);
  if (length <= 0) return -1;
  z_stream stream = {};
  if (inflateInit(&stream) != Z_OK) return -1;
  ReplayRecord r[53];
  stream.next_in = input;
  stream.avail_in = static_cast<uInt>(length);
  stream.next_out = reinterpret_cast<Bytef*>(r);
  stream.avail_out = sizeof r;
  int result = Z_OK;
  while (stream.avail_out > 0 && (result == Z_OK)) {
    uInt before = stream.avail_out;
    result = inflate(&stream, Z_SYNC_FLUSH);
    if (result == Z_OK && stream.avail_out == before && stream.avail_in == 0) break;
  }
  inflateEnd(&stream);
  if (stream.avail_out > 0) return -1;  // the header does not lie in the first 1,024 bytes
  char magic[16];
  for (int i = 0; i < 8; ++i) {
    if (r[i].code != REPLAY_DATA) return -1;
    magic[2 * i] = value_char(r[i].a);
    magic[2 * i + 1] = value_char(r[i].b);
  }
  int version = replay_magic_version(magic);
  if (version < 0) return -1;
  // Values that the list turns into table rows and dates must lie in range.
  if (!run_values_sound(r) || r[13].a < 0) return -1;
  header->version = version;
  header->course = r[8].a;
  header->last_floor = r[9].a;
  header->second_job = r[10].a;
  header->job = r[11].a;
  header->score = r[12].a;
  header->date = r[13].a;
  header->extra2_seed = r[14].a;
  header->play_ms = r[15].a;
  for (int i = 0; i < REPLAY_RUN_COUNTERS; ++i) header->counters[i] = r[16 + i].a;
  for (int i = 0; i < 16; ++i) {
    header->name[2 * i] = value_char(r[36 + i].a);
    header->name[2 * i + 1] = value_char(r[36 + i].b);
  }
  header->name[REPLAY_NAME_BYTES] = 0;
  header->total_play_ms = r[52].a;
  return version;
}

int replay_read_header(int slot, ReplayHeader* header) {
  if (slot < 0 || slot >= REPLAY_SLOTS) return -1;
  char path[32];
  replay_slot_path(slot, path);
  return replay_read_header_path(path, header);
}
